// The data control and its grid, driven through a small entry window as a user
// drives it; the database rows are checked after each step.
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/statementtrace.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const char* kCreate =
    "CREATE TABLE Osobe (ID INTEGER PRIMARY KEY AUTOINCREMENT, Prezime TEXT(30) COLLATE HR, "
    "Datum DATE, Iznos DOUBLE, Aktivan YESNO DEFAULT 0, Napomena TEXT(50) COLLATE HR);"
    "CREATE TABLE Zapisano (ID INTEGER, Polja TEXT);"
    "CREATE TRIGGER bilj AFTER UPDATE ON Osobe BEGIN "
    "  INSERT INTO Zapisano VALUES (new.ID, "
    "    CASE WHEN old.Prezime IS NOT new.Prezime THEN 'Prezime ' ELSE '' END || "
    "    CASE WHEN old.Napomena IS NOT new.Napomena THEN 'Napomena' ELSE '' END); END;"
    "INSERT INTO Osobe (Prezime, Datum, Iznos, Aktivan) VALUES ('Horvat', '2017-03-01', 12.5, -1);"
    "INSERT INTO Osobe (Prezime, Datum, Iznos, Aktivan) VALUES ('Čović', NULL, NULL, 0);"
    "INSERT INTO Osobe (Prezime, Datum, Iznos, Aktivan) VALUES ('Anić', '2016-12-31', 3, 0);";

class unosprobni : public ui::Window {
    Q_OBJECT
public:
    unosprobni() : ui::Window("unosprobni")
    {
        auto* lay = new QVBoxLayout(this);
        data = new ui::DataControl(this, "Data1");
        auto* prezime = ui::make<QLineEdit>(this, "Text1(0)");
        auto* datum = ui::make<QLineEdit>(this, "Text1(1)");
        auto* iznos = ui::make<QLineEdit>(this, "Text1(2)");
        auto* oznaka = ui::make<QLabel>(this, "Label1");
        auto* aktivan = ui::make<QCheckBox>(this, "Check1", "Aktivan");
        grid = ui::make<ui::DataGrid>(this, "DBGrid1");
        for (QWidget* w : std::initializer_list<QWidget*>{prezime, datum, iznos, oznaka, aktivan, grid})
            lay->addWidget(w);
        data->bind(prezime, "Prezime");
        data->bind(oznaka, "Prezime");
        data->bind(datum, "Datum");
        data->bind(iznos, "Iznos");
        data->bind(aktivan, "Aktivan");
        grid->setDataControl(data);
        grid->setColumnVisible(0, false);
        grid->setColumnWidthTwips(1, 2880);
        grid->setColumnHeading(1, "Prezime pacijenta");
        grid->setColumnAlignment(3, Qt::AlignRight);
        grid->setColumnLocked(2, true);
        auto* next = ui::make<QPushButton>(this, "Command1", "Sljedeći");
        lay->addWidget(next);
        connect(next, &QPushButton::clicked, data, &ui::DataControl::moveNext);
        auto* prev = ui::make<QPushButton>(this, "Command2", "Prethodni");
        lay->addWidget(prev);
        connect(prev, &QPushButton::clicked, data, &ui::DataControl::movePrevious);
    }
    ui::DataControl* data;
    ui::DataGrid* grid;

protected:
    void onLoad() override
    {
        data->setDatabaseName("Probna.mdb");
        data->setRecordSource("Osobe");
        data->refresh();
    }
};

class DataControlTest : public ::testing::Test {
protected:
    DataControlTest() : folder(false)
    {
        db::Database d("Probna.mdb", db::Database::Mode::Create);
        d.execScript(kCreate);
    }
    ~DataControlTest() override { ui::destroyAllWindows(); }

