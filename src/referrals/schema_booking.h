#pragma once
namespace referrals {
// Narucivanje of Pelko.mdb (the practice's appointment book) and the e-booking
// catalogue Kzn of Lista.mdb with its demo rows.
void declareBookingTables();
}
