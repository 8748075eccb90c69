/*
 * Reads and writes whole text files and builds column-laid lines. Every whole-file write ends in
 * replaceFile: text is encoded first (UTF-8, or Windows-1250 with each bare LF turned into CR LF),
 * then written to a temporary name beside the target, forced to disk, the old file optionally kept
 * under a second name, and the temporary renamed over the target. appendLines instead writes into
 * the target in place. Reading decodes by the chosen encoding and splitLines breaks the text at
 * any line end. TabbedText gathers lines in memory for these writers.
 */
#include "platform/textfile.h"

#include "platform/codec.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encode(QStringView text, textfile::Encoding enc)
{
    if (enc == textfile::Encoding::Utf8) return text.toUtf8();
    auto bareLineFeed = [text](qsizetype i) { return text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'); };
    qsizetype first = 0;
    while (first < text.size() && !bareLineFeed(first)) ++first;
    // The scan spares a copy when no LF needs a CR; a lone CR stays as it is, and "a\nb" becomes
    // "a\r\nb".
    if (first == text.size()) return codec::toWin1250(text);  // every line already ends in CR LF
    QString crlf;
    crlf.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) crlf += u'\r';
        crlf += text[i];
    }
    return codec::toWin1250(crlf);
}

QString lineEnd(textfile::Encoding enc)
{
    return enc == textfile::Encoding::Win1250 ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString joined(const QStringList& lines, textfile::Encoding enc)
{
    QString text;
    // Every line, the last included, gets the line end.
    for (const QString& l : lines) text += l + lineEnd(enc);
    return text;
}

bool fail(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

bool makeFolderFor(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QDir().mkpath(folder)) return true;
    return fail(error, QStringLiteral("Mapa %1 se ne može stvoriti.").arg(folder));
}

}  // namespace

namespace textfile {

bool write(const QString& path, QStringView text, Encoding enc, QString* error)
{
    return writeBytes(path, encode(text, enc), error);
}

bool writeBytes(const QString& path, QByteArrayView bytes, QString* error)
{
    return replaceFile(path, bytes, {}, error);
}

bool replaceFile(const QString& path, QByteArrayView bytes, const QString& keepOldAs, QString* error)
{
    if (!makeFolderFor(path, error)) return false;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    // One fixed temporary name per file: what a killed run left is cleared by the next.
    const QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".novi"));
    auto systemError = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };

    ::unlink(temp.constData());
    // O_EXCL makes the open fail if anything is still at the temporary name after the unlink; the
    // mode given here is reduced by the umask, so fchmod then sets it exactly.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, paths::practiceFileMode);
    if (fd < 0) return fail(error, systemError(errno));
    auto abandon = [&](const QString& why) {
        ::unlink(temp.constData());
        return fail(error, why);
    };
    ::fchmod(fd, paths::practiceFileMode);
    // A full disk can take part of the bytes without an error: the file on disk
    // must hold them all before it takes the old one's place.
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        // A write cut by a signal is tried again; one that writes nothing is taken as a failure,
        // which would otherwise loop for ever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return abandon(QStringLiteral("podaci nisu zapisani do kraja (disk je možda pun)"));
        }
        p += n;
        left -= n;
    }
    // Forced to disk before the rename, so the name never points at a file whose bytes are not yet
    // written.
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return abandon(systemError(e));
    }
    if (::close(fd) != 0) return abandon(systemError(errno));

    QByteArray kept;
    // The old file is kept only when there is one, so the first write of a file keeps nothing.
    if (!keepOldAs.isEmpty() && target.exists()) {
        kept = QFile::encodeName(QDir(folder).absoluteFilePath(keepOldAs));
        // The link gives the old file a second name without copying it; an existing file under
        // that name stops the write instead of being replaced.
        if (::link(finalName.constData(), kept.constData()) != 0) {
            if (errno == EEXIST) return abandon(QStringLiteral("fajl %1 već postoji").arg(keepOldAs));
            // A file system without hard links: a copy, the older file staying in place.
            if (!QFile::copy(target.absoluteFilePath(), QString::fromLocal8Bit(kept)))
                return abandon(QStringLiteral("stari fajl nije moguće sačuvati kao %1").arg(keepOldAs));
        }
    }
    // On failure the name made for the old file just now is removed as well, leaving the folder as
    // it was.
    if (::rename(temp.constData(), finalName.constData()) != 0) {
        const int e = errno;
        if (!kept.isEmpty()) ::unlink(kept.constData());
        return abandon(systemError(e));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over; the file has already been replaced, so the
    // result is still true.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeInsurerFile(const QString& path, QStringView text, const QString& keepOldAs, QString* error)
{
    return replaceFile(path, encode(text, Encoding::Win1250), keepOldAs, error);
}

bool writeLines(const QString& path, const QStringList& lines, Encoding enc, QString* error)
{
    return write(path, joined(lines, enc), enc, error);
}

bool appendLines(const QString& path, const QStringList& lines, Encoding enc, QString* error)
{
    if (!makeFolderFor(path, error)) return false;
    QFile f(path);
    // In place and not through the temporary name, so each call only adds to the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return fail(error, f.errorString());
    const QByteArray bytes = encode(joined(lines, enc), enc);
    if (f.write(bytes) != bytes.size() || !f.flush()) return fail(error, f.errorString());
    return true;
}

std::optional<QString> read(const QString& path, Encoding enc)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    if (enc == Encoding::Win1250) return codec::fromWin1250(bytes);
    // The byte-order mark is dropped only in UTF-8; Windows-1250 bytes go to the codec whole.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

std::optional<QStringList> readLines(const QString& path, Encoding enc)
{
    const auto text = read(path, enc);
    if (!text) return std::nullopt;
    return splitLines(*text);
}

QStringList splitLines(QStringView text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        out << text.sliced(start, i - start).toString();
        // CR LF is one line end: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and
        // "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out << text.sliced(start).toString();
    return out;
}

TabbedText& TabbedText::at(int column, QStringView item)
{
    // Columns below 1 count as 1; at(10, "x") on "abc" fills up to nine characters with blanks and
    // puts "x" at column 10, while on a line already longer than nine characters the line is
    // closed first.
    const qsizetype stop = std::max(column, 1) - 1;  // characters before the item
    if (line_.size() > stop) endLine();
    line_.resize(stop, u' ');
    line_ += item;
    return *this;
}

TabbedText& TabbedText::add(QStringView item)
{
    line_ += item;
    return *this;
}

TabbedText& TabbedText::zone()
{
    // The first zone start after the last character written; never column 1.
    const qsizetype written = line_.size();
    // Written 0 or 14 characters: next start column 15; written 15: column 29 after 13 blanks.
    const qsizetype zones = written == 0 ? 1 : (written - 1) / zoneWidth + 1;
    line_ += QString(zones * zoneWidth - written, u' ');
    return *this;
}

TabbedText& TabbedText::number(qint64 n)
{
    // The blank stands where a minus sign would.
    line_ += (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
    return *this;
}

TabbedText& TabbedText::endLine()
{
    // An empty current line is kept too, so endLine on its own adds a blank line.
    done_ << line_;
    line_.clear();
    return *this;
}

QStringList TabbedText::lines() const
{
    QStringList out = done_;
    if (!line_.isEmpty()) out << line_;
    return out;
}

}  // namespace textfile
