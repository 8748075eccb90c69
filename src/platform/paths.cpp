/*
 * Turns the Windows paths named by the program's rules into paths of this computer, finds where
 * removable and optical media are mounted, and decides whether the program folder lies on a
 * network file system. Mount facts come from reading /proc/self/mountinfo again on every question,
 * through parseMountInfo and the first* pickers. The drive mapping asks removableMedium for a root
 * and then passes the result through resolveCase. One process-wide State holds the answers that
 * tests may fix and the main-computer flag once it is decided; testing::reset clears them.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// An empty optional means "ask the computer". mediumFixed tells a medium fixed to nothing (true,
// medium empty) apart from one not fixed at all.
struct State {
    std::optional<bool> main;
    std::optional<QString> home;
    bool mediumFixed = false;
    std::optional<QString> medium;
};
// A function-local static: it is built on first use and shared by every call.
State& state()
{
    static State s;
    return s;
}

QString home() { return state().home.value_or(QDir::homePath()); }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Follows the path folder by folder; a name that is not there as written but is
// there in another case is taken as found. The rest stays as written.
QString resolveCase(const QString& path)
{
    const QStringList parts = path.split(u'/');
    const bool absolute = path.startsWith(u'/');
    QString out;
    bool resolving = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (resolving && !part.isEmpty() && part != u"." && part != u"..") {
            // The folder to look in is what has been built so far. When nothing is built yet, it
            // is the root for an absolute path (whose first part is the empty one before the
            // slash) or the current folder for a relative one.
            const QString folder = !out.isEmpty() ? out : absolute ? QStringLiteral("/") : QStringLiteral(".");
            // Example: with /home/ana/Pelko on disk, "/home/ana/PELKO/x" takes "Pelko" from the
            // listing. Once a part is found in no case, resolving stops and every later part is
            // copied as written.
            if (!QFileInfo::exists(QDir(folder).filePath(part))) {
                resolving = false;
                // Hidden and system entries are listed too, so dot files match. The first
                // case-insensitive match in listing order wins.
                const QStringList names =
                    QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& n : names)
                    if (n.compare(part, Qt::CaseInsensitive) == 0) {
                        part = n;
                        resolving = true;
                        break;
                    }
            }
        }
        // Separators go back only between parts, so a leading or doubled slash survives the split.
        if (i > 0) out += u'/';
        out += part;
    }
    return out;
}

// Mountinfo writes some bytes of a mount point as a backslash and three octal digits. Each such
// escape becomes one byte, and the bytes are read as UTF-8 at the end. A backslash without valid
// octal digits is copied unchanged.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

QList<paths::Mount> mounts()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return paths::parseMountInfo(f.readAll());
}

}  // namespace

namespace paths {

QString programFolder() { return QDir::currentPath(); }

QString folderMark()
{
    // Trailing slashes are dropped first: "/home/ana/Pelko1/" gives "1", and "/" gives an empty
    // mark.
    QString folder = programFolder();
    while (folder.endsWith(u'/')) folder.chop(1);
    return folder.right(1);
}

std::optional<QString> map(QStringView windowsPath)
{
    QString p = windowsPath.toString();
    p.replace(u'\\', u'/');
    // Only an ASCII letter followed by a colon is a drive. "C:\Pelko\x" becomes rest "Pelko/x" and
    // then home + "/Pelko/x". Other paths go straight to case resolution.
    if (p.size() >= 2 && p[1] == u':' && isAsciiLetter(p[0])) {
        QString rest = p.mid(2);
        while (rest.startsWith(u'/')) rest.remove(0, 1);
        QString root;
        if (p[0].toLower() == u'c') {
            root = home();
        } else {
            const auto medium = removableMedium();
            // With no medium mounted the answer is no path, not a path under a missing folder.
            if (!medium) return std::nullopt;
            root = *medium;
        }
        while (root.endsWith(u'/')) root.chop(1);
        p = root + u'/' + rest;
    }
    return resolveCase(p);
}

std::optional<QString> mapForWriting(QStringView windowsPath)
{
    const auto p = map(windowsPath);
    if (!p) return p;
    // The result of creating the folder is not passed on; the path is returned either way.
    ensureFolder(p->endsWith(u'/') ? *p : QFileInfo(*p).path());
    return p;
}

bool ensureFolder(const QString& folder) { return folder.isEmpty() || QDir().mkpath(folder); }

bool isPlainFileName(QStringView name)
{
    // The limit counts UTF-8 bytes: 200 two-byte letters are 400 bytes and fail.
    if (name.isEmpty() || name == u"." || name == u".." || name.toUtf8().size() > 255) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'/' || c == u'\\' || c == u':') return false;
    return true;
}

// Removes every permission for others. A file created with 0666 comes out 0660, and a folder made
// with 0777 comes out 0770.
void restrictNewFiles() { ::umask(S_IRWXO); }

bool setPracticeFileMode(const QString& file)
{
    return ::chmod(QFile::encodeName(file).constData(), practiceFileMode) == 0;
}

std::optional<QString> removableMedium()
{
    // A fixed medium wins even when fixed to nothing. Otherwise the mount table is read anew, so a
    // stick plugged in later is found.
    if (state().mediumFixed) return state().medium;
    return firstRemovable(mounts());
}

std::optional<QString> opticalMedium()
{
    if (state().mediumFixed) return state().medium;
    const QList<Mount> list = mounts();
    if (auto disc = firstOptical(list)) return disc;
    return firstRemovable(list);
}

QList<Mount> parseMountInfo(const QByteArray& mountinfo)
{
    // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext4 /dev/sda1 rw"
    QList<Mount> out;
    // The mount point is the fifth space-separated field, and the type is the field right after
    // the "-" that ends the optional fields. Short lines, lines without a "-" and lines with
    // nothing after it (such as the empty last one) are skipped.
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (f.size() < 5 || dash < 5 || dash + 1 >= f.size()) continue;
        out.append({unescapeMountField(f[4]), QString::fromUtf8(f[dash + 1])});
    }
    return out;
}

bool isNetworkType(QStringView type)
{
    static const char16_t* const network[] = {
        u"nfs",        u"nfs4",           u"cifs",          u"smb3",           u"smbfs",
        u"ncpfs",      u"afs",            u"ceph",          u"coda",           u"glusterfs",
        u"lustre",     u"davfs",          u"fuse.sshfs",    u"fuse.rclone",    u"fuse.gvfsd-fuse",
        u"fuse.s3fs",  u"fuse.curlftpfs", u"fuse.smbnetfs", u"fuse.glusterfs", u"fuse.davfs2",
    };
    for (const char16_t* n : network)
        if (type.compare(QStringView(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::optional<QString> firstRemovable(const QList<Mount>& list)
{
    for (const Mount& m : list)
        if (m.folder.startsWith(u"/media/") || m.folder.startsWith(u"/run/media/")) return m.folder;
    return std::nullopt;
}

std::optional<QString> firstOptical(const QList<Mount>& list)
{
    for (const Mount& m : list)
        if ((m.type == u"iso9660" || m.type == u"udf") &&
            (m.folder.startsWith(u"/media/") || m.folder.startsWith(u"/run/media/")))
            return m.folder;
    return std::nullopt;
}

bool isOnNetwork(const QString& folder)
{
    struct statfs s {};
    if (statfs(QFile::encodeName(folder).constData(), &s) == 0) {
        switch (quint32(s.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x5346414F:  // AFS
        case 0x00C36400:  // Ceph
        case 0x73757245:  // Coda
        case 0x564C:      // NCP
            return true;
        default: break;
        }
    }
    // Network file systems in user space (sshfs and the like) show only in their
    // mount entry: the one with the longest folder that holds this one.
    QString path = QFileInfo(folder).canonicalFilePath();
    // A missing folder has no canonical path, so its cleaned absolute path is matched instead.
    if (path.isEmpty()) path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const Mount* best = nullptr;
    const QList<Mount> list = mounts();
    for (const Mount& m : list) {
        // The added "/" keeps /mnt/sharex out of /mnt/share. With >=, a later entry for the same
        // folder wins. Example: for /mnt/share/x, with "/" ext4 and "/mnt/share" fuse.sshfs
        // listed, the longer entry is chosen and the answer is true.
        const bool holds = m.folder == u"/" || path == m.folder || path.startsWith(m.folder + u'/');
        if (holds && (!best || m.folder.size() >= best->folder.size())) best = &m;
    }
    return best && isNetworkType(best->type);
}

void decideMainComputer()
{
    // Only the first call decides; a value set by a test is kept.
    if (!state().main) state().main = !isOnNetwork(programFolder());
}

bool isMainComputer()
{
    decideMainComputer();
    return *state().main;
}

namespace testing {
void setMainComputer(bool main) { state().main = main; }
void setHome(const QString& folder) { state().home = folder; }
void setRemovableMedium(std::optional<QString> folder)
{
    // Fixing to nothing still counts as fixed: both medium queries then report none.
    state().mediumFixed = true;
    state().medium = std::move(folder);
}
void reset() { state() = State{}; }
}  // namespace testing

}  // namespace paths
