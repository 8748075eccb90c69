// "Pošalji na Cezih": every bad input stops with its own message or question and
// writes nothing of the e-prescription; the corrections it makes stay.
#include "eprescriptionfixture.h"

#include <QComboBox>
#include <functional>

namespace prescriptionstest {
namespace {

using A = ui::Answer;

// Drives the e-prescription window's send action through rejected inputs, accepted edge values,
// the same-day resend question and drug-list corrections. SendChecks, built on EPrescriptionTest,
// stocks eight prescription drugs, puts five of them on the current drug list and marks one
// antibiotic and one narcotic in the code lists. Each case resets the patient, visit, heartbeat
// and form, applies one change, queues the dialogs it expects with their answers, and then sends.
// It then requires that no queued dialog is left over and checks what reached the databases. The
// cases share the fixture, so any row a case adds to Lista.mdb or kovradb.mdb is removed before
// the next case.
class SendChecks : public EPrescriptionTest {
public:
    using EPrescriptionTest::heartbeat;
    using EPrescriptionTest::listDrug;
    using EPrescriptionTest::main;
    using EPrescriptionTest::patient;
    using ReceptTest::choose;
    using ReceptTest::type;

    // Each drug differs from AMOKSIL in one property a check reads: a shortage note, an "RS" or
    // empty rp, a code that is off the list or malformed, or a Roman package count.
    SendChecks()
    {
        add({.name = "AMOKSIL", .form = "caps. 16x500 mg", .sifra = "J01CA04011"});
        add({.name = "MORFIN", .form = "tbl. 10x10 mg", .sifra = "N02AA01011"});
        add({.name = "RSLIJEK", .form = "tbl. 30x5 mg", .sifra = "C09AA05011", .rp = "RS"});
        add({.name = "NEMA", .form = "tbl. 30x5 mg", .sifra = "A01AA01011", .shortage = "povučen"});
        add({.name = "BIJELI", .form = "tbl. 10", .sifra = "B01AC06011", .rp = ""});
        add({.name = "NEPOZNAT", .form = "tbl. 10", .sifra = "X01AA01011"});
        add({.name = "KRIVI", .form = "tbl. 10", .sifra = "1234567890"});
        add({.name = "RIMSKI", .form = "tbl. 10", .brPak = QString("II"), .sifra = "M01AE01011"});
        // Only these five codes go on the current list; NEPOZNAT and BIJELI stay off it so that
        // the list check has something to refuse.
        for (const auto& [code, name, form] : std::vector<std::array<QString, 3>>{
                 {"N02AA01011", "MORFIN", "tbl. 10x10 mg"},
                 {"C09AA05011", "RSLIJEK", "tbl. 30x5 mg"},
                 {"A01AA01011", "NEMA", "tbl. 30x5 mg"},
                 {"1234567890", "KRIVI", "tbl. 10"},
                 {"M01AE01011", "RIMSKI", "tbl. 10"}})
            listDrug(code, name, form);
        auto& lists = core::state().codeLists;
        // Slot 0 of each code list marks AMOKSIL's code as an antibiotic and MORFIN's as a
        // narcotic; the narcotic question quotes the substance name given here.
        lists.antibioticCodes[0] = QString("J01CA04011");
        lists.narcoticSubstances[0] = {"N02AA01011", "morfin"};
    }
    // Picks a combo item by its shown text.
    void combo(const QString& name, const QString& item) { w->ctl<QComboBox>(name)->setCurrentText(item); }
};

// One rejected input: the change made to a freshly composed prescription, the dialogs that come
// before the stop, and the message that stops it.
struct CheckCase {
    const char* name;
    // Runs after the loop's reset, so it only needs to spoil one thing.
    std::function<void(SendChecks*)> change;
    std::function<void(testsupport::ScriptedDialogs&)> script;  // dialogs before the stop
    QString stop;  // the stopping message; empty: the script's last answer stops it
};

// The cases run in one fixture, so the loop rebuilds the starting state for each one and checks it
// independently, using SCOPED_TRACE to name the failing case.
TEST_F(SendChecks, EachBadInputStopsWithItsMessageAndWritesNothing)
{
    auto none = [](testsupport::ScriptedDialogs&) {};
    // Answers the tooth prompt with the given text; the tooth and no-case checks come only after
    // that prompt.
    auto tooth = [](const QString& t) { return [t](testsupport::ScriptedDialogs& d) { d.input(t, toothPrompt); }; };
    // As the case names show, slot 5 holds the MBO, 4 the sex, 3 the birth date, 36 the date of
    // the insurer's data and 0 the chosen patient.
    auto slot = [](int i, const db::Value& v) { return [i, v](SendChecks*) { core::state().patientData[i] = v; }; };
    auto box = [](const QString& n, const QString& v) { return [n, v](SendChecks* t) { t->type(n, v); }; };
    auto drug = [](const QString& name) { return [name](SendChecks* t) { t->choose(name); }; };
    // The comma operator runs a before b, so a drug can be chosen first and its repetitions or
    // list row set after it.
    auto then = [](std::function<void(SendChecks*)> a, std::function<void(SendChecks*)> b) {
        return [a, b](SendChecks* t) { a(t), b(t); };
    };
    // Both heartbeat messages share this prefix; only a missing heartbeat file adds the words
    // about the doctor's computer.
    const QString noPermission = "Trenutno nemate dozvolu za rad na sustavu.\r\n";
    const QString wrongMbo = "Nije upisan ispravan matični broj - provjerite ga i eventualno upišite (ako je pacijent "
                             "konvencija onda se ne šalje na Cezih!)";
    // The checkDigit message covers codes whose digits pass but fail the check digit, as opposed
    // to the plain message for a code containing a letter.
    const QString checkDigit = "Neispravno upisana šifra specijalista koji preporučuje (kontrolna znamenka ne "
                               "odgovara algoritmu). Molim ispravite!";
    const QString noCase = "Molim najprije u kartonu izaberite slučaj na koji se odnosi ovaj lijek!";
    // Edges appear in pairs across the tests: a heartbeat 23 s old stops while 22 s passes,
    // repetitions 6 stop, tooth 86 and 7 stop while 85 and 11 pass, and 0000060 clears the check
    // digit but is unknown. An empty stop means the Cancel answer in the script ends the click.
    const std::vector<CheckCase> cases = {
        {"drug line differs", box("Text1(0)", "AMOKSIL caps."), none,
         "Naziv lijeka u desnom polju gore ne odgovara nazivu u tablici!"},
        {"shortage, Cancel", drug("NEMA"),
         [](auto& d) { d.message(A::Cancel, "Lijeka trenutno nema na tržištu: povučen\r\n\r\nŽelite li ipak "
                                            "nastaviti s propisivanjem lijeka?"); },
         ""},
        {"injury at work", [](SendChecks* t) { t->combo("Combo1(3)", "OR"); }, none,
         "E-recept se ne šalje kod ozljeda na radu ili prof. bolesti"},
        {"no MBO", slot(5, db::Value()), none, wrongMbo},
        {"eight-character MBO", slot(5, "12345678"), none, wrongMbo},
        {"MBO with a letter", slot(5, "12345678A"), none, wrongMbo},
        {"no sex", slot(4, "Z"), none, "Molim u općima podacima pacijenta (F4) upišite spol pacijenta!"},
        {"no birth date", slot(3, ""), none, "Nije upisan datum rođenja pacijenta. Postupak se odbija!"},
        {"impossible birth date", slot(3, "31.02.1980"), none, "Neispravan datum rođenja pacijenta. Molim ispravite!"},
        {"no heartbeat", [](SendChecks*) { QFile::remove(core::heartbeatFileName); }, none,
         noPermission + "Kliknite na Servis-Spoj na Cezih (s početne stranice) na računalu doktora!"},
        {"heartbeat 23 s old", [](SendChecks* t) { t->heartbeat(23); }, none,
         noPermission + "Kliknite na Servis-Spoj na Cezih (s početne stranice)!"},
        {"insurer's data of yesterday, Cancel", slot(36, "2026-03-09"),
         [](auto& d) { d.message(A::Cancel, "Pacijentu danas niste zatražili Info o pacijentu ili mu je polica "
                                            "neaktivna ili nema izabranog doktora! Želite li ipak nastaviti?"); },
         ""},
        {"no diagnosis", box("Text4", "  "), none, "Molim upišite dijagnozu!"},
        {"unknown diagnosis", box("Text4", "k99"), none, "Dijagnoza K99 nije pronađena u MKB. Molim ispravite!"},
        {"six repetitions", box("Text9", "6"), none,
         "Maksimalan broj ponavljanja lijeka (repetatur) je 5 (+1 koji se podrazumijeva)"},
        {"specialist with a letter", box("Text1(5)", "12a"), none,
         "Neispravno upisana šifra specijalista koji preporučuje. Molim ispravite!"},
        {"specialist 123", box("Text1(5)", "123"), none, checkDigit},
        {"specialist 2401870", box("Text1(5)", "2401870"), none, checkDigit},
        {"specialist 1000020", box("Text1(5)", "1000020"), none, checkDigit},
        {"no packages", box("Text1(4)", "0"), none, "Molim izaberite broj pakiranja!"},
        {"RS without specialist", drug("RSLIJEK"), none,
         "Lijek RSLIJEK tbl. 30x5 mg može se ordinirati samo po preporuci specijalista (označen je slovima RS).\r\n"
         "Po najnovijem tumačenju HZZO-a to se odnosi i na lijekove koji imaju više indikacija - dakle ako ima "
         "oznaku RS - obvezan je broj specijalista!\r\nMolim upišite šifru specijalista!"},
        {"not in the drug list", drug("NEPOZNAT"), none,
         "Šifra lijeka NEPOZNAT tbl. 10 - X01AA01011 nije pronađena u trenutno važećoj listi lijekova. Postupak "
         "slanja na Cezih se odbija!"},
        {"white drug not in the drug list: the list speaks first", drug("BIJELI"), none,
         "Šifra lijeka BIJELI tbl. 10 - B01AC06011 nije pronađena u trenutno važećoj listi lijekova. Postupak "
         "slanja na Cezih se odbija!"},
        {"specialist unknown", box("Text1(5)", "0000060"), none, "U bazi HZZO-a ne postoji specijalist sa šifrom 0000060"},
        {"white drug", then(drug("BIJELI"), [](SendChecks* t) { t->listDrug("B01AC06011", "BIJELI", "tbl. 10"); }),
         none, "Bijeli recept se ne šalje na Cezih"},
        {"malformed code", drug("KRIVI"), none, "Neispravna ATK šifra lijeka!"},
        {"report number without kind", box("Text10", "12/26"), none,
         "Upisali ste Broj prijave a niste izabrali vrstu prijave!"},
        {"report kind without number", [](SendChecks* t) { t->combo("Combo1(3)", "Prometna"); }, none,
         "Izabrali ste vrstu prijave a niste upisali Broj prijave!"},
        {"Roman offered packages", drug("RIMSKI"), none, "U polje BrPak treba upisati arapski broj (a ne rimski)!"},
        {"repeated antibiotic", box("Text9", "1"), none, "Antibiotici ne mogu biti ponovljivi - obrišite Repetatur!"},
        {"narcotic with repetitions 0", then(drug("MORFIN"), box("Text9", "0")), none,
         "Lijek koji ima opojne tvari ne može biti ponovljiv - obrišite Repetatur!"},
        {"narcotic, Cancel", drug("MORFIN"),
         [](auto& d) { d.message(A::Cancel, "Lijek MORFIN sadrži opojnu tvar morfin\r\nŽelite li ipak nastaviti?"); },
         ""},
        {"tooth 86", [](SendChecks*) {}, tooth("86"), "Neispravna oznaka zuba!"},
        {"tooth 7", [](SendChecks*) {}, tooth("7"), "Neispravna oznaka zuba!"},
        {"visit of another patient", [](SendChecks* t) { t->main->set("Label2(3)", "16"); }, tooth(""), noCase},
        {"no patient chosen", slot(0, ""), tooth(""), noCase},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Patient 15 gets MBO 123456782, which passes every MBO check, so only the case's own
        // change can fail.
        patient(15, "123456782");
        // Label2(3) holds the visit's patient id; the "visit of another patient" case sets it to
        // 16 to reach noCase.
        main->set("Label2(3)", "15");
        // A heartbeat 5 s old, well under the 23 s that is refused.
        heartbeat(5);
        compose();
        // Clears the specialist, repetitions and report-number boxes, so a case such as "repeated
        // antibiotic" trips only on the value it types itself.
        for (const char* b : {"Text1(5)", "Text9", "Text10"}) w->ctl<QLineEdit>(b)->clear();
        combo("Combo1(3)", "");
        c.change(this);
        c.script(dialogs);
        // The stopping message is queued after the scripted dialogs and is answered OK.
        if (!c.stop.isEmpty()) dialogs.message(A::Ok, c.stop);
        send();
        // Nothing left pending means every queued dialog, including the stop, was actually shown.
        EXPECT_EQ(dialogs.pending(), 0);
        dialogs.clear();
        // The click must have written no e-prescription, whatever stopped it.
        expectNothingSent();
        // Removes the list row that the "white drug" case adds, so later cases again see BIJELI
        // off the list; in other cases the delete matches no row.
        db::Database("Lista.mdb").exec("DELETE FROM Lista WHERE Sifra_ATK = 'B01AC06011'");
    }
    // The specialist's code was padded in its box before its digits were tested.
    type("Text1(5)", "123");
    // The previous loop left the form composed, so only the specialist box changes here.
    dialogs.message(A::Ok, checkDigit);
    send();
    // "123" is left-padded with zeros to seven digits, and the padded text stays in the box even
    // though the send stopped.
    EXPECT_EQ(text("Text1(5)"), "0000123");
}

TEST_F(SendChecks, NoDrugOrAMissingDatabaseIsToldAndNothingIsWritten)
{
    // With Recepti empty, the window opens with no drug to send.
    pelko.exec("DELETE FROM Recepti");
    open();
    dialogs.message(A::Ok, "Molim najprije izaberite lijek!");
    send();
    // refreshDrugs makes the window see the newly added row before composing.
    add({.name = "AMOKSIL", .form = "caps. 16x500 mg", .sifra = "J01CA04011"});
    w->refreshDrugs();
    compose();
    // A drug line of one blank is a prescription without a drug.
    type("Text1(0)", " ");
    dialogs.message(A::Ok, "Molim najprije izaberite lijek!");
    send();
    type("Text1(0)", "AMOKSIL caps. 16x500 mg");
    // Vuru.mdb is moved aside only for this send and is restored before the final check, so the
    // folder is whole again.
    QFile::rename("Vuru.mdb", "Vuru.bak");
    dialogs.message(A::Ok, "Nije pronađena baza podataka Vuru.mdb u programskoj mapi. E-recept nije poslan.");
    send();
    // Confirms that all three stops were shown.
    EXPECT_EQ(dialogs.pending(), 0);
    QFile::rename("Vuru.bak", "Vuru.mdb");
    expectNothingSent();
}

TEST_F(SendChecks, PassingEdgesSend)
{
    // One value that must send with no message; tooth is the answer given to the tooth prompt.
    struct Pass {
        const char* name;
        std::function<void(SendChecks*)> change;
        QString tooth;
    };
    const std::vector<Pass> passes = {
        {"tooth 85, heartbeat 22 s", [](SendChecks* t) { t->heartbeat(22); }, "85"},
        {"no tooth, no heartbeat with the newer VPN client",
         [](SendChecks*) {
             QFile::remove(core::heartbeatFileName);
             core::state().anyConnectPresent = true;
         },
         ""},
        {"antibiotic with repetitions 0, five repetitions pass the count",
         [](SendChecks* t) { t->type("Text9", "0"); }, "11"},
        {"eight-digit specialist keeps its last seven", [](SendChecks* t) { t->type("Text1(5)", "12401878"); }, ""},
        {"drug line with doubled blanks",
         [](SendChecks* t) { t->type("Text1(0)", "  AMOKSIL   caps.  16x500 mg "); }, ""},
        {"patient id above 999999", [](SendChecks* t) {
             // The patient and the visit label both move to id 1000000, so the send uses an id of
             // seven digits.
             t->patient(1000000, "123456782");
             t->main->set("Label2(3)", "1000000");
         },
         ""},
    };
    // Counts queue rows, which are never deleted between passes, so each pass must add exactly one
    // more.
    qint64 sent = 0;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        patient(15, "123456782");
        main->set("Label2(3)", "15");
        heartbeat(5);
        // Emptying ReceptHRV keeps the same-day resend question from firing, since each pass sends
        // the same drug to the same MBO.
        db::Database("kovradb.mdb").exec("DELETE FROM ReceptHRV");
        compose();
        for (const char* b : {"Text1(5)", "Text9", "Text10"}) w->ctl<QLineEdit>(b)->clear();
        p.change(this);
        // Every pass reaches the tooth prompt, so its answer is always queued; an empty string
        // means no tooth.
        dialogs.input(p.tooth, toothPrompt);
        send();
        EXPECT_EQ(dialogs.pending(), 0);
        // A pass must show no message at all, not even an informational one.
        EXPECT_EQ(dialogs.messages(), QStringList{});
        EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 1);
        EXPECT_EQ(countOf("kovradb.mdb", "PorukeZaSlanje"), ++sent);
        dialogs.clear();
        core::state().anyConnectPresent = false;
    }
    EXPECT_EQ(text("Text1(0)"), "AMOKSIL caps. 16x500 mg");
    // The last pass leaves the specialist box cleared, so the stored recommending-specialist code
    // is empty.
    EXPECT_EQ(kovra("SELECT SifraSpecijalistaPreporuke FROM ReceptHRV")[0][0].toString(), "");
}

