// Cancellation requests: the request row and its queue row, the links that go, the
// refusal of a second request, and the two states read back.
#include "core/companion/cancellation.h"
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Each test starts from cleared shared state, a clock fixed at 2024-03-15 09:05:07, a restarted
// random source and doctor code 1234567, so the prefix of a request identifier is known in
// advance. The seeded link rows belong to reports 50 and 49, so a test can check that only rows of
// the cancelled message's own visit go.
class Cancellation : public ::testing::Test {
protected:
    Cancellation()
    {
        resetState();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
        prandom::restart();
        state().practiceData[PracticeData::DoctorCode] = QString("1234567");
        // Seeds four prescription-line rows (three under 50, one under 49), four drug rows, three
        // visit links to report identifiers and two referral rows; the tests read back which of
        // these survive a request.
        db::Database vuru("Vuru.mdb");
        vuru.execScript(
            "INSERT INTO HZZORecepti (ID, IdentifikatorIzvjesca, IdentifikatorRecepta, SifraLijeka) VALUES "
            "(1, 50, 'RP-1', 'L1'), (2, 50, 'RP-1', 'L2'), (3, 50, 'RP-2', 'L1'), (4, 49, 'RP-9', 'L1');"
            "INSERT INTO HZJZRecepti (IdentifikatorIzvjesca, SifraLijeka) VALUES (50, 'L1'), (50, 'L2'), (50, 'L3'), "
            "(49, 'L1');"
            "INSERT INTO SlucajIzvjesca (IDPosjete, IDPac, IDentIzvjesca) VALUES (50, 1, 'RP-1'), (50, 1, 'UP-1'), "
            "(50, 1, 'RP-2');"
            "INSERT INTO HZZOSKZZIBOLUputnice (ID, IdentifikatorIzvjesca, IdentifikatorUputnice) VALUES "
            "(7, 50, 'UP-1'), (8, 50, 'UP-2');");
    }
    // Restores the real clock and clears state again, so the fixed time and doctor code do not
    // reach the next test.
    ~Cancellation() override
    {
        pclock::reset();
        resetState();
    }
    // Opens its own handle on the named file at each call and returns every row of the query.
    std::vector<std::vector<db::Value>> rows(const QString& file, const QString& sql)
    {
        return db::Database(file).rows(sql);
    }
    // Keeps only the first column as text, so counts and single-column selects compare directly
    // with a QStringList.
    QStringList column(const QString& file, const QString& sql)
    {
        QStringList l;
        for (const auto& r : rows(file, sql)) l << r.at(0).toString();
        return l;
    }
    // Members are built before the constructor body runs, so this folder already exists when the
    // body opens the link database.
    testsupport::ProgramFolder folder;
};

