/*
 * Names, archives and writes the insurer's invoice files. A new file's name comes from the
 * practice code and the typed number. Before a file is written, archiveOlderInsurerFile keeps any
 * older file of that name under a time-stamped name. InsurerFileWriter collects the records in
 * memory as ':'-terminated fields with CR LF line ends, and close creates the folder and hands the
 * whole text to textfile::writeInsurerFile.
 */
#include "invoices/files/insurerfile.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <unistd.h>

namespace invoices::files {

QString insurerFilesFolder() { return QStringLiteral("Arhiva/HZZO/"); }

QString insurerInvoiceFileName(const QString& practiceCode, const QString& typedSequence,
                               const QString& businessYear)
{
    // A typed "7" is padded to "0007" and a typed "51134" keeps "1134", so the name always has
    // four number characters.
    return practiceCode.mid(4, 4) + (QStringLiteral("0000") + typedSequence).right(4) + QStringLiteral(".P") +
           businessYear.right(2);
}

QString archivedInsurerFileName(const QString& folder, const QString& name, int stemLength, int extensionLength)
{
    const QString stem = name.left(stemLength) + fmt::fileStamp(pclock::now());
    const QString end = name.right(extensionLength);
    QString kept = stem + end;
    // Suffixes are tried in turn from "-2" until a name is free: with stem "01235113131215093000"
    // and end ".P15", the first retry is "01235113131215093000-2.P15".
    for (int k = 2; QFileInfo::exists(QDir(folder).filePath(kept)); ++k)
        kept = stem + u'-' + QString::number(k) + end;
    return kept;
}

bool archiveOlderInsurerFile(const QString& folder, const QString& newName, int stemLength, int extensionLength,
                             QString* error)
{
    const QString path = QDir(folder).filePath(newName);
    // There is nothing to keep when no regular file has the new name; a folder of that name counts
    // as nothing too.
    if (!QFileInfo(path).isFile()) return true;
    const QString kept = QDir(folder).filePath(archivedInsurerFileName(folder, newName, stemLength, extensionLength));
    // A hard link keeps the older file under both names until the new one replaces
    // it; a copy where the file system has no links.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0) return true;
    if (QFile::copy(path, kept)) return true;
    if (error) *error = QStringLiteral("Stari fajl %1 se ne može sačuvati u mapi %2.").arg(newName, folder);
    return false;
}

QString insurerRecord(const QStringList& fields)
{
    QString line;
    for (const QString& f : fields) {
        line += f;
        line += u':';
    }
    return line;
}

QString insurerQuantity(double quantity)
{
    // Whole values below 1e15 go through long long, so 2 gives "2.00" with no rounding; fractions
    // and larger values take insurerAmount's two decimals.
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15)
        return QString::number(static_cast<long long>(quantity)) + QStringLiteral(".00");
    return insurerAmount(quantity);
}

InsurerFileWriter::InsurerFileWriter(QString path) : path_(std::move(path)) {}

void InsurerFileWriter::writeInsurerRecord(const QStringList& fields)
{
    text_ += insurerRecord(fields);
    text_ += QStringLiteral("\r\n");
    // Header and item records are counted alike, one for each line.
    ++records_;
}

bool InsurerFileWriter::close(QString* error)
{
    const QFileInfo info(path_);
    // The folder is created here rather than at construction, so a writer that is never closed
    // leaves nothing on disk.
    if (!paths::ensureFolder(info.path())) {
        if (error) *error = QStringLiteral("Mapa %1 se ne može stvoriti.").arg(info.path());
        return false;
    }
    QString why;
    // The file takes the whole collected text at once; the reason textfile gives is passed on
    // inside the Croatian message.
    if (!textfile::writeInsurerFile(path_, text_, {}, &why)) {
        if (error) *error = QStringLiteral("Fajl %1 se ne može zapisati: %2").arg(info.fileName(), why);
        return false;
    }
    return true;
}

}  // namespace invoices::files
