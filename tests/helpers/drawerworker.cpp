// A second workstation for the tests, in a program folder:
//   drawerworker FOLDER TAG COUNT
// activates the drawer window again and again, as the drawer window and the group
// invoice do; activation i is printed as "<i> <rows in the drawers afterwards>".
//   drawerworker FOLDER TAG COUNT invoice
// stores COUNT group invoices of the business year 2017, invoice i under the month
// mark of month i + 1 (TAG "B": month i + 21); it is printed as "<i> <number>".
//   drawerworker FOLDER TAG COUNT group
// makes COUNT group invoices under the same marks as a user does, up to 95 kuna
// each, with the insurer's file "DTP_4567<n>.P17" (n 1000 + i, TAG "B": 2000 + i).
// Run i waits, once its items are chosen, until the other workstation has chosen
// its own too, so that both choose the same items; items billed meanwhile make it
// choose again. Printed as "<i> <number>", "<i> 0" when nothing was left to bill.
#include "app/allschemas.h"
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/groupinvoice.h"
#include "invoices/groupinvoicefile.h"
#include "invoices/ladica.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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

QString monthMark(const QString& tag, int i)
{
    return QStringLiteral("%1").arg(i + 1 + (tag == QLatin1String("B") ? 20 : 0), 2, 10, QChar('0')) +
           QStringLiteral("2017");
}

int groupRuns(const QString& tag, int count)
{
    core::PracticeData& practice = core::state().practiceData;
    practice[core::PracticeData::PracticeCode] = QStringLiteral("0123456789");
    practice[core::PracticeData::DoctorCode] = QStringLiteral("1234567");
    const QString other = tag == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < count; ++i) {
        invoices::GroupInvoiceRun run;
        run.monthMark = monthMark(tag, i);
        run.choice = QStringLiteral("1");
        run.year = 2017;
        run.settlementDate = QDate(2017, 3, 1);
        run.typedSequence = run.sequence = QString::number((tag == QLatin1String("B") ? 2000 : 1000) + i);
        run.fileName = QStringLiteral("DTP_") +
                       invoices::files::insurerInvoiceFileName(practice.text(13), run.sequence, QStringLiteral("17"));
        bool stored = false;
        for (int attempt = 0; !stored && attempt < 100; ++attempt) {
            const invoices::GroupSelection chosen = invoices::selectGroupInvoiceItems(pelko, run.monthMark, 95);
            if (attempt == 0) {
                QFile(QStringLiteral("chosen-%1-%2").arg(tag).arg(i)).open(QIODevice::WriteOnly);
                QElapsedTimer waited;
                waited.start();
                while (!QFile::exists(QStringLiteral("chosen-%1-%2").arg(other).arg(i)) && waited.elapsed() < 60000)
                    QThread::msleep(2);
            }
            if (chosen.items.empty())
                break;
            run.items = chosen.items;
            run.total = chosen.total;
            stored = invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1"));
        }
        QString why;
        if (stored && invoices::writeGroupDtpInvoiceFile(run, practice, &why).isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 2;
        }
        std::printf("%d %d\n", i, stored ? run.number : 0);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: drawerworker FOLDER TAG COUNT [invoice|group]\n");
        return 1;
    }
    const int count = args[3].toInt();
    app::declareAllTables();
    Unattended dialogs;
    ui::setDialogs(&dialogs);
    try {
        if (args.size() > 4 && args[4] == QLatin1String("group"))
            return groupRuns(args[2], count);
        if (args.size() > 4 && args[4] == QLatin1String("invoice")) {
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            for (int i = 0; i < count; ++i) {
                invoices::GroupInvoiceRun run;
                run.monthMark = monthMark(args[2], i);
                run.year = 2017;
                run.settlementDate = QDate(2017, 3, 1);
                // Items the other workstation billed meanwhile: chosen again, as the user would.
                do
                    run.items = invoices::selectGroupInvoiceItems(pelko, run.monthMark, 50).items;
                while (!invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1")));
                std::printf("%d %d\n", i, run.number);
            }
            std::fflush(stdout);
            return 0;
        }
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
