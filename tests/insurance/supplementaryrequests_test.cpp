// The supplementary insurers' requests from the co-payment window: the policy query
// and its answers, the authorization and the cancellation, with the answers written
// into the companion's database as the companion writes them.
#include "copayfixture.h"

#include "core/companion/agent.h"
#include "platform/paths.h"
#include "platform/ui/timer.h"
#include "support/companionstandin.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace copaytest {
namespace {

using testsupport::press;

// Each test starts with two patients: patient A with visit 1 on 31.08.17 and procedure OA001, and
// patient B whose visit row 2 is written directly. The heartbeat is 5 s old, and practice data 13
// holds the value that ends each authorization request row.
class SupplementaryRequests : public CoPaymentTest {
public:
    SupplementaryRequests()
    {
        // On the main computer the heartbeat's age is checked: 5 s passes, 23 s is refused, as the
        // refusal cases show.
        paths::testing::setMainComputer(true);
        heartbeat(5);
        patientA = addPatient({{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"MB", "123456789"}, {"OIB", "12345678903"}});
        patientB = addPatient({{"Prezime", "KOVAČ"}, {"Ime", "ANA"}, {"MB", "987654321"}, {"OIB", "98765432106"}});
        visit(QString::number(patientA), "31.08.17", {"OA001"});
        reception::writeVisitFields(pelko, 2, {{"Prezime", "KOVAČ"}, {"Ime", "ANA"}, {"ID", QString::number(patientB)},
                                               {"Datum", "31.08.17"}});
        core::state().practiceData[13] = QString("0512345");
    }
    // Resets the path overrides so the main-computer flag does not carry into other tests.
    ~SupplementaryRequests() override { paths::testing::reset(); }

