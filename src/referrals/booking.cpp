/*
 * Registers the booking windows with the window registry by name and opens the e-booking window
 * with a diagnosis.
 */
#include "referrals/booking.h"

#include "platform/ui/registry.h"

#include <QLineEdit>
#include "referrals/enarucivanje.h"
#include "referrals/naruc.h"

namespace referrals {

void installBooking()
{
    ui::registerWindow<naruc>(QStringLiteral("naruc"));
    ui::registerWindow<enarucivanje>(QStringLiteral("enarucivanje"));
}

void openEBooking(ui::Window* opener, const QString& diagnosis)
{
    ui::Window* booking = ui::windowByName(QStringLiteral("enarucivanje"));
    if (!booking) return;
    booking->showWindow();
    // The diagnosis is written into the Text1(1) box after the window has been shown.
    booking->ctl<QLineEdit>(QStringLiteral("Text1(1)"))->setText(diagnosis);
    if (opener) opener->hideWindow();
}

}  // namespace referrals
