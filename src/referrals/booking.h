#pragma once
#include <QString>

namespace referrals {
// Registers the appointment book and the national e-booking windows by name.
void installBooking();
}

namespace ui {
class Window;
}

namespace referrals {
// Shows the national e-booking with the opener's diagnosis; the opener hides.
void openEBooking(ui::Window* opener, const QString& diagnosis);
}
