// The program's entry point. The program folder is the current folder: every
// database and file is addressed relative to it.
#include "app/allschemas.h"
#include "app/demopractice.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
// The plain main frame shown until the start window takes its place. Its close
// button ends the program.
class okvir : public ui::Window {
public:
    okvir() : ui::Window("okvir")
    {
        setWindowTitle("Pelko");
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(new QLabel("Pelko", this), 0, Qt::AlignCenter);
        resize(1024, 700);
    }

protected:
    bool onCloseRequest() override { return true; }
};
}  // namespace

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
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Pelko", QString::fromUtf8(e.what()));
        return 1;
    }
    ui::window<okvir>()->showWindow();
    const int result = app.exec();
    ui::destroyAllWindows();
    return result;
}
