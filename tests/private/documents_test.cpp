// The private invoice and offer windows: opening, the numbering of the business
// year, the date box, adding and removing items with the amount, the institution,
// deleting and renumbering documents, and the way back.
#include "privatefixture.h"

#include "startup/livesettings.h"

#include <QAction>

namespace privtest {
namespace {

using ui::Answer;

TEST_F(PrivateTest, TheMainWindowOpensBothWindowsOnlyForAPatient)
{
    showMain();
    for (const priv::DocumentKind* k : bothKinds) {
        SCOPED_TRACE(k->windowName);
        // Only invoices have a monthly list, so that flag also picks which main-window menu item
        // opens the kind.
        const char* item = k->monthlyList ? "privracun" : "ponudrac";
        EXPECT_TRUE(main->menuItem(item)->isVisible());
        // Even with a dated visit row as the bookmark, the menu answers with the patient message
        // and loads no window.
        reception::writeVisitFields(pelko, 2, {{"Datum", "20.09.17"}});
        ASSERT_TRUE(main->data()->setBookmark(2));
        dialogs.message(Answer::Ok, "Molim najprije izaberite pacijenta!");
        testsupport::chooseMenu(main, item);
        EXPECT_EQ(ui::loadedWindow(k->windowName), nullptr);

        open(*k);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k->caption));
        EXPECT_EQ(w->ctl<QPushButton>("Command3")->text(), QString::fromUtf8(k->createCaption));
        // The date box takes the visit's Datum.
        EXPECT_EQ(w->Text1()->text(), "20.09.17");
        // Only the invoices have the monthly list.
        EXPECT_EQ(w->findChild<QAction*>("priksvihracumj") != nullptr, k->monthlyList);
        // Esc goes back and keeps the window with its date box.
        type("Text1", "19.09.17");
        // Esc hides the window instead of unloading it, so the date typed before it survives.
        testsupport::pressKey(w, Qt::Key_Escape);
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->Text1()->text(), "19.09.17");
    }
}

TEST_F(PrivateTest, NewDocumentsAreNumberedInTheClocksBusinessYear)
{
    for (const priv::DocumentKind* k : bothKinds) {
        SCOPED_TRACE(k->windowName);
        const QString table = QString::fromLatin1(k->documentTable);
        // Earlier years and the other register do not count.
        addDocument(table, 40, 2016, "2016-12-01");
        open(*k);
        create();
        // Two rows: the 2016 document and the new one.
        Rows d = documentRows();
        ASSERT_EQ(d.size(), 2u);
        const Row& r = d[1];
        // r[1] is the Broj, as the later field(current(), "Broj") checks show: 1, then 2 for the
        // next document.
        EXPECT_EQ(r[1].toInt(), 1);
        EXPECT_EQ(r[2].toString(), k->monthlyList ? "PR-" : "PO-");
        EXPECT_EQ(r[3].toInt(), 7);
        EXPECT_EQ(r[4].toDate(), QDate(2017, 9, 20));
        EXPECT_EQ(r[5].toString(), "HORVAT IVAN");
        EXPECT_EQ(r[6].toString(), "01.02.80");
        EXPECT_EQ(r[7].toString(), "K02.1");
        EXPECT_TRUE(r[8].isNull());
        EXPECT_EQ(r[9].toInt(), 2017);
        EXPECT_EQ(r[10].toInt(), 0);
        EXPECT_TRUE(r[11].isNull());
        EXPECT_TRUE(r[12].isNull() || r[12].toString().isEmpty());
        EXPECT_EQ(current(), r[0]);
        EXPECT_EQ(w->Label1()->text(), r[0].toString());
        create();
        EXPECT_EQ(field(current(), "Broj").toInt(), 2);

        // On 2 January with a December date in the box: the new year's first number.
        pclock::set(QDateTime(QDate(2018, 1, 2), QTime(8, 0)));
        // The business year comes from the clock, not from the date box. With the clock on 2
        // January 2018 and the box at 31.12.17, the document gets Broj 1 and God 2018 but keeps
        // the date 2017-12-31.
        type("Text1", "31.12.17");
        create();
        EXPECT_EQ(field(current(), "Broj").toInt(), 1);
        EXPECT_EQ(field(current(), "God").toInt(), 2018);
        EXPECT_EQ(field(current(), "Datum").toDate(), QDate(2017, 12, 31));
        // Puts the clock back so the next kind starts in 2017.
        pclock::set(QDateTime(QDate(2017, 9, 20), QTime(9, 0)));
        testsupport::pressKey(w, Qt::Key_Escape);
    }
}

