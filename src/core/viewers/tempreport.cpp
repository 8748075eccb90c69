/*
 * Turns report lines into UTF-8 bytes with CR LF after each line and writes them to a file of the
 * current folder. showTempReport chains these steps and opens Temp.rtx in the editor only when the
 * write succeeded.
 */
#include "core/viewers/tempreport.h"

#include "core/viewers/viewers.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"

#include <QDir>

namespace core {

void appendTempReportLine(QByteArray& bytes, QStringView line)
{
    // Nearly every line is plain ASCII: its characters are its bytes.
    const qsizetype n = line.size();
    const char16_t* in = line.utf16();
    qsizetype i = 0;
    while (i < n && in[i] < 0x80) ++i;
    // The scan reached the end, so every character is below 0x80 and is copied as one byte into
    // space grown once; "AB" adds four bytes: A, B, CR, LF.
    if (i == n) {
        const qsizetype at = bytes.size();
        bytes.resize(at + n + 2);
        char* out = bytes.data() + at;
        for (qsizetype k = 0; k < n; ++k) out[k] = char(in[k]);
        out[n] = '\r';
        out[n + 1] = '\n';
    } else {
        // Any other character sends the whole line through toUtf8, where a letter such as č takes
        // two bytes.
        bytes.append(line.toUtf8()).append("\r\n");
    }
}

QByteArray tempReportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) appendTempReportLine(bytes, line);
    return bytes;
}

bool writeTempReport(const QString& fileName, const QStringList& lines)
{
    return writeTempReportBytes(fileName, tempReportBytes(lines));
}

bool writeTempReportBytes(const QString& fileName, QByteArrayView bytes)
{
    QString error;
    // The name is taken relative to the current folder; on failure the user sees the name and the
    // error text.
    if (textfile::writeBytes(QDir::current().filePath(fileName), bytes, &error)) return true;
    ui::msg(QStringLiteral("Izvještaj se ne može zapisati u datoteku %1: %2").arg(fileName, error));
    return false;
}

void showTempReport(const QStringList& lines)
{
    if (writeTempReport(QStringLiteral("Temp.rtx"), lines)) openTempReportInEditor();
}

}  // namespace core
