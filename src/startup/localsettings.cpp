/*
 * Reads one key from Postavke.ini in the current folder, trimmed, and gives empty text when the
 * file or the key is missing.
 */
#include "startup/localsettings.h"

#include <QFileInfo>
#include <QSettings>

namespace startup {

QString localSetting(const QString& key)
{
    const QString file = QString::fromLatin1(localSettingsFile);
    if (!QFileInfo::exists(file))
        return {};
    QSettings s(file, QSettings::IniFormat);
    return s.value(key).toString().trimmed();
}

}  // namespace startup
