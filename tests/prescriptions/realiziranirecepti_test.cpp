// The dispensed e-prescriptions of the current patient: the status of the selected
// prescription as the companion's rows give it, the dispensing grid and its fields,
// the poll, the cancellation with its checks, and the list of cancelled ones.
#include "receptfixture.h"

#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/ui/datagrid.h"
#include "prescriptions/realiziranirecepti.h"
#include "support/companionstandin.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace prescriptionstest {
namespace {

using prescriptions::realiziranirecepti;

// Each of these texts is queued on dlg with dlg.message(answer, text), so a test passes only if
// the window shows exactly that text, in the scripted order.
const QString notSentYet = "Recept se ne može stornirati jer nije ni poslan na Cezih!";
const QString dispensedAlready = "Recept je već realiziran i ne može se stornirati!";
const QString noRequestId = "Trenutno ne možete stornirati izabrani recept!";
const QString cancelledAlready = "Recept je već storniran!";
// Tested by the "eleven days old" case: 2024-03-04 23:59:59 against the clock of 2024-03-15 10:00
// is refused, while 2024-03-05 00:00:00 is still allowed at 23:59:59 on the 15th.
const QString tooLate = "Istekao je vremenski rok (10 dana) za storniranje recepta!";
const QString goneNow = "Recept nije moguće stornirati";
const QString requestedAlready = "Već ste zatražili storniranje ovog recepta!";
// Expected only after a request has been written, as the last box of a confirmed cancellation.
const QString sent = "Poruka za storniranje recepta je poslana!";

// Scripted answers, with something that happens while a message box is up (another
// workstation at work while the doctor reads the question).
class Dialogs : public testsupport::ScriptedDialogs {
public:
    // Runs after the scripted answer has been taken and before the window goes on, so a test can
    // change the databases between the question and the write.
    std::function<void()> whileAsking;
    using ScriptedDialogs::message;
    ui::Answer message(const QString& text, const ui::MessageOptions& options) override
    {
        // The base class consumes the scripted answer first, and the callback fires only for
        // OK/Cancel boxes, so the plain OK messages that follow never trigger it.
        const ui::Answer a = ScriptedDialogs::message(text, options);
        if (options.buttons == ui::Buttons::OkCancel && whileAsking) whileAsking();
        return a;
    }
};

// Fixture with the clock at 2024-03-15 10:00, patient HORVAT ANA with MBO 123456789, and a drug
// table where L1 is AMOKSIL and L2 is BRUFEN; codes outside that table, such as X99 and Z1, are
// shown bare.
class Dispensed : public ReceptTest {
protected:
    Dispensed()
    {
        // Both the ten-day limit and the five-second poll are measured against this clock, and
        // pclock::advance moves it.
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto& p = core::state().patientData;
        p[core::PatientData::Surname] = QString("HORVAT");
        p[core::PatientData::FirstName] = QString("ANA");
        // Given here as a dd.MM.yyyy string; the first test replaces it with a QDate to show that
        // the title reads the same either way.
        p[core::PatientData::BirthDate] = QString("04.05.1980");
        p[core::PatientData::Mbo] = QString("123456789");
        add({.name = "AMOKSIL", .form = "caps. 16x500 mg", .sifra = "L1"});
        add({.name = "BRUFEN", .form = "tbl. 30x400 mg", .sifra = "L2"});
    }
    ~Dispensed() override { pclock::reset(); }

