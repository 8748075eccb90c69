// Sending an e-referral from the window: the checks stop with their message and
// write nothing; a valid form writes the request, its child rows, the visit links,
// the queue row last, the log row and the visit's procedure.
#include "core/cases/cases.h"
#include "core/companion/agent.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "skzuputnfixture.h"
#include "support/visitslotsstandin.h"

#include <QFile>
#include <QPushButton>
#include <functional>

namespace referralstest {
namespace {

using testsupport::typeInto;
using Row = std::vector<db::Value>;

// The text of the question asked before writing, answered with a tooth mark or left empty. Cases
// scripted with no dialogs stop before this question, so the form checks run first; the heartbeat,
// MBO and foreign-document checks run after it.
const QString toothPrompt =
    "Ako se uputnica odnosi na pojedini zub upišite oznaku (broj) zuba, ako ne - ostavite prazno!";
// The fixed clock time for every test. It is stored as the request's time, and the heartbeat
// file's age is measured from it.
const QDateTime sendTime(QDate(2024, 3, 15), QTime(10, 0));

// Fixture that sets up one patient, a visit and short lookup lists, so that a composed form passes
// every check until a test changes one field.
class SendReferral : public SkzUputn {
public:
    using SkzUputn::combo;
    using SkzUputn::w;

    // Sets the clock before anything reads it. It then fills the lists and the global patient,
    // practice and visit state that the send reads, and leaves a fresh heartbeat so the permission
    // check passes by default.
    SendReferral()
    {
        // Must come before heartbeat(), which dates the file from sendTime.
        pclock::set(sendTime);
        // Clearing the tables first leaves only these rows. The activity 1100000 is picked by
        // compose(), and 2200000 is the other activity, which books DM022. The Doktori code
        // 1234565 passes the check digit without a question, while 1234567 does not.
        db::Database("Lista.mdb")
            .execScript("DELETE FROM Djelatnosti; DELETE FROM PlavaKnjiga; DELETE FROM DopusteniDTP;"
                        "INSERT INTO Djelatnosti (Sifra, Naziv) VALUES ('1100000', 'Oralna kirurgija');"
                        "INSERT INTO Djelatnosti (Sifra, Naziv) VALUES ('2200000', 'Radiologija');"
                        "INSERT INTO PlavaKnjiga VALUES ('22021', 'Ortopantomogram');"
                        "INSERT INTO PlavaKnjiga VALUES ('31010', 'KKS');"
                        "INSERT INTO DopusteniDTP VALUES ('OK101', 'Apikotomija');"
                        "INSERT INTO DopusteniDTP VALUES ('AB12', 'Kratki');"
                        "INSERT INTO MKBDijagnoze (MKB) VALUES ('K04.0');"
                        "INSERT INTO Doktori VALUES ('VALJAN', '1234565');");
        auto& s = core::state();
        // The patient's sex. "Ž" is written as "Zensko", and an empty value stops the send.
        s.patientData[4] = "Ž";
        // The MBO of an insured patient. Emptying it makes the patient foreign; "800000000" fails
        // the modulo 11 check.
        s.patientData[5] = "123456782";
        // The request identifier begins with this root, as "ROOT/0…".
        s.practiceData[core::PracticeData::IdentifierRoot] = "ROOT";
        // Appended to the queue row's message type, giving "SKZZIBOLUputnica2_NMW".
        s.messageTypeSuffix = "_NMW";
        // The only known country, so "AUT" passes and "XYZ" stops the send.
        s.codeLists.countryCodes[0] = "AUT";
        // The current visit is "17". The link row and the case row both carry it.
        core::setCurrentVisitSource([] { return core::CurrentVisitParts{"17", "15.03.24"}; });
        core::setCurrentVisitSlots(&visit);
        // Five seconds old; the checks show that 22 s passes and 23 s stops.
        heartbeat(5);
    }
    // Undoes the global hooks so that later fixtures see neither this visit nor the fixed clock.
    // The slots pointer is cleared here, before the visit member is destroyed after this body.
    ~SendReferral() override
    {
        core::setCurrentVisitSlots(nullptr);
        core::setCurrentVisitSource(nullptr);
        pclock::reset();
    }
    // The agent's heartbeat, written that many seconds before now.
    void heartbeat(int secondsAgo)
    {
        // Writes the file first so that it exists before its time is changed.
        folder.write(core::heartbeatFileName, "x");
        QFile f(folder.path() + "/" + core::heartbeatFileName);
        // On failure this returns from heartbeat() only, leaving the file's time unset.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Backdates the modification time, so an age of 23 makes the file 23 s older than
        // sendTime.
        f.setFileTime(sendTime.addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
    // A valid form: activity, diagnosis, kind and a request text.
    void compose()
    {
        // Each compose reopens the window. Clearing the search box lets DBGrid2 list every
        // activity, so row 1 is "Oralna kirurgija".
        open();
        typeInto(w(), "Text2", "");
        doubleClickRow("DBGrid2", 1, "Oralna kirurgija");
        typeInto(w(), "Text1(4)", "K04.0");
        choose("Combo2", kindCaption("C1"));
        // The spaces are trimmed on send: the fourth procedure row, the log and the request box
        // all hold "OPG".
        w()->ctl<QPlainTextEdit>("Text3")->setPlainText("  OPG  ");
    }
    // Slot i is a code label and a text label. Empty code and text leave the slot out of the
    // procedure rows.
    void setSlot(int i, const QString& code, const QString& text)
    {
        w()->ctl<QLabel>(QString("Label2(%1)").arg(i))->setText(code);
        w()->ctl<QLabel>(QString("Label3(%1)").arg(i))->setText(text);
    }
    void send() { testsupport::press(w(), "Command1"); }
    // Each call opens a new connection, so rows written by the window are seen.
    std::vector<Row> kovra(const QString& sql) { return db::Database("kovradb.mdb").rows(sql); }
    std::vector<Row> vuru(const QString& sql) { return db::Database("Vuru.mdb").rows(sql); }
    // Counts the requests written; the check cases expect 0.
    qint64 requests() { return kovra("SELECT * FROM SKZZIBOLUputnica2").size(); }
    qint64 queued() { return kovra("SELECT * FROM PorukeZaSlanje").size(); }

    // The address of this member is handed to core in the constructor and withdrawn in the
    // destructor.
    testsupport::VisitSlotsStandIn visit;
};

// One failing check: a change applied to a valid form, the dialogs that come before the stop, and
// the message that stops it.
struct CheckCase {
    const char* name;
    std::function<void(SendReferral*)> change;
    std::function<void(testsupport::ScriptedDialogs&)> script;  // dialogs before the stop
    QString stop;  // the message that stops the send; empty: the script's last dialog stops it
};

// Every case must stop with no request, queue row, visit link or booked procedure.
TEST_F(SendReferral, ChecksStopWithTheirMessageAndWriteNothing)
{
    using A = ui::Answer;
    // For checks that stop before any question is asked.
    auto none = [](testsupport::ScriptedDialogs&) {};
    // Builds a script that answers the tooth question with t, for checks that run after it.
    auto tooth = [](const QString& t) { return [t](testsupport::ScriptedDialogs& d) { d.input(t, toothPrompt); }; };
    // Edits the global patient data. The loop below resets the slots that the cases touch.
    auto patientSlot = [](int slot, const QString& v) {
        return [slot, v](SendReferral*) { core::state().patientData[slot] = v; };
    };
    // Sets a box's text directly, without typing.
    auto box = [](const QString& name, const QString& v) {
        return [name, v](SendReferral* t) { t->w()->ctl<QLineEdit>(name)->setText(v); };
    };
    // The check-digit question. Cancel stops the send with no further message; OK goes on to look
    // the code up in Doktori.
    const QString wrongSpecialist =
        "Neispravna šifra specijalista kojem se upućuje (kontrolna znamenka ne odgovara algoritmu) . Želite li ipak "
        "nastaviti?";
    // Shared by 44, 80, 54 and 90, while their neighbours 45, 79 and 5 pass in the next test.
    const QString exemptionText = "Neispravna šifra oslobađanja od sudjelovanja!";
    // Each case changes one field of an otherwise valid form.
    const std::vector<CheckCase> cases = {
        {"six-digit activity", box("Text1(0)", "110000"), none, "Neispravna šifra djelatnosti!"},
        {"activity not listed", box("Text1(0)", "1140000"), none,
         "Šifra djelatnosti 1140000 nije pronađena u popisu djelatnosti. Molim ispravite!"},
        {"no diagnosis", box("Text1(4)", ""), none, "Molim upišite dijagnozu!"},
        {"unknown diagnosis", box("Text1(4)", "K99"), none, "Dijagnoza K99 nije pronađena u MKB. Molim ispravite!"},
        {"no kind", [](SendReferral* t) { t->combo("Combo2")->setCurrentIndex(-1); }, none,
         "Molim odaberite vrstu uputnice!"},
        {"no sex", patientSlot(4, ""), none, "Molim u općima podacima pacijenta (F4) upišite spol pacijenta!"},
        {"unknown country", patientSlot(28, "XYZ"), none,
         "Neispravna šifra države (XYZ), molim ispravite u općim podacima pacijenta!"},
        {"exemption 44", patientSlot(22, "44"), none, exemptionText},
        {"exemption 80", patientSlot(22, "80"), none, exemptionText},
        {"exemption 54", patientSlot(22, "54"), none, exemptionText},
        {"exemption 90", patientSlot(22, "90"), none, exemptionText},
        {"nothing requested", [](SendReferral* t) { t->w()->ctl<QPlainTextEdit>("Text3")->clear(); }, none,
         "Molim izaberite postupke ili upišite tekst u polje Molim traži se!"},
        {"procedure not in the blue book",
         [](SendReferral* t) { t->setSlot(2, "99999", "Nepoznato"); }, none,
         "Postupak 99999 nije pronađen u plavoj knjizi. Molim izbrišite ga ili zamjenite nekim drugim!"},
        {"DTP not allowed", [](SendReferral* t) { t->setSlot(0, "ZZ999", "Nepoznato"); }, none,
         "DTP ZZ999 nije pronađen u popisu dopuštenih DTP-a. Molim izbrišite ga ili zamjenite nekim drugim!"},
        {"six-digit specialist", box("Text1(7)", "123456"), none,
         "Neispravno upisana šifra specijalista kojem se upućuje. Molim ispravite!"},
        {"check digit, Cancel", box("Text1(7)", "1234567"),
         [&](testsupport::ScriptedDialogs& d) { d.message(A::Cancel, wrongSpecialist); }, ""},
        {"check digit, OK, not in Doktori", box("Text1(7)", "1111111"),
         [&](testsupport::ScriptedDialogs& d) { d.message(A::Ok, wrongSpecialist); },
         "U bazi HZZO-a ne postoji šifra specijalista kojem se upućuje. Molim ispravite!"},
        {"recommending specialist missing", box("Text1(8)", "7654324"), none,
         "U bazi HZZO-a ne postoji šifra specijalista koji preporučuje. Molim ispravite!"},
        {"institution of eight digits", box("Text1(2)", "10000000"), none, "Neispravna šifra ustanove upućivanja!"},
        {"unknown institution", box("Text1(2)", "100000009"), none, "Ne postoji ustanova sa šifrom 100000009"},
        {"tooth 86", [](SendReferral*) {}, tooth("86"), "Neispravna oznaka zuba!"},
        {"tooth 9", [](SendReferral*) {}, tooth("9"), "Neispravna oznaka zuba!"},
        {"tooth 1a", [](SendReferral*) {}, tooth("1a"), "Neispravna oznaka zuba!"},
        {"heartbeat 23 s", [](SendReferral* t) { t->heartbeat(23); }, tooth(""),
         "Trenutno nemate dozvolu za rad na sustavu.\r\nKliknite na Cezih-Spoj na Cezih (s početne stranice)!"},
        {"MBO check value 10", patientSlot(5, "800000000"), tooth(""),
         "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
        {"foreign patient without a document", patientSlot(5, ""), tooth(""),
         "Neispravan matični broj ili podaci za stranca. Ispis recepta se odbija"},
    };
    // Global state outlives compose(), so each pass restores what earlier cases changed.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::state().patientData[22] = "";
        core::state().patientData[28] = "";
        core::state().patientData[5] = "123456782";
        core::state().patientData[4] = "Ž";
        // Undoes the 23 s heartbeat of an earlier case.
        heartbeat(5);
        compose();
        // Empties every procedure slot so that only the case's own slot is filled.
        for (int i = 0; i < referrals::skzuputn::slotCount; ++i) setSlot(i, "", "");
        // The institution and the two specialist boxes start empty, so only the case's value is
        // checked.
        for (const char* b : {"Text1(2)", "Text1(7)", "Text1(8)"}) w()->ctl<QLineEdit>(b)->clear();
        // The change comes after compose(), so it overrides the valid form.
        c.change(this);
        c.script(dialogs);
        // The stop is scripted last, answered with OK, after any earlier questions.
        if (!c.stop.isEmpty()) dialogs.message(A::Ok, c.stop);
        const qint64 shownBefore = dialogs.shown().size();
        send();
        // Every scripted dialog was met, so the send reached the expected stop and no further.
        EXPECT_EQ(dialogs.pending(), 0);
        dialogs.clear();
        EXPECT_GT(qint64(dialogs.shown().size()), shownBefore);
        // Nothing may be written to either database, and no procedure may be booked.
        EXPECT_EQ(requests(), 0);
        EXPECT_EQ(queued(), 0);
        EXPECT_TRUE(vuru("SELECT * FROM HZZOSKZZIBOLUputnice").empty());
        EXPECT_EQ(visit.code[0], "");
    }
}

// Values at the edges of each check that must still send.
TEST_F(SendReferral, PassingCodesAndTheirEdgesSend)
{
    // Exemptions 45, 79, 5 and none pass; tooth 85 and an empty answer pass; a heartbeat
    // 22 s old passes; with the newer VPN client no heartbeat is needed; a specialist
    // whose check digit is wrong is sent after OK. An activity outside primary care
    // books DM022.
    db::Database("Lista.mdb").exec("INSERT INTO Doktori VALUES ('KRIVA ZNAMENKA', '1234567')");
    const QString wrongSpecialist =
        "Neispravna šifra specijalista kojem se upućuje (kontrolna znamenka ne odgovara algoritmu) . Želite li ipak "
        "nastaviti?";
    struct Pass {
        const char* name;
        QString exemption;
        QString tooth;
        // Seconds before sendTime; 22 is the oldest that passes.
        int heartbeatAge;
        // While this flag is set, a 600 s old heartbeat still passes.
        bool anyConnect;
        QString specialist;  // answered with OK when its check digit is wrong
        QString activity;    // empty: the one picked in the list
        QString procedure;
    };
    // Each pass sends exactly one referral.
    const std::vector<Pass> passes = {
        {"45", "45", "85", 5, false, "", "", "DM023"},
        {"79", "79", "", 22, false, "", "", "DM023"},
        {"5", "5", "11", 5, false, "", "", "DM023"},
        {"no exemption, old heartbeat, VPN", "", "", 600, true, "", "", "DM023"},
        {"wrong check digit, OK; another activity", "", "", 5, false, "1234567", "2200000", "DM022"}};
    int sent = 0;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        // Only the request table is emptied. The queue keeps growing, so queued() must equal the
        // number of passes so far.
        db::Database("kovradb.mdb").exec("DELETE FROM SKZZIBOLUputnica2");
        core::state().patientData[22] = p.exemption;
        // A global flag, reset after the loop because the destructor does not undo it.
        core::state().anyConnectPresent = p.anyConnect;
        heartbeat(p.heartbeatAge);
        compose();
        // Set even when empty, to clear the specialist left by the previous pass.
        w()->ctl<QLineEdit>("Text1(7)")->setText(p.specialist);
        if (!p.activity.isEmpty()) w()->ctl<QLineEdit>("Text1(0)")->setText(p.activity);
        // Scripted before the tooth answer, because the check-digit question comes first.
        if (!p.specialist.isEmpty()) dialogs.message(ui::Answer::Ok, wrongSpecialist);
        dialogs.input(p.tooth, toothPrompt);
        // Cleared so each pass sees only its own booking.
        visit.code[0].clear();
        send();
        EXPECT_EQ(dialogs.pending(), 0);
        const auto r = kovra("SELECT MedicinskaDjelatnostUpucivanja, SpecijalistUpucivanja FROM SKZZIBOLUputnica2");
        ASSERT_EQ(r.size(), 1u);
        // An empty activity keeps the one compose() picked, which is 1100000.
        EXPECT_EQ(r[0][0].toString(), p.activity.isEmpty() ? "1100000" : p.activity);
        // An empty specialist is stored as NULL and compared here as an empty string.
        EXPECT_EQ(r[0][1].isNull() ? QString() : r[0][1].toString(), p.specialist);
        EXPECT_EQ(queued(), ++sent);
        EXPECT_EQ(visit.code[0], p.procedure);
    }
    // Leaves the global flag off for later tests.
    core::state().anyConnectPresent = false;
}

TEST_F(SendReferral, WritesTheRequestItsChildRowsTheLinksAndTheQueueRowLast)
{
    // A patient above 999999 sends: the case's whole patient id is compared.
    patient(1000000, "HORVAT", "ANA", "07.05.1980");
    // Fills every optional field, then checks each column of each row written.
    compose();
    typeInto(w(), "Text1(2)", "100000001");
    // Stored trimmed, and the box shows the trimmed text after the send.
    typeInto(w(), "Text1(6)", "  iz povijesti  ");
    // The Doktori row's code passes the check digit, so no question is asked.
    typeInto(w(), "Text1(7)", "1234565");
    typeInto(w(), "Text1(8)", "1234565");
    // Slot 0 holds a blue-book code, stored in the second column of the procedure row.
    setSlot(0, "22021", "Ortopantomogram");
    setSlot(2, "OK101", "Apikotomija");  // behind an emptied slot
    setSlot(3, "AB12", "Kratki");        // neither a catalogue nor a DTP code of five
    // Four criteria give four child rows. The fourth chosen, "11", is stored as PKN011.
    for (const char* n : {"1", "2", "3", "11"}) choose("Combo4", n);
    // Report kind OR is stored as EV_BR_OR.
    choose("Combo1(3)", "OR");
    // With a registration number, no SlucajIzvjesca row is written.
    typeInto(w(), "Text10", "55/2024");
    // The send raises the serial by one: the link and the box both show 41.
    typeInto(w(), "Text1(9)", "40");  // the user corrects the serial number
    // Booked as the visit's tooth.
    dialogs.input("36", toothPrompt);
    send();
    ASSERT_EQ(dialogs.pending(), 0);
    // A valid form sends with no message at all.
    EXPECT_EQ(dialogs.messages(), QStringList{});

    auto req = kovra("SELECT * FROM SKZZIBOLUputnica2");
    ASSERT_EQ(req.size(), 1u);
    const Row& r = req[0];
    const qint64 id = r[0].toInt();
    EXPECT_GT(id, 0);
    const QString ident = r[1].toString();
    EXPECT_TRUE(ident.startsWith("ROOT/0")) << ident.toStdString();
    // The root (4 characters), a 13-character middle, and 8 digits ending "00000001".
    EXPECT_EQ(ident.size(), 4 + 13 + 8);
    EXPECT_TRUE(ident.endsWith("00000001"));
    EXPECT_TRUE(r[2].isNull());
    EXPECT_EQ(r[3].toString(), "C1");
    EXPECT_EQ(r[4].toDateTime(), sendTime);
    EXPECT_EQ(r[5].toString(), "55/2024");
    EXPECT_EQ(r[6].toString(), "EV_BR_OR");
    EXPECT_TRUE(r[7].isNull());
    // Set when a report kind is chosen; NULL when the number has no kind.
    EXPECT_EQ(r[9].toInt(), 1);
    EXPECT_EQ(r[10].toString(), "iz povijesti");
    EXPECT_EQ(r[11].toString(), "1234565");
    EXPECT_EQ(r[12].toString(), "1100000");
    EXPECT_EQ(r[13].toString(), "MBOsiguraneOsobe");
    EXPECT_EQ(r[14].toString(), "123456782");
    EXPECT_EQ(r[15].toString(), "ANA");
    EXPECT_EQ(r[16].toString(), "HORVAT");
    EXPECT_EQ(r[17].toString(), "Zensko");
    // The country column stays NULL for an insured patient and holds "AUT" for a foreign one.
    EXPECT_TRUE(r[19].isNull());
    EXPECT_EQ(r[20].toString(), "1050000");
    EXPECT_EQ(r[21].toString(), "Specialist");
    EXPECT_EQ(r[22].toString(), "1234565");
    EXPECT_EQ(r[23].toString(), "ND");
    EXPECT_EQ(r[24].toString(), "KodnaListaStupanjPotrebePrviPregled");

    auto crit = kovra("SELECT IdUputnice, PrioretizacijskiKriterijiNarucivanja FROM "
                      "SKZZIBOLUputnica2PrioretizacijskiKriterijiNarucivanja ORDER BY ID");
    ASSERT_EQ(crit.size(), 4u);
    EXPECT_EQ(crit[3][1].toString(), "PKN011");
    // The criteria rows point at the request's own key.
    EXPECT_EQ(crit[0][0].toInt(), id);

    auto proc = kovra("SELECT * FROM SKZZIBOLUputnica2Postupci ORDER BY Id");
    ASSERT_EQ(proc.size(), 4u);
    // Drops the row's own key in column 0 and shows NULL cells as "NULL".
    auto cells = [](const Row& row) {
        QStringList l;
        for (size_t i = 1; i < row.size(); ++i) l << (row[i].isNull() ? "NULL" : row[i].toString());
        return l;
    };
    const QString idText = QString::number(id);
    // A blue-book code fills the second column, a DTP code the third, and other codes leave both
    // NULL with only the text kept. The request text becomes the last row.
    EXPECT_EQ(cells(proc[0]), (QStringList{idText, "22021", "NULL", "Ortopantomogram"}));
    EXPECT_EQ(cells(proc[1]), (QStringList{idText, "NULL", "OK101", "Apikotomija"}));
    EXPECT_EQ(cells(proc[2]), (QStringList{idText, "NULL", "NULL", "Kratki"}));
    EXPECT_EQ(cells(proc[3]), (QStringList{idText, "NULL", "NULL", "OPG"}));
    auto dg = kovra("SELECT * FROM SKZZIBOLUputnica2Dijagnoze");
    ASSERT_EQ(dg.size(), 1u);
    EXPECT_EQ(cells(dg[0]), (QStringList{idText, "K04.0"}));

    auto queue = kovra("SELECT * FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    // The message type with its suffix, then the request's key, then 1.
    EXPECT_EQ(queue[0][1].toString(), "SKZZIBOLUputnica2_NMW");
    EXPECT_EQ(queue[0][2].toInt(), id);
    EXPECT_EQ(queue[0][3].toInt(), 1);

    // A registration number: no SlucajIzvjesca row, the visit's e-referral link only.
    EXPECT_TRUE(vuru("SELECT * FROM SlucajIzvjesca").empty());
    // Columns: visit 17, the request identifier, serial 41, kind C1, activity 1100000 and the case
    // id.
    auto link = vuru("SELECT * FROM HZZOSKZZIBOLUputnice");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0][1].toInt(), 17);
    EXPECT_EQ(link[0][2].toString(), ident);
    EXPECT_EQ(link[0][3].toString(), "41");
    EXPECT_EQ(link[0][4].toString(), "C1");
    EXPECT_TRUE(link[0][5].isNull());
    EXPECT_EQ(link[0][6].toString(), "1100000");
    EXPECT_EQ(link[0][7].toString(), core::state().caseId);

