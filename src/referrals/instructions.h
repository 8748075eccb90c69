#pragma once
// The short instructions on the new e-referrals that the window's link "Upute" opens.
#include <QString>

namespace referrals {
// Writes the instructions as a PDF document at path; false when it cannot be written.
bool writeReferralInstructions(const QString& path);
}  // namespace referrals
