// The practice-data window driven by control names: the new private procedure,
// the institution headings, edits in every grid and box, the live boxes and the
// way back.
#include "settingsfixture.h"

#include "reception/prijem.h"
#include "startup/livesettings.h"
#include "startup/opcipodaci.h"
#include "platform/format.h"
#include "platform/ui/fieldtext.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

using namespace settingstest;
using startup::opcipodaci;

namespace {

// Each test opens the practice-data window fresh through SettingsTest.
class OpcipodaciTest : public SettingsTest {
protected:
    opcipodaci* w = nullptr;
    void SetUp() override { w = open<opcipodaci>(); }

    // Fills the code, name and price boxes, then presses Command1 to submit; any dialog the submit
    // shows must already be scripted.
    void enterProcedure(const QString& code, const QString& name, const QString& price)
    {
        typeInto(w, "Text2(0)", code);
        typeInto(w, "Text2(1)", name);
        typeInto(w, "Text2(2)", price);
        press(w, "Command1");
    }
    // The user brings the page that holds the control to the front, tab by tab.
    static void showPageOf(QWidget* c)
    {
        // A tab page's parent is the tab widget's inner stack, so the tab widget is the page's
        // grandparent. Every enclosing tab page is made current, from the innermost outwards.
        for (QWidget* p = c; p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(p) >= 0) tabs->setCurrentWidget(p);
    }
    // The editor a grid opened for its current cell, if any.
    static QLineEdit* cellEditor(ui::DataGrid* g) { return g->viewport()->findChild<QLineEdit*>(); }
    // F2 on a cell: true when the cell opened for editing.
    bool openCell(int gridIndex, int row, int col)
    {
        // The page holding the grid must be in front, or the click and F2 would reach a hidden
        // grid.
        ui::DataGrid* g = w->grid(gridIndex);
        showPageOf(g);
        g->clickCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* box = cellEditor(g);
        // An editor that exists but is not visible counts as not opened.
        return box && box->isVisible();
    }
    // A user's edit of a grid cell: the cell is clicked, F2, the text typed, Enter.
    void editCell(int gridIndex, int row, int col, const QString& value)
    {
        // Fails the test at once if the cell refuses editing, so the box below is never null.
        ASSERT_TRUE(openCell(gridIndex, row, col)) << "the cell did not open for editing";
        QLineEdit* box = cellEditor(w->grid(gridIndex));
        // Selecting everything first makes the typed text replace the cell's old value.
        box->selectAll();
        testsupport::typeKeys(box, value + "\r");
        // The grid takes the typed text only after the key events are processed.
        testsupport::processEvents();  // the grid takes the text after the key
    }
};

TEST_F(OpcipodaciTest, NewPrivateProcedureIsCheckedThenStoredWithItsCroatianPrice)
{
    // The page holding al2 is brought to the front before the press, as a user would do.
    showPageOf(w->ctl("al2"));
    press(w, "al2");
    EXPECT_TRUE(w->ctl("Frame1")->isVisible());
    const QString codeMessage = "Neispravno upisana šifra postupka, mora imati 5 brojeva, npr. 12345";
    // An empty message means the code check's message is expected. The three wrong codes have
    // four, non-digit and six characters.
    struct Case {
        const char *code, *name, *price, *message;
    } refused[] = {
        {"6021", "Pregled", "6,25", ""},
        {"60a13", "Pregled", "6,25", ""},
        {"602134", "Pregled", "6,25", ""},
        {"60213", "", "6,25", "Molim upišite naziv postupka!"},
        {"60213", "Pregled", "abc", "Neispravno upisana cijena, mora biti u formatu 0,00 npr. 6,25"},
        {"60213", "Pregled", "6,25 kn", "Neispravno upisana cijena, mora biti u formatu 0,00 npr. 6,25"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.code);
        dialogs.message(ui::Answer::Ok, *c.message ? QString::fromUtf8(c.message) : codeMessage);
        enterProcedure(c.code, QString::fromUtf8(c.name), c.price);
    }
    // None of the refused entries reaches the table.
    EXPECT_EQ(stored("SELECT count(*) FROM PrivatniPostupci").toInt(), 0);

    dialogs.message(ui::Answer::Ok, "Postupak je uspješno upisan!");
    enterProcedure("60213", "Kontrolni pregled", "6,25");
    // Stored with a P before the code and the decimal comma turned into a point: "6,25" becomes
    // 6.25.
    EXPECT_EQ(column("SELECT Sifra || '|' || Naziv || '|' || Cijena FROM PrivatniPostupci"),
              QStringList{"P60213|Kontrolni pregled|6.25"});
    // The boxes are cleared and the frame stays open for the next entry.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text(w, QString("Text2(%1)").arg(i)), "");
    EXPECT_TRUE(w->ctl("Frame1")->isVisible());  // ready for the next one
    EXPECT_EQ(w->grid(2)->text(w->grid(2)->row(), 1), "P60213");

    // An existing code is refused even with a different name and price.
    dialogs.message(ui::Answer::Ok, "Postupak 60213 je već upisan!");
    enterProcedure("60213", "Drugi", "1.234,50");
    dialogs.message(ui::Answer::Ok, "Postupak je uspješno upisan!");
    enterProcedure("60214", "Protetika", "1.234,50");
    // "1.234,50" is read with a point for thousands and a comma for decimals: 1234.5.
    EXPECT_EQ(stored("SELECT Cijena FROM PrivatniPostupci WHERE Sifra = 'P60214'").toDouble(), 1234.5);

    // Command2 hides the entry frame.
    press(w, "Command2");
    EXPECT_FALSE(w->ctl("Frame1")->isVisible());
}

TEST_F(OpcipodaciTest, PrivateProceduresKeepTheOrderInWhichTheyWereEntered)
{
    pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('S00001', 'Strani', 10)");
    // Form_Initialize reloads the window's data, so the inserted row is shown.
    w->Form_Initialize();
    press(w, "al2");
    for (const char* code : {"60300", "60100", "60200"}) {
        dialogs.message(ui::Answer::Ok, "Postupak je uspješno upisan!");
        enterProcedure(code, "Postupak", "10");
    }
    w->Form_Initialize();
    ui::DataGrid* g = w->grid(2);
    QStringList shown;
    for (int r = 0; r < 4; ++r) shown << g->text(r, 1);
    // The three codes keep the order in which they were entered, 60300, 60100, 60200, which is not
    // the sorted order, and the earlier S00001 row follows them.
    EXPECT_EQ(shown, (QStringList{"P60300", "P60100", "P60200", "S00001"}));
    // The first column, hidden, is not shown to the user.
    EXPECT_FALSE(g->columnVisible(0));
}

TEST_F(OpcipodaciTest, InstitutionsAreAddedAndDeletedButOneAlwaysStays)
{
    pelko.exec("UPDATE UstanoveRacuni SET KratkiNaziv = 'Prva'");
    // data(7) is refreshed so the window shows the changed short name.
    w->data(7)->refresh();
    dialogs.message(ui::Answer::Ok, "Kreirana je nova ustanova. Molim upišite podatke nove ustanove u gornjim poljima "
                                    "(možete upisati do 5 redova naslova ustanove)!");
    // Adding shows the scripted message and adds a second row.
    press(w, "al3(0)");
    EXPECT_EQ(stored("SELECT count(*) FROM UstanoveRacuni").toInt(), 2);
    typeInto(w, "Text3(0)", "Druga");
    typeInto(w, "Text3(1)", "Poliklinika Druga d.o.o.");
    // Escape saves the two boxes into the current, new institution.
    pressKey(w, Qt::Key_Escape);
    EXPECT_EQ(column("SELECT KratkiNaziv || '/' || ifnull(Naziv1red, '') FROM UstanoveRacuni ORDER BY ID"),
              (QStringList{"Prva/", "Druga/Poliklinika Druga d.o.o."}));

    // Cancel keeps it; OK deletes it; the last one is refused.
    dialogs.message(ui::Answer::Cancel, "Želite li iz popisa izbrisati ustanovu Druga?");
    // Cancel keeps the row; the same question answered with OK deletes it.
    press(w, "al3(1)");
    EXPECT_EQ(stored("SELECT count(*) FROM UstanoveRacuni").toInt(), 2);
    dialogs.message(ui::Answer::Ok, "Želite li iz popisa izbrisati ustanovu Druga?");
    press(w, "al3(1)");
    EXPECT_EQ(column("SELECT KratkiNaziv FROM UstanoveRacuni"), QStringList{"Prva"});
    EXPECT_EQ(text(w, "Text3(0)"), "Prva");
    dialogs.message(ui::Answer::Ok,
                    "Ne možete izbrisati posljednju ustanovu - mora biti upisana barem jedna ustanova!");
    // With one row left, the delete is refused with the scripted message and the count stays 1.
    press(w, "al3(1)");
    EXPECT_EQ(stored("SELECT count(*) FROM UstanoveRacuni").toInt(), 1);

    // With no row at all there is nothing to delete and nothing is said.
    pelko.exec("DELETE FROM UstanoveRacuni");
    w->data(7)->refresh();
    // No answer is scripted here, so the press is expected to show no dialog at all.
    press(w, "al3(1)");
}

TEST_F(OpcipodaciTest, GridsAreReadOnlyUntilTheirLinkIsClicked)
{
    pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Bod, Minute, Opis) VALUES ('01010', 1.5, 10, 'Pregled')");
    w->data(2)->refresh();
    // Before its link is pressed, grid 0 refuses editing.
    EXPECT_FALSE(openCell(0, 0, 4));
    press(w, "al1(0)");
    // al1(0) unlocks only grid 0, and even there column 0 stays locked.
    EXPECT_FALSE(openCell(0, 0, 0));  // the key column stays locked
    EXPECT_FALSE(openCell(1, 0, 4));  // the other catalogues stay read-only
    editCell(0, 0, 4, "Pregled i savjet");
    pressKey(w, Qt::Key_Escape);
    EXPECT_EQ(stored("SELECT Opis FROM KonzervativaPostupci").toString(), "Pregled i savjet");
}

