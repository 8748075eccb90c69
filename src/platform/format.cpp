/*
 * Writes and reads numbers and dates in fixed Croatian forms. Number output goes through toFixed,
 * which turns a double into decimal digit strings rounded half away from zero; round, number and
 * fileNumber differ only in how they join those digits. Date patterns are cut by tokenize into
 * fields and literals: formatDateTime writes them and readDateTime reads text strictly against
 * them. The typed and birth-date readers try readDate patterns in a fixed order. shortDate,
 * visitDate, isoDate and networkDateTime write their forms directly for years 0 to 9999 and take
 * the pattern way otherwise.
 */
#include "platform/format.h"

#include "platform/text/oldtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A value rounded to a fixed number of decimals, as decimal digits: the integer
// digits without leading zeros (empty for zero) and exactly `decimals` fraction digits.
struct Fixed {
    bool negative = false;
    std::string integer;
    std::string fraction;
    // Also true when both strings are empty, which is how a zero rounded to 0 decimals looks.
    bool isZero() const
    {
        return integer.find_first_not_of('0') == std::string::npos
               && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Takes the value to 15 significant digits (what a double reliably holds) and
// rounds that decimal text half away from zero, so that 1.005 becomes 1.01.
Fixed toFixed(double v, int decimals)
{
    Fixed f;
    // Negative decimals act as 0.
    decimals = std::clamp(decimals, 0, 30);
    // Infinity and NaN are formatted as 0.
    if (!std::isfinite(v)) v = 0;
    // signbit also catches -0.0 and tiny negatives; the sign is dropped again below if the rounded
    // result is zero.
    f.negative = std::signbit(v);
    char buf[64];
    // 14 digits after the point give 15 significant digits: 1.005 becomes "1.00500000000000e+00",
    // not its stored binary value.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);  // "d.dddddddddddddde+XX"
    // The mantissa without its point, e.g. "100500000000000".
    std::string digits = s.substr(0, 1) + s.substr(2, 14);
    int exponent = std::atoi(s.c_str() + s.find('e') + 1);
    // Exponent 0 means one digit before the point; 0.05 has exponent -2, so intDigits is -1.
    int intDigits = exponent + 1;

    std::string whole, rest;  // digits before and after the decimal point
    if (intDigits > 0) {
        // Large values are padded with zeros: 1e20 needs 21 integer digits but has only 15
        // significant ones.
        if (int(digits.size()) < intDigits) digits.append(intDigits - digits.size(), '0');
        whole = digits.substr(0, intDigits);
        rest = digits.substr(intDigits);
    } else {
        // Below 1, zeros lead the digits: 0.05 gives rest "0500000000000000".
        rest = std::string(-intDigits, '0') + digits;
    }
    // This guarantees that rest[decimals], the digit deciding the rounding, exists.
    if (int(rest.size()) < decimals + 1) rest.append(decimals + 1 - rest.size(), '0');
    std::string all = whole + rest.substr(0, decimals);
    // Rounding works on the magnitude, so it goes half away from zero. Carries run through nines:
    // 9.995 to 2 decimals has all "999", which becomes "1000", giving integer "10" and fraction
    // "00".
    if (rest[decimals] >= '5') {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    f.fraction = all.substr(all.size() - decimals);
    f.integer = all.substr(0, all.size() - decimals);
    // Leading zeros go, and an all-zero integer part becomes empty.
    f.integer.erase(0, std::min(f.integer.find_first_not_of('0'), f.integer.size()));
    // So -0.001 rounded to 2 decimals carries no minus sign.
    if (f.isZero()) f.negative = false;
    return f;
}

QString grouped(const std::string& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A dot goes before every complete group of three counted from the right: "1234567" gives
        // "1.234.567".
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += QChar(digits[i]);
    }
    return out;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A date pattern cut into fields and literal text.
enum class Field { Literal, Day, Month, Year, Hour, Minute, Second };
struct Token {
    Field field;
    int width;        // digits: 1 (one or two when read), 2 or 4
    QString literal;  // Literal only
};

std::vector<Token> tokenize(QStringView pattern)
{
    std::vector<Token> out;
    for (qsizetype i = 0; i < pattern.size();) {
        // Letters match in either case, and a run of the same letter forms one field.
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c) ++run;
        Field f = Field::Literal;
        switch (c.unicode()) {
        case u'd': f = Field::Day; break;
        case u'm': f = Field::Month; break;
        case u'y': f = Field::Year; break;
        case u'h': f = Field::Hour; break;
        case u'n': f = Field::Minute; break;
        case u's': f = Field::Second; break;
        default: break;
        }
        if (f == Field::Literal) {
            // Neighbouring literal runs merge into one literal token.
            if (out.empty() || out.back().field != Field::Literal) out.push_back({Field::Literal, 0, {}});
            out.back().literal += pattern.sliced(i, run);
        } else {
            // A year with three or more letters has four digits, otherwise two; other fields take
            // two digits from two letters, otherwise one.
            const int width = f == Field::Year ? (run >= 3 ? 4 : 2) : (run >= 2 ? 2 : 1);
            out.push_back({f, width, {}});
        }
        i += run;
    }
    // "m" means minutes right after an hour or right before seconds.
    const Field none = Field::Literal;
    Field previous = none;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].field == Field::Literal) continue;
        if (out[i].field == Field::Month) {
            Field next = none;
            for (size_t j = i + 1; j < out.size() && next == none; ++j) next = out[j].field;
            // The next field is found by skipping literals, so "hh:mm" and "mm:ss" give minutes
            // while "dd.mm.yyyy" keeps the month.
            if (previous == Field::Hour || next == Field::Second) out[i].field = Field::Minute;
        }
        previous = out[i].field;
    }
    return out;
}

