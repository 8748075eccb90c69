/*
 * Turns the zip the companion reports as downloaded into list files in the program folder.
 * downloadNames derives two names from the downloaded file's name: the stamped name the zip is
 * kept under, and the month-year tail of the lists. receiveListZip first checks both reported
 * names with acceptableDownloadName and checks that the file lies in companionDownloadFolder. It
 * then copies the file to Dowpac.zip through a temporary name, unpacks only the names
 * isListFileName accepts, and renames Dowpac.zip to the kept name.
 */
#include "portal/listdownload.h"

#include "platform/paths.h"
#include "platform/zipfile.h"
#include "portal/insuredlist.h"
#include "startup/localsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace portal {

namespace {
const QString dowpac = QStringLiteral("Dowpac.zip");

QString fileNameOf(const QString& path)
{
    // Either separator ends a folder; with neither, both searches give -1 and the whole path is
    // the name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// True when `file` lies inside `folder` (or below it), both taken as they really are.
bool inside(const QString& file, const QString& folder)
{
    // canonicalFilePath resolves links and "..", and it is empty for a missing path, so both must
    // exist. The added "/" keeps "release2/x" from counting as inside "release".
    const QString f = QFileInfo(file).canonicalFilePath();
    const QString d = QFileInfo(folder).canonicalFilePath();
    return !f.isEmpty() && !d.isEmpty() && f.startsWith(d + u'/');
}
}  // namespace

DownloadNames downloadNames(const QString& downloaded, const QDateTime& now)
{
    // Only the file name: a dot in a folder's name says nothing.
    const QString name = fileNameOf(downloaded);
    // For "abcYYYYMM.zip" the dot is at 9, from is 3, s is "YYYYMM.zi", six is "YYYYMM" and the
    // tail is "MMYYYY.unl". Without a dot, six is empty and the tail is just ".unl".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString s;
    if (dot >= 0) {
        const qsizetype from = std::max<qsizetype>(0, dot - 6);
        s = name.mid(from, dot - from + 3);
    }
    const QString six = dot >= 0 ? s.left(std::min<qsizetype>(6, dot)) : QString();
    return {QStringLiteral("Dowpac") + six + QLatin1Char('-') + now.toString(QStringLiteral("ddMMyyHHmmss")) +
                QStringLiteral(".zix"),
            s.mid(4, 2) + s.left(4) + QStringLiteral(".unl")};
}

bool acceptableDownloadName(const QString& downloaded)
{
    // Each character is checked, from the path's start, for codes below 0x20 and for DEL.
    for (QChar c : downloaded)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return paths::isPlainFileName(fileNameOf(downloaded));
}

QString companionDownloadFolder()
{
    // An empty or blank setting means "release". A setting that paths::map does not turn into a
    // folder is used as written, and a relative one resolves against the current folder.
    const QString set = startup::localSetting(QString::fromLatin1(startup::settingkey::companionDownloads)).trimmed();
    const QString folder = set.isEmpty() ? QStringLiteral("release") : paths::map(set).value_or(set);
    return QDir::current().absoluteFilePath(folder);
}

ReceivedZip receiveListZip(const QString& answered, const QString& downloaded, const DownloadNames& names)
{
    ReceivedZip r;
    const QString shown = QDir::toNativeSeparators(downloaded);
    // The companion's spelling and this computer's must both pass.
    if (!acceptableDownloadName(answered) || !acceptableDownloadName(downloaded)) {
        r.failure = QStringLiteral("Ime preuzetog fajla nije ispravno (sadrži nedopušteni znak); fajl nije preuzet.");
        return r;
    }
    const QFileInfo file(downloaded);
    // A dangling link does not exist but is still a link, so it goes on to the refusal below.
    if (!file.exists() && !file.isSymLink()) {
        r.failure = QStringLiteral("Preuzeti fajl %1 ne postoji.").arg(shown);
        return r;
    }
    // The companion may hand over only what it downloaded itself: a plain file of its
    // download folder. Any other file of the user stays untouched.
    if (file.isSymLink() || !file.isFile() || !inside(downloaded, companionDownloadFolder())) {
        r.failure = QStringLiteral("Preuzeti fajl %1 nije u mapi preuzimanja programa Kovra (%2); fajl nije preuzet.")
                        .arg(shown, QDir::toNativeSeparators(companionDownloadFolder()));
        return r;
    }
    // Copied, never moved: the companion's file is the companion's.
    const QString partial = dowpac + QStringLiteral(".novi");
    QFile::remove(partial);
    if (!QFile::copy(downloaded, partial)) {
        QFile::remove(partial);
        r.failure = QStringLiteral("Preuzeti fajl %1 nije moguće kopirati u mapu programa.").arg(shown);
        return r;
    }
    paths::setPracticeFileMode(partial);
    QFile::remove(dowpac);
    if (!QFile::rename(partial, dowpac)) {
        QFile::remove(partial);
        r.failure = QStringLiteral("Fajl %1 nije moguće zamijeniti.").arg(dowpac);
        return r;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const zipfile::Unpacked unpacked = zipfile::unpackExpected(dowpac, QDir::currentPath(), &isListFileName);
    QApplication::restoreOverrideCursor();
    if (!unpacked.error.isEmpty()) {
        r.failure = QStringLiteral("Preuzeti fajl nije raskopiran: ") + unpacked.error;
        return r;
    }
    r.leftOut = zipfile::leftOutText(unpacked.leftOut);
    // leftOut is filled before the rename, so it reaches the caller whether or not the rename
    // succeeds.
    if (!QFile::rename(dowpac, names.kept))
        r.failure = QStringLiteral("Fajl %1 nije moguće preimenovati u %2.").arg(dowpac, names.kept);
    return r;
}

}  // namespace portal
