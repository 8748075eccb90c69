/*
 * Runs the program's start-up as a fixed list of steps, each a plain function that takes the start
 * window and answers whether to go on. runStartSequence calls them in order, shows the message of
 * any exception a step throws and carries on, and stops at the first step that answers EndProgram.
 * The order matters: the check for a second copy comes before anything touches the databases, and
 * the window is shown only from the sixth step on, so an earlier step that needs it visible shows
 * it itself. The compaction tests take the date and the size as arguments, so they can be checked
 * for any day and any file.
 */
#include "startup/startsequence.h"

#include "core/loaders/codelists_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "startup/compaction.h"
#include "startup/computersettings.h"
#include "startup/localarchive.h"
#include "startup/markers.h"
#include "startup/singlecopy.h"
#include "startup/upgrades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>

namespace startup {

namespace {

// An empty optional means the built-in paths; tests set it through testing::setVpnClientPaths.
std::optional<QStringList>& vpnOverride()
{
    static std::optional<QStringList> p;
    return p;
}

// A marker is removed once seen; one that stays would ask again at every start.
void removeMarker(const QString& name)
{
    // A missing file is not an error; only a file that exists and cannot be removed is told to the
    // user.
    if (QFile::exists(name) && !QFile::remove(name))
        ui::msg(QStringLiteral("Datoteku %1 nije moguće obrisati. Molim javite se u Pelko.").arg(name), {},
                ui::Icon::Warning);
}

// QFileInfo gives 0 for a missing file, so a missing database is never large enough to be
// compacted.
qint64 fileSize(const QString& name) { return QFileInfo(name).size(); }

// The label is hidden again whatever the result; only Failed is told, and the answer is true just
// for Done, so any other result returns false without a word.
bool compactWithWaitLabel(start& w, const QString& fileName)
{
    w.showWaitLabel(true);
    const CompactionResult r = compactDatabase(fileName, pclock::now());
    w.showWaitLabel(false);
    if (r == CompactionResult::Failed)
        ui::msg(QStringLiteral("Kompaktiranje baze %1 nije uspjelo. Baza je ostala kakva je bila i program "
                               "nastavlja s radom.")
                    .arg(fileName),
                {}, ui::Icon::Warning);
    return r == CompactionResult::Done;
}

}  // namespace

// The companion database is due only on the 19th of a month and above 300,000,000 bytes, the main
// one only on the 23rd and above 100,000,000 bytes: a companion file of 350,000,000 bytes is due
// on the 19th and not on the 20th.
bool companionCompactionDue(const QDate& today, qint64 size) { return today.day() == 19 && size > 300000000; }
bool mainCompactionDue(const QDate& today, qint64 size) { return today.day() == 23 && size > 100000000; }
// Only decides whether the user is asked to call for help; nothing is compacted on its account.
bool companionTooLarge(const QDate& today, qint64 size)
{
    return today.dayOfWeek() == Qt::Thursday && size > 500000000;
}

QStringList vpnClientPaths()
{
    // A test's list wins; otherwise callers try the two fixed paths in order and use the first
    // that exists.
    if (vpnOverride())
        return *vpnOverride();
    return {QStringLiteral("/opt/cisco/anyconnect/bin/vpnui"), QStringLiteral("/opt/cisco/secureclient/bin/vpnui")};
}

namespace testing {
void setVpnClientPaths(const QStringList& paths)
{
    // An empty list brings back the built-in paths; it never sets an empty list.
    if (paths.isEmpty())
        vpnOverride().reset();
    else
        vpnOverride() = paths;
}
}  // namespace testing

namespace steps {

Step singleCopy(start&)
{
    // This comes first, so a second copy ends before any database or file is touched.
    if (claimSingleCopy())
        return Step::GoOn;
    ui::msg(QStringLiteral("Program je već pokrenut!\nPrikažite ga klikom na taskbar (donju traku)!"));
    return Step::EndProgram;
}

Step prepareFolder(start&)
{
    const auto& prepare = start::folderPreparation();
    // An unset preparation counts as success; false from it ends the program, which has already
    // been explained to the user.
    return !prepare || prepare() ? Step::GoOn : Step::EndProgram;
}

Step auxiliaryProgram(start&)
{
    // The name is matched whatever its case; the program is started without waiting, its launch
    // result is not checked, and the step always goes on.
    for (const QString& name : QDir().entryList(QDir::Files)) {
        if (name.compare(QStringLiteral("Tazmir.exe"), Qt::CaseInsensitive) == 0) {
            ui::launcher().start(QFileInfo(name).absoluteFilePath(), {}, false, nullptr);
            break;
        }
    }
    return Step::GoOn;
}

// Runs before the showWindow step, so it shows the window itself for the wait label. The marker is
// removed before the archive is tried, so the next start does not ask again whether the archive
// was made or not; either way the program ends.
Step extraordinaryArchive(start& w)
{
    if (!QFile::exists(markers::extraordinaryArchive))
        return Step::GoOn;
    w.showWindow();
    removeMarker(markers::extraordinaryArchive);
    const QString archive = localArchivePath(pclock::today());
    // Today's archive is there already: only this step is skipped.
    if (archive.isEmpty() || QFile::exists(archive))
        return Step::GoOn;
    ui::msg(QStringLiteral("Iz Pelkoa je stigla preporuka o izvanrednom arhiviranju podataka!\n"
                           "Program će napraviti izvanrednu arhivu na disku (nije potreban cd) "
                           "(može potrajati 50-60 sekundi!)"));
    // The archive is made here, before the program ends: no outside program sees
    // the password, and a failure is told.
    w.showWaitLabel(true, QStringLiteral("Izrada izvanredne arhive u tijeku, molim pričekajte..."));
    QString error;
    const bool made = makeLocalArchive(archive, &error);
    w.showWaitLabel(false);
    if (!made)
        ui::msg(QStringLiteral("Izvanredna arhiva nije napravljena:\n%1").arg(error), {}, ui::Icon::Warning);
    return Step::EndProgram;
}

Step vpnClient(start& w)
{
    for (const QString& p : vpnClientPaths()) {
        if (QFile::exists(p)) {
            // Sets the shared flag that the VPN command and the companion launch read, and
            // relabels the button found by its form name; with no path present the button keeps
            // its first text.
            core::state().anyConnectPresent = true;
            w.ctl<QPushButton>(QStringLiteral("Command1"))
                ->setText(QStringLiteral("Pokreni Any connect - uspostavi stalnu vezu na CEZIH"));
            break;
        }
    }
    return Step::GoOn;
}

Step showWindow(start& w)
{
    w.showWindow();
    // repaint paints at once, because the following steps hold the only thread.
    w.repaint();
    return Step::GoOn;
}

Step ransomwareNote(start&)
{
    // A warning only, when a file of that name lies in the program folder; the start goes on.
    if (QFile::exists(QStringLiteral("HELP_DECRYPT.TXT")))
        ui::msg(QStringLiteral("Molim odmah se javite u Pelko - na vašem računalu je pronađen opasni virus kripter!!!"),
                {}, ui::Icon::Critical);
    return Step::GoOn;
}

Step smartCardLibrary(start&)
{
    const ComputerSettings s = computerSettings();
    // Only on the main computer, and only with both paths set, both files present and the source
    // newer than the copy.
    if (!paths::isMainComputer() || s.smartCardLibrary.isEmpty() || s.smartCardLibraryCopy.isEmpty())
        return Step::GoOn;
    const QFileInfo newest(s.smartCardLibrary);
    const QFileInfo copy(s.smartCardLibraryCopy);
    if (!newest.exists() || !copy.exists() || newest.lastModified() <= copy.lastModified())
        return Step::GoOn;
    // Any failure leaves the copy as it was, and nothing is said. The new library is
    // copied beside the old one first, so that a failed copy never leaves none.
    const QString fresh = copy.absoluteFilePath() + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(newest.absoluteFilePath(), fresh))
        return Step::GoOn;
    // The old copy is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(copy.absoluteFilePath());
    if (!QFile::rename(fresh, copy.absoluteFilePath()))
        QFile::remove(fresh);
    return Step::GoOn;
}

Step systemDate(start&)
{
    // A clock set before this fixed earliest date ends the program after the warning.
    if (pclock::today() >= QDate(2017, 2, 12))
        return Step::GoOn;
    ui::msg(QStringLiteral("Neispravan sistemski datum u računalu. Molim odmah ispravite!"));
    return Step::EndProgram;
}

Step hostsFile(start&)
{
    // Fridays only; every other day the hosts file is left alone.
    if (pclock::today().dayOfWeek() != Qt::Friday)
        return Step::GoOn;
    const ComputerSettings s = computerSettings();
    extendHostsFile(hostsFilePath(s), s.hostsEntries);
    return Step::GoOn;
}

Step compaction(start& w)
{
    const QDate today = pclock::today();
    const QString companion = QStringLiteral("kovradb.mdb");
    // A requested compaction keeps its request until it has succeeded: one cut short
    // runs again at the next start.
    const auto requested = runRequestedCompaction(pclock::now(), [&w](bool on) { w.showWaitLabel(on); });
    if (requested == CompactionResult::Failed)
        ui::msg(QStringLiteral("Kompaktiranje baze %1 nije uspjelo. Baza je ostala kakva je bila i program "
                               "nastavlja s radom.")
                    .arg(companion),
                {}, ui::Icon::Warning);
    // The scheduled companion compaction runs only when no requested one ran, only when the date
    // and size make it due, and only while no one else holds the database.
    if (!requested && companionCompactionDue(today, fileSize(companion)) && !databaseInUse(companion))
        compactWithWaitLabel(w, companion);
    const QString main = QStringLiteral("Pelko.mdb");
    if (mainCompactionDue(today, fileSize(main)) && !databaseInUse(main))
        compactWithWaitLabel(w, main);
    // The size is read again here, so a compaction just done counts.
    if (companionTooLarge(today, fileSize(companion)))
        ui::msg(QStringLiteral("Molim javite se u Pelko zbog kompaktiranja baza i ubrzanja rada aplikacije!"));
    return Step::GoOn;
}

Step codeLists(start&)
{
    // A failed load throws, and runStartSequence tells the user and goes on.
    core::loadCodeLists();
    return Step::GoOn;
}

Step offeredUpgrade(start& w)
{
    const QFileInfo fi(markers::newestVersion);
    // The marker is a file of 1 to 9 bytes whose first line is the newest version number; a file
    // of any other size is ignored and kept.
    if (!fi.exists() || fi.size() < 1 || fi.size() > 9)
        return Step::GoOn;
    QFile f(markers::newestVersion);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msg(QStringLiteral("Datoteku %1 nije moguće pročitati.").arg(markers::newestVersion), {},
                ui::Icon::Warning);
        return Step::GoOn;
    }
    QByteArray line = f.readLine();
    f.close();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString newest = QString::fromLatin1(line);
    // Equal to the window's version number means the upgrade is installed, so the marker goes; a
    // marker "7.8.2" against the number "7.8.1" offers the upgrade, and a declined offer keeps the
    // marker for the next start.
    if (newest == w.versionNumber()) {
        removeMarker(markers::newestVersion);
        return Step::GoOn;
    }
    // Without the maker's address there is nothing to offer.
    const QString url = computerSettings().upgradeInstallerUrl;
    if (url.isEmpty())
        return Step::GoOn;
    if (!ui::confirm(QStringLiteral("Postoji novija verzija programa na Internetu!\n"
                                    "Želite li odmah nadograditi program?"),
                     QStringLiteral("Nadogradnja programa")))
        return Step::GoOn;
    // Unlike checkVersion, this step does not call endProgramNow; it answers EndProgram and the
    // entry point ends the process.
    ui::launcher().openUrl(url);
    return Step::EndProgram;
}

