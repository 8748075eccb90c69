// The visit register in the main window, driven as a user drives it: new visits on
// the stock of empty rows, moving and jumping, the surname finder, the date box,
// deletion, the grid of visits and the keys.
#include "prijemfixture.h"

#include "patients/mainvisit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QTest>
#include <QLineEdit>

using namespace receptiontest;
using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

namespace {

TEST_F(PrijemTest, StartAndNewVisitStandOnTheFirstFreeRow)
{
    registerOf(5, 5);
    open();
    EXPECT_EQ(br(), 6);
    EXPECT_TRUE(text("Label2(0)").isEmpty());
    for (int i = 32; i < 64; ++i) EXPECT_TRUE(text(QStringLiteral("Lb1(%1)").arg(i)).isEmpty()) << i;

    setRow(3, {{"Prezime", db::Value()}});  // a deleted visit before visits in use
    goTo(5);
    setText("Text3", "nešto");
    chooseMenu(w, "novpos");
    EXPECT_EQ(br(), 3);
    EXPECT_TRUE(text("Text3").isEmpty());
    goTo(1);
    key(Qt::Key_F5);
    EXPECT_EQ(br(), 3);
}

TEST_F(PrijemTest, WithNoFreeRowANewVisitAppendsOneBlockWhileTheNoticeShows)
{
    registerOf(5, 0);
    struct ShowWatch : QObject {
        int shown = 0, rowsWhenShown = 0;
        db::Database* d = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show) {
                ++shown;
                rowsWhenShown = int(d->scalar("SELECT count(*) FROM Pelko").toInt());
            }
            return false;
        }
    } watch;
    watch.d = &pelko;
    w = ui::window<reception::prijem>();  // loading it takes a new visit
    EXPECT_EQ(br(), 6);
    EXPECT_EQ(rowCount(), 5 + 3000);
    QLabel* notice = w->ctl<QLabel>("Label1(21)");
    EXPECT_EQ(notice->text(), "Usklađivanje baze u tijeku - molim pričekajte");
    EXPECT_FALSE(notice->isVisible());

    pelko.exec("UPDATE Pelko SET Prezime = 'BABIĆ' WHERE Prezime IS NULL");
    notice->installEventFilter(&watch);
    chooseMenu(w, "novpos");
    EXPECT_EQ(br(), 3006);
    EXPECT_EQ(rowCount(), 5 + 6000);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.rowsWhenShown, 3005);  // shown before the rows were appended
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(PrijemTest, PreviousAndNextVisit)
{
    registerOf(4, 0);
    pelko.exec("INSERT INTO Pelko (Prezime) VALUES ('MARIĆ')");  // no free row at start either
    open();
    ASSERT_EQ(br(), 6);
    goTo(1);
    setText("Text3", "x");
    press(w, "Command1(0)");  // NATRAG on Br 1
    EXPECT_EQ(br(), 1);
    EXPECT_TRUE(text("Text3").isEmpty());

    press(w, "Command1(1)");
    EXPECT_EQ(br(), 2);
    key(Qt::Key_PageDown);
    EXPECT_EQ(br(), 3);
    key(Qt::Key_PageUp);
    EXPECT_EQ(br(), 2);

    // NAPRIJED on the last row appends a block and stands on the first free row,
    // although free rows exist already.
    const int before = rowCount();
    goTo(before);
    press(w, "Command1(1)");
    EXPECT_EQ(rowCount(), before + 3000);
    EXPECT_EQ(br(), 6);
}

TEST_F(PrijemTest, JumpsOfTwentyRows)
{
    registerOf(60, 0);
    open();
    struct Case {
        qint64 from;
        int key;
        qint64 to;
    };
    // The last row is 3060 after the start took a new visit.
    const Case cases[] = {{21, Qt::Key_F7, 1},  {22, Qt::Key_F7, 2},      {40, Qt::Key_F7, 20},
                          {3040, Qt::Key_F8, 3060}, {3039, Qt::Key_F8, 3059}, {3060, Qt::Key_F8, 3060},
                          {5, Qt::Key_F8, 25}};
    for (const Case& c : cases) {
        goTo(c.from);
        key(c.key);
        EXPECT_EQ(br(), c.to) << c.from;
    }
    goTo(30);
    press(w, "al2(7)");
    EXPECT_EQ(br(), 10);
    press(w, "al2(8)");
    EXPECT_EQ(br(), 30);
}