    // The heartbeat file, written that many seconds ago; -1: none.
    void heartbeat(int secondsAgo)
    {
        // Removed first, so -1 leaves no file at all and a larger age never sees an older file.
        QFile::remove(core::heartbeatFileName);
        if (secondsAgo < 0) return;
        folder.write(core::heartbeatFileName, "x");
        QFile f(folder.file(core::heartbeatFileName));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Backdated on pclock, the clock the tests advance, so the age is counted on the same time
        // base as the poll ticks.
        ASSERT_TRUE(f.setFileTime(pclock::now().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    }
    // Opens the companion's database afresh on each call and reads from it.
    Rows kovra(const QString& sql, const db::Params& params = {})
    {
        db::Database d("kovradb.mdb");
        return d.rows(sql, params);
    }
    void kovraExec(const QString& sql, const db::Params& params = {})
    {
        db::Database d("kovradb.mdb");
        d.exec(sql, params);
    }
    // The highest ID is taken as the request the window just wrote, so the caller must not insert
    // rows in between.
    qint64 lastRequest(const QString& table) { return kovra("SELECT max(ID) FROM " + table)[0][0].toInt(); }
    // The companion's answer to a policy query: valid or not, and its policy rows.
    void policyAnswer(qint64 request, bool valid, const std::vector<std::pair<db::Value, db::Value>>& policies)
    {
        db::Database d("kovradb.mdb");
        d.exec("UPDATE PorukeZaSlanje SET RequestId = 'R1' WHERE IdentifikatorPoruke = ?", {request});
        d.exec("INSERT INTO IO_O_DohvatiOthers (ID_Poruke, PolicaValjana) VALUES (?, ?)", {request, valid});
        // Policy rows point at the answer's own row id, not at the request id.
        const qint64 answer = d.lastInsertRowId();
        for (const auto& [number, kind] : policies)
            d.exec("INSERT INTO IO_O_DohvatiOthers_Police (IDOdgovora, BrojPolice, VrstaPolice) VALUES (?, ?, ?)",
                   {answer, number, kind});
    }
    // Label3 carries every status and refusal text the tests check.
    QString status() const { return w->ctl<QLabel>("Label3")->text(); }
    // An enabled timer means a poll is running: Timer1 for the policy, Timer2 for the
    // authorization and Timer3 for the cancellation, in these tests.
    bool timer(const char* name) const { return w->findChild<ui::Timer*>(name)->isEnabled(); }
    // The column name is pasted into the SQL, so only names chosen by the test go here.
    db::Value popis(qint64 id, const QString& column)
    {
        return pelko.scalar("SELECT " + column + " FROM Popis WHERE ID = ?", {id});
    }
    db::Value visitField(qint64 br, const QString& column)
    {
        return pelko.scalar("SELECT " + column + " FROM Pelko WHERE Br = ?", {br});
    }

    // Row ids from addPatient; popis() and the visit rows look patients up by these.
    qint64 patientA = 0, patientB = 0;
};

// ---- the policy query ----

TEST_F(SupplementaryRequests, PolicyQueryWritesTheRequestAndTheQueueRow)
{
    open();
    // Boxes 4 and 5, the status and Check1 are set to stale values, to show that sending a query
    // clears them.
    type("Text1(4)", "x");
    type("Text1(5)", "y");
    w->ctl<QLabel>("Label3")->setText("staro");
    w->ctl<QCheckBox>("Check1")->setChecked(true);
    // Button 0 is the insurer with code 01808435.
    press(w, "Command3(0)");
    const qint64 id = lastRequest("IO_DohvatiOthers");
    // The date column stays null when the query is for the visit's own day.
    EXPECT_EQ(kovra("SELECT * FROM IO_DohvatiOthers"), (Rows{{id, "01808435", "12345678903", db::Value()}}));
    const Rows queue = kovra("SELECT * FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    // Version 1 and status 30 are written with the queue row, and the queue row carries the
    // request's ID in its third column.
    EXPECT_EQ(queue[0], (std::vector<db::Value>{core::state().lastCounterValue, "IO_DohvatiOthers", id, 1, 30,
                                                db::Value(), db::Value(), db::Value()}));
    // Label4 holds the id of the request the poll waits for.
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), QString::number(id));
    EXPECT_EQ(box(4), "");
    EXPECT_EQ(box(5), "");
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(timer("Timer1"));

    // A visit of another day asks for the policy on that day.
    type("Text1(8)", "30.08.17");
    // Button 6, insurer 03796795, with the date box set to a day other than the visit's.
    press(w, "Command3(6)");
    const qint64 second = lastRequest("IO_DohvatiOthers");
    EXPECT_EQ(kovra("SELECT * FROM IO_DohvatiOthers WHERE ID = ?", {second}),
              (Rows{{second, "03796795", "12345678903", "30.08.17"}}));
    // A date other than the visit's is written into the request and switches the message type to
    // the NaDan form.
    EXPECT_EQ(kovra("SELECT TipPoruke, StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {second}),
              (Rows{{"IO_DohvatiOthersNaDan", 30}}));
}

TEST_F(SupplementaryRequests, PolicyQueryRefusals)
{
    const QString noPermission = "Trenutno nemate dozvolu za rad na sustavu.\r\nKliknite na Servis-Spoj na Cezih (s "
                                 "početne stranice) na računalu doktora!";
    struct Case {
        const char* name;
        QString oib;
        int heartbeatAge;
        bool mainComputer;
        bool anyConnect;
        QString date;
        QString message;  // empty: sent
    };
    // Refused: an OIB that is not 11 digits; a heartbeat 23 s old on the main computer; no
    // heartbeat elsewhere; a date that does not exist (31.02). An hour-old heartbeat away from the
    // main computer is accepted, and so is AnyConnect with no heartbeat at all.
    const std::vector<Case> cases{
        {"OIB of 10 digits", "1234567890", 5, true, false, "31.08.17",
         "Nije upisan ili je neispravan OIB za pacijenta IVAN HORVAT"},
        {"heartbeat 23 s old on the main computer", "12345678903", 23, true, false, "31.08.17", noPermission},
        {"no heartbeat", "12345678903", -1, false, false, "31.08.17", noPermission},
        {"heartbeat an hour old elsewhere", "12345678903", 3600, false, false, "31.08.17", {}},
        {"AnyConnect and no heartbeat", "12345678903", -1, true, true, "31.08.17", {}},
        {"date box without a date", "12345678903", 5, true, false, "31.02.17",
         "Neispravno upisan datum - mora biti u formatu dd.mm.gg (npr. 31.12.08)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the count below shows only this case's request.
        kovraExec("DELETE FROM IO_DohvatiOthers");
        heartbeat(c.heartbeatAge);
        paths::testing::setMainComputer(c.mainComputer);
        core::state().anyConnectPresent = c.anyConnect;
        open(c.oib);
        type("Text1(8)", c.date);
        // The expected message is queued before the press; pending() at 0 afterwards shows it was
        // shown.
        if (!c.message.isEmpty()) dialogs.message(ui::Answer::Ok, c.message);
        press(w, "Command3(2)");
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(kovra("SELECT count(*) FROM IO_DohvatiOthers")[0][0].toInt(), c.message.isEmpty() ? 1 : 0);
        // Windows are destroyed so each case opens a fresh window with its own OIB.
        ui::destroyAllWindows();
    }
}

TEST_F(SupplementaryRequests, PolicyAnswers)
{
    struct Case {
        const char* name;
        std::function<void(SupplementaryRequests*, qint64)> answer;
        QString status;
        bool found;         // the card and the code filled, the register written
        bool pollGoesOn;
    };
    // Only the first policy is shown and stored. A row with a null number counts as no policy. A
    // null kind drops the "Tip police" part. An exception text becomes the status. With no answer
    // the poll keeps going, and with the queue row gone it stops silently.
    const std::vector<Case> cases{
        {"invalid policy", [](auto* t, qint64 id) { t->policyAnswer(id, false, {}); }, "Polica je nevažeća!", false,
         false},
        {"no policy", [](auto* t, qint64 id) { t->policyAnswer(id, true, {}); }, "Nema police!", false, false},
        {"a policy row without a number",
         [](auto* t, qint64 id) { t->policyAnswer(id, true, {{db::Value(), "DOP"}}); }, "Nema police!", false, false},
        {"two policies: the first",
         [](auto* t, qint64 id) { t->policyAnswer(id, true, {{"P-100", "DOP"}, {"P-200", "OSN"}}); },
         "Broj police: P-100   Tip police: DOP", true, false},
        {"a Null kind", [](auto* t, qint64 id) { t->policyAnswer(id, true, {{"P-100", db::Value()}}); },
         "Broj police: P-100", true, false},
        {"an exception",
         [](auto* t, qint64 id) {
             t->kovraExec("UPDATE PorukeZaSlanje SET Exception = 'Greška veze' WHERE IdentifikatorPoruke = ?", {id});
         },
         "Greška veze", false, false},
        {"no answer yet", [](auto*, qint64) {}, "", false, true},
        {"queue row missing", [](auto* t, qint64) { t->kovraExec("DELETE FROM PorukeZaSlanje"); }, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The patient's and the visit's supplementary fields are reset, because the found case
        // writes them and the next case must start empty.
        pelko.exec("UPDATE Popis SET Dopunsko = 0, BrojIskDop = NULL, DopOsiguravatelj = NULL, IskDopVrijediDo = NULL");
        pelko.exec("UPDATE Pelko SET Dopunsko = NULL");
        heartbeat(5);
        open();
        // Button 1 is insurer 00253359, whose short code TRI goes into the register.
        press(w, "Command3(1)");
        // The answer is written after the request and before the tick, so a single poll sees it.
        c.answer(this, lastRequest("IO_DohvatiOthers"));
        pclock::advance(7000);  // the poll's tick
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(timer("Timer1"), c.pollGoesOn);
        EXPECT_EQ(w->ctl<QPushButton>("Command4")->isEnabled(), c.found);
        EXPECT_EQ(box(5), c.found ? "P-100" : "");
        EXPECT_EQ(box(4), c.found ? "00253359" : "");
        EXPECT_EQ(visitField(1, "Dopunsko").toString(), c.found ? "P-100" : "");
        EXPECT_EQ(popis(patientA, "Dopunsko").toBool(), c.found);
        EXPECT_EQ(popis(patientA, "BrojIskDop").toString(), c.found ? "P-100" : "");
        EXPECT_EQ(popis(patientA, "DopOsiguravatelj").toString(), c.found ? "TRI" : "");
        // The policy's valid-until date is the visit's date, 31.08.17, here.
        EXPECT_EQ(popis(patientA, "IskDopVrijediDo").toDate(), c.found ? QDate(2017, 8, 31) : QDate());
        // Patient B is never touched by an answer to patient A's request.
        EXPECT_FALSE(popis(patientB, "Dopunsko").toBool());
        ui::destroyAllWindows();
    }
}

// A second button press replaces the awaited request. An answer to the first is ignored and the
// poll keeps running on the id now in Label4.
TEST_F(SupplementaryRequests, ASecondButtonReplacesTheFirstRequest)
{
    open();
    press(w, "Command3(0)");
    const qint64 first = lastRequest("IO_DohvatiOthers");
    press(w, "Command3(3)");
    const qint64 second = lastRequest("IO_DohvatiOthers");
    policyAnswer(first, true, {{"P-1", "DOP"}});
    // provjerapolice runs one poll directly, without advancing the clock.
    w->provjerapolice();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(timer("Timer1"));
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), QString::number(second));
    policyAnswer(second, true, {{"M-2", "DOP"}});
    w->provjerapolice();
    EXPECT_EQ(status(), "Broj police: M-2   Tip police: DOP");
    // Button 3's code 01165011 and its short code MER go into the window and the register.
    EXPECT_EQ(box(4), "01165011");
    EXPECT_EQ(popis(patientA, "DopOsiguravatelj").toString(), "MER");
}

// Escape closes A's window but the request stays pending. The window is then reopened on B's visit
// with B's OIB.
TEST_F(SupplementaryRequests, ALateAnswerGoesToThePatientItWasAskedFor)
{
    open();
    press(w, "Command3(0)");
    const qint64 id = lastRequest("IO_DohvatiOthers");
    testsupport::pressKey(w, Qt::Key_Escape);
    // Another patient's visit, and the co-payment window opened for her.
    ASSERT_TRUE(main->data()->setBookmark(2));
    core::state().patientData[core::PatientData::Oib] = QString("98765432106");
    ui::openFrom(main, w);
    ASSERT_EQ(box(0), "KOVAČ");
    policyAnswer(id, true, {{"P-100", "DOP"}});
    // The answer is stored for patient A and visit 1 and its status is shown. B's boxes stay empty
    // and Command4 stays disabled.
    w->provjerapolice();  // the companion's reply
    EXPECT_EQ(status(), "Broj police: P-100   Tip police: DOP");
    EXPECT_EQ(box(5), "");
    EXPECT_EQ(box(4), "");
    EXPECT_FALSE(w->ctl<QPushButton>("Command4")->isEnabled());
    EXPECT_EQ(visitField(1, "Dopunsko").toString(), "P-100");
    EXPECT_EQ(visitField(2, "Dopunsko").toString(), "");
    EXPECT_EQ(popis(patientA, "BrojIskDop").toString(), "P-100");
    EXPECT_TRUE(popis(patientB, "BrojIskDop").isNull());
    EXPECT_FALSE(popis(patientB, "Dopunsko").toBool());
}

// ---- the authorization ----

class Authorization : public SupplementaryRequests {
protected:
    // The window after a policy found for the patient.
    void policyFound()
    {
        // Button 0 and policy C-123456789; Command4 being enabled is the precondition for every
        // authorization test.
        open();
        press(w, "Command3(0)");
        policyAnswer(lastRequest("IO_DohvatiOthers"), true, {{"C-123456789", "DOP"}});
        w->provjerapolice();
        ASSERT_TRUE(w->ctl<QPushButton>("Command4")->isEnabled());
    }
    void authorizationAnswer(qint64 request, bool authorized, const db::Value& code)
    {
        kovraExec("INSERT INTO IO_O_Autorizacija (ID_Poruke, Autoriziran, AutorizacijskiKod) VALUES (?, ?, ?)",
                  {request, authorized, code});
    }
    int authorizationRows() { return int(kovra("SELECT count(*) FROM IO_Autorizacija")[0][0].toInt()); }
};

TEST_F(Authorization, OnlyForTheLastSevenDays)
{
    // The clock's today is 31.08.17. 24.08 is seven days back and passes; 23.08 is eight and is
    // refused; 01.09 lies in the future.
    const std::vector<std::pair<QString, QString>> cases{
        {"24.08.17", {}},
        {"23.08.17", "Ne može se autorizirati posjeta starija od 7 dana!"},
        {"01.09.17", "Ne može se autorizirati posjeta s datumom većim od današnjeg!"},
        {"31.08.17", {}},
    };
    policyFound();
    int sent = 0;
    for (const auto& [date, message] : cases) {
        SCOPED_TRACE(qPrintable(date));
        type("Text1(8)", date);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        // autorizacija is called directly, and sent counts the requests that should exist by now.
        w->autorizacija();
        if (message.isEmpty()) ++sent;
        EXPECT_EQ(authorizationRows(), sent);
    }
}

TEST_F(Authorization, RequestPollAndAnswers)
{
    policyFound();
    press(w, "Command4");
    const qint64 id = lastRequest("IO_Autorizacija");
    EXPECT_EQ(kovra("SELECT * FROM IO_Autorizacija"),
              (Rows{{id, "01808435", "12345678903", "C-123456789", "2017-08-31", 10.0, 1, "0512345"}}));
    EXPECT_EQ(kovra("SELECT TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke FROM PorukeZaSlanje WHERE "
                    "TipPoruke = 'IO_Autorizacija'"),
              (Rows{{"IO_Autorizacija", id, 1, 30}}));
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), QString::number(id));
    // While the authorization is pending Command4 is off, the policy poll stops and Timer2 polls.
    EXPECT_FALSE(w->ctl<QPushButton>("Command4")->isEnabled());
    EXPECT_FALSE(timer("Timer1"));
    EXPECT_TRUE(timer("Timer2"));

