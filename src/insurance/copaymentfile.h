#pragma once
// The co-payment file for the insurer: one colon-separated record per co-payment,
// Windows-1250, CR LF after every record. The insurer reads the fields by their
// place, so a field never holds a ":" or a line break, and an empty field taken
// from the co-payment row is one blank. The month file goes to the portal; the
// corrected file holds only the rows the insurer returned, without the
// authorization field.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Value;
}

namespace insurance {

// The columns a record is made of, for "SELECT <columns> FROM SudjelovanjePacijenata".
QString coPaymentFileColumns();

// The practice's part of every record.
struct CoPaymentFileHead {
    QString practiceCode;  // practice data slot 13
    QString practiceName;  // slot 0; cut to 45 characters
    QString doctorCode;    // the holder's code, or the doctor's code (slot 27)
};

enum class CoPaymentFileKind { Month, Corrected };

// One record, without its line end, from a row read with coPaymentFileColumns().
// Fails with a message for the user naming the row's ID and the field when a field
// holds a ":" or a line break (or the row has no date).
struct CoPaymentRecord {
    QString text;
    QString error;  // empty when the record is sound
};
CoPaymentRecord coPaymentRecord(const CoPaymentFileHead& head, const std::vector<db::Value>& row,
                                CoPaymentFileKind kind);
// The same record followed by CR LF, appended to `out`; on failure `out` stays as
// it was and the message is returned (empty when the record is sound).
QString appendCoPaymentRecord(QString& out, const CoPaymentFileHead& head, const std::vector<db::Value>& row,
                              CoPaymentFileKind kind);
// The date of a row read with coPaymentFileColumns().
QDate coPaymentRowDate(const std::vector<db::Value>& row);

// The practice's holder as Nositeljordinacijeizjava.txt of the program folder
// names it (Windows-1250): line 1 the name, line 2 the code. Nothing when the file
// is missing or holds no text; a file of one line gives an empty code.
struct PracticeHolder {
    QString name;
    QString code;
};
std::optional<PracticeHolder> practiceHolderFile();

// The doctor's code of the month file: line 2 of Nositeljordinacijeizjava.txt of
// the program folder when the file has one, otherwise the doctor's code given.
QString holderCode(const QString& doctorCode);

// "<practice code>0<MM>.PS<yy>" of the month typed "MM.yyyy", and
// "<practice code>1<MM>.PS<yy>" of the corrected file's last row.
QString monthFileName(const QString& practiceCode, const QString& typedMonth);
QString correctedFileName(const QString& practiceCode, const QDate& lastRowDate);

// The folder of the insurer's files: Arhiva/HZZO of the program folder (absolute,
// without a separator at the end).
QString insurerFileFolder();
// The name under which an older file is kept: its first 12 characters, the time
// "ddMMyyhhmmss", its last 5 characters; "-2", "-3" ... before the last five while
// that name is taken in the folder.
QString keptFileName(const QString& folder, const QString& name, const QDateTime& now);

// Writes the records, each followed by CR LF, into the folder of the insurer's
// files (created when missing), by textfile::writeInsurerFile: an older file of the
// name stays under its stamped name as well, and the new file takes the insurer's
// name in one step, so that the name always holds one of the two whole. On failure
// the older file is under its name, and error says why (for the user).
bool writeCoPaymentFile(const QString& name, const QStringList& records, QString* error);
// The same for records already joined, each followed by CR LF.
bool writeCoPaymentText(const QString& name, const QString& text, QString* error);

}  // namespace insurance
