/*
 * Packs a folder into a password-protected zip and reads or unpacks zips, all through libzip. Each
 * reader opens the zip with openForReading, whose ZipHandle discards it on every return path, and
 * copyEntry streams one entry into a caller's sink under a byte limit. writeFolderArchive builds
 * the zip under partialArchiveName and renames it into place only after zip_close succeeds.
 * unpackExpected first picks the entries to take, then writes them all into a temporary folder,
 * and only then renames them into the target folder. User-facing reasons are returned as Croatian
 * strings.
 */
#include "platform/zipfile.h"

#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace zipfile {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString zipError(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

// Why a zip cannot be opened, in the user's words.
QString openFailure(const QString& zipPath, int code)
{
    // Each libzip open error maps to one of three messages: missing, unreadable, or not a valid
    // zip; any unlisted code falls to the last one.
    switch (code) {
    case ZIP_ER_NOENT: return QStringLiteral("Fajl %1 ne postoji.").arg(native(zipPath));
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return QStringLiteral("Fajl %1 nije moguće pročitati.").arg(native(zipPath));
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    default: return QStringLiteral("Fajl %1 nije ispravan zip (oštećen je ili nije preuzet do kraja).").arg(native(zipPath));
    }
}

struct ZipCloser {
    void operator()(zip_t* z) const
    {
        // zip_discard drops the handle without writing, so a handle closed this way never changes
        // the file on disk.
        if (z) zip_discard(z);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openForReading(const QString& zipPath, QString* error)
{
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks at open, so a zip that is cut or
    // damaged tends to fail here rather than partway through reading.
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z && error) *error = openFailure(zipPath, code);
    return ZipHandle(z);
}

// What an entry is, from its name and the attributes its maker stored.
enum class Kind { File, Folder, Link };

Kind kindOf(zip_t* z, zip_uint64_t index, const QString& name)
{
    // A trailing slash or backslash in the name decides Folder before any stored attribute is
    // looked at.
    if (name.endsWith(u'/') || name.endsWith(u'\\')) return Kind::Folder;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // If the attributes cannot be read, or come from another system, the entry counts as a File.
    if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) == 0) {
        if (system == ZIP_OPSYS_UNIX) {
            // For Unix makers the file mode sits in the upper 16 bits of the external attributes.
            const unsigned mode = (attributes >> 16) & 0xFFFFu;
            if (S_ISLNK(mode)) return Kind::Link;
            if (S_ISDIR(mode)) return Kind::Folder;
        } else if (system == ZIP_OPSYS_DOS && (attributes & 0x10u)) {
            return Kind::Folder;
        }
    }
    return Kind::File;
}

// A name as it may be shown: control characters made visible.
QString shown(QString name)
{
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'?';
    // An entry with no readable name, which unpackExpected turns into an empty string, is listed
    // as "(bez imena)".
    return name.isEmpty() ? QStringLiteral("(bez imena)") : name;
}

// Reads an entry whole into `out` (a file or a buffer); false with the reason.
bool copyEntry(zip_t* z, zip_uint64_t index, qint64 maxBytes, const std::function<bool(const char*, qint64)>& out,
               QString* why)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0) {
        *why = zipError(z);
        return false;
    }
    // This first check uses the size stored in the zip, which may be absent, so the running total
    // inside the loop checks it again.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(maxBytes)) {
        *why = QStringLiteral("sadržaj je prevelik");
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) {
        *why = zip_error_code_zip(zip_get_error(z)) == ZIP_ER_NOPASSWD ? QStringLiteral("zaštićen je zaporkom")
                                                                        : zipError(z);
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            *why = QStringLiteral("oštećen je (%1)").arg(QString::fromLocal8Bit(zip_file_strerror(f)));
            ok = false;
            break;
        }
        if (n == 0) break;
        total += n;
        // With maxBytes 100 and two reads of 64 bytes, total reaches 128 on the second read, which
        // stops before that chunk reaches out.
        if (total > maxBytes) {
            *why = QStringLiteral("sadržaj je prevelik");
            ok = false;
            break;
        }
        if (!out(buffer, n)) {
            *why = QStringLiteral("nije ga moguće zapisati");
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    // A stream that ends early, for example 900 bytes read where the stat says 1000, counts as
    // incomplete even though no read failed.
    if (ok && (st.valid & ZIP_STAT_SIZE) && zip_uint64_t(total) != st.size) {
        *why = QStringLiteral("nije potpun");
        ok = false;
    }
    return ok;
}

}  // namespace

