// The maker's administrative messages, the downloads from the maker's server and
// the upgrade items of the main window.
#include "reception/prijem_admin.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/timer.h"
#include "reception/prijem.h"
#include "startup/computersettings.h"
#include "platform/zipfile.h"
#include "startup/start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace reception {

namespace {
// The one downloader of the program, made on first use; while it is empty, downloadMakerFile uses
// net::download instead.
FileDownloader& downloader()
{
    static FileDownloader d;
    return d;
}
// The shared busy flag: downloadMakerFile returns at once while it is set, and AdminMessages::run
// skips its run.
bool& transferring()
{
    static bool t = false;
    return t;
}
constexpr int transferTimeoutMs = 120000;

QString serverAddress(QString server)
{
    if (!server.contains(QStringLiteral("://"))) server.prepend(QStringLiteral("ftp://"));
    while (server.endsWith(u'/')) server.chop(1);
    return server;
}

// A plain file name: no folder, no drive, no way out of the program folder, no NUL.
bool plainFileName(const QString& name) { return paths::isPlainFileName(name); }

// A file inside the program folder that may be opened: it exists and is no program.
bool openableInProgramFolder(const QString& name)
{
    // A name with a mapping in paths::map is replaced by it; any other name is taken as it stands,
    // relative to the current folder.
    const QString mapped = paths::map(name).value_or(name);
    const QFileInfo f(QDir::current().absoluteFilePath(mapped));
    if (!f.isFile()) return false;
    // Canonical paths resolve links and "..", so a name that leads out of the current folder fails
    // the prefix test; the trailing slash stops a sibling folder whose name begins the same from
    // passing.
    const QString folder = QDir::current().canonicalPath() + u'/';
    if (!f.canonicalFilePath().startsWith(folder)) return false;
    // Either test refuses the file: the executable flag, or a suffix from this list in any letter
    // case.
    static const QStringList programs = {"exe", "com", "bat", "cmd", "msi", "scr", "sh", "vbs", "js", "pif", "lnk"};
    return !f.isExecutable() && !programs.contains(f.suffix().toLower());
}

// The end of the program for an upgrade: the visit being edited is written first.
void endForUpgrade(prijem& w)
{
    // With an open data control, a store that is refused (the user was already told) keeps the
    // program running; with no open data control it ends at once.
    if (w.data()->isOpen() && !w.storeVisit()) return;
    startup::endProgramNow();
}
}  // namespace

// An empty downloader makes later downloads use net::download again.
void setFileDownloader(FileDownloader d) { downloader() = std::move(d); }
bool downloadRunning() { return transferring(); }

void prijem::skidanjefajlapelko(const QString& webfajl, const QString& kompfajl)
{
    downloadMakerFile(webfajl, kompfajl);
}

void downloadMakerFile(const QString& webfajl, const QString& kompfajl)
{
    const startup::ComputerSettings s = startup::computerSettings();
    // Nothing is done without a server set, or while another transfer runs.
    if (s.versionServer.isEmpty() || transferring()) return;
    // An existing local file is first renamed to the time stamp followed by its name; when the
    // rename fails nothing is downloaded, so the old file stays as it was.
    if (QFile::exists(kompfajl) &&
        !QFile::rename(kompfajl, fmt::networkStamp(pclock::now()) + kompfajl))
        return;
    // The flag stays set until the function returns, and it is restored on every exit, an
    // exception from the transfer included.
    const QScopedValueRollback<bool> busy(transferring(), true);
    const QString url = serverAddress(s.versionServer) + QStringLiteral("/www/") + webfajl;
    const net::DownloadOptions options{s.versionUser, s.versionPassword, transferTimeoutMs};
    const bool ok = downloader() ? downloader()(url, kompfajl, options) : net::download(url, kompfajl, options);
    // Only the shortage list comes out of the zip; nothing else of the folder can be
    // replaced by what it holds.
    if (ok && kompfajl == QStringLiteral("Defektura.zip"))
        zipfile::unpackExpected(kompfajl, QDir::currentPath(),
                                [](const QString& name) { return name == QLatin1String("Defektura.txt"); });
}

