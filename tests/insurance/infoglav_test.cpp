// The capitation window driven by control names: a request at every showing, the
// latest answer every five seconds, the viewing lock and the password file, and the
// way back to each opener.
#include "core/companion/agent.h"
#include "core/companion/kovrareceive.h"
#include "core/loaders/practicedata_loader.h"
#include "core/state/sharedstate.h"
#include "insurance/infoglav.h"
#include "patients/popispac.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "support/companionstandin.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using insurance::infoglav;

// An empty window whose name depends on Code: 1 gives "prijem", 5 gives "ladica" and any other
// code gives "protskuprac". The back test builds it for 1, 5 and 6, so each of the three names is
// used.
template <int Code>
class Opener : public ui::Window {
public:
    Opener() : ui::Window(Code == 1 ? "prijem" : Code == 5 ? "ladica" : "protskuprac") {}
};

class Capitation : public ::testing::Test {
protected:
    // The order matters. resetState runs before the doctor's MBO is written, because running it
    // later would wipe that MBO. The MBO has nine digits, which the check in the wrong-MBO test
    // accepts. The clock is fixed at 2026-11-12 09:00, so timer ticks move only through
    // pclock::advance.
    Capitation()
    {
        core::resetState();
        paths::testing::setMainComputer(true);
        pclock::set(QDateTime(QDate(2026, 11, 12), QTime(9, 0)));
        core::state().practiceData[core::PracticeData::DoctorMbo] = "123456789";
        insurance::installCapitationWindow();
        // The Opener<1> window is the main window. It is shown first so that the capitation window
        // has something to go back to.
        main = ui::window<Opener<1>>();
        main->showWindow();
        testsupport::processEvents();
    }
    // Teardown runs in reverse order. The receive component is unloaded and the windows are
    // destroyed. Events are then processed so the closing work finishes while the test clock and
    // paths are still set. Only after that are the clock, paths and state reset.
    ~Capitation() override
    {
        core::unloadKovraReceive();
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        paths::testing::reset();
        core::resetState();
    }
    // Writes a one-byte heartbeat file into the program folder. Without it, the window shows the
    // "not connected" message and queues no request, as WithoutTheAgentTheStoredAnswerStillShows
    // checks. If the ASSERT fails, it leaves only this helper and not the calling test.
    void heartbeat()
    {
        QFile f(folder.file(core::heartbeatFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
    }
    // One answer row: its RequestId (Null when null) and the end of its period.
    void answerRow(const db::Value& requestId, const QString& until, int insured)
    {
        db::Database k("kovradb.mdb");
        // DatumOd takes the first eight characters of until and adds "01". For example,
        // "2026-10-31" gives "2026-10-01", so each period starts on the first of its month.
        k.exec("INSERT INTO HZZO_O_InfoGlavarina (RequestId, DatumOd, DatumDo, BrojOsiguranika) VALUES (?, ?, ?, ?)",
               {requestId, until.left(8) + "01", until, insured});
    }
    // Counts the rows in a companion-database table. The tests use it to prove that a refused
    // showing wrote no request and no queue entry.
    qint64 count(const QString& table)
    {
        db::Database k("kovradb.mdb");
        return k.scalar("SELECT count(*) FROM " + table).toInt();
    }
    // gdrp defaults to 1. The back test shows that this code returns to the main window.
    infoglav* open(int gdrp = 1)
    {
        auto* w = ui::window<infoglav>();
        w->showWindow();
        w->setGdrp(gdrp);
        // The window system's own activation events are taken before the user acts.
        testsupport::processEvents();
        return w;
    }
    // The periods shown, by their number of insured persons, and the current row.
    QStringList shownRows(infoglav* w)
    {
        QStringList out;
        for (int r = 0; r < w->Data1->rowCount(); ++r) out << w->DBGrid1->text(r, 4);
        return out;
    }

    // The heartbeat file and the password file prp.dll are both written inside this folder.
    testsupport::ProgramFolder folder;
    // Each expected message is queued on dlg before the action that raises it.
    testsupport::ScriptedDialogs dlg;
    ui::Window* main = nullptr;
};

TEST_F(Capitation, EveryShowingQueuesARequestAndAnnouncesIt)
{
    heartbeat();
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})");
    ASSERT_TRUE(kovra.isReady());
    // The loop runs twice to prove that every showing queues and announces a request, not only the
    // first. After the second showing there are two request rows and two "received" lines.
    for (int showing = 1; showing <= 2; ++showing) {
        auto* w = open();
        db::Database k("kovradb.mdb");
        const auto requests = k.rows("SELECT * FROM HZZOInfoGlavarina ORDER BY ID");
        ASSERT_EQ(requests.size(), size_t(showing));
        // Column 0 of the request row is its ID, n. The matching queue row has ID n+1 and points
        // back to n through IdentifikatorPoruke.
        const qint64 n = requests.back()[0].toInt();
        EXPECT_EQ(requests.back()[1], db::Value("123456789"));
        const auto queue = k.rows("SELECT * FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {n});
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue[0][0], db::Value(n + 1));
        EXPECT_EQ(queue[0][1], db::Value("HZZOInfoGlavarina"));
        EXPECT_EQ(queue[0][3], db::Value(1));
        EXPECT_EQ(queue[0][7], db::Value(8));
        EXPECT_EQ(k.scalar("SELECT StatusPoruke FROM PorukeZaSlanje WHERE ID = ?", {n + 1}), db::Value(30));
        ASSERT_TRUE(kovra.waitForLine("received "));
        EXPECT_EQ(kovra.lines().filter("received ").size(), showing) << kovra.lines().join("\n").toStdString();
        // section(' ', 4) takes the fifth space-separated field and the rest of the line. It must
        // read exactly queueId|type|requestId|1, for example "2|HZZOInfoGlavarina|1|1" when n is
        // 1.
        EXPECT_EQ(kovra.lines().filter("received ").last().section(' ', 4),
                  QString("%1|HZZOInfoGlavarina|%2|1").arg(n + 1).arg(n));
        // The refresh timer runs only while the window is shown. Choosing "povr" stops it before
        // the window is left.
        EXPECT_TRUE(w->Timer1->isEnabled());
        testsupport::chooseMenu(w, "povr");
        EXPECT_FALSE(w->Timer1->isEnabled());
        testsupport::processEvents();  // the main window's activation arrives
    }
}

