// The policy status window: its requests on activation, the two polls of the
// companion's answers, the countdown and what leaving writes into the register.
#include "core/state/sharedstate.h"
#include "insurance/statpol.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "reception/popisrows.h"
#include "support/companionstandin.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixed day the clock is set to; the activation test expects it as 2024-03-15 in both period
// columns of the policy request and as 15.03.24 in Text1(1), so changing it changes those
// expectations too.
const QDate today(2024, 3, 15);
// Default MBO handed to the window; it is the number written into both requests and the MB of the
// register row that patientRow adds by default.
const QString mbo = "123456789";

// Bare window named prijem that the policy window is opened from; the tests check that it is shown
// again once the policy window leaves.
class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("prijem") {}
};

// Each test starts from a reset shared state, the clock at 09:00 on today and one main window; the
// destructor removes the windows before it resets the clock and the state.
class PolicyStatus : public ::testing::Test {
protected:
    PolicyStatus()
    {
        // The reset comes first, so no value written by an earlier test survives into the practice
        // data set below.
        core::resetState();
        pclock::set(QDateTime(today, QTime(9, 0)));
        // Entry 27 of the shared practice data is filled before any window exists, so it is
        // already set when the policy window activates.
        core::state().practiceData[27] = QString("1234567");
        // The main window is made once per test; every open() shows the policy window from it.
        main = ui::window<MainWindow>();
    }
    ~PolicyStatus() override
    {
        ui::destroyAllWindows();
        pclock::reset();
        core::resetState();
    }
    // Hands the window number, surname, name and birth date before showing it; showing it from
    // main activates it, so the requests the tests read exist only once this returns.
    insurance::statpol* open(const QString& number = mbo)
    {
        w = ui::window<insurance::statpol>();
        w->handOver(number, "HORVAT", "IVAN", "04.05.1980");
        ui::openFrom(main, w);
        return w;
    }
    // Text of element i of the Label3 array: the tests read 0 to 6 for the patient information, 7
    // + 2k for the basic block's values with a caption at 8, 20 + 2k for the other block, and 31
    // for the countdown; for example k = 5 reads labels 17 and 30.
    QString label(int i) const { return w->ctl<QLabel>("Label3", i)->text(); }
    // Timers are looked up by object name, Timer1 to Timer3; the poll test ties Timer1 to the
    // patient-information answer and Timer2 to the policy answer.
    ui::Timer* timer(int i) const { return w->findChild<ui::Timer*>(QStringLiteral("Timer%1").arg(i)); }
    // The table name is pasted into the query, so only the fixed names used in these tests may be
    // passed.
    qint64 count(const QString& table) { return kovra.scalar("SELECT count(*) FROM " + table).toInt(); }

public:
    // The companion: the queue row of a request sent, and its answer received.
    void received(qint64 requestId, const QString& kind, qint64 answerId)
    {
        // Marks the request as sent by giving its queue row a network id, then adds an answer
        // carrying the same id: request 41 becomes NET41 in both rows, which links the answer, of
        // kind OK or NF here, and its answer id back to that request.
        const QString net = QStringLiteral("NET%1").arg(requestId);
        kovra.exec("UPDATE PorukeZaSlanje SET RequestId = ? WHERE IdentifikatorPoruke = ?", {net, requestId});
        kovra.exec("INSERT INTO PrimljenePoruke (RequestId, QueryResponseTypeCode, IdentifikatorOdgovora) "
                   "VALUES (?, ?, ?)",
                   {net, kind, answerId});
    }
    // Patient-information answer with the given policy number, which may be null, and one doctor
    // row per pair of doctor kind and code; an empty list writes no doctor rows.
    void info(qint64 answerId, const db::Value& number, const std::vector<std::pair<QString, QString>>& doctors)
    {
        kovra.exec("INSERT INTO OInfoOPacijentu (Id, BrojPolice) VALUES (?, ?)", {answerId, number});
        for (const auto& [kind, code] : doctors)
            kovra.exec("INSERT INTO OInfoOPacijentuLijecnik (IdentifikatorOdgovora, VrstaOdabranogLijecnika, "
                       "SifraLijecnika) VALUES (?, ?, ?)",
                       {answerId, kind, code});
    }
    // One policy row of an answer; its period always starts on 2024-01-01 and by default ends on
    // 2024-12-31, shown by the window as 01.01.2024 and 31.12.2024. Calls with one answer id add
    // several rows to that answer.
    void policy(qint64 answerId, const db::Value& type, const db::Value& number, const db::Value& status,
                const db::Value& to = db::Value("2024-12-31"), const db::Value& insurer = "HZZO")
    {
        kovra.exec("INSERT INTO OUpitOStatusuPolice (Id, TipPolice, BrojPolice, StatusPolice, TrajanjeOd, "
                   "TrajanjeDo, Osiguravatelj) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {answerId, type, number, status, "2024-01-01", to, insurer});
    }
    // Every request and answer gone: the next activation asks anew.
    void clearCompanion()
    {
        // Both the answer tables and the two request tables are emptied, so the next activation
        // finds no request of today and writes a new pair.
        for (const char* t : {"PorukeZaSlanje", "PrimljenePoruke", "OInfoOPacijentu", "OInfoOPacijentuLijecnik",
                              "OUpitOStatusuPolice", "UpitOStatusuPolice", "InfoOPacijentu"})
            kovra.exec(QStringLiteral("DELETE FROM ") + t);
    }

protected:
    // The register row of the patient.
    qint64 patientRow(const QString& number = mbo)
    {
        // Register row with known values in the fields leaving may write: insured-person number
        // 99999999999, the policy marked active with -1, doctors 7777777 and 8888888 and
        // Neprijeporan 0; a case that expects one of these unchanged shows that nothing was
        // written there.
        return receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"MB", number},
                                                 {"BrojOsigOsobe", "99999999999"}, {"Neprijeporan", 0},
                                                 {"PolicaAktivna", -1}, {"IzabraniDr", "7777777"},
                                                 {"IzabraniDent", "8888888"}});
    }
    db::Value popis(qint64 id, const QString& field)
    {
        // The field name is pasted into the query; only fixed column names are passed.
        return pelko.scalar("SELECT " + field + " FROM Popis WHERE ID = ?", {id});
    }

    // Declared first, so it is constructed before the scripted dialogs and both databases and
    // destroyed after them.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    db::Database kovra{"kovradb.mdb"};
    db::Database pelko{"Pelko.mdb"};
    MainWindow* main = nullptr;
    // Stays null until open() is called.
    insurance::statpol* w = nullptr;
};