QString partialArchiveName(const QString& archivePath)
{
    const QString tail = QStringLiteral("pelko.dll");
    // "x/pelko.dll" becomes "x/novipelko.dll"; any other name gets a suffix, so "a.zip" becomes
    // "a.zip.novi".
    if (archivePath.endsWith(tail)) return archivePath.chopped(tail.size()) + QStringLiteral("novi") + tail;
    return archivePath + QStringLiteral(".novi");
}

bool writeFolderArchive(const QString& folder, const QString& archivePath, const QString& password,
                        const std::function<bool(const QString&)>& leaveOut, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString partial = partialArchiveName(archivePath);
    if (!paths::ensureFolder(QFileInfo(archivePath).absolutePath()))
        return fail(QStringLiteral("Mapu %1 nije moguće napraviti.").arg(native(QFileInfo(archivePath).absolutePath())));
    // Any partial file left by an earlier run is removed before ZIP_TRUNCATE builds a new one.
    QFile::remove(partial);
    int code = 0;
    ZipHandle z(zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z) return fail(QStringLiteral("Arhivu %1 nije moguće napraviti.").arg(native(partial)));

    const QDir base(folder);
    const QString archiveItself = QFileInfo(archivePath).absoluteFilePath();
    const QString partialItself = QFileInfo(partial).absoluteFilePath();
    // secret must outlive every zip_file_set_encryption call in the loop below.
    const QByteArray secret = password.toUtf8();
    // Small files are read at once: one that vanishes before the zip is closed (a
    // journal of a database) then cannot fail the whole archive.
    std::deque<QByteArray> held;
    qint64 heldBytes = 0;
    constexpr qint64 smallFile = 1024 * 1024, heldLimit = 64 * 1024 * 1024;

    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        if (info.isDir()) {
            // Linked folders are neither stored nor listed; leaveOut sees folder paths with a
            // trailing slash, such as "a/".
            if (info.isSymLink() || leaveOut(relative + u'/')) continue;
            zip_dir_add(z.get(), (relative + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        if (!info.isFile()) continue;
        const QString absolute = info.absoluteFilePath();
        // The archive, its partial file and any file named after the partial file plus a dot are
        // never packed into the archive itself.
        if (absolute == archiveItself || absolute == partialItself || absolute.startsWith(partialItself + u'.'))
            continue;
        if (leaveOut(relative)) continue;
        zip_source_t* source = nullptr;
        // Files up to 1 MiB are held in memory until 64 MiB are held in all; with 100 such files
        // of 1 MiB, the first 64 are held and the rest are read from disk at zip_close.
        if (info.size() <= smallFile && heldBytes + info.size() <= heldLimit) {
            QFile f(absolute);
            if (!f.open(QIODevice::ReadOnly)) continue;  // gone meanwhile, or not readable
            held.push_back(f.readAll());
            heldBytes += held.back().size();
            source = zip_source_buffer(z.get(), held.back().constData(), zip_uint64_t(held.back().size()), 0);
        } else {
            source = zip_source_file(z.get(), QFile::encodeName(absolute).constData(), 0, -1);
        }
        if (!source) return fail(QStringLiteral("Fajl %1 nije moguće dodati u arhivu: %2").arg(relative, zipError(z.get())));
        const zip_int64_t index =
            zip_file_add(z.get(), relative.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // When zip_file_add fails the source is still owned here, so it is freed before returning.
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("Fajl %1 nije moguće dodati u arhivu: %2").arg(relative, zipError(z.get())));
        }
        if (zip_file_set_encryption(z.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, secret.constData()) != 0)
            return fail(QStringLiteral("Arhivu nije moguće zaštititi zaporkom: %1").arg(zipError(z.get())));
        zip_file_set_mtime(z.get(), zip_uint64_t(index), info.lastModified().toSecsSinceEpoch(), 0);
    }
    // On failure z still owns the handle, so zipError can read it and ZipCloser then discards it.
    if (zip_close(z.get()) != 0) {
        const QString why = zipError(z.get());
        QFile::remove(partial);
        return fail(QStringLiteral("Arhiva nije dovršena: %1").arg(why));
    }
    z.release();  // closed: libzip has freed it
    paths::setPracticeFileMode(partial);
    // The partial file keeps its own name until this rename, which puts the finished zip in place
    // of any older archive at archivePath in one step.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(partial);
        return fail(QStringLiteral("Arhivu nije moguće spremiti pod imenom %1.").arg(native(archivePath)));
    }
    return true;
}

