// The graphic dental status window, driven by control names, by clicks on the
// painted surfaces and drawings, with the test dialog service and a set clock.
#include "chart/status.h"
#include "chart/toothpainter.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace chart;
using testsupport::chooseMenu;
using testsupport::press;
using Rows = std::vector<std::vector<db::Value>>;

const QString leaveText = QString::fromUtf8("Želite li spremiti promjene u statusu?");
const QString copyText = QString::fromUtf8(
    "Ovaj postupak preslikat će početni status na trenutni status. Nakon ovog postupka početni i trenutni status "
    "bit će jednaki!\r\nŽelite li nastaviti?");

// The chart window underneath, which opens the status over itself.
class ChartStandIn : public ui::Window {
public:
    ChartStandIn() : ui::Window("karton") {}
};

class StatusWindow : public ::testing::Test {
protected:
    StatusWindow() { pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0))); }
    ~StatusWindow() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
    }
    status* open(const QString& id = "1234")
    {
        ui::window<ChartStandIn>()->showWindow();
        w()->showFor("HORVAT", "IVAN", id);
        return w();
    }
    status* w() { return ui::window<status>(); }
    // Clicks surface s (or the drawing, s = -1) of position p where it is painted.
    void click(int p, int s)
    {
        ChartView* v = w()->chartView(p / 32);
        const QPoint at = s < 0 ? v->drawingPos(p % 32) : v->surfacePos(p % 32, s);
        QTest::mouseClick(v, Qt::LeftButton, {}, at);
    }
    void tool(int k) { press(w(), QString("Command1(%1)").arg(k)); }
    const ToothState& at(int p) { return w()->model().at(p); }
    Rows rows()
    {
        db::Database d("Pelko.mdb");
        return d.rows("SELECT * FROM Status ORDER BY ID");
    }
    void store(qint64 id, const QString& initial, const QString& current, const QString& notes = {})
    {
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO Status (Vrsta, IDPac, Datum, Datum2, Pocetni, Trenutni, Biljeske) "
               "VALUES (1, ?, '2023-01-10', '2023-06-01', ?, ?, ?)",
               {id, initial.isNull() ? db::Value() : db::Value(initial),
                current.isNull() ? db::Value() : db::Value(current), notes.isNull() ? db::Value() : db::Value(notes)});
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dlg;
};

TEST_F(StatusWindow, TheFirstOpeningCreatesTheRowAndShowsHealthyCharts)
{
    open();
    EXPECT_TRUE(w()->isVisible());
    EXPECT_TRUE(ui::window<ChartStandIn>()->isVisible());
    EXPECT_EQ(w()->windowTitle(), "Status pacijenta: HORVAT IVAN");
    EXPECT_EQ(w()->ctl<QLabel>("Label2")->text(), "1234");
    EXPECT_EQ(rows(), (Rows{{1, 1, 1234, "2024-03-15", "2024-03-15", db::Value(), db::Value(), db::Value(), db::Value()}}));
    for (int p = 0; p < 64; ++p) {
        EXPECT_EQ(at(p), ToothState{});
        EXPECT_EQ(w()->centreToolTip(p), "");
    }
    EXPECT_EQ(w()->chosenTool(), 0);
    EXPECT_EQ(w()->ctl<QLabel>("Label1(18)")->text(), "46");
    EXPECT_EQ(w()->ctl<QLabel>("Label1(81)")->text(), "38");
    EXPECT_EQ(w()->ctl<QLabel>("Label1(47)")->text(), "KRU- NICA ");
    EXPECT_EQ(w()->ctl<QToolButton>("Command1(11)")->toolTip(), QString::fromUtf8("Međučlan ili zub u protezi"));

    // An empty patient label takes the row of patient 0.
    w()->hideWindow();
    open("");
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1][2], db::Value(0));
}

