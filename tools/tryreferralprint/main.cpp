// Prints the referrals of a program folder (for example a synthetic practice) to the
// built-in PDF printer, as a user does, for looking at the pages:
//   tryreferralprint FOLDER OUTDIR [--shot FILE.png]
// The main window goes one visit back and opens the e-referral window, which picks
// an activity, an institution, two procedures and a kind and prints the referral
// ("UpE.pdf"); it runs the analysis of issued referrals from 2017 to today
// (Temp.rtx). Then the paper-referral window is opened for the visit's patient as
// the chart opens it; it picks an activity, an institution, a kind and two
// procedures and prints the form ("Up.pdf") and both white referrals
// ("UpBijela.pdf", "UpLab.pdf"). --shot saves an image of the screen at the end.
#include "trying/trying.h"
#include "core/print/handover.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

// Answers the period of the analysis; every other box with OK.
class Answers : public ui::DialogService {
public:
    QStringList inputs;
    ui::Answer message(const QString& text, const ui::MessageOptions&) override
    {
        std::printf("message: %s\n", qPrintable(text));
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override
    {
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

void doubleClickRow(ui::Window* w, const QString& grid, int row, int column = 1)
{
    if (auto* g = w->findChild<ui::DataGrid*>(grid)) g->doubleClickCell(row, column);
    QCoreApplication::processEvents();
}

void press(ui::Window* w, const QString& button)
{
    if (auto* b = w->findChild<QPushButton*>(button)) b->click();
    QCoreApplication::processEvents();
}

void menu(ui::Window* w, const QString& item)
{
    if (auto* a = w->findChild<QAction*>(item)) a->trigger();
    QCoreApplication::processEvents();
}

void printTo(const QString& file, ui::Window* w, const QString& item)
{
    if (auto* pdf = print::PrinterHub::instance().pdfPrinter()) {
        pdf->setOutputFile(file);
        pdf->setShowWhenDone(false);
    }
    menu(w, item);
    std::printf("%s -> %s\n", qPrintable(item), qPrintable(file));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, out, shot;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--shot" && i + 1 < args.size()) shot = QFileInfo(args[++i]).absoluteFilePath();
        else if (folder.isEmpty()) folder = args[i];
        else out = QFileInfo(args[i]).absoluteFilePath();
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: tryreferralprint FOLDER OUTDIR [--shot FILE.png]\n");
        return 2;
    }
    QDir().mkpath(out);
    if (!trying::openProgramFolder(folder)) return 1;
    static Answers answers;
    ui::setDialogs(&answers);
    print::setPdfSwitchReader([] { return true; });
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    QTimer::singleShot(800, w, [w, out, shot] {
        QWidget* target = w->focusWidget() ? w->focusWidget() : static_cast<QWidget*>(w);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
        QCoreApplication::processEvents();
        auto& pd = core::state().patientData;
        if (pd.sex().isEmpty()) pd[core::PatientData::Sex] = QStringLiteral("Ž");
        if (auto* link = w->findChild<ui::LinkLabel*>("al2(23)")) link->click();
        QCoreApplication::processEvents();
        if (ui::Window* e = ui::loadedWindow("skzuputn")) {
            doubleClickRow(e, "DBGrid2", 0);
            press(e, "Command2(1)");
            doubleClickRow(e, "DBGrid1", 1);
            e->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
            for (int r : {0, 1}) doubleClickRow(e, "DBGrid6", r);
            if (auto* kind = e->findChild<QComboBox*>("Combo2")) kind->setCurrentIndex(7);
            if (e->findChild<QLineEdit*>("Text1(4)")->text().isEmpty())
                e->findChild<QLineEdit*>("Text1(4)")->setText("K04.0");
            e->findChild<QLineEdit*>("Text1(6)")->setText(
                "Bolovi u donjoj čeljusti desno unatrag tri tjedna, oteklina i povišena temperatura; "
                "molim procjenu i daljnje liječenje.");
            printTo(out + "/UpE.pdf", e, "ispisuputn");
            const QDate today = pclock::today();
            answers.inputs = {QStringLiteral("01.01.2017"), fmt::shortDate(today)};
            menu(e, "pregianup");
            std::printf("Temp.rtx in %s\n", qPrintable(QDir::currentPath()));
            menu(e, "povr");
        }
        // The chart's hand-over.
        if (ui::Window* p = ui::windowByName("uputnica")) {
            core::state().chooserReturnCode = 6;
            p->showWindow();
            p->findChild<QLabel*>("Label9")->setText(core::state().patientData.patientId().toString());
            p->findChild<QLineEdit*>("Text1(4)")->setText("K04.0");
            w->hideWindow();
            doubleClickRow(p, "DBGrid1", 0);
            press(p, "Command2(1)");
            doubleClickRow(p, "DBGrid1", 0, 2);
            if (auto* kind = p->findChild<QComboBox*>("combo1")) {
                kind->setCurrentIndex(0);
                emit kind->activated(0);
            }
            for (int r : {0, 1}) doubleClickRow(p, "DBGrid2", r);
            p->findChild<QLineEdit*>("Text1(6)")->setText("Molim ortopantomogram i mišljenje o ekstrakciji 48.");
            p->findChild<QLineEdit*>("Text1(2)")->setText("Amoksicilin 3 x 500 mg, 7 dana");
            printTo(out + "/Up.pdf", p, "ispis");
            printTo(out + "/UpBijela.pdf", p, "bijelaskz");
            printTo(out + "/UpLab.pdf", p, "bijelalab");
        }
        if (shot.isEmpty()) {
            QCoreApplication::quit();
            return;
        }
        trying::saveScreenAndQuit(w, shot);
    });
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
