#pragma once
// The printed specialist referral of the e-referral window: the composed referral
// on the insurer's pre-printed referral form, with the identifier of the day's
// accepted e-referral when there is one.
#include "core/print/handover.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace core {
class PatientData;
class PracticeData;
}  // namespace core
namespace db {
class Database;
}
namespace ui {
class Window;
}

namespace referrals {

// The entries of the e-referral window that the form prints.
struct EReferralEntries {
    QString activityCode;        // Text1(0)
    QString activityName;        // Text1(1)
    QString institutionName;     // Text1(3)
    QString diagnosis;           // Text1(4)
    QString diagnosisText;       // Text1(5)
    QString request;             // Text3
    QString registrationKind;    // Combo1(3)
    QString registrationNumber;  // Text10
    int kind = -1;               // Combo2's list position
    QString kindText;            // Combo2's text
};

using PrintValues = std::array<db::Value, 121>;

// The values of the form "UpE", slot by slot; noteLines are the note's four
// measured lines, acceptedId the identifier of today's accepted e-referral (or
// empty). Slots not printed stay empty.
PrintValues eReferralPrintValues(const EReferralEntries& e, const core::PatientData& patient,
                                 const core::PracticeData& practice, const QDate& today,
                                 const QStringList& noteLines, const QString& acceptedId);

// Whether the kind at that list position counts on the visit as a hospital
// referral (B1, B2).
bool isHospitalKind(int kind);

// Today's e-referrals of the patient (by the identifier the send writes) to the
// activity with the diagnosis, the latest first.
struct TodaysEReferral {
    bool found = false;      // one matches
    bool cancelled = false;  // the latest has a cancellation request
};
TodaysEReferral latestEReferralToday(db::Database& kovradb, const QString& patientNumber, const QString& activity,
                                     const QString& diagnosis, const QDate& today);
// The identifier of the latest of them that the network accepted; empty when none.
QString acceptedEReferralToday(db::Database& kovradb, const QString& patientNumber, const QString& activity,
                               const QString& diagnosis, const QDate& today);

// "    Ispis    " of the e-referral window: checks, prints and counts the referral
// and logs it. A failed check or print changes nothing.
void printEReferral(ui::Window& skzuputn);

// Shows the print item "    Ispis    " (ispisuputn) of the e-referral window's menu
// bar and adds its menu "    Opcije    " (opc) with the analysis of issued
// referrals (pregianup).
void buildPrintMenus(ui::Window& skzuputn);

}  // namespace referrals
