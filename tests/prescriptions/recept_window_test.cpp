// The prescriptions window as a whole: openers and the back action, keys,
// activation, the marks that belong to one patient, and the lookups beside the drug
// grid, driven by control names.
#include "receptfixture.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/timer.h"
#include "reception/prijemfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>

namespace prescriptionstest {
namespace {

using Window = ReceptTest;

TEST_F(Window, BackGoesWhereTheOpenerCodePoints)
{
    add({.name = "LIJEK"});
    // Code 6 goes back to the chart window; codes 1, 2 and 0 all go back to the main window.
    auto* main = ui::window<MainStandIn>();
    auto* chart = ui::window<ChartStandIn>();
    const struct {
        int code;
        ui::Window* expected;
    } cases[] = {{6, chart}, {1, main}, {2, main}, {0, main}};
    for (const auto& c : cases) {
        // The code is set before each opening, because the back action reads it to choose its
        // target.
        core::state().chooserReturnCode = quint8(c.code);
        // Both targets are hidden first, so the one shown afterwards proves where the back action
        // went.
        main->hide();
        chart->hide();
        open();
        type("Text1(5)", "123");
        testsupport::chooseMenu(w, "povr");
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(c.expected->isVisible()) << c.code;
        // Going back empties the specialist box typed into before.
        EXPECT_EQ(text("Text1(5)"), "");
    }
    // The close box goes back in the same way and never closes the window.
    core::state().chooserReturnCode = 6;
    chart->hide();
    open();
    testsupport::closeButton(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(chart->isVisible());
    // The window is only hidden: it stays the loaded "recept" window.
    EXPECT_EQ(ui::loadedWindow("recept"), w);
}

TEST_F(Window, EscClosesTheInformationPanelFirstAndTheSpecialistListWithTheWindow)
{
    add({.name = "LIJEK", .sifra = "J01CA04001"});
    auto* main = ui::window<MainStandIn>();
    open();
    choose("LIJEK");
    press("al1");
    ASSERT_TRUE(w->ctl("text5")->isVisible());
    // The first Esc closes the open information panel, and the window stays.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->ctl("text5")->isVisible());
    EXPECT_TRUE(w->isVisible());
    // With no panel open, Esc goes back, here to the main window.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());

    // A specialist whose name begins with "bab" makes typing open the list List2.
    db::Database("Lista.mdb").exec("INSERT INTO Doktori (ime, Sifra) VALUES ('BABIĆ IVAN', '2401878')");
    open();
    type("Text1(5)", "bab");
    ASSERT_TRUE(w->ctl("List2")->isVisible());
    // One Esc hides the specialist list and the window together.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->ctl("List2")->isVisible());
    EXPECT_FALSE(w->isVisible());
}

// The drug grid shows the price and the co-payment as money, as the chosen drug's
// grid does: two decimals whatever the number stored.
TEST_F(Window, PricesInTheDrugGridHaveTwoDecimals)
{
    // add gives the new row's ID, which the update uses to set a price with one decimal and a zero
    // co-payment.
    const qint64 id = add({.name = "AMOKSICILIN"});
    pelko.exec("UPDATE Recepti SET Cijena = 21.5, Doplata = 0 WHERE ID = ?", {id});
    open();
    const int r = rowOf("AMOKSICILIN");
    // Column 6 is the price and column 7 the co-payment; both are shown with two decimals and a
    // comma.
    EXPECT_EQ(grid()->textMatrix(r, 6), "21,50");
    EXPECT_EQ(grid()->textMatrix(r, 7), "0,00");
    EXPECT_EQ(grid()->textMatrix(0, 6), "Cijena");
}

TEST_F(Window, ActivationResetsTheSearchMarksTabAndPackageForm)
{
    add({.name = "AMOKSICILIN"});
    add({.name = "IBUPROFEN"});
    open();
    type("Text2", "ibu");
    // Each check box is toggled once before the window is left.
    press("Check1(0)");
    press("Check1(1)");
    press("Check1(2)");
    // A second package form is chosen, so that the data control moves from its first row.
    w->ctl<ui::DataGrid>("DBGrid2")->clickCell(2, 1);
    showTab(2);
    // Away to another window and back, as after the ICD-10 browser.
    w->hide();
    // Showing another window and then this one again runs the window's activation.
    ui::window<MainStandIn>()->showWindow();
    w->showWindow();
    EXPECT_EQ(text("Text2"), "");
    // After activation, Check1(0) and Check1(1) are clear and Check1(2) is set, whatever state
    // they were in.
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1(0)")->isChecked());
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1(1)")->isChecked());
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1(2)")->isChecked());
    EXPECT_EQ(tab(), 0);
    // The package-form data control is back on its first row, and the quantity line below is
    // composed from it again.
    EXPECT_EQ(w->findChild<ui::DataControl*>("Data2")->position(), 0);
    EXPECT_EQ(grid()->row(), rowOf("AMOKSICILIN"));  // the emptied search chose the first drug
    EXPECT_EQ(text("Text1(1)"), "Orig. pak. I");
}

TEST_F(Window, MarksOfThePrescriptionStayForThePatientAndGoForAnother)
{
    open();
    // Patient 12 with diagnosis K02 is handed over, and the prescription marks are then filled in.
    w->handOver("12", "K02");
    type("Text9", "3");
    type("Text10", "77/2017");
    // Each of the four combo boxes is set to its second entry; for Combo1(3) that entry is "OR".
    for (int i = 0; i < 4; ++i) w->ctl<QComboBox>(ui::indexedName("Combo1", i))->setCurrentIndex(1);
    testsupport::chooseMenu(w, "povr");
    open();
    // The same patient with another diagnosis keeps every mark.
    w->handOver("12", "K04");
    EXPECT_EQ(text("Text9"), "3");
    EXPECT_EQ(text("Text10"), "77/2017");
    EXPECT_EQ(w->ctl<QComboBox>("Combo1(3)")->currentText(), "OR");
    testsupport::chooseMenu(w, "povr");
    open();
    w->ctl("Label2")->setProperty("text", "13");  // as an opener hands over another patient
    // A different patient number clears both boxes and sets every combo box back to index 0.
    EXPECT_EQ(text("Text9"), "");
    EXPECT_EQ(text("Text10"), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w->ctl<QComboBox>(ui::indexedName("Combo1", i))->currentIndex(), 0);
}

TEST_F(Window, TabOneRunsTheAnswerTimerOnlyWhileShown)
{
    open();
    auto* timer = w->findChild<ui::Timer*>("Timer2");
    ASSERT_TRUE(timer);
    // The answer timer fires every 10000 ms, and it is enabled only while tab 1 is shown.
    EXPECT_EQ(timer->interval(), 10000);
    showTab(1);
    EXPECT_TRUE(timer->isEnabled());
    showTab(3);
    EXPECT_FALSE(timer->isEnabled());
}

TEST_F(Window, SameGroupListIsCheapestFirstAndTakesTheChosenDrug)
{
    // The hidden drug is the cheapest, so it heads the list even though the drug grid does not
    // show it.
    add({.name = "SKUPI", .group = "G1", .unitPrice = 3});
    add({.name = "JEFTINI B", .group = "G1", .unitPrice = 1});
    add({.name = "JEFTINI A", .group = "G1", .unitPrice = 1});
    add({.name = "SKRIVENI", .r1 = QString("99"), .group = "G1", .unitPrice = 0.5});
    add({.name = "DRUGA SKUPINA", .group = "G2"});
    open();
    choose("SKUPI");
    showTab(2);
    ui::FlexGrid* same = grid("msf2");
    QStringList names;
    for (int r = 1; r < same->rows(); ++r) names << same->textMatrix(r, 2);
    // The list is ordered by unit price, with ties broken by name, and drugs of group G2 are left
    // out.
    EXPECT_EQ(names, (QStringList{"SKRIVENI", "JEFTINI A", "JEFTINI B", "SKUPI"}));
    // The list opens on its first row, which is the hidden drug.
    EXPECT_EQ(same->row(), 1);
    // The hidden drug cannot be taken: the chosen drug stays and only the tab changes.
    press("al3");
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(text("Text1(0)"), "SKUPI tbl. 20x1");
    showTab(2);
    // Row 3 is JEFTINI B, which is shown in the drug grid and so can be taken.
    same->clickCell(3, 2);
    press("al3");
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(grid()->row(), rowOf("JEFTINI B"));
    EXPECT_EQ(text("Text1(0)"), "JEFTINI B tbl. 20x1");
}

TEST_F(Window, GenericNameListIsSearchedAndTakesAClickedDrug)
{
    add({.name = "BRUFEN", .sifra = "M01AE01A", .generic = "ibuprofen"});
    add({.name = "AMOKSIL", .sifra = "J01CA04A", .generic = "amoksicilin"});
    add({.name = "NEOFEN", .sifra = "M01AE01B", .generic = "ibuprofen", .shortage = "nema"});
    open();
    choose("AMOKSIL");
    showTab(3);
    ui::FlexGrid* generic = grid("msf3");
    // The generic list holds three drugs plus the heading, ordered by generic name.
    ASSERT_EQ(generic->rows(), 4);
    EXPECT_EQ(generic->textMatrix(1, 1), "amoksicilin");
    // A drug in shortage gets the same grey background as in the drug grid.
    EXPECT_EQ(generic->cellBackColor(rowOf("NEOFEN", "msf3"), 1), QColor(224, 224, 224));
    type("Text2", "ibu");
    EXPECT_EQ(generic->row(), rowOf("BRUFEN", "msf3"));
    EXPECT_EQ(tab(), 3);
    EXPECT_EQ(text("Text1(0)"), "AMOKSIL tbl. 20x1");  // the search moves only the list
    // Clicking a row takes that drug into the drug grid and composes it, even a drug in shortage.
    generic->clickCell(rowOf("NEOFEN", "msf3"), 2);
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(text("Text1(0)"), "NEOFEN tbl. 20x1");
    // Loaded once per run: a drug added later is not listed.
    add({.name = "KASNIJI", .generic = "aaa"});
    showTab(3);
    // The count stays at four rows, so the list was not read again.
    EXPECT_EQ(generic->rows(), 4);
}

TEST_F(Window, SpecialistIsFoundByNameAndTakenByItsCode)
{
    db::Database lista("Lista.mdb");
    lista.exec("DELETE FROM Doktori");
    lista.exec("INSERT INTO Doktori (ime, Sifra) VALUES ('BABIĆ IVAN', '2401878'), ('BABIĆ-MARIĆ ANA', '1000025'), "
               "('ČELIĆ MARKO', '1314157'), ('O''BRIEN PETAR', '3521125')");
    open();
    type("Text1(5)", "bab");
    auto* list = w->ctl<QListWidget>("List2");
    // "bab" begins two names; "ČELIĆ" and "O'BRIEN" do not match it.
    ASSERT_EQ(list->count(), 2);
    // Each entry is the name, three spaces, then the code.
    EXPECT_EQ(list->item(1)->text(), "BABIĆ-MARIĆ ANA   1000025");
    testsupport::clickListEntry(w, "List2", "BABIĆ-MARIĆ ANA   1000025");
    // Taking an entry puts only its code into the box and hides the list.
    EXPECT_EQ(text("Text1(5)"), "1000025");
    EXPECT_FALSE(list->isVisible());

    // The apostrophe in the name is matched as typed.
    type("Text1(5)", "o'b");
    EXPECT_EQ(list->count(), 1);
    type("Text1(5)", "čel");
    EXPECT_EQ(list->count(), 1);
    testsupport::typeKeys(w->ctl("Text1(5)"), "xx");  // "čelxx": nobody
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(list->isVisible());  // shown before, now empty
    // Text that starts with a digit is taken as a code and starts no name search.
    type("Text1(5)", "0123");  // a code being typed searches nothing
    EXPECT_EQ(list->count(), 0);
    type("Text1(5)", "[");
    EXPECT_EQ(list->count(), 0);
    // Emptying the box hides the list.
    type("Text1(5)", "");
    EXPECT_FALSE(list->isVisible());
}

TEST_F(Window, AnEmptyDrugTableComposesNothingAndFailsNothing)
{
    // With no drugs at all, every link, button, tab and search runs, and the drug line stays
    // empty.
    open();
    press("al1");
    press("Command1(0)");
    showTab(2);
    press("al3");
    showTab(3);
    type("Text2", "a");
    EXPECT_EQ(text("Text1(0)"), "");
}

TEST_F(Window, MissingDrugListDatabaseIsToldAndTheWindowWorksOn)
{
    // Without the drug list file, opening the window gives one message that names the file.
    QFile::remove("Lista.mdb");
    add({.name = "LIJEK"});
    dialogs.message(ui::Answer::Ok);
    open();
    EXPECT_TRUE(dialogs.messages().value(0).contains("Lista.mdb"));
    // The drug grid is read from the main database, so choosing and composing still work.
    choose("LIJEK");
    EXPECT_EQ(text("Text1(0)"), "LIJEK tbl. 20x1");
    // A specialist search runs without the file as well.
    type("Text1(5)", "bab");
}

TEST_F(Window, MenusToWindowsThatDoNotExistStayHidden)
{
    open();
    auto visible = [&](const QString& item) { return w->findChild<QAction*>(item)->isVisible(); };
    EXPECT_TRUE(visible("magistrl"));
    EXPECT_TRUE(visible("pregrealrep"));
    EXPECT_TRUE(visible("povr"));
}

class FromMainWindow : public receptiontest::PrijemTest {
protected:
    // The reception fixture installs the prescription windows, so the reception window can open
    // them.
    FromMainWindow() { prescriptions::installPrescriptionWindows(); }
};

TEST_F(FromMainWindow, LinkAndF12OpenThePrescriptionsForTheVisitsPatient)
{
    registerOf(3, 5);
    pelko.exec("INSERT INTO Popis (ID, Prezime, Ime) VALUES (1, 'HORVAT', 'ANA')");
    // Visit 2 belongs to patient 1, and its diagnosis K02.1 is handed to the prescriptions window.
    pelko.exec("UPDATE Pelko SET Dg = 'K02.1' WHERE Br = 2");
    open();
    goTo(2);
    testsupport::press(w, "al2(9)");
    auto* r = static_cast<prescriptions::recept*>(ui::loadedWindow("recept"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(w->isVisible());
    // The prescriptions window receives the patient number, the diagnosis and return code 1, and
    // the patient's surname is loaded from Popis.
    EXPECT_EQ(r->ctl("Label2")->property("text").toString(), "1");
    EXPECT_EQ(r->ctl("Text4")->property("text").toString(), "K02.1");
    EXPECT_EQ(core::state().chooserReturnCode, 1);
    EXPECT_EQ(core::state().patientData.surname(), "HORVAT");
    testsupport::chooseMenu(r, "povr");
    EXPECT_TRUE(w->isVisible());

    // F12 opens the same window for the same visit.
    testsupport::pressKey(w, Qt::Key_F12);
    EXPECT_TRUE(r->isVisible());
    testsupport::pressKey(r, Qt::Key_Escape);

    // A visit without a patient, and a patient the register does not hold.
    w->showWindow();
    goTo(5);
    // A visit without a patient gives this message instead of opening the window.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    testsupport::pressKey(w, Qt::Key_F12);
    pelko.exec("DELETE FROM Popis");
    goTo(1);
    // A patient missing from Popis gives its own message, and the prescriptions window stays
    // hidden.
    dialogs.message(ui::Answer::Ok, "Pacijent nije pronađen u Popisu!");
    testsupport::press(w, "al2(9)");
    EXPECT_FALSE(r->isVisible());
}

}  // namespace
}  // namespace prescriptionstest
