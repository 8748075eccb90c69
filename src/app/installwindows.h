#pragma once

namespace app {

// Registers every window class that is opened by name (the main window, the
// subsystems' windows and their hooks), so that the program and the trying
// tools know the same windows. A new subsystem window adds its one line here.
void installWindows();

}  // namespace app
