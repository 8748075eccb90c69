/*
 * Converts a stored Value into the type a caller asks for. Null and numbers convert directly. Text
 * goes through oldtext's readers (val, parseDate, parseDateTime), so reading text follows the old
 * engine's rules. The two date constructors store ISO text, or leave the value Null when the date
 * is invalid.
 */
#include "platform/db/value.h"

#include "platform/text/oldtext.h"

#include <cmath>
#include <limits>

namespace db {

namespace {
// Rounded half away from zero; held to the 64-bit range, not-a-number gives 0.
qint64 roundedInt(double d)
{
    // A NaN is the only value unequal to itself, so this maps NaN to 0.
    if (!(d == d)) return 0;
    // 2^63 is exactly representable, and llround would overflow at or beyond it, so those values
    // are clamped: 1e19 gives the largest qint64.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (d >= limit) return std::numeric_limits<qint64>::max();
    if (d <= -limit) return std::numeric_limits<qint64>::min();
    // llround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return qint64(std::llround(d));
}
}  // namespace

Value::Value(const QDate& d)
{
    if (d.isValid()) v_ = d.toString("yyyy-MM-dd");
}

Value::Value(const QDateTime& dt)
{
    if (dt.isValid()) v_ = dt.toString("yyyy-MM-dd HH:mm:ss");
}

QString Value::toString() const
{
    if (isNull()) return {};
    if (isInt()) return QString::number(std::get<qint64>(v_));
    if (isReal()) {
        double d = std::get<double>(v_);
        // Whole values below 10^15 print with no decimals or exponent, so 12.0 gives "12". Others
        // use 15 significant digits: 12.5 gives "12.5" and 1e15 gives "1e+15".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return std::get<QString>(v_);
}

qint64 Value::toInt() const
{
    if (isNull()) return 0;
    if (isInt()) return std::get<qint64>(v_);
    // Reals and text that val reads as 2.5 both round to 3.
    return roundedInt(isReal() ? std::get<double>(v_) : oldtext::val(std::get<QString>(v_)));
}

double Value::toDouble() const
{
    if (isNull()) return 0.0;
    if (isInt()) return double(std::get<qint64>(v_));
    if (isReal()) return std::get<double>(v_);
    return oldtext::val(std::get<QString>(v_));
}

bool Value::toBool() const
{
    if (isNull()) return false;
    if (isText()) {
        const QString& s = std::get<QString>(v_);
        // The text "true" matches in any case. Any other text is true only when val reads it as
        // non-zero.
        if (s.compare("true", Qt::CaseInsensitive) == 0) return true;
        return oldtext::val(s) != 0.0;
    }
    return toDouble() != 0.0;
}

QDate Value::toDate() const
{
    // Only text converts; a number never becomes a date.
    if (!isText()) return {};
    return oldtext::parseDate(std::get<QString>(v_));
}

QDateTime Value::toDateTime() const
{
    if (!isText()) return {};
    return oldtext::parseDateTime(std::get<QString>(v_));
}

}  // namespace db