    QStringList column(const QString& sql)
    {
        db::Database d("Probna.mdb");
        QStringList out;
        for (const auto& r : d.rows(sql)) out << r[0].toString();
        return out;
    }
    QString text(const QString& name) { return w->ctl<QLineEdit>(name)->text(); }
    // Rows P0001, P0002 ... with their numbers as amounts, after the three people.
    static void addNumberedRows(int count)
    {
        db::Database d("Probna.mdb");
        d.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO Osobe (Prezime, Iznos) SELECT printf('P%04d', i), i FROM n",
               {count});
    }
    // The entry window at a size that shows a screen of the grid's rows.
    void openWindow()
    {
        w = ui::window<unosprobni>();
        w->resize(800, 400);
        w->showWindow();
    }

    ProgramFolder folder;
    ScriptedDialogs dialogs;
    unosprobni* w = nullptr;
};

TEST_F(DataControlTest, TwoControlsOnOneFieldStayInStep)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Horvat");
    typeInto(w, "Text1(0)", "Horvatić");
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Horvatić");
    EXPECT_EQ(w->data->value("Prezime").toString(), "Horvatić");
    w->data->setValue("Prezime", "Kovač");  // by code
    EXPECT_EQ(text("Text1(0)"), "Kovač");
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Kovač");
    EXPECT_TRUE(w->data->isChanged(w->data->fieldIndex("Prezime")));
    // Dates show as dd.MM.yyyy, numbers with a decimal comma, yes/no as a check.
    EXPECT_EQ(text("Text1(1)"), "01.03.2017");
    EXPECT_EQ(text("Text1(2)"), "12,5");
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1")->isChecked());
}

TEST_F(DataControlTest, EditSurvivesMoveAndIsWrittenExactlyOnce)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    press(w, "Command1");
    press(w, "Command2");  // moves without edits write nothing
    EXPECT_TRUE(column("SELECT count(*) FROM Zapisano") == QStringList{"0"});

    typeInto(w, "Text1(0)", "Horvatović");
    press(w, "Command1");
    EXPECT_EQ(text("Text1(0)"), "Čović");
    press(w, "Command2");
    EXPECT_EQ(text("Text1(0)"), "Horvatović");
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Horvatović");
    press(w, "Command1");
    press(w, "Command2");
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 1"), QStringList{"Horvatović"});
    EXPECT_EQ(column("SELECT ID || ':' || Polja FROM Zapisano"), QStringList{"1:Prezime "});
}

TEST_F(DataControlTest, OnlyChangedFieldsAreWritten)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    // Another workstation writes the note of the row shown here.
    db::Database("Probna.mdb").exec("UPDATE Osobe SET Napomena = 'druga stanica' WHERE ID = 1");
    typeInto(w, "Text1(0)", "Babić");
    ASSERT_TRUE(w->data->updateRecord());
    EXPECT_EQ(column("SELECT Prezime || '/' || Napomena FROM Osobe WHERE ID = 1"), QStringList{"Babić/druga stanica"});
}

TEST_F(DataControlTest, MistypedDateIsReportedAndKeepsTheRow)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    typeInto(w, "Text1(1)", "32.13.17");
    dialogs.message(ui::Answer::Ok, "Neispravno upisan datum: \"32.13.17\"");
    press(w, "Command1");
    EXPECT_EQ(w->data->position(), 0);
    EXPECT_EQ(text("Text1(1)"), "32.13.17");
    typeInto(w, "Text1(1)", "7.3.17");
    typeInto(w, "Text1(2)", "1.234,50");
    press(w, "Command1");
    EXPECT_EQ(w->data->position(), 1);
    EXPECT_EQ(column("SELECT Datum || ' ' || Iznos FROM Osobe WHERE ID = 1"), QStringList{"2017-03-07 1234.5"});
    press(w, "Command2");
    EXPECT_EQ(text("Text1(1)"), "07.03.2017");
    EXPECT_EQ(text("Text1(2)"), "1234,5");
}

TEST_F(DataControlTest, CheckBoxStoresMinusOneAndZero)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    press(w, "Check1");  // was on
    press(w, "Command1");
    press(w, "Check1");  // was off
    ASSERT_TRUE(w->data->updateRecord());
    EXPECT_EQ(column("SELECT Aktivan FROM Osobe ORDER BY ID"), (QStringList{"0", "-1", "0"}));
}