TEST_F(SendChecks, SentTodayAsksAgainWhateverBecameOfTheFirst)
{
    // An e-prescription of this drug to this MBO earlier today, refused by the
    // network: the question still comes. One stored at midnight exactly, or one of
    // yesterday, does not count.
    db::Database k("kovradb.mdb");
    // Stores a request with id and its drug line with id + 1 for AMOKSIL's code and the fixture's
    // MBO.
    const auto earlier = [&](qint64 id, const db::Value& when) {
        k.exec("INSERT INTO ReceptHRV (Id, IdentifikacijskiBrojPacijenta, DatumVrijemePropisivanja) VALUES (?, ?, ?)",
               {id, "123456782", when});
        k.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES (?, ?, ?)",
               {id + 1, id, "J01CA04011"});
    };
    // Midnight on the send day, midnight again as a date-only value, and one second before
    // midnight of the previous day: none of the three counts as sent today.
    earlier(900, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    earlier(902, QDate(2026, 3, 10));
    earlier(904, QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
    compose();
    dialogs.input("", toothPrompt);
    send();
    // No question here, because none of the three counts; the new request makes four rows.
    EXPECT_EQ(dialogs.messages(), QStringList{});
    EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 4);

    // Now one sent today: Cancel writes nothing, OK sends again.
    const QString again = "Ovaj je recept danas već poslan na Cezih!\r\nŽelte li ga ponovno poslati?";
    dialogs.message(A::Cancel, again);
    send();
    // Cancel ends the click before anything is written, so the count stays at 4.
    EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 4);
    dialogs.message(A::Ok, again).input("", toothPrompt);
    send();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 5);
    // The resend question is second to last; the tooth prompt that follows it is the last dialog
    // shown.
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].title, "Potvrda ponovnog slanja recepta");
}

