// The drawer window driven by control names: the activation and its amounts, the
// loading of a month's visits by hand, the locked operations, the sum up to a day,
// the links and the way back.
#include "core/adminpassword.h"
#include "insurance/infoglav.h"
#include "invoicefixture.h"
#include "invoices/ladica.h"
#include "portal/razmjenaportal.h"
#include "support/drawerpractice.h"

#include <QMenu>

namespace invoicestest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

class DrawerWindowTest : public InvoiceWindowTest {
protected:
    DrawerWindowTest()
    {
        invoices::installDrawerWindow();
        ui::forgetWindowName("infoglav");
        ui::registerWindow<insurance::infoglav>("infoglav");
        ui::registerWindow<portal::razmjenaportal>("razmjenaportal");
        testsupport::DrawerPractice::catalogue({{"DM611", 60, "1"},
                                                {"DM612", 60, "1"},
                                                {"DM023", 5, "1"},
                                                {"DM501", 5, "1"},
                                                {"DM101", 10, "1"}});
    }

    // The drawers opened from the invoice window's menu, as the user does.
    invoices::ladica* openDrawers()
    {
        // The drawers are reached only through the invoice window, so that window is opened first.
        // The events are processed before the loaded drawer window is fetched, so it has been
        // shown by then.
        open();
        chooseMenu(w, "ladic");
        testsupport::processEvents();
        d = ui::loadedWindow<invoices::ladica>();
        return d;
    }
    QString label(const QString& name) { return d->ctl<QLabel>(name)->text(); }
    // Each locked operation checks Text1 for this password. Leaving the window clears it, so every
    // test that needs it types it again after opening.
    void password() { typeInto(d, "Text1", core::administratorPassword); }
    // A row with no mark reads back as an empty string, which the marking test relies on.
    QString mark(qint64 row) { return pelko.scalar("SELECT RnBr FROM Ladice WHERE ID = ?", {row}).toString(); }

    testsupport::DrawerPractice practice{pelko};
    invoices::ladica* d = nullptr;
};

TEST_F(DrawerWindowTest, TheActivationListsTheDrawersWithTheUnbilledTotalCutAndTheDoctorsAmount)
{
    // Last month's prosthetic invoice leaves the doctor 0,99, shown as 0.
    pelko.exec("INSERT INTO ProtSkupRacuni (Broj, God, Pacijent, DatumDo, BrojPotvrde, IznosUkupno, IznosTehnicar, "
               "IznosGlavarina) VALUES (1, 2017, 'HORVAT IVO', '15.02.17', '123/1', 10.99, 5, 5)");
    // The unbilled total worked through: 12,349 from January plus the visit's 6 × 10 = 60 gives
    // 72,349. The billed row and the 2016 row add nothing.
    const qint64 ana = practice.patient("ANIĆ");
    practice.drawerRow(ana, {2017, 1, 3}, "DM101", 1, 12.349);
    practice.drawerRow(ana, {2017, 1, 4}, "DM101", 1, 100, 0, "012017");  // billed
    practice.drawerRow(ana, {2016, 12, 31}, "DM101", 1, 100);             // before the drawers' time
    const qint64 v = practice.visit("02.03.17", ana, {{"DM101", "6"}});
    openDrawers();
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(w->isVisible());
    // The visit was drawn first; the grid stands on its row, the last one.
    EXPECT_EQ(practice.drawnMark(v), db::Value("1"));
    // Three rows: both January 2017 rows, billed or not, and the row drawn from the visit. The
    // 2016 row is left out.
    EXPECT_EQ(d->Data1->rowCount(), 3);
    EXPECT_EQ(d->Data1->position(), 2);
    EXPECT_FALSE(d->DBGrid1->columnVisible(8));
    // 72,349 is cut to two decimals, not rounded, so it shows as 72,34.
    EXPECT_EQ(label("Label2(1)"), "72,34");
    // The clock stands in March 2017, so the doctor's amount is that of the month before.
    EXPECT_EQ(label("Label1(8)"), "Iznos protetike za dr. 02/2017");
    // The doctor's amount is 10,99 − 5 − 5 = 0,99: the total less the technician's and the
    // capitation amounts.
    EXPECT_EQ(label("Label2(2)"), "0");

    // A total of 12,35 stays 12,35; a doctor's amount of 1 or more is shown.
    pelko.exec("UPDATE Ladice SET Cijena = 12.35 WHERE Datum = '2017-01-03'");
    // The visit's drawn row is removed so that the January row alone makes the total.
    pelko.exec("DELETE FROM Ladice WHERE BrPosjete = ?", {v});
    pelko.exec("UPDATE ProtSkupRacuni SET IznosUkupno = 1250.75");
    // Activation works the labels out again from the tables as they stand now.
    d->activate();
    EXPECT_EQ(label("Label2(1)"), "12,35");
    // The doctor's amount is 1250,75 − 5 − 5.
    EXPECT_EQ(label("Label2(2)"), "1240,75");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DrawerWindowTest, EmptyDrawersKeepTheLabelsAsTheyWere)
{
    openDrawers();
    EXPECT_EQ(d->Data1->rowCount(), 0);
    EXPECT_EQ(label("Label2(1)"), "");
    EXPECT_EQ(label("Label1(8)"), "Iznos protetike za dr.");
    // The label is set by hand so the test shows that activation on an empty drawer does not
    // overwrite it.
    d->ctl<QLabel>("Label2(1)")->setText("5");
    d->activate();
    EXPECT_EQ(label("Label2(1)"), "5");
}

