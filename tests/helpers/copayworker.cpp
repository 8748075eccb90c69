// A second workstation for the tests: enters co-payments in the co-payment window
// of a program folder, opened from the main window on visit 1, as a nurse does.
//   copayworker FOLDER TAG COUNT
// Entry i gets surname "W<TAG>" and procedure "<TAG>-<i>", so that a test can tell
// whose every row is. The ID of each stored row is printed as "<i> <ID>".
//   copayworker FOLDER TAG COUNT policy VISIT
// asks for the policy of the patient of visit row VISIT COUNT times, through the
// companion on the folder's channel, polling until the answer shows, and prints
// each status line as "<i> <text>".
// A dialog shown on the way is printed to standard error and makes the exit code 2.
#include "app/allschemas.h"
#include "core/state/sharedstate.h"
#include "core/companion/channel.h"
#include "insurance/sudjelpac.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "helpers/printeddialogs.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <cstdio>


int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool policy = args.size() == 6 && args[4] == "policy";
    if ((args.size() != 4 && !policy) || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: copayworker FOLDER TAG COUNT\n");
        return 1;
    }
    const QString tag = args[2];
    const int count = args[3].toInt();
    testsupport::PrintedDialogs dialogs;
    ui::setDialogs(&dialogs);
    app::declareAllTables();
    insurance::installCoPaymentWindow();
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    if (!main->data()->setBookmark(1)) std::fprintf(stderr, "no visit 1\n");
    auto* w = ui::window<insurance::sudjelpac>();
    if (policy) {
        core::companion::setChannelNames(QDir(args[1]).filePath("KovraReceive-" + tag),
                                         QDir(args[1]).filePath("KovraMainForm"));
        core::state().anyConnectPresent = true;
        if (!main->data()->setBookmark(args[5].toLongLong())) std::fprintf(stderr, "no visit %s\n", qPrintable(args[5]));
        main->ucitpodpac();
        ui::openFrom(main, w);
        auto* status = w->ctl<QLabel>("Label3");
        for (int i = 0; i < count; ++i) {
            testsupport::press(w, "Command3(0)");
            // The timer's ticks, closer together.
            for (int tick = 0; tick < 600 && status->text().isEmpty(); ++tick) {
                QThread::msleep(50);
                QCoreApplication::processEvents();
                w->provjerapolice();
            }
            std::printf("%d %s\n", i, qPrintable(status->text()));
        }
    }
    for (int i = 0; i < count && !policy; ++i) {
        ui::openFrom(main, w);
        testsupport::typeInto(w, "Text1(0)", "W" + tag);
        testsupport::typeInto(w, "Text1(7)", tag + '-' + QString::number(i));
        testsupport::press(w, "Command1");
        if (w->isVisible()) std::fprintf(stderr, "entry %d not stored\n", i);
        std::printf("%d %lld\n", i, w->data()->value(QStringLiteral("ID")).toInt());
    }
    std::fflush(stdout);
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    return dialogs.shown ? 2 : 0;
}
