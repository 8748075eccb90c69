#include "reception/encounterreport.h"

#include "core/companion/cancellation.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <optional>
#include <vector>

namespace reception {

namespace {

using core::PositionalValues;

// A text that is Null or empty counts as no value.
bool none(const db::Value& v) { return v.isNull() || v.toString().isEmpty(); }

bool isDmCode(const db::Value& v)
{
    static const QRegularExpression dm(QStringLiteral("^DM\\d{3}$"));
    return !v.isNull() && dm.match(v.toString()).hasMatch();
}

// How many rows a slot's quantity gives: its leading number, none below 1.
int units(const QString& quantity)
{
    const double q = std::floor(oldtext::val(quantity));
    return q < 1 ? 0 : int(std::min(q, 1000.0));
}

QString upperOrEmpty(const db::Value& v) { return v.toString().toUpper(); }

// One table's rows of the report, before they are written.
struct Pending {
    QString table;
    PositionalValues values;  // position 0 and the parent's id come at writing
    int parent = -1;          // index of the parent case in the list of cases
};

struct CaseRows {
    PositionalValues caseRow;
    std::vector<Pending> children;
};

// Everything the report says about one case of the visit.
CaseRows caseRows(db::Database& vuru, const ReportVisit& visit, const std::vector<db::Value>& c)
{
    // Case positions: 3 identifier, 4 date, 5 diagnosis, 6 status, 7 additional
    // diagnosis, 9 correction, 10 complication, 11 main case, 20 tooth, 21 first
    // procedure on the tooth.
    CaseRows out;
    const QString id = c[3].toString();
    const QDate established = c[4].toDate();
    out.caseRow = {{2, id},
                   {3, c[6].toString().left(1)},
                   {4, established.isValid() ? db::Value(established) : c[4]},
                   {5, upperOrEmpty(c[5])},
                   {6, upperOrEmpty(c[7])}};
    for (auto& v : out.caseRow)
        if (v.second.isText() && v.second.toString().isEmpty()) v.second = db::Value();
    if (c[9].toBool()) out.children.push_back({QStringLiteral("StomSlucajKorekcije"), {{2, c[11]}}});
    if (c[10].toBool()) out.children.push_back({QStringLiteral("StomSlucajKomplikacije"), {{2, c[11]}}});

    const bool noDiagnosis = c[5].isNull();
    const QString diagnosis = c[5].toString();
    const bool noTooth = none(c[20]);
    const QString tooth = c[20].toString();
    auto add = [&](const QString& table, PositionalValues values, int count) {
        for (int i = 0; i < count; ++i) out.children.push_back({table, values});
    };
    // Treatments on the case's tooth from the procedure lines.
    if (!noTooth && !noDiagnosis)
        for (const ReportSlot& s : visit.lines)
            if (!s.code.isEmpty() && s.diagnosis == diagnosis && s.tooth == tooth)
                add(QStringLiteral("StomSlucajLijecenje"), {{2, s.tooth}, {4, s.code}}, units(s.quantity));
    // Procedures: the lines of the case, or the case's own procedure on the tooth.
    if (none(c[21])) {
        if (!noDiagnosis)
            for (const ReportSlot& s : visit.lines)
                if (!s.code.isEmpty() && s.diagnosis == diagnosis && (noTooth ? s.tooth.isEmpty() : s.tooth == tooth))
                    add(QStringLiteral("StomSlucajPostupci"), {{3, s.code}}, units(s.quantity));
    } else if (isDmCode(c[21])) {
        add(QStringLiteral("StomSlucajPostupci"), {{3, c[21]}}, 1);
    }
    if (!noTooth && isDmCode(c[21])) add(QStringLiteral("StomSlucajLijecenje"), {{2, tooth}, {4, c[21]}}, 1);

    // The documents, e-referrals and e-prescriptions of the case at this visit.
    for (const auto& d : vuru.rows(QStringLiteral("SELECT * FROM SlucajIzvjesca WHERE SlucajIdent = ? AND IDPosjete = ? "
                                                  "ORDER BY rowid"),
                                   {id, visit.br}))
        add(QStringLiteral("StomSlucajIzvjesca"), {{2, d[3]}, {3, d[4]}}, 1);
    for (const auto& r : vuru.rows(QStringLiteral("SELECT * FROM HZZOSKZZIBOLUputnice WHERE IdentifikatorIzvjesca = ? "
                                                  "AND IDSlucaja = ? ORDER BY rowid"),
                                   {visit.br, id}))
        add(QStringLiteral("StomSlucajSKZZUputnice"), {{2, r[2]}, {4, r[4]}, {5, r[5]}, {6, r[6]}}, 1);
    // No table holds a prescription's tooth: position 5 stays empty, and the number
    // of packages is never sent as a tooth.
    for (const auto& r : vuru.rows(QStringLiteral("SELECT * FROM HZZORecepti WHERE IdentifikatorIzvjesca = ? "
                                                  "AND IDSlucaja = ? ORDER BY rowid"),
                                   {visit.br, id}))
        add(QStringLiteral("StomSlucajRecepti"), {{2, r[2]}, {4, r[4]}, {6, r[5]}}, 1);
    return out;
}

// The identifier of the patient for the network: its kind, the number, the country.
struct PatientIdentifier {
    db::Value kind, number, country;
};
PatientIdentifier patientIdentifier(const core::PatientData& p)
{
    static const QRegularExpression nineDigits(QStringLiteral("^\\d{9}$"));
    if (nineDigits.match(p.mbo()).hasMatch()) return {QStringLiteral("MBOsiguraneOsobe"), p.mbo(), QStringLiteral("HRV")};
    const QString kind = p.text(core::PatientData::ConventionIndicator);
    const db::Value number = p[core::PatientData::ConventionNumber];
    const db::Value country = p[core::PatientData::ConventionCountry];
    if (kind == QLatin1String("3")) return {QStringLiteral("BrojPutovnice"), number, country};
    if (kind == QLatin1String("1")) return {QStringLiteral("BrojBolesnickogListaINO"), number, country};
    if (kind == QLatin1String("8")) return {QStringLiteral("BrojEuropskeKarteZO"), number, country};
    return {{}, {}, country};
}

db::Value orNull(const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); }

}  // namespace

