/*
 * Selects printers through the shared PrinterHub, and keeps a file-level flag for a pending way
 * back. switchToPdfPrinter saves the current device name in the hand-over and raises the flag;
 * ending or abandoning the document selects that name again and lowers it.
 */
#include "core/print/selection.h"

#include "core/print/handover.h"
#include "platform/print/printerhub.h"

namespace print {

namespace {

// Raised only by switchToPdfPrinter; lowered by both document-ending functions and by
// resetPrinterSelection.
bool returnPending = false;

void selectFirstOf(std::initializer_list<const QString*> names)
{
    PrinterHub& hub = PrinterHub::instance();
    hub.refresh();
    const auto& printers = hub.installed();
    for (size_t i = 0; i < printers.size(); ++i) {
        for (const QString* n : names) {
            // Printers form the outer loop, so the earliest installed printer wins even when it
            // answers only to a later name.
            if (printers[i]->answersTo(*n)) {
                hub.makeCurrent(int(i));
                return;
            }
        }
    }
}

}  // namespace

void selectFirstPrinter(const QString& name1, const QString& name2, const QString& name3)
{
    selectFirstOf({&name1, &name2, &name3});
}

void selectPrinterByName(const QString& deviceName)
{
    selectFirstOf({&deviceName});
}

QString currentPrinterName()
{
    return currentPrinter().deviceName();
}

void switchToPdfPrinter(const QString& name1, const QString& name2, const QString& name3)
{
    if (!returnPending)
        handOver().savedPrinterName = currentPrinterName();
    returnPending = true;
    selectFirstPrinter(name1, name2, name3);
}

bool returnToSavedPrinterPending()
{
    return returnPending;
}

PrintStatus endDocumentAndReturn()
{
    Printer& p = currentPrinter();
    PrintStatus status;
    // The status is marked shown because the printer reports its own failure; the way back below
    // still runs.
    if (!p.endDoc())
        status = {false, p.failure(), true};
    if (returnPending) {
        const QString saved = handOver().savedPrinterName;
        // The saved name fills all three slots so that the search looks for that one printer; when
        // it is no longer installed, the current printer stays.
        selectFirstPrinter(saved, saved, saved);
        returnPending = false;
    }
    return status;
}

void abandonDocumentAndReturn()
{
    currentPrinter().abandonDoc();
    if (returnPending) {
        const QString saved = handOver().savedPrinterName;
        selectFirstPrinter(saved, saved, saved);
        returnPending = false;
    }
}

void refreshPrinters()
{
    PrinterHub::instance().refresh();
}

void resetPrinterSelection()
{
    returnPending = false;
}

}  // namespace print
