#pragma once
// The covering letter that goes with a file of personal invoices to the insurer:
// the form "PopratniOsobni" (the practice, the file, the date the medium was made,
// the count and the two sums) and below it the list of the invoices in the file
// with their amounts, then the amount the basic insurance pays. Every export of
// personal invoices prints the same letter.
#include <QString>
#include <vector>

namespace invoices::files {

// One invoice of the file as the letter lists it.
struct LetterLine {
    QString number;          // the invoice's number text
    QString patient;         // first name and surname
    double invoiceAmount = 0;  // what the invoice comes to
    double insurerAmount = 0;  // what the basic insurance pays of it
};

// The letter's print values 0 to 7: the practice, its address and account, the
// medium date as typed, the file number ("0007/P17" of the file name's
// characters 5 to 8 and its last three), the count and the two sums.
std::vector<QString> personalLetterValues(const QString& mediumDate, const QString& fileName,
                                          const std::vector<LetterLine>& lines);

// Prints the letter on the current printer (the print engine may switch it to the
// PDF printer) as one document and ends it; the printer current before a switch is
// current again afterwards. A failure has been shown to the user; false then.
bool printPersonalCoveringLetter(const QString& mediumDate, const QString& fileName,
                                 const std::vector<LetterLine>& lines);

}  // namespace invoices::files
