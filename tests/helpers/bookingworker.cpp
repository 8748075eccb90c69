// A second workstation for the tests: opens the appointment book on its opening
// page, types a name into one slot and goes back, which saves the page.
//   bookingworker FOLDER TAG SLOT
// The name is "W<TAG>". The slot's stored text is printed as "0 <text>". A dialog
// shown on the way is printed to standard error and makes the exit code 2.
#include "app/allschemas.h"
#include "helpers/printeddialogs.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "referrals/booking.h"
#include "referrals/naruc.h"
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
        std::fprintf(stderr, "usage: bookingworker FOLDER TAG SLOT\n");
        return 1;
    }
    const QString name = "W" + args[2];
    const int slot = args[3].toInt();
    testsupport::PrintedDialogs dialogs;
    ui::setDialogs(&dialogs);
    app::declareAllTables();
    referrals::installBooking();
    auto* book = static_cast<referrals::naruc*>(ui::windowByName(QStringLiteral("naruc")));
    book->showWindow();
    const QDate day = book->shownDay();
    testsupport::typeInto(book, QStringLiteral("Text1(%1)").arg(slot), name);
    testsupport::pressKey(book, Qt::Key_Escape);
    const QString field = QStringLiteral("N%1").arg(slot, 2, 10, QLatin1Char('0'));
    std::printf("0 %s\n", qPrintable(db::Database("Pelko.mdb")
                                         .scalar("SELECT " + field + " FROM Narucivanje WHERE Datum = ?", {day})
                                         .toString()));
    std::fflush(stdout);
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    return dialogs.shown ? 2 : 0;
}
