// The general-data window driven by control names: entering, checking, saving,
// returning to the opener, keys, and the shared cursor.
#include "patients/register.h"
#include "popisfixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

using namespace popistest;
using patients::popis;

// Drives the general-data window through its controls by name. The fixture opens a patient with a
// return code, types and ticks, and leaves, while the dialog is told in advance which messages the
// window will show. A leave runs its checks in a fixed order and upper-cases and reformats boxes
// as it goes. It stops at the first failure with the window still shown, and only after every
// check passes does it write the row and return to the window picked by the code. The window's
// data cursor is shared, so another window that moves it writes pending edits without the checks.
TEST_F(PopisWindow, PatientEnteredByHandEditedDeletedAndFoundAgain)
{
    addPatient("ANIĆ", "IVA");  // the cursor stands on another patient first
    open(1);
    // addNew starts a new row on the window's cursor, so the typed boxes become a new patient
    // instead of editing patient 1.
    ASSERT_TRUE(w()->Data1()->addNew());
    // Spaces around the surname are trimmed, and it is stored in upper case, as the checks below
    // show.
    type("Text1(0)", "  d'ambrosio ");
    type("Text1(1)", "luca");
    // The six digits are read as day, month and two-digit year, and the date is stored year first.
    type("Text1(2)", "040790");
    type("Text1(4)", "m");
    type("Text1(5)", "123456789");
    type("Text1(6)", "12345678901");
    type("Text1(13)", "Ulica Đ. Đakovića 3");
    // A typed carriage return is stored as a line feed.
    type("Text1(39)", "prvi red\rdrugi red");
    type("Text4(0)", "14567890");
    type("Text1(23)", "311225");
    tick("Check1(2)", true);  // exempt from co-payment
    type("Text1(21)", "55");
    tick("Check1(9)", true);  // diabetes
    leave();
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_FALSE(w()->isVisible());

    // Patient 1 already exists, so the new row's ID must be greater.
    const qint64 id = pelko().scalar("SELECT ID FROM Popis WHERE Ime = 'LUCA'").toInt();
    ASSERT_GT(id, 1);
    EXPECT_EQ(stored(id, "Prezime"), db::Value("D'AMBROSIO"));
    EXPECT_EQ(stored(id, "DatRodj"), db::Value("1990-07-04"));
    EXPECT_EQ(stored(id, "Spol"), db::Value("M"));
    EXPECT_EQ(stored(id, "Ulica"), db::Value("Ulica Đ. Đakovića 3"));
    EXPECT_EQ(stored(id, "Anamneza"), db::Value("prvi red\ndrugi red"));
    EXPECT_EQ(stored(id, "FiksTel"), db::Value("14567890"));
    EXPECT_EQ(stored(id, "IskOslVrijediDo"), db::Value("2025-12-31"));
    EXPECT_EQ(stored(id, "OslobSudj"), db::Value(-1));
    EXPECT_EQ(stored(id, "Diabetes"), db::Value(-1));
    EXPECT_EQ(stored(id, "Dopunsko"), db::Value(0));
    EXPECT_EQ(stored(id, "Izbrisan"), db::Value(0));
    // Columns whose boxes were never filled stay NULL instead of taking an empty or zero value.
    for (const char* never : {"Fax", "JMBG", "IskDopVrijediDo", "DatumUpisa", "DatumProvjere", "DopOsiguravatelj"})
        EXPECT_TRUE(stored(id, never).isNull()) << never;

    // Edited: the birth date emptied (stored as nothing, never as 1 January 2001), a
    // flag cleared, an insurer chosen from the list.
    open(id, 0);
    // On reopening, the birth box shows a four-digit year while the exemption end keeps two
    // digits.
    EXPECT_EQ(text("Text1(2)"), "04.07.1990");
    EXPECT_EQ(text("Text1(23)"), "31.12.25");
    type("Text1(2)", "");
    type("Text1(23)", "");
    tick("Check1(2)", false);
    tick("Check1(3)", true);
    type("Text1(24)", "12345678");
    // Index 1 of the insurer list is the entry stored as "CRO".
    ctl<QComboBox>("Combo1")->setCurrentIndex(1);
    leave();
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_TRUE(stored(id, "DatRodj").isNull());
    EXPECT_TRUE(stored(id, "IskOslVrijediDo").isNull());
    EXPECT_EQ(stored(id, "OslobSudj"), db::Value(0));
    EXPECT_EQ(stored(id, "Dopunsko"), db::Value(-1));
    EXPECT_EQ(stored(id, "DopOsiguravatelj"), db::Value("CRO"));

    // Soft-deleted: hidden from the name search, found by the MBO, shown as stored.
    EXPECT_TRUE(patients::setPatientDeleted(pelko(), id, true));
    EXPECT_EQ(patients::findPatients(pelko(), patients::namePrefixCriterion("d'amb")), std::vector<qint64>{});
    EXPECT_EQ(patients::findPatients(pelko(), patients::identifierCriterion("MB", "123456789")),
              std::vector<qint64>{id});
    patients::setPatientDeleted(pelko(), id, false);
    EXPECT_EQ(patients::findPatients(pelko(), patients::namePrefixCriterion("d'amb")), std::vector<qint64>{id});
    // Opening another patient first makes the second open load the row again.
    open(1);
    open(id);
    EXPECT_EQ(text("Text1(0)"), "D'AMBROSIO");
    // Text1(3) shows the row's ID.
    EXPECT_EQ(text("Text1(3)"), QString::number(id));
    EXPECT_EQ(text("Text1(2)"), "");
    EXPECT_EQ(text("Text1(39)"), "prvi red\ndrugi red");
    EXPECT_FALSE(ctl<QCheckBox>("Check1(2)")->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>("Check1(9)")->isChecked());
    EXPECT_EQ(ctl<QComboBox>("Combo1")->currentText(), "CRO");
    EXPECT_EQ(stored(id, "Izbrisan"), db::Value(0));
}

