#pragma once
// Temporary reports: text that a window writes for the user to read, print or copy
// in the outside word processor. They are written to fixed names in the program
// folder (Temp.rtx, Temp.rtf, Temp.txt), overwritten each time, as UTF-8 plain
// text with CR LF after every line, so that any editor shows the Croatian letters
// and the line breaks as written.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace core {

// The bytes of a report: every line in UTF-8 followed by CR LF (no byte-order mark).
QByteArray tempReportBytes(const QStringList& lines);
// Adds one line's bytes to a report made line by line.
void appendTempReportLine(QByteArray& bytes, QStringView line);

// Writes the lines to a file of the program folder. False when it cannot be
// written; the user has then been told, and the old file is left whole.
bool writeTempReport(const QString& fileName, const QStringList& lines);
// The same for a report already made as those bytes (tempReportBytes).
bool writeTempReportBytes(const QString& fileName, QByteArrayView bytes);

// Writes Temp.rtx and opens it in the word processor (openTempReportInEditor).
void showTempReport(const QStringList& lines);

}  // namespace core
