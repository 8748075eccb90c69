// The cancellation of a visit's report from the network menu: the report found by
// the patient and the visit's day and time, the Storno row and its queue row, the
// visit opened again; a report not sent yet or not found changes nothing.
#include "closefixture.h"

#include "platform/ui/richtext.h"
#include "reception/encounterreport.h"
#include "support/companionstandin.h"

using namespace receptiontest;
using testsupport::chooseMenu;

namespace {

// The messages the menu shows. Each test expects one of them through cancelExpecting.
const QString done = QStringLiteral("Izvješće o posjeti je stornirano!");
const QString notFound = QStringLiteral("Izvješće o ovoj posjeti nije pronađeno!");
const QString notSent = QStringLiteral("Izvješće o posjeti još nije poslano i ne može se stornirati!");
const QString notClosed = QStringLiteral("Posjeta nije zaključena i ne može se stornirati!");

// Builds on the close fixture, which provides openOnVisit, closeIt and marked. kovra opens the
// companion's database beside pelko.
class ReportCancel : public CloseVisitTest {
protected:
    db::Database kovra{"kovradb.mdb"};
    // A report of the fixture's patient as the companion left it.
    void addReport(qint64 id, const QString& when, const QString& requestId, const QString& surname = "HORVAT")
    {
        // The queue row gets ID id + 1000 and names the report through IdentifikatorPoruke. An
        // empty requestId is stored as NULL.
        kovra.exec("INSERT INTO StomEncounterReport (Id, Ime, Prezime, DatumRodjenja, DatumVrijemePosjeta) "
                   "VALUES (?, 'ANA', ?, '1980-05-04', ?)",
                   {id, surname, when});
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                   "VALUES (?, 'StomIzvjesceOPosjetu', ?, 1, ?)",
                   {id + 1000, id, requestId.isEmpty() ? db::Value() : db::Value(requestId)});
    }
    // SELECT * keeps the column order. The tests read column 0 as the Storno Id, 1 as the
    // identifier, 2 as the time, 3 as the cancelled request id and 4 as the cancelled message
    // type.
    std::vector<std::vector<db::Value>> stornos() { return kovra.rows("SELECT * FROM Storno"); }
    void cancelExpecting(const QString& message)
    {
        // The answer is scripted before the menu is chosen, so the message box that the stornposj
        // item raises is matched and answered with Ok.
        dialogs.message(ui::Answer::Ok, message);
        chooseMenu(w, "stornposj");
    }
};

TEST_F(ReportCancel, ASentReportIsCancelledAndTheVisitOpenedAgain)
{
    openOnVisit();
    closeIt();
    ASSERT_TRUE(marked());
    // Gives the queued report a request id. Without one the menu answers notSent, as the next test
    // shows.
    kovra.exec("UPDATE PorukeZaSlanje SET RequestId = 'REQ-1'");
    const qint64 report = kovra.scalar("SELECT Id FROM StomEncounterReport").toInt();
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 15, 3)));
    core::state().practiceData[core::PracticeData::DoctorCode] = "D";
    // The counter is raised by one and padded to six digits: 122 becomes 123, which becomes
    // "000123".
    pelko.exec("UPDATE Genbr SET Br20 = 122");
    // Restarting after drawing r lets the code under test draw the same first number r.
    prandom::restart();
    const double r = prandom::next();
    prandom::restart();

    cancelExpecting(done);
    const auto s = stornos();
    ASSERT_EQ(s.size(), 1u);
    // Doctor code first, then the clock as yyyyMMddhhmmss, then the counter:
    // "D20170830141503…000123".
    EXPECT_EQ(s[0][1].toString(), reception::reportIdentifier("D", pclock::now(), r, "000123"));
    EXPECT_TRUE(s[0][1].toString().startsWith("D20170830141503"));
    EXPECT_TRUE(s[0][1].toString().endsWith("000123"));
    EXPECT_EQ(s[0][2].toDateTime(), QDateTime(QDate(2017, 8, 30), QTime(14, 15, 3)));
    EXPECT_EQ(s[0][3].toString(), "REQ-1");
    EXPECT_EQ(s[0][4].toString(), "IzvjesceOPosjetuStomatologu");
    const auto queue = kovra.rows("SELECT ID, TipPoruke, IdentifikatorPoruke, Verzija FROM PorukeZaSlanje ORDER BY ID");
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[1][1].toString(), "Storno_NMW");
    // The new queue row names the Storno row by its Id, with version 1 and an ID above the
    // report's queue row.
    EXPECT_EQ(queue[1][2], s[0][0]);
    EXPECT_EQ(queue[1][3].toInt(), 1);
    EXPECT_GT(queue[1][0].toInt(), s[0][0].toInt());
    EXPECT_NE(s[0][0].toInt(), report);
    EXPECT_FALSE(marked());
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), 0);  // stored at once

    // A second request without closing again.
    cancelExpecting(notClosed);
    // The visit is open again, so no second Storno row is written.
    EXPECT_EQ(stornos().size(), 1u);
}

