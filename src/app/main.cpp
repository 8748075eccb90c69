// The program's entry point. The program folder is the current folder: every
// database and file is addressed relative to it.
#include "app/programfolder.h"
#include "platform/db/error.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "core/loaders/codelists_loader.h"
#include "core/loaders/practicedata_loader.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QApplication>


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelko");
    // Whether this is the doctor's computer is decided once, from where the program folder lies.
    paths::decideMainComputer();
    if (!app::openProgramFolder()) return 1;
    try {
        // What the start window will do before it hands over to the main window.
        core::loadCodeLists();
        core::loadPracticeData();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Podatke ordinacije nije moguće učitati iz baza podataka u mapi programa.\n\n"
                               "Tehnički opis: ") +
                    e.message(),
                QStringLiteral("Pelko - pokretanje programa"), ui::Icon::Critical);
        return 1;
    }
    // Until the start window with its password exists, the program opens on the main window.
    ui::window<reception::prijem>()->showWindow();
    const int result = app.exec();
    ui::destroyAllWindows();
    return result;
}
