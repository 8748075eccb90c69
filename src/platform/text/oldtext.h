#pragma once
// The old language's text rules that the database layer and the rules share:
// Val, IsNumeric, the Like operator, Croatian case-insensitive comparison and
// the reading of dates, with Croatian conventions fixed in the code.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace oldtext {

// Val: reads the longest leading number, skipping blanks and tabs ("2a" gives 2,
// " 1 2" gives 12, "abc" gives 0, "-3.5e2" gives -350). A decimal point, not a comma.
double val(QStringView s);
// IsNumeric: the whole text (blanks around allowed) is a number; a decimal point
// or a decimal comma; empty text is not numeric.
bool isNumeric(QStringView s);

// Mid and the one character at a position, with positions counted from 1 as the
// old language and the card layouts count them; a position past the end gives the
// empty text.
QString mid(const QString& s, int from, int length);
QString charAt(const QString& s, int pos);

// The Like operator of the old engine, case-insensitive with Croatian letters:
// "*" any run, "?" one character, "#" one digit, "[a-z]" a class, "[!x]" a negated
// class; "%" is an ordinary character. A pattern matches the whole text.
bool like(QStringView text, QStringView pattern);
// The same operator with a choice of case: Exact compares characters as written,
// so "[A-Z]##" takes no small letter (the checks of typed codes).
enum class LikeCase { Insensitive, Exact };
bool like(QStringView text, QStringView pattern, LikeCase mode);
// The characters that have a meaning in a Like pattern.
bool isLikeWildcard(QChar c);
// The text as a pattern that matches it literally ("5*" gives "5[*]").
QString likeLiteral(QStringView text);

// Croatian case-insensitive order: č and ć after c, đ after d, š after s, ž after z;
// other accented letters sort with their base letter. Returns <0, 0, >0.
int compare(QStringView a, QStringView b);
inline bool equalsCi(QStringView a, QStringView b) { return compare(a, b) == 0; }

// Two-digit years: the year with that ending within the hundred years from 80 years
// before this year (the program's clock) to 19 years after it; in 2026 "30" is 2030
// and "46" is 1946. Four-digit years stand as they are.
int fullYear(int year);
int fullYear(int year, int thisYear);
// Reads a date as the Parts' tables and users write it: ISO "yyyy-MM-dd" (with an
// optional time), "dd.MM.yy", "dd.MM.yyyy", "d.M.yy" with or without a trailing
// point, "ddMMyy" and "ddMMyyyy". Invalid date when none fits.
QDate parseDate(QStringView s);
QDateTime parseDateTime(QStringView s);

}  // namespace oldtext
