// The program's entry point. The program folder is the current folder: every
// database and file is addressed relative to it.
#include "app/installwindows.h"
#include "app/programfolder.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/startduties.h"
#include "startup/start.h"

#include <QApplication>


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelko");
    // Health data: the practice's files are the owner's and the workstations' group's.
    paths::restrictNewFiles();
    // Whether this is the doctor's computer is decided once, from where the program folder lies.
    paths::decideMainComputer();
    // This run is the practice's working day: the main window does the day's duties.
    reception::setDayDutiesEnabled(true);
    // The start window runs the start-up before the user can act; it makes the
    // missing databases right after it has made sure that no other copy runs here.
    startup::start::setFolderPreparation(&app::openProgramFolder);
    // The start window opens the main window and the rest by their names.
    app::installWindows();
    if (ui::window<startup::start>()->outcome() == startup::Step::EndProgram) {
        ui::destroyAllWindows();
        return 0;
    }
    const int result = app.exec();
    ui::destroyAllWindows();
    return result;
}
