#pragma once
namespace referrals {
// The referral log Uputnice and the referral catalogues: VrstaUputnice, Djelatnosti,
// Ustanove, PostupciSKZ, SKZDTP and the templates of Pelko.mdb; Djelatnosti,
// Ustanove, PlavaKnjiga, DopusteniDTP, Kzn and Doktori of Lista.mdb.
void declareReferralTables();
}
