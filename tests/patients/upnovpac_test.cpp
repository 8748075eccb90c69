// New-patient entry driven by control names: the typed boxes and their rules, the
// new register row with the general data opened on it, the same patient found
// instead of added (a deleted one offered back), and the current visit.
#include "visitfixture.h"

#include "patients/izborpacpop.h"
#include "patients/popis.h"
#include "patients/upnovpac.h"

#include <QListWidget>

using namespace visittest;
using patients::upnovpac;

namespace {

// Fixture for the new-patient window, opened by the main window's al2(2) button; the main window
// stays visible beside it.
class NewPatientTest : public VisitTest {
protected:
    // Makes every message note whether the new-patient window was on screen when it came.
    NewPatientTest() { dlg.watched = "upnovpac"; }

    upnovpac* open()
    {
        testsupport::press(main, "al2(2)");
        return ui::window<upnovpac>();
    }
    upnovpac* w() { return ui::window<upnovpac>(); }
    QString box(int i) { return w()->ctl<QLineEdit>("Text1", i)->text(); }
    void enter(const QString& surname, const QString& name, const QString& birth)
    {
        // Opens the window only if it is hidden, so after a refused entry the same open window is
        // used.
        if (!w()->isVisible()) open();
        testsupport::typeInto(w(), "Text1(0)", surname);
        testsupport::typeInto(w(), "Text1(1)", name);
        testsupport::typeInto(w(), "Text1(2)", birth);
        testsupport::press(w(), "Command1");
    }
    int patients() { return int(pelko.scalar("SELECT count(*) FROM Popis").toInt()); }
    // True only when the general-data window has been loaded and is visible.
    bool generalDataShown() { return ui::loadedWindow("popis") && ui::loadedWindow("popis")->isVisible(); }
};

TEST_F(NewPatientTest, ANewPatientIsRegisteredAndBecomesThePatientOfTheVisit)
{
    const qint64 free = currentBr();
    open();
    EXPECT_EQ(w()->windowTitle(), "Upis novog pacijenta");
    EXPECT_EQ(w()->ctl("Command1")->property("text").toString(), "UPIŠI PACIJENTA");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(w()->focusWidget(), w()->ctl("Text1(0)"));

    // Enter moves round the three boxes and registers nobody.
    testsupport::typeKeys(w()->focusWidget(), "  horvat \r");
    testsupport::typeKeys(w()->focusWidget(), " ana\r");
    testsupport::typeKeys(w()->focusWidget(), "12037");
    EXPECT_EQ(box(2), "12037");
    testsupport::typeKeys(w()->focusWidget(), "5");
    // "12037" stays as typed; the sixth digit turns "120375" into "12.03.75".
    EXPECT_EQ(box(2), "12.03.75");  // the points come with the sixth digit
    testsupport::typeKeys(w()->focusWidget(), "\r");
    EXPECT_EQ(w()->focusWidget(), w()->ctl("Text1(0)"));
    EXPECT_EQ(patients(), 0);

    testsupport::press(w(), "Command1");
    EXPECT_EQ(dlg.messages(), QStringList{});
    ASSERT_EQ(patients(), 1);
    const qint64 id = pelko.scalar("SELECT ID FROM Popis").toInt();
    EXPECT_EQ(patient(id, "Prezime"), db::Value("HORVAT"));
    EXPECT_EQ(patient(id, "Ime"), db::Value("ANA"));
    // Names are stored upper-cased and trimmed, the birth date as year-month-day, and DatumUpisa
    // is the fixture clock's day.
    EXPECT_EQ(patient(id, "DatRodj"), db::Value("1975-03-12"));
    EXPECT_EQ(patient(id, "DatumUpisa"), db::Value("2024-03-15"));
    EXPECT_EQ(patient(id, "Izbrisan"), db::Value(0));

    // The general data open on the new row for the rest; the visit has the patient.
    EXPECT_FALSE(w()->isVisible());
    ASSERT_TRUE(generalDataShown());
    auto* general = ui::window<patients::popis>();
    EXPECT_EQ(general->ctl<QLineEdit>("Text1(0)")->text(), "HORVAT");
    // Text1(3) of the general-data window shows the new row's ID, so the window was opened on that
    // row.
    EXPECT_EQ(general->ctl<QLineEdit>("Text1(3)")->text(), QString::number(id));
    // No new visit row is taken: the patient goes into the visit that was current.
    EXPECT_EQ(currentBr(), free);
    EXPECT_EQ(mainText("Label2(0)"), "HORVAT");
    EXPECT_EQ(mainText("Label2(1)"), "ANA");
    EXPECT_EQ(mainText("Label2(2)"), general->ctl<QLineEdit>("Text1(2)")->text());
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    EXPECT_EQ(visit(free, "Prezime"), db::Value("HORVAT"));  // saved with the visit row
    EXPECT_EQ(visit(free, "ID"), db::Value(QString::number(id)));
    EXPECT_EQ(visit(free, "Datum"), db::Value("15.03.24"));
    EXPECT_EQ(visit(free, "Vrijeme"), db::Value("10:20:30"));

    // Opened again, the boxes are empty.
    open();
    EXPECT_EQ(box(0) + box(1) + box(2), "");
}

TEST_F(NewPatientTest, BirthDatesKeepTheirCenturyAndNeverLieAhead)
{
    // The clock reads 15.03.24, and a two-digit year goes to the current century unless that puts
    // the date after today, in which case it goes to the previous one: 24 gives 2024 for 15.03 but
    // 1924 for 16.03, and 28 gives 1928.
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"12031975", "12.03.1975", "1975-03-12"},
        {"12.03.1925", "12.03.1925", "1925-03-12"},
        {"010128", "01.01.28", "1928-01-01"},
        {"01.01.20", "01.01.20", "2020-01-01"},
        {"15.03.24", "15.03.24", "2024-03-15"},
        {"16.03.24", "16.03.24", "1924-03-16"},
        {"1.3.75", "1.3.75", nullptr},
        {"99.99.99", "99.99.99", nullptr},
        {"31.02.80", "31.02.80", nullptr},
        {"16032024", "16.03.2024", nullptr},
        {"", "", nullptr},
        {"12-03-75", "12-03-75", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets its own surname, PACIJENT1, PACIJENT2 and so on, so the row it stores is
        // found by that name alone.
        const QString surname = QStringLiteral("PACIJENT%1").arg(++n);
        // For a refused date the expected message is queued before the press, and the window then
        // stays open; a four-digit year in the future is refused as well.
        if (!c.stored) dlg.message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
        open();
        testsupport::typeInto(w(), "Text1(0)", surname);
        testsupport::typeInto(w(), "Text1(1)", "ANA");
        w()->ctl<QLineEdit>("Text1(2)")->setText(c.typed);  // pasted, not typed
        testsupport::press(w(), "Command1");
        // Six- and eight-digit dates get their points on the press, so "010128" shows as
        // "01.01.28"; other text stays as pasted, even when it is refused.
        EXPECT_EQ(box(2), c.shown);
        const db::Value stored = pelko.scalar("SELECT DatRodj FROM Popis WHERE Prezime = ?", {surname});
        if (c.stored) {
            EXPECT_EQ(stored, db::Value(c.stored));
            EXPECT_FALSE(w()->isVisible());
        } else {
            EXPECT_TRUE(stored.isNull());
            EXPECT_TRUE(w()->isVisible());
        }
    }
}

