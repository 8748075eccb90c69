#pragma once
// Upkeep of the start: compaction of a database file of the program folder, and the
// one-time extension of the hosts file with loopback lines.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace startup {

// True when another connection (this program on another workstation, the companion
// program) holds a lock on the database, so that it cannot be had at once.
bool databaseInUse(const QString& fileName);

// The names of one compaction at a moment: the first five letters of the file's
// name, the moment as "ddMMyyHHmmss", and "0.mdb" for the file as it was.
QString compactionKeptName(const QString& fileName, const QDateTime& at);

enum class CompactionResult { Done, InUse, Failed };

// Compacts the database in place. Under an exclusive lock its file is first copied
// to the kept name, so the practice keeps the database as it was; the file itself
// is never renamed, because another workstation that opens it later must find the
// compacted database under its own name. On failure the database stays as it was
// and usable under its name, and no kept copy is left behind.
CompactionResult compactDatabase(const QString& fileName, const QDateTime& at);

// The compaction of kovradb.mdb that the maker asked for with the marker
// Kompkovradb: run when the marker is there and the database is free, and the marker
// removed only once the compaction has succeeded, so that a compaction cut short
// (a kill, a failure) runs again at the next start. `working` is told when the
// compaction begins (true) and ends (false). Nothing when there is no request or
// the database is in use.
std::optional<CompactionResult> runRequestedCompaction(const QDateTime& at,
                                                       const std::function<void(bool)>& working = {});

// The hosts file with the loopback lines: the empty lines of the file are dropped,
// every other line kept in order, then "127.0.0.1 " + each entry. Done once per
// computer: the copy of the file as it was (file name + "181115") says it has been
// done. Nothing is done without entries, without the file, or where the file or its
// folder cannot be written; the new content is written beside the file and put in
// place whole. Says nothing in any case.
void extendHostsFile(const QString& hostsFile, const QStringList& entries);
QString hostsBackupFile(const QString& hostsFile);

}  // namespace startup
