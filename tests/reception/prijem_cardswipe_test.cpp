// A health-insurance card swiped into the main window's find box: the patient is
// found in the register, chosen among namesakes or registered from the card, and
// written into the current visit; the insurer is asked about the patient.
#include "core/companion/agent.h"
#include "core/companion/queue.h"
#include "platform/clock.h"
#include "popisrows.h"
#include "prijemfixture.h"
#include "swipetracks.h"

#include <QLineEdit>
#include <QTest>

using namespace receptiontest;
using testsupport::typeInto;

namespace {

// Shown when the find box's text is not a readable card; the box is then emptied.
const QString badCard = QStringLiteral("Neispravno učitana zdravstvena iskaznica!");
// Asked when a patient is registered or chosen without a birth date. The tests accept six digits
// or dd.mm.yy.
const QString birthPrompt = QStringLiteral("Molim upišite točan datum rođenja pacijenta (u formatu ddmmgg)");
const QString badBirth = QStringLiteral("Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)");
// A row registered from a card is not yet on the insurer's list of the practice.
const QString disputed = QStringLiteral("Pacijent nije neprijeporan!");

// Every visit written here takes 12.12.26 and 10:15:30 from this clock as its Datum and Vrijeme.
class CardSwipe : public PrijemTest {
protected:
    void SetUp() override
    {
        pclock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 15, 30)));
        folder.write(core::heartbeatFileName, "x");
        registerOf(0, 5);
        open();
    }
    void TearDown() override { pclock::reset(); }

    // The trailing carriage return is the Enter that ends a swipe.
    void swipe(const QString& track) { typeInto(w, "Text3", track + "\r"); }
    // The current visit as stored: Prezime, Ime, DatRodj, ID, Datum, Vrijeme.
    QStringList visit()
    {
        QStringList out;
        for (const char* f : {"Prezime", "Ime", "DatRodj", "ID", "Datum", "Vrijeme"}) out << stored(br(), f).toString();
        return out;
    }
    // Six empty strings, one per column read by visit().
    QStringList emptyVisit() const { return QStringList(6, QString()); }
    QStringList patient(qint64 id, const QStringList& columns)
    {
        QStringList out;
        for (const QString& c : columns)
            out << pelko.scalar("SELECT " + db::quoteName(c) + " FROM Popis WHERE ID = ?", {id}).toString();
        return out;
    }
    qint64 patients() { return pelko.scalar("SELECT count(*) FROM Popis").toInt(); }
    // Each question to the insurer adds a row to HZZOInfoOPacijentu and one to PorukeZaSlanje; the
    // two counts must agree.
    qint64 insurerRequests()
    {
        db::Database k(core::kovraDatabaseName);
        const qint64 asked = k.scalar("SELECT count(*) FROM HZZOInfoOPacijentu").toInt();
        EXPECT_EQ(k.scalar("SELECT count(*) FROM PorukeZaSlanje").toInt(), asked);
        return asked;
    }
    // The defaults give a row born 15.08.1975, undisputed and without alarm, so a swipe raises no
    // warning. A field in more replaces the default of the same name or is appended.
    qint64 knownPatient(const QString& surname, const QString& first, const std::vector<std::pair<QString, db::Value>>& more)
    {
        std::vector<std::pair<QString, db::Value>> fields{{"Prezime", surname}, {"Ime", first},
                                                           {"DatRodj", QDate(1975, 8, 15)},
                                                           {"Neprijeporan", true}, {"Alarm", false}};
        for (const auto& m : more) {
            auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == m.first; });
            if (same != fields.end()) same->second = m.second;
            else fields.push_back(m);
        }
        return addPatient(pelko, fields);
    }
    QLineEdit* findBox() { return qobject_cast<QLineEdit*>(w->ctl("Text3")); }
};

// Insurance columns that a card fills when it registers a patient or is matched to a chosen one.
const QStringList insuranceColumns{"Spol", "BrojOsigOsobe", "BrojObveze", "SifraIspostave", "KatOsig",
                                   "OsnovaOsiguranja", "Nositelj", "Ulica", "Grad", "Posta", "IskaznicaVrijediDo"};

