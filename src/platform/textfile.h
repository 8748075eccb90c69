#pragma once
// Text files read and written whole, each within the routine that needs it.
// Files exchanged with other systems (the insurer's files above all) are
// Windows-1250 with CR LF line ends; files that only this program reads are UTF-8.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace textfile {

enum class Encoding {
    Win1250,  // CR LF line ends; characters outside the code page become "?"
    Utf8,     // LF line ends, no byte-order mark
};

// Writes the whole text through a temporary file that replaces the old one only
// when everything is written: a failure leaves the old file whole. The folder is
// created when missing. In Windows-1250 a bare LF becomes CR LF.
bool write(const QString& path, QStringView text, Encoding enc, QString* error = nullptr);
// The same for bytes already encoded (an RTF document).
bool writeBytes(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Replaces a file in one step, the one way every file for the insurer is written:
// the bytes go to a temporary name beside the file and are forced to disk; the
// older file, when keepOldAs (a name in the same folder) is given, is kept under
// that name as well (a hard link, or a copy where the file system has none); then
// the new file takes the name by one rename. A kill at any moment leaves under the
// name either the older file or the new one, whole. The file gets the practice's
// mode (0660). On failure the name holds what it held and error says why.
bool replaceFile(const QString& path, QByteArrayView bytes, const QString& keepOldAs = {},
                 QString* error = nullptr);
// Text for the insurer: Windows-1250 with CR LF line ends, written by replaceFile.
bool writeInsurerFile(const QString& path, QStringView text, const QString& keepOldAs = {},
                      QString* error = nullptr);
// Each line followed by the encoding's line end.
bool writeLines(const QString& path, const QStringList& lines, Encoding enc, QString* error = nullptr);
// Adds lines at the end of a file (logs), creating it when missing.
bool appendLines(const QString& path, const QStringList& lines, Encoding enc, QString* error = nullptr);

// The whole file; nothing when it cannot be read. A UTF-8 byte-order mark is dropped.
std::optional<QString> read(const QString& path, Encoding enc);
// The file's lines, split at CR LF, LF or CR.
std::optional<QStringList> readLines(const QString& path, Encoding enc);
// A line end at the end of the text adds no empty last line.
QStringList splitLines(QStringView text);

// Lines laid out with column stops as the old Print statement did with Tab(n): an
// item placed at column n (counted from 1) starts at character n, after blanks;
// when the line already reaches column n it starts at column n of a new line.
// A print-zone separator (zone()) moves to the next 14-character zone (columns 1,
// 15, 29 ...) after the last character written, column 15 on an empty line; a
// number printed on its own carries one blank in front of it.
class TabbedText {
public:
    static constexpr int zoneWidth = 14;
    TabbedText& at(int column, QStringView item);
    TabbedText& add(QStringView item);
    TabbedText& zone();
    TabbedText& number(qint64 n);
    TabbedText& endLine();
    // The finished lines, and the current one when it holds anything.
    QStringList lines() const;

private:
    QStringList done_;
    QString line_;
};

}  // namespace textfile
