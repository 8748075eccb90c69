#pragma once
// Printing a prosthetic invoice, up to the printout: the checks of the invoice as
// typed, and the insurer columns that printing writes into the invoice row and into
// each item (the insurer's file is later made from them).
#include "invoices/invoiceregister.h"
#include "invoices/prostheticamounts.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace core {
class PracticeData;
}

namespace invoices {

// The insurance fields of a prosthetic invoice's header, as both invoice windows
// show them.
struct InsuranceFields {
    QString supplementaryNumber;  // BrojDopunskog
    QString dg, kat;
    QString conventionNumber, conventionIndicator, conventionCountry;
    QString exemptionCode;  // SifOslSudj
    bool over65 = false, exempt = false, supplementary = false;
};

// The insurance fields as the header's boxes Text1(6, 7, 9..12, 19) and ticks Check1(0..2)
// show them now.
void readInsuranceFields(const ui::ControlArray<QLineEdit>& text1, const ui::ControlArray<QCheckBox>& check1,
                         InsuranceFields& f);

// Which supplementary cards an invoice accepts: the insurer's eight digits only, or
// also the nineteen digits of the private insurer's card.
enum class SupplementaryCards { EightDigits, EightOrNineteenDigits };

// The insurance checks of printing, in their order, after the dates and the
// certificate passed. The texts are first normalised in place (diagnosis, category
// and country in upper case, a supplementary number of one to seven digits with
// leading zeros), also when a check refuses. Returns the first refusal's message.
std::optional<QString> checkInsuranceFields(InsuranceFields& f, SupplementaryCards cards);

// The invoice's fields as the window shows them.
struct PrintFields : InsuranceFields {
    QString patientText;  // Pacijent
    QString datum, datumOd, datumDo;
    QString certificate;  // BrojPotvrde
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

// The copies of a printed prosthetic invoice: the number of copies for the basic
// insurance is asked (the customised number offered), then, for a patient with
// supplementary insurance, the number for the supplementary one; printCopy(false)
// prints a basic copy, printCopy(true) a supplementary one, and stops the printing
// when it returns false.
void printProstheticCopies(bool withSupplementary, const std::function<bool(bool supplementary)>& printCopy);

// "15.03.17" gives "15.03.2017".
QString expandedDate(const QString& typed);

// The patient's register row as printing reads it.
struct PrintPatient {
    QString surname, firstName, mbo, insuredNumber, category, street, city;
};
// The fields printing reads from a whole `Popis` row (SELECT *); an empty row gives
// an empty patient.
PrintPatient printPatientOf(const std::vector<db::Value>& popisRow);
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
QString kindCode(const InsuranceFields& f);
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