QString reportIdentifier(const QString& doctorCode, const QDateTime& now, double random, const QString& counterDec)
{
    const int two = int(std::floor(89 * random + 10));
    return doctorCode + fmt::networkStamp(now) + QString::number(two) + counterDec.right(6);
}

qint64 writeEncounterReport(const ReportVisit& visit, const core::PatientData& patient)
{
    core::SharedState& s = core::state();

    // Everything is read first: the chart note of the day, the cases of the visit.
    std::vector<db::Value> note;
    std::vector<CaseRows> cases;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const auto notes = pelko.rows(QStringLiteral("SELECT * FROM Karton WHERE IDPac = ? AND Datum = ? ORDER BY ID"),
                                      {visit.patientId, visit.day});
        if (!notes.empty()) note = notes.back();
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        const auto links = vuru.rows(
            QStringLiteral("SELECT IDSlucaja FROM SlucajPosjeta WHERE IDPosjete = ? AND IDPac = ? ORDER BY ID"),
            {visit.br, visit.patientId});
        for (const auto& link : links) {
            const auto found =
                pelko.rows(QStringLiteral("SELECT * FROM Slucajevi WHERE IdentifikatorSlucaja = ? ORDER BY ID LIMIT 1"),
                           {link[0]});
            // A link whose case was deleted names nothing that could be reported.
            if (found.empty()) continue;
            cases.push_back(caseRows(vuru, visit, found.front()));
        }
    }

    static const QRegularExpression twoDigits(QStringLiteral("^\\d\\d$"));
    QTime time = QTime::fromString(visit.time.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(visit.time.trimmed(), QStringLiteral("HH:mm"));
    const PatientIdentifier ident = patientIdentifier(patient);
    const QString sex = patient.sex();
    auto noteField = [&](int i) { return i < int(note.size()) ? note[size_t(i)] : db::Value(); };

    db::Database kovradb(core::kovraDatabaseName);
    db::Transaction tx(kovradb);
    core::nextCounterValue(core::VisitReportCounter);
    const qint64 reportId = s.lastCounterValue;
    core::insertByPosition(
        kovradb, QStringLiteral("StomEncounterReport"),
        {{0, reportId},
         {1, reportIdentifier(s.practiceData.doctorCode(), pclock::now(), prandom::next(), s.kindCounterDec)},
         {2, QDateTime(visit.day, time.isValid() ? time : QTime(0, 0))},
         {3, twoDigits.match(visit.exemption).hasMatch() ? db::Value(visit.exemption) : db::Value()},
         {4, visit.supplementary.isEmpty() ? db::Value() : db::Value(QStringLiteral("03580261"))},
         {5, orNull(visit.supplementary)},
         {7, visit.coPaymentFound ? db::Value(QStringLiteral("10")) : db::Value()},
         {8, ident.kind},
         {9, ident.number},
         {10, patient[core::PatientData::FirstName]},
         {11, patient[core::PatientData::Surname]},
         {12, sex == QLatin1String("M")    ? db::Value(QStringLiteral("Musko"))
              : sex == QStringLiteral("Ž") ? db::Value(QStringLiteral("Zensko"))
                                           : db::Value()},
         {13, patient.birthDate().toDate().isValid() ? db::Value(patient.birthDate().toDate()) : db::Value()},
         {14, ident.country},
         {15, QStringLiteral("1050000")},
         {16, noteField(21)},
         {17, noteField(22)},
         {18, noteField(4)},
         {19, noteField(9)}});
    // The case rows, their children and the queue row take consecutive numbers,
    // handed out at once.
    int count = 1;
    for (const CaseRows& c : cases) count += 1 + int(c.children.size());
    qint64 next = core::reserveCounterValues(count);
    for (CaseRows& c : cases) {
        const qint64 caseRowId = next++;
        PositionalValues row{{0, caseRowId}, {1, reportId}};
        row.insert(row.end(), c.caseRow.begin(), c.caseRow.end());
        core::insertByPosition(kovradb, QStringLiteral("StomEncounterSlucaj"), row);
        for (Pending& child : c.children) {
            PositionalValues values{{0, next++}, {1, caseRowId}};
            values.insert(values.end(), child.values.begin(), child.values.end());
            core::insertByPosition(kovradb, child.table, values);
        }
    }
    // The queue row last: the companion sends what it names the moment it is there.
    core::insertByPosition(kovradb, QStringLiteral("PorukeZaSlanje"),
                           {{0, next},
                            {1, core::queuedTypeName(QStringLiteral("StomIzvjesceOPosjetu"))},
                            {2, reportId},
                            {3, 1}});
    tx.commit();
    return reportId;
}

}  // namespace reception

