// Works of a second workstation on the drawers of the group invoice and the
// invoices made from them. Another way of filling or emptying the drawers is one
// more function here and one more row in worker.cpp's table of works.
#include "helpers/worker.h"
#include "invoices/groupinvoice.h"
#include "invoices/ladica.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"

#include <QDate>

namespace worker {

// Activates the drawer window again and again, as the drawer window and the group
// invoice do; the rows in the drawers after activation i are printed.
void drawers(const Order& o)
{
    auto* drawers = ui::window<invoices::ladica>();
    for (int i = 0; i < o.count; ++i) {
        drawers->activate();
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        report(i, qint64(pelko.scalar(QStringLiteral("SELECT count(*) FROM Ladice")).toInt()));
    }
}

// Stores group invoices of the business year 2017, invoice i under the month mark of
// month i + 1 (TAG "B": month i + 21); each invoice's number is printed.
void groupInvoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        invoices::GroupInvoiceRun run;
        run.monthMark = QStringLiteral("%1").arg(i + 1 + (o.tag == QLatin1String("B") ? 20 : 0), 2, 10, QChar('0')) +
                        QStringLiteral("2017");
        run.year = 2017;
        run.settlementDate = QDate(2017, 3, 1);
        run.items = invoices::selectGroupInvoiceItems(pelko, run.monthMark, 50).items;
        invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1"));
        report(i, run.number);
    }
}

}  // namespace worker
