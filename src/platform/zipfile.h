#pragma once
// Zip files, written and read in the program itself (libzip): the practice's
// password-protected archive of its folder, and the zips that arrive from the
// insurer and the maker. No outside program is started, so the archive password
// never stands on a command line or in an environment.
#include <QString>
#include <QStringList>
#include <functional>

namespace zipfile {

// ---- the archive ----

// Packs every file of `folder` and its sub-folders, under its path relative to the
// folder, into the zip `archivePath`, each file protected with `password` by the
// traditional zip encryption. `leaveOut` is asked about every relative path ("a/b.txt")
// and keeps the file out when it says so; the archive itself is always left out.
// The zip is written under a temporary name beside `archivePath` and takes that
// name only when it is complete, so a failed or killed run leaves the older archive
// as it was. The archive gets the practice's mode (0660). False with a Croatian
// `error` on failure.
bool writeFolderArchive(const QString& folder, const QString& archivePath, const QString& password,
                        const std::function<bool(const QString&)>& leaveOut, QString* error);

// The temporary name under which writeFolderArchive builds `archivePath`.
QString partialArchiveName(const QString& archivePath);

// The entries of a zip, as they stand in it; empty with `error` when the zip cannot
// be read.
QStringList entryNames(const QString& zipPath, QString* error = nullptr);
// The content of one entry, opened with the password where one is given; false
// with a Croatian `error` when it cannot be read (a wrong password among others).
bool readEntry(const QString& zipPath, const QString& name, const QString& password, QByteArray* content,
               QString* error = nullptr);

// ---- unpacking a zip that arrived ----

struct Unpacked {
    QStringList taken;    // names put into the folder
    QStringList leftOut;  // entries left out: unexpected names, folders, links, paths
    QString error;        // empty when the zip could be read whole; then nothing is taken
};

// Unpacks the zip into a new temporary folder inside `intoFolder`, taking only the
// entries that are plain files under a bare file name that `expected` accepts (no
// folder, no link, no "..", no absolute name); then moves them into `intoFolder` by
// rename, each replacing a file of its name. Every other entry is left out and
// named in `leftOut`. A damaged or cut zip, an entry that cannot be read whole, or
// one larger than `maxEntryBytes`, gives `error` and leaves `intoFolder` as it was.
Unpacked unpackExpected(const QString& zipPath, const QString& intoFolder,
                        const std::function<bool(const QString&)>& expected,
                        qint64 maxEntryBytes = 256LL * 1024 * 1024);

// The Croatian sentence that names what a zip left out ("" when nothing was).
QString leftOutText(const QStringList& leftOut);

}  // namespace zipfile
