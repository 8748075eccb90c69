/*
 * Opens a program folder for the trying tools and ends a run with a screen image.
 * openProgramFolder changes the working directory, has app::openProgramFolder prepare the
 * databases, loads the practice data and then registers the windows, and the tools call it before
 * they ask for any window. saveScreenAndQuit only schedules its work, so nothing happens until the
 * caller's event loop runs.
 */
#include "trying/trying.h"

#include "app/allschemas.h"
#include "app/installwindows.h"
#include "app/programfolder.h"
#include "core/loaders/practicedata_loader.h"
#include "platform/schema/schema.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace trying {

bool openProgramFolder(const QString& folder)
{
    // An empty FOLDER keeps the current directory, so the tools can also be started inside a
    // program folder.
    if (!folder.isEmpty() && !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return false;
    }
    // A folder without the program's databases gets the demo practice, as the
    // program makes it for a new practice.
    if (!app::openProgramFolder()) return false;
    try {
        core::loadPracticeData();
    } catch (const std::exception& e) {
        // A loading failure is shown in a message box, and the windows are then never installed.
        QMessageBox::critical(nullptr, "Pelko", QString::fromUtf8(e.what()));
        return false;
    }
    app::installWindows();
    return true;
}

void saveScreenAndQuit(QObject* context, const QString& file)
{
    // The timer is bound to context, so if that object is destroyed first the image is never taken
    // and the program does not quit. grabWindow(0) takes the whole primary screen, not just a
    // program window.
    QTimer::singleShot(500, context, [file] {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        std::printf("%s %s\n", screen.save(file) ? "saved" : "could not save", qPrintable(file));
        if (ui::activeProgramWindow())
            std::printf("active window: %s\n", qPrintable(ui::activeProgramWindow()->windowTitle()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace trying
