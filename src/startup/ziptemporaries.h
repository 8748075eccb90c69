#pragma once
// zip writes a new archive into a temporary file "ziXXXXXX" beside it; a run that
// was killed leaves that file behind, tens of megabytes, and the next archive of the
// program folder would pack it.
#include <QString>
#include <QStringList>

namespace startup {

// The exclusion patterns that keep zip's temporaries out of an archive.
QStringList zipTemporaryPatterns();
// Removes the temporaries left in a folder (not its sub-folders) by runs that ended
// long ago; one still being written by a running zip stays. Returns how many went.
int removeLeftZipTemporaries(const QString& folder);

}  // namespace startup
