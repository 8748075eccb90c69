// The work-injury and personal invoice registers: opening, creating with the
// numbering of the business year, adding and deleting items with the total,
// deleting and renumbering invoices, the injury frame and the way back.
#include "registerfixture.h"

#include "patients/popis.h"
#include "prescriptions/lista.h"

#include <QAction>

namespace injurytest {
namespace {

using ui::Answer;

// ---- opening ----

TEST_F(RegisterTest, TheMainWindowOpensTheWorkInjuryRegisterOnlyForAPatient)
{
    showMain();
    QAction* item = main->menuItem("racozlj");
    EXPECT_EQ(item->text(), "Račun za ozljede na radu (HZZOZR)");
    EXPECT_TRUE(item->isVisible());
    // The personal register has no menu item; it is known by name.
    EXPECT_TRUE(ui::windowKnown("osrac"));

    // With the main list on row 2 the menu refuses with the patient message and loads no register;
    // on row 1 it opens the register and hides the main window.
    reception::writeVisitFields(pelko, 2, {{"Datum", "10.03.26"}});
    ASSERT_TRUE(main->data()->setBookmark(2));
    dialogs.message(Answer::Ok, "Molim najprije izaberite pacijenta!");
    testsupport::chooseMenu(main, "racozlj");
    EXPECT_EQ(ui::loadedWindow("ozljnaradu"), nullptr);

    ASSERT_TRUE(main->data()->setBookmark(1));
    testsupport::chooseMenu(main, "racozlj");
    auto* r = ui::loadedWindow<injuryinvoices::ozljnaradu>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(r->windowTitle(), "Računi za ozljede na radu");
}

// ---- creating ----

TEST_F(RegisterTest, CreationNumbersPerYearAndAddsTheAutomaticItem)
{
    // Another year's higher number and the personal register do not count.
    addHeader(7, 2026);
    // Numbers run per year of the work-injury table: the two creations after 7, the highest of
    // 2026, get 8 and 9, while 40 of 2025 and 100 of the personal table are ignored.
    addHeader(3, 2026);
    addHeader(40, 2025);
    pelko.exec("INSERT INTO OsobniRacuni (Broj, God) VALUES (100, 2026)");
    open<injuryinvoices::ozljnaradu>();
    create();
    create();
    // Each creation shows the automaticItem message once.
    EXPECT_EQ(dialogs.messages(), QStringList({automaticItem, automaticItem}));

    const Rows h = headers();
    ASSERT_EQ(h.size(), 5u);
    for (int k : {3, 4}) {
        SCOPED_TRACE(k);
        // Rows 3 and 4 are the two new invoices, after the three added above.
        const Row& r = h[size_t(k)];
        EXPECT_EQ(r[1].toInt(), k == 3 ? 8 : 9);
        EXPECT_EQ(r[2].toString(), "ZR");
        EXPECT_EQ(r[3].toInt(), 7);
        EXPECT_EQ(r[4].toString(), "10.03.26");
        EXPECT_EQ(r[5].toString(), "HORVAT IVAN");
        EXPECT_EQ(r[6].toString(), "01.02.80");
        EXPECT_EQ(r[7].toString(), "S52.1");
        // r[8] equals the automatic item 99985's 20 points at 5.45, that is 109.
        EXPECT_DOUBLE_EQ(r[8].toDouble(), 5.45 * 20);
        EXPECT_EQ(r[9].toInt(), 2026);
        EXPECT_EQ(r[10].toInt(), 0);
        EXPECT_TRUE(r[11].isNull());
        const Rows it = itemsOf(r[0]);
        ASSERT_EQ(it.size(), 1u);
        // The row lists date, code, price, quantity, kind and points.
        EXPECT_EQ(it[0], (Row{"2026-03-10", "99985", 5.45 * 20, 1.0, "P", 20.0}));
    }
    // The new invoice is current, its date in the box and its key in Label1.
    EXPECT_EQ(current(), h[4][0]);
    EXPECT_EQ(w->Label1()->text(), h[4][0].toString());
    EXPECT_EQ(w->Text1()->text(), "10.03.26");
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid5", 3), QStringList{"99985"});

    // The year is that of the clock, not of the date box.
    pclock::set(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
    // The date typed into the current invoice is saved by create() before the new row is added, as
    // the last check shows.
    type("Text1", "30.12.26");
    create();
    // The number is 1 because no 2027 invoice exists yet, though the date box reads the year
    // before.
    EXPECT_EQ(pelko.scalar("SELECT Broj FROM OZZRacuni WHERE God = 2027").toInt(), 1);
    // The edit typed into the invoice that was current was kept.
    EXPECT_EQ(pelko.scalar("SELECT Datum FROM OZZRacuni WHERE ID = ?", {h[4][0]}).toString(), "30.12.26");
}

// S52 and S52.1 pass, while S5, S52.12 and an empty diagnosis refuse; the date box 1.9.08 refuses
// with badDate, and a refusal adds no header.
TEST_F(RegisterTest, CreationChecksTheDateBoxAndTheVisitDiagnosis)
{
    struct Case {
        const char* diagnosis;
        const char* dateBox;
        QString refusal;  // empty: created
    } cases[] = {
        {"S52", "", {}},
        {"S52.1", "", {}},
        {"S52.1", "09.03.26", {}},
        // The main window shows a diagnosis in capitals, so "s52" reaches the check
        // as "S52"; the pattern's case rule is the exact Like's own.
        {"s52", "", {}},
        {"S5", "", "Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!"},
        {"S52.12", "", "Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!"},
        {"", "", "Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!"},
        {"S52.1", "1.9.08", badDate},
    };
    addHeader(1, 2026);
    open<injuryinvoices::ozljnaradu>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.diagnosis) + " / " + c.dateBox);
        visit({}, QString::fromLatin1(c.diagnosis));
        type("Text1", QString::fromLatin1(c.dateBox));
        const size_t before = headers().size();
        if (c.refusal.isEmpty()) {
            create();
            EXPECT_EQ(headers().size(), before + 1);
        } else {
            dialogs.message(Answer::Ok, c.refusal);
            press("Command3");
            EXPECT_EQ(headers().size(), before);
        }
        EXPECT_EQ(dialogs.pending(), 0);
        // Drops the typed date-box edit so it does not reach the next case.
        w->Data2()->cancelChanges();
    }
}

