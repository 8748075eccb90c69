#pragma once
// The covering letter of a work-injury insurer file: the form "PopratniZZR" with the
// practice, the file and the date of forming the medium, then the list of the
// invoices in the file with their amounts and the total to be paid.
#include "core/print/engine.h"
#include "injuryinvoices/insurerfilerecords.h"

#include <vector>

namespace injuryinvoices {

// Prints the letter on the current printer (the PDF printer when PDF output is
// chosen, given back afterwards). A failed status has not been shown yet.
print::PrintStatus printWorkInjuryCoveringLetter(const std::vector<InsurerFileEntry>& written, const QString& fileName,
                                                 const QString& mediumDate);

}  // namespace injuryinvoices
