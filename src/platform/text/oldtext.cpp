/*
 * Implements the old language's text helpers on Qt strings: 1-based Mid and character access, Val
 * and IsNumeric, the Like matcher, Croatian comparison and the reading of two-digit years and
 * dates. Like weighs characters through collation::weight unless Exact is asked for, so case and
 * the Croatian letter order apply inside classes and ranges too. parseDateTime first tries a
 * fixed-position reader for the stored forms, then three regular expressions; two-digit years from
 * the latter two go through fullYear, which reads the program's clock.
 */
#include "platform/text/oldtext.h"

#include "platform/clock.h"
#include "platform/text/collation.h"

#include <QRegularExpression>
#include <cmath>

namespace oldtext {

QString mid(const QString& s, int from, int length)
{
    // Position 0, negative or past the end gives the empty text; a negative length makes
    // QString::mid take the rest, so mid("abcd", 2, 2) is "bc" and mid("abcd", 2, -1) is "bcd".
    if (from < 1 || from > s.size()) return {};
    return s.mid(from - 1, length);
}

QString charAt(const QString& s, int pos) { return pos >= 1 && pos <= s.size() ? QString(s.at(pos - 1)) : QString(); }

namespace {
bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

double val(QStringView s)
{
    // The old Val drops blanks anywhere before reading, then reads as far as it can.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (!isBlank(c)) t.append(c);
    int i = 0;
    const int n = int(t.size());
    // The "&H" prefix reads hexadecimal: "&H1F" gives 31, and "&H" with no digits after it gives 0
    // because toLongLong of the empty text fails with 0.
    if (i + 1 < n && t[i] == '&' && (t[i + 1] == 'H' || t[i + 1] == 'h')) {
        i += 2;
        int from = i;
        while (i < n && QString("0123456789abcdefABCDEF").contains(t[i])) ++i;
        qint64 v = t.mid(from, i - from).toLongLong(nullptr, 16);
        return double(v);
    }
    int start = i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    int digits = 0;
    // isDigit also accepts digits of other scripts; the code-point check keeps only 0 to 9.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) { ++i; ++digits; }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) { ++i; ++digits; }
    }
    // digits counts both sides of the point, so "-" and "." give 0 while ".5" gives 0.5.
    if (digits == 0) return 0.0;
    int mantissaEnd = i;
    // "D" marks an exponent as "E" does; the exponent is taken only with at least one digit, so
    // "2e" reads as 2 and "2d3" as 2000.
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        int j = i + 1;
        if (j < n && (t[j] == '+' || t[j] == '-')) ++j;
        int expDigits = 0;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) { ++j; ++expDigits; }
        if (expDigits > 0) mantissaEnd = j;
    }
    QString num = t.mid(start, mantissaEnd - start);
    num.replace('d', 'e').replace('D', 'e');
    return num.toDouble();
}

bool isNumeric(QStringView s)
{
    static const QRegularExpression re(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*$)");
    return re.match(s).hasMatch();
}

namespace {
// Matches text[ti..] against pattern[pi..]; classic backtracking on the last star.
bool likeMatch(QStringView text, QStringView pat, bool exact)
{
    // Exact: characters compare as they are written ("s" is not "S").
    auto weightOf = [exact](char16_t c) { return exact ? int(c) : int(collation::weight(c)); };
    // starP is the pattern position just after the last "*", starT the text position that star
    // last began matching from; -1 means no star seen yet.
    qsizetype ti = 0, pi = 0, starP = -1, starT = -1;
    const qsizetype tn = text.size(), pn = pat.size();
    auto matchOne = [&](qsizetype& p, QChar c) -> bool {
        QChar pc = pat[p];
        if (pc == '?') { ++p; return true; }
        if (pc == '#') { ++p; return c.isDigit(); }
        // "!" right after "[" negates, and a "]" as the first member is a plain member; in
        // insensitive mode "[a-c]" takes "C" (weight 1008) but not "č" (1012).
        if (pc == '[') {
            qsizetype q = p + 1;
            bool negate = q < pn && pat[q] == '!';
            if (negate) ++q;
            bool found = false;
            qsizetype first = q;
            while (q < pn && (pat[q] != ']' || q == first)) {
                QChar lo = pat[q];
                // A "-" right before "]" or at the end of the pattern counts as a plain member.
                if (q + 2 < pn && pat[q + 1] == '-' && pat[q + 2] != ']') {
                    QChar hi = pat[q + 2];
                    int w = weightOf(c.unicode());
                    if (w >= weightOf(lo.unicode()) && w <= weightOf(hi.unicode())) found = true;
                    q += 3;
                } else {
                    if (weightOf(lo.unicode()) == weightOf(c.unicode())) found = true;
                    ++q;
                }
            }
            if (q >= pn) {  // no closing bracket: the "[" is a plain character
                ++p;
                return weightOf('[') == weightOf(c.unicode());
            }
            p = q + 1;
            return found != negate;
        }
        ++p;
        return weightOf(pc.unicode()) == weightOf(c.unicode());
    };
    while (ti < tn) {
        // The star first matches nothing; the position after it is where matching resumes on
        // backtracking.
        if (pi < pn && pat[pi] == '*') {
            starP = ++pi;
            starT = ti;
            continue;
        }
        qsizetype p = pi;
        if (pi < pn && matchOne(p, text[ti])) {
            pi = p;
            ++ti;
            continue;
        }
        // On a mismatch the last star takes one more text character and the pattern restarts just
        // after that star.
        if (starP >= 0) {
            pi = starP;
            ti = ++starT;
            continue;
        }
        return false;
    }
    while (pi < pn && pat[pi] == '*') ++pi;
    return pi == pn;
}
}  // namespace

