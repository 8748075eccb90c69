#pragma once
// Whose supplementary-insurance card a register row holds.
#include "platform/db/value.h"

namespace patients {

// True when the stored card is the national insurer's own (or none): empty or of
// eight characters, and the row's supplementary insurer is none of the private ones.
// Only such a card may be cleared when the insurer reports no supplementary insurance.
bool isNationalSupplementaryCard(const db::Value& cardNumber, const db::Value& insurerCode);

}  // namespace patients
