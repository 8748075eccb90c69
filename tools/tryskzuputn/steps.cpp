/*
 * Plays a list of steps against the program's windows, one step per timer tick, and replaces the
 * dialog service so that message and input boxes answer themselves and print their text. runSteps
 * takes the first step, runs it unless it is a wait, then reschedules itself with the rest of the
 * list; an empty list quits. Targets are found by object name in the active program window, except
 * send, which uses the loaded window "skzuputn"; a missing target is skipped without notice.
 */
#include "steps.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace tryskzuputn {

namespace {

class EnterDialogs : public ui::DialogService {
public:
    ui::Answer message(const QString& text, const ui::MessageOptions& o) override
    {
        say("message [" + o.title + "] " + text);
        // Yes/No and Yes/No/Cancel boxes get Yes; every other box gets Ok.
        return o.buttons == ui::Buttons::YesNo || o.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes
                                                                                         : ui::Answer::Ok;
    }
    QString input(const QString& prompt, const QString&, const QString& defaultText) override
    {
        say("input " + prompt);
        // Gives back the caller's default text, as pressing Enter would.
        return defaultText;
    }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    static void say(const QString& s)
    {
        std::printf("%s\n", qPrintable(s));
        std::fflush(stdout);
    }
};

QWidget* top() { return ui::activeProgramWindow(); }

void run(const QString& step)
{
    EnterDialogs::say("step " + step);
    // For "row:grid:3", kind is "row" and arg is "grid:3", because section(':', 1) keeps
    // everything after the first colon.
    const QString kind = step.section(':', 0, 0), arg = step.section(':', 1);
    QWidget* w = top();
    // With no active window the step is only printed, and the run still goes on to the next step.
    if (!w) return;
    if (kind == "send") {
        if (ui::Window* r = ui::loadedWindow("skzuputn"))
            if (auto* b = r->findChild<QAbstractButton*>("Command1")) b->click();
    } else if (kind == "shot") {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EnterDialogs::say((screen.save(arg) ? "saved " : "could not save ") + arg);
    } else if (kind == "menu") {
        if (auto* a = w->findChild<QAction*>(arg)) a->trigger();
    } else if (kind == "page") {
        if (auto* t = w->findChild<QTabWidget*>("SSTab1")) t->setCurrentIndex(arg.toInt());
    } else if (kind == "row") {
        if (auto* g = w->findChild<ui::DataGrid*>(arg.section(':', 0, 0))) g->clickCell(arg.section(':', 1).toInt(), 2);
    } else if (kind == "click") {
        if (auto* l = w->findChild<ui::LinkLabel*>(arg)) l->click();
        else if (auto* b = w->findChild<QAbstractButton*>(arg)) b->click();
    }
}

}  // namespace

void answerDialogsWithEnter()
{
    // Static, so the pointer handed to setDialogs stays valid after return.
    static EnterDialogs enter;
    ui::setDialogs(&enter);
}

void runSteps(QObject* context, QStringList steps)
{
    if (steps.isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    const QString step = steps.takeFirst();
    // A wait with a non-numeric value such as "wait:x" gives a delay of 0.
    const int delay = step.startsWith("wait:") ? step.mid(5).toInt() : 300;
    if (!step.startsWith("wait:")) run(step);
    // The list is captured by value, so each tick holds its own shorter copy.
    QTimer::singleShot(delay, context, [context, steps] { runSteps(context, steps); });
}

}  // namespace tryskzuputn
