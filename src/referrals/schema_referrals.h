#pragma once
namespace referrals {
// The referral catalogues: VrstaUputnice and SKZDTP of Pelko.mdb, PlavaKnjiga,
// DopusteniDTP and Kzn of Lista.mdb.
void declareReferralTables();
}