    // Writes one ReceptHRV header and one ReceptHRVLijekovi line per code; passing a different mbo
    // makes a prescription that the patient's list must leave out.
    void prescription(qint64 id, const QString& when, const QStringList& codes, const QString& mbo = "123456789")
    {
        // The identifier RP-<id> is the key that OReceptHRV dispensings and the Vuru.mdb link
        // tables use to reach the prescription.
        kovra.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, DatumVrijemePropisivanja, SifraDijagnoze, "
                   "IdentifikacijskiBrojPacijenta) VALUES (?, ?, ?, 'K04.0', ?)",
                   {id, ident(id), when, mbo});
        int line = 0;
        for (const QString& c : codes)
            kovra.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance, Kolicina) "
                       "VALUES (?, ?, ?, 1)",
                       {id * 10 + ++line, id, c});
    }
    static QString ident(qint64 id) { return QString("RP-%1").arg(id); }
    static QString request(qint64 id) { return QString("REQ-%1").arg(id); }
    // An empty requestId stands for a message not yet sent, an exception text for one that failed,
    // and a type other than ReceptHRV for another message that shares the same number.
    void queued(qint64 id, const db::Value& requestId, const db::Value& exception = {},
                const QString& type = "ReceptHRV")
    {
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, Exception, RequestId) "
                   "VALUES (?, ?, ?, 1, ?, ?)",
                   {1000 + kovra.scalar("SELECT count(*) FROM PorukeZaSlanje").toInt(), type, id, exception,
                    requestId});
    }
    // Keyed by request(id), so it matches only a queue row queued with request(id); a row queued
    // with "S-1" stays unanswered.
    void answered(qint64 id, const QString& ack, const db::Value& reason = {})
    {
        kovra.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)",
                   {request(id), ack, reason});
    }
    // Prescribed, sent and accepted.
    void accepted(qint64 id, const QString& when, const QStringList& codes)
    {
        // The fully accepted state most tests start from: a prescription, its queue row with a
        // request id, and an Accepted answer.
        prescription(id, when, codes);
        queued(id, request(id));
        answered(id, "Accepted");
    }
    void dispensing(qint64 id, qint64 dispensingId, const QStringList& codes)
    {
        // The dispensing is found through the prescription's identifier and has a fixed issue time
        // of 14.03.2024 16:20, with pharmacy info and a note that fields 5 and 6 show.
        kovra.exec("INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka, "
                   "InformacijaOIzdavanjuLijeka, Napomena) VALUES (?, ?, '2024-03-14 16:20:00', 'Ljekarna Centar', "
                   "'Bez zamjene')",
                   {dispensingId, ident(id)});
        // Lines are keyed by dispensingId, each with quantity 1 and use 3x1; field 4 shows that
        // use.
        for (const QString& c : codes)
            kovra.exec("INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, Kolicina, NacinUpotrebe) "
                       "VALUES (?, ?, 1, '3x1')",
                       {dispensingId, c});
    }
    // Empties every companion table the list reads, so one table-driven case leaves no rows for
    // the next; queue ids start again at 1000.
    void clearKovra()
    {
        for (const char* t : {"ReceptHRV", "ReceptHRVLijekovi", "PorukeZaSlanje", "StatusPoruka", "OReceptHRV",
                              "OReceptHRVLijekovi", "Storno", "OStorno"})
            kovra.exec(QString("DELETE FROM %1").arg(t));
    }

    // The prescriptions window opens the list through its menu.
    realiziranirecepti* openList()
    {
        // After leave() the prescriptions window is visible again, so it is reused rather than
        // opened twice.
        if (!w || !w->isVisible()) open();
        // The menu action hides the prescriptions window and shows the list, which is then fetched
        // by its registered name.
        testsupport::chooseMenu(w, "pregrealrep");
        d = static_cast<realiziranirecepti*>(ui::loadedWindow("realiziranirecepti"));
        return d;
    }
    void leave() { testsupport::chooseMenu(d, "povr"); }
    // Label1 is a control array: index 0 holds the status, 1 the error text, and 2 and 3 are
    // expected to stay empty.
    QLabel* label(int i) const { return d->ctl<QLabel>("Label1", i); }
    QString status(int i) const { return label(i)->text(); }
    // The colour is read from the label's WindowText palette role, which the tests compare with
    // the window's red, blue and green.
    QColor colour(int i) const { return label(i)->palette().color(QPalette::WindowText); }
    ui::DataGrid* grid(const QString& name) const { return d->ctl<ui::DataGrid>(name); }
    // Text1 is the array of dispensing fields; index 0 is the time, 1 the drug name, 2 the code, 4
    // the use, 5 the pharmacy info, 6 the note and 7 is left empty.
    QString field(int i) const { return d->ctl<QLineEdit>("Text1", i)->text(); }
    // Opens the named file on each call, so the same helper counts rows in both kovradb.mdb and
    // Vuru.mdb.
    int count(const QString& file, const QString& sql) { return db::Database(file).scalar(sql).toInt(); }

    // dlg.pending() counts scripted answers not yet consumed, and dlg.shown() records each box
    // with its title and buttons.
    Dialogs dlg;
    db::Database kovra{"kovradb.mdb"};
    realiziranirecepti* d = nullptr;
};