    // Consecutive keys: the request, four procedure rows, the diagnosis, the link, the
    // queue row.
    std::vector<qint64> keys{id};
    // Each key is one above the last, so the rows are written in this order with nothing between
    // them and the queue row last. For example, a request 5 gives procedures 6 to 9, diagnosis 10,
    // link 11 and queue row 12.
    for (const Row& p : proc) keys.push_back(p[0].toInt());
    keys.push_back(dg[0][0].toInt());
    keys.push_back(link[0][0].toInt());
    keys.push_back(queue[0][0].toInt());
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_EQ(keys[i], keys[0] + qint64(i)) << i;

    // Activity 1100000 books DM023; 2200000 books DM022 in the previous test.
    EXPECT_EQ(visit.code[0], "DM023");
    EXPECT_EQ(visit.tooth[0], "36");
    EXPECT_EQ(visit.diagnosis[0], "K04.0");
    EXPECT_EQ(text("Text1(9)"), "41");
    EXPECT_EQ(text("Text1(6)"), "iz povijesti");
    EXPECT_EQ(request(), "OPG");
    // After a send the window shows the messages page.
    EXPECT_EQ(page(), referrals::skzuputn::MessagesPage);
    // The log row in Pelko.mdb is marked 1.
    auto log = db::Database("Pelko.mdb").rows("SELECT SifPac, SifraDjel, Oznaka FROM Uputnice");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][0].toInt(), 1000000);
    EXPECT_EQ(log[0][2].toInt(), 1);
}