TEST_F(NewPatientTest, ASurnameAndANameAreRequired)
{
    // A surname of spaces only counts as empty, and so does an empty name.
    for (const auto& [surname, name] : {std::pair{"  ", "ANA"}, std::pair{"HORVAT", ""}}) {
        dlg.message(ui::Answer::Ok, "Molim upišite ime i prezime pacijenta");
        enter(surname, name, "120375");
        EXPECT_TRUE(w()->isVisible());
    }
    // The refused entry leaves the boxes as typed, with the date already dotted, and leaves the
    // visit's patient boxes untouched.
    EXPECT_EQ(box(0), "HORVAT");
    EXPECT_EQ(box(2), "12.03.75");
    EXPECT_EQ(patients(), 0);
    EXPECT_EQ(mainText("Label2(0)"), "");
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(patients(), 0);
}

TEST_F(NewPatientTest, TheSamePatientIsTakenNotAddedAgain)
{
    // The two HORVAT ANA rows differ only in birth year; the lower-case names and the dotted date
    // match the first row by surname, name and birth date.
    const qint64 id = addPatient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1975-03-12"}});
    addPatient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1976-03-12"}});
    const qint64 free = currentBr();
    enter("horvat", "ana", "12.03.75");
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_EQ(patients(), 2);
    // A patient who is found opens no general-data window and takes no new visit row.
    EXPECT_FALSE(generalDataShown());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(currentBr(), free);
    // The main window shows the birth date with a four-digit year, although it was typed with two.
    EXPECT_EQ(mainText("Label2(2)"), "12.03.1975");
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    EXPECT_EQ(visit(free, "ID"), db::Value(QString::number(id)));
    EXPECT_EQ(visit(free, "Vrijeme"), db::Value("10:20:30"));

    // The visit meanwhile given another patient keeps it; the patient goes into a
    // new visit.
    open();
    // Opening the window here moves the main window to a later visit row.
    const qint64 kos = currentBr();
    EXPECT_GT(kos, free);
    main->ctl<QLineEdit>("Label2(0)")->setText("KOS");
    main->ctl<QLineEdit>("Label2(3)")->setText("77");
    enter("HORVAT", "ANA", "12031975");
    // Because the current visit's patient boxes now hold KOS and 77, the found patient gets yet
    // another visit row, and the KOS row keeps its values.
    EXPECT_GT(currentBr(), kos);
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    EXPECT_EQ(visit(kos, "Prezime"), db::Value("KOS"));
    EXPECT_EQ(visit(kos, "ID"), db::Value("77"));
    EXPECT_EQ(visit(currentBr(), "Prezime"), db::Value("HORVAT"));
}