// The list holds drug lines, not prescriptions, and starts on a line of the newest prescription of
// this patient.
TEST_F(Dispensed, OpenedFromThePrescriptionsWindowOnTheNewestPrescription)
{
    open();
    EXPECT_TRUE(w->findChild<QAction*>("pregrealrep")->isVisible());
    prescription(1, "2024-03-01 09:00:00", {"L1"});
    // X99 is not in the drug table, so both the name column and the code column show the bare
    // code.
    accepted(2, "2024-03-10 08:00:00", {"L2", "X99"});  // a code that left the drug table
    prescription(3, "2024-03-12 08:00:00", {"L1"}, "999999999");  // another patient
    // The register gives a QDate; the title below is the same as it would be with the string form
    // set by the fixture.
    core::state().patientData[core::PatientData::BirthDate] = QDate(1980, 5, 4);  // as the register gives it
    openList();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(d->windowTitle(), "Realizirani recepti:  HORVAT ANA, 04.05.1980");
    ui::DataGrid* g = grid("DBGrid1");
    // Three rows: L1 of prescription 1, and L2 and X99 of prescription 2; prescription 3 carries
    // another MBO and is left out.
    ASSERT_EQ(d->list()->rowCount(), 3);
    // Row 2 is the last line of prescription 2, the newest, so the status reads Accepted.
    EXPECT_EQ(d->list()->position(), 2);
    // The first two columns are hidden.
    EXPECT_FALSE(g->columnVisible(0));
    EXPECT_FALSE(g->columnVisible(1));
    EXPECT_EQ(g->text(0, 4), "AMOKSIL");
    EXPECT_EQ(g->text(1, 4), "BRUFEN");
    EXPECT_EQ(g->text(2, 4), "X99");  // shown under its code
    EXPECT_EQ(g->text(2, 6), "X99");
    EXPECT_EQ(status(0), "Accepted");

    // Back to the prescriptions window, by the menu and by Esc.
    leave();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isVisible());
    openList();
    // Esc does the same as the povr menu item.
    testsupport::pressKey(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Dispensed, StatusAsTheCompanionLeftIt)
{
    // E101 gets a description in Lista.mdb; E777 has none and falls back to the generic text.
    db::Database("Lista.mdb").exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E101', 'Neispravan MBO')");
    // Each case gives a trace name, a seed for the queue and answer rows, the expected status and
    // error text, the status colour, and whether the dispensing grid shows.
    const struct {
        const char* what;
        std::function<void()> seed;
        QString state, error;
        QColor colour;
        bool dispensings;
    } cases[] = {
        {"no queue row", [] {}, "Recept nije poslan", "", realiziranirecepti::red, false},
        {"another message's queue row with the same number",
         [this] { queued(1, QString("S-1"), {}, "Storno_NMW"); answered(1, "Accepted"); }, "Recept nije poslan", "",
         realiziranirecepti::red, false},
        {"failed", [this] { queued(1, {}, QString("Veza s Cezihom prekinuta")); }, "Recept nije poslan",
         "Veza s Cezihom prekinuta", realiziranirecepti::red, false},
        {"waiting to be sent", [this] { queued(1, {}); }, "Odgovor na recept još nije zaprimljen", "",
         realiziranirecepti::blue, false},
        {"sent, no acknowledgement", [this] { queued(1, request(1)); }, "Odgovor na recept još nije zaprimljen", "",
         realiziranirecepti::blue, false},
        {"accepted", [this] { queued(1, request(1)); answered(1, "Accepted"); }, "Accepted", "",
         realiziranirecepti::green, true},
        {"refused, known code",
         [this] { queued(1, request(1)); answered(1, "AE", QString("E101")); }, "AE", "Neispravan MBO",
         realiziranirecepti::red, false},
        {"refused, unknown code", [this] { queued(1, request(1)); answered(1, "AE", QString("E777")); }, "AE",
         "Nepoznata greška", realiziranirecepti::red, false},
        {"refused, no reason", [this] { queued(1, request(1)); answered(1, "AR"); }, "AR", "",
         realiziranirecepti::red, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The OpisGreske row in Lista.mdb survives this; only the companion tables are emptied.
        clearKovra();
        prescription(1, "2024-03-14 09:00:00", {"L1"});
        // Every case has a dispensing, so the grid's visibility depends on the status alone: only
        // Accepted shows it.
        dispensing(1, 7, {"L1"});
        c.seed();
        openList();
        EXPECT_EQ(status(0), c.state);
        EXPECT_EQ(colour(0), c.colour);
        EXPECT_EQ(status(1), c.error);
        // The error label's colour is checked only when it has text.
        if (!c.error.isEmpty()) {
            EXPECT_EQ(colour(1), realiziranirecepti::red);
        }
        EXPECT_EQ(status(2), "");
        EXPECT_EQ(status(3), "");
        EXPECT_EQ(grid("DBGrid2")->isVisible(), c.dispensings);
        // The fields under "Informacije iz ljekarne" never show a dispensing that the
        // grid does not.
        EXPECT_EQ(field(1), c.dispensings ? "AMOKSIL" : "");
        // Leaving lets the next openList reload the list from the newly seeded rows.
        leave();
    }
}

TEST_F(Dispensed, DispensingGridAndFieldsOfAnAcceptedPrescription)
{
    accepted(1, "2024-03-14 09:00:00", {"L1", "L2"});
    // Z1 is not in the drug table, so the grid shows its bare code.
    dispensing(1, 7, {"L1", "Z1"});  // Z1 is not in the drug table
    accepted(2, "2024-03-14 10:00:00", {"L2"});
    openList();
    ui::DataGrid* g = grid("DBGrid2");
    ASSERT_TRUE(g->isVisible());
    // The list starts on prescription 2, which has no dispensing; clicking row 0 moves it to a
    // line of prescription 1.
    EXPECT_EQ(d->dispensings()->rowCount(), 0);  // the newest prescription has none
    grid("DBGrid1")->clickCell(0, 2);
    // Two rows: L1 and Z1.
    ASSERT_EQ(d->dispensings()->rowCount(), 2);
    EXPECT_FALSE(g->columnVisible(0));
    EXPECT_FALSE(g->columnVisible(7));
    EXPECT_EQ(g->text(0, 2), "AMOKSIL");
    EXPECT_EQ(g->text(1, 2), "Z1");
    // The time field shows the same text as grid column 1; only its date part is checked.
    EXPECT_EQ(field(0), g->text(0, 1));
    EXPECT_TRUE(field(0).startsWith("14.03.2024")) << field(0).toStdString();
    EXPECT_EQ(field(1), "AMOKSIL");
    EXPECT_EQ(field(2), "L1");
    EXPECT_EQ(field(4), "3x1");
    EXPECT_EQ(field(5), "Ljekarna Centar");
    EXPECT_EQ(field(6), "Bez zamjene");
    EXPECT_EQ(field(7), "");  // "Jedinica": no field fills it
}

TEST_F(Dispensed, ThePollRunsEveryFiveSecondsWhileShown)
{
    // An empty list: each tick only clears the labels.
    openList();
    // Set by hand, so a tick that clears the label shows up even on an empty list.
    label(2)->setText("x");
    // One tick at exactly 5000 ms.
    pclock::advance(5000);
    EXPECT_EQ(status(2), "");
    leave();

    prescription(1, "2024-03-14 09:00:00", {"L1"});
    queued(1, request(1));
    openList();
    EXPECT_EQ(colour(0), realiziranirecepti::blue);
    answered(1, "Accepted");
    // At 4999 ms the answer written meanwhile is not picked up yet; one more millisecond reaches
    // the tick and the colour turns green.
    pclock::advance(4999);
    EXPECT_EQ(colour(0), realiziranirecepti::blue);
    pclock::advance(1);
    EXPECT_EQ(colour(0), realiziranirecepti::green);
    // The link asks at once.
    kovra.exec("UPDATE StatusPoruka SET AckTypeCode = 'AE'");
    // The al1 button refreshes at once, without waiting for a tick.
    testsupport::press(d, "al1");
    EXPECT_EQ(status(0), "AE");
    // The back action stops it.
    leave();
    kovra.exec("UPDATE StatusPoruka SET AckTypeCode = 'Accepted'");
    // Twelve tick periods pass after leaving, and the changed answer is never read.
    pclock::advance(60000);
    EXPECT_EQ(status(0), "AE");
}

TEST_F(Dispensed, TheCloseButtonGoesBackAndUnloads)
{
    accepted(1, "2024-03-14 09:00:00", {"L1"});
    openList();
    // Unlike the povr menu item, the close button unloads the window.
    testsupport::closeButton(d);
    testsupport::processEvents();
    EXPECT_EQ(ui::loadedWindow("realiziranirecepti"), nullptr);
    EXPECT_TRUE(w->isVisible());
    // No tick runs because the timer went with the window.
    pclock::advance(10000);  // no timer of a window gone
    // A freshly loaded list reads the status again.
    openList();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(status(0), "Accepted");
}

TEST_F(Dispensed, MissingCompanionDatabaseIsToldOnceAndTheListStaysEmpty)
{
    // Without kovradb.mdb the list window shows one OK message that names the file.
    QFile::remove("kovradb.mdb");
    dlg.message(ui::Answer::Ok);
    openList();
    EXPECT_TRUE(dlg.messages().value(0).contains("kovradb.mdb"));
    EXPECT_EQ(status(0), "");
    // Four tick periods pass without another message; an unscripted box would show in dlg.
    pclock::advance(20000);  // no message at every tick
    dlg.message(ui::Answer::Ok, notSentYet);
    // With an empty list, cancelling gives notSentYet.
    testsupport::chooseMenu(d, "stornrep");
}

TEST_F(Dispensed, MissingDrugListDatabaseShowsTheBareCode)
{
    prescription(1, "2024-03-14 09:00:00", {"L1"});
    queued(1, request(1));
    answered(1, "AE", QString("E101"));
    // Removed after seeding, so the error code exists but its description cannot be looked up.
    QFile::remove("Lista.mdb");
    // Two OK boxes are scripted: the first comes from the prescriptions window, the second from
    // the list and names the error descriptions.
    dlg.message(ui::Answer::Ok).message(ui::Answer::Ok);  // the prescriptions window tells it too
    openList();
    EXPECT_TRUE(dlg.messages().value(1).contains("Opisi grešaka")) << dlg.messages().join('|').toStdString();
    // Without a description, the error label shows the bare code.
    EXPECT_EQ(status(1), "E101");
    pclock::advance(20000);
    EXPECT_EQ(status(1), "E101");
}

class Cancelling : public Dispensed {
protected:
    Cancelling()
    {
        // Eight link rows: report 50 belongs to RP-1 with lines L1 and L2, and report 60 to RP-2
        // with L1; a cancellation of RP-1 should leave three.
        db::Database vuru("Vuru.mdb");
        vuru.execScript(
            "INSERT INTO HZZORecepti (ID, IdentifikatorIzvjesca, IdentifikatorRecepta, SifraLijeka) VALUES "
            "(1, 50, 'RP-1', 'L1'), (2, 50, 'RP-1', 'L2'), (3, 60, 'RP-2', 'L1');"
            "INSERT INTO HZJZRecepti (IdentifikatorIzvjesca, SifraLijeka) VALUES (50, 'L1'), (50, 'L2'), (60, 'L1');"
            "INSERT INTO SlucajIzvjesca (IDPosjete, IDPac, IDentIzvjesca) VALUES (50, 1, 'RP-1'), (60, 1, 'RP-2');");
    }
    // The when part is the prescription's time as the list shows it, for example "05.03.2024
    // 09:30:00", or the day alone at midnight.
    QString question(const QString& drug, const QString& when) const
    {
        return "Želite li stornirati recept " + drug + " propisan " + when + " ?";
    }
    // Requests written here (900 is another workstation's).
    int written() { return count("kovradb.mdb", "SELECT count(*) FROM Storno WHERE Id <> 900"); }
    // 3 + 3 + 2 = 8 before any cancellation.
    int links()
    {
        return count("Vuru.mdb", "SELECT (SELECT count(*) FROM HZZORecepti) + (SELECT count(*) FROM HZJZRecepti) + "
                                 "(SELECT count(*) FROM SlucajIzvjesca)");
    }
};

// Each case ends with a message and no change: no Storno row, no added queue row and all eight
// links kept.
TEST_F(Cancelling, RefusalsInTheirOrderWriteNothing)
{
    // Question for a prescription of L1 made on 2024-03-05 09:30, ten days before the clock.
    const QString asked = question("AMOKSIL caps. 16x500 mg", "05.03.2024 09:30:00");
    const struct {
        const char* what;
        QString when;  // prescribed
        std::function<void()> seed;
        QStringList texts;  // messages in order
        ui::Answer answer = ui::Answer::Ok;
        // Runs after the confirmation has been answered, as another workstation acting while the
        // question is up.
        std::function<void()> whileAsking = {};
        // Runs after the list has read the status, so the window acts on rows that have changed
        // since it showed them.
        std::function<void()> beforeMenu = {};  // after the list showed its status
    } cases[] = {
        {"empty list", "", [] {}, {notSentYet}},
        {"not accepted", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "AE", QString("E101")); }, {notSentYet}},
        {"no answer yet", "2024-03-05 09:30:00", [this] { queued(1, request(1)); }, {notSentYet}},
        {"dispensed", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "Accepted"); dispensing(1, 7, {"L1"}); }, {dispensedAlready}},
        {"dispensed a drug missing from the drug table", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "Accepted"); dispensing(1, 7, {"Z1"}); }, {dispensedAlready}},
        {"queue row gone since the status was shown", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "Accepted"); }, {noRequestId}, ui::Answer::Ok, {},
         [] { db::Database("kovradb.mdb").exec("DELETE FROM PorukeZaSlanje"); }},
        {"confirmed", "2024-03-05 09:30:00",
         [this] {
             queued(1, request(1));
             answered(1, "Accepted");
             kovra.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('REQ-1')");
         },
         {cancelledAlready}},
        {"confirmed, also after ten days", "2024-03-01 09:30:00",
         [this] {
             queued(1, request(1));
             answered(1, "Accepted");
             kovra.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('REQ-1')");
         },
         {cancelledAlready}},
        {"eleven days old", "2024-03-04 23:59:59", [this] { queued(1, request(1)); answered(1, "Accepted"); },
         {tooLate}},
        {"Cancel", "2024-03-05 09:30:00", [this] { queued(1, request(1)); answered(1, "Accepted"); }, {asked},
         ui::Answer::Cancel},
        {"queue row gone while asking", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "Accepted"); }, {asked, goneNow}, ui::Answer::Ok,
         [this] { db::Database("kovradb.mdb").exec("DELETE FROM PorukeZaSlanje"); }},
        {"requested already", "2024-03-05 09:30:00",
         [this] {
             queued(1, request(1));
             answered(1, "Accepted");
             kovra.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (900, 'REQ-1')");
         },
         {asked, requestedAlready}},
        {"requested by another workstation while asking", "2024-03-05 09:30:00",
         [this] { queued(1, request(1)); answered(1, "Accepted"); }, {asked, requestedAlready}, ui::Answer::Ok,
         [this] {
             db::Database("kovradb.mdb").exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (900, 'REQ-1')");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearKovra();
        // A case without a time has no prescription, and so an empty list.
        if (!c.when.isEmpty()) prescription(1, c.when, {"L1"});
        c.seed();
        openList();
        // Counts are taken after opening, so only writes made by the cancellation itself are
        // compared.
        const int stornos = written();
        const int queue = count("kovradb.mdb", "SELECT count(*) FROM PorukeZaSlanje");
        // The confirmation gets the case's answer; every other box gets OK.
        for (const QString& t : c.texts) dlg.message(t == asked ? c.answer : ui::Answer::Ok, t);
        dlg.whileAsking = c.whileAsking;
        // Marks where this case's boxes begin, so the confirmation's title can be found by index.
        const size_t before = dlg.shown().size();
        if (c.beforeMenu) c.beforeMenu();
        testsupport::chooseMenu(d, "stornrep");
        // Every scripted text has been shown, in order.
        EXPECT_EQ(dlg.pending(), 0);
        if (c.texts.contains(asked)) {
            ASSERT_GT(dlg.shown().size(), before);
            EXPECT_EQ(dlg.shown()[before].title, "Potvrda storniranja recepta");
        }
        // Cleared so the next case runs without a callback.
        dlg.whileAsking = nullptr;
        EXPECT_EQ(written(), stornos);
        // The queue may shrink in the cases that delete it, but it never grows.
        EXPECT_LE(count("kovradb.mdb", "SELECT count(*) FROM PorukeZaSlanje"), queue);
        // No link row in Vuru.mdb is removed.
        EXPECT_EQ(links(), 8);
        leave();
    }
}