TEST_F(DrawerWindowTest, LoadingAMonthByHandTakesTheBillableSlotsOfItsVisitsFromTheLast)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 convention = practice.patient("KONVENCIJA", "H");
    // Of the six slots, only DM611, DM612 and DM999 become rows. DM023 and DM501 are left out
    // though they are in the catalogue, DM61 is left out too, and DM999, outside the catalogue,
    // gets a row with no price.
    const qint64 mixed = practice.visit(
        "06.05.13", ana, {{"DM611", "1"}, {"DM023", "1"}, {"DM501", "1"}, {"DM61", "1"}, {"DM612", "2"}, {"DM999", "1"}});
    const qint64 foreign = practice.visit("07.05.13", convention, {{"DM611", "1"}});
    const qint64 march = practice.visit("31.03.13", ana, {{"DM611", "1"}});
    const qint64 april = practice.visit("30.04.13", ana, {{"DM611", "1"}});
    openDrawers();
    // Each load is answered with OK to the opening question, then the month as mmgggg, then the
    // amount, then OK to the closing message.
    auto load = [&](const QString& month, const QString& amount) {
        dialogs.message(ui::Answer::Ok).input(month).input(amount).message(ui::Answer::Ok,
                                                                           "Postupak učitavanja je završen!");
        chooseMenu(d, "ucstizpos");
    };
    load("052013", "1000");
    EXPECT_EQ(practice.rowsOf(mixed), (QStringList{"DM611 1 60", "DM612 2 60", "DM999 1 "}));
    EXPECT_EQ(practice.drawnMark(mixed), db::Value("1"));
    // The patient of insurance category H gets neither rows nor a mark.
    EXPECT_TRUE(practice.rowsOf(foreign).isEmpty());
    EXPECT_TRUE(practice.drawnMark(foreign).isNull());
    EXPECT_EQ(dialogs.shown()[0].title, "Odabir intervala posjeta");
    EXPECT_EQ(dialogs.shown()[0].buttons, ui::Buttons::OkCancel);

    // The first days of the DTP model: a visit before 01.04.2013 is never loaded.
    load("032013", "1000");
    EXPECT_TRUE(practice.drawnMark(march).isNull());
    load("042013", "1000");
    EXPECT_EQ(practice.drawnMark(april), db::Value("1"));
    // Loaded rows dated before 2017 are not shown in the drawers.
    EXPECT_EQ(d->Data1->rowCount(), 0);
}

