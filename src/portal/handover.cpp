/*
 * Entry points through which other windows show the single portal window returned by portalWindow.
 * Each function sets the opener code and, when a file or invoice pair is handed over, resets the
 * screen with brisanje and fills its labels. showWindow always comes last. installPortal registers
 * the window class under its name.
 */
#include "portal/handover.h"

#include "platform/text/oldtext.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "portal/exchange.h"
#include "portal/razmjenaportal.h"

namespace portal {

void openPortal(int gdrp)
{
    razmjenaportal* w = portalWindow();
    w->setGdrp(gdrp);
    w->showWindow();
}

void handOverFile(const QString& fileName, const QString& kind, int gdrp)
{
    // The file's full path goes to the clipboard before the window appears.
    ui::clipboard().setText(handOverFolder() + fileName);
    razmjenaportal* w = portalWindow();
    w->brisanje();
    w->Label2[0]->setText(fileName);
    w->Label2[1]->setText(handOverFolder());
    w->Label2[2]->setText(kind);
    w->setGdrp(gdrp);
    w->showWindow();
}

void handOverInvoicePair(const QString& fileNumber, const QString& pdfName, const QString& unlName)
{
    razmjenaportal* w = portalWindow();
    w->setGdrp(FromInvoices);
    w->brisanje();
    // A file number that is not numeric leaves the invoice pair empty, but the window is still
    // shown.
    if (oldtext::isNumeric(fileNumber)) {
        w->Text2->setText(fileNumber);
        w->Label3[0]->setText(pdfName);
        w->Label3[1]->setText(unlName);
    }
    w->showWindow();
}

void installPortal()
{
    ui::registerWindow<razmjenaportal>(QStringLiteral("razmjenaportal"));
}

}  // namespace portal
