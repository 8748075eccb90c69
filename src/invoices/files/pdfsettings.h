#pragma once
// The built-in PDF printer's settings as the invoice exports change them: an
// export points the printer at the PDF twin of its insurer file; leaving the
// invoice window puts the defaults back (a new file per document, shown when done).
namespace invoices::files {

// Back to the defaults: no output file, the file shown when a document ends.
void restorePdf995Settings();

}  // namespace invoices::files