TEST_F(RegisterTest, TwoWorkstationsNeverShareANumberIsCheckedOnTheStore)
{
    // The numbering reads the maximum and adds the row in one transaction: a second
    // connection holding the write lock makes the creation wait, not reuse the number.
    open<injuryinvoices::ozljnaradu>();
    injuryinvoices::NewInvoice inv;
    inv.year = 2026;
    db::Database other("Pelko.mdb");
    // The other connection takes number 1, so the window's creation, which reads the maximum
    // afterwards, gets 2.
    const qint64 a = injuryinvoices::addInvoice(other, injuryinvoices::workInjuryKind(), inv, {});
    create();
    EXPECT_EQ(pelko.scalar("SELECT Broj FROM OZZRacuni WHERE ID = ?", {a}).toInt(), 1);
    EXPECT_EQ(pelko.scalar("SELECT Broj FROM OZZRacuni WHERE ID = ?", {current()}).toInt(), 2);
}

// ---- items ----

TEST_F(RegisterTest, AddingMergesByCodeAndDateAndKeepsTheTotal)
{
    open<injuryinvoices::ozljnaradu>();
    create();
    const db::Value id = current();
    const double automatic = 5.45 * 20;
    pick(0, "91101");
    EXPECT_NEAR(total(id).toDouble(), automatic + 16.35, 1e-9);
    // The same code on the same date merges into quantity 2; after the date box changes, the same
    // code starts a new row.
    pick(0, "91101");
    EXPECT_NEAR(total(id).toDouble(), automatic + 2 * 16.35, 1e-9);
    type("Text1", "11.03.26");
    pick(0, "91101");
    pick(1, "92101");
    pick(3, "7081");
    // The preventive grid of this window has no row event: Command2 adds its row.
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(2);
    testsupport::doubleClickGridRow(w, "DBGrid8", 1, "93101");
    // The double-click only selected the row, so there are still five items until Command2.
    EXPECT_EQ(itemsOf(id).size(), 5u);
    press("Command2");

    const db::Value null;
    // Items come back ordered by date, then code; the drug row (L) has no points.
    EXPECT_EQ(itemsOf(id), (Rows{{"2026-03-10", "91101", 16.35, 2.0, "P", 3.0},
                                 {"2026-03-10", "99985", automatic, 1.0, "P", 20.0},
                                 {"2026-03-11", "7081", 4.2, 1.0, "L", null},
                                 {"2026-03-11", "91101", 16.35, 1.0, "P", 3.0},
                                 {"2026-03-11", "92101", 65.4, 1.0, "R", 12.0},
                                 {"2026-03-11", "93101", 10.9, 1.0, "S", 2.0}}));
    EXPECT_NEAR(total(id).toDouble(), automatic + 3 * 16.35 + 65.4 + 4.2 + 10.9, 1e-9);
    EXPECT_EQ(dialogs.pending(), 0);
}

