#include "portal/listdownload.h"

#include "platform/ui/launcher.h"
#include "startup/localarchive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace portal {

namespace {
const QString dowpac = QStringLiteral("Dowpac.zip");
}

DownloadNames downloadNames(const QString& downloaded, const QDateTime& now)
{
    // Only the file name: a dot in a folder's name says nothing.
    const qsizetype slash = std::max(downloaded.lastIndexOf(QLatin1Char('/')), downloaded.lastIndexOf(QLatin1Char('\\')));
    const QString name = downloaded.mid(slash + 1);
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

QString receiveListZip(const QString& downloaded, const DownloadNames& names)
{
    if (!QFileInfo(downloaded).isFile())
        return QStringLiteral("Preuzeti fajl %1 ne postoji.").arg(QDir::toNativeSeparators(downloaded));
    if (QFile::exists(dowpac) && !QFile::remove(dowpac))
        return QStringLiteral("Fajl %1 nije moguće zamijeniti.").arg(dowpac);
    // The companion's folder may lie on another file system: copied, then removed.
    if (!QFile::rename(downloaded, dowpac)) {
        if (!QFile::copy(downloaded, dowpac))
            return QStringLiteral("Preuzeti fajl %1 nije moguće premjestiti u mapu programa.")
                .arg(QDir::toNativeSeparators(downloaded));
        QFile::remove(downloaded);
    }
    // The import reads what unzip writes: it starts only once unzip has ended.
    const startup::Command c = startup::extractCommand(dowpac);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int code = -1;
    const bool ran = ui::launcher().start(c.program, c.args, true, &code);
    QApplication::restoreOverrideCursor();
    if (!ran || code != 0)
        return ran ? QStringLiteral("Preuzeti fajl nije raskopiran (unzip je javio grešku %1).").arg(code)
                   : QStringLiteral("Preuzeti fajl nije raskopiran (program unzip nije moguće pokrenuti).");
    if (!QFile::rename(dowpac, names.kept))
        return QStringLiteral("Fajl %1 nije moguće preimenovati u %2.").arg(dowpac, names.kept);
    return {};
}

}  // namespace portal