TEST_F(DataControlTest, RefreshWritesEditsThenRunsTheSourceAgain)
{
    w = ui::window<unosprobni>();
    typeInto(w, "Text1(0)", "Novak");
    db::Database("Probna.mdb").exec("INSERT INTO Osobe (Prezime) VALUES ('Zorić')");
    w->data->setRecordSource("SELECT * FROM Osobe WHERE Prezime LIKE ? ORDER BY Prezime", {"*i*"});
    ASSERT_TRUE(w->data->refresh());
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 1"), QStringList{"Novak"});
    EXPECT_EQ(w->data->rowCount(), 3);  // Anić, Čović, Zorić
    EXPECT_EQ(text("Text1(0)"), "Anić");
    EXPECT_EQ(w->grid->text(2, 1), "Zorić");
}

TEST_F(DataControlTest, OtherWindowsPositionAndReadItWhileHidden)
{
    w = ui::window<unosprobni>();  // loaded, never shown
    ASSERT_TRUE(w->data->findFirst("ID = ?", {3}));
    EXPECT_EQ(w->data->value("Prezime").toString(), "Anić");
    EXPECT_EQ(w->data->recordset().field("Iznos").toInt(), 3);
    EXPECT_EQ(text("Text1(0)"), "Anić");
    EXPECT_FALSE(w->data->findFirst("Prezime = ?", {"Nitko"}));
    EXPECT_TRUE(w->data->noMatch());
    EXPECT_EQ(w->data->value("ID").toInt(), 3);
}

TEST_F(DataControlTest, NewRowAndDeletion)
{
    w = ui::window<unosprobni>();
    ASSERT_TRUE(w->data->addNew());
    EXPECT_EQ(text("Text1(0)"), "");
    typeInto(w, "Text1(0)", "Perić");
    ASSERT_TRUE(w->data->updateRecord());
    EXPECT_EQ(w->data->rowCount(), 4);
    EXPECT_EQ(w->data->value("Prezime").toString(), "Perić");
    EXPECT_EQ(column("SELECT Aktivan FROM Osobe WHERE Prezime = 'Perić'"), QStringList{"0"});  // the default
    // A new row nobody filled in is not added.
    ASSERT_TRUE(w->data->addNew());
    ASSERT_TRUE(w->data->moveFirst());
    EXPECT_EQ(w->data->rowCount(), 4);
    ASSERT_TRUE(w->data->setPosition(1));
    ASSERT_TRUE(w->data->deleteCurrent());
    EXPECT_EQ(text("Text1(0)"), "Anić");
    EXPECT_EQ(column("SELECT Prezime FROM Osobe ORDER BY ID"), (QStringList{"Horvat", "Anić", "Perić"}));
}

TEST_F(DataControlTest, GridFollowsTheDataControlAndMovesIt)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    ui::DataGrid* g = w->grid;
    EXPECT_EQ(g->model()->rowCount(), 3);
    EXPECT_FALSE(g->columnVisible(0));
    EXPECT_EQ(g->columnWidth(1), ui::twipsToPixels(2880));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "Prezime pacijenta");
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "Datum");
    EXPECT_EQ(g->text(0, 3), "12,5");
    EXPECT_EQ(g->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    std::vector<std::pair<int, int>> changes;
    int clicks = 0, doubles = 0, heading = -1;
    QObject::connect(g, &ui::DataGrid::rowColChanged, [&](int r, int c) { changes.emplace_back(r, c); });
    QObject::connect(g, &ui::DataGrid::gridClicked, [&] { ++clicks; });
    QObject::connect(g, &ui::DataGrid::gridDoubleClicked, [&] { ++doubles; });
    QObject::connect(g, &ui::DataGrid::headClicked, [&](int c) { heading = c; });

    g->clickCell(2, 1);
    EXPECT_EQ(w->data->position(), 2);
    EXPECT_EQ(text("Text1(0)"), "Anić");
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 0);
    press(w, "Command2");
    EXPECT_EQ(g->currentIndex().row(), 1);
    g->doubleClickCell(1, 1);
    EXPECT_EQ(doubles, 1);
    g->clickHeading(3);
    EXPECT_EQ(heading, 3);

    // The current row shows its edits before they are written.
    typeInto(w, "Text1(0)", "Čovićka");
    EXPECT_EQ(g->text(1, 1), "Čovićka");
}