QString digits(int v, int width)
{
    // Width 1 has no padding; wider fields are zero-padded, so digits(7, 2) is "07".
    return width == 1 ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QChar(u'0'));
}

}  // namespace

namespace fmt {

double round(double v, int decimals)
{
    const Fixed f = toFixed(v, decimals);
    // The rounded digits are rebuilt as decimal text and parsed back, giving the double nearest
    // the rounded decimal: round(1.005, 2) reads "1.01".
    std::string s = (f.negative ? "-" : "") + (f.integer.empty() ? "0" : f.integer) + "." + f.fraction;
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

QString number(double v, QStringView pattern)
{
    // The number part is the run of 0 # , . ; what stands around it is copied.
    qsizetype start = -1;
    // The number part starts at the first 0 or #, or at a dot directly followed by one, so ".00"
    // counts; a comma before that stays in the prefix.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'0' || c == u'#'
            || (c == u'.' && i + 1 < pattern.size() && (pattern[i + 1] == u'0' || pattern[i + 1] == u'#'))) {
            start = i;
            break;
        }
    }
    // Without a digit placeholder the pattern is returned as it is, and the value is not shown.
    if (start < 0) return pattern.toString();
    qsizetype end = start;
    while (end < pattern.size() && QStringView(u"0#,.").contains(pattern[end])) ++end;
    const QStringView prefix = pattern.first(start), suffix = pattern.sliced(end);
    const QStringView body = pattern.sliced(start, end - start);
    const qsizetype point = body.indexOf(u'.');
    const QStringView intPart = point < 0 ? body : body.first(point);
    const QStringView fracPart = point < 0 ? QStringView() : body.sliced(point + 1);

