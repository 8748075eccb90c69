// A second workstation for the tests: starts visits in the main window of a
// program folder, as a receptionist does, and writes a patient into each as a
// patient chooser does.
//   visitworker FOLDER TAG COUNT
// Visit i gets surname "W<TAG>", patient ID "<TAG>-<i>" and the same text as its
// diagnosis, so that a test can tell whether every visit was stored whole. Each
// visit's Br is printed as "<i> <Br>". A dialog shown on the way is printed to
// standard error and makes the exit code 2.
#include "app/allschemas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "helpers/printeddialogs.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDir>
#include <cstdio>


int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: visitworker FOLDER TAG COUNT\n");
        return 1;
    }
    const QString tag = args[2];
    const int count = args[3].toInt();
    testsupport::PrintedDialogs dialogs;
    ui::setDialogs(&dialogs);
    app::declareAllTables();
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    const auto set = [w](const char* control, const QString& v) { w->ctl(QLatin1String(control))->setProperty("text", v); };
    for (int i = 0; i < count; ++i) {
        testsupport::pressKey(w, Qt::Key_F5);
        const QString id = tag + '-' + QString::number(i);
        set("Label2(0)", "W" + tag);
        set("Label2(1)", "IVAN");
        set("Label2(2)", "04.05.1980");
        set("Label2(3)", id);
        set("Text4(0)", "07.03.17");
        set("Text4(1)", "10:15:00");
        set("Text6", id);
        if (!w->data()->updateRecord()) std::fprintf(stderr, "visit %d not written\n", i);
        std::printf("%d %lld\n", i, w->currentBr());
    }
    std::fflush(stdout);
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    return dialogs.shown ? 2 : 0;
}
