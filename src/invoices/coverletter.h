#pragma once
// The covering letter of a prosthetic invoice file, for the practice's bookkeeping:
// the letter "PopratniProtetski" with the practice, the medium's date, the file's
// number and the totals, and under it one row per invoice of the file with its
// co-payment, supplementary and basic amounts. The old prosthetic invoices' export
// prints its letter through the same function.
#include "core/print/engine.h"

#include <QString>
#include <vector>

namespace core {
class PracticeData;
}

namespace invoices {

struct CoverLetterRow {
    QString number;   // the invoice number as printed
    QString patient;  // first name, a blank, surname
    double participation = 0, supplementary = 0, basic = 0;  // a Null amount counts 0
};

struct CoverLetter {
    QString mediumDate;  // as typed
    QString fileName;    // the insurer file's 12-character name
    std::vector<CoverLetterRow> rows;
};

struct CoverLetterTotals {
    double participation = 0, supplementary = 0, basic = 0;
};
CoverLetterTotals coverLetterTotals(const CoverLetter& letter);

// Prints one copy of the letter as a document of its own on the current printer
// (the rows from 97 mm, a new page past 270 mm at 15 mm, the rule and the three
// totals) and ends it. A failed status has not been shown.
print::PrintStatus printProstheticCoverLetter(const CoverLetter& letter, const core::PracticeData& practice);

}  // namespace invoices