TEST_F(PolicyStatus, ActivationWithoutARequestOfTodayWritesBothRequestsAndTheirQueueRows)
{
    open();
    // The new ids come from one sequence: the policy request is n, its queue row n + 1, the
    // patient-information request n + 2 and its queue row n + 3, as the queue rows below confirm.
    const qint64 n = w->policyRequestId();
    EXPECT_EQ(w->infoRequestId(), n + 2);
    // Both period columns hold today; the columns not filled stay null.
    EXPECT_EQ(kovra.rows("SELECT * FROM UpitOStatusuPolice"),
              (std::vector<std::vector<db::Value>>{{n, "IVAN", "HORVAT", "HZZOOsnovno", db::Value(), mbo, db::Value(),
                                                    "2024-03-15", "2024-03-15"}}));
    EXPECT_EQ(kovra.rows("SELECT * FROM InfoOPacijentu"),
              (std::vector<std::vector<db::Value>>{{n + 2, mbo, "IVAN", "HORVAT"}}));
    const auto queue = kovra.rows("SELECT ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke, Exception, "
                                  "RequestId, Prioritet FROM PorukeZaSlanje ORDER BY ID");
    ASSERT_EQ(queue.size(), 2u);
    // Each queue row names the request type and id, with version 1, status 0, no exception or
    // network id yet, and priority 8; received() later fills in the network id.
    EXPECT_EQ(queue[0], (std::vector<db::Value>{n + 1, "UpitOStatusuPolice", n, 1, 0, db::Value(), db::Value(), 8}));
    EXPECT_EQ(queue[1], (std::vector<db::Value>{n + 3, "InfoOPacijentu", n + 2, 1, 0, db::Value(), db::Value(), 8}));
    EXPECT_EQ(w->ctl<QLineEdit>("Text1(1)")->text(), "15.03.24");
    // The countdown starts at 60, and all three timers run from activation.
    EXPECT_EQ(label(31), "60");
    EXPECT_TRUE(timer(1)->isEnabled());
    EXPECT_TRUE(timer(2)->isEnabled());
    EXPECT_TRUE(timer(3)->isEnabled());
    // Activation writes no row into StatusPoruka.
    EXPECT_EQ(count("StatusPoruka"), 0);
}

