/*
 * Builds the demo practice for a new program folder and leaves empty files in place of the monthly
 * reports that would follow from it. fillDemoPractice hands fixed options to the synthetic
 * generator, ending at yesterday. markDemoMonthsSent walks months from the same starting point, so
 * both take their span from demoMonths.
 */
#include "app/demopractice.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "reception/startduties.h"
#include "demo/synthpractice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {
// Shared span: the generated visits and the months marked as sent both reach back this many months
// from yesterday.
constexpr int demoMonths = 4;
}  // namespace

void fillDemoPractice(db::Database& pelko, db::Database& lista)
{
    synth::Options o;
    o.patients = 300;
    o.visits = 1500;
    // The same seed also goes to fillInvoices below.
    o.seed = 2017;
    o.last = pclock::today().addDays(-1);
    o.first = o.last.addMonths(-demoMonths);
    o.fullVisitEvery = 50;
    synth::fillPractice(pelko, lista, o);
    // Invoices to the insurer of the last three years.
    synth::fillInvoices(pelko, lista, 90, 4, o.last.addYears(-3), o.last, o.seed);
}

void markDemoMonthsSent(const QDate& today)
{
    const QDate last = reception::reportedMonth(today);
    // Months are compared as year*12+month, so the day of the month never stops the loop early.
    // Today 15 March starts at 14 November; if reportedMonth gives February, the loop marks
    // November to February.
    for (QDate month = today.addDays(-1).addMonths(-demoMonths); month.year() * 12 + month.month() <=
                                                                  last.year() * 12 + last.month();
         month = month.addMonths(1))
        for (const QString& name : {reception::monthlyReportName(synth::practiceCode, month),
                                    reception::coPaymentFileName(synth::practiceCode, month)}) {
            const std::optional<QString> path = paths::map(QStringLiteral("Arhiva\\HZZO\\") + name);
            // A name that cannot be mapped to a path is skipped and does not stop the start.
            if (!path) continue;
            QDir().mkpath(QFileInfo(*path).absolutePath());
            QFile f(*path);
            // An existing file is left untouched; a missing one is created empty, since only its
            // presence is wanted.
            if (!f.exists()) f.open(QIODevice::WriteOnly);
        }
}

}  // namespace app
