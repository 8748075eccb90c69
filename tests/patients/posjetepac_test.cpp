// The visits of a patient opened from the main window (menu item and F2): the
// current visit saved first, the patient's visits and the shared ones in time
// order with the last one current, the column layout and the way back.
#include "visitfixture.h"

#include "patients/posjetepac.h"
#include "platform/ui/controls.h"

#include <QHeaderView>

using namespace visittest;
using patients::posjetepac;

namespace {

// Fixture for the visits window, which the main window opens through the "pospac" menu item or F2
// and which hides the main window while it is shown.
class VisitsTest : public VisitTest {
protected:
    posjetepac* w() { return ui::window<posjetepac>(); }
    // Writes the patient number, surname, date and time into visit row br of Pelko; dates are
    // day.month.two-digit year.
    void visitOf(qint64 br, const QString& id, const QString& date, const QString& time, const QString& surname = "HORVAT")
    {
        reception::writeVisitFields(pelko, br,
                                    {{"ID", id}, {"Prezime", surname}, {"Datum", date}, {"Vrijeme", time}});
    }
    // The patient of the current visit, as a choice leaves it.
    void currentPatient(const QString& id)
    {
        // Fills the main window's boxes as a chosen patient leaves them: Label2(0..2) hold the
        // surname, name and birth date, Label2(3) the patient number, and Text4 the visit's date
        // and time, which match the fixture clock (15.03.24 10:20:30).
        const char* values[] = {"HORVAT", "ANA", "12.05.1980"};
        for (int i = 0; i < 3; ++i) main->ctl<QLineEdit>(ui::indexedName("Label2", i))->setText(values[i]);
        main->ctl<QLineEdit>("Label2(3)")->setText(id);
        main->ctl<QLineEdit>("Text4(0)")->setText("15.03.24");
        main->ctl<QLineEdit>("Text4(1)")->setText("10:20:30");
    }
    QStringList column(int c)
    {
        QStringList out;
        // Reads the displayed text of column c in every row the window's data holds, so the list
        // follows the grid's row order.
        for (int r = 0; r < w()->data()->rowCount(); ++r) out << w()->grid()->text(r, c);
        return out;
    }
};

TEST_F(VisitsTest, ThePatientsVisitsAndTheSharedOnesInTimeOrder)
{
    // Rows 1, 3, 5 and 6 belong to patient 5 and row 4 is the shared one; rows 2 (patient 6) and 7
    // (patient 55) must stay out, so a number that merely starts with 5 is not taken.
    visitOf(1, "5", "03.02.24", "09:00:00");
    visitOf(2, "6", "04.02.24", "09:00:00", "KOS");
    visitOf(3, "5", "15.01.24", "11:00:00");
    visitOf(4, "999999", "20.12.99", "08:00:00", "ZAJEDNIČKO");
    visitOf(5, "5", "03.02.24", "08:30:00");
    visitOf(6, "5", "28.12.23", "10:00:00");
    visitOf(7, "55", "01.01.24", "10:00:00");
    main->data()->refresh();
    // Row 8 is one of the fixture's empty visit rows; it becomes the current visit once the
    // patient boxes are filled.
    ASSERT_TRUE(main->data()->setBookmark(8));
    currentPatient("5");
    main->ctl<QLineEdit>("Text6")->setText("K02");  // saved before the visits are read

    testsupport::pressKey(main, Qt::Key_F2);
    ASSERT_TRUE(w()->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w()->windowTitle(), "Posjete pacijenta ANA HORVAT, 12.05.1980");
    EXPECT_EQ(visit(8, "Dg"), db::Value("K02"));
    // Traced order: 20.12.99 (row 4, so 99 sorts as 1999), 28.12.23, 15.01.24, 03.02.24 08:30 (row
    // 5) before 03.02.24 09:00 (row 1), then the current 15.03.24 (row 8); column 0 holds the year
    // and column 2 the day.
    EXPECT_EQ(column(3), (QStringList{"4", "6", "3", "5", "1", "8"}));  // Br
    EXPECT_EQ(column(0), (QStringList{"99", "23", "24", "24", "24", "24"}));
    EXPECT_EQ(column(2), (QStringList{"20", "28", "15", "03", "03", "15"}));
    // The current visit is the last row and is selected; positions are zero-based, so 5 is the
    // sixth row.
    EXPECT_EQ(w()->data()->position(), 5);
    EXPECT_EQ(w()->grid()->row(), 5);

    // Back with Esc, the menu item or the close button.
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());
    testsupport::chooseMenu(main, "pospac");
    EXPECT_TRUE(w()->isVisible());
    testsupport::chooseMenu(w(), "povr");
    EXPECT_TRUE(main->isVisible());
    testsupport::chooseMenu(main, "pospac");
    testsupport::closeButton(w());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());
    // No message box came up on any of the three ways back.
    EXPECT_EQ(dlg.messages(), QStringList{});
}

