#pragma once
// The settings and service windows that the main window opens by name.
namespace startup {
void installStartupWindows();
}  // namespace startup
