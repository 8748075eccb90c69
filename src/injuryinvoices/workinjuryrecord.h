#pragma once
// The insurer record of a work-injury invoice, filled on every printed copy: the
// header record in the invoice's header row, one item record in each item row,
// and the values of the printed form. The insurer file later writes the stored
// record unchanged, so a record shows the invoice as it was last printed.
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <vector>

namespace injuryinvoices {

class InvoiceRegister;

struct WorkInjuryCopy {
    std::array<QString, 29> printValues;  // slots 0 to 28 of the form "OZZRacun"
    int itemCount = 0;
    QString compactEndDate;               // slot 14, kept for the issue-date boxes
};

// Fills the record of the window's current invoice from the patient's Popis row and
// the evidence number of the injury report (the text of Text2(2)), saving the
// header row and each item row. False when a row could not be saved (the user was
// told).
bool fillWorkInjuryRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const QString& evidence,
                          WorkInjuryCopy& copy);

}  // namespace injuryinvoices