TEST_F(PopisWindow, CroatianNamesAreStoredFoundAndShown)
{
    const qint64 a = addPatient("X", "X");
    const qint64 b = addPatient("Y", "Y");
    open(a);
    type("Text1(0)", "čačić");
    type("Text1(1)", "šime");
    leave();
    open(b);
    type("Text1(0)", "đurđević");
    type("Text1(1)", "žarko");
    leave();
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_EQ(stored(a, "Prezime"), db::Value("ČAČIĆ"));
    EXPECT_EQ(stored(a, "Ime"), db::Value("ŠIME"));
    EXPECT_EQ(stored(b, "Prezime"), db::Value("ĐURĐEVIĆ"));
    EXPECT_EQ(stored(b, "Ime"), db::Value("ŽARKO"));
    // The name search ignores case, national letters included, so lower-case "čač" finds the
    // stored upper-case surname.
    EXPECT_EQ(patients::findPatients(pelko(), patients::namePrefixCriterion("čač")), std::vector<qint64>{a});
    EXPECT_EQ(patients::findPatients(pelko(), patients::namePrefixCriterion("ĐURĐ")), std::vector<qint64>{b});
    open(a);
    EXPECT_EQ(text("Text1(0)"), "ČAČIĆ");
    EXPECT_EQ(text("Text1(1)"), "ŠIME");
}

TEST_F(PopisWindow, FailedCheckKeepsTheWindowAndWritesNothing)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    // Code 2 stays in chooserReturnCode while the window remains open after a failed leave.
    open(id, 2);
    type("Text1(0)", " horvat ");
    type("Text1(2)", "150375");
    // The MBO needs nine digits; eight fail after the surname and birth date were already
    // reformatted.
    type("Text1(5)", "12345678");  // eight digits
    type("Text1(1)", "ana");
    dlg.message(ui::Answer::Ok, "Neispravno upisan MBO - Mat. br. Molim ipravite!");
    leave();
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(core::state().chooserReturnCode, 2);
    EXPECT_EQ(stored(id, "DatRodj"), db::Value("1975-03-15"));
    EXPECT_TRUE(stored(id, "MB").isNull());
    // The steps before the failed one left their work in the boxes; later ones did not run.
    EXPECT_EQ(text("Text1(0)"), "HORVAT");
    EXPECT_EQ(text("Text1(2)"), "15.03.75");
    // The first name is checked after the MBO, so it is still in lower case.
    EXPECT_EQ(text("Text1(1)"), "ana");

    // Each further check in turn, until the data pass.
    type("Text1(5)", "123456789");
    // A single-digit month is refused, even with a four-digit year.
    type("Text1(2)", "15.3.1975");
    dlg.message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
    leave();
    type("Text1(2)", "15.03.1975");
    tick("Check1(2)", true);
    tick("Check1(3)", true);
    dlg.message(ui::Answer::Ok, "Pacijent ne može istovremeno biti oslobođen sudjelovanja i imati dopunsko "
                                "osiguranje! Molim ispravite!");
    leave();
    // The first name was upper-cased before the conflict between exemption and supplementary
    // insurance was found.
    EXPECT_EQ(text("Text1(1)"), "ANA");
    tick("Check1(3)", false);
    MainStandIn* main = ui::window<MainStandIn>();
    // Once every check passes, the window hides, the main window is activated once and the return
    // code goes back to 0.
    leave();
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(core::state().chooserReturnCode, 0);
    EXPECT_EQ(stored(id, "MB"), db::Value("123456789"));
}