TEST_F(DataControlTest, AColumnIsWidenedToTheTextsItShowsInItsFont)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    ui::DataGrid* g = w->grid;
    processEvents();
    const auto fits = [&](int column, const QString& text) {
        return g->columnWidth(column) > QFontMetrics(g->font()).horizontalAdvance(text);
    };
    // A number is measured as the pattern shows it, not as it is stored.
    g->setColumnFormat(3, "0.00000");
    processEvents();
    EXPECT_EQ(g->text(0, 3), "12,5");
    EXPECT_TRUE(fits(3, "12,50000"));
    // The current row as it is being typed, before it is written.
    typeInto(w, "Text1(0)", "Horvat-Čovićka Ivanković Anićeva", true);
    processEvents();
    EXPECT_TRUE(fits(1, "Horvat-Čovićka Ivanković Anićeva"));
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 1"), QStringList{"Horvat"});
    // Measured again in a larger font, the texts are measured anew.
    QFont larger = g->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    g->setFont(larger);
    ASSERT_TRUE(w->data->refresh());
    processEvents();
    EXPECT_TRUE(fits(1, "Horvat-Čovićka Ivanković Anićeva"));
    EXPECT_TRUE(fits(3, "12,50000"));
}

TEST_F(DataControlTest, GridCellEditIsWrittenWhenTheRowChanges)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    ui::DataGrid* g = w->grid;
    g->setAllowUpdate(true);
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 2)) & Qt::ItemIsEditable);  // locked
    const QModelIndex cell = g->model()->index(1, 1);
    ASSERT_TRUE(g->model()->flags(cell) & Qt::ItemIsEditable);
    g->clickCell(1, 1);
    ASSERT_TRUE(g->model()->setData(cell, "Ćosić", Qt::EditRole));
    EXPECT_EQ(text("Text1(0)"), "Ćosić");
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 2"), QStringList{"Čović"});
    g->clickCell(0, 1);
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 2"), QStringList{"Ćosić"});
    EXPECT_EQ(g->text(1, 1), "Ćosić");
}

TEST_F(DataControlTest, RefreshSeesAnotherWorkstationsRowsAndKeepsTheGridInPlace)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    ui::DataGrid* g = w->grid;
    int resets = 0, inserted = 0;
    QObject::connect(g->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(g->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });

    db::Database other("Probna.mdb");
    other.exec("INSERT INTO Osobe (Prezime) VALUES ('Zorić')");
    other.exec("DELETE FROM Osobe WHERE Prezime = 'Anić'");
    EXPECT_EQ(g->model()->rowCount(), 3);
    ASSERT_TRUE(w->data->refresh());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->text(2, 1), "Zorić");
    EXPECT_FALSE(w->data->findFirst("Prezime = ?", {"Anić"}));

    other.exec("INSERT INTO Osobe (Prezime) VALUES ('Žic')");
    ASSERT_TRUE(w->data->findFirst("Prezime = ?", {"Zorić"}));
    ASSERT_TRUE(w->data->refresh());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(g->model()->rowCount(), 4);
    EXPECT_EQ(g->text(3, 1), "Žic");

    // A hidden grid shows no rows and follows again when shown.
    g->hide();
    EXPECT_EQ(g->model()->rowCount(), 0);
    press(w, "Command1");
    press(w, "Command1");
    g->show();
    EXPECT_EQ(g->model()->rowCount(), 4);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(text("Text1(0)"), "Zorić");
}

TEST_F(DataControlTest, GridOverManyRowsReadsOnlyWhatItShows)
{
    {
        db::Database d("Probna.mdb");
        d.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
               "INSERT INTO Osobe (Prezime, Iznos) SELECT 'P' || i, i FROM n");
    }
    QElapsedTimer t;
    t.start();
    w = ui::window<unosprobni>();
    w->resize(800, 600);
    w->showWindow();
    ASSERT_TRUE(w->data->findFirst("Prezime = ?", {"P150000"}));
    processEvents();
    // The grid stands on the found row without placing it among all the rows.
    EXPECT_EQ(w->grid->model()->index(w->grid->currentIndex().row(), 1).data().toString(), "P150000");
    EXPECT_LT(w->grid->model()->rowCount(), 1000);
    EXPECT_EQ(w->data->position(), 150002);
    EXPECT_EQ(w->grid->text(200002, 1), "P200000");
    EXPECT_LT(t.elapsed(), 10000);
}

