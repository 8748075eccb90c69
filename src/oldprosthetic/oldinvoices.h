#pragma once
// The register of old prosthetic invoices (ProtRacuni, its items ProtRacuni2 and
// the price list ProtRad): the columns by position, a new invoice's values, and the
// writes that another workstation may race. A new invoice takes the next number of
// its calendar year in the same immediate transaction that adds its row, so two
// workstations never share a number.
#include "invoices/invoiceregister.h"
#include "invoices/prostheticinvoice.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace core {
class PatientData;
class PracticeData;
}  // namespace core

namespace oldprosthetic {

// ProtRacuni by position.
namespace col {
enum : int {
    ID = 0, Broj = 1, Pacijent = 2, Datum = 3, DatumOd = 4, DatumDo = 5, Dg = 6, Isp = 7, Kat = 8,
    BrojPotvrde = 9, ViseOd65 = 10, OslSudj = 11, Dopunsko = 12, BrojDopunskog = 13, DrzavaKonvencije = 14,
    BrojKonvencije = 15, IndikatorKonvencije = 16, VrBodaDr = 17, VrBodaTehn = 18, SifraSudjelovanja = 19,
    SifOslSudj = 20, IznosUkupno = 21, IznosTehnicar = 22, IznosGlavarina = 23, Sudjelovanje = 24,
    IznosDopunsko = 25, IznosOsnovno = 26, Ispis = 27, IDPac = 28, God = 29, PredbrojRac = 30, IdSloga = 31,
    RecordLast = 74, Donator = 75, DDK = 76
};
}
// ProtRacuni2 by position: columns 4 to 21 hold the item's insurer record.
namespace itemcol {
enum : int { ID = 0, IDRac = 1, Sifra = 2, Kol = 3, RecordFirst = 4, RecordLast = 21 };
}
// ProtRad by position.
namespace pricecol {
enum : int { ID = 0, Sifra = 1, Naziv = 2, Sifra2 = 3, BodDr = 4, BodTehn = 5, Materijal = 6 };
}

constexpr int highestQuantity = 255;  // the item's quantity is one byte

// The patient counts as older than 65 above 23741 days of age, as a child below
// 6574 days (birth dates read as every birth date is, so a two-digit year never
// puts a patient into the future).
bool olderThan65(const QDate& birth, const QDate& today);
bool isChild(const QDate& birth, const QDate& today);
// The supplementary insurance is taken over when the patient has it and the card is
// valid today or later; a card without a date is not.
bool supplementaryValid(const core::PatientData& patient, const QDate& today);

// The values of a new invoice (all but its number and year) for the visit's
// patient, created today; the birth date must be known.
invoices::ColumnValues newInvoiceColumns(const invoices::VisitForInvoice& visit, const core::PatientData& patient,
                                         const core::PracticeData& practice, const QDate& birth, const QDate& today);

// Adds the invoice with the next number of that year (the largest plus 1, or 1).
invoices::NewInvoice addInvoice(db::Database& pelko, int year, const invoices::ColumnValues& columns);

// Gives the invoice a new number and year unless an invoice of that year already has
// that number, and tells the user when one has; the check and the change in one
// immediate transaction. A renumbered invoice's insurer record no longer matches it
// and is emptied.
core::Renumbering renumberInvoice(db::Database& pelko, qint64 id, const core::NewNumber& n);

// Deletes the invoice with its items in one transaction.
void deleteInvoice(db::Database& pelko, qint64 id);

// The numbers of the invoices whose billing date falls in that month, printed or
// not, in number order.
QList<int> invoiceNumbersOfMonth(db::Database& pelko, int month, int year);

}  // namespace oldprosthetic
