#pragma once
// The start-up sequence of the start window: one function per step, run in this
// order. Each step either lets the start go on or ends the program; a step that
// meets an unexpected failure tells the user and the start goes on.
#include "startup/start.h"

#include <QDate>
#include <QStringList>

namespace startup {

// Runs every step in order; stops at the first that ends the program.
Step runStartSequence(start& w);

namespace steps {
Step singleCopy(start& w);           // a second copy of this user and folder ends
Step prepareFolder(start& w);        // missing databases are made
Step auxiliaryProgram(start& w);     // Tazmir.exe, when present
Step extraordinaryArchive(start& w); // the maker asked for an archive
Step vpnClient(start& w);            // the newer VPN client is installed
Step showWindow(start& w);
Step ransomwareNote(start& w);    // HELP_DECRYPT.TXT
Step smartCardLibrary(start& w);     // a newer library is copied for the companion
Step systemDate(start& w);           // a clock before the program's time ends
Step hostsFile(start& w);            // Fridays
Step compaction(start& w);
Step codeLists(start& w);
Step offeredUpgrade(start& w);       // Verpr.txt names another version
Step schemaUpgrades(start& w);
Step versionCheck(start& w);
}  // namespace steps

// The rules of the compaction step, for a database file's size in bytes.
bool companionCompactionDue(const QDate& today, qint64 size);  // the 19th, above 300,000,000
bool mainCompactionDue(const QDate& today, qint64 size);       // the 23rd, above 100,000,000
bool companionTooLarge(const QDate& today, qint64 size);       // Thursdays, above 500,000,000

// Where the newer VPN client is looked for.
QStringList vpnClientPaths();
namespace testing {
void setVpnClientPaths(const QStringList& paths);  // empty: the installed paths
}

}  // namespace startup