// An eight-digit MBO fails the check. Even though an answer row exists, no request is written,
// nothing is queued and Data1 is never opened.
TEST_F(Capitation, AWrongDoctorsMboQueuesNothingAndShowsNothing)
{
    heartbeat();
    answerRow(7, "2026-10-31", 1500);
    core::state().practiceData[core::PracticeData::DoctorMbo] = "12345678";
    dlg.message(ui::Answer::Ok, "Neispravno upisan MBO doktora u općim podacima!");
    auto* w = open();
    EXPECT_EQ(count("HZZOInfoGlavarina"), 0);
    EXPECT_EQ(count("PorukeZaSlanje"), 0);
    EXPECT_FALSE(w->Data1->isOpen());
}

TEST_F(Capitation, WithoutTheAgentTheStoredAnswerStillShows)
{
    answerRow(7, "2026-10-31", 1500);
    dlg.message(ui::Answer::Ok, "Trenutno niste spojeni na Cezih!");
    auto* w = open();
    EXPECT_EQ(count("HZZOInfoGlavarina"), 0);
    EXPECT_EQ(shownRows(w), QStringList{"1500"});
}

// Two rows carry RequestId 200, so the rows of RequestId 100 are not shown. The two rows are
// ordered by DatumDo, so February (1200) comes before March (1300), although they were inserted
// the other way round. The row with a null RequestId is ignored. The last row is made current, so
// the position is 1.
TEST_F(Capitation, TheLatestAnswerShowsItsPeriodsInOrderWithTheLastOneCurrent)
{
    heartbeat();
    answerRow(100, "2026-01-31", 900);
    answerRow(200, "2026-03-31", 1300);
    answerRow(200, "2026-02-28", 1200);
    answerRow(db::Value(), "2026-04-30", 1);  // names no answer: passed over
    auto* w = open();
    EXPECT_EQ(shownRows(w), (QStringList{"1200", "1300"}));
    EXPECT_EQ(w->Data1->position(), 1);
    EXPECT_FALSE(w->DBGrid1->columnVisible(0));
    EXPECT_FALSE(w->DBGrid1->columnVisible(1));
    EXPECT_TRUE(w->DBGrid1->columnVisible(2));

    // The companion's next answer shows at the next tick.
    answerRow(300, "2026-05-31", 1500);
    answerRow(300, "2026-04-30", 1400);
    answerRow(300, "2026-06-30", 1600);
    // After 4000 ms the grid is unchanged. Only when the clock reaches 5000 ms does the tick
    // reload, showing RequestId 300 sorted to 1400, 1500, 1600 with the cursor on the third row.
    pclock::advance(4000);
    EXPECT_EQ(shownRows(w), (QStringList{"1200", "1300"}));
    pclock::advance(1000);
    EXPECT_EQ(shownRows(w), (QStringList{"1400", "1500", "1600"}));
    EXPECT_EQ(w->Data1->position(), 2);
}