// Enter in an empty box shows nothing. Other keys stay in the box and write no visit.
TEST_F(CardSwipe, TheBoxTakesKeysAndIgnoresEnterWhenEmpty)
{
    typeInto(w, "Text3", "\r");
    EXPECT_TRUE(dialogs.shown().empty());
    typeInto(w, "Text3", "ab");
    EXPECT_EQ(text("Text3"), "ab");
    EXPECT_EQ(visit(), emptyVisit());
}

// Four unreadable inputs: bare digits, a bare surname, a full track with two characters at offset
// 66 replaced, and a track cut to 30 characters. Each shows badCard, empties the box and writes
// nothing.
TEST_F(CardSwipe, ABadlyReadCardChangesNothing)
{
    QString supplementary = personalNumberTrack("IVAN", "HORVAT");
    supplementary.replace(66, 2, "PC");
    QString cut = personalNumberTrack("IVAN", "HORVAT");
    cut.truncate(30);
    for (const QString& track : {QStringLiteral("150875"), QStringLiteral("HORVAT"), supplementary, cut}) {
        SCOPED_TRACE(track.toStdString());
        dialogs.message(ui::Answer::Ok, badCard);
        swipe(track);
        EXPECT_EQ(text("Text3"), "");
        EXPECT_EQ(visit(), emptyVisit());
    }
    EXPECT_EQ(patients(), 0);
    EXPECT_EQ(insurerRequests(), 0);
}

// A surname already in the visit refuses the swipe with a box naming that patient. The box keeps
// the track, and no date is written.
TEST_F(CardSwipe, AVisitWithAPatientRefusesASecondSwipe)
{
    setText("Label2(1)", "ANA");
    setText("Label2(0)", "KOVAČ");
    const QString track = personalNumberTrack("IVAN", "HORVAT");
    dialogs.message(ui::Answer::Ok,
                    "U ovoj posjeti već je upisan pacijent ANA KOVAČ. Kliknite Naprijed pa onda provucite iskaznicu!");
    swipe(track);
    EXPECT_EQ(text("Text3"), track);
    EXPECT_EQ(stored(br(), "Prezime").toString(), "KOVAČ");
    EXPECT_EQ(stored(br(), "Datum").toString(), "");
    EXPECT_EQ(patients(), 0);
    EXPECT_EQ(insurerRequests(), 0);
}