// procedurePrice rounds points × point value to the cent with halves going away from zero,
// negative products too: 2.5 × 4.35 = 10.875 gives 10.88 and −1.5 × 4.35 = −6.525 gives −6.53. 3 ×
// 1.005 must give 3.02 even though the double product lies just under 3.015.
TEST(ProcedurePrice, HalfACentGoesAwayFromZero)
{
    struct Case {
        double points, pointValue, price;
    } cases[] = {
        {2.5, 4.35, 10.88}, {1.5, 4.35, 6.53},   {0.5, 4.35, 2.18},   {3, 1.005, 3.02},
        {3, 5.45, 16.35},   {2.5, -4.35, -10.88}, {-1.5, 4.35, -6.53}, {1, 4.344, 4.34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(injuryinvoices::procedurePrice(c.points, c.pointValue), c.price) << c.points << " x " << c.pointValue;
}

TEST_F(RegisterTest, AddedItemsArePricedToTheCentWithHalfACentUp)
{
    // The total is the sum of the rounded prices, 10.88 + 6.53 + 2.18 = 19.59, not 4.5 × 4.35 =
    // 19.575 rounded.
    core::state().practiceData[core::PracticeData::PointValue] = 4.35;
    pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Bod, Opis) VALUES ('91501', 2.5, 'Pola'), ('91502', 1.5, 'Jedan'), "
               "('91503', 0.5, 'Nula')");
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    const db::Value id = current();
    for (const char* code : {"91501", "91502", "91503"}) pick(0, code);
    EXPECT_EQ(itemsOf(id), (Rows{{"2026-03-10", "91501", 10.88, 1.0, "P", 2.5},
                                 {"2026-03-10", "91502", 6.53, 1.0, "P", 1.5},
                                 {"2026-03-10", "91503", 2.18, 1.0, "P", 0.5}}));
    EXPECT_NEAR(total(id).toDouble(), 19.59, 1e-9);
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(RegisterTest, AddingRefusesBadInputAndAsksOnAPrintedInvoice)
{
    open<injuryinvoices::osrac>();
    // Without an invoice the pick is refused with a message and nothing is stored.
    dialogs.message(Answer::Ok, "Molim najprije kreirajte račun!");
    pick(0, "91101");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM OsobniRacuni2").toInt(), 0);

    create(Answer::Cancel);
    const db::Value id = current();
    // A date box that holds no date: warned, and nothing is added.
    type("Text1", "abc");
    // A date box holding text gives two messages, the date warning and then the refusal, and no
    // row is added.
    dialogs.message(Answer::Ok, badDate).message(Answer::Ok, "Stavka nije upisana - Datum obračuna nije ispravan datum!");
    pick(0, "91101");
    EXPECT_TRUE(itemsOf(id).empty());
    // Another form of a date only warns; a code with an apostrophe is found and merged.
    type("Text1", "1.9.08");
    // Each pick only warns about the short date form and still adds the row with that date read in
    // full; the apostrophe in the code stops neither the catalogue lookup nor the merge into
    // quantity 2.
    dialogs.message(Answer::Ok, badDate).message(Answer::Ok, badDate);
    pick(0, "O'K1");
    pick(0, "O'K1");
    EXPECT_EQ(itemsOf(id), (Rows{{"2008-09-01", "O'K1", 10.9, 2.0, "P", 2.0}}));

    // Printed: the question comes first, and Cancel adds nothing.
    type("Text1", "10.03.26");
    // reloadRow makes the window see Ispisan = 1, so every pick first asks: Cancel adds nothing,
    // Ok adds the row.
    pelko.exec("UPDATE OsobniRacuni SET Ispisan = 1 WHERE ID = ?", {id});
    w->Data2()->reloadRow();
    const QString printed = "Ovaj račun je već isprintan, jeste li sigurni da ga želite promijeniti?";
    dialogs.message(Answer::Cancel, printed);
    pick(0, "91101");
    EXPECT_EQ(itemsOf(id).size(), 1u);
    dialogs.message(Answer::Ok, printed);
    pick(0, "91101");
    EXPECT_EQ(itemsOf(id).size(), 2u);
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda promjene računa");
}

// On osrac, Enter on a preventive row adds it directly, unlike the Command2 step on ozljnaradu.
TEST_F(RegisterTest, EnterInThePreventiveGridAddsOnlyOnThePersonalRegister)
{
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    auto* tabs = w->ctl<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(2);
    auto* grid = w->ctl<ui::DataGrid>("DBGrid8");
    grid->clickCell(0, 1);
    testsupport::typeKeys(grid, "\r");
    EXPECT_EQ(itemsOf(current()).size(), 1u);
}

TEST_F(RegisterTest, DeletingItemsAndInvoices)
{
    struct Case {
        bool personal;
        QString itemTitle;
    } cases[] = {{false, "Potvrda brisanja računa"}, {true, "Potvrda brisanja stavke računa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.personal ? "osrac" : "ozljnaradu");
        if (c.personal)
            open<injuryinvoices::osrac>();
        else
            open<injuryinvoices::ozljnaradu>();
        const qint64 id = addHeader(5, 2026, "ANIĆ ANA", 1);
        addItemRow(id, "91101", 16.35, 2);
        addItemRow(id, "7081", 4.2);
        w->Data2()->refresh();
        ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {id}));
        ASSERT_EQ(w->Data5()->rowCount(), 2);

        const QString change = "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?";
        const QString question = QString("Želite li izbrisati stavku 7081 iz računa br. %1 za pacijenta ANIĆ ANA").arg(id);
        // Each al1 press first meets the already-printed question; Cancel on the deletion question
        // leaves both items, and Ok removes 7081.
        dialogs.message(Answer::Ok, change).message(Answer::Cancel, question);
        press("al1");
        EXPECT_EQ(itemsOf(id).size(), 2u);
        EXPECT_EQ(dialogs.shown().back().title, c.itemTitle);
        dialogs.message(Answer::Ok, change).message(Answer::Ok, question);
        press("al1");
        EXPECT_EQ(itemsOf(id).size(), 1u);
        // What is left is 91101 at 2 × 16.35 = 32.7.
        EXPECT_NEAR(total(id).toDouble(), 32.7, 1e-9);
        dialogs.message(Answer::Ok, change).message(Answer::Ok);
        press("al1");
        // No item left: no total.
        EXPECT_TRUE(total(id).isNull());
        // An empty items grid: nothing happens.
        press("al1");

        // An item is added again so that deleting the invoice must also remove its items.
        addItemRow(id, "91404", 16.35);
        dialogs.message(Answer::Ok, "Želite li izbrisati račun br. 5 od 01.03.26 za pacijenta ANIĆ ANA");
        press("al3");
        EXPECT_TRUE(pelko.rows("SELECT * FROM " + header() + " WHERE ID = ?", {id}).empty());
        EXPECT_TRUE(itemsOf(id).empty());
        EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja računa");
        EXPECT_EQ(dialogs.pending(), 0);
        ui::destroyAllWindows();
    }
}