TEST_F(PopisWindow, ABirthDateNeverLiesInTheFuture)
{
    pclock::set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    const qint64 id = addPatient("HORVAT", "ANA");
    // Two-digit years take the century that keeps the date on or before the clock's day, and a
    // four-digit year after that day is refused but stays shown.
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused, the stored date stays
        const char* shown;
    } cases[] = {
        {"150330", "1930-03-15", "15.03.1930"},
        {"15.03.30", "1930-03-15", "15.03.1930"},
        {"150326", "2026-03-15", "15.03.2026"},
        {"15.03.75", "1975-03-15", "15.03.1975"},
        {"15.03.2030", nullptr, "15.03.2030"},
        {"14.12.2026", "2026-12-14", "14.12.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same stored date, so a refused case can be seen to keep it.
        pelko().exec("UPDATE Popis SET DatRodj = '1975-03-15' WHERE ID = ?", {id});
        open(id, 2);
        type("Text1(2)", c.typed);
        if (!c.stored) dlg.message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
        leave();
        // A pending count of 0 means every arranged message was shown.
        EXPECT_EQ(dlg.pending(), 0);
        EXPECT_EQ(text("Text1(2)"), c.shown);
        EXPECT_EQ(stored(id, "DatRodj"), db::Value(c.stored ? c.stored : "1975-03-15"));
        EXPECT_EQ(w()->isVisible(), !c.stored);
        // A refused leave keeps the window open, and hiding it lets the next open start fresh.
        if (!c.stored) w()->hideWindow();
    }
}

TEST_F(PopisWindow, EmptiedDatesStoreNothingAndABadPolicyDateIsDropped)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET IskDopVrijediDo = '2025-06-30', IskOslVrijediDo = '2024-01-31', "
                 "DatumUpisa = '2017-03-07', DatumProvjere = '2024-03-01' WHERE ID = ?",
                 {id});
    open(id);  // the window loads after the rows were written
    EXPECT_EQ(text("Text1(25)"), "30.06.25");
    EXPECT_EQ(text("Text1(36)"), "07.03.2017");
    for (const char* box : {"Text1(2)", "Text1(23)", "Text1(25)", "Text1(36)"}) type(box, "");
    // An impossible day and month in Text25 are dropped without a message, and DatumProvjere ends
    // up NULL.
    type("Text25", "32.13.24");
    leave();
    EXPECT_EQ(dlg.messages(), QStringList{});
    for (const char* column : {"DatRodj", "IskOslVrijediDo", "IskDopVrijediDo", "DatumUpisa", "DatumProvjere"})
        EXPECT_TRUE(stored(id, column).isNull()) << column;
    EXPECT_EQ(stored(id, "Ime"), db::Value("ANA"));
}

TEST_F(PopisWindow, UnknownCountryIsListedAndTheTypedCodeStaysABoundValue)
{
    {
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM Drzave");
        // The rows are inserted out of code order, but the message lists them sorted by code.
        lista.exec("INSERT INTO Drzave VALUES ('SVN', 'Slovenija'), ('AUT', 'Austrija')");
    }
    const qint64 id = addPatient("HORVAT", "ANA");
    open(id);
    // Quotes in the code do not change the lookup: no country matches, and the message quotes the
    // whole text in upper case.
    type("Text1(26)", "x' or '1'='1");
    dlg.message(ui::Answer::Ok, "Država osiguranja X' OR '1'='1 nije pronađena u popisu država. Molim ispravite!\r\n"
                                "Popis država:\r\nAUT - Austrija\r\nSVN - Slovenija\r\n");
    leave();
    EXPECT_EQ(text("Text1(26)"), "X' OR '1'='1");
    EXPECT_TRUE(w()->isVisible());
    type("Text1(26)", "svn");
    leave();
    EXPECT_EQ(stored(id, "DrzavaKonvencije"), db::Value("SVN"));
}

