#pragma once
// The printout of a certificate: the checks before it, the values of its front
// page ("Stopom21"), of its back page ("Stopom22") and the patient's bill on the
// back, computed from plain values so that each can be tested alone.
#include "core/state/practicedata.h"
#include "platform/db/value.h"
#include "prosthetics/aidlines.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace prosthetics {

using PrintSlots = std::array<db::Value, 121>;

// The certificate as the window shows it at the click of "Ispis potvrde".
struct CertificateOnScreen {
    AidLines lines;
    QString elements;  // BrElem
    QString dg1, dg2, dg3, dgText;
    QString specialist;
    QString exemption;
    QString reportKind;    // ORPB
    QString reportNumber;  // BrojEvid
    QString number;        // BrojPotvrde
    QString patient;       // Pacijent
    QString dateShown;     // Datum as the window shows it
    bool over65 = false;
    QString totalAids, totalMaterial, totalAll;  // Label4(12), Label4(13), Label4(14)
    SchemeCells cells;
};

// The patient's register row as the printout reads it: entries 1 to 30 are the
// register's fields 1 to 30 (Null as the empty text), entry 31 the OIB.
using PatientRow = std::array<db::Value, 32>;

// Why the front page is refused (its message), empty when the checks pass; the
// scheme check comes after these.
QString frontPageRefusal(const CertificateOnScreen& c);
// A specialist's code of other than seven digits: the last seven characters of
// "0000000" and the code; an empty code stays empty.
QString sevenDigitSpecialist(const QString& code);

// The values of the front page. The caller has already put the diagnoses in
// capitals, the specialist's code to seven digits and the exemption "90" to "70".
PrintSlots frontPageValues(const CertificateOnScreen& c, const PatientRow& patient,
                           const std::vector<CatalogueRow>& catalogue, const core::PracticeData& practice,
                           const QString& holderCode, const QDate& today);

// The drawn tooth scheme: each cell centred in its 8 mm cell on its row.
struct SchemeCellPlace {
    double left, right, y;
};
SchemeCellPlace schemeCellPlace(int cell);
// The jaw marks of aid line n (0 to 5): a circle for "G" at x 119,3 and for "D" at
// x 125,0, at y 146,5 + 7n, whatever the line holds.
struct JawMark {
    double x, y;
};
std::vector<JawMark> jawMarks(const AidLines& lines);
inline constexpr double jawMarkRadius = 2.2;

// The back page's values over the front page's: the place, the aid names in halves
// of 90 characters, the dates of the lines; then the bill unless it is left off.
void backPageValues(PrintSlots& slots, const CertificateOnScreen& c, const core::PracticeData& practice);

// The bill: the total T split into the patient's part, the insurer's, and the part
// of the doctor's work already paid through capitation.
struct BillInput {
    AidLines lines;
    QString totalAll;  // Label4(14) as shown
    QString exemption;
    bool over65 = false;
    db::Value birth;   // the register's birth date
    double pointValue = 0;
    QDate today;
};
// Fills slots 78 to 84.
void billValues(PrintSlots& slots, const BillInput& in, const std::vector<CatalogueRow>& catalogue);
// A child by the bill's rule: less than 6574 days old and born before today; no
// readable birth date is no child.
bool childForBill(const db::Value& birth, const QDate& today);

}  // namespace prosthetics
