#pragma once
// Numbers and dates written and read the way the practice writes them, with the
// Croatian conventions fixed here and never taken from the machine's locale:
// a decimal comma and a thousands dot on screen and paper ("1.234,50"), a decimal
// point in the insurer's files ("1234.50"), dates "dd.MM.yyyy".
//
// Patterns follow the old Format function:
// - numbers: "0" a digit always shown, "#" a digit shown when significant, "," in
//   the integer part turns on thousands grouping, "." the decimal separator, "%"
//   multiplies by 100; text before and after the number is copied ("#,##0.00 kn").
// - dates: d dd, m mm (month; minutes when it follows an hour or comes just before
//   seconds), yy yyyy, h hh (24 hours), n nn (minutes), s ss; letters in either
//   case ("YYYYMMDDHHmmSS" is "yyyyMMddHHmmss"); anything else is copied.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace fmt {

// ---- numbers ------------------------------------------------------------------

// Rounds half away from zero to `decimals` places. The value is first taken to 15
// significant digits, so an amount such as 1.005 that a double cannot hold exactly
// rounds as it is written (1.01), not as it is stored.
double round(double v, int decimals);
inline double round2(double v) { return round(v, 2); }

// The value in a number pattern: number(1234.5, "#,##0.00") is "1.234,50",
// number(7, "000000") is "000007", number(0.123, "0.0%") is "12,3%". A value that
// rounds to zero carries no minus sign. A non-finite value counts as 0.
QString number(double v, QStringView pattern);
// Amounts on screen and paper: "#,##0.00" ("1.234,50").
inline QString amount(double v) { return number(v, u"#,##0.00"); }
// Amounts in files exchanged with other systems: decimal point, no grouping,
// fixed decimals ("1234.50", "-0.75").
QString fileNumber(double v, int decimals = 2);
// A number as the old language turns it into text by itself: up to 15 significant
// digits, decimal comma, no grouping, no trailing zeros ("1234,5", "0,1", "-3").
QString text(double v);

// A number typed by the user in the Croatian way: decimal comma ("6,25"), thousands
// dots in groups of three ("1.234,50"); blanks around and a leading sign allowed.
// Without a comma, a single point that does not group thousands is read as a
// decimal point ("6.25"). Nothing when the text is not such a number.
std::optional<double> parseNumber(QStringView s);

// ---- dates --------------------------------------------------------------------

QString formatDate(const QDate& d, QStringView pattern);
QString formatDateTime(const QDateTime& t, QStringView pattern);

// Reads a date (and time) written exactly in a pattern: doubled letters are that
// many digits ("yyyy" four), single letters one or two digits, other characters
// must be there as written, and the whole text must be used. Two-digit years
// follow oldtext::fullYear. Invalid when the text does not fit or names no real
// day or time.
QDate readDate(QStringView text, QStringView pattern);
QDateTime readDateTime(QStringView text, QStringView pattern);

// The forms the program writes everywhere.
QString shortDate(const QDate& d);  // "dd.MM.yyyy"
QString visitDate(const QDate& d);  // "dd.MM.yy"
inline QString fileStamp(const QDateTime& t) { return formatDateTime(t, u"ddMMyyHHmmss"); }
inline QString networkStamp(const QDateTime& t) { return formatDateTime(t, u"yyyyMMddHHmmss"); }
QString networkDateTime(const QDateTime& t);  // "dd.MM.yyyy HH:mm:ss"
// Dates in the database: "2017-03-07" and "2017-03-07 12:00:00".
QString isoDate(const QDate& d);  // "yyyy-MM-dd"
inline QString isoDateTime(const QDateTime& t) { return formatDateTime(t, u"yyyy-MM-dd HH:mm:ss"); }
// A date or date-time as the old language turns it into text by itself: the short
// date, followed by the time when it is not midnight.
QString text(const QDateTime& t);
inline QString text(const QDate& d) { return shortDate(d); }

// The old database date literal "m-d-yy" (also "m-d-yyyy"), without the "#" signs.
inline QString oldLiteral(const QDate& d) { return formatDate(d, u"m-d-yy"); }
QDate fromOldLiteral(QStringView s);

// A date typed by the user: "dd.mm.gg" or "dd.mm.gggg", day and month with one or
// two digits, an optional trailing point, or the digits alone "ddmmgg" and
// "ddmmgggg". Blanks around are ignored. Invalid when none fits.
QDate typedDate(QStringView s);
// Six digits "ddmmgg" as typed into a date box become "dd.mm.gg"; any other text
// stays as it is.
QString withDatePoints(const QString& text);
// A month typed "mmgggg" or "mm.gggg" (month 1-12): its first day; invalid otherwise.
QDate typedMonth(QStringView s);

// A birth date never lies in the future: one whose two-digit year put it after
// `today` belongs to the 1900s ("010128" read as 2028 is 1 January 1928). Every
// birth date read with a two-digit year goes through here.
QDate pastBirthDate(const QDate& d, const QDate& today);
// A birth date typed by the user or read from a file, in one of the forms of
// typedDate. A two-digit year that would put it after `today` belongs to the 1900s
// ("150330" and "15.03.30" are 15 March 1930 in 2026); a four-digit year after today
// is no birth date (invalid), as is a text that names no day. Every typed birth date
// is read here.
QDate birthDate(QStringView text, const QDate& today);
// A birth date the program keeps (the register, a visit, the patient's data), in
// any form oldtext::parseDate reads: one after `today` had its year read from two
// digits and belongs to the 1900s.
QDate keptBirthDate(QStringView text, const QDate& today);

// Age in whole days from the birth date to `on` (6574 days are 18 years).
qint64 ageInDays(const QDate& birth, const QDate& on);

}  // namespace fmt