// A long list in an order of its own shows its first rows before it is counted;
// every way a user reaches its end shows the true last rows, and the count is taken
// afresh whenever anything was written since it was last taken.
TEST_F(DataControlTest, AnOrderedListIsCountedWhenItsEndIsReached)
{
    addNumberedRows(1200);
    openWindow();
    ui::DataGrid* g = w->grid;
    const auto open = [&] {
        w->data->setRecordSource("SELECT * FROM Osobe ORDER BY Prezime DESC");
        ASSERT_TRUE(w->data->refresh());
        processEvents();
    };
    const auto lastLine = [&] { return g->text(g->model()->rowCount() - 1, 1); };
    // Reached by the keys: Ctrl+End, Page Down and Down from the first line, and the
    // scroll bar dragged to its end.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Ctrl+End", [&] { pressKey(w, Qt::Key_End, Qt::ControlModifier); }},
        {"Page Down",
         [&] {
             for (int i = 0; i < 1300 && g->currentIndex().row() < 1202; ++i) pressKey(w, Qt::Key_PageDown);
         }},
        {"scroll bar",
         [&] {
             for (int i = 0; i < 5; ++i) {
                 g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
                 processEvents();
             }
         }},
        {"data control", [&] { w->data->moveLast(); }},
    };
    // Counted by the window right after the refresh (a caption with the count): the
    // grid shows every row once that step is done.
    w->data->setRecordSource("SELECT * FROM Osobe ORDER BY Prezime DESC");
    ASSERT_TRUE(w->data->refresh());
    EXPECT_EQ(w->data->rowCount(), 1203);
    processEvents();
    EXPECT_EQ(g->model()->rowCount(), 1203);
    EXPECT_EQ(lastLine(), "Anić");
    for (const auto& [name, reach] : ways) {
        SCOPED_TRACE(name);
        open();
        EXPECT_EQ(g->text(0, 1), "P1200");
        EXPECT_EQ(text("Text1(0)"), "P1200");
        focus(w, "DBGrid1");
        reach();
        processEvents();
        EXPECT_EQ(g->model()->rowCount(), 1203);
        EXPECT_EQ(lastLine(), "Anić");
        EXPECT_EQ(g->text(600, 1), "P0600");
        if (std::string(name) != "scroll bar") {
            EXPECT_EQ(g->currentIndex().row(), 1202);
            EXPECT_EQ(w->data->position(), 1202);
            EXPECT_EQ(text("Text1(0)"), "Anić");
        }
    }

    // Written by another workstation after the open, before the count: the rows are
    // read as they now stand, and the current row keeps its place by its key.
    open();
    pressKey(w, Qt::Key_Down);
    EXPECT_EQ(text("Text1(0)"), "P1199");
    db::Database other("Probna.mdb");
    other.exec("INSERT INTO Osobe (Prezime) VALUES ('Zorić'), ('Žic')");
    w->data->moveLast();
    processEvents();
    EXPECT_EQ(g->model()->rowCount(), 1205);
    EXPECT_EQ(g->text(0, 1), "Žic");
    EXPECT_EQ(g->text(3, 1), "P1199");
    EXPECT_EQ(lastLine(), "Anić");

    // Counted again after every kind of write since the last count: another
    // connection's, this connection's own, and none when nothing was written.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"another connection", [&] { other.exec("DELETE FROM Osobe WHERE Prezime = 'Žic'"); }},
        {"its own connection", [&] { w->data->database().exec("DELETE FROM Osobe WHERE Prezime = 'Zorić'"); }},
        {"its own transaction rolled back",
         [&] {
             db::Database& own = w->data->database();
             own.exec("BEGIN");
             own.exec("INSERT INTO Osobe (Prezime) VALUES ('Ćorić')");
             w->data->setRecordSource("SELECT * FROM Osobe ORDER BY Prezime DESC");
             w->data->refresh();
             EXPECT_EQ(w->data->rowCount(), 1204);
             own.exec("ROLLBACK");
         }},
        {"nothing", [] {}},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        write();
        open();
        EXPECT_EQ(w->data->rowCount(), int(column("SELECT count(*) FROM Osobe")[0].toInt()));
    }
}

