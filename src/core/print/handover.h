#pragma once
// The print hand-over between a printing window and the layout engine, and the
// two settings the engine reads from the customisation.
//
// STAND-IN: these values belong to the process-wide shared state and to the
// customisation window, which are built elsewhere. Until they exist they live
// here under the names the rest of the program uses for them; when the shared
// state lands, handOver() refers to it and this struct goes.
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
    // Fields 0 to 29 of the customisation row (slot 1: paper centred; slots 6 to
    // 15: offsets of the forms).
    std::array<db::Value, 30> customisationData;
    // The customisation window's PDF switch, Check1(2) of prilagodba
    // ("Ispis u .pdf i prikaz na ekranu").
    bool pdfOutput = false;
};

HandOver& handOver();
// Back to the state of a fresh start (tests).
void resetHandOver();

}  // namespace print
