#pragma once
// What every report shares: the visit being edited saved first, the days and
// months typed into the reports' input boxes, the month's insured visits, and
// texts placed on a drawn page by their centre or their right end.
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}
namespace print {
class Printer;
}

namespace reports {

using Row = std::vector<db::Value>;

// ---- saving first ----------------------------------------------------------------

// The main window writes the pending edits of its current visit into the visit
// table, so that a report counts a visit still being edited. False when the main
// window refused them (the user was told): the report then stops. True when the
// main window is not open.
bool saveVisitFirst();

// Opens a file of the program folder in the word processor through the main
// window's writ (the file is left unopened, without a message, when none is found).
void writ(const QString& fileName);

// ---- days and months typed -------------------------------------------------------

// The day of the daily reports: nine characters lose the last one ("05.03.17."),
// six digits get their points ("050317" is "05.03.17"); the result must be
// "##.##.##". Day and month are not range-checked. Nothing for any other form.
std::optional<QString> readReportDay(const QString& answer);

// The month of the monthly reports on paper, typed MMGGGG or MM.GGGG: refused when
// the numeric value of the first two characters is above 12 or when the last four
// characters do not begin with "20"; nothing else is checked. Gives monthKey.
std::optional<QString> readLooseMonth(const QString& answer);
// The month offered: the month of the day five days back, MMGGGG.
QString offeredLooseMonth(const QDate& today);

// The month of the portal file: exactly six digits MMGGGG.
bool isStrictMonth(const QString& answer);
// The month offered: the month of the day 20 days back, MMGGGG.
QString offeredStrictMonth(const QDate& today);

// The month of the DTP overviews, "mm/gggg": six digits become their first two,
// "/20" and their last two (the century typed is not kept). Nothing for any other
// form.
std::optional<QString> readSlashMonth(const QString& answer);
// The month offered: this month as "mm/20yy".
QString offeredSlashMonth(const QDate& today);
// The day of the DTP amount overview: six or eight digits become dd.mm.gg; the
// result must be "##.##.##" or "##.##.####". Nothing for any other form.
std::optional<QString> readOverviewDay(const QString& answer);

// The five characters "mm.yy" that select a month's visits (the end of each
// visit's Datum): the first two characters of the typed month, ".", and its last
// two ("052017", "05.2017" and "05/2017" all give "05.17").
QString monthKey(const QString& typedMonth);
// The days of a month whose year is within 2000 to 2099 (or given by its last two
// digits): every fourth year is a leap year. 0 for a month outside 1 to 12.
int daysOfMonth(int month, int year);

// The input boxes of the daily reports' day and the monthly reports' month, with
// their messages: the accepted day ("dd.mm.yy") or month as typed, or nothing when
// the report ends (an empty answer or Cancel ends it silently, a refused one after
// its message).
std::optional<QString> askReportDay();
std::optional<QString> askLooseMonth(const QString& prompt);

// Positions of the visit table's columns that the reports read.
namespace visitcol {
inline constexpr int br = 0, datum = 1, time = 2, patient = 3, surname = 4, firstName = 5, birth = 6, dg = 7,
                     rp = 8, rpc = 9, upSkz = 10, upBol = 11, exemption = 72, supplementary = 93,
                     firstSlot = 96, slotCount = 16, quantityOffset = 16;
}  // namespace visitcol

// A code of the sixteen procedure slots as the reports take it: "DM" and three
// digits, in capitals ("dm010" and "DM01" are not).
bool isDtpCode(const QString& code);

// ---- the visits ------------------------------------------------------------------

// The visits of a month through the index on the visit date: the condition
// "<column> IN (...)" over every "dd.mm.yy" text of the month key's two-digit days
// (00 to 99, so that a mistyped day is found as the month's last five characters
// find it), and its values.
QString monthDaysCondition(const QString& column);
db::Params monthDayKeys(const QString& monthKey);

// The visit dates of a month as the visits hold them: every Datum whose last five
// characters are the month key, found in the index on the date alone (each distinct
// date looked at once).
db::Params monthVisitDays(db::Database& pelko, const QString& monthKey);

// A month's insured visits (not private, with a patient), every column by position,
// in the order of their number Br. With the register's MBO, the patient's MB
// follows as the last column (Null when the patient is not in the register).
std::vector<Row> monthInsuredVisits(db::Database& pelko, const QString& monthKey, bool withRegisterMbo = false);
// The same with only the columns at the positions given read; every other column
// up to the last one read keeps its position and is Null, and the columns after it
// are left out (a busy month holds tens of thousands of wide rows). The register's
// MBO, when asked for, follows the last column read.
std::vector<Row> monthInsuredVisits(db::Database& pelko, const QString& monthKey, const std::vector<int>& positions,
                                    bool withRegisterMbo = false);

// The same read one visit at a time, for a report that keeps only what it writes:
// each row holds the columns at the positions given (every other position up to
// the last one read is Null) and is overwritten by the next.
class MonthVisits {
public:
    MonthVisits(db::Database& pelko, const QString& monthKey, const std::vector<int>& positions);
    // Steps to the next visit; false after the last.
    bool next();
    Row& row() { return row_; }

private:
    std::vector<int> positions_;
    std::optional<db::Statement> st_;
    Row row_;
};

// A field as text: Null gives the empty text.
QString textOf(const db::Value& v);
// A date field: the ISO text the tables store is read directly (reports read
// thousands of them); any other form as the database layer reads it.
QDate dateOf(const db::Value& v);
// A field's numeric value as the old Val reads its text: Null and text without a
// leading number give 0.
double numberOf(const db::Value& v);
double numberOf(const QString& text);

// ---- drawn pages -----------------------------------------------------------------

// Prints a text at x on the current line (the print position's y), continuing the
// line or ending it.
void printAt(print::Printer& p, double x, const QString& text, bool lineEnd = false);
// The same with the text centred on c (it starts half its width before c).
void printCentred(print::Printer& p, double c, const QString& text, bool lineEnd = false);
// The same with the text ending at x.
void printRight(print::Printer& p, double x, const QString& text, bool lineEnd = false);

}  // namespace reports
