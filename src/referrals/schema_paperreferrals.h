#pragma once

namespace referrals {
// The lists of the paper and laboratory referrals: the procedures that a paper
// referral asks for, its templates, the laboratory tests and their templates.
void declarePaperReferralTables();
}  // namespace referrals