TEST_F(Cancellation, ReferralRequestRowQueueRowAndLinks)
{
    // The request names only the referral identifier "UP-1"; visit 0 and the empty prescription
    // fields say it is not a prescription.
    ASSERT_EQ(queueCancellationRequest(cancelledReferralType, "REQ-77", {0, {}, {}, "UP-1"}),
              CancellationOutcome::Queued);
    const auto storno = rows(kovraDatabaseName, "SELECT * FROM Storno");
    ASSERT_EQ(storno.size(), 1u);
    const qint64 id = storno[0][0].toInt();
    EXPECT_EQ(id, 1);
    const QString identifier = storno[0][1].toString();
    // The prefix is the doctor code 1234567 followed by the fixed time written as 20240315090507.
    EXPECT_TRUE(identifier.startsWith("123456720240315090507")) << identifier.toStdString();
    // Traced: 7 digits of doctor code, 14 of time, 2 random digits and a 6-digit zero-padded row
    // id, 29 characters in all.
    EXPECT_EQ(identifier.size(), 7 + 14 + 2 + 6);
    EXPECT_EQ(identifier.right(6), "000001");
    // The random digits sit right after the 21-character prefix; only 10 to 98 is accepted.
    const int random = identifier.mid(21, 2).toInt();
    EXPECT_TRUE(random >= 10 && random <= 98);
    EXPECT_EQ(storno[0][2].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
    EXPECT_EQ(storno[0][3].toString(), "REQ-77");
    // A referral request records the cancelled message's type as "SKZZIBOLUputnica2".
    EXPECT_EQ(storno[0][4].toString(), "SKZZIBOLUputnica2");

    // The queue row comes after its request, always as Storno_NMW, with four columns.
    const auto queue = rows(kovraDatabaseName, "SELECT * FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    // Id 2 following request id 1 shows that the queue row is numbered after its request row.
    EXPECT_EQ(queue[0][0].toInt(), 2);
    EXPECT_EQ(queue[0][1].toString(), "Storno_NMW");
    // The queue row points at the request row by its id.
    EXPECT_EQ(queue[0][2].toInt(), id);
    EXPECT_EQ(queue[0][3].toInt(), 1);
    EXPECT_EQ(queue[0][4].toInt(), 0);  // the table's own default status
    // Every column past the status must stay null.
    for (size_t c = 5; c < queue[0].size(); ++c) EXPECT_TRUE(queue[0][c].isNull()) << "column " << c;

    // Only the visit link to "UP-1" goes; the prescription links of the same visit stay.
    EXPECT_EQ(column("Vuru.mdb", "SELECT IDentIzvjesca FROM SlucajIzvjesca ORDER BY ID"),
              QStringList({"RP-1", "RP-2"}));
    // Only the cancelled referral's row goes; "UP-2" of the same report stays.
    EXPECT_EQ(column("Vuru.mdb", "SELECT IdentifikatorUputnice FROM HZZOSKZZIBOLUputnice"), QStringList({"UP-2"}));
    // A referral cancellation leaves all four prescription-line rows in place.
    EXPECT_EQ(column("Vuru.mdb", "SELECT count(*) FROM HZZORecepti"), QStringList({"4"}));
}

TEST_F(Cancellation, PrescriptionLinksOfItsOwnVisitAndEveryLineGo)
{
    ASSERT_EQ(queueCancellationRequest(cancelledPrescriptionType, "REQ-1", {50, "RP-1", {"L1", "L2"}, {}}),
              CancellationOutcome::Queued);
    // A prescription request records "ReceptHRV" as the cancelled type.
    EXPECT_EQ(rows(kovraDatabaseName, "SELECT * FROM Storno")[0][4].toString(), "ReceptHRV");
    // Rows 1 and 2 (report 50, "RP-1") go; row 3 is another prescription of the same visit and row
    // 4 belongs to report 49, so both stay.
    EXPECT_EQ(column("Vuru.mdb", "SELECT ID FROM HZZORecepti ORDER BY ID"), QStringList({"3", "4"}));
    // Drug rows of report 50 for L1 and L2 go; L3 was not listed and 49's L1 is another visit's,
    // so the concatenated values left are "50L3" and "49L1".
    EXPECT_EQ(column("Vuru.mdb", "SELECT IdentifikatorIzvjesca || SifraLijeka FROM HZJZRecepti ORDER BY ID"),
              QStringList({"50L3", "49L1"}));
    // Only the visit link to "RP-1" goes.
    EXPECT_EQ(column("Vuru.mdb", "SELECT IDentIzvjesca FROM SlucajIzvjesca ORDER BY ID"),
              QStringList({"UP-1", "RP-2"}));
}

TEST_F(Cancellation, SecondRequestIsRefusedAndIdentifiersDifferInOneSecond)
{
    // A request written by another workstation blocks this one.
    db::Database("kovradb.mdb")
        .exec("INSERT INTO Storno (Id, IdentifikatorPoruke, TipStorniranePoruke) VALUES (900, 'REQ-5', 'ReceptHRV')");
    // The refusal is keyed by the cancelled message's id "REQ-5", whoever wrote the earlier row.
    EXPECT_EQ(queueCancellationRequest(cancelledPrescriptionType, "REQ-5", {50, "RP-2", {"L1"}, {}}),
              CancellationOutcome::AlreadyRequested);
    // A refused request writes no queue row and removes no link.
    EXPECT_EQ(column(kovraDatabaseName, "SELECT count(*) FROM PorukeZaSlanje"), QStringList({"0"}));
    EXPECT_EQ(column("Vuru.mdb", "SELECT count(*) FROM HZZORecepti"), QStringList({"4"}));

    // The first request for "REQ-6" is queued; the identical second one is refused.
    queueCancellationRequest(cancelledReferralType, "REQ-6", {0, {}, {}, "UP-1"});
    EXPECT_EQ(queueCancellationRequest(cancelledReferralType, "REQ-6", {0, {}, {}, "UP-1"}),
              CancellationOutcome::AlreadyRequested);
    // A visit-report cancellation with empty link data still writes its request.
    queueCancellationRequest(cancelledVisitReportType, "REQ-7", {});
    // Id < 900 leaves out the foreign row, so only the rows for "REQ-6" and "REQ-7" remain.
    const QStringList ids = column(kovraDatabaseName, "SELECT IdentifikatorStorna FROM Storno WHERE Id < 900 ORDER BY Id");
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    // With the clock fixed, both identifiers share the 21-character prefix and differ only in
    // their random digits and row-id suffix.
    EXPECT_EQ(ids[0].left(21), ids[1].left(21));  // the same doctor and second
    // Two queue rows confirm that the refused duplicate added none.
    EXPECT_EQ(column(kovraDatabaseName, "SELECT count(*) FROM PorukeZaSlanje"), QStringList({"2"}));
}

TEST_F(Cancellation, ARequestWhoseQueueRowCannotBeWrittenLeavesNothingBehind)
{
    // Renaming the queue table makes writing the queue row fail.
    db::Database(kovraDatabaseName).exec("ALTER TABLE PorukeZaSlanje RENAME TO PorukeZaSlanjeNaStranu");
    EXPECT_ANY_THROW(queueCancellationRequest(cancelledReferralType, "REQ-8", {0, {}, {}, "UP-1"}));
    // The thrown failure leaves neither a request row nor a removed referral, so the request and
    // the link removal are undone together.
    EXPECT_EQ(column(kovraDatabaseName, "SELECT count(*) FROM Storno"), QStringList({"0"}));
    EXPECT_EQ(column("Vuru.mdb", "SELECT count(*) FROM HZZOSKZZIBOLUputnice"), QStringList({"2"}));

    // Once the queue can be written again, the same request goes through.
    db::Database(kovraDatabaseName).exec("ALTER TABLE PorukeZaSlanjeNaStranu RENAME TO PorukeZaSlanje");
    // The same "REQ-8" is not refused on retry, showing the failed attempt left nothing for the
    // duplicate check to find.
    EXPECT_EQ(queueCancellationRequest(cancelledReferralType, "REQ-8", {0, {}, {}, "UP-1"}),
              CancellationOutcome::Queued);
    EXPECT_EQ(column(kovraDatabaseName, "SELECT count(*) FROM PorukeZaSlanje"), QStringList({"1"}));
}

TEST_F(Cancellation, StatesFollowTheCancelledMessagesRequestId)
{
    db::Database kovradb(kovraDatabaseName);
    // Both checks are keyed by the cancelled message's id, not by the request row.
    EXPECT_FALSE(cancellationRequested(kovradb, "REQ-1"));
    queueCancellationRequest(cancelledReferralType, "REQ-1", {0, {}, {}, "UP-1"});
    EXPECT_TRUE(cancellationRequested(kovradb, "REQ-1"));
    EXPECT_FALSE(cancellationConfirmed(kovradb, "REQ-1"));
    // A confirmation names the cancelled message, never the cancellation's own row.
    kovradb.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('1')");
    // "1" is the request row's own id and does not count as a confirmation.
    EXPECT_FALSE(cancellationConfirmed(kovradb, "REQ-1"));
    kovradb.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('REQ-1')");
    EXPECT_TRUE(cancellationConfirmed(kovradb, "REQ-1"));
    // A confirmed request still reads as requested.
    EXPECT_TRUE(cancellationRequested(kovradb, "REQ-1"));
}

}  // namespace
