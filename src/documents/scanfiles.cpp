/*
 * Finds a patient's image files in a folder, builds safe names for scanned documents, finds an
 * X-ray disc's image folder and copies a file into place. imageFiles reads the folder entry by
 * entry, compares each raw name against the encoded prefix before decoding it, and keeps only
 * image endings that name a file. discImageFolder rests on folderWithFiles, which matches folder
 * names in any letter case. copyReplacing writes through QSaveFile, so the target is replaced only
 * when the copy is complete.
 */
#include "documents/scanfiles.h"

#include "platform/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <dirent.h>

namespace documents {

namespace {

// The ending is compared in any letter case, so "a.JPG" passes and "a.jpeg" does not.
bool isImageName(const QString& name)
{
    static const char* const endings[] = {".jpg", ".gif", ".tiff", ".bmp"};
    for (const char* e : endings)
        if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
    return false;
}

// The folder's entry of that name in any letter case, when it is a folder with files.
std::optional<QString> folderWithFiles(const QDir& root, const QString& lowerName)
{
    // Names are compared lowercased, so "IMAGES" and "Images" both match "images"; a match with no
    // files is skipped and the search goes on.
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.toLower() != lowerName) continue;
        // QDir::Files counts only files, so a folder holding nothing but subfolders does not
        // qualify.
        if (!QDir(root.filePath(entry)).entryList(QDir::Files).isEmpty()) return root.filePath(entry);
    }
    return std::nullopt;
}

}  // namespace

QStringList imageFiles(const QString& folder, const QString& prefix)
{
    // The folder holds every patient's files: its entries are compared as bytes, and
    // only the patient's names become texts.
    QStringList out;
    // The prefix is encoded the same way as the raw entry names, so strncmp over the prefix's
    // length compares like with like; an empty prefix has length 0 and matches every entry.
    const QByteArray start = QFile::encodeName(prefix);
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, start.constData(), size_t(start.size())) != 0) continue;
        const QString name = QFile::decodeName(e->d_name);
        if (!isImageName(name)) continue;
        bool file = e->d_type == DT_REG;
        // When readdir gives no type, or the entry is a link, QFileInfo decides; it follows links,
        // so a link to a file is listed and a link to a folder is not.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) file = QFileInfo(QDir(folder).filePath(name)).isFile();
        if (file) out << name;
    }
    ::closedir(dir);
    // readdir gives no set order, so the list is sorted by name, case-sensitively.
    out.sort();
    return out;
}

QString fileNameSafe(const QString& description)
{
    QString out = description;
    // Two characters become one: "..x" becomes "_x".
    if (out.startsWith(QLatin1String(".."))) out.replace(0, 2, u'_');
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
    return out;
}

QString scannedFileName(const QString& patientLabel, const QDateTime& moment, const QString& description)
{
    // Only the description is made safe; the patient's label is used as given.
    return patientLabel + fmt::fileStamp(moment) + u' ' + fileNameSafe(description) + QStringLiteral(".jpg");
}

std::optional<QString> discImageFolder(const QString& root)
{
    const QDir dir(root);
    // "images" wins over "img"; an empty "images" falls through to "img".
    if (auto images = folderWithFiles(dir, QStringLiteral("images"))) return images;
    return folderWithFiles(dir, QStringLiteral("img"));
}

std::optional<QString> copyReplacing(const QString& source, const QString& folder, const QString& name)
{
    QFile in(source);
    // A returned text means failure and nullopt means success.
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    if (!QDir().mkpath(folder)) return QStringLiteral("mapu %1 nije moguće napraviti").arg(folder);
    QSaveFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    while (!in.atEnd()) {
        // The copy goes in 1 MiB chunks, so a large image is never held whole in memory.
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFile::NoError) {
            out.cancelWriting();
            return in.errorString();
        }
        // A short write or a read error cancels the save, and any earlier copy of that name stays
        // as it was.
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    if (!out.commit()) return out.errorString();
    return std::nullopt;
}

}  // namespace documents