TEST_F(PolicyStatus, RequestsOfTodayAreReused)
{
    open();
    const qint64 policyId = w->policyRequestId(), infoId = w->infoRequestId();
    // Leaving by the povr menu and showing the window again from main activates it a second time,
    // which is what each reopen below tests.
    testsupport::chooseMenu(w, "povr");
    // Both of today: nothing new.
    ui::openFrom(main, w);
    EXPECT_EQ(count("PorukeZaSlanje"), 2);
    EXPECT_EQ(w->policyRequestId(), policyId);
    EXPECT_EQ(w->infoRequestId(), infoId);
    // Without a later patient-information request, only that one is written.
    kovra.exec("DELETE FROM InfoOPacijentu");
    testsupport::chooseMenu(w, "povr");
    ui::openFrom(main, w);
    EXPECT_EQ(count("UpitOStatusuPolice"), 1);
    EXPECT_EQ(count("InfoOPacijentu"), 1);
    // The rewritten request takes a higher id than the deleted one.
    EXPECT_GT(w->infoRequestId(), infoId);
    // A period that starts on another day is not today's request.
    kovra.exec("UPDATE UpitOStatusuPolice SET PeriodOd = '2024-03-14'");
    testsupport::chooseMenu(w, "povr");
    ui::openFrom(main, w);
    EXPECT_EQ(count("UpitOStatusuPolice"), 2);
    EXPECT_EQ(count("InfoOPacijentu"), 2);
}

