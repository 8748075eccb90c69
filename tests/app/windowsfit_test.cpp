// Every window of the program on a laptop's screen of 1366 x 768: each registered
// window, opened on the demo practice, fits the room left by a title bar and a panel
// (1358 x 700) in every mode and on every tab, never scrolls sideways nor cuts a
// control off at an edge, lies within the screen, and shows no two controls over
// each other. Unloaded, each leaves no widgets or objects behind. The windows are
// taken from the registry, so a window added later is checked too.
#include "app/installwindows.h"
#include "app/programfolder.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "startup/computersettings.h"
#include "startup/singlecopy.h"
#include "startup/start.h"
#include "startup/startsequence.h"
#include "startup/upgrades.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/windowdriver.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Answers every dialog as a cautious user does: OK where it is the only button,
// otherwise Cancel or No; input boxes and file dialogs cancelled.
class CautiousDialogs : public ui::DialogService {
public:
    CautiousDialogs() { ui::setDialogs(this); }
    ~CautiousDialogs() override { ui::setDialogs(nullptr); }
    ui::Answer message(const QString&, const ui::MessageOptions& o) override
    {
        switch (o.buttons) {
        case ui::Buttons::Ok: return ui::Answer::Ok;
        case ui::Buttons::OkCancel: return ui::Answer::Cancel;
        case ui::Buttons::YesNo: return ui::Answer::No;
        case ui::Buttons::YesNoCancel: return ui::Answer::Cancel;
        }
        return ui::Answer::Cancel;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

QString describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) return name + " \"" + l->text().left(30) + '"';
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return name + " \"" + b->text().left(30) + '"';
    return name;
}

// Containers whose children are the form's controls; the inner parts of Qt's own
// compound controls (a grid's header and scroll bars, a tab widget's bar) are theirs.
bool holdsControls(const QWidget* parent)
{
    return !qobject_cast<const QAbstractScrollArea*>(parent) && !qobject_cast<const QComboBox*>(parent) &&
           !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QTabWidget*>(parent) &&
           !qobject_cast<const QTabBar*>(parent) && !qobject_cast<const QMenuBar*>(parent) &&
           !qobject_cast<const QAbstractButton*>(parent);
}

// Every pair of visible controls of one container that lie over each other, as far
// as the container shows them. Controls in different containers can only overlap
// where their containers do, so comparing the children of each container finds all.
QStringList overlaps(QWidget* window)
{
    QStringList out;
    QList<QWidget*> parents{window};
    parents += window->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        if (!parent->isVisibleTo(window) && parent != window) continue;
        if (!holdsControls(parent)) continue;
        const QRect inside(QPoint(0, 0), parent->size());
        QList<QWidget*> kids;
        // A drawn outline that the mouse passes through is a drawing, not a control.
        for (QWidget* c : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisibleTo(window) && !c->geometry().intersected(inside).isEmpty() &&
                !c->testAttribute(Qt::WA_TransparentForMouseEvents))
                kids << c;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j) {
                const QRect a = kids[i]->geometry().intersected(inside), b = kids[j]->geometry().intersected(inside);
                if (a.intersects(b))
                    out << describe(kids[i]) + " / " + describe(kids[j]) + " in " + describe(parent);
            }
    }
    return out;
}

// What keeps a window from fitting the room under a title bar on a laptop's screen:
// a window larger than the room, a form that scrolls sideways (a form taller than the
// room may scroll up and down), a control cut off at the left or right edge of the
// container that shows it.
QStringList misfits(ui::Window* w)
{
    QStringList out;
    const QSize room = ui::contentRoom();
    if (w->width() > room.width() || w->height() > room.height())
        out << QString("the window is %1 x %2").arg(w->width()).arg(w->height());
    if (const QScrollArea* s = w->fitScrollArea(); s && s->horizontalScrollBar()->maximum() > 0)
        out << QString("the form scrolls sideways: %1 wide in %2")
                   .arg(s->widget()->minimumSizeHint().width())
                   .arg(s->viewport()->width());
    if (QLayout* l = w->layout(); l && !w->fitScrollArea() && l->totalMinimumSize().width() > w->width())
        out << QString("the form needs %1 in %2").arg(l->totalMinimumSize().width()).arg(w->width());
    QList<QWidget*> parents{w};
    parents += w->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        if ((!parent->isVisibleTo(w) && parent != w) || !holdsControls(parent)) continue;
        // The page of a form that scrolls is as wide as the area shows.
        if (w->fitScrollArea() && parent == w->fitScrollArea()->viewport()) continue;
        for (QWidget* c : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisibleTo(w) && (c->x() < 0 || c->geometry().right() >= parent->width()))
                out << describe(c) + " cut off in " + describe(parent) + QString(" (%1..%2 of %3)")
                                                                          .arg(c->x())
                                                                          .arg(c->geometry().right())
                                                                          .arg(parent->width());
    }
    return out;
}

// The modes that a window's menus or the window that opens it switch to, beyond the
// pages of its tabs and stacks, which are found by themselves.
struct Mode {
    const char* window;
    const char* name;
    std::function<void(ui::Window*)> enter;
};