// ---- renumbering ----

TEST_F(RegisterTest, Renumbering)
{
    // Invoice a is renumbered; holder already has number 4 of 2025.
    const qint64 a = addHeader(1, 2026);
    const qint64 holder = addHeader(4, 2025);
    open<injuryinvoices::ozljnaradu>();
    const QString question = "Želite li promjeniti broj računu br. 1 iz 2026. godine?";
    struct Case {
        const char* name;
        QString number;     // empty: Cancel
        QString year;
        QString message;    // the refusal, if any
        int broj, god;      // of invoice a afterwards
        qint64 standsOn;
    } cases[] = {
        {"a used number: the list stands on its holder", "4", "2025",
         "Postupak se odbija jer već postoji račun broj 4 iz 2025. godine!", 1, 2026, holder},
        {"2007", "9", "2007", "Neispravno upisana godina!", 1, 2026, a},
        {"the year after next", "9", "2028", "Neispravno upisana godina!", 1, 2026, a},
        {"Cancel changes nothing", "", "", {}, 1, 2026, a},
        {"next year", "12", "2027", {}, 12, 2027, a},
        {"a typed 0 is taken", "0", "2027", {}, 0, 2027, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {a}));
        // The first dialog of every case is the confirmation question, checked after the loop.
        dialogs.message(Answer::Ok);
        if (c.number.isEmpty()) {
            dialogs.inputCancel("Upišite novi broj (bez predbroja)!");
        } else {
            dialogs.input(c.number, "Upišite novi broj (bez predbroja)!");
            dialogs.input(c.year, "Upišite poslovnu godinu!");
        }
        if (!c.message.isEmpty()) dialogs.message(Answer::Ok, c.message);
        testsupport::chooseMenu(w, "prombrac");
        const Row r = pelko.rows("SELECT Broj, God FROM OZZRacuni WHERE ID = ?", {a}).front();
        EXPECT_EQ(r[0].toInt(), c.broj);
        EXPECT_EQ(r[1].toInt(), c.god);
        // After a refusal for a used number the list stands on that number's holder; after Cancel
        // or a success it stays on a.
        if (c.number.isEmpty() || c.message.isEmpty() || c.standsOn == holder) EXPECT_EQ(current().toInt(), c.standsOn);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(dialogs.shown().front().text, question);
    EXPECT_EQ(dialogs.shown().front().title, "Promjena broja računu");
}