TEST_F(SendReferral, EveryReportKindReachesTheRequestWithItsCode)
{
    // Each report kind caption paired with the code stored in column 6.
    const std::vector<std::pair<QString, QString>> kinds = {{"OR", "EV_BR_OR"},
                                                            {"PB", "EV_BR_PB"},
                                                            {"Evid. prij.", "LI_BR_EV_PRIJAVE"},
                                                            {"Prometna", "PN"},
                                                            {"Tučnjava", "TJO"}};
    for (const auto& [kind, code] : kinds) {
        SCOPED_TRACE(kind.toStdString());
        // Keeps one request row per pass.
        db::Database("kovradb.mdb").exec("DELETE FROM SKZZIBOLUputnica2");
        compose();
        choose("Combo1(3)", kind);
        typeInto(w(), "Text10", "55/2024");
        dialogs.input("", toothPrompt);
        send();
        ASSERT_EQ(dialogs.pending(), 0);
        const auto r = kovra("SELECT * FROM SKZZIBOLUputnica2");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][5].toString(), "55/2024");
        EXPECT_EQ(r[0][6].toString(), code);
    }
}

// A patient with no MBO sends with the foreign document's kind, number and country. With no
// registration number, each send also adds a case row.
TEST_F(SendReferral, ForeignPatientAndCaseLinkWithoutRegistration)
{
    struct Foreign {
        QString kind;
        QString expected;
    };
    // The document kind in patient slot 30 chooses the identifier type stored in column 13.
    const std::vector<Foreign> kinds = {{"1", "BrojBolesnickogListaINO"},
                                        {"3", "BrojPutovnice"},
                                        {"2", "BrojEuropskeKarteZO"}};
    auto& pd = core::state().patientData;
    // An empty MBO makes the patient foreign; slots 28 and 29 give the country and the document
    // number.
    pd[5] = "";
    pd[28] = "AUT";
    pd[29] = "X123";
    for (const Foreign& f : kinds) {
        SCOPED_TRACE(f.kind.toStdString());
        db::Database("kovradb.mdb").exec("DELETE FROM SKZZIBOLUputnica2");
        pd[30] = f.kind;
        compose();
        // Chooses the first entry of Combo3(0) on each pass.
        choose("Combo3(0)", combo("Combo3(0)")->itemText(0));
        dialogs.input("", toothPrompt);
        send();
        ASSERT_EQ(dialogs.pending(), 0);
        auto r = kovra("SELECT * FROM SKZZIBOLUputnica2");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][13].toString(), f.expected);
        EXPECT_EQ(r[0][14].toString(), "X123");
        EXPECT_EQ(r[0][19].toString(), "AUT");
    }
    auto cases = vuru("SELECT * FROM SlucajIzvjesca");
    // One case row per send, none of them with a registration number.
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0][1].toInt(), 17);
    EXPECT_EQ(cases[0][2].toInt(), 1234);
    EXPECT_EQ(cases[0][4].toInt(), 7);
    EXPECT_EQ(cases[0][5].toString(), "K04.0");
    EXPECT_EQ(cases[0][6].toString(), core::state().caseId);
    EXPECT_EQ(visit.code[0], "DM023");
    // The booked quantity matches the serial shown after three sends.
    EXPECT_EQ(visit.quantity[0], "3");
    EXPECT_EQ(text("Text1(9)"), "3");
}