TEST_F(PrivateTest, ADateThatIsNoCalendarDayIsRefusedEverywhere)
{
    open(priv::invoiceKind());
    create();
    const db::Value id = current();
    // A single-digit day, 31 February, dashes and an empty box are all refused.
    for (const char* text : {"1.9.17", "31.02.17", "20-09-17", ""}) {
        SCOPED_TRACE(text);
        // Each bad text is refused twice, by create and by Command2 on tab 0, and neither adds a
        // document or an item.
        type("Text1", QString::fromLatin1(text));
        dialogs.message(Answer::Ok, badDate);
        create();
        w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(0);
        dialogs.message(Answer::Ok, badDate);
        press("Command2");
        EXPECT_EQ(documentRows().size(), 1u);
        EXPECT_TRUE(itemsOf(id).empty());
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Finishing the box after typing checks it too.
    dialogs.message(Answer::Ok, badDate);
    type("Text1", "31.02.17\r");
    EXPECT_EQ(dialogs.pending(), 0);
    type("Text1", "28.02.17\r");
    // 4 texts × 2 messages, plus 1 for Enter on "31.02.17", make 9. The valid "28.02.17" adds
    // none.
    EXPECT_EQ(dialogs.messages().size(), 9);
}

TEST_F(PrivateTest, AddingRaisesTheSameItemAndKeepsTheAmount)
{
    struct Case {
        const priv::DocumentKind* kind;
        Rows expected;  // date, code, price, quantity
    } cases[] = {
        // An invoice raises an item of the same code and date only.
        {&priv::invoiceKind(),
         {{"2017-09-20", "P00012", 150.0, 2.0}, {"2017-09-19", "P00012", 150.0, 1.0}, {"2017-09-19", "7081", 4.2, 1.0}}},
        // An offer raises the code whatever the date.
        {&priv::offerKind(), {{"2017-09-20", "P00012", 150.0, 3.0}, {"2017-09-19", "7081", 4.2, 1.0}}},
    };
    // Each kind runs the same picks. P00012 is picked twice on 20.09.17 and once on 19.09.17, then
    // 7081 once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->windowName);
        open(*c.kind);
        create();
        const db::Value id = current();
        pick(0, "P00012");
        pick(0, "P00012");
        type("Text1", "19.09.17");
        pick(0, "P00012");
        pick(1, "7081");
        EXPECT_EQ(itemsOf(id), c.expected);
        // The amount is the same for both kinds: 3 × 150 + 4.2 = 454.2. The only difference is
        // whether the three P00012 picks fall into one or two rows.
        EXPECT_DOUBLE_EQ(field(id, "Iznos").toDouble(), 450 + 4.2);
        EXPECT_EQ(testsupport::gridColumn(w, "DBGrid5", 3).size(), c.expected.size());
        type("Text1", "20.09.17");
        testsupport::pressKey(w, Qt::Key_Escape);
    }
}