// Each layout finds its row by the number it carries; the last finds it by name and birth date. A
// soft-deleted row is still found, and the namesake born in 1980 is never chosen.
TEST_F(CardSwipe, AKnownPatientIsFoundByEachLayoutsNumbers)
{
    struct Case {
        const char* name;
        QString track;
        std::vector<std::pair<QString, db::Value>> row;
    };
    const std::vector<Case> cases{
        {"personal number", personalNumberTrack("IVAN", "HORVAT"), {{"JMBG", "1508975330012"}}},
        {"insured-person number only (blank personal number)",
         personalNumberTrack("IVAN", "HORVAT", QString(13, ' ')), {{"BrojOsigOsobe", "12345678901"}}},
        {"MBO", mboTrack("IVAN", "HORVAT"), {{"MB", "123456789"}}},
        {"insured-person number of an MBO card", mboTrack("IVAN", "HORVAT"), {{"BrojOsigOsobe", "22233344455"}}},
        {"date first, soft-deleted", dateFirstTrack("IVAN", "HORVAT", "150875", "555666777"),
         {{"MB", "555666777"}, {"Izbrisan", true}}},
        {"separator at 11 by name and birth date", separator11Track("IVAN", "HORVAT", "150875"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the register for each case keeps patients() at exactly the two rows added
        // below.
        pelko.exec("DELETE FROM Popis");
        // A namesake born on another day is not the card's patient.
        knownPatient("HORVAT", "IVAN", {{"DatRodj", QDate(1980, 1, 1)}});
        const qint64 id = knownPatient("HORVAT", "IVAN", c.row);
        const qint64 asked = insurerRequests();
        swipe(c.track);
        EXPECT_EQ(visit(), (QStringList{"HORVAT", "IVAN", "15.08.1975", QString::number(id), "12.12.26", "10:15:30"}));
        // The box keeps the swiped text, upper-cased.
        EXPECT_EQ(text("Text3"), c.track.toUpper());
        EXPECT_EQ(insurerRequests(), asked + 1);
        // The register row is not changed from the card.
        EXPECT_EQ(patient(id, {"BrojObveze", "DatumUpisa"}), QStringList(2, QString()));
        EXPECT_EQ(patients(), 2);
        // F5 moves to the next visit, so the next case swipes into an empty one.
        testsupport::pressKey(w, Qt::Key_F5);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// A found row without a birth date gets the date request and then the Alarm warning, yet the visit
// is still written with an empty date.
TEST_F(CardSwipe, AKnownPatientWithoutBirthDateOrWithWarnings)
{
    const qint64 id = knownPatient("HORVAT", "IVAN", {{"MB", "123456789"}, {"DatRodj", db::Value()}, {"Alarm", true}});
    dialogs.message(ui::Answer::Ok, "Molim kliknite na Opći podaci pacijenta i upišite datum rođenja!");
    dialogs.message(ui::Answer::Ok, "Molim provjerite opće podatke pacijenta!");
    swipe(mboTrack("IVAN", "HORVAT"));
    EXPECT_EQ(visit(), (QStringList{"HORVAT", "IVAN", "", QString::number(id), "12.12.26", "10:15:30"}));

    // Alarm true with Neprijeporan false gives both texts joined by CRLF. False in both gives only
    // the disputed text. Null in both gives no box.
    const struct {
        db::Value alarm, undisputed;
        QString message;
    } warnings[] = {
        {true, false, "Pacijent nije neprijeporan!\r\nMolim provjerite opće podatke pacijenta!"},
        {false, false, "Pacijent nije neprijeporan!"},
        {db::Value(), db::Value(), ""},
    };
    for (const auto& c : warnings) {
        SCOPED_TRACE(c.message.toStdString());
        pelko.exec("UPDATE Popis SET Alarm = ?, Neprijeporan = ?, DatRodj = '1975-08-15'", {c.alarm, c.undisputed});
        testsupport::pressKey(w, Qt::Key_F5);
        // A message nobody expected fails the test.
        if (!c.message.isEmpty()) dialogs.message(ui::Answer::Ok, c.message);
        swipe(mboTrack("IVAN", "HORVAT"));
        EXPECT_EQ(stored(br(), "ID").toString(), QString::number(id));
    }
}

// A found row without a surname stops the swipe before the visit is written and before the insurer
// is asked.
TEST_F(CardSwipe, ARegisterRowWithoutSurnameIsNotWrittenIntoTheVisit)
{
    knownPatient("", "IVAN", {{"Prezime", db::Value()}, {"MB", "123456789"}});
    dialogs.message(ui::Answer::Ok, "Pacijent u popisu pacijenata nema upisano prezime!\r\n"
                                    "Molim kliknite na Opći podaci pacijenta i upišite prezime!");
    swipe(mboTrack("IVAN", "HORVAT"));
    EXPECT_EQ(visit(), emptyVisit());
    EXPECT_EQ(insurerRequests(), 0);
}

// The list line is number, name, birth date as dd.MM.yyyy and the ID padded to six digits; row 43
// has no date, leaving two spaces. Choosing 2 asks for its date, then writes the card's data into
// row 43, including its MBO 999888777 and today's registration date.
TEST_F(CardSwipe, ANamesakeChosenFromTheListTakesTheCardsData)
{
    pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, Spol, MB) VALUES "
               "(42, 'HORVAT', 'IVAN', '1960-02-03', 'M', '111111111'), (43, 'HORVAT', 'IVAN', NULL, 'M', '222222222')");
    dialogs.input("2", "Molim upišite pod kojim je brojem prikazan vaš pacijent!\r\nAko nije prikazan upišite 0\r\n\r\n"
                       "1  IVAN HORVAT 03.02.1960 000042\r\n2  IVAN HORVAT  000043\r\n");
    dialogs.input("150875", birthPrompt).message(ui::Answer::Ok, disputed);
    swipe(mboTrack("IVAN", "HORVAT", "999888777"));
    EXPECT_EQ(dialogs.shown().at(0).title, "Izbor pacijenta");
    EXPECT_EQ(patient(43, insuranceColumns + QStringList{"MB", "DatRodj", "DatumUpisa", "JMBG"}),
              (QStringList{"M", "22233344455", "66677788899", "044", "2", "202", "Č", "POLJUD 3A", "Split", "21000",
                           "30.06.27", "999888777", "1975-08-15", "2026-12-12", ""}));
    // The namesake not chosen keeps its own MBO and gets no registration date.
    EXPECT_EQ(patient(42, {"MB", "DatumUpisa"}), (QStringList{"111111111", ""}));
    EXPECT_EQ(visit(), (QStringList{"HORVAT", "IVAN", "15.08.1975", "43", "12.12.26", "10:15:30"}));
    EXPECT_EQ(insurerRequests(), 1);
    // The card's MBO also reaches the shared patient data, not only the register.
    EXPECT_EQ(core::state().patientData[core::PatientData::Mbo].toString(), "999888777");
}

// With one namesake listed, 2 is out of range, and so are x and -1. Each gives Neispravan broj!
// and writes nothing.
TEST_F(CardSwipe, TheNamesakeListsOtherAnswers)
{
    knownPatient("HORVAT", "IVAN", {{"MB", "111111111"}});
    // Empty answer: no patient, no date, nobody asked about.
    dialogs.inputCancel();
    swipe(mboTrack("IVAN", "HORVAT"));
    EXPECT_EQ(visit(), emptyVisit());
    // An answer that names no line.
    for (const char* answer : {"2", "x", "-1"}) {
        dialogs.input(answer);
        dialogs.message(ui::Answer::Ok, "Neispravan broj!");
        swipe(mboTrack("IVAN", "HORVAT"));
        EXPECT_EQ(visit(), emptyVisit());
    }
    EXPECT_EQ(patients(), 1);
    EXPECT_EQ(insurerRequests(), 0);
    // "0" registers the card's patient without the question of a new patient.
    dialogs.input("0").message(ui::Answer::Ok, disputed);
    // Answer 0 registers the card's patient at once, so the only box that follows is the disputed
    // warning.
    swipe(personalNumberTrack("IVAN", "HORVAT"));
    EXPECT_EQ(patients(), 2);
    const qint64 id = pelko.scalar("SELECT max(ID) FROM Popis").toInt();
    EXPECT_EQ(visit(), (QStringList{"HORVAT", "IVAN", "15.08.1975", QString::number(id), "12.12.26", "10:15:30"}));
    EXPECT_EQ(insurerRequests(), 1);
}

// The offer is an OK/Cancel box titled Novi pacijent. Cancel leaves the register, the visit and
// the insurer queue empty.
TEST_F(CardSwipe, CancelAtTheNewPatientOfferWritesNothing)
{
    dialogs.message(ui::Answer::Cancel,
                    "Pacijent IVAN HORVAT nije pronađen u popisu pacijenata.\r\nŽelite li ga upisati kao novog pacijenta?");
    swipe(personalNumberTrack("IVAN", "HORVAT"));
    EXPECT_EQ(dialogs.shown().at(0).title, "Novi pacijent");
    EXPECT_EQ(dialogs.shown().at(0).buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(visit(), emptyVisit());
    EXPECT_EQ(patients(), 0);
    EXPECT_EQ(insurerRequests(), 0);
}

// Only the MBO track lacks a birth date and asks for one. Year 28 is after today's 26, giving
// 1928, while 05 gives 2005. The track's ^ becomes Č and the apostrophe becomes -.
TEST_F(CardSwipe, ANewPatientFromEachLayout)
{
    const QStringList columns = QStringList{"Prezime", "Ime", "DatRodj", "MB", "JMBG", "DatumUpisa"} + insuranceColumns;
    struct Case {
        const char* name;
        QString track;
        QStringList birthAnswers;
        QStringList row;
    };
    const std::vector<Case> cases{
        {"personal number", personalNumberTrack("IVAN", "HORVAT"), {},
         {"HORVAT", "IVAN", "1975-08-15", "", "1508975330012", "2026-12-12", "M", "12345678901", "98765432109", "033",
          "1", "101", "N", "ILICA 12", "Zagreb", "10000", "31.12.26"}},
        {"MBO", mboTrack("MARA", "BABIĆ"), {"150875"},
         {"BABIĆ", "MARA", "1975-08-15", "123456789", "", "2026-12-12", "", "22233344455", "66677788899", "044", "2",
          "202", "Č", "POLJUD 3A", "Split", "21000", "30.06.27"}},
        {"date first, a two-digit year after today", dateFirstTrack("ANA", "KOVA^", "010128", "555666777"), {},
         {"KOVAČ", "ANA", "1928-01-01", "555666777", "", "2026-12-12", "", "", "", "", "", "", "", "", "", "", ""}},
        {"separator at 11", separator11Track("ANA", "D'ANGELO", "150805"), {},
         {"D-ANGELO", "ANA", "2005-08-15", "78=ANA=D-", "", "2026-12-12", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This Ok answers the new-patient offer.
        dialogs.message(ui::Answer::Ok);
        for (const QString& a : c.birthAnswers) dialogs.input(a, birthPrompt);
        dialogs.message(ui::Answer::Ok, disputed);
        swipe(c.track);
        const qint64 id = pelko.scalar("SELECT max(ID) FROM Popis").toInt();
        EXPECT_EQ(patient(id, columns), c.row);
        EXPECT_EQ(stored(br(), "ID").toString(), QString::number(id));
        EXPECT_EQ(stored(br(), "Prezime").toString(), c.row[0]);
        // The same card on the next visit finds the patient it registered.
        testsupport::pressKey(w, Qt::Key_F5);
        // The second swipe finds the row just registered and warns again, as that row is still
        // disputed.
        dialogs.message(ui::Answer::Ok, disputed);
        swipe(c.track);
        EXPECT_EQ(stored(br(), "ID").toString(), QString::number(id));
        testsupport::pressKey(w, Qt::Key_F5);
    }
    // One row per case. Eight requests, since each case asks once on registering and once on
    // finding.
    EXPECT_EQ(patients(), 4);
    EXPECT_EQ(insurerRequests(), 8);
}

// Rejected answers: seven digits, and dotted parts that are not two digits each. Cancel then drops
// the registration.
TEST_F(CardSwipe, TheBirthDatePromptRepeatsUntilARealDateOrCancel)
{
    dialogs.message(ui::Answer::Ok);
    dialogs.input("1508751", birthPrompt).message(ui::Answer::Ok, badBirth);
    dialogs.input("15.8.75", birthPrompt).message(ui::Answer::Ok, badBirth);
    dialogs.inputCancel(birthPrompt);
    swipe(mboTrack("MARA", "BABIĆ"));
    // Cancel abandons the registration.
    EXPECT_EQ(patients(), 0);
    EXPECT_EQ(visit(), emptyVisit());

    dialogs.message(ui::Answer::Ok);
    // 31.02.75 names no real day and is rejected, while 15.08.75 in the same dotted form is taken.
    dialogs.input("31.02.75", birthPrompt).message(ui::Answer::Ok, badBirth);
    dialogs.input("15.08.75", birthPrompt).message(ui::Answer::Ok, disputed);
    swipe(mboTrack("MARA", "BABIĆ"));
    EXPECT_EQ(patient(pelko.scalar("SELECT max(ID) FROM Popis").toInt(), {"DatRodj"}), QStringList{"1975-08-15"});
    // The register keeps the date as 1975-08-15; the visit shows it as 15.08.1975.
    EXPECT_EQ(stored(br(), "DatRodj").toString(), "15.08.1975");
}

// The window must be active for the move to Text7 to take focus from the box. Leaving the box
// empties it and sets its base colour.
TEST_F(CardSwipe, LeavingTheBoxEmptiesIt)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    typeInto(w, "Text3", "abc");
    testsupport::focus(w, "Text7");
    EXPECT_EQ(text("Text3"), "");
    EXPECT_EQ(findBox()->palette().color(QPalette::Base), QColor(224, 224, 236));
}

}  // namespace
