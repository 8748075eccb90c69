#pragma once
// The text forms of the insurer records of work-injury and personal invoices,
// shared by the records, the printouts and the insurer files.
#include "platform/db/value.h"

#include <QDate>
#include <QString>

namespace injuryinvoices {

// An amount as the insurer reads it: two decimals after a decimal point, no
// grouping ("1234.50"). A text that reads as a number is written as that number
// ("7081" gives "7081.00", "1234,5" gives "1234.50"); another text passes with its
// first "," turned into "."; Null stays Null.
db::Value amountText(const db::Value& v);
// "dd.MM.yyyy"; the empty text for an invalid date.
QString dateText(const QDate& d);
// The eight digits ddMMyyyy of a date text "dd.MM.yyyy".
QString compactDate(const QString& dateText);
// The invoice number of the records: the prefix and the number in at least four
// digits ("OZ" and 7 give "OZ0007").
QString invoiceNumberText(const db::Value& prefix, const db::Value& number);

}  // namespace injuryinvoices
