// The exit of the program from the main window, and its local archive.
#include "reception/prijem_exit.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "reception/prijem.h"
#include "startup/localarchive.h"
#include "startup/start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

namespace reception {

namespace {
// An archive whose last change lies more than this many whole days before today's midnight is due.
constexpr int archiveAgeDays = 29;
}  // namespace

static void runExit(prijem& w);

UnclosedVisits unclosedVisits(db::Database& pelko, const QDate& today)
{
    UnclosedVisits out;
    // The last five characters of Datum are compared with the month and two-digit year of today,
    // so only visits of the current month that are not closed are counted.
    const auto rows = pelko.rows(QStringLiteral("SELECT Br, Datum, Prezime, Ime FROM Pelko "
                                                "WHERE right(Datum, 5) = ? AND CezihKrajPregleda = 0 ORDER BY Br"),
                                 {fmt::formatDate(today, u"MM.yy")});
    // Each visit gives one line, "Br  Datum  Prezime Ime", and adds one to the count.
    for (const auto& r : rows) {
        out.list += r[0].toString() + QStringLiteral("  ") + r[1].toString() + QStringLiteral("  ") +
                    r[2].toString() + u' ' + r[3].toString() + u'\n';
        ++out.count;
    }
    return out;
}

void trimBlankSurnames(db::Database& pelko)
{
    db::Transaction tx(pelko);
    // Only surnames that begin with a space are touched, and trim removes spaces from both ends of
    // them.
    pelko.exec(QStringLiteral("UPDATE Popis SET Prezime = trim(Prezime, ' ') WHERE substr(Prezime, 1, 1) = ' '"));
    tx.commit();
}

bool archiveDue(const QString& archivePath, const QDate& today)
{
    const QFileInfo f(archivePath);
    if (!f.exists()) return true;
    // The difference is positive when the file was last changed before today's midnight.
    const qint64 seconds = f.lastModified().secsTo(QDateTime(today, QTime(0, 0)));
    // Last changed 30 days before midnight: 2,592,000 s > 29 × 86,400 = 2,505,600, so the archive
    // is due. Exactly 29 days is equal, so it is not due.
    return seconds > qint64(archiveAgeDays) * 86400;
}

bool makeLocalArchive(const QString& archivePath)
{
    QProgressDialog progress(QStringLiteral("Izrada arhive podataka na lokalnom disku - molim pričekajte..."), QString(),
                             0, 0);
    progress.setWindowTitle(QStringLiteral("Pelko"));
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();
    // Lets the busy dialog paint before the blocking archive call. The range 0–0 shows it as busy,
    // and the empty cancel text leaves it without a cancel button.
    QApplication::processEvents();
    const bool made = startup::makeLocalArchive(archivePath);
    progress.close();
    return made;
}

void exitProgram(prijem& w)
{
    try {
        runExit(w);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

void runExit(prijem& w)
{
    // The visit being edited is written first, so that a closed mark or any other
    // edit is neither lost nor counted as unclosed.
    if (w.data()->isOpen() && !w.storeVisit()) return;
    const QDate today = pclock::today();
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const UnclosedVisits open = unclosedVisits(pelko, today);
        // Cancel writes the list of unclosed visits to Temp.txt in the working directory and opens
        // it. The exit then stops. If the file cannot be opened, nothing is shown.
        if (open.count > 0 &&
            !ui::confirm(QStringLiteral("Broj nezavršenih posjeta u tekućem mjesecu: ") + QString::number(open.count) +
                             QStringLiteral("\nMolim obvezno zaključiti sve posjete do kraja mjeseca!!!\n"
                                            "Želite li ipak izići iz programa?\n"
                                            "Ako želite prikaz nezaključenih posjeta kliknite na Cancel."),
                         QStringLiteral("Nezaključene posjete"))) {
            QFile f(QStringLiteral("Temp.txt"));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                f.write((QStringLiteral("Prikaz nezaključenih posjeta u tekućem mjesecu\n\n") + open.list + u'\n')
                            .toUtf8());
                f.close();
                ui::launcher().openDocument(QDir::current().filePath(QStringLiteral("Temp.txt")));
            }
            return;
        }
        // Surnames are trimmed on Wednesdays only.
        if (today.dayOfWeek() == Qt::Wednesday) trimBlankSurnames(pelko);
    }
    {
        db::Database kovra(QStringLiteral("kovradb.mdb"));
        // Sets izlaz to -1 on the first row of Prilagodba.
        kovra.exec(QStringLiteral("UPDATE Prilagodba SET izlaz = -1 WHERE rowid = (SELECT min(rowid) FROM Prilagodba)"));
    }
    const QString archive = startup::localArchivePath(std::nullopt);
    if (archiveDue(archive, today)) {
        ui::msg(QStringLiteral("Prošlo je više od 30 dana od kreiranja cjelokupne arhive podataka na lokalnom disku.\n"
                               "Program će napraviti novu arhivu (može potrajati 50-60 sekundi!)"));
        // Whether an archive already existed is recorded before the attempt, so the warning can
        // say if the previous archive was kept.
        const bool hadArchive = QFile::exists(archive);
        if (!makeLocalArchive(archive))
            ui::msg(hadArchive ? QStringLiteral("Nova arhiva podataka na lokalnom disku nije napravljena.\n"
                                                "Prethodna arhiva je sačuvana.")
                               : QStringLiteral("Arhiva podataka na lokalnom disku nije napravljena."),
                    {}, ui::Icon::Warning);
    } else if (QFileInfo(QStringLiteral("Gostrel.exe")).isFile()) {
        ui::launcher().start(QDir::current().filePath(QStringLiteral("Gostrel.exe")));
    }
    // Reached on every path that did not stop earlier, whether or not the archive was made.
    startup::endProgramNow();
}

}  // namespace reception