TEST_F(PrijemTest, SurnameFinderStandsOnTheNewestAndEnterWalksBack)
{
    registerOf(6, 3, {"HORVAT", "BABIĆ", "HORVATIĆ", "MARIĆ", "HORAK", "O'BRIEN"});
    open();
    typeInto(w, "Text7", "H");
    EXPECT_EQ(br(), 5);
    typeInto(w, "Text7", "or", false);
    EXPECT_EQ(br(), 5);
    EXPECT_EQ(text("Label2(0)"), "HORAK");
    const qint64 walk[] = {3, 1, 5, 3};
    for (qint64 expected : walk) {
        key(Qt::Key_Return);
        EXPECT_EQ(br(), expected);
        EXPECT_EQ(text("Text7"), "Hor");  // Enter is swallowed
    }
    typeInto(w, "Text7", "O'B");
    EXPECT_EQ(br(), 6);
    typeInto(w, "Text7", "Horz");
    EXPECT_EQ(br(), 7);  // no match: a new visit
    EXPECT_EQ(rowCount(), 9);

    typeInto(w, "Text7", "Mar");
    EXPECT_EQ(br(), 4);
    QTest::mouseDClick(w->ctl("Text7"), Qt::LeftButton);
    EXPECT_TRUE(text("Text7").isEmpty());
    EXPECT_EQ(br(), 7);
}

TEST_F(PrijemTest, SixDigitsInTheDateBoxBecomeADate)
{
    registerOf(1, 2);
    open();
    typeInto(w, "Text4(0)", "07031");
    EXPECT_EQ(text("Text4(0)"), "07031");
    typeInto(w, "Text4(0)", "7", false);
    EXPECT_EQ(text("Text4(0)"), "07.03.17");
    for (const char* at : {"07031", "0703170"}) {
        setText("Text4(0)", at);
        EXPECT_EQ(text("Text4(0)"), at);
    }
    typeInto(w, "Text4(1)", "101500");
    EXPECT_EQ(text("Text4(1)"), "101500");
    setText("Text4(0)", "070317");
    press(w, "Command1(0)");
    EXPECT_EQ(stored(2, "Datum").toString(), "07.03.17");
}

TEST_F(PrijemTest, DeletionBlanksTheWholeRowAndTheNextVisitTakesIt)
{
    registerOf(3, 2);
    setRow(2, {{"Rp", "2"}, {"Rpc", "1"}, {"Privatni", -1}, {"Dg", "K02.1"}, {"D00", "DM001"}, {"Kd00", "1"},
               {"K0P", "K02.1"}, {"T3", "2"}, {"Iznos", "40,00"}, {"Oslobodjen", "55"}});
    setRow(3, {{"CezihKrajPregleda", -1}});
    open();

    goTo(3);  // closed
    dialogs.message(ui::Answer::Ok,
                    "Ne možete brisati posjetu jer je posjeta već zaključena i podaci su poslani na Cezih!");
    chooseMenu(w, "brisposj");
    EXPECT_EQ(stored(3, "Prezime").toString(), "HORVAT");

    goTo(2);
    dialogs.message(ui::Answer::Cancel, "Želite li izbrisati posjetu broj 2");
    chooseMenu(w, "brisposj");
    EXPECT_EQ(stored(2, "Prezime").toString(), "HORVAT");
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja posjete");

    dialogs.message(ui::Answer::Ok);
    chooseMenu(w, "brisposj");
    EXPECT_EQ(br(), 2);
    for (const char* c : {"Label2(0)", "Label2(3)", "Text6", "Lb1(0)", "Lb1(48)", "Lb2(0)", "Text1(0)", "Text5(0)"})
        EXPECT_TRUE(text(c).isEmpty()) << c;
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1")->isChecked());
    const auto row = pelko.rows("SELECT * FROM Pelko WHERE Br = 2").at(0);
    for (size_t i = 1; i < row.size(); ++i) {
        if (i == 94 || i == 95) EXPECT_EQ(row[i].toInt(), 0) << i;
        else EXPECT_TRUE(row[i].isNull()) << i;
    }
    press(w, "Command1(1)");
    chooseMenu(w, "novpos");
    EXPECT_EQ(br(), 2);
    EXPECT_TRUE(text("Text5(0)").isEmpty());
}

