// Starts the main window in a program folder as the program does once the start-up
// password is accepted, for trying it by hand (for example on a synthetic practice):
//   tryprijem [FOLDER] [--keys PageUp,F7,...] [--menu item,...] [--shot FILE.png]
// --keys presses the keys once the window is up, --menu then chooses the named menu
// items of the active window; --shot then saves an image of the screen and ends.
#include "app/allschemas.h"
#include "platform/schema/schema.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {
Qt::Key keyOf(const QString& name)
{
    static const QHash<QString, Qt::Key> keys = {{"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
                                                 {"F5", Qt::Key_F5},         {"F7", Qt::Key_F7},
                                                 {"F8", Qt::Key_F8},         {"Escape", Qt::Key_Escape}};
    return keys.value(name, Qt::Key_unknown);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, shot;
    QStringList keys, menus;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--shot" && i + 1 < args.size()) shot = args[++i];
        else if (args[i] == "--keys" && i + 1 < args.size()) keys = args[++i].split(',', Qt::SkipEmptyParts);
        else if (args[i] == "--menu" && i + 1 < args.size()) menus = args[++i].split(',', Qt::SkipEmptyParts);
        else folder = args[i];
    }
    if (!shot.isEmpty()) shot = QFileInfo(shot).absoluteFilePath();
    if (!folder.isEmpty() && !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return 1;
    }
    try {
        app::declareAllTables();
        schema::ensureAll();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Pelko", QString::fromUtf8(e.what()));
        return 1;
    }
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    QTimer::singleShot(800, w, [w, keys, menus, shot] {
        for (const QString& k : keys) {
            QWidget* target = w->focusWidget() ? w->focusWidget() : static_cast<QWidget*>(w);
            QKeyEvent press(QEvent::KeyPress, keyOf(k), Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, keyOf(k), Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        }
        for (const QString& m : menus) {
            QWidget* active = ui::activeProgramWindow() ? ui::activeProgramWindow() : static_cast<QWidget*>(w);
            if (auto* item = active->findChild<QAction*>(m)) item->trigger();
        }
        if (shot.isEmpty()) return;
        QTimer::singleShot(500, w, [shot] {
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            std::printf("%s %s\n", screen.save(shot) ? "saved" : "could not save", qPrintable(shot));
            if (ui::activeProgramWindow())
                std::printf("active window: %s\n", qPrintable(ui::activeProgramWindow()->windowTitle()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
