#pragma once
// Printing an old prosthetic invoice, up to the paper: the checks of the header as
// typed, and the insurer record that every printed copy writes into the invoice row
// and its items (the insurer's file is later made from them), with the values the
// printed form shows.
#include "invoices/invoiceregister.h"
#include "invoices/prostheticprint.h"
#include "platform/db/value.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace core {
class PracticeData;
}

namespace oldprosthetic {

// The header as the window's boxes show it.
struct OldPrintFields : invoices::InsuranceFields {
    QString datum, datumOd, datumDo;   // "dd.mm.gg"
    QString approval;                  // BrojPotvrde
    QString isp;
};

struct OldPrintRefusal {
    QString message;
    bool focusApproval = false;  // the approval box takes the focus
};

// The checks of the print command in their order; the first that fails is returned.
// Once the dates and the approval number pass, the texts are normalised in place
// (diagnosis, category and country in upper case, a supplementary number of fewer
// than eight digits with leading zeros), also when a later check refuses.
std::optional<OldPrintRefusal> checkOldProstheticPrint(OldPrintFields& f, int itemCount);

// "dd.mm.gg" as a date of the 2000s; invalid when it is no such calendar date.
QDate typedInvoiceDate(const QString& text);

// The code the doctor's work is billed under.
QString doctorBillingCode(const OldPrintFields& f);

// What printing reads from the invoice row besides the boxes.
struct OldPrintInvoice {
    int number = 0;     // Broj
    QString prefix;     // PredbrojRac
    QString dg;         // Dg as stored
    double total = 0;   // IznosUkupno
    double coPayment = 0, supplementaryAmount = 0, capitation = 0, basic = 0;
};

// The insurer columns of the invoice row, Ispis included. A column written only
// under a condition gets the empty text when the condition does not hold, so that a
// reprint never leaves a value of an earlier print.
invoices::ColumnValues oldInsurerColumns(const OldPrintFields& f, const OldPrintInvoice& inv,
                                         const invoices::PrintPatient& p, const core::PracticeData& practice);

// A work's row of the price list, by position.
struct OldPriceRow {
    QString code, name, code2;
    double doctorPoints = 0, technicianPoints = 0, material = 0;
};
// Columns 4 to 21 of one item.
invoices::ColumnValues oldItemColumns(const OldPrintFields& f, const QString& code, int quantity,
                                      const OldPriceRow& price, double doctorPointValue,
                                      double technicianPointValue);

// The values of the printed form, by slot, from the record just written (header
// columns by position) and the boxes; slot 7 names the copy's own invoice number.
std::map<int, QString> oldPrintValues(const QString& documentName, const invoices::ColumnValues& header,
                                      const OldPrintFields& f, const OldPrintInvoice& inv,
                                      const invoices::PrintPatient& p, const QString& jmbg,
                                      const core::PracticeData& practice);


}  // namespace oldprosthetic