    pclock::advance(7000);
    EXPECT_TRUE(timer("Timer2"));  // no answer yet
    authorizationAnswer(id, true, "AUT-77");
    pclock::advance(7000);
    EXPECT_FALSE(timer("Timer2"));
    // An authorized answer ticks Check1, puts the code into box 9 and leaves the policy status in
    // place.
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(box(9), "AUT-77");
    EXPECT_EQ(status(), "Broj police: C-123456789   Tip police: DOP");

    // Stored with the entry, without the question about a missing authorization.
    press(w, "Command1");
    // The code travels with the stored entry into the Autorizacija column.
    EXPECT_EQ(pelko.scalar("SELECT Autorizacija FROM SudjelovanjePacijenata").toString(), "AUT-77");
}

TEST_F(Authorization, RefusedOrWithoutCode)
{
    // "X" comes with authorized false, while the null code comes with authorized true. Both are
    // refused, so a code is required as well as the flag.
    for (const db::Value& code : {db::Value("X"), db::Value()}) {
        policyFound();
        kovraExec("DELETE FROM IO_Autorizacija");
        press(w, "Command4");
        const qint64 id = lastRequest("IO_Autorizacija");
        authorizationAnswer(id, code.isNull(), code);
        w->provjerautoriz();
        EXPECT_EQ(status(), "Nije autorizirano!");
        EXPECT_FALSE(w->ctl<QCheckBox>("Check1")->isChecked());
        EXPECT_EQ(box(9), "");
        ui::destroyAllWindows();
    }
}

// An answered request with the same OIB and day gives its code at once, with no new row or queue
// entry and no poll.
TEST_F(Authorization, AnEarlierCodeForTheSameDayIsReused)
{
    // The earliest request for this OIB and day was answered with a code.
    kovraExec("INSERT INTO IO_Autorizacija (PacijentOIB, DatumTroska) VALUES ('12345678903', '2017-08-31')");
    authorizationAnswer(lastRequest("IO_Autorizacija"), true, "STARI");
    policyFound();
    const int queued = int(kovra("SELECT count(*) FROM PorukeZaSlanje")[0][0].toInt());
    press(w, "Command4");
    EXPECT_EQ(box(9), "STARI");
    EXPECT_EQ(authorizationRows(), 1);
    EXPECT_EQ(kovra("SELECT count(*) FROM PorukeZaSlanje")[0][0].toInt(), queued);
    EXPECT_TRUE(w->ctl<QPushButton>("Command4")->isEnabled());
    EXPECT_FALSE(timer("Timer2"));
}

// Only the later of the two rows has an answer, and the earliest is unanswered. A new request is
// sent (three rows) and polled instead of reusing the later code.
TEST_F(Authorization, AnUnansweredEarliestRequestIsAskedAgain)
{
    kovraExec("INSERT INTO IO_Autorizacija (PacijentOIB, DatumTroska) VALUES ('12345678903', '2017-08-31')");
    kovraExec("INSERT INTO IO_Autorizacija (PacijentOIB, DatumTroska) VALUES ('12345678903', '2017-08-31')");
    authorizationAnswer(lastRequest("IO_Autorizacija"), true, "KASNIJI");
    policyFound();
    press(w, "Command4");
    EXPECT_EQ(box(9), "");
    EXPECT_EQ(authorizationRows(), 3);
    EXPECT_TRUE(timer("Timer2"));
}

// ---- the cancellation ----

class Cancellation : public SupplementaryRequests {
protected:
    // Inserts a co-payment row for patient A on 28.08.2017 with the given Iznos, DopOs and insurer
    // code, and returns its ID.
    qint64 row(const db::Value& paid, const db::Value& insurer, const QString& insurerCode = "01808435")
    {
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, Prezime, Ime, MB, BrojKonvencije, SifraDZO, "
                   "BrojIskDopOs, Iznos, DopOs, Postupak, OIB, Autorizacija) VALUES (?, '2017-08-28', 'HORVAT', "
                   "'IVAN', '123456789', '', ?, 'C-1', ?, ?, 'OA001', '12345678903', 'AUT-1')",
                   {patientA, insurerCode, paid, insurer});
        return pelko.lastInsertRowId();
    }
    // The confirmation the window asks before cancelling, built from the row's name and date.
    const QString question = "Želite li stornirati autorizaciju za pacijenta IVAN HORVAT od 28.08.2017?";
};

