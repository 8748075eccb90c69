#include "startup/localarchive.h"

#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "startup/ziptemporaries.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

namespace {
// The archive's password, never written to a file.
const QString archivePassword = QStringLiteral("vunabet");
}  // namespace

QString localArchiveWindowsName(std::optional<QDate> day)
{
    QString name = QStringLiteral("C:\\Pelko\\Arhisorv") + paths::folderMark();
    if (day)
        name += day->toString(QStringLiteral("yyyyMMdd"));
    return name + QStringLiteral("pelko.dll");
}

QString localArchivePath(std::optional<QDate> day)
{
    return paths::map(localArchiveWindowsName(day)).value_or(QString());
}

Command archiveCommand(const QString& archivePath)
{
    return {QStringLiteral("zip"),
            QStringList{QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-FS"), QStringLiteral("-P"),
             archivePassword, archivePath, QStringLiteral("."), QStringLiteral("-x"),
             QStringLiteral("Arhisorv*pelko.dll"), QStringLiteral("*/Arhisorv*pelko.dll")} +
                zipTemporaryPatterns()};
}

bool startArchive(const QString& archivePath)
{
    if (archivePath.isEmpty() || !paths::ensureFolder(QFileInfo(archivePath).absolutePath()))
        return false;
    for (const QString& folder : {QFileInfo(archivePath).absolutePath(), QDir::currentPath()})
        removeLeftZipTemporaries(folder);
    const Command c = archiveCommand(archivePath);
    return ui::launcher().start(c.program, c.args, false, nullptr);
}

Command extractCommand(const QString& zipFile)
{
    return {QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), zipFile}};
}

bool startExtract(const QString& zipFile)
{
    const Command c = extractCommand(zipFile);
    return ui::launcher().start(c.program, c.args, false, nullptr);
}

}  // namespace startup
