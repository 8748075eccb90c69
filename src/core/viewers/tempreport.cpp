#include "core/viewers/tempreport.h"

#include "core/viewers/viewers.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"

#include <QDir>

namespace core {

QByteArray tempReportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool writeTempReport(const QString& fileName, const QStringList& lines)
{
    return writeTempReportBytes(fileName, tempReportBytes(lines));
}

bool writeTempReportBytes(const QString& fileName, QByteArrayView bytes)
{
    QString error;
    if (textfile::writeBytes(QDir::current().filePath(fileName), bytes, &error)) return true;
    ui::msg(QStringLiteral("Izvještaj se ne može zapisati u datoteku %1: %2").arg(fileName, error));
    return false;
}

void showTempReport(const QStringList& lines)
{
    if (writeTempReport(QStringLiteral("Temp.rtx"), lines)) openTempReportInEditor();
}

}  // namespace core
