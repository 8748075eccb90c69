#pragma once
// The print hand-over between a printing window and the layout engine, and the
// customisation window's PDF switch. (The engine reads the paper centring and the
// form offsets from customisationData of the shared state.)
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <functional>

namespace print {

struct HandOver {
    // The values a document prints, slots 0 to 120 (texts already formatted).
    std::array<db::Value, 121> printValues;
    // The document's name = the name of its layout table in Lista.mdb.
    QString printDocumentName;
    // 1 portrait, 2 landscape.
    int printOrientation = 1;
    // The device name of the printer that was current before a switch to the PDF
    // printer.
    QString savedPrinterName;
};

HandOver& handOver();
// Back to the state of a fresh start (tests).
void resetHandOver();

// The PDF switch ("Ispis u .pdf i prikaz na ekranu", Check1(2) of the
// customisation window) is read live at every print, so that a change counts
// before the window is left. The customisation window installs the reader; with
// none installed documents go to the current printer.
using PdfSwitchReader = std::function<bool()>;
void setPdfSwitchReader(PdfSwitchReader reader);
const PdfSwitchReader& pdfSwitchReader();
bool pdfOutputChosen();

}  // namespace print
