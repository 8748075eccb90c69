// The grid's own cell painter and grid lines draw exactly the pixels Qt's item
// delegate and table view draw: a grid is rendered with both, whole and in parts,
// and the images are compared pixel for pixel, over the
// cells a practice's lists show (numbers aligned right, long texts cut short,
// Croatian letters, empty cells) in the states a user sees them (the current and a
// selected row, the focused grid, an inactive window, a disabled grid, an empty
// grid, another font and another style).
#include "platform/db/database.h"
#include "platform/ui/cellpainter.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

const char* kCreate =
    "CREATE TABLE Nalozi (ID INTEGER PRIMARY KEY AUTOINCREMENT, Prezime TEXT(30) COLLATE HR, "
    "Iznos DOUBLE, Datum DATE, Oznaka TEXT(5), Napomena TEXT(80));"
    "INSERT INTO Nalozi (Prezime, Iznos, Datum, Oznaka, Napomena) VALUES "
    "('Horvat', 12.5, '2017-03-01', 'A1', 'KB Dubrava, Zagreb'),"
    "('Čović-Šimunović Đurđević', 1234567.891, '2016-12-31', 'JE', 'Kontrola nakon ekstrakcije zuba u bolnici'),"
    "('Žižić', 0, NULL, NULL, ''),"
    "('Anić', -3, '1999-01-02', 'B2', 'čćžšđ ČĆŽŠĐ'),"
    "('Kovačević Marković Babić Jurić', NULL, '2020-02-29', 'NIJE', 'Opća bolnica Varaždin, odjel oralne kirurgije'),"
    "('Ivić', 99.995, '2001-07-15', 'C1', 'WWWWWWWWWWWWWWWWWWWWWWWWW'),"
    "('Lučić', 7, '2012-12-12', 'D2', 'iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii');";

class popisnaloga : public ui::Window {
public:
    popisnaloga() : ui::Window("popisnaloga")
    {
        auto* lay = new QVBoxLayout(this);
        data = new ui::DataControl(this, "Data1");
        grid = ui::make<ui::DataGrid>(this, "DBGrid1");
        lay->addWidget(grid);
        grid->setDataControl(data);
        grid->setColumnVisible(0, false);
        grid->setColumnHeading(1, "Prezime");
        grid->setColumnAlignment(2, Qt::AlignRight);
        grid->setColumnFormat(2, "#,##0.00");
        grid->setColumnAlignment(3, Qt::AlignHCenter);
        resize(560, 260);
    }
    ui::DataControl* data;
    ui::DataGrid* grid;

protected:
    void onLoad() override
    {
        data->setDatabaseName("Probna.mdb");
        data->setRecordSource("SELECT * FROM Nalozi ORDER BY ID");
        data->refresh();
    }
};

class CellPainterTest : public ::testing::Test {
protected:
    CellPainterTest() : folder(false)
    {
        db::Database d("Probna.mdb", db::Database::Mode::Create);
        d.execScript(kCreate);
        w = ui::window<popisnaloga>();
        w->showWindow();
        processEvents();
        g = w->grid;
    }
    ~CellPainterTest() override { ui::destroyAllWindows(); }

    QImage shot() { return g->grab().toImage(); }

    // The grid drawn once the events have run, with columns narrower than their
    // texts (the grid widens a column to what it shows; a user can narrow it again),
    // so that long texts are cut short.
    QImage settledShot()
    {
        processEvents();
        g->setColumnWidth(1, 110);
        g->setColumnWidth(5, 140);
        processEvents();  // the scroll bars follow the columns' widths
        return shot();
    }