QStringList entryNames(const QString& zipPath, QString* error)
{
    QStringList names;
    ZipHandle z = openForReading(zipPath, error);
    if (!z) return names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

bool readEntry(const QString& zipPath, const QString& name, const QString& password, QByteArray* content,
               QString* error)
{
    ZipHandle z = openForReading(zipPath, error);
    if (!z) return false;
    const QByteArray secret = password.toUtf8();
    // An empty password sets no default, so a protected entry then fails in copyEntry with the
    // password message.
    if (!password.isEmpty()) zip_set_default_password(z.get(), secret.constData());
    // With flags 0 the name must match the entry exactly, including case.
    const zip_int64_t index = zip_name_locate(z.get(), name.toUtf8().constData(), 0);
    QString why = QStringLiteral("nema ga u zipu");
    // content is cleared even when the entry is missing, so a failed call never returns the
    // previous call's bytes.
    content->clear();
    if (index >= 0 &&
        copyEntry(z.get(), zip_uint64_t(index), std::numeric_limits<qint64>::max() / 2,
                  [&](const char* p, qint64 n) {
                      content->append(p, n);
                      return true;
                  },
                  &why))
        return true;
    if (error) *error = QStringLiteral("Fajl %1 iz zipa nije pročitan: %2.").arg(name, why);
    return false;
}

Unpacked unpackExpected(const QString& zipPath, const QString& intoFolder,
                        const std::function<bool(const QString&)>& expected, qint64 maxEntryBytes)
{
    Unpacked r;
    ZipHandle z = openForReading(zipPath, &r.error);
    if (!z) return r;

    // The entries to take, each under its bare name, once.
    std::vector<std::pair<zip_uint64_t, QString>> wanted;
    QStringList names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const Kind kind = kindOf(z.get(), zip_uint64_t(i), name);
        // An entry is taken only if it is a plain file, its name passes paths::isPlainFileName and
        // expected, and no other entry has already taken that name ignoring case; "A.txt" after
        // "a.txt" goes to leftOut.
        const bool take = kind == Kind::File && paths::isPlainFileName(name) && expected(name) &&
                          !names.contains(name, Qt::CaseInsensitive);
        if (!take) {
            r.leftOut << shown(name);
            continue;
        }
        names << name;
        wanted.emplace_back(zip_uint64_t(i), name);
    }

    // Everything is read whole beside the folder first: a damaged zip changes nothing.
    QTemporaryDir temp(QDir(intoFolder).filePath(QStringLiteral(".raspakiravanje-XXXXXX")));
    if (!temp.isValid()) {
        r.error = QStringLiteral("U mapi %1 nije moguće raspakirati zip.").arg(native(intoFolder));
        return r;
    }
    for (const auto& [index, name] : wanted) {
        QFile out(temp.filePath(name));
        QString why;
        if (!out.open(QIODevice::WriteOnly) ||
            !copyEntry(z.get(), index, maxEntryBytes,
                       [&](const char* p, qint64 size) { return out.write(p, size) == size; }, &why) ||
            !out.flush()) {
            r.error = QStringLiteral("Fajl %1 nije raspakiran iz zipa %2: %3.")
                          .arg(name, native(zipPath), why.isEmpty() ? out.errorString() : why);
            return r;
        }
        out.close();
        paths::setPracticeFileMode(out.fileName());
    }
    // The renames start only after every entry has been written whole, and r.taken holds only the
    // names already moved.
    for (const auto& [index, name] : wanted) {
        const QString target = QDir(intoFolder).filePath(name);
        if (::rename(QFile::encodeName(temp.filePath(name)).constData(), QFile::encodeName(target).constData()) != 0) {
            r.error = QStringLiteral("Fajl %1 nije moguće spremiti u mapu %2.").arg(name, native(intoFolder));
            return r;
        }
        r.taken << name;
    }
    return r;
}

QString leftOutText(const QStringList& leftOut)
{
    if (leftOut.isEmpty()) return {};
    constexpr int shownAtMost = 12;
    // With 15 names, the first 12 are joined and the text ends with " i još 3.".
    QStringList names = leftOut.mid(0, shownAtMost);
    QString text = QStringLiteral("Iz zipa nije preuzeto (nije očekivani fajl): ") + names.join(QStringLiteral(", "));
    if (leftOut.size() > shownAtMost) text += QStringLiteral(" i još %1").arg(leftOut.size() - shownAtMost);
    return text + u'.';
}

}  // namespace zipfile