TEST_F(ReportCancel, AReportNotSentYetIsNotCancelled)
{
    openOnVisit();
    closeIt();
    // Without a RequestId nothing is written, the queue keeps only the report's row, and the visit
    // stays closed.
    cancelExpecting(notSent);
    EXPECT_TRUE(stornos().empty());
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM PorukeZaSlanje").toInt(), 1);
    EXPECT_TRUE(marked());
}

TEST_F(ReportCancel, TheReportIsFoundOnTheVisitsDayAtTheVisitsTime)
{
    // Each case rewrites row 1 and clears the three companion tables before opening a fresh
    // window, so no case sees another case's rows.
    const struct {
        const char* what;
        QString visitTime;
        std::vector<std::pair<QString, QString>> reports;  // when, request id (ids 1, 2, ...)
        QString surname;
        QString cancelled;  // request id named by the Storno row; empty: not found
    } table[] = {
        {"midnight", "", {{"2017-03-07 00:00:00", "R1"}}, "HORVAT", "R1"},
        {"last second", "", {{"2017-03-07 23:59:59", "R1"}}, "HORVAT", "R1"},
        {"next day", "", {{"2017-03-08 00:00:00", "R1"}}, "HORVAT", ""},
        {"day before", "", {{"2017-03-06 23:59:59", "R1"}}, "HORVAT", ""},
        {"changed name", "", {{"2017-03-07 10:00:00", "R1"}}, "HORVAT-NOVAK", ""},
        {"two visits, the earlier current", "09:00:00",
         {{"2017-03-07 09:00:00", "R1"}, {"2017-03-07 11:00:00", "R2"}}, "HORVAT", "R1"},
        {"two visits, no time: the newest", "", {{"2017-03-07 09:00:00", "R1"}, {"2017-03-07 11:00:00", "R2"}},
         "HORVAT", "R2"},
        {"apostrophe", "", {{"2017-03-07 10:00:00", "R1"}}, "D'ARCY", "R1"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        ui::destroyAllWindows();
        kovra.exec("DELETE FROM StomEncounterReport");
        kovra.exec("DELETE FROM PorukeZaSlanje");
        kovra.exec("DELETE FROM Storno");
        // Only the changed-name case puts a register surname that differs from the report's. A
        // mismatch is enough to find nothing.
        const QString surname = c.surname == "HORVAT-NOVAK" ? "HORVAT" : c.surname;
        // CezihKrajPregleda = -1 makes each case start on a visit that marked() reports as closed,
        // without calling closeIt.
        setRow(1, {{"CezihKrajPregleda", -1}, {"Vrijeme", c.visitTime}, {"Prezime", surname}});
        qint64 id = 0;
        // Reports get ids 1, 2, … in table order, and their queue rows get 1001, 1002, ….
        for (const auto& [when, request] : c.reports) addReport(++id, when, request, c.surname);
        openOnVisit();
        cancelExpecting(c.cancelled.isEmpty() ? notFound : done);
        const auto s = stornos();
        if (c.cancelled.isEmpty()) {
            EXPECT_TRUE(s.empty());
            EXPECT_TRUE(marked());
        } else {
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0][3].toString(), c.cancelled);
            EXPECT_FALSE(marked());
        }
    }
}

