#pragma once
// A new prosthetic invoice for the patient of the current visit: its header row,
// numbered in today's business year and filled from the visit, the patient's
// register data and the practice data.
#include "invoices/invoiceregister.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace core {
class PatientData;
class PracticeData;
}  // namespace core

namespace invoices {

// What the main window's current visit gives the new invoice.
struct VisitForInvoice {
    QString surname;
    QString firstName;
    QString patientId;  // the register ID as the visit shows it
    QString diagnosis;  // as typed; "K08" when empty
};

// The patient's birth date from the register data, a two-digit year read as a
// birth date is; nothing when it is empty or no date.
std::optional<QDate> patientBirthDate(const core::PatientData& patient, const QDate& today);
// More than 23741 days old today.
bool isOverSixtyFive(const QDate& birth, const QDate& today);
// Less than 6574 days (18 years) old today.
bool isMinor(const QDate& birth, const QDate& today);
// The supplementary insurance is billed: the patient's flag set, a card valid today
// or later, and a card number of exactly eight digits.
bool supplementaryApplies(const core::PatientData& patient, const QDate& today);

// The columns of the new row for the invoice date d, created at `now` (number and
// year are drawn by the register); the birth date must be known.
ColumnValues prostheticInvoiceColumns(const VisitForInvoice& visit, const core::PatientData& patient,
                                      const core::PracticeData& practice, const QDate& birth, const QDate& d,
                                      const QDateTime& now);

// The invoice date proposed on the first six days of a month: the last day of the
// previous month; nothing from the 7th on.
std::optional<QDate> proposedInvoiceDate(const QDate& today);

}  // namespace invoices