TEST_F(Cancelling, TheLinksOfThePrescriptionsOwnVisitGoForEveryDrugLine)
{
    // Prescribed at midnight on 2024-03-05, which is still allowed at 23:59:59 on the 15th.
    accepted(1, "2024-03-05 00:00:00", {"L1", "L2"});  // exactly ten days ago
    accepted(2, "2024-03-14 11:00:00", {"L1"});
    openList();
    // Three lines: L1 and L2 of prescription 1, and L1 of prescription 2.
    ASSERT_EQ(d->list()->rowCount(), 3);  // two lines of one prescription, listed twice
    // Row 0 is L1 of prescription 1.
    grid("DBGrid1")->clickCell(0, 2);
    ASSERT_EQ(status(0), "Accepted");
    // The last second of the day that is still within the limit.
    pclock::set(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
    // At midnight the list shows the day alone.
    dlg.message(ui::Answer::Ok, question("AMOKSIL caps. 16x500 mg", "05.03.2024"));
    dlg.message(ui::Answer::Ok, sent);
    testsupport::chooseMenu(d, "stornrep");
    ASSERT_EQ(dlg.shown().size(), 2u);
    EXPECT_EQ(dlg.shown()[0].title, "Potvrda storniranja recepta");
    EXPECT_EQ(dlg.shown()[0].buttons, ui::Buttons::OkCancel);

    // Column 3 holds the cancelled message's request id and column 4 its type.
    const auto storno = kovra.rows("SELECT * FROM Storno");
    ASSERT_EQ(storno.size(), 1u);
    EXPECT_EQ(storno[0][3].toString(), "REQ-1");
    EXPECT_EQ(storno[0][4].toString(), "ReceptHRV");
    // The Storno_NMW queue row points at the Storno row by its Id.
    const auto queue = kovra.rows("SELECT IdentifikatorPoruke FROM PorukeZaSlanje WHERE TipPoruke = 'Storno_NMW'");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0][0], storno[0][0]);
    db::Database vuru("Vuru.mdb");
    auto column = [&](const QString& sql) {
        QStringList l;
        for (const auto& r : vuru.rows(sql)) l << r[0].toString();
        return l;
    };
    // All rows of RP-1 and its report 50 are gone for both drug lines, leaving only the RP-2 and
    // report 60 rows.
    EXPECT_EQ(column("SELECT IdentifikatorRecepta || '/' || SifraLijeka FROM HZZORecepti"), QStringList{"RP-2/L1"});
    EXPECT_EQ(column("SELECT IdentifikatorIzvjesca || '/' || SifraLijeka FROM HZJZRecepti"), QStringList{"60/L1"});
    EXPECT_EQ(column("SELECT IDentIzvjesca FROM SlucajIzvjesca"), QStringList{"RP-2"});
    // The window is not refreshed: the status still reads "Accepted".
    EXPECT_EQ(status(0), "Accepted");

    // The second line of the same prescription is not cancelled twice.
    grid("DBGrid1")->clickCell(1, 2);
    // The BRUFEN line finds the Storno row already written, so no second one appears.
    dlg.message(ui::Answer::Ok, question("BRUFEN tbl. 30x400 mg", "05.03.2024"));
    dlg.message(ui::Answer::Ok, requestedAlready);
    testsupport::chooseMenu(d, "stornrep");
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM Storno").toInt(), 1);

    // The list of cancelled prescriptions, and back.
    kovra.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('REQ-1')");
    testsupport::chooseMenu(d, "pregstornrec");
    auto* cancelled = static_cast<prescriptions::storniranirecepti*>(ui::loadedWindow("storniranirecepti"));
    ASSERT_TRUE(cancelled && cancelled->isVisible());
    EXPECT_FALSE(d->isVisible());
    auto* g = cancelled->ctl<ui::DataGrid>("DBGrid1");
    // Both lines of RP-1 are listed.
    ASSERT_EQ(cancelled->list()->rowCount(), 2);
    EXPECT_EQ(g->text(0, 1), "AMOKSIL");
    EXPECT_EQ(g->text(1, 1), "BRUFEN");
    EXPECT_EQ(g->text(0, 3), "Storniranje potvrđeno");
    testsupport::chooseMenu(cancelled, "povr");
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Cancelling, ARequestedCancellationShowsInTheCancelledList)
{
    accepted(2, "2024-03-14 11:00:00", {"L1"});
    // A Storno row written by workstation 900 still counts as a request for this prescription.
    kovra.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (900, 'REQ-2')");
    // Prescription 3 was never sent and is left out of the cancelled list.
    prescription(3, "2024-03-14 12:00:00", {"L2"});  // never sent
    openList();
    testsupport::chooseMenu(d, "pregstornrec");
    auto* cancelled = static_cast<prescriptions::storniranirecepti*>(ui::loadedWindow("storniranirecepti"));
    ASSERT_EQ(cancelled->list()->rowCount(), 1);
    EXPECT_EQ(cancelled->ctl<ui::DataGrid>("DBGrid1")->text(0, 3), "Zatraženo storniranje");
    // Esc goes back to the list just as povr does.
    testsupport::pressKey(cancelled, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Dispensed, TheCompanionStandInAcceptsAndDispenses)
{
    testsupport::CompanionChannels channels(folder);
    // The first rule, used once, accepts and dispenses with the given info and use; later
    // ReceptHRV messages are only accepted.
    testsupport::CompanionStandIn standIn(folder, R"({"rules": [
        {"type": "ReceptHRV", "once": true, "requestId": "R-{ID}",
         "answers": [{"table": "StatusPoruka", "values": {"RequestId": "{RequestId}", "AckTypeCode": "Accepted"}}],
         "dispense": {"info": "Ljekarna Centar", "use": "2x1"}},
        {"type": "ReceptHRV",
         "answers": [{"table": "StatusPoruka", "values": {"RequestId": "{RequestId}", "AckTypeCode": "Accepted"}}]}
    ]})", {.pollMs = 50});
    ASSERT_TRUE(standIn.isReady());
    prescription(1, "2024-03-14 09:00:00", {"L1", "L2"});
    queued(1, {});
    // Its queue row is the first one, with ID 1000.
    ASSERT_TRUE(standIn.waitForLine("taken 1000 ReceptHRV"));
    prescription(2, "2024-03-14 10:00:00", {"L2"});
    queued(2, {});
    ASSERT_TRUE(standIn.waitForLine("taken 1001 ReceptHRV"));
    // Only RP-1 is dispensed, since the dispensing rule runs once.
    EXPECT_EQ(standIn.line("dispensed "), "dispensed RP-1");

    openList();
    EXPECT_EQ(status(0), "Accepted");
    // The list starts on prescription 2, which was accepted but not dispensed.
    EXPECT_EQ(d->dispensings()->rowCount(), 0);
    grid("DBGrid1")->clickCell(0, 2);
    EXPECT_EQ(colour(0), realiziranirecepti::green);
    // Both lines of RP-1, L1 and L2, are dispensed with the rule's use of 2x1.
    ASSERT_EQ(d->dispensings()->rowCount(), 2);
    EXPECT_EQ(grid("DBGrid2")->text(1, 2), "BRUFEN");
    EXPECT_EQ(field(4), "2x1");
    EXPECT_EQ(field(5), "Ljekarna Centar");
}

}  // namespace
}  // namespace prescriptionstest
