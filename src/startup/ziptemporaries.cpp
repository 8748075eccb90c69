#include "startup/ziptemporaries.h"

#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace startup {

namespace {
// A running zip writes its temporary file all the time; one untouched this long
// belongs to a run that is over.
constexpr qint64 leftAfterSeconds = 10 * 60;
}  // namespace

QStringList zipTemporaryPatterns() { return {QStringLiteral("zi??????"), QStringLiteral("*/zi??????")}; }

int removeLeftZipTemporaries(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^zi[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("zi??????")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : files) {
        if (!name.match(f.fileName()).hasMatch()) continue;
        if (f.lastModified().secsTo(pclock::now()) < leftAfterSeconds) continue;
        if (QFile::remove(f.absoluteFilePath())) ++removed;
    }
    return removed;
}

}  // namespace startup
