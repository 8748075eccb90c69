#pragma once
// One copy of the program per user and program folder. The copy that runs holds a
// lock on a file in the user's runtime folder, named after the program folder, for
// the rest of its life; the system lets go of it when the process ends, however it
// ends. Workstations that share a program folder on the network each have their own
// runtime folder, so they never meet here.
#include <QString>

namespace startup {

// The lock file of a program folder.
QString singleCopyLockFile(const QString& programFolder);
// Takes the lock of the current program folder; false when another process holds
// it. Taking it again in the process that holds it succeeds.
bool claimSingleCopy();

namespace testing {
// Lets go of every lock this process holds and removes their files.
void releaseSingleCopies();
}  // namespace testing

}  // namespace startup