Step schemaUpgrades(start&)
{
    runDatedUpgrades();
    return Step::GoOn;
}

Step versionCheck(start& w)
{
    const int day = pclock::today().dayOfWeek();
    // Only on Tuesdays and Thursdays; checkVersion answers GoOn on any failure.
    return day == Qt::Tuesday || day == Qt::Thursday ? w.checkVersion() : Step::GoOn;
}

}  // namespace steps

Step runStartSequence(start& w)
{
    // Not checked here, because this platform always has them: the PDF printer (built
    // in), the barcode (drawn as bars) and the CD archiving (the desktop's own burner).
    using StepFn = Step (*)(start&);
    static const StepFn sequence[] = {
        steps::singleCopy,       steps::prepareFolder,  steps::auxiliaryProgram, steps::extraordinaryArchive,
        steps::vpnClient,        steps::showWindow,     steps::ransomwareNote,   steps::smartCardLibrary,
        steps::systemDate,       steps::hostsFile,      steps::compaction,       steps::codeLists,
        steps::offeredUpgrade,   steps::schemaUpgrades, steps::versionCheck,
    };
    for (StepFn step : sequence) {
        Step r = Step::GoOn;
        // A step that throws counts as GoOn, so one failing step never ends the start.
        try {
            r = step(w);
        } catch (const std::exception& e) {
            ui::msg(QStringLiteral("Pri pokretanju programa došlo je do greške:\n%1\nProgram nastavlja s radom.")
                        .arg(QString::fromUtf8(e.what())),
                    {}, ui::Icon::Warning);
        }
        if (r == Step::EndProgram)
            return r;
    }
    return Step::GoOn;
}

}  // namespace startup
