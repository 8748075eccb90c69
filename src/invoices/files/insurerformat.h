#pragma once
// Values as the insurer's files carry them, whatever the screen shows: amounts with
// a decimal point and two decimals, no grouping ("1234.50"); dates "dd.MM.yyyy".
#include <QDate>
#include <QString>

namespace invoices::files {

// 1234.5 gives "1234.50"; rounded half away from zero.
QString insurerAmount(double v);
// 15 March 2017 gives "15.03.2017".
QString insurerDate(const QDate& d);

}  // namespace invoices::files