// The password match is exact. Another case, a shorter text or a leading space all keep the grid
// hidden. The fifth case unlocks even though it is not the password. Each round leaves through
// "povr", which must empty Text1, and reopens the window, which must hide the grid again.
TEST_F(Capitation, TheViewingLockOpensByThePasswordOrTheAdministratorsAtEachShowing)
{
    heartbeat();
    answerRow(7, "2026-10-31", 1500);
    core::state().viewPassword = "tajna";
    auto* w = open();
    EXPECT_FALSE(w->DBGrid1->isVisible());
    const struct {
        const char* typed;
        bool unlocks;
    } cases[] = {{"TAJNA", false}, {"tajn", false}, {" tajna", false}, {"tajna", true}, {"482604", true}};
    for (const auto& c : cases) {
        testsupport::typeInto(w, "Text1", c.typed);
        EXPECT_EQ(w->DBGrid1->isVisible(), c.unlocks) << c.typed;
        testsupport::chooseMenu(w, "povr");
        EXPECT_EQ(w->Text1->text(), "");
        open();
        EXPECT_FALSE(w->DBGrid1->isVisible());
    }
    // Without a password the grid is never hidden.
    testsupport::chooseMenu(w, "povr");
    core::state().viewPassword.clear();
    open();
    EXPECT_TRUE(w->DBGrid1->isVisible());
}

