/*
 * Reads this computer's settings from an INI file in the user's generic config folder, and lets a
 * test put fixed settings in the file's place for the whole process. computerSettings looks at
 * that override first, so a test's settings count until an empty optional clears them. Without an
 * override, the file is read anew on every call and nothing is cached. Every text is trimmed of
 * blanks except the password.
 */
#include "startup/computersettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace startup {

namespace {
// One override for the process, held in a function-local static so it exists before its first use;
// an empty optional means the file is read.
std::optional<ComputerSettings>& overridden()
{
    static std::optional<ComputerSettings> s;
    return s;
}
}  // namespace

QString computerSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pelko/racunalo.ini");
}

ComputerSettings readComputerSettings(const QString& file)
{
    QSettings ini(file, QSettings::IniFormat);
    ComputerSettings s;
    s.smartCardLibrary = ini.value("kartica/biblioteka").toString().trimmed();
    s.smartCardLibraryCopy = ini.value("kartica/kopija").toString().trimmed();
    s.upgradeInstallerUrl = ini.value("preuzimanje/nadogradnja").toString().trimmed();
    s.makerWebServer = ini.value("preuzimanje/web").toString().trimmed();
    s.makerInvoiceFolder = ini.value("preuzimanje/racuni").toString().trimmed();
    s.hostsFile = ini.value("hosts/datoteka").toString().trimmed();
    s.vpnClientProgram = ini.value("vpn/program").toString().trimmed();
    s.vpnProfile = ini.value("vpn/profil").toString().trimmed();
    s.vpnTunnelFile = ini.value("vpn/tunel").toString().trimmed();
    s.versionServer = ini.value("verzija/posluzitelj").toString().trimmed();
    s.versionUser = ini.value("verzija/korisnik").toString().trimmed();
    // A password is taken as written: blanks may be part of it.
    s.versionPassword = ini.value("verzija/zaporka").toString();
    // The entries arrive as a list, the INI's comma-separated value; each is trimmed and blank
    // ones are dropped, so "a, , b" gives the two entries a and b in that order.
    for (const QString& e : ini.value("hosts/unosi").toStringList())
        if (!e.trimmed().isEmpty())
            s.hostsEntries << e.trimmed();
    return s;
}

ComputerSettings computerSettings()
{
    if (overridden())
        return *overridden();
    return readComputerSettings(computerSettingsFile());
}

QString hostsFilePath(const ComputerSettings& s)
{
    // A setting that is missing or only blanks is empty after trimming and falls back to
    // /etc/hosts.
    return s.hostsFile.isEmpty() ? QStringLiteral("/etc/hosts") : s.hostsFile;
}

namespace testing {
void setComputerSettings(std::optional<ComputerSettings> s) { overridden() = std::move(s); }
}  // namespace testing

}  // namespace startup
