#pragma once
// The registration kind that e-prescriptions and e-referrals carry for an injury or
// an occupational disease, as the message to the network names it.
#include <QString>

namespace core {

// The message's code of a kind chosen in a window's list ("OR", "PB", "Evid. prij.",
// "Prometna", "Tučnjava"); the empty text for anything else.
QString registrationKindCode(const QString& item);

}  // namespace core
