#include "injuryinvoices/recordtext.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace injuryinvoices {

db::Value amountText(const db::Value& v)
{
    if (v.isNull()) return v;
    if (v.isNumber()) return fmt::fileNumber(v.toDouble(), 2);
    const QString s = v.toString();
    if (oldtext::isNumeric(s)) {
        QString number = s.trimmed();
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        return fmt::fileNumber(number.toDouble(), 2);
    }
    QString out = s;
    const qsizetype comma = out.indexOf(QLatin1Char(','));
    if (comma >= 0) out[comma] = QLatin1Char('.');
    return out;
}

QString dateText(const QDate& d) { return d.isValid() ? fmt::formatDate(d, u"dd.MM.yyyy") : QString(); }

QString compactDate(const QString& t) { return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 4); }

QString invoiceNumberText(const db::Value& prefix, const db::Value& number)
{
    return prefix.toString() + QString::number(number.toInt()).rightJustified(4, QLatin1Char('0'));
}

}  // namespace injuryinvoices