TEST_F(PolicyStatus, PollsShowTheAnswersAndStopOnTheirOwnConditions)
{
    // Each case writes answers for the two request ids and states what the labels show and which
    // polls still run five seconds later.
    struct Case {
        const char* name;
        std::function<void(PolicyStatus&, qint64 policyId, qint64 infoId)> answers;
        QStringList info;    // Label3(0..6)
        QStringList basic;   // the basic block's values
        QStringList other;   // the other block's values
        // Whether Timer1 and Timer2 are expected to be still enabled.
        bool infoPolling, policyPolling;
    } cases[] = {
        {"not found", [](PolicyStatus& t, qint64 p, qint64 i) { t.received(p, "NF", 0); t.received(i, "NF", 0); },
         {"NEOSIGURAN", "", "", "", "", "", ""}, {"", "", "NEAKTIVNA", "", "", ""}, {"", "", "", "", "", ""}, true, true},
        {"no doctor rows", [](PolicyStatus& t, qint64, qint64 i) { t.received(i, "OK", 50); t.info(50, "012/345", {}); },
         {"", "", "", "", "", "", ""}, {"", "", "", "", "", ""}, {"", "", "", "", "", ""}, true, true},
        {"four doctors",
         [](PolicyStatus& t, qint64, qint64 i) {
             // With four doctor kinds only the first three pairs fit into labels 1 to 6, so the
             // fourth is not shown; of these cases this answer alone stops the patient-information
             // poll.
             t.received(i, "OK", 51);
             t.info(51, "012/345", {{"IzabraniStomatolog", "1234567"}, {"IzabraniGinekolog", "2"},
                                    {"IzabraniLijecnik", "3"}, {"IzabraniPedijatar", "4"}});
         },
         {"012/345", "IzabraniStomatolog", "1234567", "IzabraniGinekolog", "2", "IzabraniLijecnik", "3"},
         {"", "", "", "", "", ""}, {"", "", "", "", "", ""}, false, true},
        {"no general practitioner",
         [](PolicyStatus& t, qint64, qint64 i) { t.received(i, "OK", 52); t.info(52, db::Value(), {{"IzabraniStomatolog", "9"}}); },
         {"", "IzabraniStomatolog", "9", "", "", "", ""}, {"", "", "", "", "", ""}, {"", "", "", "", "", ""}, true, true},
        {"supplementary alone",
         [](PolicyStatus& t, qint64 p, qint64) { t.received(p, "OK", 60); t.policy(60, "Dopunsko", "1234", "Aktivna"); },
         {"", "", "", "", "", "", ""}, {"", "", "", "", "", ""},
         {"Dopunsko", "1234", "Aktivna", "01.01.2024", "31.12.2024", "HZZO"}, true, true},
        {"two basic rows and a supplementary",
         [](PolicyStatus& t, qint64 p, qint64) {
             // Of two basic rows the active one is shown although the inactive one came first, the
             // supplementary row goes to the other block with its null status, end and insurer
             // shown empty, and of these cases this answer alone stops the policy poll.
             t.received(p, "OK", 61);
             t.policy(61, "Osnovno", "1/1", "Neaktivna");
             t.policy(61, "Dopunsko", "5678", db::Value(), db::Value(), db::Value());
             t.policy(61, "Osnovno", "12/345", "Aktivna");
         },
         {"", "", "", "", "", "", ""}, {"Osnovno", "12/345", "Aktivna", "01.01.2024", "31.12.2024", "HZZO"},
         {"Dopunsko", "5678", "", "01.01.2024", "", ""}, true, false},
        {"basic in other letters is another policy",
         [](PolicyStatus& t, qint64 p, qint64) { t.received(p, "OK", 62); t.policy(62, "OSNOVNO", "1/2", "Aktivna"); },
         {"", "", "", "", "", "", ""}, {"", "", "", "", "", ""},
         {"OSNOVNO", "1/2", "Aktivna", "01.01.2024", "31.12.2024", "HZZO"}, true, true},
    };
    // For a not-found answer to both requests the first label shows NEOSIGURAN and the basic
    // status NEAKTIVNA while both polls go on; a basic type spelt in capitals lands in the other
    // block.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without requests, so open() writes a fresh pair whose ids the answers
        // use.
        clearCompanion();
        open();
        c.answers(*this, w->policyRequestId(), w->infoRequestId());
        pclock::advance(5000);  // both polls have ticked
        for (int i = 0; i < 7; ++i) EXPECT_EQ(label(i), c.info[i]) << i;
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(label(7 + 2 * k), c.basic[k]) << k;
            EXPECT_EQ(label(20 + 2 * k), c.other[k]) << k;
        }
        EXPECT_EQ(timer(1)->isEnabled(), c.infoPolling);
        EXPECT_EQ(timer(2)->isEnabled(), c.policyPolling);
        EXPECT_EQ(label(8), "Tip police");  // the captions stay
        // Leaving before the next case, so that its open() activates the window anew.
        testsupport::chooseMenu(w, "povr");
    }
}

