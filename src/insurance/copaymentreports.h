#pragma once
// The co-payment overviews and the report for the insurer's inspectors: the lines
// of the temporary report, built from the register of co-payments, the visits and
// the patient register. The co-payment window asks for the period and shows them.
#include "core/state/practicedata.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace insurance {

// ---- the period typed ----------------------------------------------------------

// A day typed for the day overview: nine characters lose the last one ("01.03.17."),
// six digits get their points ("010317" is "01.03.17"); anything else stays.
QString normalisedDay(const QString& typed);
// The day of a normalised text "dd.mm.gg"; invalid when the shape is wrong or the
// text names no calendar day (31.02.17).
QDate overviewDay(const QString& normalised);
// "mm.gggg": two digits, a point, four digits.
bool isMonthShape(const QString& typed);

// ---- the overviews --------------------------------------------------------------

enum class OverviewPeriod { Day, Month };

// The overview of the co-payments of one day or of one calendar month (month 1-12
// of the year; a month outside that range has no rows). `typed` is the period as
// the user typed it, for the headings. Nothing when the period has no co-payment.
std::optional<QStringList> coPaymentOverview(db::Database& pelko, OverviewPeriod period, const QDate& day, int month,
                                             int year, const QString& typed);

// ---- the report for inspectors --------------------------------------------------

struct InspectorsReport {
    QStringList lines;
    int unmarked = 0;  // visits without co-payment or ground ("##")
    double total = 0;  // collected, each co-payment once
};

// Every insured visit of the month "mm.gggg" with the co-payment collected or the
// ground for not collecting it; nothing when the month has no insured visit.
std::optional<InspectorsReport> inspectorsReport(db::Database& pelko, const core::PracticeData& practice,
                                                 const QString& typedMonth);

}  // namespace insurance