    // A # in the integer part forces no digit, so number(0.5, "#.0") is ",5".
    const int minInt = int(intPart.count(u'0'));
    const bool group = intPart.contains(u',');
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));
    // A % anywhere in the prefix or suffix scales the value once.
    if (prefix.contains(u'%') || suffix.contains(u'%')) v *= 100;

    Fixed f = toFixed(v, maxFrac);
    while (int(f.fraction.size()) > minFrac && f.fraction.back() == '0') f.fraction.pop_back();
    if (int(f.integer.size()) < minInt) f.integer.insert(0, minInt - f.integer.size(), '0');

    QString out;
    // The minus sign comes before the copied prefix.
    if (f.negative) out += u'-';
    out += prefix;
    out += group ? grouped(f.integer) : QString::fromLatin1(f.integer);
    // The pattern's dot is always written as a decimal comma.
    if (!f.fraction.empty()) out += u',' + QString::fromLatin1(f.fraction);
    out += suffix;
    return out;
}

QString fileNumber(double v, int decimals)
{
    const Fixed f = toFixed(v, decimals);
    QString out = f.negative ? QStringLiteral("-") : QString();
    // A zero integer part shows as "0". With decimals of 0 or less no point is written.
    out += f.integer.empty() ? QStringLiteral("0") : QString::fromLatin1(f.integer);
    if (decimals > 0) out += u'.' + QString::fromLatin1(f.fraction);
    return out;
}

QString text(double v)
{
    // Zero (including -0) and non-finite values give "0".
    if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
    char buf[64];
    // The general form with 15 significant digits drops trailing zeros: 1234.5 gives "1234,5" and
    // 1e20 gives "1E+20".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    s.replace(u'.', u',');
    s.replace(u'e', u'E');
    return s;
}

std::optional<double> parseNumber(QStringView s)
{
    s = s.trimmed();
    QString sign;
    // A '+' is dropped; a '-' is kept for the final text.
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        if (s[0] == u'-') sign = QStringLiteral("-");
        s = s.sliced(1);
    }
    const qsizetype comma = s.indexOf(u',');
    // More than one comma is never a number.
    if (comma >= 0 && s.sliced(comma + 1).contains(u',')) return std::nullopt;
    QStringView whole = comma < 0 ? s : s.first(comma);
    QStringView fraction = comma < 0 ? QStringView() : s.sliced(comma + 1);

    // Dots in the whole part group thousands; without a comma a single dot that
    // does not do so is the decimal point.
    const auto groups = whole.split(u'.');
    // Thousands grouping needs a first group of one to three digits and every later group of
    // exactly three, so "1.234" is 1234.
    bool thousands = groups.size() > 1 && !groups[0].isEmpty() && groups[0].size() <= 3;
    for (qsizetype i = 1; thousands && i < groups.size(); ++i) thousands = groups[i].size() == 3;
    // "6.25" fails grouping, has no comma and has two groups, so "25" becomes the fraction;
    // "1.2.3" and "1.2,5" are no numbers.
    if (groups.size() > 1 && !thousands) {
        if (comma >= 0 || groups.size() != 2) return std::nullopt;
        fraction = groups[1];
        whole = groups[0];
    }
    QString digits;
    if (thousands)
        for (const auto& g : groups) digits += g;
    else
        digits = whole.toString();
    // Texts such as "", "-" and "," carry no digits at all.
    if (digits.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // Anything left besides digits, such as an inner blank, rejects the text.
    for (QChar c : digits + fraction.toString())
        if (!isDigit(c)) return std::nullopt;
    // The text is rebuilt with a point for from_chars: ",5" becomes "0.5".
    const std::string text = (sign + (digits.isEmpty() ? QStringLiteral("0") : digits) + u'.'
                              + (fraction.isEmpty() ? QStringLiteral("0") : fraction.toString()))
                                 .toStdString();
    double out = 0;
    // Too many digits for a number (beyond the double range) is no number at all.
    if (std::from_chars(text.data(), text.data() + text.size(), out).ec != std::errc()) return std::nullopt;
    return out;
}

QString formatDate(const QDate& d, QStringView pattern) { return formatDateTime(QDateTime(d, QTime(0, 0)), pattern); }

