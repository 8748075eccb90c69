/*
 * Names, cleans up and writes the local archive of the program folder. The archive's name is built
 * as a Windows path and then mapped to this computer. Before writing, leftovers of a killed run
 * are removed from both the working folder and the archive's folder. The zip writer is then given
 * leftOutOfArchive as its filter, so archives, temporaries and unpack folders stay out.
 */
#include "startup/localarchive.h"

#include "platform/paths.h"
#include "platform/zipfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace startup {

namespace {
// The archive's password, never written to a file or a command line.
const QString archivePassword = QStringLiteral("vunabet");

bool isOldZipTemporary(const QString& name)
{
    // The whole name must be zi followed by exactly six letters or digits and nothing more.
    static const QRegularExpression re(QStringLiteral("^zi[A-Za-z0-9]{6}$"));
    return re.match(name).hasMatch();
}

// Such a file is removed only when it is what the tool wrote: a zip.
bool isZipFile(const QString& path)
{
    QFile f(path);
    // Only the first two bytes are compared with the zip signature PK; a file that cannot be
    // opened counts as no zip and is kept.
    return f.open(QIODevice::ReadOnly) && f.read(2) == "PK";
}

// What an archive killed while it worked leaves beside itself.
void removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    // Only plain files, hidden ones included, are looked at; sub-folders are not searched. A name
    // with Arhisorv and novipelko.dll is an archive that was cut off while being written.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if ((isOldZipTemporary(name) && isZipFile(dir.filePath(name))) ||
            (name.startsWith(QLatin1String("Arhisorv")) && name.contains(QLatin1String("novipelko.dll"))))
            QFile::remove(dir.filePath(name));
}
}  // namespace

QString localArchiveWindowsName(std::optional<QDate> day)
{
    // Without a day and with folder mark 1 this gives C:\Pelko\Arhisorv1pelko.dll; a day is
    // inserted before pelko.dll as yyyyMMdd.
    QString name = QStringLiteral("C:\\Pelko\\Arhisorv") + paths::folderMark();
    if (day)
        name += day->toString(QStringLiteral("yyyyMMdd"));
    return name + QStringLiteral("pelko.dll");
}

QString localArchivePath(std::optional<QDate> day)
{
    // Gives empty text when the Windows name has no mapping on this computer, and makeLocalArchive
    // then refuses to write.
    return paths::map(localArchiveWindowsName(day)).value_or(QString());
}

QString localArchivePassword() { return archivePassword; }

bool leftOutOfArchive(const QString& relativePath)
{
    QString path = relativePath;
    // A trailing slash marks a folder, and a folder is left out only by its own name starting with
    // the unpack prefix.
    const bool folder = path.endsWith(u'/');
    if (folder) path.chop(1);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (folder) return name.startsWith(QLatin1String(".raspakiravanje-"));
    // For files the whole path is also checked for an unpack folder, so files inside one are left
    // out too.
    return (name.startsWith(QLatin1String("Arhisorv")) && name.contains(QLatin1String("pelko.dll"))) ||
           isOldZipTemporary(name) || (name.startsWith(u'.') && name.endsWith(QLatin1String(".novi"))) ||
           path.contains(QLatin1String(".raspakiravanje-"));
}

bool makeLocalArchive(const QString& archivePath, QString* error)
{
    if (archivePath.isEmpty()) {
        if (error) *error = QStringLiteral("Mapa arhive nije poznata.");
        return false;
    }
    // The current folder is taken as the program folder: it is both cleaned and archived.
    removeLeftovers(QDir::currentPath());
    removeLeftovers(QFileInfo(archivePath).absolutePath());
    return zipfile::writeFolderArchive(QDir::currentPath(), archivePath, archivePassword, &leftOutOfArchive, error);
}

}  // namespace startup
