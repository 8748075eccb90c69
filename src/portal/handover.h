#pragma once
// How other windows open the portal window. An opener never hides itself: the
// portal window is shown over it, and its back action shows the opener again by the
// opener code gdrp.
#include <QString>

namespace portal {

// Opener codes.
enum Opener { FromMainWindow = 1, FromCoPayment = 3, FromAidCertificate = 4, FromDrawer = 5, FromInvoices = 6 };

// Shows the portal window for the opener, with nothing handed over.
void openPortal(int gdrp);

// A window that has written a file for the portal into "Arhiva/HZZO" of the program
// folder hands it over: the file's full path goes on the clipboard, the upload screen
// is reset, the file's name, folder and kind are shown, and the window is shown.
// The screen is reset before the window shows, so that an echo answered while the
// window comes up is not wiped out again.
void handOverFile(const QString& fileName, const QString& kind, int gdrp);

// The invoice register hands over an invoice file number; when it is numeric the
// number and the names of its PDF and UNL copies fill the invoice pair.
void handOverInvoicePair(const QString& fileNumber, const QString& pdfName, const QString& unlName);

// Makes the portal window known under its name to the windows of earlier
// subsystems (the main window's menu, the insured-list import).
void installPortal();

}  // namespace portal
