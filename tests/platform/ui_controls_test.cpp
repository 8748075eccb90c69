// The unbound grid, the rich-text view and its RTF, menus with shortcut keys.
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "support/programfolder.h"
#include "support/windowdriver.h"

#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(FlexGrid, TextsColoursAndCurrentCell)
{
    // A fresh grid starts at two rows by two columns.
    ui::FlexGrid g;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    g.setRows(4);
    g.setCols(3);
    g.setTextMatrix(0, 1, "Lijek");
    g.setTextMatrix(3, 2, "Čaj");
    EXPECT_EQ(g.textMatrix(3, 2), "Čaj");
    EXPECT_EQ(g.textMatrix(2, 2), "");
    // Row 4 lies past the four rows set above, so reading it throws.
    EXPECT_THROW(g.textMatrix(4, 0), std::out_of_range);
    // The checks read cells (3,1) and (2,2), both inside the rows 2 to 3 and columns 1 to 2 given
    // here.
    g.fillColors(2, 1, 3, 2, Qt::red, QColor(255, 255, 192));
    EXPECT_EQ(g.cellForeColor(3, 1), QColor(Qt::red));
    EXPECT_EQ(g.model()->index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsSelectable);  // fixed row

    int changes = 0;
    QObject::connect(&g, &ui::FlexGrid::rowColChanged, [&] { ++changes; });
    g.setRow(2);
    g.setCol(0);
    g.setColSel(2);
    // Two signals for three calls: setColSel changes only the selection and does not count as a
    // move.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.colSel(), 2);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 2);  // the fixed column is not selected
    g.clickCell(3, 1);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(g.row(), 3);
    // Shrinking drops the cells outside.
    g.setRows(3);
    // Row 3 is gone after shrinking to three rows, so the current row falls back to 2, the last
    // one left.
    EXPECT_EQ(g.row(), 2);
}

TEST(FlexGrid, SnapshotOfADataControl)
{
    ProgramFolder folder(false);
    {
        db::Database d("Lijekovi.mdb", db::Database::Mode::Create);
        d.execScript("CREATE TABLE Recepti (Sifra TEXT COLLATE HR, Naziv TEXT COLLATE HR, Cijena DOUBLE);"
                     "INSERT INTO Recepti VALUES ('A1', 'Andol', 1.5);"
                     "INSERT INTO Recepti VALUES ('B2', 'Brufen', NULL);");
    }
    ui::DataControl data;
    data.setDatabaseName("Lijekovi.mdb");
    data.setRecordSource("SELECT * FROM Recepti ORDER BY Naziv");
    ui::FlexGrid g;
    g.setDataControl(&data);
    ASSERT_TRUE(data.refresh());
    // Three rows and four columns: a fixed heading row over the two records, and a fixed column
    // ahead of the three fields.
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 4);
    EXPECT_EQ(g.textMatrix(0, 2), "Naziv");
    // Andol sorts before Brufen, so its 1.5 sits in row 1, shown with a decimal comma.
    EXPECT_EQ(g.textMatrix(1, 3), "1,5");
    EXPECT_EQ(g.textMatrix(2, 1), "B2");
    EXPECT_EQ(g.textMatrix(2, 0), "");
}

