#include "referrals/booking.h"

#include "platform/ui/registry.h"
#include "referrals/naruc.h"

namespace referrals {

void installBooking()
{
    ui::registerWindow<naruc>(QStringLiteral("naruc"));
}

}  // namespace referrals
