// Opens the e-referral window from the main window for the last visit of a program
// folder (for example a synthetic practice), as a user does, for trying it by hand:
//   tryskzuputn FOLDER [--fill] [--shot FILE.png]
// The main window goes one visit back and presses its link "Ispis SKZ uputnice".
// --fill then picks, with the mouse, an activity, an institution, three procedures,
// a kind of referral, a kind of service with its degree and two criteria; --shot
// then saves an image of the screen and ends; --steps A,B,... runs steps (steps.h).
#include "trying/trying.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "referrals/skzuputn.h"
#include "steps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

namespace {

void click(QWidget* c, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, c->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, c->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(c, &press);
    QCoreApplication::sendEvent(c, &release);
}

void choose(ui::Window* w, const QString& combo, int row)
{
    auto* c = w->findChild<QComboBox*>(combo);
    if (!c || row >= c->count()) return;
    c->showPopup();
    QAbstractItemView* view = c->view();
    const QModelIndex index = c->model()->index(row, 0);
    view->scrollTo(index);
    click(view->viewport(), view->visualRect(index).center());
    QCoreApplication::processEvents();
}

void doubleClickRow(ui::Window* w, const QString& grid, int row)
{
    if (auto* g = w->findChild<ui::DataGrid*>(grid)) g->doubleClickCell(row, 1);
    QCoreApplication::processEvents();
}

void press(ui::Window* w, const QString& button)
{
    if (auto* b = w->findChild<QPushButton*>(button)) b->click();
    QCoreApplication::processEvents();
}

void fill(ui::Window* w)
{
    doubleClickRow(w, "DBGrid2", 0);
    press(w, "Command2(1)");
    doubleClickRow(w, "DBGrid1", 1);
    w->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
    for (int r : {0, 1, 2}) doubleClickRow(w, "DBGrid6", r);
    choose(w, "Combo2", 0);
    choose(w, "Combo3(0)", 2);
    choose(w, "Combo3(1)", 1);
    choose(w, "Combo4", 4);
    choose(w, "Combo4", 10);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, shot;
    bool fillForm = false;
    QStringList steps;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--shot" && i + 1 < args.size()) shot = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--fill") fillForm = true;
        else if (args[i] == "--steps" && i + 1 < args.size()) steps = args[++i].split(',', Qt::SkipEmptyParts);
        else folder = args[i];
    }
    if (!trying::openProgramFolder(folder)) return 1;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    if (!steps.isEmpty()) tryskzuputn::answerDialogsWithEnter();
    QTimer::singleShot(800, w, [w, fillForm, shot, steps] {
        QWidget* target = w->focusWidget() ? w->focusWidget() : static_cast<QWidget*>(w);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
        QCoreApplication::processEvents();
        if (auto* link = w->findChild<ui::LinkLabel*>("al2(23)")) link->click();
        QCoreApplication::processEvents();
        ui::Window* referral = ui::loadedWindow("skzuputn");
        if (referral && fillForm) fill(referral);
        if (!steps.isEmpty()) return tryskzuputn::runSteps(w, steps);
        if (shot.isEmpty()) return;
        trying::saveScreenAndQuit(w, shot);
    });
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
