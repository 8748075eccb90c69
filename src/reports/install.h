#pragma once
// The reports hang their work on the items of the main window's report menu.

namespace reports {

// Gives every report its item; the program calls it before the main window is built.
void installReports();

}  // namespace reports