TEST_F(StatusWindow, ToolsActOnTheClickedSurfaceOrTheWholeTooth)
{
    // Tooth 3 of the initial chart starts with an EX, crown and canal filling stored.
    StatusModel stored;
    stored.applyTool(15, 3, Centre);
    stored.applyTool(7, 3, Centre);
    store(1234, stored.pack(0), {});
    open();
    ASSERT_EQ(at(3).crown, Crown::Crown);

    // Tool 0 right after showing: a click on a side surface resets the tooth.
    click(3, Left);
    EXPECT_EQ(at(3), ToothState{});

    // Tools 1-3 on the drawing set the centre surface only.
    const std::pair<int, Surface> fillings[] = {{1, Surface::Composite}, {2, Surface::Amalgam}, {3, Surface::Caries}};
    for (auto [k, state] : fillings) {
        tool(k);
        EXPECT_EQ(w()->chosenTool(), k);
        click(40, -1);
        ToothState expected;
        expected.surface[Centre] = state;
        EXPECT_EQ(at(40), expected);
    }

    // Tool 6 on a tooth with a composite upper surface.
    tool(1);
    click(41, Upper);
    tool(6);
    click(41, Lower);
    EXPECT_EQ(at(41).surface, (std::array<Surface, 5>{Surface::Devital, Surface::Composite, Surface::Devital,
                                                       Surface::Devital, Surface::Devital}));
    EXPECT_TRUE(at(41).drawing);

    // Tool 4, then tool 6, on a crowned tooth with a filled canal.
    tool(15);
    click(10, -1);
    tool(7);
    click(10, Upper);
    tool(4);
    click(10, Right);
    EXPECT_EQ(at(10).surface, (std::array<Surface, 5>{Surface::Ex, Surface::None, Surface::None, Surface::None, Surface::None}));
    EXPECT_FALSE(at(10).drawing);
    EXPECT_EQ(at(10).crown, Crown::None);
    EXPECT_EQ(at(10).root, Root::None);
    tool(6);
    click(10, Centre);
    EXPECT_EQ(at(10).surface, (std::array<Surface, 5>{Surface::Ex, Surface::Devital, Surface::Devital,
                                                       Surface::Devital, Surface::Devital}));
    EXPECT_TRUE(at(10).drawing);

    // Tool 12 on the left surface.
    tool(12);
    click(20, Left);
    EXPECT_EQ(at(20).surface[Centre], Surface::Fracture);
    EXPECT_EQ(at(20).surface[Left], Surface::Healthy);

    // GANGRENA then PULPITIS; KRUNICA then NADOGRADNJA.
    tool(9);
    click(50, -1);
    tool(10);
    click(50, Upper);
    EXPECT_EQ(at(50).root, Root::Pulpitis);
    tool(15);
    click(50, Centre);
    tool(17);
    click(50, Centre);
    EXPECT_EQ(at(50).crown, Crown::Buildup);

    // Choosing a tool twice keeps it; exactly one frame shows.
    tool(17);
    int frames = 0;
    for (int k = 0; k < 18; ++k)
        frames += !w()->ctl<QFrame>("Shape1", k)->isHidden();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(w()->chosenTool(), 17);
    // The descriptions still describe the stored row.
    EXPECT_EQ(w()->centreToolTip(3), " punjenje kanala krunica");
}

TEST_F(StatusWindow, TheCopyAsksAndIsNotStoredWithoutASave)
{
    StatusModel stored;
    stored.applyTool(3, 0, Upper);
    stored.applyTool(14, 31, Centre);
    stored.applyTool(15, 32 + 7, Centre);  // a crown on the current chart that the copy removes
    stored.applyTool(13, 32 + 31, Centre);
    store(1234, stored.pack(0), stored.pack(1), "Osjetljiv 26");
    open();
    const Rows before = rows();

    dlg.message(ui::Answer::Cancel, copyText);
    chooseMenu(w(), "prespost");
    EXPECT_EQ(dlg.shown().back().title, QString::fromUtf8("Preslikavanje početnog statusa u trenutni status"));
    EXPECT_EQ(dlg.shown().back().buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(at(39).crown, Crown::Crown);

    dlg.message(ui::Answer::Ok, copyText);
    chooseMenu(w(), "prespost");
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(at(32 + i), at(i)) << i;
        EXPECT_EQ(at(i), stored.at(i)) << i;
    }
    EXPECT_EQ(w()->centreToolTip(39), " krunica");
    EXPECT_EQ(w()->centreToolTip(63), " trepanacija");
    EXPECT_TRUE(w()->isVisible());

    chooseMenu(w(), "povr");
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(rows(), before);
}

TEST_F(StatusWindow, SavingWritesBothChartsDatum2AndTheNotesOnly)
{
    store(1234, {}, {}, "stara");
    open();
    EXPECT_EQ(w()->ctl<QPlainTextEdit>("Text1")->toPlainText(), "stara");
    tool(4);
    click(5, Centre);
    testsupport::typeInto(w(), "Text1", "Alergija na lateks");
    pclock::set(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    chooseMenu(w(), "spstat");
    EXPECT_FALSE(w()->isVisible());

    StatusModel expected;
    expected.applyTool(4, 5, Centre);
    const Rows r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<db::Value>{1, 1, 1234, "2023-01-10", "2024-04-02", expected.pack(0), db::Value(),
                                            expected.pack(1), "Alergija na lateks"}));

    // Opened again, the window shows what was written, each state described once,
    // however often it is opened.
    for (int n = 0; n < 2; ++n) {
        open();
        EXPECT_EQ(at(5).surface[Centre], Surface::Ex);
        EXPECT_EQ(w()->centreToolTip(5), " ex");
        w()->hideWindow();
    }
}