TEST_F(Cancellation, RefusedRows)
{
    const QString noSupplementary = "U ovoj posjeti nije niti upisano dopunsko!";
    const std::vector<std::tuple<db::Value, db::Value, QString, QString>> cases{
        {db::Value(), 15, "01808435", noSupplementary},
        {10, db::Value(), "01808435", noSupplementary},
        {db::Value(), 10, "03580261", "Ne možete stornirati sudjelovanje s HZZO dopunskim osiguranjem!"},
    };
    // Each row is refused with its message and no cancellation request is written.
    for (const auto& [paid, insurer, code, message] : cases) {
        SCOPED_TRACE(qPrintable(message));
        pelko.exec("DELETE FROM SudjelovanjePacijenata");
        row(paid, insurer, code);
        open();
        dialogs.message(ui::Answer::Ok, message);
        testsupport::chooseMenu(w, "stornaut");
        EXPECT_TRUE(kovra("SELECT * FROM IO_Storno").empty());
        ui::destroyAllWindows();
    }
    // Cancel writes nothing.
    row(db::Value(), 10);
    open();
    // Cancel on the confirmation writes neither the cancellation nor a queue row.
    dialogs.message(ui::Answer::Cancel, question);
    testsupport::chooseMenu(w, "stornaut");
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanj autorizacije");
    EXPECT_TRUE(kovra("SELECT * FROM IO_Storno").empty());
    EXPECT_TRUE(kovra("SELECT * FROM PorukeZaSlanje").empty());
}