TEST_F(PrijemTest, VisitGridShowsFiveColumnsAndFollowsTheRegister)
{
    registerOf(3, 2);
    setRow(2, {{"D00", "DM001"}});
    open();
    auto* grid = w->ctl<ui::DataGrid>("DBGrid1");
    EXPECT_FALSE(grid->isVisible());
    for (int c = 0; c < 130; ++c)
        EXPECT_EQ(grid->columnVisible(c), c == 0 || c == 1 || c == 2 || c == 4 || c == 5) << c;
    // Every column at least its width, and wide enough for its longest value.
    const QFontMetrics fm(grid->font());
    for (const auto& [c, twips, longest] : {std::tuple{0, 500, "123456"}, {1, 730, "26.11.2017"}, {2, 730, "23:59:59"},
                                            {4, 1300, "KOVAČEVIĆ-MIHALJEVIĆ"}, {5, 1150, "KATARINA-MARIJA"}}) {
        EXPECT_GE(grid->columnWidth(c), ui::twipsToPixels(twips)) << c;
        EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(QString::fromUtf8(longest)) + 8) << c;
    }
    chooseMenu(w, "tablprik");
    EXPECT_TRUE(grid->isVisible());
    grid->clickCell(1, 4);
    EXPECT_EQ(br(), 2);
    EXPECT_EQ(text("Lb1(32)"), "KONZ");
    chooseMenu(w, "tablprik");
    EXPECT_FALSE(grid->isVisible());
    chooseMenu(w, "tablprik");
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(w->isVisible());
    key(Qt::Key_F11);  // nothing
    EXPECT_EQ(br(), 2);
}

}  // namespace

namespace {

TEST_F(PrijemTest, AWrongVisitDateOrTimeIsRefusedOnLeavingTheBoxAndNothingIsStored)
{
    registerOf(1, 2);
    open();
    // The focus moves between boxes only in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    setText("Text4(0)", "07.03.17");
    setText("Text4(1)", "10:15");
    ASSERT_TRUE(w->data()->updateRecord());
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } wrong[] = {
        {"Text4(0)", "abc31.02.17", "\"abc31.02.17\" nije ispravan datum posjete."},
        {"Text4(0)", "31.02.17", "\"31.02.17\" nije ispravan datum posjete."},
        {"Text4(0)", "29.02.2017", "\"29.02.2017\" nije ispravan datum posjete."},
        {"Text4(0)", "7.3.17", "\"7.3.17\" nije ispravan datum posjete."},
        {"Text4(1)", "25:00", "\"25:00\" nije ispravno vrijeme posjete."},
        {"Text4(1)", "10.15", "\"10.15\" nije ispravno vrijeme posjete."},
        {"Text4(1)", "10:15:60", "\"10:15:60\" nije ispravno vrijeme posjete."},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.typed);
        testsupport::ScriptedDialogs told;
        told.message(ui::Answer::Ok);
        typeInto(w, c.box, c.typed);
        testsupport::focus(w, "Text6");
        ASSERT_EQ(told.messages().size(), 1);
        EXPECT_EQ(told.messages()[0].section('\n', 0, 0), c.message);
        // The box keeps the focus and shows what it had before.
        EXPECT_EQ(w->focusWidget(), w->ctl(c.box));
        EXPECT_EQ(text("Text4(0)"), "07.03.17");
        EXPECT_EQ(text("Text4(1)"), "10:15");
    }
    // A key that goes to another visit does not take a wrong text with it.
    {
        testsupport::ScriptedDialogs told;
        told.message(ui::Answer::Ok);
        typeInto(w, "Text4(0)", "32.01.17");
        key(Qt::Key_PageUp);
        EXPECT_EQ(told.messages().size(), 1);
        EXPECT_EQ(br(), 2);
    }
    press(w, "Command1(0)");
    EXPECT_EQ(br(), 1);
    EXPECT_EQ(stored(2, "Datum").toString(), "07.03.17");
    EXPECT_EQ(stored(2, "Vrijeme").toString(), "10:15");

    // Right dates and times, and an emptied box, are taken as they are.
    goTo(2);
    for (const auto& [box, typed] : {std::pair{"Text4(0)", "08.03.2017"}, {"Text4(1)", "10:15:30"}, {"Text4(0)", ""}}) {
        typeInto(w, box, typed);
        testsupport::focus(w, "Text6");
        EXPECT_EQ(text(box), typed);
    }
    press(w, "Command1(0)");
    EXPECT_EQ(stored(2, "Vrijeme").toString(), "10:15:30");
    EXPECT_TRUE(stored(2, "Datum").toString().isEmpty());
}