TEST_F(PolicyStatus, TheStandInForTryingByHandAnswersBothRequests)
{
    QFile script(PELKO_TEST_DATA "/../tools/kovrastandin/accept-all.json");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn standIn(folder, script.readAll(), {.pollMs = 100});
    ASSERT_TRUE(standIn.isReady());
    open();
    // Each queue row is taken and answered, the answer rows written first.
    for (const qint64 queueRow : {w->policyRequestId() + 1, w->infoRequestId() + 1})
        ASSERT_TRUE(standIn.waitForLine(QString("taken %1 ").arg(queueRow), 120000))
            << standIn.lines().join("\n").toStdString();
    pclock::advance(5000);  // both polls have ticked
    // The expectations show what the script answers: two doctor pairs with the last pair empty,
    // and a basic and a supplementary policy whose period starts and ends today.
    const QStringList info{mbo, "IzabraniStomatolog", "1234565", "IzabraniLijecnik", "7654328", "", ""};
    const QStringList basic{"Osnovno", mbo, "Aktivna", "15.03.2024", "15.03.2024", "HZZO"};
    const QStringList other{"Dopunsko", "12345678", "Aktivna", "15.03.2024", "15.03.2024", "HZZO"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(label(i), info[i]) << i;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(label(7 + 2 * k), basic[k]) << k;
        EXPECT_EQ(label(20 + 2 * k), other[k]) << k;
    }
    // Both answers are whole: the polls stop.
    EXPECT_FALSE(timer(1)->isEnabled());
    EXPECT_FALSE(timer(2)->isEnabled());
}

