#pragma once
// The insurer record of a personal invoice, filled once per print before the copies
// (also when no copy is asked for), and what its printed copies show. After an
// accident or a fight the insurer is asked for the examination alone; the rest of
// the total counts as paid in capitation. The record and the paper say the same
// amounts, since the insurer file and its covering letter are built from the record.
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <vector>

namespace injuryinvoices {

class InvoiceRegister;

// The invoice total split into the amount the insurer is asked for and the amount
// paid in capitation; the two always add up to the total. After an accident the
// insurer pays the examination items (their price times quantity) and capitation
// the rest, never below zero; without one the insurer is asked for the whole total.
struct AmountSplit {
    double toCollect = 0;
    double capitation = 0;
};
AmountSplit personalAmountSplit(double total, double examination, bool accident);

struct PersonalCopy {
    std::array<QString, 27> printValues;  // slots 0 to 26 of the form "OsobniRacun"
    int itemCount = 0;
    QString insuredPerson;   // slot 8, kept for the signature block
    QString compactEndDate;  // slot 14, kept for the issue-date boxes
    double total = 0;
    AmountSplit split;
    QString capitation;      // header field 47 as stored
};

// Fills the record of the window's current invoice from the patient's Popis row;
// accidentDate is the text of Text2(0). False when a row could not be saved (the
// user was told).
bool fillPersonalRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const QString& accidentDate,
                        PersonalCopy& copy);

}  // namespace injuryinvoices
