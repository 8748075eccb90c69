#pragma once
// Zips made by the tests, hostile ones included: entries with any name, folders,
// symbolic links (a Unix link entry whose content is its target), and cut or
// damaged files.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <map>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace testsupport {

struct ZipEntry {
    QByteArray name;
    QByteArray content;
    enum Kind { File, Folder, Link } kind = File;
};

// Writes the entries into a new zip; true when it was written.
inline bool makeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int code = 0;
    QFile::remove(path);
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    // libzip keeps the buffers until the zip is closed.
    std::vector<QByteArray> held;
    held.reserve(entries.size());
    for (const ZipEntry& e : entries) {
        zip_int64_t i = -1;
        if (e.kind == ZipEntry::Folder) {
            i = zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_RAW);
        } else {
            held.push_back(e.content);
            zip_source_t* s = zip_source_buffer(z, held.back().constData(), zip_uint64_t(held.back().size()), 0);
            i = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            if (i < 0) zip_source_free(s);
        }
        if (i < 0) {
            zip_discard(z);
            return false;
        }
        if (e.kind == ZipEntry::Link)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    return zip_close(z) == 0;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// The zip cut after `keep` bytes, as a download that stopped.
inline void cutZip(const QString& path, qint64 keep) { writeBytesTo(path, fileBytes(path).left(keep)); }

// A zip whose compressed data is spoiled in the middle: its entries' checks fail.
inline void damageZip(const QString& path)
{
    QByteArray b = fileBytes(path);
    for (qsizetype i = 40; i < b.size() / 2; ++i) b[i] = char(b[i] ^ 0x5a);
    writeBytesTo(path, b);
}

// Every file below the folder with its content (a link as "link"), but for those
// that `skip` names (paths relative to the folder).
inline std::map<QString, QByteArray> folderContents(const QString& folder,
                                                    const std::function<bool(const QString&)>& skip)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (skip(name)) continue;
        out[name] = QFileInfo(path).isSymLink() ? QByteArray("link") : fileBytes(path);
    }
    return out;
}

}  // namespace testsupport
