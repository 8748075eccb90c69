#pragma once
// The end of the program from the main window (menu "Izlaz" and the close button):
// the visit being edited is saved, the month's unclosed visits are pointed out, the
// companion is told to stop, and a local archive of the whole program folder is
// kept no older than about a month.
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace reception {

class prijem;

struct UnclosedVisits {
    int count = 0;
    QString list;  // one line per visit: Br, Datum, surname and name, in Br order
};
// The visits of the month of `today` that are not closed.
UnclosedVisits unclosedVisits(db::Database& pelko, const QDate& today);

// Register surnames stored with a leading blank lose their blanks at both ends.
void trimBlankSurnames(db::Database& pelko);

// An archive missing, or last written more than 29 days before today's midnight,
// is made anew.
bool archiveDue(const QString& archivePath, const QDate& today);

// Makes the archive (startup::makeLocalArchive) behind a progress window: under a
// temporary name, put in place of the old one only when complete; the old one stays
// otherwise. False on failure.
bool makeLocalArchive(const QString& archivePath);

// The whole exit; returns only when the user chose to stay (or the visit could not
// be saved). The program ends through startup::endProgramNow.
void exitProgram(prijem& w);

}  // namespace reception