TEST_F(PopisWindow, ReturnToTheOpenerByItsCode)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    MainStandIn* main = ui::window<MainStandIn>();
    InvoiceStandIn* invoices = ui::window<InvoiceStandIn>();

    // 0 and 1 only hide the window; Esc and the close button leave like the menu.
    open(id, 1);
    QTest::keyClick(ctl("Text1(1)"), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(main->activations + invoices->activations, 0);
    open(id, 0);
    w()->close();
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(main->activations + invoices->activations, 0);

    // 5: the invoice window's flag is set before it is shown.
    open(id, 5);
    leave();
    EXPECT_EQ(invoices->activations, 1);
    EXPECT_TRUE(invoices->flagAtActivation);
    EXPECT_EQ(core::state().chooserReturnCode, 0);

    // A window that does not exist yet (4, work-injury invoices) shows nothing.
    open(id, 4);
    leave();
    EXPECT_FALSE(w()->isVisible());
    // The code is reset to 0 even though no window is shown.
    EXPECT_EQ(core::state().chooserReturnCode, 0);
}

TEST_F(PopisWindow, CurrentVisitOfTheSamePatientTakesTheNewData)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    const qint64 other = addPatient("KOVAČ", "IVO");
    MainStandIn* main = ui::window<MainStandIn>();
    auto visit = [main](const QString& name) { return main->ctl<QLineEdit>(name); };
    // Label2(3) names the visit's patient, and only a leave for that patient refreshes the visit.
    visit("Label2(3)")->setText(QString::number(id));
    visit("Text8(0)")->setText("");
    visit("Text8(1)")->setText("stari");

    // A card valid until yesterday is not copied into the visit.
    open(id, 2);
    type("Text1(1)", "ana marija");
    tick("Check1(3)", true);
    type("Text1(24)", "87654321");
    // A card end one day before the next case counts as expired, so Text8(1) keeps its old text
    // while the name and birth date are still copied.
    type("Text1(25)", "140324");
    leave();
    EXPECT_EQ(visit("Label2(0)")->text(), "HORVAT");
    EXPECT_EQ(visit("Label2(1)")->text(), "ANA MARIJA");
    EXPECT_EQ(visit("Label2(2)")->text(), "15.03.1975");
    EXPECT_EQ(visit("Text8(1)")->text(), "stari");
    // A card valid until today is.
    open(id, 2);
    // A card valid through the clock's day has its number copied into Text8(1).
    type("Text1(25)", "150324");
    leave();
    EXPECT_EQ(visit("Text8(1)")->text(), "87654321");
    EXPECT_EQ(visit("Text8(0)")->text(), "");

    // Another patient's data leave the visit alone.
    open(other, 2);
    type("Text1(1)", "ivan");
    leave();
    // Label2(3) still holds the first patient, so the other patient's leave does not change the
    // visit's labels.
    EXPECT_EQ(visit("Label2(1)")->text(), "ANA MARIJA");
}

TEST_F(PopisWindow, KeysOfTheBoxes)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    open(id);
    // Letters are ignored in the MBO, OIB and insured-person number.
    for (const char* box : {"Text1(5)", "Text1(6)", "Text1(7)"}) {
        // Only digits remain, so "12a-b3" becomes "123".
        type(box, "12a-b3");
        EXPECT_EQ(text(box), "123") << box;
    }
    // "-" only in the supplementary card number; the e-booking phones take digits only.
    type("Text1(24)", "1-2a3");
    EXPECT_EQ(text("Text1(24)"), "1-23");
    // The e-booking phone keeps only digits, dropping the dash, the space, the letter and the
    // Enter.
    type("Text4(1)", "091-234 x5\r");
    EXPECT_EQ(text("Text4(1)"), "0912345");
    // Enter moves on to the next index; not from Text1(46); a new line in the notes.
    type("Text1(45)", "A01\r");
    EXPECT_EQ(w()->focusWidget(), ctl("Text1(46)"));
    type("Text1(46)", "IVAN\r");
    EXPECT_EQ(w()->focusWidget(), ctl("Text1(46)"));
    EXPECT_EQ(text("Text1(46)"), "IVAN");
    type("Text1(41)", "\r");
    EXPECT_EQ(w()->focusWidget(), ctl("Text1(43)"));
    type("Text1(39)", "a\rb");
    EXPECT_EQ(text("Text1(39)"), "a\nb");
    // The supplementary insurer is only chosen from the list.
    auto* combo = ctl<QComboBox>("Combo1");
    combo->setFocus();
    // Typed letters choose nothing, because the insurer must be picked from the list.
    typeKeys(combo, "UNI");
    EXPECT_EQ(combo->currentIndex(), -1);
    // Boxes admit their widths.
    type("Text1(15)", "1000000");
    EXPECT_EQ(text("Text1(15)"), "10000");
    type("Text1(40)", QString(300, u'x'));
    EXPECT_EQ(text("Text1(40)").size(), 255);
    // The typed edits are dropped, so none of this test's input is written.
    w()->Data1()->cancelChanges();
}

