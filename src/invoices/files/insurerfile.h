#pragma once
// The insurer's invoice files: one header record per invoice, each followed by its
// item records, every field closed by ':' and every line by CR LF, in Windows-1250.
// The insurer reads them by position, so every writer builds its records through
// these functions and writes the file through InsurerFileWriter.
#include "invoices/files/insurerformat.h"

#include <QString>
#include <QStringList>

namespace invoices::files {

// The folder of the insurer files, relative to the program folder.
QString insurerFilesFolder();

// The 12-character name: characters 5 to 8 of the practice code, the typed file
// number padded to four digits (of a longer one its last four), ".P" and the last
// two characters of the business year ("0123" + "5113" + ".P" + "15").
QString insurerInvoiceFileName(const QString& practiceCode, const QString& typedSequence,
                               const QString& businessYear);

// The name under which an older file of the same name is kept: its first stemLength
// characters, the moment as "ddMMyyhhmmss", its last extensionLength characters
// ("01235113" + "131215093000" + ".P15"); "-2", "-3" ... before the extension when
// that name is taken too.
QString archivedInsurerFileName(const QString& folder, const QString& name, int stemLength, int extensionLength);

// Keeps an older file of the new name under its archived name before a new file is
// written; the name itself keeps the older file until the writer replaces it in one
// step, so that a failed export never leaves the practice without either. True when
// there was nothing to keep or it was kept.
bool archiveOlderInsurerFile(const QString& folder, const QString& newName, int stemLength, int extensionLength,
                             QString* error = nullptr);

// One record: every field followed by ':', the last one too; no line end.
QString insurerRecord(const QStringList& fields);
// A quantity as the insurer reads it: the whole number followed by ".00" ("2.00");
// a fraction keeps its two decimals ("1.50").
QString insurerQuantity(double quantity);

// Collects the records of one file and writes it whole on close: under a temporary
// name beside the file, renamed into place when complete (a kill leaves the older
// file or the new one, never half a file).
class InsurerFileWriter {
public:
    explicit InsurerFileWriter(QString path);
    void writeInsurerRecord(const QStringList& fields);
    int records() const { return records_; }
    const QString& path() const { return path_; }
    // Writes the file; false, with the reason in Croatian, when it could not be.
    bool close(QString* error = nullptr);

private:
    QString path_;
    QString text_;
    int records_ = 0;
};

}  // namespace invoices::files