TEST(RichTextView, PiecesInTheirColoursAndRtf)
{
    ui::RichTextView rt;
    rt.setSelFontName("Courier New CE");
    rt.setSelFontSize(10);
    rt.setSelColor(QColor(255, 0, 0));
    rt.insertText("Odbijeno: ");
    rt.setSelColor(QColor(0, 128, 0));
    rt.setSelBold(true);
    // Braces, a backslash and CR LF all need escaping or become a paragraph break in the RTF.
    rt.insertText("Šifra {č}\\\r\n");
    rt.setSelBold(false);
    rt.setSelColor(QColor(0, 0, 0));
    rt.insertText("kraj");
    EXPECT_EQ(rt.text(), "Odbijeno: Šifra {č}\\\r\nkraj");
    const QString rtf = QString::fromLatin1(rt.rtf());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    // The \cf3 and \cf1 codes checked below index into this colour table.
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;\\red0\\green128\\blue0;")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Liberation Mono;"));  // Courier New CE
    EXPECT_TRUE(rtf.contains("\\cf3 \\u352\\'8aifra \\{\\u269\\'e8\\}\\\\")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\par\n\\ql ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b0 \\i0 \\cf1 kraj")) << rtf.toStdString();
    for (QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 0x80) << "RTF is plain ASCII";

    ProgramFolder folder(false);
    ASSERT_TRUE(rt.saveRtf("Temp.rtf"));
    QFile f("Temp.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file holds exactly the bytes rtf() returns.
    EXPECT_EQ(f.readAll(), rt.rtf());
}

TEST(RichTextView, PiecesShownAtOnceAreThePiecesInsertedOneByOneAndARepeatLeavesTheViewAlone)
{
    // The pieces mix CR LF, a blank line and a bare CR, so line breaks must come out the same both
    // ways.
    const std::vector<ui::RichTextView::Piece> pieces = {
        {"08:00  AMOKSIL - Accepted \r\n", QColor(0, 128, 0)},
        {"       AMOKSIL - Zatraženo storniranje\r\n\r\n", QColor(0, 0, 255)},
        {"08:05  ", QColor(255, 0, 0)},
        {"DOPUNSKI\rkraj", QColor(0, 0, 0)}};
    ui::RichTextView byPieces, shown;
    byPieces.insertText("staro\r\n");
    // clearAll empties byPieces, while shown keeps its old text to prove showPieces replaces it.
    byPieces.clearAll();
    byPieces.setSelFontName("Courier New CE");
    byPieces.setSelFontSize(10);
    for (const auto& p : pieces) {
        byPieces.setSelColor(p.colour);
        byPieces.insertText(p.text);
    }
    shown.insertText("staro\r\n");
    shown.showPieces("Courier New CE", 10, pieces);
    EXPECT_EQ(shown.text(), byPieces.text());
    EXPECT_EQ(shown.rtf(), byPieces.rtf());
    EXPECT_EQ(shown.toHtml(), byPieces.toHtml());
    EXPECT_EQ(shown.selStart(), byPieces.selStart());

    // The same pieces again leave the view as it is: the user's selection stays.
    QTextCursor c = shown.textCursor();
    c.setPosition(2);
    c.setPosition(6, QTextCursor::KeepAnchor);
    shown.setTextCursor(c);
    shown.showPieces("Courier New CE", 10, pieces);
    // Characters 2 to 5 of "08:00  AMOKSIL" are ":00 ", so the selection survived the repeat.
    EXPECT_EQ(shown.textCursor().selectedText(), ":00 ");
    EXPECT_EQ(shown.text(), byPieces.text());

    // Anything else is written anew: other pieces, another font, or the same pieces
    // after the text was changed some other way.
    auto other = pieces;
    other[3].colour = QColor(255, 0, 0);
    shown.showPieces("Courier New CE", 10, other);
    // A changed colour rewrites the view, which drops the selection.
    EXPECT_FALSE(shown.textCursor().hasSelection());
    EXPECT_NE(shown.rtf(), byPieces.rtf());
    shown.showPieces("Courier New CE", 10, pieces);
    EXPECT_EQ(shown.rtf(), byPieces.rtf());
    shown.showPieces("Courier New CE", 12, pieces);
    EXPECT_NE(shown.rtf(), byPieces.rtf());
    shown.showPieces("Courier New CE", 10, pieces);
    shown.insertText("dodano");
    // After insertText the view no longer matches the last pieces, so the same pieces are written
    // again and "dodano" disappears.
    shown.showPieces("Courier New CE", 10, pieces);
    EXPECT_EQ(shown.text(), byPieces.text());
    shown.clearAll();
    // After clearAll the same pieces are written again rather than skipped.
    shown.showPieces("Courier New CE", 10, pieces);
    EXPECT_EQ(shown.rtf(), byPieces.rtf());
}

class izbornik : public ui::Window {
    Q_OBJECT
public:
    izbornik() : ui::Window("izbornik")
    {
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(ui::make<QLineEdit>(this, "Text1"));
        // The title keeps its padding spaces and ampersand as given. It is read back below by its
        // object name.
        QMenu* m = ui::addMenu(menuBar(), "izvje", "    &Izvješća    ");
        QAction* a = ui::addMenuItem(m, "dnevni", "Dnevni pregled", QKeySequence(Qt::Key_F6));
        connect(a, &QAction::triggered, this, [this] { ++chosen; });
    }
    int chosen = 0;
};

TEST(Menus, ItemsByNameAndShortcutKeys)
{
    auto* w = ui::window<izbornik>();
    w->showWindow();
    // The item is reached by its object name and triggers the connected slot once.
    chooseMenu(w, "dnevni");
    EXPECT_EQ(w->chosen, 1);
    EXPECT_EQ(w->findChild<QMenu*>("izvje")->title(), "    &Izvješća    ");
    EXPECT_EQ(w->findChild<QAction*>("dnevni")->shortcut(), QKeySequence(Qt::Key_F6));
    // The menu bar is handed to the window's layout, which keeps room for it at the top.
    EXPECT_EQ(w->layout()->menuBar(), w->menuBar());
    // The test has no fixture, so it removes the registered window itself.
    ui::destroyAllWindows();
}

}  // namespace

#include "ui_controls_test.moc"