TEST_F(OpcipodaciTest, EditsInEveryGridAndBoxSurviveEscAndTheSharedStateFollows)
{
    // The rows are inserted first, then the window is rebuilt so that it loads them.
    for (const char* t : {"KonzervativaPostupci", "ProtetikaPostupci", "PreventivaPostupci"})
        pelko.exec(QString("INSERT INTO %1 (Sifra, Bod, Minute, Opis) VALUES ('01010', 1, 10, 'Stari')").arg(t));
    pelko.exec("INSERT INTO DTPPostupci (Sifra, Bod, Minute, Opis) VALUES ('PZZ01', 1, 10, 'Stari')");
    pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('P00001', 'Izbjeljivanje', 100)");
    pelko.exec("INSERT INTO Lijekovi (Naziv, Sifra, Oblik, Cijena, Vrsta) VALUES ('Lidokain', 'L1', 'amp', 3, 'L')");
    ui::destroyAllWindows();
    w = open<opcipodaci>();
    auto* main = ui::window<reception::prijem>();

    // One link per grid that is edited below, pressed so that each grid accepts edits.
    for (int g : {0, 1, 8, 9, 2, 3}) press(w, QString("al1(%1)").arg(g));
    editCell(0, 0, 1, "01020");
    editCell(1, 0, 2, "2,5");
    editCell(8, 0, 4, "Preventiva nova");
    editCell(9, 0, 3, "15");
    // Grid 2's price is typed with a thousands point and a decimal comma, and stored as 1234.5.
    editCell(2, 0, 3, "1.234,50");
    editCell(3, 0, 5, "7,25");
    typeInto(w, "Text1(0)", "Ordinacija Osmijeh");
    typeInto(w, "Text1(22)", "Stomatologija");
    typeInto(w, "Text1(28)", "Kovač");
    typeInto(w, "Text1(12)", "6,75");
    // Escape saves every grid and box, closes the window and shows the main window.
    pressKey(w, Qt::Key_Escape);

    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(stored("SELECT Sifra FROM KonzervativaPostupci").toString(), "01020");
    EXPECT_EQ(stored("SELECT Bod FROM ProtetikaPostupci").toDouble(), 2.5);
    EXPECT_EQ(stored("SELECT Opis FROM PreventivaPostupci").toString(), "Preventiva nova");
    EXPECT_EQ(stored("SELECT Minute FROM DTPPostupci").toDouble(), 15);
    EXPECT_EQ(stored("SELECT Cijena FROM PrivatniPostupci").toDouble(), 1234.5);
    EXPECT_EQ(stored("SELECT Cijena FROM Lijekovi").toDouble(), 7.25);
    EXPECT_EQ(stored("SELECT NazivUstanove || '|' || DjelatnostRacun || '|' || VrijednostBoda FROM OpciUstanova")
                  .toString(),
              "Ordinacija Osmijeh|Stomatologija|6.75");
    EXPECT_EQ(stored("SELECT PrezimeDoktora FROM OpciDrSr").toString(), "Kovač");

    // The practice data and the main window's procedure links follow.
    EXPECT_EQ(core::state().practiceData.practiceName(), "Ordinacija Osmijeh");
    EXPECT_EQ(core::state().practiceData.doctorSurname(), "Kovač");
    EXPECT_EQ(core::state().practiceData.pointValue().toDouble(), 6.75);
    EXPECT_TRUE(main->ctl("al1(0)")->property("text").toString().contains("01020"))
        << main->ctl("al1(0)")->property("text").toString().toStdString();
    // Shown with two decimals, edited as the plain number.
    EXPECT_EQ(w->grid(2)->model()->index(0, 3).data().toString(), "1234,50");
}

