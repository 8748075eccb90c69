#pragma once
// The print hand-over between a printing window and the layout engine, and the
// customisation window's PDF switch. (The engine reads the paper centring and the
// form offsets from customisationData of the shared state.)
//
// STAND-IN: the hand-over belongs with the process-wide shared state, and the PDF
// switch is read live from the customisation window, which is built elsewhere.
// Until then they live here under the names the rest of the program uses for
// them; when they exist, handOver() refers to them and this struct goes.
#include "platform/db/value.h"

#include <QString>
#include <array>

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
    // The customisation window's PDF switch, Check1(2) of prilagodba
    // ("Ispis u .pdf i prikaz na ekranu").
    bool pdfOutput = false;
};

HandOver& handOver();
// Back to the state of a fresh start (tests).
void resetHandOver();

}  // namespace print