    // Parts of the grid repainted on their own, as when one cell changes: a cell
    // and a stretch across the rows' end.
    QImage partShot()
    {
        QImage image(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        const QRect cell = g->visualRect(g->model()->index(1, 2));
        const QRegion part = QRegion(cell.adjusted(3, 2, 5, 4)) + QRegion(0, cell.bottom() + 40, 200, 90);
        g->viewport()->render(&image, QPoint(), part);
        return image;
    }

    static void expectSame(const QImage& mine, const QImage& theirs)
    {
        ASSERT_EQ(mine.size(), theirs.size());
        int differ = 0;
        QRect where;
        for (int y = 0; y < mine.height(); ++y)
            for (int x = 0; x < mine.width(); ++x)
                if (mine.pixel(x, y) != theirs.pixel(x, y)) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(differ, 0) << "within " << where.x() << "," << where.y() << " " << where.width() << "x"
                             << where.height();
    }

    // The grid drawn by its own painter and lines, and by Qt's item delegate and
    // table view, side by side.
    void expectSamePixels(const char* state)
    {
        SCOPED_TRACE(state);
        auto* own = dynamic_cast<ui::CellPainter*>(g->itemDelegate());
        ASSERT_NE(own, nullptr);
        const QImage mine = settledShot();
        const QImage minePart = partShot();
        QStyledItemDelegate qt;
        g->setItemDelegate(&qt);
        g->setGridStyle(Qt::SolidLine);
        const QImage theirs = settledShot();
        const QImage theirPart = partShot();
        g->setItemDelegate(own);
        g->setGridStyle(Qt::NoPen);
        processEvents();
        expectSame(mine, theirs);
        expectSame(minePart, theirPart);
    }

    ProgramFolder folder;
    popisnaloga* w = nullptr;
    ui::DataGrid* g = nullptr;
};

TEST_F(CellPainterTest, AGridLooksTheSameInEveryStateAUserSeesItIn)
{
    // The texts are cut short and aligned as their columns say.
    EXPECT_EQ(g->text(1, 1), QStringLiteral("Čović-Šimunović Đurđević"));
    expectSamePixels("current row, window inactive");

    QApplication::setActiveWindow(w);
    processEvents();
    expectSamePixels("current row, window active");

    w->data->moveLast();
    w->data->movePrevious();
    processEvents();
    expectSamePixels("another row current");

    g->setFocus();
    processEvents();
    expectSamePixels("grid focused");

    w->data->moveFirst();
    g->setFocus();
    processEvents();
    expectSamePixels("grid focused on the first row");

    g->setEnabled(false);
    processEvents();
    expectSamePixels("grid disabled");
    g->setEnabled(true);

    QFont larger = g->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    larger.setBold(true);
    g->setFont(larger);
    processEvents();
    expectSamePixels("larger bold font");

    const std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_TRUE(windows);
    g->setStyle(windows.get());
    processEvents();
    expectSamePixels("windows style");
    g->setStyle(nullptr);
    processEvents();

    g->setColumnVisible(5, false);
    expectSamePixels("the columns end before the grid's right edge");

    w->data->setRecordSource("SELECT * FROM Nalozi WHERE ID < 0");
    ASSERT_TRUE(w->data->refresh());
    processEvents();
    expectSamePixels("empty grid");
}

// The cells are worked out once per text and cell: painting again lays out nothing
// new, and a cell whose text changed is drawn with its new text.
TEST_F(CellPainterTest, ATextIsLaidOutOnceAndAChangedTextIsDrawnAnew)
{
    QApplication::setActiveWindow(w);
    shot();
    auto* own = dynamic_cast<ui::CellPainter*>(g->itemDelegate());
    ASSERT_NE(own, nullptr);
    const int laid = own->laidOut();
    EXPECT_GT(laid, 10);  // the painter drew the cells itself
    shot();
    EXPECT_EQ(own->laidOut(), laid);

    db::Database("Probna.mdb").exec("UPDATE Nalozi SET Napomena = 'Dom zdravlja Šibenik' WHERE ID = 2");
    ASSERT_TRUE(w->data->refresh());
    processEvents();
    EXPECT_EQ(g->text(1, 5), QStringLiteral("Dom zdravlja Šibenik"));
    expectSamePixels("a text changed");
}

}  // namespace