// Invoices of the three kinds in the register, a group invoice the last of them.
qint64 invoicesOfEveryKind()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const QStringList patients{"KOVAČEVIĆ-HORVATINČIĆ MARIJA-ANTONIJA", "OS.R: MÜLLER-LÜDENSCHEIDT HANS-JOACHIM",
                               "SKUPNI DTP 022017"};
    for (int i = 0; i < patients.size(); ++i)
        pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, BrojOsobnogR) VALUES (2017, ?, ?, "
                   "'01.03.17', ?)",
                   {i + 1, patients[i], QString("%1/1/2/17").arg(i + 1)});
    return pelko.lastInsertRowId();
}

std::vector<Mode> modes(qint64 groupInvoice)
{
    const auto menu = [](const char* item) {
        return [item](ui::Window* w) {
            if (QAction* a = w->findChild<QAction*>(item)) a->trigger();
            else ADD_FAILURE() << "no menu item " << item;
        };
    };
    // A control shown with the tab pages that hold it.
    const auto shown = [](const char* control) {
        return [control](ui::Window* w) {
            QWidget* c = w->findChild<QWidget*>(control);
            if (!c) return ADD_FAILURE() << "no control " << control, void();
            for (QWidget* p = c; p && p != w; p = p->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    tabs->setCurrentWidget(p);
            c->show();
        };
    };
    return {
        {"putnalog", "orders of the patient", menu("prikaznal(0)")},
        {"putnalog", "all orders", menu("prikaznal(1)")},
        {"putnalog", "entry", menu("unosnovnal")},
        {"opcipodaci", "new procedure", shown("Frame1")},
        {"prilagodba", "administration", shown("Frame1")},
        {"protskuprac", "prosthetic", menu("protetskirac")},
        {"protskuprac", "personal", menu("osobnirac")},
        {"protskuprac", "group",
         [groupInvoice](ui::Window* w) {
             w->findChild<QAction*>("protetskirac")->trigger();
             EXPECT_TRUE(w->findChild<ui::DataControl*>("Data1")->findFirst("ID = ?", {groupInvoice}));
         }},
    };
}

// Runs check once for each way the window shows its form: as opened, on each page of
// each tab widget and page stack, and in each of its modes; each ends as it began.
void forEveryView(ui::Window* w, const std::vector<Mode>& windowModes,
                  const std::function<void(const QString&)>& check)
{
    check(QStringLiteral("as opened"));
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            testsupport::processEvents();
            check(tabs->objectName() + " tab \"" + tabs->tabText(i) + '"');
        }
        tabs->setCurrentIndex(was);
    }
    for (QStackedWidget* pages : w->findChildren<QStackedWidget*>()) {
        if (qobject_cast<QTabWidget*>(pages->parentWidget())) continue;
        const int was = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            testsupport::processEvents();
            check(describe(pages) + QString(" page %1").arg(i));
        }
        pages->setCurrentIndex(was);
    }
    for (const Mode& m : windowModes) {
        if (w->name() != QLatin1String(m.window)) continue;
        m.enter(w);
        testsupport::processEvents();
        check(QStringLiteral("mode ") + m.name);
    }
    testsupport::processEvents();
}

class WindowsOnALaptop : public ::testing::Test {
protected:
    WindowsOnALaptop()
    {
        paths::testing::setHome(home.path());
        paths::testing::setMainComputer(true);
        startup::testing::setComputerSettings(startup::ComputerSettings{});
        startup::testing::setVpnClientPaths({folder.file("nema/vpnui")});
        startup::testing::setEndProgram([] {});
        core::resetState();  // nothing of an earlier test's program folder
    }
    ~WindowsOnALaptop() override
    {
        ui::destroyAllWindows();
        core::resetState();
        startup::testing::setEndProgram({});
        startup::testing::releaseSingleCopies();
        startup::testing::setComputerSettings(std::nullopt);
        startup::testing::setVpnClientPaths({});
        paths::testing::reset();
    }

    testsupport::ProgramFolder folder{false};
    QTemporaryDir home;
    CautiousDialogs dialogs;
    testsupport::RecordingLauncher launcher;
};

TEST_F(WindowsOnALaptop, EveryWindowFitsTheScreenInEveryModeAndTabWithNoControlOverAnother)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->geometry().size(), QSize(1366, 768)) << "the tests run on a laptop's screen";
    ASSERT_TRUE(app::openProgramFolder());
    startup::recordUpgradesDone();
    app::installWindows();

    const QStringList names = ui::registeredWindowNames();
    ASSERT_GT(names.size(), 30);
    const std::vector<Mode> windowModes = modes(invoicesOfEveryKind());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ui::Window* w = nullptr;
        try {
            w = ui::windowByName(name);
            ASSERT_TRUE(w);
            w->showWindow();
            testsupport::processEvents();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "opening " << name.toStdString() << ": " << e.what();
            continue;
        }
        EXPECT_FALSE(w->windowTitle().trimmed().isEmpty());
        forEveryView(w, windowModes, [&](const QString& view) {
            SCOPED_TRACE(view.toStdString());
            const QStringList wrong = misfits(w);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
            EXPECT_TRUE(screen->geometry().contains(w->frameGeometry()))
                << w->frameGeometry().x() << ',' << w->frameGeometry().y() << ' ' << w->frameGeometry().width()
                << 'x' << w->frameGeometry().height();
            if (qEnvironmentVariableIsSet("PELKO_LIST_WINDOWS"))
                printf("%-22s %-40s %4dx%-4d %s\n", qPrintable(name), qPrintable(view), w->width(), w->height(),
                       w->fitScrollArea() ? "scrolls" : "");
            const QStringList over = overlaps(w);
            EXPECT_TRUE(over.isEmpty()) << over.join('\n').toStdString();
        });
        w->hideWindow();
        testsupport::processEvents();
    }
}

