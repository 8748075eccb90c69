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
    QStringList malformed;    // lines with the wrong number of fields, as "line n"
};

// Brings Popis of Pelko.mdb into line with the list text. Everything happens in one
// transaction: on any failure nothing is changed and db::Error is thrown (with a
// Croatian message); a text without a single valid record is refused the same way.
// `progress` is told the record count every hundred records.
InsuredListResult importInsuredRecords(const QString& text, const std::function<void(int)>& progress = {});

// The report of a run (Temp.rtx), line by line.
QStringList insuredListReport(const InsuredListResult& r);

// Replaces HZZOProtetika with the records of the taken-aids text; returns the rows
// written. One transaction.
int loadTakenAids(const QString& text);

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
