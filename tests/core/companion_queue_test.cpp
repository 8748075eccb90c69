// The queue in kovradb.mdb: queueing order and start values, the patient-information
// request, the resend of failed visit reports, and finding answers.
#include "core/companion/agent.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/companion/requests.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
        // The heartbeat file must exist for a patient-information request to be written.
        folder.write(heartbeatFileName, "x");
    }
    void TearDown() override
    {
        pclock::reset();
        resetState();
    }
    std::vector<std::vector<db::Value>> rows(const QString& sql)
    {
        db::Database k(kovraDatabaseName);
        return k.rows(sql);
    }
    qint64 count(const QString& table)
    {
        db::Database k(kovraDatabaseName);
        // The table name is pasted into the SQL, so only names chosen by the test go in.
        return k.scalar("SELECT count(*) FROM " + table).toInt();
    }
    void patient(const db::Value& mbo, const db::Value& insured, const db::Value& surname, const db::Value& firstName,
                 const db::Value& birth)
    {
        auto& p = state().patientData;
        p[PatientData::Mbo] = mbo;
        p[PatientData::InsuredNumber] = insured;
        p[PatientData::Surname] = surname;
        p[PatientData::FirstName] = firstName;
        p[PatientData::BirthDate] = birth;
    }
    testsupport::ProgramFolder folder;
};

