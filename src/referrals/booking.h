#pragma once
namespace referrals {
// Registers the appointment book and the national e-booking windows by name.
void installBooking();
}
