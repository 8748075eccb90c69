#pragma once
// The values of the paper referrals: the insurer's referral form ("Up") and the
// white referrals on plain paper ("UpBijela" for a specialist, "UpLab" for a
// laboratory), and the kind number that the log keeps for a paper referral.
#include "referrals/ereferralprint.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace referrals {

// The kinds of the paper referral, in the order of its list.
const QStringList& paperReferralKinds();
// The log's kind number of the paper kind at that list position: the number of the
// e-referral kind of the same name (A1, B1, A3, D1), so that the insurer's counts
// and the analysis read paper and e-referrals alike; -1 without a kind.
int paperKindNumber(int listPosition);

// The entries of the paper-referral window that the prints use.
struct PaperReferralEntries {
    QString activityCode;     // Text1(0)
    QString activityName;     // Text1(1)
    QString institutionName;  // Text1(3)
    QString diagnosis;        // Text1(4)
    QString diagnosisText;    // Text1(5)
    QString request;          // Text3
    QString note;             // Text1(6)
    QString therapyNote;      // Text1(2)
    int kind = -1;            // combo1's list position, -1 without a kind
    int examination = 0;      // 0 no mark, 1 first examination, 2 control examination
    bool withoutDate = false; // "Bez datuma"
};

// The values of the form "Up"; noteLines are the note's four measured lines.
PrintValues formReferralValues(const PaperReferralEntries& e, const core::PatientData& patient,
                               const core::PracticeData& practice, const QDate& today, const QStringList& noteLines);
// The values of the white referrals ("UpBijela" and "UpLab" alike).
PrintValues fillWhiteReferralValues(const PaperReferralEntries& e, const core::PatientData& patient,
                                    const core::PracticeData& practice, const QDate& today);

}  // namespace referrals