TEST_F(Cancellation, AnswerShownOnReturnAndTheRowKeepsItsCode)
{
    const qint64 copay = row(db::Value(), 10);
    open();
    dialogs.message(ui::Answer::Ok, question);
    testsupport::chooseMenu(w, "stornaut");
    const qint64 id = lastRequest("IO_Storno");
    EXPECT_EQ(kovra("SELECT * FROM IO_Storno"),
              (Rows{{id, "01808435", "12345678903", "C-1", "2017-08-28", 10.0, 1, "AUT-1"}}));
    EXPECT_EQ(kovra("SELECT TipPoruke, StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {id}),
              (Rows{{"IO_Storno", 30}}));
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), QString::number(id));
    EXPECT_TRUE(timer("Timer3"));

    // Escape closes the window but Timer3 keeps polling.
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_TRUE(timer("Timer3"));
    kovraExec("INSERT INTO IO_O_Storno (ID_Poruke, Storniran) VALUES (?, -1)", {id});
    // An answer with Storniran -1 stops the poll, and reopening the window shows success.
    pclock::advance(7000);
    EXPECT_FALSE(timer("Timer3"));
    ui::openFrom(main, w);
    EXPECT_EQ(status(), "Uspješno stornirano!");
    // The cancelled row keeps its authorization code.
    EXPECT_EQ(pelko.scalar("SELECT Autorizacija FROM SudjelovanjePacijenata WHERE ID = ?", {copay}).toString(),
              "AUT-1");
}

