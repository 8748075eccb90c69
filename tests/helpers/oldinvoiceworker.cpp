// A second workstation for the tests: creates old prosthetic invoices of the year
// 2012 in a program folder, one at a time, as the register's new-invoice command does.
//   oldinvoiceworker FOLDER TAG COUNT
// Invoice i gets the patient text "<TAG>-<i>"; its number is printed as "<i> <Broj>".
#include "app/allschemas.h"
#include "oldprosthetic/oldinvoices.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: oldinvoiceworker FOLDER TAG COUNT\n");
        return 1;
    }
    const QString tag = args[2];
    const int count = args[3].toInt();
    app::declareAllTables();
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        for (int i = 0; i < count; ++i) {
            const invoices::NewInvoice made = oldprosthetic::addInvoice(
                pelko, 2012, {{oldprosthetic::col::Pacijent, tag + '-' + QString::number(i)}});
            std::printf("%d %d\n", i, made.number);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
