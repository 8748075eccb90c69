#pragma once
// Choosing the current printer by device name, and the way back after a document
// that went to the PDF printer.
#include "core/print/engine.h"

#include <QString>

namespace print {

// Makes the first installed printer, in the system's order, whose device name is
// exactly one of the three names the current printer. Nothing changes when none
// matches (or a name is empty). The system's list of printers is read again
// first, so that a queue added since the start is found.
void selectFirstPrinter(const QString& name1, const QString& name2, const QString& name3);
// The same with one name.
void selectPrinterByName(const QString& deviceName);

// The device name of the current printer.
QString currentPrinterName();

// Switches to the PDF printer for the document being printed: keeps the current
// printer's device name in savedPrinterName, unless an earlier switch of the same
// document is still waiting for its way back (the printer current then is the PDF
// printer, and the way back must lead past it), and selects the first installed
// printer named by the three names.
void switchToPdfPrinter(const QString& name1 = QStringLiteral("Bullzip PDF Printer"),
                        const QString& name2 = QStringLiteral("PDFCreator"),
                        const QString& name3 = QStringLiteral("pdfFactory Pro"));
// True between a switch to the PDF printer and the way back.
bool returnToSavedPrinterPending();

// Ends the document on the current printer (the pages go to the printer, a PDF
// is written and shown) and, when the document switched to the PDF printer, makes
// the printer named by savedPrinterName current again. Every printing window ends
// its documents with this. A failed status means the pages did not reach the
// printer (the printer has told the user, naming itself): the window then counts
// nothing as printed.
PrintStatus endDocumentAndReturn();

// Drops the document on the current printer (nothing of it is printed or written)
// and takes the same way back to savedPrinterName as endDocumentAndReturn.
void abandonDocumentAndReturn();

// Reads the system's list of printers again; the printer dialog calls it when it
// opens.
void refreshPrinters();

// Forgets a pending way back (tests).
void resetPrinterSelection();

}  // namespace print
