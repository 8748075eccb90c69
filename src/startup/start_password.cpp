// The start window's password box, the opening of the main window, the start of
// the companion program and the VPN command.
#include "core/companion/agent.h"
#include "core/companion/queue.h"
#include "core/loaders/practicedata_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "startup/computersettings.h"
#include "startup/start.h"
#include "startup/startsequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace startup {

namespace {

const QString workPermissionType = QStringLiteral("ZahtjevZaDozvolomZaRad");

// The profile of the national network's connection shipped in the program folder,
// whatever the case of its name; empty when there is none.
QString shippedProfile()
{
    for (const QString& name : QDir().entryList(QDir::Files))
        if (name.compare(QStringLiteral("Cezih.pcf"), Qt::CaseInsensitive) == 0)
            return QFileInfo(name).absoluteFilePath();
    return {};
}

// The older VPN client's tunnel is up while its indicator file exists.
bool tunnelUp(const ComputerSettings& s) { return !s.vpnTunnelFile.isEmpty() && QFile::exists(s.vpnTunnelFile); }

}  // namespace

void start::Text2_Change()
{
    // The practice data are read again at every keystroke, so that a password
    // changed meanwhile on another workstation counts at once.
    try {
        core::loadPracticeData();
        lastLoadError_.clear();
    } catch (const std::exception& e) {
        // Told once, not at every keystroke; the password as loaded is still compared.
        const QString text = QString::fromUtf8(e.what());
        if (text != lastLoadError_) {
            lastLoadError_ = text;
            ui::msg(QStringLiteral("Podatke ordinacije nije moguće učitati:\n%1").arg(text), {}, ui::Icon::Warning);
        }
    }
    const QString stored = core::state().practiceData.startupPassword();
    const QString expected = stored.isEmpty() ? QString::fromLatin1(defaultPassword) : stored;
    const QString typed = Text2->text();
    if (typed == QLatin1String(masterPassword) || typed == expected) {
        openProgram();
        if (companionLaunchDue())
            launchCompanion();
    }
    upgradeReminder();
}

void start::openProgram()
{
    // The main window's first show hides this window, which stays loaded.
    ui::Window* main = ui::windowByName(QStringLiteral("prijem"));
    if (!main)
        return;
    main->showWindow();
    main->ctl<QLabel>(QStringLiteral("Label1(10)"))->setText(QString::fromLatin1(productName) + versionLabel());
}

bool start::companionLaunchDue() const
{
    // With the newer VPN client the connection is always there to be asked for.
    if (core::state().anyConnectPresent)
        return true;
    if (!tunnelUp(computerSettings()))
        return false;
    const std::optional<double> age = core::heartbeatAgeDays();
    return !age || *age >= companionRunningDays;
}

void start::launchCompanion()
{
    zahtzadozrad();
    const QString program = QDir::current().absoluteFilePath(QString::fromLatin1(companionProgram));
    if (!ui::launcher().start(program, {}, false, nullptr))
        ui::msg(QStringLiteral("Program za slanje poruka na Cezih (%1) nije moguće pokrenuti.\n"
                               "Program nastavlja s radom, ali bez veze na Cezih.")
                    .arg(QString::fromLatin1(companionProgram)),
                {}, ui::Icon::Warning);
}

bool start::zahtzadozrad()
{
    try {
        // The request row and the exit flag are written together or not at all.
        db::Database kovra(core::kovraDatabaseName);
        db::Transaction tx(kovra);
        core::addQueueRow(kovra, workPermissionType, 0);
        kovra.exec(QStringLiteral("UPDATE Prilagodba SET izlaz = 0 WHERE rowid = (SELECT min(rowid) FROM Prilagodba)"));
        if (kovra.changes() == 0)
            kovra.exec(QStringLiteral("INSERT INTO Prilagodba (izlaz) VALUES (0)"));
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        ui::msg(QStringLiteral("Zahtjev za dozvolom za rad na Cezihu nije moguće upisati u bazu %1:\n%2\n"
                               "Program nastavlja s radom.")
                    .arg(core::kovraDatabaseName, QString::fromUtf8(e.what())),
                {}, ui::Icon::Warning);
        return false;
    }
}

void start::upgradeReminder()
{
    const QDate versionDate = fmt::readDate(versionLabel().right(8), u"dd.MM.yy");
    if (!versionDate.isValid() || pclock::today() <= versionDate.addDays(upgradeReminderDays))
        return;
    ui::msg(QStringLiteral("Preporučuje se nadogradnja programa preko Interneta (Servis-Nadogradnja programa)\n"
                           "kako bi imali posljednju i najfunkcionalniju verziju programa!"),
            {}, ui::Icon::Information);
}

void start::Command1_Click()
{
    if (core::state().anyConnectPresent) {
        for (const QString& p : vpnClientPaths()) {
            if (QFile::exists(p)) {
                if (!ui::launcher().start(p, {}, false, nullptr))
                    ui::msg(QStringLiteral("VPN klijent (%1) nije moguće pokrenuti.").arg(p), {}, ui::Icon::Warning);
                break;
            }
        }
    } else {
        const ComputerSettings s = computerSettings();
        // A profile shipped with the program replaces the installed one while no
        // tunnel is up; a profile that was never installed is not made here.
        const QString shipped = shippedProfile();
        if (!shipped.isEmpty() && !s.vpnProfile.isEmpty() && QFile::exists(s.vpnProfile) && !tunnelUp(s)) {
            // Copied beside the old one first, so that a failed copy never leaves none.
            const QString fresh = s.vpnProfile + QStringLiteral(".new");
            QFile::remove(fresh);
            std::error_code renamed;
            if (QFile::copy(shipped, fresh))
                std::filesystem::rename(fresh.toStdString(), s.vpnProfile.toStdString(), renamed);
            else
                renamed = std::make_error_code(std::errc::io_error);
            if (renamed) {
                QFile::remove(fresh);
                ui::msg(QStringLiteral("Profil veze %1 nije moguće zamijeniti novim.").arg(s.vpnProfile), {},
                        ui::Icon::Warning);
            }
        }
        if (s.vpnClientProgram.isEmpty() || !QFile::exists(s.vpnClientProgram))
            ui::msg(QStringLiteral("VPN Client nije instaliran na ovom računalu."), {}, ui::Icon::Warning);
        else if (!ui::launcher().start(s.vpnClientProgram, {}, false, nullptr))
            ui::msg(QStringLiteral("VPN Client (%1) nije moguće pokrenuti.").arg(s.vpnClientProgram), {},
                    ui::Icon::Warning);
    }
    Text2->setFocus();
}

}  // namespace startup