TEST_F(DrawerWindowTest, LoadingByHandStopsAfterTheVisitThatPassesTheAmountAndLeavesAHalfDrawnVisitWhole)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 first = practice.visit("06.06.13", ana, {{"DM611", "1"}});
    const qint64 second = practice.visit("07.06.13", ana, {{"DM611", "1"}});
    const qint64 third = practice.visit("08.06.13", ana, {{"DM611", "1"}});
    const qint64 half = practice.visit("09.06.13", ana, {{"DM611", "1"}, {"DM612", "1"}});
    // This row is already drawn from the visit that also has DM611, so that visit is only half
    // drawn.
    practice.drawerRow(ana, {2013, 6, 9}, "DM612", 1, 60, half);
    openDrawers();
    // Loading starts from the last visit. The half-drawn one is skipped, the third gives 60, which
    // is under 100, and the second brings the sum to 120, past 100, so loading stops before the
    // first.
    dialogs.message(ui::Answer::Ok).input("062013").input("100").message(ui::Answer::Ok);
    chooseMenu(d, "ucstizpos");
    // The half-drawn visit adds nothing and does not count; the next two pass 100.
    EXPECT_EQ(practice.rowsOf(half), QStringList{"DM612 1 60"});
    EXPECT_TRUE(practice.drawnMark(half).isNull());
    EXPECT_EQ(practice.drawnMark(third), db::Value("1"));
    EXPECT_EQ(practice.drawnMark(second), db::Value("1"));
    EXPECT_TRUE(practice.drawnMark(first).isNull());
}

TEST_F(DrawerWindowTest, LoadingByHandRefusesAMistypedMonthOrAmountAndStopsAtCancel)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 v = practice.visit("06.06.13", ana, {{"DM611", "1"}});
    openDrawers();
    // Cancel at the opening question ends the operation before any input is asked.
    dialogs.message(ui::Answer::Cancel);
    chooseMenu(d, "ucstizpos");
    // An empty month, one digit short, and a month with a dot are each refused before the amount
    // is asked.
    for (const char* month : {"", "06201", "06.2013"}) {
        dialogs.message(ui::Answer::Ok).input(month).message(ui::Answer::Ok,
                                                             "Neispravno upisan mjesec, mora biti u formatu mmgggg");
        chooseMenu(d, "ucstizpos");
    }
    dialogs.message(ui::Answer::Ok).input("062013").input("sto").message(ui::Answer::Ok, "Neispravno upisan iznos!");
    chooseMenu(d, "ucstizpos");
    EXPECT_TRUE(practice.drawnMark(v).isNull());
}

