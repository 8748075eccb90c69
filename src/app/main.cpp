// The program's entry point. The program folder is the current folder: every
// database and file is addressed relative to it.
#include "app/allschemas.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelko");
    // Whether this is the doctor's computer is decided once, from where the program folder lies.
    paths::decideMainComputer();
    try {
        app::declareAllTables();
        schema::ensureAll();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Pelko", QString::fromUtf8(e.what()));
        return 1;
    }
    QMainWindow frame;
    frame.setWindowTitle("Pelko");
    frame.setCentralWidget(new QLabel("Pelko"));
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
