#pragma once
// The group DTP invoice after its header row is stored: the printed copies (on
// paper, or one copy into the PDF beside the portal copy), the insurer's file, the
// portal copy or the medium, and the covering letter.
#include "core/state/practicedata.h"
#include "invoices/groupinvoice.h"
#include "platform/print/printer.h"

#include <QString>

namespace invoices {

// Draws one copy's lines, totals, dates, signature blocks, VAT sentence and footer
// below the form's head (the layout "SkupniDTP" is printed first by the caller).
// Past 272 mm a new page starts at 7 mm; the dates block never starts above 240 mm.
void drawGroupDtpInvoice(print::Printer& p, const GroupInvoiceRun& run, const core::PracticeData& practice);

// Prints the invoice: choice "2" one copy, not asked, on the current printer (the
// caller has pointed the PDF printer at the twin); otherwise the copies the user
// asks for, at most 3, 0 printing nothing. Each copy is a document of its own. A
// printer that refuses a copy is told and no further copy is tried.
void printGroupDtpInvoice(const GroupInvoiceRun& run, const core::PracticeData& practice);

// The media of choice "1": diskette, CD or a typed folder (default "1"); any other
// answer copies nothing.
void copyGroupInvoiceToMedium(const QString& folder, const QString& name);

// Asks the number of copies (at most 3, 0 none) and prints the letter for
// bookkeeping (choice "2") or the letter that goes with the medium (choice "1").
void printGroupCoveringLetter(const GroupInvoiceRun& run, const core::PracticeData& practice);

// Everything after the stored header row, for choices "1" and "2": the printout,
// the file, the portal copy and the printer that was current before it (or the
// medium), and the letter. A file or copy that cannot be written is told in
// Croatian; the header row and the marks stay for a run with the same month mark.
void finishGroupInvoice(const GroupInvoiceRun& run, const core::PracticeData& practice);

}  // namespace invoices