TEST_F(QueueTest, PatientInfoRequestNamesThePatientOneWayOnly)
{
    struct Case {
        const char* what;
        db::Value mbo, insured, surname, firstName, birth;
        std::vector<std::pair<int, db::Value>> expected;  // filled positions 1..6
    };
    // A nine-digit MBO wins; otherwise an 11-digit insured number is split 3 + 8, "11122233344"
    // into 111 and 22233344. An 8-digit MBO and a 10-digit number fall through to name and birth
    // date, and 2045 lies after 2017, so it becomes 1945.
    const std::vector<Case> cases{
        {"MBO wins over the insured-person number", "123456789", "11122233344", "Horvat", "Ana", "1980-01-02",
         {{1, "123456789"}}},
        {"insured-person number", db::Value(), "11122233344", "Horvat", "Ana", "1980-01-02", {{5, 111}, {6, 22233344}}},
        {"an 8-digit MBO falls through to the name", "12345678", "1112223334", "Horvat", "Ana", "1980-01-02",
         {{2, "Ana"}, {3, "Horvat"}, {4, "1980-01-02"}}},
        {"a birth date after today goes back to the 1900s", db::Value(), db::Value(), "Horvat", "Ana", "2045-03-05",
         {{2, "Ana"}, {3, "Horvat"}, {4, "1945-03-05"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        patient(c.mbo, c.insured, c.surname, c.firstName, c.birth);
        queuePatientInfoQuery();
        // Reads the newest request, the one this case just wrote.
        const auto req = rows("SELECT * FROM HZZOInfoOPacijentu ORDER BY Id DESC LIMIT 1").at(0);
        for (int pos = 1; pos <= 6; ++pos) {
            // A position missing from the expected list must be null.
            db::Value want;
            for (const auto& [p, v] : c.expected)
                if (p == pos)
                    want = v;
            EXPECT_EQ(req[size_t(pos)], want) << "position " << pos;
        }
        // The queue row comes after its request and names it.
        const auto q = rows("SELECT * FROM PorukeZaSlanje ORDER BY ID DESC LIMIT 1").at(0);
        EXPECT_EQ(q[1], db::Value("HZZOInfoOPacijentu"));
        EXPECT_EQ(q[2], req[0]);
        EXPECT_EQ(q[3], db::Value(1));
        // Column 7 is expected to hold 8 for this type.
        EXPECT_EQ(q[7], db::Value(8));
        // The queue row is numbered after its request.
        EXPECT_GT(q[0].toInt(), req[0].toInt());
        EXPECT_TRUE(q[5].isNull());  // Exception
        EXPECT_TRUE(q[6].isNull());  // RequestId
    }
}

TEST_F(QueueTest, PatientInfoRequestGivesUpSilently)
{
    struct Case {
        const char* what;
        db::Value surname, firstName, birth;
        bool heartbeat;
    };
    const std::vector<Case> cases{
        {"empty first name", "Horvat", "", "1980-01-02", true},
        {"Null surname", db::Value(), "Ana", "1980-01-02", true},
        {"birth date not a date", "Horvat", "Ana", "32.13.1980", true},
        {"no heartbeat file", "Horvat", "Ana", "1980-01-02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed only in the last case, after the other three have run with it
        // present.
        if (!c.heartbeat)
            QFile::remove(heartbeatFileName);
        patient(db::Value(), db::Value(), c.surname, c.firstName, c.birth);
        queuePatientInfoQuery();
        EXPECT_EQ(count("HZZOInfoOPacijentu"), 0);
        EXPECT_EQ(count("PorukeZaSlanje"), 0);
        // The counter value stays 0, so giving up happens before a number is taken.
        EXPECT_EQ(state().lastCounterValue, 0);  // no number was taken
    }
    // With the newer VPN client the missing file does not matter.
    state().anyConnectPresent = true;
    patient("123456789", db::Value(), "Horvat", "Ana", "1980-01-02");
    queuePatientInfoQuery();
    // One queue row, since this is the first request in the test that gets through.
    EXPECT_EQ(count("PorukeZaSlanje"), 1);
}

TEST_F(QueueTest, QueueRowsCarryTheStartValuesOfTheirType)
{
    // This suffix is appended by queuedTypeName to some types only.
    state().messageTypeSuffix = "_NMW";
    db::Database k(kovraDatabaseName);
    struct Case {
        QString type;
        db::Value column7, status;
        bool announced;
    };
    // Per type: the expected column 7, the start status and whether the type is announced.
    const std::vector<Case> cases{
        {queuedTypeName("ReceptHRV"), 7, 0, false},
        {queuedTypeName("StomIzvjesceOPosjetu"), db::Value(), 0, false},
        {"Storno_NMW", db::Value(), 0, false},
        {"KomunikacijskaPoruka", db::Value(), 0, false},
        {"HZZOInfoGlavarina", 8, 30, true},
        {"IO_DohvatiOthersNaDan", db::Value(), 30, true},
        {"CWS_Upload", db::Value(), 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const QueuedMessage m = addQueueRow(k, c.type, 4242);
        const auto q = k.rows("SELECT * FROM PorukeZaSlanje WHERE ID = ?", {m.queueId}).at(0);
        EXPECT_EQ(q[1], db::Value(c.type));
        EXPECT_EQ(q[2], db::Value(4242));
        EXPECT_EQ(q[7], c.column7);
        EXPECT_EQ(q[4], c.status);  // StatusPoruke
        // The announced flag comes from the type table, not from the written row.
        EXPECT_EQ(messageTypeInfo(c.type)->announced, c.announced);
    }
    // The suffix is added to "ReceptHRV" but not to "KomunikacijskaPoruka"; cleared, it leaves
    // names as they are.
    EXPECT_EQ(queuedTypeName("ReceptHRV"), "ReceptHRV_NMW");
    EXPECT_EQ(queuedTypeName("KomunikacijskaPoruka"), "KomunikacijskaPoruka");
    state().messageTypeSuffix.clear();
    EXPECT_EQ(queuedTypeName("SKZZIBOLUputnica2"), "SKZZIBOLUputnica2");

    // The work-permission request names its own queue row.
    const QueuedMessage w = addQueueRow(k, "ZahtjevZaDozvolomZaRad", 0);
    // This type gets its own queue id as the request id, whatever id is passed.
    EXPECT_EQ(w.requestId, w.queueId);
    EXPECT_EQ(k.scalar("SELECT Prioritet FROM PorukeZaSlanje WHERE ID = ?", {w.queueId}), db::Value(10));
}

TEST_F(QueueTest, AnnouncementTextNamesQueueRowTypeAndRequest)
{
    // Format: queue id, type, request id and 1, joined by bars.
    EXPECT_EQ(announcementText({12, "CWS_Echo", 11}), "12|CWS_Echo|11|1");
    // The "NaDan" type is announced under the "IO_DohvatiOthers" name.
    EXPECT_EQ(announcementText({40, "IO_DohvatiOthersNaDan", 7}), "40|IO_DohvatiOthers|7|1");
}

// A visit report and its queue row, with the counter's numbers.
qint64 visitReport(db::Database& k, const QDateTime& visit, const QString& type, int status, bool failed = true)
{
    // Takes the next visit-report number as report id, stores the visit time in column 2, queues
    // it, then sets status and, when failed, an exception.
    nextCounterValue(VisitReportCounter);
    const qint64 id = state().lastCounterValue;
    insertByPosition(k, "StomEncounterReport", {{0, id}, {2, visit}});
    const QueuedMessage m = addQueueRow(k, type, id);
    k.exec("UPDATE PorukeZaSlanje SET StatusPoruke = ?, Exception = ? WHERE ID = ?",
           {status, failed ? db::Value("Greška") : db::Value(), m.queueId});
    return m.queueId;
}

// Eight days before 5 March is 25 February, so the resend starts on 1 February; eight days before
// 9 March is 1 March, so it starts then.
TEST_F(QueueTest, ResendStartsFromTheFirstOfTheMonthOfEightDaysAgo)
{
    db::Database k(kovraDatabaseName);
    for (const QDate today : {QDate(2017, 3, 5), QDate(2017, 3, 9)}) {
        SCOPED_TRACE(today.toString().toStdString());
        // Each pass starts from empty tables, so the first pass leaves nothing behind.
        k.execScript("DELETE FROM PorukeZaSlanje; DELETE FROM StomEncounterReport");
        const qint64 january = visitReport(k, QDateTime(QDate(2017, 1, 31), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 12);
        const qint64 february = visitReport(k, QDateTime(QDate(2017, 2, 1), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 12);
        const qint64 statusSix = visitReport(k, QDateTime(QDate(2017, 2, 20), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 6);
        const qint64 noSuffix = visitReport(k, QDateTime(QDate(2017, 2, 21), QTime(9, 0)), "StomIzvjesceOPosjetu", 12);
        const qint64 otherStatus = visitReport(k, QDateTime(QDate(2017, 2, 22), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 5);
        const qint64 march = visitReport(k, QDateTime(QDate(2017, 3, 2), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 12);

        // The clock is set after the rows are built, so only resendVisitReports sees the chosen
        // today.
        pclock::set(QDateTime(today, QTime(8, 0)));
        resendVisitReports();

        auto status = [&](qint64 id) {
            const auto r = k.rows("SELECT StatusPoruke, Exception FROM PorukeZaSlanje WHERE ID = ?", {id}).at(0);
            return std::make_pair(r[0].toInt(), r[1].isNull());
        };
        const auto failed = std::make_pair(qint64(12), false);
        // A resent row has status 0 and no exception.
        const auto resent = std::make_pair(qint64(0), true);
        const bool fromFebruary = today.day() == 5;
        EXPECT_EQ(status(january), failed);
        EXPECT_EQ(status(february), fromFebruary ? resent : failed);
        EXPECT_EQ(status(statusSix), fromFebruary ? resent : std::make_pair(qint64(6), false));
        EXPECT_EQ(status(noSuffix), failed);  // the type without the ending is never resent
        // Status 5 is never resent, whatever the date.
        EXPECT_EQ(status(otherStatus), std::make_pair(qint64(5), false));
        // The 2 March report lies inside both windows and is resent both times.
        EXPECT_EQ(status(march), resent);
    }
}

TEST_F(QueueTest, ResendWithoutReportsOfThePeriodChangesNothing)
{
    db::Database k(kovraDatabaseName);
    const qint64 old = visitReport(k, QDateTime(QDate(2017, 1, 10), QTime(9, 0)), "StomIzvjesceOPosjetu_NMW", 12);
    // The window starts on 1 March, so the January report is left at 12.
    pclock::set(QDateTime(QDate(2017, 3, 9), QTime(8, 0)));
    resendVisitReports();
    EXPECT_EQ(k.scalar("SELECT StatusPoruke FROM PorukeZaSlanje WHERE ID = ?", {old}), db::Value(12));
}

TEST_F(QueueTest, AnswerRuleFollowsTheQueueRow)
{
    db::Database k(kovraDatabaseName);
    nextCounterValue(GlobalOnly);
    const qint64 req = state().lastCounterValue;
    // No queue row yet for this request: Missing.
    EXPECT_EQ(findAnswer(k, "StatusPoruka", req).state, QueueState::Missing);

    const QueuedMessage m = addQueueRow(k, "ReceptHRV", req);
    // A queue row without a RequestId: Pending.
    EXPECT_EQ(findAnswer(k, "StatusPoruka", req).state, QueueState::Pending);

    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'R-1' WHERE ID = ?", {m.queueId});
    Answer a = findAnswer(k, "StatusPoruka", req);
    EXPECT_EQ(a.state, QueueState::Sent);
    // A RequestId with no answer rows yet: Sent, not answered.
    EXPECT_FALSE(a.answered());

    k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES ('R-1', 'Accepted', NULL)");
    k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES ('R-1', 'E123', 'E123')");
    // Both rows carry RequestId "R-1", so both are returned.
    a = findAnswer(k, "StatusPoruka", req);
    ASSERT_TRUE(a.answered());
    ASSERT_EQ(a.rows.size(), 2u);
    EXPECT_TRUE(readAcknowledgement(a.rows[0]).accepted);
    const Acknowledgement bad = readAcknowledgement(a.rows[1]);
    EXPECT_FALSE(bad.accepted);
    // Code E123 has no description yet, so the fallback text is used.
    EXPECT_EQ(bad.errorText, unknownErrorText);
    {
        db::Database lista("Lista.mdb");
        lista.exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E123', 'Neispravan MBO')");
    }
    // The description is looked up when the row is read, so the row fetched before the insert now
    // gives the stored text.
    EXPECT_EQ(readAcknowledgement(a.rows[1]).errorText, "Neispravan MBO");

    // An error text of the companion wins over everything else.
    k.exec("UPDATE PorukeZaSlanje SET Exception = 'Nema veze' WHERE ID = ?", {m.queueId});
    a = findAnswer(k, "StatusPoruka", req);
    // An exception marks the answer Failed and returns no rows, even though answer rows exist.
    EXPECT_EQ(a.state, QueueState::Failed);
    EXPECT_EQ(a.exception, "Nema veze");
    EXPECT_TRUE(a.rows.empty());
}

TEST_F(QueueTest, AnswersFoundByTheProgramsOwnRequestIdAndByTheCancelledMessage)
{
    db::Database k(kovraDatabaseName);
    // Request ids handed out by the database can equal other types' ids: the type
    // tells the queue rows apart.
    k.exec("INSERT INTO IO_DohvatiOthers (SifraOsiguravatelja, PacijentOIB) VALUES ('12345678', '12345678901')");
    const qint64 io = k.lastInsertRowId();
    // Two queue rows share request id io; the type passed to findAnswer picks the right one, so
    // the other row's exception is ignored.
    const QueuedMessage other = addQueueRow(k, "CWS_Echo", io);
    const QueuedMessage mine = addQueueRow(k, "IO_DohvatiOthers", io);
    k.exec("UPDATE PorukeZaSlanje SET Exception = 'tuđa greška' WHERE ID = ?", {other.queueId});
    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'uzeto' WHERE ID = ?", {mine.queueId});
    // Matched through the message id, not the RequestId; -1 reads as true.
    k.exec("INSERT INTO IO_O_DohvatiOthers (ID_Poruke, PolicaValjana) VALUES (?, -1)", {io});
    const Answer a = findAnswer(k, "IO_O_DohvatiOthers", io, "IO_DohvatiOthers");
    ASSERT_TRUE(a.answered());
    EXPECT_TRUE(a.rows[0]["PolicaValjana"].toBool());

    // A cancellation's answer carries the RequestId of the message it cancelled.
    nextCounterValue(CancellationCounter);
    const qint64 storno = state().lastCounterValue;
    // Column 3 of the cancellation row holds the cancelled message's id "RID-OLD".
    insertByPosition(k, "Storno", {{0, storno}, {3, "RID-OLD"}});
    const QueuedMessage s = addQueueRow(k, "Storno_NMW", storno);
    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'RID-STORNO' WHERE ID = ?", {s.queueId});
    // The cancellation's own RequestId "RID-STORNO" has no answer row, so nothing is found yet.
    EXPECT_FALSE(findAnswer(k, "OStorno", storno).answered());
    k.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('RID-OLD')");
    // The answer is found through the cancelled message's id.
    EXPECT_TRUE(findAnswer(k, "OStorno", storno).answered());

    // The queue table is refused as an answer table.
    EXPECT_THROW(findAnswer(k, "PorukeZaSlanje", storno), std::invalid_argument);
}

}  // namespace