TEST_F(DrawerWindowTest, TheLockedOperationsAskForTheAdministratorsPasswordEveryTimeTheWindowOpens)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 billed = practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 10, 5, "052017");
    openDrawers();
    // A value the window does not accept, so each of the four operations below is refused.
    typeInto(d, "Text1", "482605");
    for (const char* item : {"izbucitst", "iskstavizrac", "oznstdasupl", "ompromtab"}) {
        dialogs.message(ui::Answer::Ok, "Postupak se odbija jer nije upisan admin password!");
        chooseMenu(d, item);
    }
    // Without the password the grid stays closed for editing as well.
    EXPECT_FALSE(d->DBGrid1->gridModel()->allowUpdate());
    password();
    // Excluding items of a month clears the RnBr mark of that month's rows.
    dialogs.input("052017").message(ui::Answer::Ok, "Stavke su isključene!");
    chooseMenu(d, "iskstavizrac");
    EXPECT_TRUE(pelko.scalar("SELECT RnBr FROM Ladice WHERE ID = ?", {billed}).isNull());
    // Only mmgggg is accepted here too; a dot and a one-digit month are refused.
    dialogs.input("5.2017").message(ui::Answer::Ok, "Neispravno upisan mjesec!");
    chooseMenu(d, "iskstavizrac");

    // Back, through the menu, Esc or the close button: the password is gone.
    press(d, "Text1");
    // Leaving hides the drawers, shows the invoice window again and empties the password box.
    testsupport::pressKey(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(d->Text1->text(), "");
    // The drawers are opened again on the same window object, so the refusal that follows proves
    // the password did not survive leaving.
    chooseMenu(w, "ladic");
    dialogs.message(ui::Answer::Ok, "Postupak se odbija jer nije upisan admin password!");
    chooseMenu(d, "ompromtab");
    // The close button leaves the window the same way Esc does.
    testsupport::closeButton(d);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DrawerWindowTest, TheGridOpensForEditingAllButItsKey)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 row = practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 10);
    openDrawers();
    password();
    chooseMenu(d, "ompromtab");
    auto* model = d->DBGrid1->gridModel();
    EXPECT_TRUE(model->allowUpdate());
    // Column 0 is the key and stays read-only once editing is open; column 4 holds Kol.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 4)) & Qt::ItemIsEditable);
    // A quantity that is no number is told when the window is left, nothing is
    // written, and the window stays.
    model->setData(model->index(0, 4), "dva", Qt::EditRole);
    dialogs.message(ui::Answer::Ok);
    chooseMenu(d, "povr");
    EXPECT_TRUE(d->isVisible());
    // Kol still holds its old value of 1 after the refused edit.
    EXPECT_EQ(pelko.scalar("SELECT Kol FROM Ladice WHERE ID = ?", {row}).toDouble(), 1);
    EXPECT_EQ(dialogs.messages().last(), "Neispravno upisan broj: \"dva\"");
    model->setData(model->index(0, 4), "3", Qt::EditRole);
    chooseMenu(d, "povr");
    EXPECT_EQ(pelko.scalar("SELECT Kol FROM Ladice WHERE ID = ?", {row}).toDouble(), 3);
    EXPECT_FALSE(d->isVisible());
    // Leaving also closes the grid for editing again.
    EXPECT_FALSE(model->allowUpdate());
}

TEST_F(DrawerWindowTest, MarkingPaidGivesEveryRowOfThePeriodTheMark)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 may1 = practice.drawerRow(ana, {2013, 5, 1}, "DM101", 1, 10);
    const qint64 may31 = practice.drawerRow(ana, {2013, 5, 31}, "DM101", 1, 10, 0, "042013");
    const qint64 june = practice.drawerRow(ana, {2013, 6, 1}, "DM101", 1, 10);
    openDrawers();
    password();
    // Cancel at the period, and marks of another shape, change nothing.
    dialogs.inputCancel();
    chooseMenu(d, "oznstdasupl");
    // Each period is asked as a start date, then an end date, then the mark. A mark that is
    // refused leaves every row as it was.
    for (const char* bad : {"0520", "051913"}) {
        dialogs.input("01.05.13").input("31.05.13").input(bad).message(ui::Answer::Ok, "Neispravna oznaka računa!");
        chooseMenu(d, "oznstdasupl");
    }
    EXPECT_EQ(mark(may1), "");
    dialogs.input("01.05.13").input("31.05.13").input("052013").message(
        ui::Answer::Ok, "Izabrane stavke su označene oznakom 052013");
    chooseMenu(d, "oznstdasupl");
    EXPECT_EQ(mark(may1), "052013");
    // The end date counts as part of the period, and an earlier mark, here 042013, is overwritten.
    EXPECT_EQ(mark(may31), "052013");
    EXPECT_EQ(mark(june), "");
    // A mistyped end of the period ends the operation: the earlier period is not used.
    dialogs.input("01.06.13").input("31.13.13").message(ui::Answer::Ok);
    chooseMenu(d, "oznstdasupl");
    EXPECT_EQ(mark(june), "");
}