TEST_F(OpcipodaciTest, AnEditThatCannotBeStoredKeepsTheWindowOpen)
{
    pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('P00001', 'Izbjeljivanje', 100)");
    w->Form_Initialize();
    press(w, "al1(2)");
    // "sto" is not a number, so the save fails. The scripted OK answers the error, and the window
    // stays open with 100 stored.
    editCell(2, 0, 3, "sto");
    dialogs.message(ui::Answer::Ok);
    pressKey(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored("SELECT Cijena FROM PrivatniPostupci").toDouble(), 100);
    EXPECT_EQ(dialogs.messages().value(0), "Neispravno upisan broj: \"sto\"");
}

TEST_F(OpcipodaciTest, LiveBoxesAreReadBeforeTheyAreSavedAndLoadTheWindowHidden)
{
    ui::destroyAllWindows();
    // After the windows are destroyed, reading a live value loads the window hidden.
    EXPECT_EQ(ui::loadedWindow("opcipodaci"), nullptr);
    EXPECT_EQ(startup::practiceTelephone(), "01 2345 678");
    ASSERT_NE(ui::loadedWindow("opcipodaci"), nullptr);
    EXPECT_FALSE(ui::loadedWindow("opcipodaci")->isVisible());
    EXPECT_EQ(startup::invoiceActivityName(), "Dentalna medicina");
    EXPECT_EQ(startup::premisesMark(), "ORD1");
    EXPECT_EQ(startup::cashRegisterMark(), "1");

    w = open<opcipodaci>();
    // The typed values are read back from the boxes before any save; the database still holds the
    // old telephone.
    typeInto(w, "Text1(23)", "021 555 666");
    typeInto(w, "Text1(25)", "2");
    EXPECT_EQ(startup::practiceTelephone(), "021 555 666");
    EXPECT_EQ(startup::cashRegisterMark(), "2");
    EXPECT_EQ(stored("SELECT Telefon FROM OpciUstanova").toString(), "01 2345 678");
}

