#pragma once
namespace prescriptions {
// Makes the windows of the prescriptions subsystem known by name (recept, and the
// choosers mkb and lista), so that the main window and other windows reach them
// through ui::windowByName.
void installPrescriptionWindows();
}