TEST_F(NewPatientTest, ADeletedPatientIsOfferedBackAndTakenEitherWay)
{
    const qint64 id =
        addPatient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1975-03-12"}, {"Izbrisan", -1}});
    const QString offer = "Pacijent HORVAT ANA već je upisan u Popis, ali je označen kao izbrisan.\r\n"
                          "Želite li ga vratiti u popis pacijenata?";
    // Answering Cancel leaves the row deleted but still puts the patient into the visit.
    dlg.message(ui::Answer::Cancel, offer);
    enter("HORVAT", "ANA", "120375");
    EXPECT_EQ(patient(id, "Izbrisan"), db::Value(-1));
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    EXPECT_EQ(dlg.shown().back().buttons, ui::Buttons::OkCancel);

    // Answering Ok undeletes the row; in both cases no row is added and no general-data window
    // opens.
    dlg.message(ui::Answer::Ok, offer);
    enter("HORVAT", "ANA", "120375");
    EXPECT_EQ(patient(id, "Izbrisan"), db::Value(0));
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    EXPECT_EQ(patients(), 1);
    EXPECT_FALSE(generalDataShown());
}

TEST_F(NewPatientTest, AnApostropheIsStoredAndFoundAgain)
{
    enter("d'ambrosio", "luca", "040790");
    EXPECT_EQ(dlg.messages(), QStringList{});
    const qint64 id = pelko.scalar("SELECT ID FROM Popis WHERE Prezime = ?", {"D'AMBROSIO"}).toInt();
    ASSERT_GT(id, 0);
    ui::window<patients::popis>()->hideWindow();
    // A different case and a dotted date still find the stored D'AMBROSIO row, so no second row is
    // added.
    enter("D'Ambrosio", "Luca", "04.07.90");
    EXPECT_EQ(patients(), 1);

    testsupport::press(main, "al2(1)");
    auto* chooser = ui::window<patients::izborpacpop>();
    testsupport::typeInto(chooser, "Text1", "d'amb");
    auto* list = chooser->ctl<QListWidget>("List1");
    ASSERT_EQ(list->count(), 1);
    // The chooser lists the surname, the name, the birth date as day.month.year and the ID padded
    // with zeros to six digits.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("D'AMBROSIO LUCA 04.07.1990 %1").arg(id, 6, 10, QChar('0')));
}

}  // namespace