// After a referral for the same activity on the same day, the window asks before sending another.
TEST_F(SendReferral, SameDayQuestionIsSkippedOnlyForACancelledMatchingReferral)
{
    const QString question =
        "Uputnica za djelatnost 1100000 Oralna kirurgija je danas već poslana!\nŽelite li poslati još jednu "
        "uputnicu?";
    // The first send of the day asks only the tooth question.
    compose();
    dialogs.input("", toothPrompt);
    send();
    // Asked for the second; Cancel sends nothing but keeps the raised serial number.
    dialogs.input("", toothPrompt).message(ui::Answer::Cancel, question);
    send();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(text("Text1(9)"), "2");
    dialogs.input("", toothPrompt).message(ui::Answer::Ok, question);
    send();
    // OK on the same question sends the second referral.
    EXPECT_EQ(requests(), 2);

    // Both sent, one cancelled: still asked. Both cancelled: not asked.
    db::Database k("kovradb.mdb");
    // Gives each queue row a request id so that Storno rows can name it.
    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'R' || IdentifikatorPoruke");
    auto ids = k.rows("SELECT RequestId FROM PorukeZaSlanje ORDER BY ID");
    // One of the two is cancelled, and the question is still asked.
    k.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (900001, ?)", {ids[0][0]});
    dialogs.input("", toothPrompt).message(ui::Answer::Cancel, question);
    send();
    // With both cancelled, only the tooth answer is scripted, and pending() == 0 shows that the
    // question was skipped.
    k.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (900002, ?)", {ids[1][0]});
    dialogs.input("", toothPrompt);
    send();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(requests(), 3);
    // The sends of the day leave one log row.
    EXPECT_EQ(db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Uputnice").toInt(), 1);
}

TEST_F(SendReferral, ANumberWithoutKindNeAndThePaperRowOfTheDay)
{
    // A paper referral of the same patient, day, activity and diagnosis stays as it is.
    db::Database("Pelko.mdb")
        .exec("INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Dg, TraziSe, VrUp, Oznaka) "
              "VALUES (1234, '2024-03-15', '1100000', 'K04.0', 'papir', 3, 0)");
    compose();
    typeInto(w(), "Text10", "77/2024");  // no kind chosen
    testsupport::press(w(), "Option1(5)");
    dialogs.input("", toothPrompt);
    send();
    ASSERT_EQ(dialogs.pending(), 0);
    auto r = kovra("SELECT * FROM SKZZIBOLUputnica2");
    ASSERT_EQ(r.size(), 1u);
    // Without a kind, neither the number nor its code is stored, and column 9 stays NULL.
    EXPECT_TRUE(r[0][5].isNull());
    EXPECT_TRUE(r[0][6].isNull());
    EXPECT_TRUE(r[0][9].isNull());
    // The number still keeps the referral out of the case's documents.
    EXPECT_TRUE(vuru("SELECT * FROM SlucajIzvjesca").empty());
    EXPECT_EQ(vuru("SELECT * FROM HZZOSKZZIBOLUputnice").size(), 1u);
    // The paper row keeps its values; the e-referral adds its own row marked 1.
    auto log = db::Database("Pelko.mdb").rows("SELECT TraziSe, VrUp, Oznaka FROM Uputnice ORDER BY ID");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0][0].toString(), "papir");
    EXPECT_EQ(log[0][1].toInt(), 3);
    EXPECT_EQ(log[0][2].toInt(), 0);
    EXPECT_EQ(log[1][0].toString(), "OPG");
    EXPECT_EQ(log[1][2].toInt(), 1);
}