TEST_F(PrivateTest, AnEmptyRegisterAddsAndRenumbersNothing)
{
    open(priv::invoiceKind());
    pick(0, "P00012");
    testsupport::chooseMenu(w, "prombrac");
    // With no document, picking, renumbering, removing an item (al1) and deleting (al3) write
    // nothing and show no dialog.
    press("al1");
    press("al3");
    EXPECT_TRUE(documentRows().empty());
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM PrivatniRacuni2").toInt(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PrivateTest, TheInstitutionPageChangesOnlyTheInstitution)
{
    const qint64 printed = addDocument("PrivatniRacuni", 1, 2017, "2017-09-01", "HORVAT IVAN", 150.0, 1);
    addItemRow("PrivatniRacuni2", printed, "P00012", 150);
    open(priv::invoiceKind());
    ASSERT_EQ(current(), db::Value(printed));
    // al7(0) switches to the institution tab, index 2.
    press("al7(0)");
    EXPECT_EQ(w->ctl<QTabWidget>("SSTab1")->currentIndex(), 2);
    // Cancel at the printed question changes nothing.
    dialogs.message(Answer::Cancel, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promijeniti?");
    // The first pick meets the printed question, which is answered Cancel, so Ustanova stays
    // empty.
    pick(2, "Sv. Ivan's");
    EXPECT_TRUE(field(printed, "Ustanova").toString().isEmpty());
    dialogs.message(Answer::Ok);
    // With Ok, only Ustanova changes. The items, the printed flag and the amount of 150 stay as
    // they were.
    pick(2, "Sv. Ivan's");
    EXPECT_EQ(field(printed, "Ustanova").toString(), "Sv. Ivan's");
    EXPECT_EQ(w->ctl<QLineEdit>("Text2")->text(), "Sv. Ivan's");
    EXPECT_EQ(itemsOf(printed).size(), 1u);
    EXPECT_EQ(field(printed, "Ispisan").toInt(), 1);
    EXPECT_DOUBLE_EQ(field(printed, "Iznos").toDouble(), 150);
    // The link empties it, asking nothing.
    press("al7(1)");
    // al7(1) clears the institution without the printed question.
    EXPECT_TRUE(field(printed, "Ustanova").toString().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PrivateTest, RemovingAnItemAsksAndKeepsTheAmount)
{
    const qint64 id = addDocument("PrivatniRacuni", 3, 2017, "2017-09-01", "HORVAT IVAN", 154.2, 1);
    const qint64 empty = addDocument("PrivatniRacuni", 4, 2017, "2017-09-01");
    addItemRow("PrivatniRacuni2", id, "P00012", 150);
    addItemRow("PrivatniRacuni2", id, "7081", 4.2);
    open(priv::invoiceKind());
    // A document without items: nothing happens and nothing is shown.
    ASSERT_EQ(current(), db::Value(empty));
    // The newest document, which has no items, is current after opening, and al1 on it shows
    // nothing.
    press("al1");
    EXPECT_TRUE(dialogs.shown().empty());

    // Moves to the printed document, which has two items.
    ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {id}));
    const QString question = "Želite li izbrisati stavku 7081 iz računa br. " + QString::number(id) + " za pacijenta HORVAT IVAN";
    dialogs.message(Answer::Ok, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    dialogs.message(Answer::Cancel, question);
    // The printed question is accepted but the delete question is not, so both items stay.
    press("al1");
    EXPECT_EQ(itemsOf(id).size(), 2u);
    dialogs.message(Answer::Ok).message(Answer::Ok, question);
    press("al1");
    // 7081 is removed first, and the amount drops from 154.2 to 150.
    EXPECT_EQ(itemsOf(id), (Rows{{"2017-09-20", "P00012", 150.0, 1.0}}));
    EXPECT_DOUBLE_EQ(field(id, "Iznos").toDouble(), 150);
    dialogs.message(Answer::Ok).message(Answer::Ok);
    press("al1");
    // The last item gone: the amount is 0.
    EXPECT_TRUE(itemsOf(id).empty());
    // With no item left the amount is stored as 0, not as null.
    EXPECT_EQ(field(id, "Iznos").toDouble(), 0);
    EXPECT_FALSE(field(id, "Iznos").isNull());
}

TEST_F(PrivateTest, DeletingAPrintedDocumentAsksOnlyTheDeleteQuestion)
{
    for (const priv::DocumentKind* k : bothKinds) {
        SCOPED_TRACE(k->windowName);
        const QString table = QString::fromLatin1(k->documentTable);
        const qint64 keep = addDocument(table, 1, 2017, "2017-09-01");
        const qint64 id = addDocument(table, 2, 2017, "2017-09-05", "KOVAČ ANA", 150.0, 1);
        addItemRow(QString::fromLatin1(k->itemTable), id, "P00012", 150);
        addItemRow(QString::fromLatin1(k->itemTable), keep, "P00012", 150);
        open(*k);
        // The question gives the date as dd.MM.yyyy. Printing does not add the printed question
        // when a whole document is deleted.
        const QString question = "Želite li izbrisati račun br. 2 od 05.09.2017 za pacijenta KOVAČ ANA";
        dialogs.message(Answer::Cancel, question);
        press("al3");
        EXPECT_EQ(documentRows().size(), 2u);
        dialogs.message(Answer::Ok, question);
        press("al3");
        EXPECT_EQ(documentRows().size(), 1u);
        EXPECT_TRUE(itemsOf(id).empty());
        EXPECT_EQ(itemsOf(keep).size(), 1u);
        // After the delete, the other document of the kind becomes current, and its item stays.
        EXPECT_EQ(current(), db::Value(keep));
        EXPECT_EQ(dialogs.pending(), 0);
        testsupport::pressKey(w, Qt::Key_Escape);
    }
}

TEST_F(PrivateTest, RenumberingChecksTheNumberTheYearAndUniqueness)
{
    const qint64 holder = addDocument("PrivatniRacuni", 5, 2017, "2017-09-01", "DRUGI PACIJENT");
    const qint64 id = addDocument("PrivatniRacuni", 6, 2017, "2017-09-02");
    const QString question = "Želite li promjeniti broj računu br. 6 iz 2017. godine?";
    const QString numberPrompt = "Upišite novi broj (bez predbroja)!";
    const QString yearPrompt = "Upišite poslovnu godinu!";
    // broj and god are the document's values after each case. The cases run in order on one
    // document, so a case starts from what the one before it left.
    struct Case {
        const char* name;
        const char* number;
        const char* year;  // nullptr: no year box
        const char* message;
        int broj, god;     // the document afterwards
        qint64 current;    // 0: the renumbered document
    } cases[] = {
        {"a used number", "5", "2017", "Postupak se odbija jer već postoji račun broj 5 iz 2017. godine!", 6, 2017, holder},
        {"2007", "9", "2007", "Neispravno upisana godina!", 6, 2017, 0},
        {"the year after next", "9", "2019", "Neispravno upisana godina!", 6, 2017, 0},
        {"a word", "devet", nullptr, "Neispravno upisan broj računa!", 6, 2017, 0},
        {"too large", "32768", nullptr, "Neispravno upisan broj računa!", 6, 2017, 0},
        {"negative", "-1", nullptr, "Neispravno upisan broj računa!", 6, 2017, 0},
        {"next year", "9", "2018", nullptr, 9, 2018, 0},
        {"the empty number", "", "2018", nullptr, 0, 2018, 0},
    };
    // The document numbered 5 is the holder, and it is the one whose number a case tries to reuse.
    open(priv::invoiceKind());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {id}));
        // The question is rebuilt from the stored values. After "next year" it reads br. 9 iz
        // 2018.
        const QString q = "Želite li promjeniti broj računu br. " + field(id, "Broj").toString() + " iz " +
                          field(id, "God").toString() + ". godine?";
        dialogs.message(Answer::Ok, q);
        dialogs.input(QString::fromLatin1(c.number), numberPrompt);
        // The year prompt only comes after a number that passed. A refused number ends the case
        // with its message and no year box.
        if (c.year) dialogs.input(QString::fromLatin1(c.year), yearPrompt);
        if (c.message) dialogs.message(Answer::Ok, QString::fromUtf8(c.message));
        testsupport::chooseMenu(w, "prombrac");
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(field(id, "Broj").toInt(), c.broj);
        EXPECT_EQ(field(id, "God").toInt(), c.god);
        // A used number moves the current row to the holder; every other case stays on the
        // renumbered document.
        EXPECT_EQ(current(), db::Value(c.current ? c.current : id));
    }
    EXPECT_EQ(field(holder, "Broj").toInt(), 5);
    // The year box proposes the current year; Cancel at the question changes nothing.
    EXPECT_EQ(dialogs.shown()[2].defaultText, "2017");
    // shown()[2] is the year prompt of the first case, after its question and number prompt.
    EXPECT_EQ(dialogs.shown()[2].title, "Poslovna godina računa!");
    (void)question;
}

TEST_F(PrivateTest, TheDrugListAndThePracticeDataRefreshTheInvoiceCatalogues)
{
    open(priv::invoiceKind());
    const int drugs = w->Data4()->rowCount();
    const int institutions = w->Data7()->rowCount();
    pelko.exec("INSERT INTO Lijekovi (Naziv, Sifra, Cijena) VALUES ('Novi', 'N1', 1)");
    pelko.exec("INSERT INTO UstanoveRacuni (KratkiNaziv) VALUES ('Nova')");
    // The hook must be set while the invoice window is open; calling it alone reloads Data7 with
    // the new institution.
    ASSERT_TRUE(bool(startup::settingsHooks().institutionsChanged));
    startup::settingsHooks().institutionsChanged();
    EXPECT_EQ(w->Data7()->rowCount(), institutions + 1);
    // The drug catalogue needs both the refresh and the sir4 slot, called by name, before Data4
    // counts the new drug.
    w->Data4()->refresh();
    QMetaObject::invokeMethod(w, "sir4");
    EXPECT_EQ(w->Data4()->rowCount(), drugs + 1);
}

}  // namespace
}  // namespace privtest
