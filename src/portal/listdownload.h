#pragma once
// The month's zip of the insured-patient and taken-aids lists that the companion
// downloaded from the portal: moved into the program folder as Dowpac.zip, extracted,
// kept under a stamped name and imported.
#include <QDateTime>
#include <QString>

namespace portal {

struct DownloadNames {
    QString kept;  // "Dowpac…-ddMMyyHHmmss.zix"
    QString tail;  // month, year, ".unl": the ending of the lists' names
};
// The names for the downloaded file `downloaded` (a path; only its file name counts):
// the six characters before the first dot of the name (year and month) give both.
DownloadNames downloadNames(const QString& downloaded, const QDateTime& now);

// Moves the downloaded zip to Dowpac.zip, extracts it (waiting for unzip) and keeps
// it under its stamped name. Empty when all went well, else what went wrong, in
// Croatian; then the lists of the program folder are as they were.
QString receiveListZip(const QString& downloaded, const DownloadNames& names);

}  // namespace portal