TEST_F(OpcipodaciTest, MainWindowMenuOpensTheWindowAndItsBackActionReturns)
{
    ui::destroyAllWindows();
    auto* main = open<reception::prijem>();
    int refreshed = 0;
    // Counts how often the institutions hook fires; the reset at the end keeps a later test from
    // calling this lambda, which captures a local.
    startup::settingsHooks().institutionsChanged = [&] { ++refreshed; };
    chooseMenu(main, "opodlijord");
    w = ui::loadedWindow<opcipodaci>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w->windowTitle(), "Opći podaci ordinacije i liječnika, šifre postupaka");
    testsupport::closeButton(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());
    // Closing the window fires the hook exactly once.
    EXPECT_EQ(refreshed, 1);
    startup::settingsHooks().institutionsChanged = nullptr;
}

}  // namespace

namespace {

// A number typed into a box or a grid cell means what the price check of the
// new procedure takes it to mean: both go through the program's one reader.
TEST(TypedNumbers, BoxesGridCellsAndThePriceCheckReadAlike)
{
    // Both readers must agree on each text: either both accept it with the same value, or both
    // refuse it.
    const char* texts[] = {"6,25", "1.234,50", "1.234", "6.25", "12.345.678", " 7 ", "-3,5",
                           "abc", "1.23,5", "6,2,5", "1e3", "6,25 kn"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::optional<double> typed = fmt::parseNumber(QString::fromUtf8(t));
        const std::optional<db::Value> cell = ui::valueFromText(QString::fromUtf8(t), db::ColType::Double);
        ASSERT_EQ(typed.has_value(), cell.has_value());
        if (typed) {
            EXPECT_EQ(cell->toDouble(), *typed);
        }
    }
    // "1.234" is read as 1234, with the point as a thousands separator, not as a decimal point.
    EXPECT_EQ(ui::valueFromText("1.234", db::ColType::Double)->toDouble(), 1234);
}

}  // namespace
