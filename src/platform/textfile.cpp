#include "platform/textfile.h"

#include "platform/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray encode(QStringView text, textfile::Encoding enc)
{
    if (enc == textfile::Encoding::Utf8) return text.toUtf8();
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
    if (!makeFolderFor(path, error)) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(error, f.errorString());
    // A full disk can take part of the bytes without an error: the file on disk
    // must hold them all before it takes the old one's place.
    if (f.write(bytes.data(), bytes.size()) != bytes.size() || !f.flush() || f.size() != bytes.size()) {
        f.cancelWriting();
        return fail(error, QStringLiteral("podaci nisu zapisani do kraja (disk je možda pun)"));
    }
    if (!f.commit()) return fail(error, f.errorString());
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, Encoding enc, QString* error)
{
    return write(path, joined(lines, enc), enc, error);
}

bool appendLines(const QString& path, const QStringList& lines, Encoding enc, QString* error)
{
    if (!makeFolderFor(path, error)) return false;
    QFile f(path);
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
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out << text.sliced(start).toString();
    return out;
}

TabbedText& TabbedText::at(int column, QStringView item)
{
    const qsizetype stop = std::max(column, 1) - 1;  // characters before the item
    if (line_.size() > stop) endLine();
    line_ += QString(stop - line_.size(), u' ');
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
