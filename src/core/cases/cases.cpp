/*
 * Finds or opens a health case for the current patient and links the current visit to it. The
 * patient id comes from the shared state and the visit from the source that the main window
 * registers through setCurrentVisitSource. A case is looked up in Slucajevi of Pelko.mdb by
 * diagnosis, tooth and patient. When none is found, a new row is inserted with an identifier built
 * from a fresh case counter and time identifier. The case's identifier and key are then stored in
 * shared state, and the link row in SlucajPosjeta of Vuru.mdb is added inside a transaction unless
 * it is already there.
 */
#include "core/cases/cases.h"

#include "core/companion/positional.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/text/oldtext.h"

namespace core {

namespace {

// Holds the registered source in a function-local static, so it exists before any caller reaches
// it; it stays empty until setCurrentVisitSource is called.
std::function<CurrentVisitParts()>& visitSource()
{
    static std::function<CurrentVisitParts()> source;
    return source;
}

// The last 6 characters of "000000" and the text.
QString six(const QString& s)
{
    // Pads short texts and cuts long ones: "42" gives "000042", and "1234567" keeps its last six
    // characters, "234567".
    return (QStringLiteral("000000") + s).right(6);
}

}  // namespace

void setCurrentVisitSource(std::function<CurrentVisitParts()> source)
{
    visitSource() = std::move(source);
}

CurrentVisitParts currentVisitParts()
{
    // An empty std::function is never called: without a registered source the visit number and
    // date are both empty texts.
    return visitSource() ? visitSource()() : CurrentVisitParts{};
}

void openCaseForVisit(const QString& principalDiagnosis, const QString& caseStatus, const db::Value& tooth)
{
    if (principalDiagnosis.isEmpty())
        return;
    SharedState& s = state();
    const QString patientText = s.patientData[PatientData::PatientId].toString().trimmed();
    const qint64 patientId = qint64(oldtext::val(patientText));
    // The id is parsed from the trimmed text, so a blank or unparsable patient field ends here
    // before any database is opened.
    if (patientId <= 0)
        return;  // no patient chosen: a case of nobody is never opened

    const CurrentVisitParts visit = currentVisitParts();
    const QString visitText = visit.number.trimmed();
    const qint64 visitNumber = qint64(oldtext::val(visitText));
    // A Null tooth and a blank tooth both mean a case without a tooth; the query then needs IS
    // NULL, because "Zub = ?" with a Null never matches in SQL.
    const bool noTooth = tooth.isNull() || tooth.toString().trimmed().isEmpty();

    QString caseId, caseKey;
    {
        // The Pelko.mdb object lives only inside this block, so it is closed before Vuru.mdb is
        // opened below.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        QString sql = QStringLiteral("SELECT IDPac, IDPosjete, IdentifikatorSlucaja FROM Slucajevi WHERE OsnDg = ? AND ");
        db::Params params{principalDiagnosis};
        if (noTooth) {
            sql += QStringLiteral("Zub IS NULL");
        } else {
            sql += QStringLiteral("Zub = ?");
            params.push_back(tooth.toString());
        }
        // A row without an identifier cannot be named in a report: it is passed over.
        sql += QStringLiteral(" AND IDPac = ? AND IdentifikatorSlucaja IS NOT NULL AND IdentifikatorSlucaja <> '' "
                              "ORDER BY ID LIMIT 1");
        params.push_back(patientId);
        const auto found = pelko.rows(sql, params);

        if (!found.empty()) {
            const auto& row = found.front();
            caseId = row[2].toString();
            // The key of a found case comes from that row's own patient and visit columns: IDPac
            // 57 and IDPosjete 1203 give "000057001203".
            caseKey = six(row[0].toString()) + six(row[1].toString());
        } else {
            // Both calls run before the identifier is assembled, because the identifier reads
            // s.timeIdentifier and s.kindCounterHex as they stand after them.
            nextCounterValue(CaseCounter);
            newTimeIdentifier();
            caseId = s.practiceData[PracticeData::IdentifierRoot].toString() + s.timeIdentifier + s.kindCounterHex;
            // A new case takes its key from the typed patient and visit texts, not from the parsed
            // numbers.
            caseKey = six(patientText) + six(visitText);
            const QDate visitDate = oldtext::parseDate(visit.date);
            const db::Value toothValue = noTooth ? db::Value() : db::Value(tooth.toString());
            // Only the listed column positions are written. The date falls back to today when the
            // date box does not parse, and an empty status gives defaultCaseStatus.
            insertByPosition(pelko, QStringLiteral("Slucajevi"),
                             {{1, patientId},
                              {2, visitNumber},
                              {3, caseId},
                              {4, visitDate.isValid() ? visitDate : pclock::today()},
                              {5, principalDiagnosis},
                              {6, caseStatus.isEmpty() ? defaultCaseStatus : caseStatus},
                              {8, s.practiceData[PracticeData::DoctorCode]},
                              {20, toothValue}});
        }
    }
    // Shared state changes only after the look-up or the insert has returned, so an exception
    // thrown there leaves the previous case in place.
    s.caseId = caseId;
    s.caseKey = caseKey;

    db::Database vuru(QStringLiteral("Vuru.mdb"));
    db::Transaction tx(vuru);
    // The test and the insert share one transaction, so the visit is linked to the case once,
    // however often this runs for the same visit.
    const db::Value linked = vuru.scalar(
        QStringLiteral("SELECT 1 FROM SlucajPosjeta WHERE IDPosjete = ? AND IDPac = ? AND IDSlucaja = ?"),
        {visitNumber, patientId, caseId});
    if (linked.isNull())
        insertByPosition(vuru, QStringLiteral("SlucajPosjeta"), {{1, visitNumber}, {2, patientId}, {3, caseId}});
    tx.commit();
}

}  // namespace core
