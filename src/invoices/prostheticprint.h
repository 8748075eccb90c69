#pragma once
// Printing a prosthetic invoice, up to the printout: the checks of the invoice as
// typed, and the insurer columns that printing writes into the invoice row and into
// each item (the insurer's file is later made from them).
#include "invoices/invoiceregister.h"
#include "invoices/prostheticamounts.h"

#include <QString>
#include <optional>
#include <vector>

namespace core {
class PracticeData;
}

namespace invoices {

// The invoice's fields as the window shows them.
struct PrintFields {
    QString patientText;  // Pacijent
    QString datum, datumOd, datumDo;
    QString certificate;  // BrojPotvrde
    QString supplementaryNumber;  // BrojDopunskog
    QString dg, kat;
    QString conventionNumber, conventionIndicator, conventionCountry;
    QString exemptionCode;  // SifOslSudj
    bool over65 = false, exempt = false, supplementary = false;
};

struct PrintRefusal {
    QString message;
    bool focusCertificate = false;  // the certificate box takes the focus
};

// The checks of the print command in their order; the first that fails is returned.
// Once the texts pass the date and certificate checks they are normalised in place
// (diagnosis, category and country in upper case, a short supplementary number with
// leading zeros), also when a later check refuses.
std::optional<PrintRefusal> checkProstheticPrint(PrintFields& f, const std::vector<ProstheticItemRow>& items);

// The number of copies an answer asks for: the whole number at its start, 0 for
// none (an empty answer, a negative number or no number).
int copiesAsked(const QString& answer);

// "15.03.17" gives "15.03.2017".
QString expandedDate(const QString& typed);

// The patient's register row as printing reads it.
struct PrintPatient {
    QString surname, firstName, mbo, insuredNumber, category, street, city;
};
// A patient outside category H needs a nine-digit MBO or an eleven-digit insured-person number.
bool patientIdentifiable(const PrintPatient& p);
QString unidentifiedPatientMessage();

// The invoice row as printing reads it besides the window's fields.
struct PrintInvoice {
    int number = 0;             // Broj
    QString prefix;             // PredbrojRac
    QString storedDate;         // Datum as stored
    QString dg;                 // Dg as stored
    double total = 0;           // IznosUkupno
    double participation = 0, supplementaryAmount = 0, capitation = 0;
};

// The kind code of the invoice: "P024" exempt, "P036" over 65, "P035" others.
QString kindCode(const PrintFields& f);
// The number text: Broj, "/", the prefix, "/1" (basic) or "/2" (supplementary) and
// the last two characters of the stored date.
QString printedNumberText(const PrintInvoice& inv, int copyKind);

// The insurer columns of the invoice row (Ispis included). A column written only
// under a condition gets the empty text when the condition does not hold, so that a
// reprint never leaves a value of an earlier print.
ColumnValues prostheticInsurerColumns(const PrintFields& f, const PrintInvoice& inv, const PrintPatient& p,
                                      const core::PracticeData& practice);
// The insurer columns of one item, from its price row's fields by position (empty
// when the code has no price row).
ColumnValues prostheticItemColumns(const QString& code, int quantity, const std::vector<db::Value>& priceRow,
                                   const QString& kind, const QString& invoiceCategory);

// Stores what printing writes: the insurer columns of the invoice row (the printed
// flag among them) and of each of its items, from the first price row of the item's
// code, in one transaction. Nothing is written when an item's code has no price
// row: missingCode then names it.
struct StoredRecord {
    bool written = false;
    QString missingCode;
};
StoredRecord storeProstheticInsurerRecord(db::Database& pelko, qint64 invoiceId, const PrintFields& f,
                                          const PrintInvoice& inv, const PrintPatient& p,
                                          const core::PracticeData& practice);

}  // namespace invoices
