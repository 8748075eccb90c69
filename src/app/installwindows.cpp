/*
 * Registers the window classes and hooks of every subsystem in one call, which main makes before
 * the start window opens windows by name. Only prijem, the window that karton uses as its main
 * window, is registered here directly by class. Every other window goes through its subsystem's
 * install function, and one such function may register several windows or only set hooks. Nothing
 * here opens a window.
 */
#include "app/installwindows.h"

#include "chart/karton.h"
#include "chart/statushzzo.h"
#include "documents/install.h"
#include "injuryinvoices/install.h"
#include "insurance/hzzoinfopac.h"
#include "insurance/infoglav.h"
#include "insurance/statpol.h"
#include "insurance/sudjelpac.h"
#include "invoices/ladica.h"
#include "invoices/protskuprac.h"
#include "oldprosthetic/protrac.h"
#include "platform/ui/registry.h"
#include "portal/handover.h"
#include "prescriptions/install.h"
#include "procedures/dtpizbor.h"
#include "procedures/install.h"
#include "procedures/izvanstand.h"
#include "private/privatedocuments.h"
#include "procedures/slucaj.h"
#include "prosthetics/install.h"
#include "reception/prijem.h"
#include "referrals/booking.h"
#include "referrals/skzuputn.h"
#include "referrals/uputnica.h"
#include "reports/install.h"
#include "startup/install.h"

namespace app {

// karton::updateLinkVisibility asks ui::windowKnown about each window it links to. A window whose
// install call is missing here therefore also loses its link in the chart, and openLink does
// nothing for it.
void installWindows()
{
    ui::registerWindow<reception::prijem>(QStringLiteral("prijem"));
    reports::installReports();
    startup::installStartupWindows();
    procedures::installNonStandardHooks();
    procedures::installRegisterWindows();
    prescriptions::installPrescriptionWindows();
    procedures::installDtpPicker();
    referrals::installReferralWindows();
    referrals::installPaperReferralWindows();
    procedures::installCaseWindows();
    portal::installPortal();
    insurance::installCapitationWindow();
    insurance::installCoPaymentWindow();
    insurance::installInsurerInfo();
    referrals::installBooking();
    insurance::installPolicyStatus();
    chart::installDentalStatus();
    chart::installChartWindow();
    documents::installDocumentWindows();
    prosthetics::installProstheticWindows();
    injuryinvoices::installInjuryInvoiceWindows();
    invoices::installInvoiceWindow();
    invoices::installDrawerWindow();
    priv::installPrivateWindows();
    oldprosthetic::installOldProstheticWindow();
}

}  // namespace app