TEST_F(Cancellation, RefusedByTheInsurer)
{
    row(db::Value(), 10);
    open();
    dialogs.message(ui::Answer::Ok, question);
    testsupport::chooseMenu(w, "stornaut");
    kovraExec("INSERT INTO IO_O_Storno (ID_Poruke, Storniran) VALUES (?, 0)", {lastRequest("IO_Storno")});
    w->provjerastorno();
    // An answer with Storniran 0 shows the failure text.
    EXPECT_EQ(status(), "Nije uspješno stornirano!");
}

}  // namespace
}  // namespace copaytest

namespace copaytest {
namespace {

// The companion stand-in in its own process takes the query, writes a policy and
// replies while the window is still sending: the reply's poll finds the request.
TEST_F(SupplementaryRequests, PolicyThroughTheCompanion)
{
    testsupport::CompanionChannels channels{folder};
    // Every message type gets a RequestId built from the queue ID, an answer row and one policy
    // row P-77 keyed by the request id, and a reply line naming the queue ID, request id and type.
    testsupport::CompanionStandIn companion(folder, R"({"rules": [{
        "type": "*", "requestId": "R-{ID}",
        "answers": [
          {"table": "IO_O_DohvatiOthers",
           "values": {"ID": "{IdentifikatorPoruke}", "ID_Poruke": "{IdentifikatorPoruke}", "PolicaValjana": true}},
          {"table": "IO_O_DohvatiOthers_Police",
           "values": {"IDOdgovora": "{IdentifikatorPoruke}", "BrojPolice": "P-77", "VrstaPolice": "DOP"}}],
        "reply": "{ID}|{IdentifikatorPoruke}|IO_DohvatiOthers"}]})");
    ASSERT_TRUE(companion.isReady());
    open();
    type("Text1(8)", "30.08.17");
    press(w, "Command3(0)");
    ASSERT_TRUE(companion.waitForLine("replied "));
    const qint64 id = lastRequest("IO_DohvatiOthers");
    const qint64 queueId = kovra("SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {id})[0][0].toInt();
    // From the fifth space-separated field on, the received line is the queue ID, type, request id
    // and version 1.
    EXPECT_EQ(companion.line("received ").section(' ', 4), QString("%1|IO_DohvatiOthers|%2|1").arg(queueId).arg(id));
    // The request goes out as IO_DohvatiOthersNaDan because of the date, while the reply names
    // IO_DohvatiOthers.
    EXPECT_EQ(kovra("SELECT TipPoruke FROM PorukeZaSlanje")[0][0].toString(), "IO_DohvatiOthersNaDan");
    // Processing events delivers the reply, which runs the poll without any clock advance; the
    // poll then stops.
    testsupport::processEvents();
    EXPECT_EQ(status(), "Broj police: P-77   Tip police: DOP");
    EXPECT_EQ(box(5), "P-77");
    EXPECT_EQ(box(4), "01808435");
    EXPECT_FALSE(timer("Timer1"));
    EXPECT_EQ(popis(patientA, "DopOsiguravatelj").toString(), "CRO");
}

}  // namespace
}  // namespace copaytest
