#pragma once
// The analysis of the referrals the practice issued in a period: counts by kind of
// referral and by activity referred to, as a plain-text report for the word
// processor.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace referrals {

// The report's lines over the referral log of Pelko.mdb, both days of the period
// included. The kind lines and the total count the referrals of the twelve kinds;
// the activity lines count every referral of the activity.
QStringList issuedReferralReport(db::Database& pelko, const QDate& from, const QDate& to,
                                 const QString& practiceName);

// "Pregled i analiza svih izdatih uputnica": asks the period, writes Temp.rtx and
// opens it in the word processor. A cancelled or mistyped period does nothing.
void analyseIssuedReferrals();

}  // namespace referrals
