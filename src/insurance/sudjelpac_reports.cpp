// The co-payment window's overviews by day and month and its report for the
// insurer's inspectors, written into the temporary report and opened in the editor.
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "insurance/copaymentreports.h"
#include "insurance/sudjelpac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

namespace insurance {

namespace {

const QString badMonthText = QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm.gggg)!");
const QString noRowsText = QStringLiteral("Nema evidentiranih sudjelovanja za ");

// The month offered: that of five days ago, so that the first days of a month
// still offer the month just ended.
QString offeredMonth() { return fmt::formatDate(pclock::today().addDays(-5), u"MM.yyyy"); }

}  // namespace

bool sudjelpac::savePendingEdit() { return !Data1->isOpen() || Data1->updateRecord(); }

void sudjelpac::prsudpodan() { overview(false); }

void sudjelpac::prsudpomj() { overview(true); }

void sudjelpac::overview(bool byMonth)
{
    QString typed = byMonth ? ui::inputBox(QStringLiteral("Za koji mjesec želite dnevno izvješće?"),
                                           QStringLiteral("Upišite mjesec!"), offeredMonth())
                            : ui::inputBox(QStringLiteral("Za koji datum želite dnevno izvješće?"),
                                           QStringLiteral("Upišite datum!"), fmt::visitDate(pclock::today()));
    if (typed.isEmpty()) return;
    QDate day;
    if (byMonth) {
        if (!isMonthShape(typed)) {
            ui::msg(badMonthText);
            return;
        }
    } else {
        typed = normalisedDay(typed);
        day = overviewDay(typed);
        if (!day.isValid()) {
            ui::msg(QStringLiteral("Neispravno upisan datum!"));
            return;
        }
    }
    if (!savePendingEdit()) return;
    try {
        // The window's own connection: the register's pages it read are still in memory.
        db::Database& pelko = Data1->database();
        const std::optional<QStringList> lines =
            coPaymentOverview(pelko, byMonth ? OverviewPeriod::Month : OverviewPeriod::Day, day,
                              typed.left(2).toInt(), typed.right(4).toInt(), typed);
        if (!lines) {
            ui::msg(noRowsText + typed);
            return;
        }
        core::showTempReport(*lines);
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void sudjelpac::przakont()
{
    const QString typed =
        ui::inputBox(QStringLiteral("Za koji mjesec želite izvješće?"), QStringLiteral("Upišite mjesec!"), offeredMonth());
    if (typed.isEmpty()) return;
    if (!isMonthShape(typed)) {
        ui::msg(badMonthText);
        return;
    }
    if (!savePendingEdit()) return;
    try {
        // The window's own connection: the register's pages it read are still in memory.
        db::Database& pelko = Data1->database();
        const std::optional<InspectorsReport> report = inspectorsReport(pelko, core::state().practiceData, typed);
        if (!report) {
            ui::msg(noRowsText + typed);
            return;
        }
        core::showTempReport(report->lines);
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

}  // namespace insurance