TEST_F(SendReferral, ADatabaseFaultIsToldAndLeavesNoQueueRow)
{
    // The start of the message shown for each fault.
    const QString told = "E-uputnica nije poslana: baza podataka nije dostupna ili se u nju ne može pisati.";
    // Each fault stays for the passes after it: the later ones fail sooner.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        // The visit's link cannot be written: nothing is queued, so "not sent" is true
        // and a second send makes no second referral on the network.
        {"link table missing", [] { db::Database("Vuru.mdb").exec("DROP TABLE HZZOSKZZIBOLUputnice"); }},
        // A child row cannot be written: the request goes back with it.
        {"child table missing", [] { db::Database("kovradb.mdb").exec("DROP TABLE SKZZIBOLUputnica2Dijagnoze"); }},
        {"no kovradb.mdb", [this] { ASSERT_TRUE(QFile::remove(folder.file("kovradb.mdb"))); }},
    };
    // The faults build up, so the third pass runs with both tables gone and the file removed.
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        compose();
        // Applied after compose(), so the window opened with everything present.
        fault();
        dialogs.input("", toothPrompt).message(ui::Answer::Ok);
        send();
        ASSERT_EQ(dialogs.pending(), 0);
        // The last message starts with the fault text.
        EXPECT_TRUE(dialogs.messages().last().startsWith(told)) << dialogs.messages().last().toStdString();
        // The request and queue counts are checked only while the file still exists.
        if (QFile::exists(folder.file("kovradb.mdb"))) {
            EXPECT_EQ(requests(), 0);
            EXPECT_EQ(queued(), 0);
        }
        // Reads sqlite_master because the first fault drops the link table.
        if (vuru("SELECT count(*) FROM sqlite_master WHERE name = 'HZZOSKZZIBOLUputnice'")[0][0].toInt()) {
            EXPECT_TRUE(vuru("SELECT * FROM HZZOSKZZIBOLUputnice").empty());
        }
        EXPECT_TRUE(vuru("SELECT * FROM SlucajIzvjesca").empty());
        // No log row and no booked procedure, just as for a check that stops the send.
        EXPECT_EQ(db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Uputnice").toInt(), 0);
        EXPECT_EQ(visit.code[0], "");
    }
}

}  // namespace
}  // namespace referralstest