// The password dialog leaves no file in three cases: a Cancel at the question, two typed answers
// that differ ("Abc" and "abd"), or both inputs cancelled.
TEST_F(Capitation, ThePasswordFileIsWrittenOnceAndItsFirstNineteenCharactersUnlock)
{
    heartbeat();
    auto* w = open();
    const QString ask = "Želite li postaviti password za prikaz podataka info o glavarini i podataka o stanju "
                        "prihodovanja na stranici Razmjena podataka?";
    // Cancel at the question, a mismatch, and two empty answers leave no file.
    dlg.message(ui::Answer::Cancel, ask);
    testsupport::chooseMenu(w, "paszaprikpod");
    dlg.message(ui::Answer::Ok, ask).input("Abc", "Molim upišite password:").input("abd", "Molim ponovite password:");
    dlg.message(ui::Answer::Ok, "Niste ispravno ponovili password!");
    testsupport::chooseMenu(w, "paszaprikpod");
    dlg.message(ui::Answer::Ok, ask).inputCancel().inputCancel();
    testsupport::chooseMenu(w, "paszaprikpod");
    EXPECT_FALSE(QFile::exists(folder.file("prp.dll")));

    const QString password = "ŠifraZaPregledČ2026x";  // 20 characters
    // The repeat is typed in lower case and still counts as a match. The file then holds "123"
    // plus the lowercased password and CRLF, encoded in Windows-1250.
    dlg.message(ui::Answer::Ok, ask).input(password).input(password.toLower());
    testsupport::chooseMenu(w, "paszaprikpod");
    QFile f(folder.file("prp.dll"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), codec::toWin1250(u"123šifrazapregledč2026x\r\n"));
    EXPECT_EQ(core::state().viewPassword, "");  // in force from the next load

    // Once prp.dll exists, a second attempt only shows the refusal message and writes nothing.
    dlg.message(ui::Answer::Ok, "Password je već upisan - ne možete ga mijenjati (nazovite Pelko za promjenu)!");
    testsupport::chooseMenu(w, "paszaprikpod");

    // Reloading the practice data puts the stored password in force. The doctor's MBO is then
    // written again, so the reopened window passes the MBO check.
    core::loadPracticeData();
    testsupport::chooseMenu(w, "povr");
    core::state().practiceData[core::PracticeData::DoctorMbo] = "123456789";
    answerRow(7, "2026-10-31", 1500);
    open();
    EXPECT_FALSE(w->DBGrid1->isVisible());
    w->Text1->setText("šifrazapregledč2026x");  // pasted whole
    EXPECT_FALSE(w->DBGrid1->isVisible());
    testsupport::typeInto(w, "Text1", "šifrazapregledč2026");
    EXPECT_TRUE(w->DBGrid1->isVisible());
}

// The openers array is indexed by the cases' opener field. Code 1 goes back to the main window,
// code 5 to Opener<5>, and codes 0 and 6 both go to Opener<6>.
TEST_F(Capitation, BackShowsTheOpenerOfItsCodeAndEscDoesNothing)
{
    heartbeat();
    ui::Window* openers[] = {main, ui::window<Opener<5>>(), ui::window<Opener<6>>()};
    const struct {
        int gdrp;
        int opener;
    } cases[] = {{1, 0}, {5, 1}, {0, 2}, {6, 2}};
    for (const auto& c : cases) {
        // All openers are hidden first, so that afterwards exactly one being visible proves which
        // one the close button chose.
        for (ui::Window* o : openers) o->hide();
        auto* w = open(c.gdrp);
        testsupport::pressKey(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        testsupport::closeButton(w);
        // Closing the window must also reset gdrp to 0 and unload the receive component. Otherwise
        // the next case would start with the previous code or a loaded receiver.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(openers[i]->isVisible(), i == c.opener) << c.gdrp << " " << i;
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->gdrp(), 0);
        EXPECT_EQ(ui::loadedWindow<core::KovraReceive>(), nullptr);
    }
}

// The menu item first shows its notice. It then opens the window with code 1, hides the patient
// list and queues one request. Going back shows the main window, not the list that triggered it.
TEST_F(Capitation, ThePatientListsMenuItemOpensTheWindowAndBackGoesToTheMainWindow)
{
    heartbeat();
    patients::popispac::openOn(0, main);
    auto* list = ui::window<patients::popispac>();
    QAction* item = list->findChild<QAction*>("poststar55");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    dlg.message(ui::Answer::Ok,
                "Postotak starijih računa HZZO za svaki mjesec, odnosno u Info o glavarini u zadnjoj koloni Protetika "
                "vraća maksimalni iznos protetike kojeg možete ispostaviti u jednom mjesecu!\r\n"
                "Program će automatski prikazati stranicu Info o glavarini!");
    item->trigger();
    auto* w = ui::window<infoglav>();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w->gdrp(), 1);
    EXPECT_EQ(count("HZZOInfoGlavarina"), 1);
    main->hide();
    testsupport::chooseMenu(w, "povr");
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
