#pragma once
// The local archive: a password-protected zip of the program folder with its
// sub-folders, written by the program itself (the password never stands on a
// command line). The new archive is written beside the old one under a temporary
// name and takes its place only when complete, so a failed run never leaves the
// practice without its archive. Archives never go into an archive: the program
// folder may be the archive folder itself.
#include <QDate>
#include <QString>
#include <optional>

namespace startup {

// "C:\Pelko\Arhisorv" + folder mark + "pelko.dll" (at exit), or with the day as
// YYYYMMDD before "pelko.dll" (the extraordinary archive): the Windows name, and
// the file as this computer holds it.
QString localArchiveWindowsName(std::optional<QDate> day);
QString localArchivePath(std::optional<QDate> day);

// True for a path (relative to the program folder) that stays out of the archive:
// archives and archives being made ("Arhisorv*pelko.dll*"), the temporary files an
// earlier archiving tool left ("zi" and six letters or digits), the files being
// replaced right now and the folders of zips being unpacked.
bool leftOutOfArchive(const QString& relativePath);

// Makes the archive of the program folder under archivePath, waiting for it. The
// temporary files of an archive that was killed are removed first. False with a
// Croatian error when it could not be made; the older archive is then as it was.
bool makeLocalArchive(const QString& archivePath, QString* error = nullptr);

// The archive's password, for reading an archive back.
QString localArchivePassword();

}  // namespace startup