void offerUpgrade(prijem& w)
{
    if (!ui::confirm(QStringLiteral("Program će se isključiti i spojiti na Internet te pokrenuti download "
                                    "nadogradnje!\nŽelite li nastaviti?"),
                     QStringLiteral("Nadogradnja programa s Interneta")))
        return;
    // Without an upgrade address ending the program would upgrade nothing.
    const QString url = startup::computerSettings().upgradeInstallerUrl;
    // Without an address the program goes on running, so declining the box and an empty address
    // end the same way.
    if (url.isEmpty()) return;
    ui::launcher().openUrl(url);
    endForUpgrade(w);
}

// The timer is a child of this object, which is itself a child of the window, so it goes with the
// window. It ticks every 60 s, and run picks the minutes.
AdminMessages::AdminMessages(prijem& w) : QObject(&w), w_(w)
{
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    connect(Timer1, &ui::Timer::timeout, this, [this] {
        try {
            run();
        } catch (const db::Error&) {
            // A database that is busy or missing now is read again at a later run.
        }
    });
    Timer1->setEnabled(true);
}

void AdminMessages::run()
{
    if (!paths::isMainComputer() || running_ || downloadRunning()) return;
    // Example: at 12:42, 12:45 and 12:48 a run goes on; at 12:43 it returns.
    const int minute = pclock::now().time().minute() % 10;
    if (minute != 2 && minute != 5 && minute != 8) return;
    // running_ stops a second tick from starting a run while one is still under way; it is cleared
    // when runRows returns or throws.
    const QScopedValueRollback<bool> running(running_, true);
    runRows();
}