namespace {
// The three forms written for every row of a list or file, made without reading a
// pattern; a year outside 0-9999 takes the pattern's way.
void putTwo(QChar*& p, int v)
{
    *p++ = QChar(u'0' + v / 10);
    *p++ = QChar(u'0' + v % 10);
}

// "dd.mm.yyyy" of a date of years 0 to 9999.
void putDate(QChar*& p, const QDate& d)
{
    putTwo(p, d.day());
    *p++ = u'.';
    putTwo(p, d.month());
    *p++ = u'.';
    // The year is split into two pairs, so 2017 gives "20" and "17"; this holds only for years 0
    // to 9999.
    putTwo(p, d.year() / 100);
    putTwo(p, d.year() % 100);
}
}  // namespace

QString shortDate(const QDate& d)
{
    // An invalid date goes the pattern way, where formatDateTime returns the empty text.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) return formatDate(d, u"dd.MM.yyyy");
    // All 10 characters are written by putDate.
    QString out(10, Qt::Uninitialized);
    QChar* p = out.data();
    putDate(p, d);
    return out;
}

QString visitDate(const QDate& d)
{
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) return formatDate(d, u"dd.MM.yy");
    QString out(8, Qt::Uninitialized);
    QChar* p = out.data();
    putTwo(p, d.day());
    *p++ = u'.';
    putTwo(p, d.month());
    *p++ = u'.';
    putTwo(p, d.year() % 100);
    return out;
}

QString isoDate(const QDate& d)
{
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) return formatDate(d, u"yyyy-MM-dd");
    QString out(10, Qt::Uninitialized);
    QChar* p = out.data();
    putTwo(p, d.year() / 100);
    putTwo(p, d.year() % 100);
    *p++ = u'-';
    putTwo(p, d.month());
    *p++ = u'-';
    putTwo(p, d.day());
    return out;
}

QString formatDateTime(const QDateTime& t, QStringView pattern)
{
    if (!t.isValid()) return {};
    const QDate d = t.date();
    const QTime tm = t.time();
    QString out;
    for (const Token& k : tokenize(pattern)) {
        switch (k.field) {
        case Field::Literal: out += k.literal; break;
        case Field::Day: out += digits(d.day(), k.width); break;
        case Field::Month: out += digits(d.month(), k.width); break;
        // A two-letter year writes only its last two digits: 2017 gives "17".
        case Field::Year: out += k.width == 4 ? digits(d.year(), 4) : digits(d.year() % 100, 2); break;
        case Field::Hour: out += digits(tm.hour(), k.width); break;
        case Field::Minute: out += digits(tm.minute(), k.width); break;
        case Field::Second: out += digits(tm.second(), k.width); break;
        }
    }
    return out;
}

QDateTime readDateTime(QStringView text, QStringView pattern)
{
    // A year of -1 marks that no year was read; a pattern without a year field therefore fails
    // below. Unread day and month default to 1 and the time to midnight.
    int day = 1, month = 1, year = -1, hour = 0, minute = 0, second = 0;
    qsizetype pos = 0;
    for (const Token& k : tokenize(pattern)) {
        if (k.field == Field::Literal) {
            if (!text.sliced(pos).startsWith(k.literal)) return {};
            pos += k.literal.size();
            continue;
        }
        qsizetype n = 0;
        // A single letter reads one or two digits greedily, so "d.M.yy" reads "7.3.25" as day 7
        // and month 3.
        const int most = k.width == 1 ? 2 : k.width;
        while (n < most && pos + n < text.size() && isDigit(text[pos + n])) ++n;
        // Doubled letters need exactly that many digits.
        if (n == 0 || (k.width > 1 && n != k.width)) return {};
        const int v = text.sliced(pos, n).toInt();
        pos += n;
        switch (k.field) {
        case Field::Day: day = v; break;
        case Field::Month: month = v; break;
        case Field::Year: year = k.width == 4 ? v : oldtext::fullYear(v); break;
        case Field::Hour: hour = v; break;
        case Field::Minute: minute = v; break;
        case Field::Second: second = v; break;
        case Field::Literal: break;
        }
    }
    // Any text left over after the last token makes the read fail.
    if (pos != text.size() || year < 0) return {};
    const QDate d(year, month, day);
    const QTime tm(hour, minute, second);
    // Days that do not exist, such as 31.02.2020, give an invalid result.
    if (!d.isValid() || !tm.isValid()) return {};
    return QDateTime(d, tm);
}

