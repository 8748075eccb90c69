#include "startup/singlecopy.h"

#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace startup {

QString singleCopyLockFile(const QString& programFolder)
{
    // The user's runtime folder; without one, a folder of the user's own in the
    // temporary folder.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) {
        runtime = QDir::tempPath() + QStringLiteral("/pelko-runtime-") + QString::number(::getuid());
        if (QDir().mkpath(runtime))
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash((canonical.isEmpty() ? programFolder : canonical).toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(20);
    return runtime + QStringLiteral("/pelko-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

namespace {
// The descriptors stay open until the process ends: closing one would let go of its lock.
QHash<QString, int>& heldLocks()
{
    static QHash<QString, int> held;
    return held;
}
}  // namespace

bool claimSingleCopy()
{
    QHash<QString, int>& held = heldLocks();
    const QString file = singleCopyLockFile(paths::programFolder());
    if (held.contains(file))
        return true;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;  // no runtime folder to lock in: nothing to compare with, run
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    held.insert(file, fd);
    return true;
}

namespace testing {
void releaseSingleCopies()
{
    for (auto it = heldLocks().begin(); it != heldLocks().end(); ++it) {
        QFile::remove(it.key());
        ::close(it.value());
    }
    heldLocks().clear();
}
}  // namespace testing

}  // namespace startup
