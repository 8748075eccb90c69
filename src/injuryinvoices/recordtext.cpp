/*
 * Turns values of the insurer record into its text forms: amounts, dates and invoice numbers.
 */
#include "injuryinvoices/recordtext.h"

#include "invoices/files/insurerformat.h"
#include "platform/text/oldtext.h"

namespace injuryinvoices {

db::Value amountText(const db::Value& v)
{
    if (v.isNull()) return v;
    // Numbers and numeric text both go through insurerAmount, and numeric text may use a decimal
    // comma, so " 12,5" gives 12.5.
    if (v.isNumber()) return invoices::files::insurerAmount(v.toDouble());
    const QString s = v.toString();
    if (oldtext::isNumeric(s)) {
        QString number = s.trimmed();
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        return invoices::files::insurerAmount(number.toDouble());
    }
    // In other text only the first comma becomes a point: "1,2,3" gives "1.2,3".
    QString out = s;
    const qsizetype comma = out.indexOf(QLatin1Char(','));
    if (comma >= 0) out[comma] = QLatin1Char('.');
    return out;
}

QString dateText(const QDate& d) { return d.isValid() ? invoices::files::insurerDate(d) : QString(); }

QString compactDate(const QString& t) { return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 4); }

QString invoiceNumberText(const db::Value& prefix, const db::Value& number)
{
    // The number is padded to four digits, so prefix "A" and number 7 give "A0007".
    return prefix.toString() + QString::number(number.toInt()).rightJustified(4, QLatin1Char('0'));
}

}  // namespace injuryinvoices
