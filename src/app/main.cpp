// The program's entry point. The program folder is the current folder: every
// database and file is addressed relative to it.
#include "app/allschemas.h"
#include "app/demopractice.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "core/loaders/codelists_loader.h"
#include "core/loaders/practicedata_loader.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelko");
    // Whether this is the doctor's computer is decided once, from where the program folder lies.
    paths::decideMainComputer();
    try {
        app::declareAllTables();
        const bool newFolder = !QFile::exists(QStringLiteral("Pelko.mdb"));
        schema::ensureAll();
        if (newFolder) app::fillDemoPractice();
        // What the start window will do before it hands over to the main window.
        core::loadCodeLists();
        core::loadPracticeData();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Pelko", QString::fromUtf8(e.what()));
        return 1;
    }
    // Until the start window with its password exists, the program opens on the main window.
    ui::window<reception::prijem>()->showWindow();
    const int result = app.exec();
    ui::destroyAllWindows();
    return result;
}