TEST_F(DrawerWindowTest, DeletingReturnedItemsRemovesTheRowsWithoutAVisit)
{
    const qint64 ana = practice.patient("ANIĆ");
    // Rows with visit 0, billed or not, and the inserted row with no visit at all are all removed.
    // Only the row of visit 7 stays.
    practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 10, 0);
    practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 10, 0, "052017");
    pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena) VALUES (?, '2017-05-03', 'DM101', 1, 10)", {ana});
    const qint64 kept = practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 10, 7);
    openDrawers();
    password();
    // Cancel at the question keeps every row; the count of 4 proves it.
    dialogs.message(ui::Answer::Cancel);
    chooseMenu(d, "izbucitst");
    EXPECT_EQ(practice.drawerCount(), 4);
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    chooseMenu(d, "izbucitst");
    // Only the kept row's ID is left in the table, and the grid is refreshed to that one row.
    EXPECT_EQ(pelko.scalar("SELECT group_concat(ID) FROM Ladice").toString(), QString::number(kept));
    EXPECT_EQ(d->Data1->rowCount(), 1);
}

TEST_F(DrawerWindowTest, TheSumUpToADayCountsTheUnbilledRowsOf2017)
{
    const qint64 ana = practice.patient("ANIĆ");
    // Up to 31.05.17 the sum is 2 × 10,25 = 20,5 plus the 100 whose mark is empty, making 120,5.
    // The June, billed and 2016 rows add nothing.
    practice.drawerRow(ana, {2017, 1, 2}, "DM101", 2, 10.25);
    practice.drawerRow(ana, {2017, 5, 31}, "DM101", 1, 100, 0, "");
    practice.drawerRow(ana, {2017, 6, 1}, "DM101", 1, 1000);
    practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 1000, 0, "052017");
    practice.drawerRow(ana, {2016, 12, 31}, "DM101", 1, 1000);
    openDrawers();
    dialogs.input("31.05.17").message(ui::Answer::Ok, "Ukupni iznos nenaplaćenih stavki do 31.05.2017 je 120,5 kn");
    chooseMenu(d, "izrizndodat");
    // The date must have two-digit day, month and year.
    dialogs.input("31.5.17").message(ui::Answer::Ok, "Neispravno upisan datum, mora biti u formatu dd.mm.yy");
    chooseMenu(d, "izrizndodat");
    // 31.02.17 has the right form but is no real day.
    dialogs.input("31.02.17").message(ui::Answer::Ok, "Neispravno upisan datum!");
    chooseMenu(d, "izrizndodat");
    EXPECT_EQ(dialogs.shown()[0].title, "Datum");
}

TEST_F(DrawerWindowTest, TheCapitationAndPortalLinksComeBackToTheDrawers)
{
    openDrawers();
    // Both windows tell at their showing why they cannot ask the network now.
    dialogs.message(ui::Answer::Ok);
    // The opened window gets gdrp 5, and its back action returns to the drawers. The drawers are
    // hidden first so that the return can be seen.
    press(d, "al1(0)");
    ui::Window* info = ui::loadedWindow("infoglav");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->property("gdrp").toInt(), 5);
    d->hideWindow();
    chooseMenu(info, "povr");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(info->isVisible());

    dialogs.message(ui::Answer::Ok);
    press(d, "al1(1)");
    ui::Window* portal = ui::loadedWindow("razmjenaportal");
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->property("gdrp").toInt(), 5);
    d->hideWindow();
    // On the portal, Command4 is the way back.
    press(portal, "Command4");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(DrawerWindowTest, TheMenusAreThoseOfTheWindowAndTheDrawersItemShowsInTheInvoiceWindow)
{
    open();
    EXPECT_TRUE(w->findChild<QAction*>("ladic")->isVisible());
    openDrawers();
    auto* opc = d->findChild<QMenu*>("opc");
    ASSERT_TRUE(opc);
    QStringList items;
    for (QAction* a : opc->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName());
    // The Options menu holds exactly these items in this order, with separators marked "-".
    EXPECT_EQ(items, (QStringList{"ucstizpos", "-", "izbucitst", "-", "iskstavizrac", "oznstdasupl", "ompromtab", "-",
                                  "izrizndodat"}));
    EXPECT_EQ(d->windowTitle(), "Ladice - prikaz DTP-a za skupni račun");
    // The window must fit a 1366 × 700 screen.
    EXPECT_LE(d->width(), 1366);
    EXPECT_LE(d->height(), 700);
}

}  // namespace
}  // namespace invoicestest