TEST_F(ReportCancel, ARequestFromAnotherWorkstationIsNotWrittenTwice)
{
    openOnVisit();
    closeIt();
    kovra.exec("UPDATE PorukeZaSlanje SET RequestId = 'REQ-1'");
    // An existing Storno row for REQ-1 stops the request: Storno and the queue gain nothing, and
    // the visit stays closed.
    kovra.exec("INSERT INTO Storno (Id, IdentifikatorPoruke, TipStorniranePoruke) "
               "VALUES (900, 'REQ-1', 'IzvjesceOPosjetuStomatologu')");
    cancelExpecting("Storniranje izvješća o ovoj posjeti već je zatraženo!");
    EXPECT_EQ(stornos().size(), 1u);
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM PorukeZaSlanje").toInt(), 1);
    EXPECT_TRUE(marked());
}

TEST_F(ReportCancel, TheCompanionStandInTakesTheReportAndItsCancellation)
{
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn standIn(folder, R"({"rules": [
        {"type": "StomIzvjesceOPosjetu_NMW", "requestId": "IZV-{ID}",
         "answers": [{"table": "PrimljenePoruke",
                      "values": {"RequestId": "{RequestId}", "AckTypeCode": "Accepted", "TipPoruke": "{TipPoruke}"}}]},
        {"type": "Storno_NMW", "requestId": "ST-{ID}",
         "answers": [{"table": "OStorno", "values": {"IdentifikatorPoruke": "{request:3}", "AckTypeCode": "Accepted"}}]}
    ]})", {.pollMs = 50});
    ASSERT_TRUE(standIn.isReady());
    // Makes the queued report StomIzvjesceOPosjetu_NMW, the type the first rule matches.
    core::state().messageTypeSuffix = "_NMW";
    openOnVisit();
    closeIt();
    ASSERT_TRUE(marked());
    const qint64 queueId = kovra.scalar("SELECT ID FROM PorukeZaSlanje").toInt();
    ASSERT_TRUE(standIn.waitForLine(QString("taken %1 StomIzvjesceOPosjetu_NMW").arg(queueId)));
    EXPECT_EQ(kovra.scalar("SELECT RequestId FROM PorukeZaSlanje").toString(), QString("IZV-%1").arg(queueId));
    EXPECT_EQ(kovra.scalar("SELECT AckTypeCode FROM PrimljenePoruke WHERE RequestId = ?",
                           {QString("IZV-%1").arg(queueId)})
                  .toString(),
              "Accepted");

    // The day's overview shows the answer.
    dialogs.input("07.03.17");
    chooseMenu(w, "dnevnipregpor");
    ui::Window* viewer = ui::loadedWindow("prikazrtf");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->ctl<ui::RichTextView>("rt1")->toPlainText().contains(
        "1. 07.03.2017 10:00:00 HORVAT ANA - Accepted"));
    testsupport::pressKey(viewer, Qt::Key_Escape);

    // The sent report is cancelled, and the companion confirms the cancellation.
    cancelExpecting(done);
    const auto s = stornos();
    ASSERT_EQ(s.size(), 1u);
    const qint64 stornoQueueId = kovra.scalar("SELECT ID FROM PorukeZaSlanje WHERE TipPoruke = 'Storno_NMW'").toInt();
    ASSERT_TRUE(standIn.waitForLine(QString("taken %1 Storno_NMW").arg(stornoQueueId)))
        << standIn.lines().join("\n").toStdString();
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM OStorno WHERE IdentifikatorPoruke = ?", {QString("IZV-%1").arg(queueId)})
                  .toInt(),
              1);
}

TEST_F(ReportCancel, NoPatientOrAnOpenVisitIsRefused)
{
    openOnVisit();
    // An open visit is refused first. After the surname is cleared and the window reopened, the
    // missing patient is refused instead.
    cancelExpecting(notClosed);
    setRow(1, {{"Prezime", ""}});
    w->data()->reloadRow();
    ui::destroyAllWindows();
    openOnVisit();
    cancelExpecting("Molim najprije izaberite pacijenta!");
    EXPECT_TRUE(stornos().empty());
}

}  // namespace