// Every registered window, unloaded, leaves nothing behind: a second opening and
// unloading leaves as many widgets, objects of the application and loaded windows
// as the first left (the first may load the windows it works with, once).
TEST_F(WindowsOnALaptop, EveryRegisteredWindowUnloadedLeavesNoWidgetsOrObjectsBehind)
{
    ASSERT_TRUE(app::openProgramFolder());
    startup::recordUpgradesDone();
    app::installWindows();

    struct Count {
        qsizetype widgets, appObjects, windows;
    };
    const auto count = [] {
        return Count{QApplication::allWidgets().size(), qApp->children().size(), ui::loadedWindows().size()};
    };
    // A window loaded by an earlier one is unloaded first, so that both openings
    // make and load it anew.
    const auto openAndUnload = [](const QString& name) {
        ui::unload(ui::loadedWindow(name));
        testsupport::processEvents();
        ui::windowByName(name)->showWindow();
        testsupport::processEvents();
        ui::unload(ui::loadedWindow(name));
        testsupport::processEvents();
    };
    for (const QString& name : ui::registeredWindowNames()) {
        SCOPED_TRACE(name.toStdString());
        try {
            openAndUnload(name);
            const Count first = count();
            openAndUnload(name);
            const Count second = count();
            EXPECT_EQ(second.widgets, first.widgets);
            EXPECT_EQ(second.appObjects, first.appObjects);
            EXPECT_EQ(second.windows, first.windows);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "opening " << name.toStdString() << ": " << e.what();
        }
    }
}

// A form larger than the screen keeps its controls, their layout and their order in
// an area that scrolls, with the menu bar above it; the focused control comes into view.
TEST_F(WindowsOnALaptop, AFormTallerThanTheScreenScrollsAndShowsTheFocusedControl)
{
    class tall : public ui::Window {
    public:
        tall() : ui::Window("tall")
        {
            auto* root = new QVBoxLayout(this);
            for (int i = 0; i < 30; ++i) {
                auto* b = new QPushButton(QString("Command1(%1)").arg(i), this);
                b->setObjectName(QString("Command1(%1)").arg(i));
                b->setMinimumHeight(40);
                root->addWidget(b);
            }
            menuBar()->addAction("Povratak");
            resize(800, 1300);
        }
    } w;
    w.show();
    testsupport::processEvents();
    EXPECT_LE(w.height(), 700);
    ASSERT_TRUE(w.fitScrollArea());
    EXPECT_EQ(w.menuBar()->parentWidget(), &w);
    EXPECT_TRUE(overlaps(&w).isEmpty()) << overlaps(&w).join('\n').toStdString();
    QPushButton* last = w.ctl<QPushButton>("Command1(29)");
    EXPECT_TRUE(w.fitScrollArea()->isAncestorOf(last));
    // The order for Tab stays the form's own.
    QWidget* c = w.ctl("Command1(0)");
    for (int i = 1; i < 30; ++i) {
        c = c->nextInFocusChain();
        while (!c->objectName().startsWith("Command1")) c = c->nextInFocusChain();
        EXPECT_EQ(c->objectName(), QString("Command1(%1)").arg(i));
    }
    last->setFocus();
    testsupport::processEvents();
    const QRect seen(last->mapTo(w.fitScrollArea()->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(w.fitScrollArea()->viewport()->rect().contains(seen));
    w.hide();
}

// A window that its code does not place opens centred on the window it was opened
// from; a window placed partly off the screen is moved onto it.
TEST_F(WindowsOnALaptop, ANewWindowOpensCentredOnItsOpenerAndWithinTheScreen)
{
    ui::Window opener("opener"), small("small"), placed("placed");
    opener.resize(900, 600);
    opener.move(300, 80);
    opener.showWindow();
    testsupport::processEvents();
    small.resize(400, 150);
    small.showWindow();
    testsupport::processEvents();
    // Centred within half a title bar: the desktop's frame is known only once shown.
    const QPoint offset = small.frameGeometry().center() - opener.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 16) << offset.x() << ',' << offset.y();

    placed.resize(600, 400);
    placed.move(1200, 700);
    placed.showWindow();
    testsupport::processEvents();
    const QRect f = placed.frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(f))
        << f.x() << ',' << f.y() << ' ' << f.width() << 'x' << f.height();
    for (ui::Window* w : {&placed, &small, &opener}) w->hide();
}

}  // namespace