// A long list stood on far from its first rows shows a window of rows around the
// current one; walking or scrolling past the window's ends reads on in the list's
// order, so that every row is seen once, in its place, as the table holds it.
TEST_F(DataControlTest, AFarRowIsShownInAWindowThatReadsOnAtBothEnds)
{
    w = ui::window<unosprobni>();
    w->resize(800, 400);
    w->showWindow();
    ui::DataGrid* g = w->grid;
    QAbstractItemModel* m = g->model();
    const auto shown = [&] {
        QStringList l;
        for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, 1).data().toString();
        return l;
    };
    const auto currentText = [&] { return m->index(g->currentIndex().row(), 1).data().toString(); };
    const auto firstInView = [&] { return m->index(g->rowAt(0), 1).data().toString(); };
    struct Source {
        const char* name;
        QString source, order;  // the list, and the same rows read directly
    };
    const std::vector<Source> sources{
        {"table in key order", "Osobe", "SELECT Prezime FROM Osobe ORDER BY ID"},
        {"an order of its own", "SELECT * FROM Osobe ORDER BY Prezime DESC",
         "SELECT Prezime FROM Osobe ORDER BY Prezime DESC"},
    };
    db::Database other("Probna.mdb");
    for (const Source& src : sources) {
        SCOPED_TRACE(src.name);
        other.exec("DELETE FROM Osobe");
        other.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                   "INSERT INTO Osobe (Prezime, Iznos) SELECT printf('P%04d', i), i FROM n");
        w->data->setRecordSource(src.source);
        ASSERT_TRUE(w->data->refresh());
        processEvents();
        const QString last = column(src.order).last();
        // Opened on the last row: the rows before it are not all shown.
        w->data->moveLast();
        processEvents();
        EXPECT_LT(m->rowCount(), 1000);
        EXPECT_FALSE(w->data->rowCountKnown());  // nothing counted
        EXPECT_EQ(currentText(), last);
        EXPECT_EQ(text("Text1(0)"), last);
        EXPECT_FALSE(w->data->hasNext());
        EXPECT_TRUE(w->data->hasPrevious());
        // Another workstation then deletes a row and adds one: the deleted row is not
        // shown; the new one is, in its place, where the list's keys are read after
        // the write (a table in key order shows it after a refresh).
        const QString bound = column("SELECT max(ID) FROM Osobe")[0];
        other.exec("DELETE FROM Osobe WHERE Prezime = 'P2000'");
        other.exec("INSERT INTO Osobe (Prezime) VALUES ('P2500A')");
        QString order = src.order;
        if (src.source == "Osobe") order.replace("ORDER BY", "WHERE ID <= " + bound + " ORDER BY");
        const QStringList all = column(order);
        ASSERT_EQ(all.size(), src.source == "Osobe" ? 4999 : 5000);

        EXPECT_EQ(shown(), all.mid(all.size() - m->rowCount()));

        // The scroll bar dragged to its top reads the rows before the window, and the
        // lines in view stay where they were.
        focus(w, "DBGrid1");
        for (int i = 0; i < 3; ++i) {
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->minimum());
            const QString top = firstInView();
            const int before = m->rowCount();
            processEvents();
            ASSERT_GT(m->rowCount(), before);
            EXPECT_EQ(firstInView(), top);
        }
        EXPECT_EQ(shown(), all.mid(all.size() - m->rowCount()));

        // Page Up up to the first row, every step on the row the data control stands on.
        for (int i = 0; i < 2000 && w->data->hasPrevious(); ++i) {
            pressKey(w, Qt::Key_PageUp);
            ASSERT_EQ(currentText(), text("Text1(0)"));
        }
        EXPECT_EQ(text("Text1(0)"), all.first());
        EXPECT_EQ(w->data->position(), 0);
        EXPECT_EQ(shown(), all);  // every row once, in its place

        // Ctrl+End and Ctrl+Home stand on the ends, the window read there anew.
        pressKey(w, Qt::Key_End, Qt::ControlModifier);
        processEvents();
        EXPECT_EQ(text("Text1(0)"), all.last());
        EXPECT_EQ(currentText(), all.last());
        pressKey(w, Qt::Key_Home, Qt::ControlModifier);
        processEvents();
        EXPECT_EQ(text("Text1(0)"), all.first());
        EXPECT_EQ(g->currentIndex().row(), 0);

        // Opened again, a find in the middle; Down and Up walk the list's order from it.
        ASSERT_TRUE(w->data->refresh());
        processEvents();
        const QStringList now = column(src.order);
        ASSERT_TRUE(w->data->findFirst("Prezime = ?", {now[3000]}));
        processEvents();
        EXPECT_LT(m->rowCount(), 1000);
        EXPECT_EQ(currentText(), now[3000]);
        pressKey(w, Qt::Key_Down);
        EXPECT_EQ(text("Text1(0)"), now[3001]);
        pressKey(w, Qt::Key_Up);
        pressKey(w, Qt::Key_Up);
        EXPECT_EQ(text("Text1(0)"), now[2999]);
        EXPECT_EQ(w->data->position(), 2999);
        // Down to the last row with the keys: the window reads on below.
        for (int i = 0; i < 1000 && w->data->hasNext(); ++i) pressKey(w, Qt::Key_PageDown);
        EXPECT_EQ(text("Text1(0)"), now.last());
        EXPECT_EQ(currentText(), now.last());
        const QStringList held = shown();
        EXPECT_EQ(held, now.mid(now.indexOf(held.first()), held.size()));
        EXPECT_LT(held.size(), now.size());

        // An edit of a row of the window is written into that row.
        g->setAllowUpdate(true);
        const int line = g->currentIndex().row() - 1;
        g->clickCell(w->data->position() - 1, 1);
        EXPECT_EQ(g->currentIndex().row(), line);
        ASSERT_TRUE(m->setData(m->index(line, 1), "Promijenjen", Qt::EditRole));
        pressKey(w, Qt::Key_Down);
        EXPECT_EQ(m->index(line, 1).data().toString(), "Promijenjen");
        EXPECT_EQ(column("SELECT count(*) FROM Osobe WHERE Prezime = 'Promijenjen'"), QStringList{"1"});
        g->setAllowUpdate(false);
    }

    // A list shorter than a screen and an empty one stand on their rows as before.
    w->data->setRecordSource("SELECT * FROM Osobe WHERE Prezime < 'P0005' ORDER BY Prezime");
    ASSERT_TRUE(w->data->refresh());
    w->data->moveLast();
    processEvents();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(g->currentIndex().row(), 2);
    w->data->setRecordSource("SELECT * FROM Osobe WHERE ID < 0 ORDER BY Prezime");
    ASSERT_TRUE(w->data->refresh());
    w->data->moveLast();
    processEvents();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(g->currentIndex().isValid());
}

