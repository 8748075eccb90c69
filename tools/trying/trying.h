#pragma once
// What the trying tools share.
#include <QString>

class QObject;

namespace trying {

// Makes FOLDER (when given) the program folder, creates what is missing, loads the
// practice's data and registers every window, as the program does once the start-up
// password is accepted. On failure it says why and returns false.
bool openProgramFolder(const QString& folder);

// Half a second later saves an image of the whole screen to FILE, prints where and
// which program window is active, and ends the program.
void saveScreenAndQuit(QObject* context, const QString& file);

}  // namespace trying
