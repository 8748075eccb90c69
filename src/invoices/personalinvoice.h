#pragma once
// Personal invoices of convention patients (insured abroad, category "H"): the
// checks before one is created, the header row it starts with, and the totals of
// its items per kind. The window's handlers (protskuprac_personal.cpp) read the
// visit and the boxes and call these.
#include "invoices/invoiceregister.h"

#include <QDate>
#include <QString>
#include <optional>

namespace core {
class PatientData;
class PracticeData;
}  // namespace core

namespace db {
class Database;
}

namespace invoices {

// The invoice or item date typed as dd.mm.gg: a real calendar day; an empty box
// gives `today` when emptyIsToday is set. Nothing when the text is no such date
// ("1.9.13", "01.09.2013", "31.02.13").
std::optional<QDate> personalInvoiceDate(const QString& typed, const QDate& today, bool emptyIsToday);

// The diagnosis as the insurer takes it: a capital letter and two digits, with an
// optional point and one digit ("K02", "K02.1"); small letters are refused.
bool validPersonalDiagnosis(const QString& dg);

// The first refusal of the patient's convention data (category, country, document
// number, indicator), or the empty text when they pass.
QString conventionRefusal(const core::PatientData& patient);

// What the main window's current visit gives the new invoice.
struct PersonalInvoiceVisit {
    QString patientId;  // the register ID as the visit shows it
    QString diagnosis;  // as typed
};

// The header columns of a new personal invoice with that number, dated `date`, in
// the business year `year` (number and year themselves are drawn by the register).
ColumnValues personalInvoiceColumns(int number, int year, const QDate& date, const PersonalInvoiceVisit& visit,
                                    const core::PatientData& patient, const core::PracticeData& practice);

// The sums of price times quantity over an invoice's items: procedures (kind 1)
// and drugs (kind 2), each 0 when there is none.
struct PersonalTotals {
    double procedures = 0;
    double drugs = 0;
};
PersonalTotals personalInvoiceTotals(db::Database& pelko, qint64 invoiceId);

}  // namespace invoices
