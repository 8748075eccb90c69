#pragma once
// The month's zip of the insured-patient and taken-aids lists that the companion
// downloaded from the portal: copied into the program folder as Dowpac.zip, its
// lists unpacked, kept under a stamped name and imported.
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

// Whether the companion's answer names a file it may hand over: a path without a
// NUL or any other control character whose file name is a plain name.
bool acceptableDownloadName(const QString& downloaded);

// The companion's download folder: the setting "Kovra/MapaPreuzimanja" of
// Postavke.ini, by default the companion's own folder "release" of the program
// folder. Only a file inside it is taken.
QString companionDownloadFolder();

struct ReceivedZip {
    QString failure;  // empty when the lists are in the program folder
    QString leftOut;  // what the zip held beyond the lists, named for the user
};
// Copies the downloaded zip (`downloaded` as this computer names it; `answered` as
// the companion wrote it) to Dowpac.zip, unpacks its lists and keeps it under its
// stamped name. The downloaded file itself stays where it is. A file outside the
// companion's download folder, a link, or a name with a NUL is refused. On failure
// `failure` says why, in Croatian, and the lists of the program folder are as they
// were.
ReceivedZip receiveListZip(const QString& answered, const QString& downloaded, const DownloadNames& names);

}  // namespace portal