namespace reception {

CancelOutcome queueReportCancellation(const ReportToCancel& which)
{
    QString requestId;
    {
        db::Database kovradb(core::kovraDatabaseName);
        QTime time = QTime::fromString(which.time.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) time = QTime::fromString(which.time.trimmed(), QStringLiteral("HH:mm"));
        const auto reports = kovradb.rows(
            QStringLiteral("SELECT Id, DatumVrijemePosjeta FROM StomEncounterReport WHERE Ime = ? AND Prezime = ? AND "
                           "DatumRodjenja = ? AND DatumVrijemePosjeta >= ? AND DatumVrijemePosjeta < ? ORDER BY Id DESC"),
            {which.firstName, which.surname, which.birthDate, QDateTime(which.day, QTime(0, 0)),
             QDateTime(which.day.addDays(1), QTime(0, 0))});
        std::optional<qint64> report;
        for (const auto& r : reports)
            if (!time.isValid() || r[1].toDateTime().time() == time) {
                report = r[0].toInt();
                break;
            }
        if (!report) return CancelOutcome::NotFound;
        // The report's queue row, whichever network setting it was queued under.
        const auto queued = kovradb.rows(
            QStringLiteral("SELECT RequestId FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ? AND TipPoruke IN "
                           "('StomIzvjesceOPosjetu', 'StomIzvjesceOPosjetu_NMW') ORDER BY ID LIMIT 1"),
            {*report});
        if (queued.empty()) return CancelOutcome::NotFound;
        requestId = queued.front()[0].toString();
        if (requestId.isEmpty()) return CancelOutcome::NotSent;
    }
    // The request row and its queue row, as every cancellation of the program writes them.
    if (core::queueCancellationRequest(core::cancelledVisitReportType, requestId, {}) ==
        core::CancellationOutcome::AlreadyRequested)
        return CancelOutcome::AlreadyRequested;
    return CancelOutcome::Queued;
}

}  // namespace reception
