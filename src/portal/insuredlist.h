#pragma once
// The monthly list of the practice's insured patients from the national insurer:
// the register is brought into line with it (the undisputed mark, the insurance
// data, persons the register does not know), persons that cannot be told apart are
// listed for the user, and the prosthetic aids already taken are loaded beside it.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace portal {

// The text of one of the insurer's list files: Windows-1250, where the bytes that
// read as "®" and "©" stand for "Ž" and "Š", and a comma is a blank.
QString insurerListText(const QByteArray& bytes);

// Empty when the bytes can be the insurer's Windows-1250 text; otherwise why not,
// in Croatian: a NUL or another control character (not text), a byte the code page
// does not have, or a text that is UTF-8 (its letters would turn into others).
QString notWin1250Text(const QByteArray& bytes);

// The names that a zip of the insurer's lists may bring into the program folder:
// an insured list ("...pac....unl", "..._timPac....unl") and a taken-aids file
// ("karPom....unl"), as bare names of letters, digits, "_" and "-".
bool isListFileName(const QString& name);

// Why a record of the insured list (its fields split at ":") is refused, or empty
// when every field keeps within its size and kind. `offset` is 1 with the code pair.
QString insuredRecordFault(const QStringList& fields, int offset);

// The lines of a list text (CR LF or LF), empty lines left out.
QStringList listLines(const QString& text);

// 1 when the list carries the code pair (its text starts with nine digits, ":",
// seven digits, ":"), else 0: every field but the first lies that much further on.
int insuredListOffset(const QString& text);

struct InsuredListResult {
    int records = 0;          // lines examined, skipped ones included
    int updated = 0;
    int added = 0;
    QStringList checkList;    // persons found by name only, numbered from 1
    QStringList malformed;    // lines refused, as "redak n" and, for a field, what is wrong
};

// Brings Popis of Pelko.mdb into line with the list text. Everything happens in one
// transaction: on any failure nothing is changed and db::Error is thrown (with a
// Croatian message); a text without a single valid record is refused the same way.
// `progress` is told the record count every hundred records.
InsuredListResult importInsuredRecords(const QString& text, const std::function<void(int)>& progress = {});

// The report of a run (Temp.rtx), line by line.
QStringList insuredListReport(const InsuredListResult& r);

struct TakenAidsResult {
    int rows = 0;          // rows written
    QStringList refused;   // lines refused, as "redak n: why"
};
// Replaces HZZOProtetika with the records of the taken-aids text, in one
// transaction. A line whose fields are not the file's (their number, sizes and
// kinds) is refused and named; a text without one valid line is refused whole with
// db::Error, and the table keeps its rows.
TakenAidsResult loadTakenAids(const QString& text);

// The portal's way: the list named by the doctor's code and "_timPac", or "pac",
// followed by `tail` (month, year, ".unl"), in the program folder.
void importInsuredList(const QString& tail);
// The main window's way: the list chosen in a dialog.
void importInsuredListFromFile();
// "Učitaj podatke iz fajla s HZZO portala": the portal window (new way), or a zip
// downloaded by the user, extracted and imported (old way).
void loadInsuredListFromPortalFile();

// Gives the main window its menu item for the list.
void installInsuredListImport();

}  // namespace portal