// ---- the injury frame, the patient's data and the way back ----

TEST_F(RegisterTest, InjuryDefaultsAndTheReturnFromThePatientWindow)
{
    // Two creations, then Command4 fills the injury date of the last one from the invoice date
    // (day and month run together, a slash, the two-digit year) and article 2, keeping the
    // evidence number typed before it.
    open<injuryinvoices::ozljnaradu>();
    create();
    create();
    const db::Value last = current();
    type("Text2(2)", "15/2009");
    press("Command4");
    // Leaving the row saves the edited header.
    w->Data2()->moveFirst();
    const Row injury = pelko.rows("SELECT DatumNastankaOzljede, ZakonOZO, EvBrIGodPrOzlj FROM OZZRacuni WHERE ID = ?",
                                  {last})
                           .front();
    EXPECT_EQ(injury, (Row{"1003/26", "2", "15/2009"}));

    // The patient's data, then back: the last invoice is current again.
    testsupport::press(w, "al4");
    auto* p = ui::loadedWindow<patients::popis>();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->Data1()->value("ID").toInt(), 7);
    EXPECT_TRUE(w->isVisible());
    p->back();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(current(), last);

    // The personal register writes only the date.
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    // Article 4 is typed first; Command4 then writes only the injury date, so ZakonOZO keeps 4,
    // and this register has no evidence-number box.
    type("Text2(1)", "4");
    press("Command4");
    w->Data2()->updateRecord();
    EXPECT_EQ(pelko.rows("SELECT DatumNastankaOzljede, ZakonOZO FROM OsobniRacuni").front(), (Row{"1003/26", "4"}));
    EXPECT_EQ(w->findChild<QLineEdit*>("Text2(2)"), nullptr);
    dialogs.clear();
}

TEST_F(RegisterTest, BackOffersToDeleteAnEmptyPersonalInvoice)
{
    const QString emptyQuestion = "Niste izabrali nijednu stavku u računu - račun će biti izbrisan!";
    open<injuryinvoices::osrac>();
    // An empty list asks nothing.
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w->isVisible());

    ui::openFrom(main, w);
    create(Answer::Cancel);
    EXPECT_TRUE(total(current()).isNull());
    // Cancel on the question keeps the empty invoice; Ok on the close button deletes it.
    dialogs.message(Answer::Cancel, emptyQuestion);
    testsupport::chooseMenu(w, "povr");
    EXPECT_EQ(headers().size(), 1u);
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja računa bez stavki");

    ui::openFrom(main, w);
    dialogs.message(Answer::Ok, emptyQuestion);
    testsupport::closeButton(w);
    EXPECT_TRUE(headers().empty());
    EXPECT_FALSE(w->isVisible());

    // An invoice with items: nothing asked.
    ui::openFrom(main, w);
    create(Answer::Cancel);
    pick(0, "91101");
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_EQ(headers().size(), 1u);
    EXPECT_EQ(dialogs.pending(), 0);
}

// ---- copying the visit's procedures ----