TEST_F(PrijemTest, ANewVisitThatCannotBeOpenedLeavesTheWindowOnItsVisit)
{
    registerOf(5, 0);
    open();
    ASSERT_EQ(br(), 6);
    pelko.exec("UPDATE Pelko SET Prezime = 'BABIĆ' WHERE Prezime IS NULL");  // other workstations took them all
    goTo(3);
    w->data()->database().setBusyTimeout(50);
    db::Database other("Pelko.mdb");
    {
        // The other workstation holds the write lock: no block of rows can be appended.
        db::Transaction lock(other);
        dialogs.message(ui::Answer::Ok);
        key(Qt::Key_F5);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].section('\n', 0, 1),
                  "Nova posjeta nije otvorena.\nBaza podataka je predugo zauzeta na drugom računalu.");
        EXPECT_EQ(br(), 3);
        EXPECT_EQ(text("Label2(0)"), "HORVAT");
        EXPECT_FALSE(w->ctl<QLabel>("Label1(21)")->isVisible());
    }
    key(Qt::Key_F5);
    EXPECT_EQ(br(), 5 + 3000 + 1);
    EXPECT_EQ(rowCount(), 5 + 2 * 3000);
}

// Alt with a letter reaches for a menu and never types into the visit's boxes. A date
// spoilt by a stray letter is refused also when the window is closed (as Alt+F4 on
// the desktop closes it), and the row keeps its date.
TEST_F(PrijemTest, AKeyWithAltTypesNothingAndASpoiltDateNeverReachesTheRow)
{
    registerOf(1, 2);
    open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    setText("Text4(0)", "04.03.13");
    setText("Text4(1)", "10:15");
    ASSERT_TRUE(w->data()->updateRecord());
    for (const char* box : {"Text4(0)", "Text4(1)", "Text6"}) {
        SCOPED_TRACE(box);
        testsupport::focus(w, box);
        const QString before = text(box);
        testsupport::pressAltKeys(w->ctl(box));
        EXPECT_EQ(text(box), before);
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(stored(br(), "Datum").toString(), "04.03.13");

    typeInto(w, "Text4(0)", "04.03.13i");
    dialogs.message(ui::Answer::Ok, "\"04.03.13i\" nije ispravan datum posjete.\nUpišite datum u obliku dd.mm.gg ili "
                                     "dd.mm.gggg, na primjer 07.03.17.");
    testsupport::closeButton(w);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text("Text4(0)"), "04.03.13");
    EXPECT_EQ(stored(br(), "Datum").toString(), "04.03.13");

    // A patient chosen in a register window writes the visit through the same check.
    typeInto(w, "Text4(0)", "04.03.13x");
    dialogs.message(ui::Answer::Ok, "\"04.03.13x\" nije ispravan datum posjete.\nUpišite datum u obliku dd.mm.gg ili "
                                     "dd.mm.gggg, na primjer 07.03.17.");
    EXPECT_FALSE(patients::saveVisit());
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(stored(br(), "Datum").toString(), "04.03.13");
}

}  // namespace