TEST_F(PopisWindow, AnotherWindowMovingTheSharedCursorWritesTheEditsFirst)
{
    const qint64 a = addPatient("HORVAT", "ANA");
    const qint64 b = addPatient("KOVAČ", "IVO");
    open(a);
    type("Text1(16)", "01 234 567");
    type("Text1(1)", "ana");
    // The main window finds another patient through the cursor while the edits wait.
    ASSERT_TRUE(w()->Data1()->findFirst("ID = ?", {b}));
    EXPECT_EQ(stored(a, "Telefon"), db::Value("01 234 567"));
    EXPECT_EQ(stored(a, "Ime"), db::Value("ana"));  // written as it stood: the leave's checks never ran
    EXPECT_EQ(text("Text1(0)"), "KOVAČ");
    // The cursor is read while the window is hidden.
    w()->hideWindow();
    EXPECT_EQ(w()->Data1()->value("Prezime"), db::Value("KOVAČ"));
    // The cursor's column index 5 is MB, and its values can be read while the window is hidden.
    EXPECT_EQ(w()->Data1()->value(5), w()->Data1()->value("MB"));
}

TEST_F(PopisWindow, APatientAddedElsewhereIsFoundByTheCursor)
{
    addPatient("HORVAT", "ANA");
    open(1);
    w()->hideWindow();
    const qint64 late = addPatient("NOVI", "PACIJENT");  // another workstation
    // findPatient finds a row added after the window was opened, and an unknown ID gives false.
    EXPECT_TRUE(w()->findPatient(late));
    EXPECT_EQ(text("Text1(0)"), "NOVI");
    EXPECT_FALSE(w()->findPatient(9999));
}

TEST_F(PopisWindow, StatementOnTheEuropeanCard)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    open(id, 2);
    // The statement button is shown only once a statement window exists.
    EXPECT_FALSE(ctl("al1")->isVisible());  // no statement window yet
    w()->hideWindow();

    StatementStandIn* statement = ui::window<StatementStandIn>();
    open(id, 2);
    ASSERT_TRUE(ctl("al1")->isVisible());
    type("Text1(26)", "ita");
    // Only four country codes are allowed for the statement; a refused code is still upper-cased
    // in its box, and no statement window opens.
    dlg.message(ui::Answer::Ok, "Pogrešna šifra države (mora biti SVN, CZE, HUN ili DEU)");
    QTest::mouseClick(ctl("al1"), Qt::LeftButton);
    EXPECT_EQ(text("Text1(26)"), "ITA");
    EXPECT_EQ(statement->activations, 0);

    type("Text1(26)", "svn");
    QTest::mouseClick(ctl("al1"), Qt::LeftButton);
    EXPECT_EQ(text("Text1(26)"), "SVN");
    // A valid code hides this window and activates the statement window once, filled from this
    // patient.
    EXPECT_EQ(statement->activations, 1);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(statement->ctl<QLineEdit>("Label1(9)")->text(), "8070500001");
    EXPECT_EQ(statement->ctl<QLineEdit>("t(8)")->text(), "");
    EXPECT_EQ(statement->ctl<QLineEdit>("t(9)")->text(), "staro");
    EXPECT_EQ(core::state().chooserReturnCode, 2);  // kept for the later leave
}

namespace {

TEST_F(PopisWindow, TheWindowFitsALaptopScreenAndShowsALongDoubleSurnameWhole)
{
    const qint64 a = addPatient("KOVAČEVIĆ-MIHALJEVIĆ", "KATARINA-MARIJA");
    open(a);
    auto* scroll = w()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The content fits 1366 x 768 less the panel, the title and the menu.
    const QSize content = scroll->widget()->sizeHint();
    // 40 pixels across and 120 down are kept for the panel, title and menu.
    EXPECT_LE(content.width(), 1366 - 40);
    EXPECT_LE(content.height(), 768 - 120);
    // On a smaller screen the window stays within it and its content scrolls.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w()->width(), screen.width());
    EXPECT_LE(w()->height(), screen.height());
    for (const char* box : {"Text1(0)", "Text1(1)", "Text1(34)"}) {
        auto* e = ctl<QLineEdit>(box);
        // Each name box must fit the long surname in its own font, plus 8 pixels of margin.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance("KOVAČEVIĆ-MIHALJEVIĆ") + 8) << box;
    }
    EXPECT_EQ(text("Text1(0)"), "KOVAČEVIĆ-MIHALJEVIĆ");
}

}  // namespace