bool like(QStringView text, QStringView pattern) { return likeMatch(text, pattern, false); }

bool like(QStringView text, QStringView pattern, LikeCase mode)
{
    return likeMatch(text, pattern, mode == LikeCase::Exact);
}

bool isLikeWildcard(QChar c) { return c == u'*' || c == u'?' || c == u'#' || c == u'['; }

QString likeLiteral(QStringView text)
{
    QString p;
    p.reserve(text.size() + 4);
    for (QChar c : text) {
        // Each wildcard becomes a one-member class: "a?b" gives "a[?]b" and "[" gives "[[]"; "]"
        // is not a wildcard and stays as it is.
        if (isLikeWildcard(c)) p += u'[' + QString(c) + u']';
        else p += c;
    }
    return p;
}

int compare(QStringView a, QStringView b) { return collation::compare(a, b); }

int fullYear(int year, int thisYear)
{
    // Negative years and years of three or more digits pass through unchanged.
    if (year >= 100 || year < 0) return year;
    // The one year with this ending from 80 years back to 19 years ahead.
    const int first = thisYear - 80;
    // The modulo kept non-negative gives the century of first; with thisYear 2026, first is 1946,
    // so 30 gives 1930, below first, then 2030, while 46 gives 1946.
    int y = first - ((first % 100) + 100) % 100 + year;
    if (y < first) y += 100;
    return y;
}

int fullYear(int year) { return fullYear(year, pclock::today().year()); }

namespace {
QTime parseTimePart(QStringView s, bool* ok)
{
    *ok = true;
    // An empty or blank time part means midnight.
    if (s.trimmed().isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)");
    auto m = re.match(s);
    if (!m.hasMatch()) { *ok = false; return {}; }
    // QTime is invalid for an hour above 23 or minutes or seconds above 59, which turns ok to
    // false.
    QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    *ok = t.isValid();
    return t;
}
}  // namespace

namespace {
// The number written by the ASCII digits s[from, from + n); -1 when one is no digit.
int fixedDigits(QStringView s, qsizetype from, qsizetype n)
{
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The stored forms "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss", read without the
// patterns below (they give the same); false when the text has another shape.
bool storedDateTime(QStringView s, QDateTime* out)
{
    // Any other length, leading blanks included, leaves the text to the patterns.
    if (s.size() != 10 && s.size() != 19) return false;
    if (s[4] != u'-' || s[7] != u'-') return false;
    const int y = fixedDigits(s, 0, 4), m = fixedDigits(s, 5, 2), d = fixedDigits(s, 8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    QTime t(0, 0);
    if (s.size() == 19) {
        if ((s[10] != u' ' && s[10] != u'T') || s[13] != u':' || s[16] != u':') return false;
        const int h = fixedDigits(s, 11, 2), mi = fixedDigits(s, 14, 2), se = fixedDigits(s, 17, 2);
        if (h < 0 || mi < 0 || se < 0) return false;
        t = QTime(h, mi, se);
    }
    const QDate day(y, m, d);
    *out = day.isValid() && t.isValid() ? QDateTime(day, t) : QDateTime();
    return true;
}
}  // namespace

QDateTime parseDateTime(QStringView s)
{
    // A text of the stored shape never reaches the patterns, even when its date is invalid.
    if (QDateTime stored; storedDateTime(s, &stored)) return stored;
    static const QRegularExpression iso(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](.*))?$)");
    static const QRegularExpression dotted(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})\.?(?:\s+(.*))?$)");
    // Only digits: with this year 2026, "010223" is 1 February 2023 and "01022023" the same day.
    static const QRegularExpression digits(R"(^\s*(\d{2})(\d{2})(\d{4}|\d{2})\s*$)");
    QDate d;
    QString rest;
    if (auto m = iso.match(s); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
    } else if (auto m2 = dotted.match(s); m2.hasMatch()) {
        int y = m2.captured(3).toInt();
        if (m2.captured(3).size() == 2) y = fullYear(y);
        d = QDate(y, m2.captured(2).toInt(), m2.captured(1).toInt());
        rest = m2.captured(4);
    } else if (auto m3 = digits.match(s); m3.hasMatch()) {
        int y = m3.captured(3).toInt();
        if (m3.captured(3).size() == 2) y = fullYear(y);
        d = QDate(y, m3.captured(2).toInt(), m3.captured(1).toInt());
    }
    // An unmatched text or an impossible day or month ends here with an invalid value.
    if (!d.isValid()) return {};
    bool ok = true;
    QTime t = parseTimePart(rest, &ok);
    if (!ok) return {};
    return QDateTime(d, t);
}

QDate parseDate(QStringView s)
{
    QDateTime dt = parseDateTime(s);
    return dt.isValid() ? dt.date() : QDate();
}

}  // namespace oldtext
