#pragma once
// The local archive: a password-protected zip of the program folder with its
// sub-folders, made by Info-ZIP's zip, and the extraction of downloaded zips by
// unzip. Both are started through the launcher with an argument list (no shell, no
// batch file) from the program folder, without waiting.
//
// zip writes a new archive under a temporary name beside the old one and puts it in
// place only when it has finished well, so a failed run never leaves the practice
// without its archive. Archives never go into an archive: the program folder may be
// the archive folder itself.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace startup {

struct Command {
    QString program;
    QStringList args;
};

// "C:\Pelko\Arhisorv" + folder mark + "pelko.dll" (at exit), or with the day as
// YYYYMMDD before "pelko.dll" (the extraordinary archive): the Windows name, and
// the file as this computer holds it.
QString localArchiveWindowsName(std::optional<QDate> day);
QString localArchivePath(std::optional<QDate> day);

// The zip of the program folder into archivePath: recursive, relative paths, the
// password, the exact name; entries no longer in the folder leave the archive;
// archives left out.
Command archiveCommand(const QString& archivePath);
// Starts it without waiting; false when it could not be started (the folder of the
// archive cannot be made, or zip is missing).
bool startArchive(const QString& archivePath);

// unzip of a zip file (relative to the program folder or a full path) into the
// program folder, replacing files of the same name.
Command extractCommand(const QString& zipFile);
bool startExtract(const QString& zipFile);

}  // namespace startup