TEST_F(PolicyStatus, CountdownLeavesAfterTwelveTicksAndHoldsWhileTicked)
{
    open();
    for (int tick = 1; tick <= 11; ++tick) {
        // Each advance of 5100 ms lowers the countdown by 5; after the eleventh it shows 60 - 55 =
        // 5 and the window is still shown.
        pclock::advance(5100);
        EXPECT_EQ(label(31), QString::number(60 - 5 * tick));
    }
    EXPECT_TRUE(w->isVisible());
    // The twelfth advance brings it to zero: the window leaves, main is shown and all three timers
    // stop.
    pclock::advance(5100);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(timer(1)->isEnabled() || timer(2)->isEnabled() || timer(3)->isEnabled());

    ui::openFrom(main, w);
    // Ticking Check1 holds the countdown: twenty advances leave the window open with the label at
    // 30.
    testsupport::press(w, "Check1");
    for (int tick = 0; tick < 20; ++tick) pclock::advance(5100);
    EXPECT_EQ(label(31), "30");
    EXPECT_TRUE(w->isVisible());
    // Unticked, the countdown goes on from 30: five advances bring it to 5, and the sixth leaves.
    testsupport::press(w, "Check1");
    for (int tick = 0; tick < 5; ++tick) pclock::advance(5100);
    EXPECT_TRUE(w->isVisible());
    pclock::advance(5100);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PolicyStatus, LeavingWritesOnlyWhatHasArrived)
{
    struct Case {
        const char* name;
        QString number;
        std::function<void(PolicyStatus&, qint64 policyId, qint64 infoId)> answers;
        // Only the listed fields are checked after leaving; the others may hold anything.
        std::vector<std::pair<QString, db::Value>> expected;  // fields after leaving
    } cases[] = {
        {"no answer", mbo, [](PolicyStatus&, qint64, qint64) {},
         {{"PolicaAktivna", -1}, {"IzabraniDr", "7777777"}, {"IzabraniDent", "8888888"}, {"DatumProvjere", db::Value()}}},
        {"policy only", mbo,
         [](PolicyStatus& t, qint64 p, qint64) {
             t.received(p, "OK", 70);
             // Basic number 12/345 is expected as 01200000345, the part before the slash padded to
             // 012 and the part after it to 00000345; supplementary number 1234 is expected as
             // 00001234, with its end date copied and Dopunsko set to -1.
             t.policy(70, "Osnovno", "12/345", "Aktivna");
             t.policy(70, "Dopunsko", "1234", "Aktivna", "2025-06-30");
         },
         {{"BrojOsigOsobe", "01200000345"}, {"PolicaAktivna", -1}, {"BrojIskDop", "00001234"},
          {"IskDopVrijediDo", "2025-06-30"}, {"Dopunsko", -1}, {"IzabraniDr", "7777777"},
          {"IzabraniDent", "8888888"}, {"Neprijeporan", 0}, {"DatumProvjere", "2024-03-15"}}},
        {"inactive policy without a slash", mbo,
         [](PolicyStatus& t, qint64 p, qint64) { t.received(p, "OK", 71); t.policy(71, "Osnovno", "12345", "Neaktivna"); },
         {{"BrojOsigOsobe", "99999999999"}, {"PolicaAktivna", 0}, {"DatumProvjere", "2024-03-15"}}},
        {"doctors", mbo,
         [](PolicyStatus& t, qint64, qint64 i) {
             // A doctor answer writes both doctors' codes and sets Neprijeporan to -1, while the
             // policy flag stays as it was.
             t.received(i, "OK", 72);
             t.info(72, "1/1", {{"IzabraniLijecnik", "1234567"}, {"IzabraniStomatolog", "5555555"}});
         },
         {{"Neprijeporan", -1}, {"IzabraniDr", "1234567"}, {"IzabraniDent", "5555555"}, {"PolicaAktivna", -1},
          {"DatumProvjere", "2024-03-15"}}},
        {"not found", mbo,
         [](PolicyStatus& t, qint64 p, qint64 i) { t.received(p, "NF", 0); t.received(i, "NF", 0); },
         {{"Neprijeporan", 0}, {"IzabraniDr", ""}, {"IzabraniDent", db::Value()}, {"PolicaAktivna", 0},
          {"DatumProvjere", "2024-03-15"}}},
        {"empty MBO", "",
         [](PolicyStatus& t, qint64 p, qint64) { t.received(p, "NF", 0); },
         {{"PolicaAktivna", -1}, {"DatumProvjere", db::Value()}}},
        {"MBO with an apostrophe", "12'4",
         [](PolicyStatus& t, qint64 p, qint64) { t.received(p, "NF", 0); },
         {{"PolicaAktivna", -1}, {"DatumProvjere", db::Value()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Register and companion tables are both emptied, so each case has one fresh patient and a
        // fresh pair of requests.
        pelko.exec("DELETE FROM Popis");
        clearCompanion();
        const qint64 id = patientRow();
        patientRow("");  // a patient without an MBO is never the one
        // An empty MBO and one with an apostrophe are expected to write nothing on leaving: no
        // check date, and the policy flag unchanged.
        open(c.number);
        c.answers(*this, w->policyRequestId(), w->infoRequestId());
        // Enough time for both polls to have read the answers before leaving.
        pclock::advance(5000);
        // Escape leaves the window, and leaving is when the register is written.
        testsupport::pressKey(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(main->isVisible());
        for (const auto& [field, value] : c.expected) {
            const db::Value got = popis(id, field);
            // Nullness is compared on its own, so a null field is told apart from an empty one, as
            // the not-found case needs for IzabraniDent and IzabraniDr.
            EXPECT_EQ(got.isNull(), value.isNull()) << field.toStdString();
            EXPECT_EQ(got.toString(), value.toString()) << field.toStdString();
        }
        // The second patient, whose MB is empty, gets no check date in any case.
        EXPECT_TRUE(pelko.scalar("SELECT DatumProvjere FROM Popis WHERE MB = ''").isNull());
    }
}

TEST_F(PolicyStatus, SixTypedDigitsBecomeADateAndAWrongDateWritesNoRequest)
{
    open();
    // Six typed digits are shown as dd.mm.yy.
    testsupport::typeInto(w, "Text1(1)", "150318");
    EXPECT_EQ(w->ctl<QLineEdit>("Text1(1)")->text(), "15.03.18");
    // A date with one-digit day and month parts stays as typed.
    testsupport::typeInto(w, "Text1(2)", "15.3.18");
    EXPECT_EQ(w->ctl<QLineEdit>("Text1(2)")->text(), "15.3.18");
    testsupport::typeInto(w, "Text1(2)", "31.02.18");
    // 31 February is no day; the message is scripted for the press below, which must then write no
    // policy request.
    dialogs.message(ui::Answer::Ok, "Neispravno upisan datum!");
    const qint64 before = count("UpitOStatusuPolice");
    testsupport::press(w, "Command2");
    EXPECT_EQ(count("UpitOStatusuPolice"), before);
}

}  // namespace
