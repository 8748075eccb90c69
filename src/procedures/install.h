#pragma once
// The registers that the main window opens by name: non-standard procedures, group
// procedures and the practice's own registers.
namespace procedures {
void installRegisterWindows();
}  // namespace procedures
