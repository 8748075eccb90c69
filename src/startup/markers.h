#pragma once
// Files in the program folder through which the maker's administrative messages
// ask the start for something; the main window writes them, the start reads and
// removes them.
#include <QString>

namespace startup::markers {
// An extraordinary archive is wanted (content never read).
inline const QString extraordinaryArchive = QStringLiteral("Izvanrednoarh");
// One line: the newest version of the program, like "7.8.2".
inline const QString newestVersion = QStringLiteral("Verpr.txt");
// The companion database is to be compacted (content never read).
inline const QString compactCompanionDb = QStringLiteral("Kompkovradb");
}  // namespace startup::markers
