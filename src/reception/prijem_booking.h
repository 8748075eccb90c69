#pragma once
// The main window's "Naručivanje": the practice's appointment book, whose window
// lives with the referrals and is found by name.
namespace reception {
class prijem;
void buildBookingItem(prijem* w);
}  // namespace reception