TEST_F(StatusWindow, LeavingAsksEveryTime)
{
    struct Case {
        bool escape;  // else the close button
        ui::Answer answer;
    };
    const Case cases[] = {{true, ui::Answer::Cancel}, {true, ui::Answer::Ok}, {false, ui::Answer::Cancel},
                          {false, ui::Answer::Ok}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.escape ? "Esc" : "close") + (c.answer == ui::Answer::Ok ? " OK" : " Cancel"));
        db::Database(QString("Pelko.mdb")).exec("DELETE FROM Status");
        store(1234, {}, {});
        open();
        // Also asked with no edits at all: first leave without touching anything.
        dlg.message(c.answer, leaveText);
        if (c.escape)
            testsupport::pressKey(w(), Qt::Key_Escape);
        else
            testsupport::closeButton(w());
        EXPECT_EQ(dlg.shown().back().title, QString::fromUtf8("Spremanje promjena u statusu"));
        EXPECT_FALSE(w()->isVisible());
        EXPECT_EQ(rows()[0][4], db::Value(c.answer == ui::Answer::Ok ? "2024-03-15" : "2023-06-01"));

        open();
        testsupport::typeInto(w(), "Text1", "bilješka");
        tool(3);
        click(33, Right);
        testsupport::focus(w(), "Text1");
        dlg.message(c.answer, leaveText);
        if (c.escape)
            testsupport::pressKey(w(), Qt::Key_Escape);
        else
            testsupport::closeButton(w());
        EXPECT_FALSE(w()->isVisible());
        const Rows r = rows();
        StatusModel m;
        m.applyTool(3, 33, Right);
        if (c.answer == ui::Answer::Ok) {
            EXPECT_EQ(r[0][7], db::Value(m.pack(1)));
            EXPECT_EQ(r[0][8], db::Value(QString::fromUtf8("bilješka")));
        } else {
            EXPECT_EQ(r[0][7], db::Value());
            EXPECT_EQ(r[0][8], db::Value());
        }
    }
}

TEST_F(StatusWindow, ASwitchToTheChartAndBackKeepsTheEditsAndANewOpeningReloads)
{
    store(1234, {}, {});
    open();
    tool(2);
    click(44, Lower);
    testsupport::typeInto(w(), "Text1", "nespremljeno");

    ui::window<ChartStandIn>()->showWindow();
    w()->showWindow();
    EXPECT_EQ(at(44).surface[Lower], Surface::Amalgam);
    EXPECT_EQ(w()->chosenTool(), 2);
    EXPECT_EQ(w()->ctl<QPlainTextEdit>("Text1")->toPlainText(), "nespremljeno");

    // The chart opens it again: the stored row comes back, tool 0 is chosen.
    open();
    EXPECT_EQ(at(44), ToothState{});
    EXPECT_EQ(w()->chosenTool(), 0);
    EXPECT_EQ(w()->ctl<QPlainTextEdit>("Text1")->toPlainText(), "");

    // Another patient while the window shows.
    store(77, StatusModel().pack(0), {});
    tool(5);
    click(1, Centre);
    open("77");
    EXPECT_EQ(at(1), ToothState{});
    EXPECT_EQ(rows().size(), 2u);

    // After "Odustani" and a new showing the stored row is shown.
    tool(5);
    click(1, Centre);
    chooseMenu(w(), "povr");
    w()->showWindow();
    EXPECT_EQ(at(1), ToothState{});
}

// The painted chart shows each state's main colour where its surface lies.
TEST_F(StatusWindow, ThePaintedChartShowsTheStatesColours)
{
    StatusModel m;
    m.applyTool(1, 0, Upper);
    m.applyTool(2, 0, Right);
    m.applyTool(3, 0, Lower);
    m.applyTool(6, 1, Centre);
    m.applyTool(12, 2, Centre);
    m.applyTool(4, 3, Centre);
    const double scale = 0.2;
    QImage img(int(chartDesignWidth * scale), int(chartDesignHeight * scale), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        paintChart(p, m, 0, QRectF(img.rect()), true);
    }
    auto colourAt = [&](QPointF design) { return QColor(img.pixel((design * scale).toPoint())); };
    EXPECT_EQ(colourAt(surfacePoint(0, Upper)), surfaceColour(Surface::Composite));
    EXPECT_EQ(colourAt(surfacePoint(0, Right)), surfaceColour(Surface::Amalgam));
    EXPECT_EQ(colourAt(surfacePoint(0, Lower)), surfaceColour(Surface::Caries));
    EXPECT_EQ(colourAt(surfacePoint(0, Left)), surfaceColour(Surface::Healthy));
    EXPECT_EQ(colourAt(surfacePoint(1, Centre)), surfaceColour(Surface::Devital));
    EXPECT_EQ(colourAt(surfacePoint(3, Upper)), QColor(Qt::white));  // emptied by the extraction
    // The drawing of a present tooth is painted, that of the extracted one is not.
    EXPECT_NE(colourAt(drawingPoint(1)), QColor(Qt::white));
    EXPECT_EQ(colourAt(drawingPoint(3) + QPointF(0, -150)), QColor(Qt::white));
}

}  // namespace