TEST_F(SendChecks, DrugListCorrectionsStayAndEndTheClick)
{
    // The prescription keeps the old name and form while the list has new ones under the same
    // code.
    add({.name = "STARO IME", .form = "stari oblik", .sifra = "R05CB01011"});
    listDrug("R05CB01011", "NOVO IME", "novi oblik");
    compose("STARO IME");
    const QString nameQuestion = "Naziv lijeka:\r\nSTARO IME\r\nne odgovara nazivu u listi lijekova:\r\nNOVO IME\r\n"
                                 "Želite li ispraviti naziv lijeka?";
    // Cancel on the name question still ends the click, with a message saying the prescribing was
    // cancelled.
    dialogs.message(A::Cancel, nameQuestion).message(A::Ok, "Propisivanje lijeka je otkazano!");
    send();
    // OK rewrites the name in Recepti and ends the click with a request to send again.
    dialogs.message(A::Ok, nameQuestion)
        .message(A::Ok, "Promijenjen je naziv lijeka. Molim ponovno pošaljite lijek na CEZIH!");
    send();
    EXPECT_EQ(pelko.scalar("SELECT NazivLijeka FROM Recepti WHERE Sifra = 'R05CB01011'").toString(), "NOVO IME");

    // The next click passes the name and stops at the form.
    EXPECT_EQ(text("Text1(0)"), "NOVO IME stari oblik");
    // The form is checked only after the name matches, and its correction again ends the click.
    dialogs.message(A::Ok, "Oblik lijeka:\r\nstari oblik\r\n ne odgovara obliku u listi lijekova:\r\nnovi oblik\r\n"
                           "Želite li ispraviti oblik lijeka?")
        .message(A::Ok, "Promijenjen je oblik lijeka. Molim ponovno pošaljite lijek na CEZIH!");
    send();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(pelko.scalar("SELECT Oblik FROM Recepti WHERE Sifra = 'R05CB01011'").toString(), "novi oblik");
    // The first dialog shown, the name question, carries this title.
    EXPECT_EQ(dialogs.shown()[0].title, "Šifra lijeka ne odgovara nazivu!");
    // Neither correction click wrote an e-prescription.
    expectNothingSent();
}

}  // namespace
}  // namespace prescriptionstest