// False when an upgrade row ended the run early, true after every row; run ignores the result.
bool AdminMessages::runRows()
{
    db::Database kovra(QStringLiteral("kovradb.mdb"));
    const auto rows =
        kovra.rows(QStringLiteral("SELECT * FROM AdminMessage WHERE PorukaPrikazana = 0 ORDER BY TimeCreated"));
    QString shown;
    // Text messages act only when their box is shown: their marks are written
    // together just before it, the marks of the other kinds at once.
    std::vector<db::Value> textMarks;
    // Each batch is written in one transaction; an empty list writes nothing.
    auto writeMarks = [&kovra](const std::vector<db::Value>& ids) {
        if (ids.empty()) return;
        db::Transaction tx(kovra);
        for (const db::Value& id : ids)
            kovra.exec(QStringLiteral("UPDATE AdminMessage SET PorukaPrikazana = -1 WHERE ID = ?"), {id});
        tx.commit();
    };
    // The text rows collected so far are marked first, then this row, so the marks are written in
    // row order.
    auto mark = [&](const db::Value& id) {
        writeMarks(textMarks);
        textMarks.clear();
        writeMarks({id});
    };
    // Every text message collected is shown in one box, and its rows are marked just before it.
    auto showCollected = [&] {
        writeMarks(textMarks);
        textMarks.clear();
        if (!shown.isEmpty()) ui::msg(shown, QStringLiteral("Poruka iz Pelkoa"));
        shown.clear();
    };
    for (const auto& r : rows) {
        // A short row gives an empty text and kind; an empty kind reaches the last branch and is
        // shown as a text message.
        const QString text = r.size() > 2 ? r[2].toString() : QString();
        const QString kind = r.size() > 3 ? r[3].toString() : QString();
        auto asText = [&] {
            const QString when = r.size() > 4 && !r[4].isNull() ? fmt::text(r[4].toDateTime()) : QString();
            shown += QStringLiteral("Poruka iz Pelkoa poslana: ") + when +
                     QStringLiteral("\n(Ako želite, na poruku možete odgovoriti klikom na Servis-Pošalji poruku u "
                                    "Pelko)\n\n") +
                     text + QStringLiteral("\n\n\n");
        };
        // These kinds are only marked.
        if (kind == "GIN" || kind == "OPC" || kind == "PED") {
        } else if (kind == "KHC") {
            // QFile::copy does not overwrite, so the old file is removed first; when the copy
            // fails an empty file is written instead.
            QFile::remove(QStringLiteral("Kompkovradb"));
            if (!QFile::copy(QStringLiteral("Pelko.txt"), QStringLiteral("Kompkovradb")))
                textfile::writeBytes(QStringLiteral("Kompkovradb"), QByteArray());
        } else if (kind == "SF") {
            // The text names both the server file and the local file; a name that is not plain is
            // only marked.
            if (plainFileName(text)) downloadMakerFile(text, text);
        } else if (kind == "PF" && openableInProgramFolder(text)) {
            ui::launcher().openDocument(QDir::current().absoluteFilePath(paths::map(text).value_or(text)));
        } else if (kind == "DWR") {
            const QString folder = startup::computerSettings().makerInvoiceFolder;
            if (!folder.isEmpty()) ui::launcher().openUrl(folder + text);
        } else if (kind == "DWP") {
            ui::launcher().openUrl(QStringLiteral("http://") + text);
        } else if (kind == "UPD") {
            // When the statement fails, the row is still marked below, so it is not run again.
            try {
                db::Database pelko(QStringLiteral("Pelko.mdb"));
                db::Transaction tx(pelko);
                pelko.exec(text);
                tx.commit();
            } catch (const db::Error&) {
                // The statement is left undone.
            }
        } else if (kind == "NAD" || kind == "NAD2") {
            // The row is marked before anything else, so an upgrade that is declined here is not
            // offered again on a later run.
            mark(r[0]);
            // The version in use is the last eight characters of the control "Label1(10)".
            const QString version = w_.ctl(QStringLiteral("Label1(10)"))->property("text").toString().right(8);
            // What this run collected is shown before the run ends here.
            showCollected();
            // Every path of this branch returns, so the rows after it wait for a later run.
            if (text == version) return false;
            if (!ui::confirm(QStringLiteral("Postoji novija verzija programa na Internetu!\n"
                                            "Želite li odmah nadograditi program?"),
                             QStringLiteral("Nadogradnja programa"), ui::Icon::Warning))
                return false;
            if (kind == "NAD") {
                const QString url = startup::computerSettings().upgradeInstallerUrl;
                if (url.isEmpty()) return false;
                ui::launcher().openUrl(url);
            } else {
                const QString tool = QStringLiteral("Doravuvoruvavo.exe");
                if (!QFileInfo(tool).isFile()) return false;
                ui::launcher().openDocument(QDir::current().absoluteFilePath(tool));
            }
            endForUpgrade(w_);
            return false;
        } else if (kind == "NMW") {
            // Only "1" turns the mode on; any other text turns it off, in the shared state and in
            // OpciUstanova.
            const bool on = text == QStringLiteral("1");
            core::state().messageTypeSuffix = on ? QStringLiteral("_NMW") : QString();
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            pelko.exec(QStringLiteral("UPDATE OpciUstanova SET NMW = ?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
        } else if (kind == "UPIN") {
            // Radozar.exe is opened only when the log was written and the program is present.
            if (textfile::writeLines(QStringLiteral("Radozar.log"), {text}, textfile::Encoding::Win1250) &&
                QFileInfo(QStringLiteral("Radozar.exe")).isFile())
                ui::launcher().openDocument(QDir::current().absoluteFilePath(QStringLiteral("Radozar.exe")));
        } else if (kind == "VER") {
            textfile::writeLines(QStringLiteral("Verpr.txt"), {text}, textfile::Encoding::Win1250);
        } else if (kind == "IZA") {
            textfile::writeLines(QStringLiteral("Izvanrednoarh"), {QStringLiteral("Izarh")}, textfile::Encoding::Win1250);
        } else {
            // Any kind not handled above is taken as a text message and marked only when its box
            // is shown.
            asText();
            textMarks.push_back(r[0]);
            continue;
        }
        mark(r[0]);
    }
    // Shows the text messages left after the last row.
    showCollected();
    return true;
}

}  // namespace reception