QDate readDate(QStringView text, QStringView pattern) { return readDateTime(text, pattern).date(); }

QString networkDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    if (!t.isValid() || d.year() < 0 || d.year() > 9999) return formatDateTime(t, u"dd.MM.yyyy HH:mm:ss");
    const QTime tm = t.time();
    QString out(19, Qt::Uninitialized);
    QChar* p = out.data();
    putDate(p, d);
    *p++ = u' ';
    putTwo(p, tm.hour());
    *p++ = u':';
    putTwo(p, tm.minute());
    *p++ = u':';
    putTwo(p, tm.second());
    return out;
}

QString text(const QDateTime& t)
{
    if (!t.isValid()) return {};
    if (t.time() == QTime(0, 0)) return shortDate(t.date());
    return networkDateTime(t);
}

QDate fromOldLiteral(QStringView s)
{
    s = s.trimmed();
    // For "3-7-2017", "yy" takes only "20" and leaves text over, so the four-digit form is tried
    // next.
    const QDate d = readDate(s, u"m-d-yy");
    return d.isValid() ? d : readDate(s, u"m-d-yyyy");
}

QDate typedDate(QStringView s)
{
    s = s.trimmed();
    // A trailing point is dropped, so "7.3.25." reads; a lone "." is kept.
    if (s.size() > 1 && s.endsWith(u'.')) s.chop(1);
    // Two-digit years are tried first; "ddMMyy" and "ddMMyyyy" differ by length.
    for (QStringView p : {u"d.M.yy", u"d.M.yyyy", u"ddMMyy", u"ddMMyyyy"}) {
        const QDate d = readDate(s, p);
        if (d.isValid()) return d;
    }
    return {};
}

QString withDatePoints(const QString& text)
{
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), isDigit)) return text;
    return text.left(2) + u'.' + text.mid(2, 2) + u'.' + text.right(2);
}

QDate typedMonth(QStringView s)
{
    s = s.trimmed();
    const QDate d = readDate(s, u"MMyyyy");
    // The day defaults to 1, so the result is the month's first day.
    return d.isValid() ? d : readDate(s, u"MM.yyyy");
}

QDate pastBirthDate(const QDate& d, const QDate& today)
{
    if (!d.isValid() || d <= today) return d;
    // 2028-01-01 with today in 2026 becomes 1928-01-01; if that day does not exist in the 1900s
    // year, the date is kept.
    const QDate back(1900 + d.year() % 100, d.month(), d.day());
    return back.isValid() ? back : d;
}

QDate birthDate(QStringView text, const QDate& today)
{
    QStringView s = text.trimmed();
    const QDate d = typedDate(s);
    if (!d.isValid() || d <= today) return d;
    // typedDate trimmed only its own copy, so the point is dropped again here before the length
    // test.
    if (s.size() > 1 && s.endsWith(u'.')) s.chop(1);
    // "ddmmgg", or a year of two digits after the last point.
    const bool twoDigitYear = s.size() == 6 || (s.size() > 3 && s[s.size() - 3] == u'.');
    return twoDigitYear ? pastBirthDate(d, today) : QDate();
}

// Unlike birthDate, this does not look at how the year was written; any date after today goes back
// to the 1900s.
QDate keptBirthDate(QStringView text, const QDate& today) { return pastBirthDate(oldtext::parseDate(text), today); }

// The result is negative when the birth date lies after `on`.
qint64 ageInDays(const QDate& birth, const QDate& on) { return birth.daysTo(on); }

}  // namespace fmt
