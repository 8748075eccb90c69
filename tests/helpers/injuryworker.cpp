// A second workstation for the tests: creates work-injury invoices in the register
// of a program folder, each in its own transaction, as F1 does.
//   injuryworker FOLDER TAG COUNT
// Invoice i names patient "W<TAG>-<i>"; its key is printed as "<i> <ID>".
#include "app/allschemas.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/invoicestore.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: injuryworker FOLDER TAG COUNT\n");
        return 1;
    }
    app::declareAllTables();
    const int count = args[3].toInt();
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        for (int i = 0; i < count; ++i) {
            injuryinvoices::NewInvoice inv;
            inv.year = 2026;
            inv.patientName = QStringLiteral("W%1-%2").arg(args[2]).arg(i);
            inv.date = QStringLiteral("10.03.26");
            const qint64 id = injuryinvoices::addInvoice(pelko, injuryinvoices::workInjuryKind(), inv,
                                                         {{QDate(2026, 3, 10), "99985", 109, 1, "P", 20}});
            std::printf("%d %lld\n", i, id);
            std::fflush(stdout);
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
