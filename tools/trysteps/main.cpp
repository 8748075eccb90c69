// Starts the main window in a program folder and plays a list of user steps one
// after another, each a moment after the one before, for trying windows by hand on
// a synthetic practice. A step is scheduled before the one before it runs, so a
// step that opens a modal dialog does not hold up the steps that answer it:
//   trysteps FOLDER --steps "menu:novrazpod,wait:2000,click:razmjenaportal.Command9,
//                            type:name.pdf,key:Return,wait:3000,shot:/tmp/a.png"
// menu:ITEM triggers a menu item of the active window; click:WINDOW.CONTROL clicks a
// button or a link; type:TEXT types where the focus is (in a dialog too); key:NAME presses
// Return, Escape, Tab or F1-F12; focus:WINDOW.CONTROL gives a control the focus;
// tab:WINDOW.CONTROL=N shows page N of a tab control; pick:WINDOW.LIST=N double-clicks
// row N of a list; cell:WINDOW.GRID.ROW.COLUMN clicks a cell of a data grid; row:WINDOW.GRID=N
// clicks row N of a grid; show:NAME opens a window by name; key:NAME also takes the arrows;
// wait:MS waits before the next step; shot:FILE saves an image of the screen; the program ends after the last step.
#include "trying/trying.h"
#include "insurance/hzzoinfopac.h"
#include "insurance/sudjelpac.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "insurance/infoglav.h"
#include "portal/handover.h"
#include "reception/prijem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

QStringList steps;
int delayMs = 300;

Qt::Key keyOf(const QString& name)
{
    if (name == "Return") return Qt::Key_Return;
    if (name == "Escape") return Qt::Key_Escape;
    if (name == "Tab") return Qt::Key_Tab;
    if (name == "Up") return Qt::Key_Up;
    if (name == "Down") return Qt::Key_Down;
    if (name == "Left") return Qt::Key_Left;
    if (name == "Right") return Qt::Key_Right;
    if (name.startsWith('F')) return Qt::Key(Qt::Key_F1 + name.mid(1).toInt() - 1);
    return Qt::Key_unknown;
}

QWidget* focusTarget()
{
    if (QWidget* f = QApplication::focusWidget()) return f;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    // Without a window manager the program's window may not be the system's active
    // window: its own focused control takes the keys.
    ui::Window* w = ui::activeProgramWindow();
    return w && w->focusWidget() ? w->focusWidget() : w;
}

void sendKey(QWidget* target, Qt::Key key, const QString& text)
{
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void runStep(int i)
{
    if (i >= steps.size()) {
        QCoreApplication::quit();
        return;
    }
    const QString step = steps[i];
    const QString kind = step.section(':', 0, 0), arg = step.section(':', 1);
    std::printf("step %s\n", qPrintable(step));
    std::fflush(stdout);
    const int delay = kind == "wait" ? arg.toInt() : delayMs;
    QTimer::singleShot(delay, qApp, [i] { runStep(i + 1); });
    if (kind == "menu") {
        if (ui::Window* w = ui::activeProgramWindow())
            if (auto* item = w->findChild<QAction*>(arg)) item->trigger();
    } else if (kind == "click") {
        ui::Window* owner = ui::loadedWindow(arg.section('.', 0, 0));
        QWidget* c = owner ? owner->findChild<QWidget*>(arg.section('.', 1)) : nullptr;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) b->click();
        else if (auto* l = qobject_cast<ui::LinkLabel*>(c)) l->click();
        else if (!c) std::printf("no control %s\n", qPrintable(arg));
    } else if (kind == "pick") {
        // pick:WINDOW.LIST=N double-clicks row N of a list.
        const QString target = arg.section('=', 0, 0);
        ui::Window* owner = ui::loadedWindow(target.section('.', 0, 0));
        auto* list = owner ? owner->findChild<QListWidget*>(target.section('.', 1)) : nullptr;
        QListWidgetItem* item = list ? list->item(arg.section('=', 1).toInt()) : nullptr;
        if (item) {
            list->setCurrentItem(item);
            emit list->itemDoubleClicked(item);
        } else {
            std::printf("no list row %s\n", qPrintable(arg));
        }
    } else if (kind == "focus" || kind == "tab") {
        // focus:WINDOW.CONTROL gives a control the focus; tab:WINDOW.CONTROL=N shows page N of a tab control.
        const QString target = arg.section('=', 0, 0);
        ui::Window* owner = ui::loadedWindow(target.section('.', 0, 0));
        QWidget* c = owner ? owner->findChild<QWidget*>(target.section('.', 1)) : nullptr;
        if (!c) std::printf("no control %s\n", qPrintable(target));
        else if (kind == "focus") c->setFocus(Qt::TabFocusReason);
        else if (auto* tabs = qobject_cast<QTabWidget*>(c)) tabs->setCurrentIndex(arg.section('=', 1).toInt());
    } else if (kind == "cell") {
        const QStringList p = arg.split('.');
        ui::Window* owner = p.size() == 4 ? ui::loadedWindow(p[0]) : nullptr;
        auto* grid = owner ? owner->findChild<ui::DataGrid*>(p[1]) : nullptr;
        if (grid) grid->clickCell(p[2].toInt(), p[3].toInt());
        else std::printf("no grid %s\n", qPrintable(arg));
    } else if (kind == "show") {
        // show:NAME opens a window that no menu opens, over the active one.
        if (ui::Window* target = ui::windowByName(arg)) ui::openFrom(ui::activeProgramWindow(), target);
    } else if (kind == "row") {
        // row:WINDOW.GRID=N clicks row N of a grid.
        const QString target = arg.section('=', 0, 0);
        ui::Window* owner = ui::loadedWindow(target.section('.', 0, 0));
        auto* grid = owner ? owner->findChild<ui::DataGrid*>(target.section('.', 1)) : nullptr;
        if (grid) grid->clickCell(arg.section('=', 1).toInt(), 1);
        else std::printf("no grid %s\n", qPrintable(target));
    } else if (kind == "type") {
        for (QChar ch : arg) sendKey(focusTarget(), Qt::Key_unknown, QString(ch));
    } else if (kind == "key") {
        sendKey(focusTarget(), keyOf(arg), {});
    } else if (kind == "shot") {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        std::printf("%s %s\n", screen.save(arg) ? "saved" : "could not save", qPrintable(arg));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--steps" && i + 1 < args.size()) steps = args[++i].split(',', Qt::SkipEmptyParts);
        else folder = args[i];
    }
    if (!trying::openProgramFolder(folder)) return 1;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    QTimer::singleShot(1000, w, [] { runStep(0); });
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
