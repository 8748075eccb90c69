#pragma once
// The preparation of the program folder's databases at start, in one place.
#include <QString>
#include <functional>

namespace app {

// Prepares the databases of the program folder (the current folder) for work:
//  - a folder that holds none of the program's databases gets a new practice with
//    its demo data, built under temporary names and put in place only when every
//    file is complete;
//  - a folder that holds some of them but no usable Pelko.mdb is left as it is;
//  - every existing database is checked before anything is written: a damaged,
//    empty, unreadable or read-only file, a read-only folder or a full disk is told
//    to the user in plain Croatian (which file, what is wrong, what to do, then the
//    technical text), and nothing is written;
//  - a list database missing beside an existing Pelko.mdb is created empty at the
//    current schema, and the user is told that its lists must be loaded again;
//  - the tables and columns of the current version are added where missing.
// True: the program goes on. False: the user was told why, and the program ends.
bool openProgramFolder();

// The free space of the disk that holds a folder, in bytes; tests replace it to
// show a full disk. An empty function restores the real one.
void setFreeSpaceProbe(std::function<qint64(const QString& folder)> probe);

}  // namespace app
