#include "startup/computersettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace startup {

namespace {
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
    s.hostsFile = ini.value("hosts/datoteka").toString().trimmed();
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
    return s.hostsFile.isEmpty() ? QStringLiteral("/etc/hosts") : s.hostsFile;
}

namespace testing {
void setComputerSettings(std::optional<ComputerSettings> s) { overridden() = std::move(s); }
}  // namespace testing

}  // namespace startup