TEST_F(VisitsTest, TheColumnLayoutAlsoWithoutVisits)
{
    // A visit without a patient has no visits to show.
    visitOf(1, "5", "03.02.24", "09:00:00");
    // The first pass has no patient in Label2(3) and so no rows, yet the layout must match the one
    // with rows.
    for (bool withVisits : {false, true}) {
        SCOPED_TRACE(withVisits);
        if (withVisits) currentPatient("5");
        testsupport::chooseMenu(main, "pospac");
        ui::DataGrid* g = w()->grid();
        if (!withVisits) {
            EXPECT_EQ(w()->data()->rowCount(), 0);
            EXPECT_EQ(g->row(), -1);
        }
        ASSERT_GE(g->columnCount(), 76);
        auto heading = [&](int c) { return g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); };
        // Columns 0, 2 and 3, which carry the year, the day and Br in the first test, are hidden
        // along with the others listed.
        for (int c : {0, 1, 2, 3, 6, 7, 8, 9, 75}) EXPECT_FALSE(g->columnVisible(c)) << c;
        for (int c : {4, 5, 10, 11, 12, 13, 14, 15, 73, 74, 76}) EXPECT_TRUE(g->columnVisible(c)) << c;
        // Widths are given in twips and converted to pixels by ui::twipsToPixels before the
        // comparison.
        const std::pair<int, int> widths[] = {{4, 750}, {5, 750}, {10, 550}, {11, 350}, {12, 400},
                                              {13, 600}, {14, 550}, {15, 550}, {16, 200}, {73, 550}, {74, 200}};
        // The layout's widths are the least; a heading wider than its column widens it.
        for (const auto& [c, twips] : widths) EXPECT_GE(g->columnWidth(c), ui::twipsToPixels(twips)) << c;
        EXPECT_EQ(heading(4), "Datum");
        EXPECT_EQ(heading(76), g->dataControl()->fieldName(76));
        EXPECT_EQ(heading(15), "Konz");
        EXPECT_EQ(heading(33), "Konz");
        EXPECT_EQ(heading(35), "Prot");
        EXPECT_EQ(heading(53), "Prot");
        EXPECT_EQ(heading(55), "Prev");
        EXPECT_EQ(heading(73), "Prev");
        // Every even column from 16 to 74 is headed "×", while the checked odd headings come in
        // pairs: Konz at 15 and 33, Prot at 35 and 53, Prev at 55 and 73.
        for (int c = 16; c <= 74; c += 2) EXPECT_EQ(heading(c), "×") << c;
        if (withVisits) {
            auto alignment = [&](int c) {
                return Qt::Alignment(g->model()->data(g->model()->index(0, c), Qt::TextAlignmentRole).toInt()) &
                       Qt::AlignHorizontal_Mask;
            };
            // Alignment is read from the first row, so it is only checked in the pass that has a
            // row.
            for (int c : {11, 12, 13, 14, 15, 16, 73, 74}) EXPECT_EQ(alignment(c), Qt::AlignHCenter) << c;
            for (int c : {4, 10, 76}) EXPECT_EQ(alignment(c), Qt::AlignLeft) << c;
        }
        // Goes back to the main window so that the next pass opens the visits window afresh.
        testsupport::chooseMenu(w(), "povr");
    }
}

TEST_F(VisitsTest, EveryLaidOutColumnShowsItsHeadingAndValuesWhole)
{
    reception::writeVisitFields(pelko, 1,
                                {{"ID", "5"}, {"Prezime", "HORVAT"}, {"Datum", "28.12.23"}, {"Vrijeme", "10:00:00"},
                                 {"Dg", "K02.1"}, {"Rp", "12"}, {"UpSKZ", "3"}, {"K0P", "K02.1"}, {"K0", "10"},
                                 {"R9P", "S02.52"}, {"R9", "12"}});
    currentPatient("5");
    testsupport::chooseMenu(main, "pospac");
    ui::DataGrid* g = w()->grid();
    // Row 1 plus the current visit, which is written to its row when the window opens.
    ASSERT_EQ(w()->data()->rowCount(), 2);  // with the current visit, saved on the way
    EXPECT_EQ(g->text(0, 4), "28.12.23");
    EXPECT_EQ(g->text(0, 74), "12");
    std::vector<int> laidOut{4, 5};
    for (int c = 10; c <= 74; ++c) laidOut.push_back(c);
    for (int c : laidOut) {
        // Each laid-out column must be at least as wide as its heading and as the cell text of
        // both rows.
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << c;
        for (int r = 0; r < 2; ++r)
            EXPECT_GE(g->columnWidth(c), g->sizeHintForIndex(g->model()->index(r, c)).width()) << r << " " << c;
    }
}

}  // namespace
