#pragma once
// The certificate record: its 14-digit number with the check digit, a new
// certificate of a patient, the price list the totals read, and the report that
// links a printed certificate to the patient's case.
#include "platform/db/database.h"
#include "prosthetics/aidlines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace prosthetics {

inline const QString certificateTable = QStringLiteral("PotvrdeOPomagalima");

// The check digit of the first 13 digits: the digits weighted 7,6,5,4,3,2,7,6,5,4,
// 3,2,7 and summed; a remainder of 0 modulo 11 gives 5, of 1 gives 0, any other r
// gives 11 - r.
int aidCheckDigit(const QString& base13);
// The practice code, the serial as four digits, the check digit.
QString aidCertificateNumber(const QString& practiceCode, int serial);
// Four digits bound the serial.
inline constexpr int lastPossibleSerial = 9999;

// The serial of the certificate that stands first when the numbers are ordered by
// their last five characters (serial and check digit), whatever its year or
// practice: 0 when no certificate has a number.
int lastCertificateSerial(db::Database& d);

// The age marks of a new certificate, from the patient's birth date read as every
// birth date of the program is read (a two-digit year never in the future).
struct AgeMarks {
    bool birthKnown = false;
    bool over65 = false;  // more than 23741 days old
    bool child = false;   // born before today, less than 6575 days old
};
AgeMarks ageMarks(const db::Value& birth, const QDate& today);

// The patient of a new certificate, as the main window and the register give it.
struct CertificatePatient {
    qint64 id = 0;
    QString firstName;
    QString surname;
    db::Value birth;
    QString mbo;            // nine characters when present
    QString insuredNumber;  // eleven digits when present
    QString exemptionCode;
};

// The date of the patient's latest certificate; nothing when there is none.
std::optional<QDate> latestCertificateDate(db::Database& d, qint64 patientId);
// A certificate of the past 365 days asks before another one is made.
bool warnsOfEarlierCertificate(const QDate& earlier, const QDate& today);

struct CreatedCertificate {
    qint64 id = 0;       // the new row's key; 0 when refused
    QString number;
    QString refusal;     // why nothing was added, in words for the user
    AgeMarks age;
};
// Adds the certificate row of the patient and gives it the next number, in one
// immediate transaction that reads the highest serial: two workstations never
// number two certificates alike. Past the last serial, or with a practice code that
// is not nine digits, nothing is added and the refusal says why. The age marks are
// written with the row when the birth date is known: "> 65 g." and the children's
// exemption "70" (as is "70" for the exemption "90").
CreatedCertificate createCertificate(db::Database& d, const CertificatePatient& p, const QString& practiceCode,
                                     const QDate& today);

// The patient's register row as the printout reads it: entries 1 to 30 the fields
// 1 to 30 (Null as the empty text), entry 31 the OIB; nothing when the register
// has no such patient.
std::optional<std::array<db::Value, 32>> readPatientRow(db::Database& d, qint64 patientId);

// The price list of the aids, in its order.
std::vector<CatalogueRow> loadCatalogue(db::Database& d);
// The first row of the list with exactly that code.
CatalogueLookup lookupIn(const std::vector<CatalogueRow>& catalogue);

// Records a printed certificate in the patient's case for the current visit: the
// case of the diagnosis is found or opened (the current patient's, with no tooth),
// and the visit's aid-certificate report row of the patient is written, added when
// the visit has none. Rows of other documents of the visit stay as they are. The
// identifier is the doctor's code, the time "YYYYMMDDHHmmSS", a number from 10 to 98
// and the aid-certificate counter as six digits.
void saveCertificateCaseReport(const QString& diagnosis, qint64 visitNumber, qint64 patientId);
inline constexpr int certificateReportKind = 34;

}  // namespace prosthetics
