// Starts the main window in a program folder as the program does once the start-up
// password is accepted, for trying it by hand (for example on a synthetic practice):
//   tryprijem [FOLDER] [--keys PageUp,F7,...] [--menu item,...] [--shot FILE.png]
// --open NAME opens a window that no menu opens yet (skupnipostupci, evidenc, statpol:MBO,
// sudjelpac or osrac on the last visit);
// --keys presses the keys once the window is up; an entry 'TEXT types the text where
// the focus is, click:WINDOW.CONTROL clicks the middle of a control and menu:ITEM
// chooses a menu item of the window that came up last, answer:TEXT answers the next
// input box; --menu then
// chooses the named menu items of the active window; --shot then saves an image of
// the screen and ends, after --wait SECONDS when given (answers that arrive by polls).
#include "trying/trying.h"
#include "chart/statushzzo.h"
#include "core/state/sharedstate.h"
#include "insurance/statpol.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "procedures/evidenc.h"
#include "procedures/skupnipostupci.h"
#include "procedures/slucaj.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {
Qt::Key keyOf(const QString& name)
{
    static const QHash<QString, Qt::Key> keys = {{"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
                                                 {"F5", Qt::Key_F5},         {"F7", Qt::Key_F7},
                                                 {"F8", Qt::Key_F8},         {"Escape", Qt::Key_Escape},
                                                 {"F2", Qt::Key_F2},         {"F9", Qt::Key_F9},
                                                 {"Return", Qt::Key_Return}, {"F1", Qt::Key_F1},
                                                 {"F12", Qt::Key_F12},       {"Tab", Qt::Key_Tab}};
    return keys.value(name, Qt::Key_unknown);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, shot;
    QStringList keys, menus;
    QString open;
    int waitSeconds = 0;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--shot" && i + 1 < args.size()) shot = args[++i];
        else if (args[i] == "--keys" && i + 1 < args.size()) keys = args[++i].split(',', Qt::SkipEmptyParts);
        else if (args[i] == "--menu" && i + 1 < args.size()) menus = args[++i].split(',', Qt::SkipEmptyParts);
        else if (args[i] == "--open" && i + 1 < args.size()) open = args[++i];
        else if (args[i] == "--wait" && i + 1 < args.size()) waitSeconds = args[++i].toInt();
        else folder = args[i];
    }
    if (!shot.isEmpty()) shot = QFileInfo(shot).absoluteFilePath();
    if (!trying::openProgramFolder(folder)) return 1;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    // Windows that no menu of the main window opens yet.
    if (open == "skupnipostupci") ui::openFrom(w, ui::window<procedures::skupnipostupci>());
    if (open == "evidenc") ui::openFrom(w, ui::window<procedures::evidenc>());
    if ((open == "sudjelpac" || open == "osrac") && w->data()->findLast("Prezime <> ''")) {
        w->ucitpodpac();
        ui::openFrom(w, ui::windowByName(open));
    }
    // statpol:MBO hands over the register's patient of that MBO, as an opener would.
    if (open.startsWith("statpol:")) {
        const QString mbo = open.section(':', 1);
        db::Database pelko("Pelko.mdb");
        const auto rows = pelko.rows("SELECT Prezime, Ime, DatRodj FROM Popis WHERE MB = ?", {mbo});
        auto* s = ui::window<insurance::statpol>();
        if (!rows.empty())
            s->handOver(mbo, rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toDate().toString("dd.MM.yyyy"));
        else
            s->handOver(mbo, {}, {}, {});
        ui::openFrom(w, s);
    }
    // Until the chart exists, the cases shown are those of the patient named by
    // "--open slucaj=ID", or else of the visit's patient; "--open statusslucajeva=BR"
    // first goes to that visit.
    QString chartPatient = open.section('=', 1);
    open = open.section('=', 0, 0);
    if (open == "statusslucajeva" && !chartPatient.isEmpty()) {
        w->data()->setBookmark(chartPatient.toLongLong());
        w->ucitpodpac();
        chartPatient.clear();
    }
    if (!chartPatient.isEmpty() || !ui::windowKnown("karton")) procedures::setChartPatientSource([w, chartPatient] {
        return chartPatient.isEmpty() ? w->ctl("Label2(3)")->property("text").toString() : chartPatient;
    });
    if (open == "slucaj" || open == "statusslucajeva") ui::openFrom(w, ui::windowByName(open));
    QTimer::singleShot(800, w, [w, keys, menus, shot, open, waitSeconds] {
        for (const QString& k : keys) {
            QCoreApplication::processEvents();
            // The focused control of the window that came up last, whether or not the
            // window system has made it active yet.
            QWidget* top = ui::activeProgramWindow() ? static_cast<QWidget*>(ui::activeProgramWindow()) : w;
            QWidget* target = top->focusWidget() ? top->focusWidget() : top;
            if (k.startsWith("click:")) {
                const QString window = k.mid(6).section('.', 0, 0), control = k.section('.', 1);
                ui::Window* owner = ui::loadedWindow(window);
                if (QWidget* c = owner ? owner->findChild<QWidget*>(control) : nullptr) {
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) c = area->viewport();
                    const QPointF at = c->rect().center();
                    QMouseEvent press(QEvent::MouseButtonPress, at, c->mapToGlobal(at), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    QMouseEvent release(QEvent::MouseButtonRelease, at, c->mapToGlobal(at), Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(c, &press);
                    QCoreApplication::sendEvent(c, &release);
                }
                continue;
            }
            if (k.startsWith("tab:")) {  // tab:WINDOW.CONTROL=N makes tab N of a tab widget current
                ui::Window* owner = ui::loadedWindow(k.mid(4).section('.', 0, 0));
                if (auto* t = owner ? owner->findChild<QTabWidget*>(k.section('.', 1).section('=', 0, 0)) : nullptr)
                    t->setCurrentIndex(k.section('=', 1).toInt());
                continue;
            }
            if (k.startsWith("answer:")) {  // the next input box that comes up gets this answer
                const QString answer = k.mid(7);
                auto* poll = new QTimer(w);
                QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
                    if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                        box->setTextValue(answer);
                        box->accept();
                        poll->deleteLater();
                    }
                });
                poll->start(200);
                continue;
            }
            if (k.startsWith("menu:")) {  // a menu item of the window that came up last
                if (auto* a = top->findChild<QAction*>(k.mid(5))) a->trigger();
                continue;
            }
            const bool text = k.startsWith('\'');
            const QString chars = text ? k.mid(1) : QString(QChar(0));
            for (QChar ch : chars) {
                QKeyEvent press(QEvent::KeyPress, text ? Qt::Key_unknown : keyOf(k), Qt::NoModifier,
                                text ? QString(ch) : QString());
                QKeyEvent release(QEvent::KeyRelease, text ? Qt::Key_unknown : keyOf(k), Qt::NoModifier,
                                  text ? QString(ch) : QString());
                QCoreApplication::sendEvent(target, &press);
                QCoreApplication::sendEvent(target, &release);
            }
        }
        // --open NAME+ opens a registered window after the keys, for the patient they chose.
        if (open.endsWith('+')) {
            w->ucitpodpac();
            ui::Window* t = ui::windowByName(open.chopped(1));
            // The insurer's dental status is shown for the visit's patient, as the chart hands it over.
            if (auto* s = dynamic_cast<chart::statushzzo*>(t)) {
                const auto& patient = core::state().patientData;
                s->setOpener(w);
                s->showFor(patient[1].toString(), patient[2].toString(), w->ctl("Label2(3)")->property("text").toString());
            } else if (t) {
                ui::openFrom(w, t);
            }
        }
        for (const QString& m : menus) {
            QWidget* active = ui::activeProgramWindow() ? ui::activeProgramWindow() : static_cast<QWidget*>(w);
            if (auto* item = active->findChild<QAction*>(m)) item->trigger();
        }
        if (shot.isEmpty()) return;
        QTimer::singleShot(waitSeconds * 1000, w, [w, shot] { trying::saveScreenAndQuit(w, shot); });
    });
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
