/*
 * Reads a database value as a whole number. Integers pass straight through; reals and numeric
 * texts, with a decimal comma turned into a point, are accepted only when they have no fraction
 * and are at most 1e15 in size.
 */
#include "core/wholenumber.h"

#include "platform/text/oldtext.h"

#include <cmath>

namespace core {

std::optional<qint64> wholeNumber(const db::Value& v)
{
    if (v.isInt())
        return v.toInt();
    double d = 0;
    if (v.isReal()) {
        d = v.toDouble();
    } else if (v.isText()) {
        const QString t = v.toString().trimmed();
        if (!oldtext::isNumeric(t))
            return std::nullopt;
        d = oldtext::val(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
    } else {
        return std::nullopt;
    }
    if (d != std::floor(d) || std::abs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

}  // namespace core
