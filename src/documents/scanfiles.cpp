#include "documents/scanfiles.h"

#include "platform/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace documents {

namespace {

// The endings are ASCII: a name's bytes are compared without decoding it.
bool isImageName(std::string_view name)
{
    static const std::string_view endings[] = {".jpg", ".gif", ".tiff", ".bmp"};
    for (const std::string_view e : endings) {
        if (name.size() < e.size()) continue;
        const std::string_view tail = name.substr(name.size() - e.size());
        bool same = true;
        for (size_t i = 0; same && i < e.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(tail[i]);
            same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c)) == e[i];
        }
        if (same) return true;
    }
    return false;
}

// The folder's entry of that name in any letter case, when it is a folder with files.
std::optional<QString> folderWithFiles(const QDir& root, const QString& lowerName)
{
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.toLower() != lowerName) continue;
        if (!QDir(root.filePath(entry)).entryList(QDir::Files).isEmpty()) return root.filePath(entry);
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The image files of a folder, as the bytes of their names.
template <class Keep>
bool readImageNames(const QString& folder, const QByteArray& prefix, Keep keep)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) return false;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) != 0) continue;
        const std::string_view name(e->d_name);
        if (!isImageName(name)) continue;
        bool file = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)
            file = QFileInfo(QDir(folder).filePath(QFile::decodeName(e->d_name))).isFile();
        if (file) keep(name);
    }
    ::closedir(dir);
    return true;
}

// The findings folder holds every patient's files and is read on each opening of
// the scanning window. Its image names are kept, sorted by their bytes, while the
// folder stays as it was (the same folder, its modification time to the
// nanosecond): a patient's names are then found by their prefix without reading the
// folder again. A listing made within two seconds of the folder's last change is not
// kept, so that a file added in the same tick of a coarse clock is never missed.
struct FolderListing {
    QString folder;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::string names;            // each name followed by a NUL
    std::vector<quint32> starts;  // where each name begins, in byte order of the names
    std::string_view name(quint32 start) const { return std::string_view(names.data() + start); }
};

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

QStringList patientImageFiles(const QString& folder, const QString& prefix)
{
    static FolderListing kept;
    const QString where = QFileInfo(folder).absoluteFilePath();
    struct stat before {};
    if (::stat(QFile::encodeName(where).constData(), &before) != 0) return {};
    const QByteArray start = QFile::encodeName(prefix);
    QStringList out;
    const bool fresh = kept.folder == where && kept.device == before.st_dev && kept.inode == before.st_ino &&
                       sameTime(kept.changed, before.st_mtim);
    if (!fresh) {
        FolderListing l;
        readImageNames(where, QByteArray(), [&l](std::string_view n) {
            l.starts.push_back(quint32(l.names.size()));
            l.names.append(n);
            l.names.push_back('\0');
        });
        std::sort(l.starts.begin(), l.starts.end(),
                  [&l](quint32 a, quint32 b) { return l.name(a) < l.name(b); });
        struct stat after {};
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const bool settled = ::stat(QFile::encodeName(where).constData(), &after) == 0 &&
                             after.st_ino == before.st_ino && sameTime(after.st_mtim, before.st_mtim) &&
                             now.tv_sec - before.st_mtim.tv_sec > 2;
        if (settled) {
            l.folder = where;
            l.device = before.st_dev;
            l.inode = before.st_ino;
            l.changed = before.st_mtim;
            kept = std::move(l);
        } else {
            kept = FolderListing();
            for (quint32 s : l.starts)
                if (l.name(s).substr(0, size_t(start.size())) == std::string_view(start.constData(), size_t(start.size())))
                    out << QFile::decodeName(QByteArray(l.name(s).data(), qsizetype(l.name(s).size())));
            out.sort();
            return out;
        }
    }
    const std::string_view first(start.constData(), size_t(start.size()));
    auto it = std::lower_bound(kept.starts.begin(), kept.starts.end(), first,
                               [](quint32 s, std::string_view v) { return kept.name(s) < v; });
    for (; it != kept.starts.end() && kept.name(*it).substr(0, first.size()) == first; ++it)
        out << QFile::decodeName(QByteArray(kept.name(*it).data(), qsizetype(kept.name(*it).size())));
    out.sort();
    return out;
}

}  // namespace

QStringList imageFiles(const QString& folder, const QString& prefix)
{
    // A patient's files in the findings folder come from its kept listing; the
    // folders of a disc are read each time (another disc may show the same times).
    if (!prefix.isEmpty()) return patientImageFiles(folder, prefix);
    QStringList out;
    readImageNames(folder, QByteArray(), [&out](std::string_view n) {
        out << QFile::decodeName(QByteArray(n.data(), qsizetype(n.size())));
    });
    out.sort();
    return out;
}

QString fileNameSafe(const QString& description)
{
    QString out = description;
    if (out.startsWith(QLatin1String(".."))) out.replace(0, 2, u'_');
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
    return out;
}

QString scannedFileName(const QString& patientLabel, const QDateTime& moment, const QString& description)
{
    return patientLabel + fmt::fileStamp(moment) + u' ' + fileNameSafe(description) + QStringLiteral(".jpg");
}

std::optional<QString> discImageFolder(const QString& root)
{
    const QDir dir(root);
    if (auto images = folderWithFiles(dir, QStringLiteral("images"))) return images;
    return folderWithFiles(dir, QStringLiteral("img"));
}

std::optional<QString> copyReplacing(const QString& source, const QString& folder, const QString& name)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    if (!QDir().mkpath(folder)) return QStringLiteral("mapu %1 nije moguće napraviti").arg(folder);
    QSaveFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFile::NoError) {
            out.cancelWriting();
            return in.errorString();
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    if (!out.commit()) return out.errorString();
    return std::nullopt;
}

}  // namespace documents
