// Opens the non-standard procedures window in a program folder (for example a
// synthetic practice), for trying it by hand:
//   tryizvanstand FOLDER [--rows N] [--page 0|1] [--shot FILE.png]
//                 [--pdf FILE.pdf --from dd.MM.yyyy --to dd.MM.yyyy]
// --rows adds N register rows over the last year when the register is empty; the
// first patient of the register is the current patient. --shot saves an image of
// the screen with the window on the chosen page and ends; --pdf prints the period
// report to the built-in PDF printer into that file and ends.
#include "app/allschemas.h"
#include "core/loaders/catalogue_loader.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/schema/schema.h"
#include "platform/ui/registry.h"
#include "procedures/izvanstand.h"
#include "procedures/nonstandardreport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

// Does nothing when IzvanstandPostupci already has rows, so running again adds no copies; n of 0
// inserts nothing.
void addRows(int n)
{
    db::Database d("Pelko.mdb");
    if (d.scalar("SELECT COUNT(*) FROM IzvanstandPostupci").toInt() > 0) return;
    const auto patients = d.rows("SELECT ID, Prezime, Ime, DatRodj, MB FROM Popis ORDER BY ID LIMIT 500");
    if (patients.empty()) return;
    // Postupak1 uses only the first five texts; Postupak2 and Postupak3 can also get the empty
    // sixth one.
    const char* const texts[] = {"Izbjeljivanje zuba 11 i 21", "Estetska ljuskica 12", "Keramička krunica 36",
                                 "Inlay kompozitni 46", "Bezmetalna keramička krunica na implantatu 24 s individualnom nadogradnjom i privremenim radom",
                                 ""};
    db::Transaction tx(d);
    const QDate first = pclock::today().addYears(-1);
    for (int i = 0; i < n; ++i) {
        // Patients are taken seven apart in ID order and wrap around. With 500 patients, rows 0, 1
        // and 2 use patients 0, 7 and 14.
        const auto& p = patients[size_t(i * 7 % int(patients.size()))];
        d.exec("INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
               "Postupak3, Postupak4, Postupak5, Iznos) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?)",
               {p[0], fmt::isoDate(first.addDays(i * 365 / std::max(1, n))), p[1], p[2], p[3], p[4], texts[i % 5],
                texts[(i + 2) % 6], texts[(i + 5) % 6], 80.0 + 25 * (i % 9)});
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, shot, pdf;
    QDate from, to;
    int rows = 0, page = 0;
    const QStringList args = app.arguments().mid(1);
    // Any word that is not an option becomes the folder, and the last such word wins; an option
    // with no value after it is also taken as the folder.
    for (int i = 0; i < args.size(); ++i) {
        // Paths are made absolute before the directory changes, so relative paths count from where
        // the tool was started.
        if (args[i] == "--shot" && i + 1 < args.size()) shot = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--pdf" && i + 1 < args.size()) pdf = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--from" && i + 1 < args.size()) from = QDate::fromString(args[++i], "dd.MM.yyyy");
        else if (args[i] == "--to" && i + 1 < args.size()) to = QDate::fromString(args[++i], "dd.MM.yyyy");
        else if (args[i] == "--rows" && i + 1 < args.size()) rows = args[++i].toInt();
        else if (args[i] == "--page" && i + 1 < args.size()) page = args[++i].toInt();
        else folder = args[i];
    }
    if (!folder.isEmpty() && !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return 1;
    }
    app::declareAllTables();
    // The tables must be declared and created before addRows and the patient query read them.
    schema::ensureAll();
    addRows(rows);
    {
        db::Database d("Pelko.mdb");
        const auto p = d.rows("SELECT ID, Prezime, Ime, DatRodj, MB FROM Popis ORDER BY ID LIMIT 1");
        if (!p.empty()) {
            auto& pd = core::state().patientData;
            // Slots 0 to 3 and 5 of the patient data get ID, surname, name, birth date and MB;
            // slot 4 is left as it was.
            pd[0] = p[0][0];
            pd[1] = p[0][1];
            pd[2] = p[0][2];
            pd[3] = p[0][3];
            pd[5] = p[0][4];
        }
    }
    procedures::installNonStandardHooks();
    // The hooks and the DTP table are in place before the window is first created.
    core::loadDtpTable();
    auto* w = ui::window<procedures::izvanstand>();

    // In PDF mode the window is never shown: the report goes to the built-in printer's file and
    // the exit code reports whether it was written.
    if (!pdf.isEmpty()) {
        print::selectPrinterByName(print::PdfPrinter::builtInName());
        if (auto* p = print::PrinterHub::instance().pdfPrinter()) {
            p->setOutputFile(pdf);
            p->setShowWhenDone(false);
        }
        db::Database d("Pelko.mdb");
        const auto found = procedures::nonStandardRows(d, from, to);
        procedures::drawNonStandardReport(print::currentPrinter(), found, from, to);
        const print::PrintStatus status = print::endDocumentAndReturn();
        std::printf("%zu rows, %s\n", found.size(), status ? "written" : qPrintable(status.message));
        ui::destroyAllWindows();
        return status ? 0 : 1;
    }

    w->showWindow();
    // page picks the tab of SSTab1 that shows first.
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(page);
    if (!shot.isEmpty()) {
        // Waits 800 ms after the window is shown so it has been drawn before the screen is taken.
        QTimer::singleShot(800, w, [shot] {
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            std::printf("%s %s\n", screen.save(shot) ? "saved" : "could not save", qPrintable(shot));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
