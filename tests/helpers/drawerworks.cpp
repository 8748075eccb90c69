// Works of a second workstation on the drawers of the group invoice and the
// invoices made from them. Another way of filling or emptying the drawers is one
// more function here and one more row in worker.cpp's table of works.
#include "helpers/worker.h"
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/groupinvoice.h"
#include "invoices/groupinvoicefile.h"
#include "invoices/ladica.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <stdexcept>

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

namespace {

// Workstation A's month marks run from month 1, B's from month 21.
QString monthMark(const QString& tag, int i)
{
    return QStringLiteral("%1").arg(i + 1 + (tag == QLatin1String("B") ? 20 : 0), 2, 10, QChar('0')) +
           QStringLiteral("2017");
}

}  // namespace

// Stores group invoices of the business year 2017, invoice i under the month mark of
// month i + 1 (TAG "B": month i + 21); each invoice's number is printed. Items the
// other workstation billed meanwhile are chosen again, as the user would.
void groupInvoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        invoices::GroupInvoiceRun run;
        run.monthMark = monthMark(o.tag, i);
        run.year = 2017;
        run.settlementDate = QDate(2017, 3, 1);
        do
            run.items = invoices::selectGroupInvoiceItems(pelko, run.monthMark, 50).items;
        while (!invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1")));
        report(i, run.number);
    }
}

// Makes group invoices under the same marks as a user does, up to 95 kuna each, with
// the insurer's file "DTP_4567<n>.P17" (n 1000 + i, TAG "B": 2000 + i). Run i waits,
// once its items are chosen, until the other workstation has chosen its own too, so
// that both choose the same items; items billed meanwhile make it choose again.
// Printed as "<i> <number>", "<i> 0" when nothing was left to bill.
void groupRuns(const Order& o)
{
    core::PracticeData& practice = core::state().practiceData;
    practice[core::PracticeData::PracticeCode] = QStringLiteral("0123456789");
    practice[core::PracticeData::DoctorCode] = QStringLiteral("1234567");
    const QString other = o.tag == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        invoices::GroupInvoiceRun run;
        run.monthMark = monthMark(o.tag, i);
        run.choice = QStringLiteral("1");
        run.year = 2017;
        run.settlementDate = QDate(2017, 3, 1);
        run.typedSequence = run.sequence = QString::number((o.tag == QLatin1String("B") ? 2000 : 1000) + i);
        run.fileName = QStringLiteral("DTP_") +
                       invoices::files::insurerInvoiceFileName(practice.text(13), run.sequence, QStringLiteral("17"));
        bool stored = false;
        for (int attempt = 0; !stored && attempt < 100; ++attempt) {
            const invoices::GroupSelection chosen = invoices::selectGroupInvoiceItems(pelko, run.monthMark, 95);
            if (attempt == 0) {
                QFile(QStringLiteral("chosen-%1-%2").arg(o.tag).arg(i)).open(QIODevice::WriteOnly);
                QElapsedTimer waited;
                waited.start();
                while (!QFile::exists(QStringLiteral("chosen-%1-%2").arg(other).arg(i)) && waited.elapsed() < 60000)
                    QThread::msleep(2);
            }
            if (chosen.items.empty())
                break;
            run.items = chosen.items;
            run.total = chosen.total;
            stored = invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1"));
        }
        QString why;
        if (stored && invoices::writeGroupDtpInvoiceFile(run, practice, &why).isEmpty())
            throw std::runtime_error(why.toStdString());
        report(i, qint64(stored ? run.number : 0));
    }
}

}  // namespace worker