// The current cell of a long list moved by the keys or a click, after a move by key
// that leaves the row's position unknown or known, runs no count of the list; the
// grid tells each move whether it stayed in its row, and the row before where it
// knows its position.
TEST_F(DataControlTest, MovingTheCurrentCellNeverCountsTheList)
{
    addNumberedRows(5000);
    openWindow();
    ui::DataGrid* g = w->grid;
    struct Change {
        int lastRow, lastCol;
        bool sameRow;
    };
    std::vector<Change> changes;
    QObject::connect(g, &ui::DataGrid::rowColChanged,
                     [&](int r, int c, bool same) { changes.push_back({r, c, same}); });
    const auto line = [&] { return g->currentIndex().row(); };
    const auto clickLine = [&](int at, int column) {
        const QModelIndex i = g->model()->index(at, column);
        ASSERT_TRUE(i.isValid());
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    };
    // The current row's position as the table tells it.
    const auto truePosition = [&] {
        return column("SELECT count(*) FROM Osobe WHERE ID < " + w->data->value("ID").toString())[0].toInt();
    };
    const auto counts = [](const QStringList& run) { return run.filter("count(", Qt::CaseInsensitive); };
    struct Way {
        const char* name;
        std::function<void()> place, move;  // move: the user's keys or click, traced
        bool known;  // the grid knows the row's position afterwards
    };
    const std::vector<Way> ways{
        {"a find, then a click far down",
         [&] { ASSERT_TRUE(w->data->findFirst("Prezime = ?", {"P3000"})); },
         [&] { clickLine(line() + 150, 1); }, false},
        {"a find, then Ctrl+End and Up",
         [&] { ASSERT_TRUE(w->data->findFirst("Prezime = ?", {"P3000"})); },
         [&] {
             pressKey(w, Qt::Key_End, Qt::ControlModifier);
             processEvents();
             pressKey(w, Qt::Key_Up);
         },
         false},
        {"a row placed by its position, then a click a few lines above",
         [&] { ASSERT_TRUE(w->data->setPosition(3000)); },
         [&] { clickLine(line() - 5, 1); }, true},
        {"a row placed by its position, then Page Down and Down",
         [&] { ASSERT_TRUE(w->data->setPosition(3000)); },
         [&] {
             pressKey(w, Qt::Key_PageDown);
             pressKey(w, Qt::Key_Down);
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(w->data->refresh());  // nothing counted
        processEvents();
        way.place();
        processEvents();
        ASSERT_TRUE(g->gridModel()->windowed());
        focus(w, "DBGrid1");
        changes.clear();
        EXPECT_EQ(counts(statementsRunBy(w->data->database(), [&] {
                      way.move();
                      processEvents();
                  })),
                  QStringList{});
        // Onto another row: the row before is never the current one.
        ASSERT_FALSE(changes.empty());
        EXPECT_FALSE(changes.back().sameRow);
        const int row = truePosition();
        EXPECT_NE(changes.back().lastRow, row);
        EXPECT_EQ(g->currentText(), text("Text1(0)"));

        // The keys to the next column and back, and a click on another column of
        // the same row.
        const int at = line();
        const QString surname = text("Text1(0)");
        changes.clear();
        int told = -2;
        EXPECT_EQ(counts(statementsRunBy(w->data->database(), [&] {
                      pressKey(w, Qt::Key_Right);
                      pressKey(w, Qt::Key_Left);
                      clickLine(at, 3);
                      processEvents();
                      if (way.known)
                          told = g->row();
                  })),
                  QStringList{});
        EXPECT_EQ(line(), at);
        EXPECT_EQ(text("Text1(0)"), surname);
        ASSERT_EQ(changes.size(), 3u);
        const int lastCols[] = {1, 2, 1};
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_TRUE(changes[i].sameRow) << i;
            EXPECT_EQ(changes[i].lastCol, lastCols[i]) << i;
            EXPECT_EQ(changes[i].lastRow, way.known ? row : -1) << i;
        }
        if (way.known) {
            EXPECT_EQ(told, row);
        }
        EXPECT_EQ(g->row(), row);
        EXPECT_EQ(g->currentText(), g->text(row, 3));
        EXPECT_EQ(g->currentText(), QString::number(surname.mid(1).toInt()));  // P2995 has 2995
    }
}

TEST_F(DataControlTest, RowsReadInOnePassShowTheCurrentRowAsTyped)
{
    w = ui::window<unosprobni>();
    w->showWindow();
    press(w, "Command1");
    typeInto(w, "Text1(0)", "Čovićka");
    QStringList surnames;
    w->data->readRows(0, 10, [&](int, std::vector<db::Value>& values) {
        surnames << values[1].toString();
        return true;
    });
    EXPECT_EQ(surnames, (QStringList{"Horvat", "Čovićka", "Anić"}));
    EXPECT_EQ(column("SELECT Prezime FROM Osobe WHERE ID = 2"), QStringList{"Čović"});  // not yet written
}

}  // namespace

#include "ui_data_test.moc"
