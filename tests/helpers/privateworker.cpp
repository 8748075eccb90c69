// A second workstation for the tests: creates private invoices in the register of a
// program folder, each in its own transaction, as F1 does.
//   privateworker FOLDER TAG COUNT
// Invoice i names patient "W<TAG>-<i>"; its key is printed as "<i> <ID>".
#include "app/allschemas.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "private/documentstore.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: privateworker FOLDER TAG COUNT\n");
        return 1;
    }
    app::declareAllTables();
    const int count = args[3].toInt();
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        for (int i = 0; i < count; ++i) {
            priv::NewDocument d;
            d.year = 2017;
            d.prefix = QStringLiteral("PR-");
            d.patientName = QStringLiteral("W%1-%2").arg(args[2]).arg(i);
            d.date = QDate(2017, 9, 20);
            const qint64 id = priv::addDocument(pelko, priv::invoiceKind(), d);
            std::printf("%d %lld\n", i, id);
            std::fflush(stdout);
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
