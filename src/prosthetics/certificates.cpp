/*
 * Builds the certificate number from the practice code, a four-digit serial and a weighted
 * modulo-11 check digit, and adds the patient's certificate row through core::addNumberedRow,
 * which picks the next serial by certificateSerials. Age marks from the birth date decide the
 * over-65 flag written with the row and the children's exemption. For the printout it reads the
 * register row and the price list. Once a certificate is printed, it writes or updates the visit's
 * report row in Vuru.mdb after the case is found or opened.
 */
#include "prosthetics/certificates.h"

#include "core/cases/cases.h"
#include "core/companion/positional.h"
#include "core/counters/counters.h"
#include "core/numbering/numbering.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "reception/encounterreport.h"

#include <QRegularExpression>

namespace prosthetics {

namespace {

// One weight per position of the 13-digit base.
constexpr int weights[13] = {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 7};
constexpr qint64 over65Days = 23741;
constexpr qint64 childDays = 6575;

bool isDigits(const QString& s, int n)
{
    if (s.size() != n) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

int aidCheckDigit(const QString& base13)
{
    int sum = 0;
    // Only the first 13 characters count. An all-zero base sums to 0 and gives 5; a base whose
    // only nonzero digit is a leading 1 sums to 7, remainder 7, giving 4.
    for (int i = 0; i < 13 && i < base13.size(); ++i) sum += base13.at(i).digitValue() * weights[i];
    const int r = sum % 11;
    if (r == 0) return 5;
    if (r == 1) return 0;
    return 11 - r;
}

QString aidCertificateNumber(const QString& practiceCode, int serial)
{
    // Serial 42 is written 0042, so a nine-digit practice code gives 13 digits before the check
    // digit.
    const QString base = practiceCode + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    return base + QString::number(aidCheckDigit(base));
}

namespace {

// The serial runs over the whole table, whatever the year or the practice: the
// highest is read from the number that stands first by its last five characters
// (serial and check digit); a certificate without a number sorts after every number.
const core::NumberSequence certificateSerials{.table = certificateTable,
                                              .number = QStringLiteral("substr(BrojPotvrde, 10, 4)"),
                                              .year = {},
                                              .ranking = QStringLiteral("substr(BrojPotvrde, -5)"),
                                              .last = lastPossibleSerial};

}  // namespace

int lastCertificateSerial(db::Database& d) { return int(core::highestNumber(d, certificateSerials, 0)); }

AgeMarks ageMarks(const db::Value& birth, const QDate& today)
{
    AgeMarks m;
    // No birth date or an unreadable one leaves all three marks false, so createCertificate writes
    // no ViseOd65.
    if (birth.isNull()) return m;
    const QDate born = fmt::keptBirthDate(birth.toString(), today);
    if (!born.isValid()) return m;
    m.birthKnown = true;
    const qint64 days = fmt::ageInDays(born, today);
    // Strictly more than 23741 days; the child needs both a birth before today and fewer than 6575
    // days.
    m.over65 = days > over65Days;
    m.child = born < today && days < childDays;
    return m;
}

std::optional<QDate> latestCertificateDate(db::Database& d, qint64 patientId)
{
    // Ties on date go to the higher number; a stored value that does not read as a date counts as
    // no certificate.
    const auto rows = d.rows(QStringLiteral("SELECT Datum FROM PotvrdeOPomagalima WHERE IDPac = ? "
                                            "ORDER BY Datum DESC, BrojPotvrde DESC LIMIT 1"),
                             {patientId});
    if (rows.empty()) return std::nullopt;
    const QDate date = rows.front().at(0).toDate();
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Strictly after the day 365 days back: a certificate exactly 365 days old does not warn, one 364
// days old does.
bool warnsOfEarlierCertificate(const QDate& earlier, const QDate& today) { return earlier > today.addDays(-365); }

CreatedCertificate createCertificate(db::Database& d, const CertificatePatient& p, const QString& practiceCode,
                                     const QDate& today)
{
    CreatedCertificate out;
    // The refusal returns before addNumberedRow, so no serial is taken for a number without nine
    // leading practice digits.
    if (!isDigits(practiceCode, 9)) {
        out.refusal = QStringLiteral("Šifra ordinacije u općim podacima mora imati 9 znamenki (sada: \"") + practiceCode +
                      QStringLiteral("\"). Potvrda nije kreirana.");
        return out;
    }
    out.age = ageMarks(p.birth, today);

    QString mb;
    // A nine-character MBO wins over an eleven-character insured number; with neither, MB is
    // written as Null.
    if (p.insuredNumber.size() == 11) mb = p.insuredNumber;
    if (p.mbo.size() == 9) mb = p.mbo;
    QString exemption = p.exemptionCode == QLatin1String("90") ? QStringLiteral("70") : p.exemptionCode;
    // A child always gets 70, whatever the register holds.
    if (out.age.child) exemption = QStringLiteral("70");

    // The callback runs with the chosen serial and returns the inserted row's ID as made.id; an ID
    // of 0 is reported as the serials being used up.
    const core::NumberedRow made = core::addNumberedRow(d, certificateSerials, 0, [&](qint64 serial) {
        out.number = aidCertificateNumber(practiceCode, int(serial));
        // God holds the two-digit year.
        db::Params values{p.id, out.number, today.year() % 100, db::Value(today),
                          p.firstName + u' ' + p.surname, mb.isEmpty() ? db::Value() : db::Value(mb),
                          exemption};
        QString sql = QStringLiteral("INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, God, Datum, Pacijent, MB, "
                                     "SifraOslobadjanja");
        // ViseOd65 is left out of the insert when the birth date is unknown, so the column keeps
        // what the table gives it.
        if (out.age.birthKnown) {
            sql += QStringLiteral(", ViseOd65) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            values.push_back(out.age.over65);
        } else {
            sql += QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)");
        }
        d.exec(sql, values);
        return d.lastInsertRowId();
    });
    out.id = made.id;
    if (made.id == 0)
        out.refusal = QStringLiteral("Iskorišteni su svi brojevi potvrda (do 9999). Nova potvrda nije kreirana.");
    return out;
}

std::optional<std::array<db::Value, 32>> readPatientRow(db::Database& d, qint64 patientId)
{
    const auto rows = d.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"), {patientId});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows.front();
    std::array<db::Value, 32> out;
    // Entry 0, fields the register row lacks and Null fields all stay empty text.
    out.fill(db::Value(QString()));
    for (int k = 1; k <= 30 && k < int(r.size()); ++k)
        if (!r[size_t(k)].isNull()) out[size_t(k)] = r[size_t(k)];
    // The OIB is read by column name in a second query, not by position.
    const db::Value oib = d.scalar(QStringLiteral("SELECT OIB FROM Popis WHERE ID = ?"), {patientId});
    if (!oib.isNull()) out[31] = oib;
    return out;
}

std::vector<CatalogueRow> loadCatalogue(db::Database& d)
{
    std::vector<CatalogueRow> out;
    for (const auto& r : d.rows(QStringLiteral("SELECT * FROM ProtRad2N ORDER BY ID"))) {
        // Rows with fewer than nine columns are skipped; columns 3 and 6 are not read, and a Null
        // column 8 leaves elementPrice empty.
        if (r.size() < 9) continue;
        CatalogueRow c;
        c.id = r[0].toInt();
        c.code = r[1].toString();
        c.name = r[2].toString();
        c.points = r[4].toDouble();
        c.price1 = r[5].toDouble();
        c.price2 = r[7].toDouble();
        if (!r[8].isNull()) c.elementPrice = r[8].toDouble();
        out.push_back(c);
    }
    return out;
}

CatalogueLookup lookupIn(const std::vector<CatalogueRow>& catalogue)
{
    // The returned function holds a reference to the list, so the list must outlive it; ID order
    // makes the first match the lowest ID.
    return [&catalogue](const QString& code) -> std::optional<CatalogueRow> {
        for (const CatalogueRow& c : catalogue)
            if (c.code == code) return c;
        return std::nullopt;
    };
}

void saveCertificateCaseReport(const QString& diagnosis, qint64 visitNumber, qint64 patientId)
{
    core::SharedState& s = core::state();
    // The case is found or opened before s.caseId is read for the report row below.
    core::openCaseForVisit(diagnosis, QString(), db::Value());

    db::Database vuru(QStringLiteral("Vuru.mdb"));
    db::Transaction tx(vuru);
    // The counter advances before the identifier is built from the shared state's counter value.
    core::nextCounterValue(core::AidCertificateCounter);
    const QString identifier = reception::reportIdentifier(s.practiceData.text(core::PracticeData::DoctorCode),
                                                           pclock::now(), prandom::next(), s.kindCounterDec);
    // One row per visit, patient and kind 34: a second print for the same visit updates that row
    // with a fresh identifier instead of adding another.
    const db::Value existing = vuru.scalar(
        QStringLiteral("SELECT ID FROM SlucajIzvjesca WHERE IDPosjete = ? AND IDPac = ? AND VrstaIzvjesca = ? "
                       "ORDER BY ID LIMIT 1"),
        {visitNumber, patientId, certificateReportKind});
    if (existing.isNull()) {
        // Values are placed by column positions 1 to 6 of SlucajIzvjesca.
        core::insertByPosition(vuru, QStringLiteral("SlucajIzvjesca"),
                               {{1, visitNumber},
                                {2, patientId},
                                {3, identifier},
                                {4, certificateReportKind},
                                {5, diagnosis},
                                {6, s.caseId}});
    } else {
        vuru.exec(QStringLiteral("UPDATE SlucajIzvjesca SET IDentIzvjesca = ?, Dijagnoza = ?, SlucajIdent = ? "
                                 "WHERE ID = ?"),
                  {identifier, diagnosis, s.caseId, existing});
    }
    tx.commit();
}

}  // namespace prosthetics
