#pragma once
// The printed personal invoice: the values the form "OsobniRacun" shows, the
// identifiers that printing refreshes from the patient register, and the page the
// program draws itself below the form (the item table, the issue and due dates,
// the totals and the signature block).
#include "invoices/invoiceregister.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace core {
class PracticeData;
}
namespace print {
class Printer;
}

namespace invoices {

// The earliest and the latest of the items' dates, walked in list order (invalid
// dates are skipped).
struct ItemDateRange {
    QDate earliest, latest;
};
ItemDateRange itemDateRange(const std::vector<QDate>& dates);

// The patient's register row as far as printing refreshes the invoice from it.
struct RegisterIdentifiers {
    db::Value mbo;            // MB
    db::Value insuredNumber;  // BrojOsigOsobe
    db::Value conventionCountry, conventionNumber, conventionIndicator;
};
// The invoice columns that the register gives: the MBO when it is nine digits,
// otherwise the insured-person number's two parts when it is eleven; then each
// convention field that is not Null. A column not given keeps its value.
ColumnValues registerRefresh(const RegisterIdentifiers& r);

// The print values of the form, from the invoice row (by position, after the
// refresh) and the practice data; slots not named stay empty.
constexpr int personalPrintSlots = 27;
std::array<db::Value, personalPrintSlots> personalPrintValues(const std::vector<db::Value>& invoiceRow,
                                                               const core::PracticeData& practice,
                                                               const ItemDateRange& dates);

// One line of the item table.
struct PersonalPrintItem {
    QDate date;
    QString code;
    QString name;  // from the catalogue; empty when the code has none
    double quantity = 0;
    double price = 0;
    int kind = 1;  // 2 a drug
};
struct PersonalPrintFooter {
    QString patientName;  // first name and surname, as the form shows them
    QString nurseName, doctorName;
    double procedures = 0;  // IznosUkupno
    double drugs = 0;       // IznosGlavarina
    QDate latest;           // the issue date; the due date is 60 days on
};
// Draws the item table from y 133.5 (on as many pages as it takes, each framed
// by its own column lines), the date boxes, the totals, the signature captions and
// "M.P.", on the page that the form was printed on.
void drawPersonalInvoiceBody(print::Printer& p, const std::vector<PersonalPrintItem>& items,
                             const PersonalPrintFooter& footer);

}  // namespace invoices
