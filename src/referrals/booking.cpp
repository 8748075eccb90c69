#include "referrals/booking.h"

#include "platform/ui/registry.h"
#include "referrals/enarucivanje.h"
#include "referrals/naruc.h"

namespace referrals {

void installBooking()
{
    ui::registerWindow<naruc>(QStringLiteral("naruc"));
    ui::registerWindow<enarucivanje>(QStringLiteral("enarucivanje"));
}

}  // namespace referrals
