#pragma once
// The insurer record of an invoice of either register, stored in the invoice's own
// rows when it is printed: the header record in header fields 12 to 52, one item
// record in each item row from field 8, and the patient's address in header field
// 53 for the printouts. The insurer file later writes the stored record unchanged,
// so a record shows the invoice as it was last printed.
#include "platform/db/value.h"

#include <QDate>
#include <vector>

namespace injuryinvoices {

class InvoiceRegister;

// Where the two registers' records differ.
struct RecordRules {
    // A personal invoice: the mark "N"/"D" and the exemption code in header
    // positions 21 and 22; "P", "R" and "S" are the service items ("T" too on a
    // work-injury invoice, with its price).
    bool personal = false;
    // Header position 36: the amount paid in capitation.
    QString capitation = QStringLiteral("0.00");
};

struct FilledRecord {
    int itemCount = 0;  // the item rows walked
    QDate earliest, latest;
};

// Fills the record of the window's current invoice from the patient's Popis row,
// saving the header row before and after the walk over the items and each item
// row as the walk leaves it (so an insurer file made next never reads stale
// dates). False when a row could not be saved (the user was told).
bool fillInsurerRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const RecordRules& rules,
                       FilledRecord& filled);

// "N" when the doctor's code reads as the number 0, else "D" (a code that is no
// number too).
QString doctorMark(const db::Value& doctorCode);

}  // namespace injuryinvoices
