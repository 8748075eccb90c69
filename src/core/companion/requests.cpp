/*
 * Writes two kinds of request into kovradb.mdb for the companion. One is a patient-information
 * query built from the current patient's data. The other sets failed dental visit reports to be
 * taken again. Each call opens the database itself.
 */
#include "core/companion/requests.h"

#include "core/companion/agent.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>

namespace core {

namespace {

// True only for a non-null value of exactly count ASCII digits: "123456789" passes with count 9,
// while a shorter, longer or signed value fails.
bool allDigits(const db::Value& v, int count)
{
    if (v.isNull())
        return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString s = v.toString();
    return s.size() == count && digits.match(s).hasMatch();
}

}  // namespace

void queuePatientInfoQuery()
{
    // Nothing is queued unless state().anyConnectPresent is set or heartbeatExists() holds.
    if (!state().anyConnectPresent && !heartbeatExists())
        return;

    const PatientData& p = state().patientData;
    PositionalValues request;
    // The patient is named by the first identifier that can be used: the MBO; else the insured
    // number, split into its first 3 and last 8 digits; else the name and birth date. Example:
    // 12345678901 gives 123 in column 5 and 45678901 in column 6.
    if (allDigits(p[PatientData::Mbo], 9)) {
        request.push_back({1, p[PatientData::Mbo].toString()});
    } else if (allDigits(p[PatientData::InsuredNumber], 11)) {
        const QString n = p[PatientData::InsuredNumber].toString();
        request.push_back({5, qint64(oldtext::val(n.left(3)))});
        request.push_back({6, qint64(oldtext::val(n.right(8)))});
    } else {
        const db::Value& surname = p[PatientData::Surname];
        const db::Value& firstName = p[PatientData::FirstName];
        const db::Value& birth = p[PatientData::BirthDate];
        // A missing or empty name part, or a birth date that cannot be read, queues nothing.
        if (surname.isNull() || firstName.isNull() || birth.isNull())
            return;
        if (surname.toString().isEmpty() || firstName.toString().isEmpty())
            return;
        const QDate born = fmt::keptBirthDate(birth.toString(), pclock::today());
        if (!born.isValid())
            return;
        request.push_back({2, firstName.toString()});
        request.push_back({3, surname.toString()});
        request.push_back({4, born});
    }

    db::Database kovra(kovraDatabaseName);
    // The counter is taken only after the patient data have passed their checks, so a query that
    // is skipped uses no number.
    nextCounterValue(GlobalOnly);
    const qint64 requestId = state().lastCounterValue;
    // Column 0 holds the request id, which the queue row written next names as well.
    request.insert(request.begin(), {0, requestId});
    // The request and its queue row land together: the companion never sees a queue
    // row without its request, and the pair costs one write to the disk.
    db::Transaction tx(kovra);
    insertByPosition(kovra, QStringLiteral("HZZOInfoOPacijentu"), request);
    addQueueRow(kovra, QStringLiteral("HZZOInfoOPacijentu"), requestId);
    tx.commit();
}

void resendVisitReports()
{
    // Example: 15 March gives 7 March and a start of 1 March. Going eight days back from early in
    // a month moves the start to the first of the previous month.
    const QDate d = pclock::today().addDays(-8);
    const QDate start(d.year(), d.month(), 1);

    db::Database kovra(kovraDatabaseName);
    const db::Value first = kovra.scalar(
        QStringLiteral("SELECT Id FROM StomEncounterReport WHERE DatumVrijemePosjeta > ? "
                       "ORDER BY DatumVrijemePosjeta LIMIT 1"),
        {QDateTime(start, QTime(0, 0))});
    const qint64 firstId = first.toInt();
    // When there is no report after the start, nothing is reset.
    if (firstId == 0)
        return;
    // Clearing Exception means that readQueueRow no longer reports these rows as Failed. Only the
    // suffixed visit-report type with status 12 or 6 is touched.
    kovra.exec(QStringLiteral("UPDATE PorukeZaSlanje SET StatusPoruke = 0, Exception = NULL WHERE ID > ? "
                              "AND TipPoruke = 'StomIzvjesceOPosjetu_NMW' AND (StatusPoruke = 12 OR StatusPoruke = 6)"),
               {firstId});
}

}  // namespace core
