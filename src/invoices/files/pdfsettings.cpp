/*
 * Resets the hub's PDF printer, when there is one, to no fixed output file and to showing each
 * document when done.
 */
#include "invoices/files/pdfsettings.h"

#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"

namespace invoices::files {

void restorePdf995Settings()
{
    if (print::PdfPrinter* pdf = print::PrinterHub::instance().pdfPrinter()) {
        pdf->setOutputFile({});
        pdf->setShowWhenDone(true);
    }
}

}  // namespace invoices::files
