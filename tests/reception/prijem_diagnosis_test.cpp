// The diagnosis box of the main window: the corrections while typing and on leaving
// the box, emptying it, and the pick list of dental codes beside it.
#include "prijemfixture.h"
#include "platform/ui/datagrid.h"

#include <QLineEdit>
#include <QTest>

using namespace receptiontest;
using testsupport::focus;
using testsupport::press;
using testsupport::typeInto;
using testsupport::typeKeys;

namespace {

// Each test starts with the data that registerOf(2, 5) sets up and the main window open and
// active, so typed keys and focus changes reach its boxes.
class PrijemDiagnosis : public PrijemTest {
protected:
    void SetUp() override
    {
        registerOf(2, 5);
        open();
        activate();
    }
    // Focus moves between controls only in the active window.
    void activate()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Text6 is the diagnosis box; its text is bound to the visit's Dg field, as the checks on
    // w->data() below show.
    QLineEdit* box() { return w->ctl<QLineEdit>("Text6"); }
    ui::DataGrid* list() { return w->ctl<ui::DataGrid>("DBGrid2"); }
    // Scans column 0 of the pick list row by row and gives -1 when the code is absent, which
    // callers catch with ASSERT_GE before using the row.
    int listRow(const QString& code)
    {
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            if (list()->text(r, 0) == code) return r;
        return -1;
    }
};

// Only the first three characters are corrected while typing: "k02" shows as "K02" with the cursor
// still at its end (3), and the later ".1a" keeps its small "a".
TEST_F(PrijemDiagnosis, AShortCodeIsUpperCasedWhileTypedAndLaterKeysKeepTheirCase)
{
    typeInto(w, "Text6", "k02");
    EXPECT_EQ(box()->text(), "K02");
    EXPECT_EQ(box()->cursorPosition(), 3);
    typeKeys(box(), ".1a");
    EXPECT_EQ(box()->text(), "K02.1a");
    EXPECT_EQ(w->data()->value("Dg").toString(), "K02.1a");  // bound to the visit
}

TEST_F(PrijemDiagnosis, LeavingTheBoxCorrectsTheLetterOAndCommas)
{
    // Each typed text is left by moving the focus to Text8(0). For example "KO2.15xyz" loses the
    // letter O after K to a zero and is cut to seven characters, "K02.15x". Every comma becomes a
    // dot, and a lone "o" is left alone.
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {
        {"KO2.15xyz", "K02.15x"},  // first character, the zero, five more
        {"ko21", "k021"},          // only "?##" is upper-cased, and that while typing
        {"S02,5", "S02.5"},
        {"K0,1,2", "K0.1.2"},
        {"K04.1", "K04.1"},
        {"o", "o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(w, "Text6", QString::fromUtf8(c.typed));
        // Leaving the box is what runs the corrections, so the focus has to move before the check.
        focus(w, "Text8(0)");
        EXPECT_EQ(box()->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(w->data()->value("Dg").toString(), QString::fromUtf8(c.left));
    }
}

TEST_F(PrijemDiagnosis, ADoubleClickEmptiesTheBox)
{
    typeInto(w, "Text6", "K02.1");
    QTest::mouseDClick(box(), Qt::LeftButton);
    EXPECT_TRUE(box()->text().isEmpty());
}

TEST_F(PrijemDiagnosis, PickListShowsDentalCodesInOrderAndADoubleClickTakesOne)
{
    db::Database lista("Lista.mdb");
    lista.exec("INSERT INTO MKB (Sifra, Hrvatski) VALUES ('A09', 'Proljev'), ('S03.0', 'Iščašenje čeljusti'), "
               "('K00.0', 'Anodoncija')");
    // Closing every window makes the reopened main window read the codes inserted above.
    ui::destroyAllWindows();  // the list is read when the window starts
    open();
    activate();

    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(w->ctl("al2(21)")->property("text").toString(), "Dg.");
    EXPECT_EQ(w->ctl("al2(21)")->toolTip(), "Kliknite za prikaz i izbor dg.");
    press(w, "al2(21)");
    EXPECT_TRUE(list()->isVisible());

    QStringList codes;
    for (int r = 0; r < list()->model()->rowCount(); ++r) codes << list()->text(r, 0);
    EXPECT_EQ(codes.value(0), "K00.0");
    EXPECT_FALSE(codes.contains("A09"));
    EXPECT_FALSE(codes.contains("S03.0"));
    EXPECT_TRUE(codes.contains("K14.0"));
    EXPECT_EQ(codes.last(), "S02.6");
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);

    typeInto(w, "Text6", "K02.1");
    const int row = listRow("K04.0");
    ASSERT_GE(row, 0);
    // A double-click on the K04.0 row replaces the typed K02.1 in both the box and the bound
    // field, and it hides the list.
    list()->doubleClickCell(row, 1);
    EXPECT_EQ(box()->text(), "K04.0");
    EXPECT_EQ(w->data()->value("Dg").toString(), "K04.0");
    EXPECT_FALSE(list()->isVisible());
}

// The list can be hidden in three ways: pressing its link a second time, pressing Esc, and
// choosing tablprik, which shows the visit grid DBGrid1 in its place.
TEST_F(PrijemDiagnosis, PickListIsHiddenByItsLinkEscAndTheVisitGrid)
{
    press(w, "al2(21)");
    ASSERT_TRUE(list()->isVisible());
    press(w, "al2(21)");
    EXPECT_FALSE(list()->isVisible());

    press(w, "al2(21)");
    key(Qt::Key_Escape);
    EXPECT_FALSE(list()->isVisible());

    press(w, "al2(21)");
    testsupport::chooseMenu(w, "tablprik");
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(w->ctl("DBGrid1")->isVisible());
}

}  // namespace
