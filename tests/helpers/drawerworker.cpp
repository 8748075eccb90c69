// A second workstation for the tests: activates the drawer window in a program
// folder again and again, as the drawer window and the group invoice do.
//   drawerworker FOLDER TAG COUNT
// Activation i is printed as "<i> <rows in the drawers afterwards>".
#include "app/allschemas.h"
#include "invoices/ladica.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

// No box may wait for a user here: what would be shown goes to standard error, and
// the run fails.
class Unattended : public ui::DialogService {
public:
    ui::Answer message(const QString& text, const ui::MessageOptions&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++shown;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int shown = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: drawerworker FOLDER TAG COUNT\n");
        return 1;
    }
    const int count = args[3].toInt();
    app::declareAllTables();
    Unattended dialogs;
    ui::setDialogs(&dialogs);
    try {
        auto* drawers = ui::window<invoices::ladica>();
        for (int i = 0; i < count; ++i) {
            drawers->activate();
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            std::printf("%d %lld\n", i, pelko.scalar(QStringLiteral("SELECT count(*) FROM Ladice")).toInt());
        }
        ui::destroyAllWindows();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::fflush(stdout);
    return dialogs.shown > 0 ? 3 : 0;
}