TEST_F(RegisterTest, PersonalInvoicesCopyTheVisitsProcedures)
{
    // At 1.5 a point, each copied procedure is priced at points × 1.5, and the total multiplies by
    // the visit's quantity: 4 × 1.5 = 6, times 2 = 12.
    core::state().practiceData[core::PracticeData::PointValue] = 1.5;
    struct Case {
        const char* name;
        Fields visit;
        Rows items;  // date, code, price, quantity, kind, points
        double total;
    } cases[] = {
        {"4 points at 1.5, quantity 2", {{"K0P", "91301"}, {"K0", "2"}}, {{"2026-03-10", "91301", 6.0, 2.0, "P", 4.0}}, 12},
        {"an empty quantity gives 0", {{"K0P", "91301"}, {"K0", ""}}, {{"2026-03-10", "91301", 6.0, 0.0, "P", 4.0}}, 0},
        {"pair 12 is looked up in the prosthetic catalogue only",
         {{"P2P", "91404"}, {"P2", "1"}, {"P3P", "91101"}, {"P3", "1"}},
         {{"2026-03-10", "91404", 7.5, 1.0, "R", 5.0}}, 7.5},
        {"pairs 30 to 39 never; one code in two pairs gives two items",
         {{"K0P", "91101"}, {"K0", "1"}, {"K1P", "91101"}, {"K1", "3"}, {"T0P", "91101"}, {"T0", "1"},
          {"R0P", "93101"}, {"R0", "1"}},
         {{"2026-03-10", "91101", 4.5, 1.0, "P", 3.0},
          {"2026-03-10", "91101", 4.5, 3.0, "P", 3.0},
          {"2026-03-10", "93101", 3.0, 1.0, "S", 2.0}},
         21},
        {"a DTP visit skips pairs 0 to 15",
         {{reception::prijem::codeField(0), "PZZ10"}, {"K0P", "K02.1"}, {"K0", "11"}, {"P5P", "91404"}, {"P5", "1"},
          {"P6P", "92101"}, {"P6", "1"}},
         {{"2026-03-10", "92101", 18.0, 1.0, "R", 12.0}}, 18},
    };
    showMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelko.exec("DELETE FROM OsobniRacuni");
        visit(c.visit);
        w = ui::window<injuryinvoices::osrac>();
        ui::openFrom(main, w);
        // Creating with the copy question answered Ok copies the visit's procedures.
        dialogs.message(Answer::Ok, copyQuestion);
        press("Command3");
        EXPECT_EQ(itemsOf(current()), c.items);
        // In the case of two pairs with one code, the total is 4.5 × 1 + 4.5 × 3 + 3 × 1 = 21.
        EXPECT_NEAR(total(current()).toDouble(), c.total, 1e-9);
        // Unloaded so that each case builds a fresh window for its new visit.
        ui::unload(w);
        // The visit's row back to the patient only.
        reception::blankVisitRow(pelko, 1);
        visit({});
    }
}

// ---- the drug list ----

TEST_F(RegisterTest, TheDrugListCreatesAMissingRegisterHiddenAndLaysOutItsDrugGrid)
{
    // With no personal register loaded, moving a drug from the drug list loads both registers
    // hidden, each with the drug found in Data4 and its drug grid showing column 6 but not column
    // 0.
    showMain();
    ASSERT_EQ(ui::loadedWindow("osrac"), nullptr);
    auto* drugList = ui::window<prescriptions::lista>();
    auto* list = drugList->findChild<ui::DataControl*>("Data1");
    ASSERT_TRUE(list && list->isOpen() && list->hasRow());
    const QString code = list->value(8).toString();
    dialogs.message(Answer::Ok, "Lijek je prebačen!");
    testsupport::chooseMenu(drugList, "prlisprac");

    for (const char* name : {"osrac", "ozljnaradu"}) {
        SCOPED_TRACE(name);
        auto* r = qobject_cast<injuryinvoices::InvoiceRegister*>(ui::loadedWindow(QLatin1String(name)));
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->isVisible());
        EXPECT_TRUE(r->Data4()->findFirst("Sifra = ?", {code}));
        auto* drugs = r->ctl<ui::DataGrid>("DBGrid4");
        EXPECT_FALSE(drugs->columnVisible(0));
        EXPECT_TRUE(drugs->columnVisible(6));
    }
}

}  // namespace
}  // namespace injurytest
