#pragma once
// The practice's own log of the referrals it issues (table Uputnice of Pelko.mdb),
// and the kinds of referral with the numbers that the log keeps for them.
#include <QDate>
#include <QString>
#include <QStringList>

namespace referrals {

// The twelve kinds of e-referral in the order of their list; the first two or three
// characters are the kind's code ("A1", "C2").
const QStringList& referralKinds();
// The number that the log keeps for the kind at that list position (the Broj of its
// VrstaUputnice row); -1 for a position outside the list.
int referralKindNumber(int listPosition);

// One row of the log, fields 1 to 11; field 12 (Oznaka) is always 0 on a paper row.
struct ReferralLogFields {
    qint64 patientId = 0;      // SifPac
    QDate day;                 // Datum
    QString activityCode;      // SifraDjel
    QString activityName;      // Djelatnost
    QString institutionName;   // Ustanova
    QString diagnosis;         // Dg
    QString diagnosisText;     // DgOpis
    QString requested;         // TraziSe, whole
    int kind = -1;             // VrUp
    QString note;              // Napomena
    QString therapyNote;       // NapomenaTerapija
};

// Adds one row for a printed paper referral; every print adds its own row. Database
// errors go to the caller.
void logPaperReferral(const ReferralLogFields& fields);

}  // namespace referrals
