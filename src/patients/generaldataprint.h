#pragma once
// The page of a patient's general data that goes into the paper chart: the
// practice's heading, the patient's name and birth date, and the non-empty items
// of the general data as the window's boxes show them (unsaved edits too), drawn
// directly on the current printer.
#include <QString>
#include <functional>

namespace patients {

// The text of the box bound to a register column; a check box gives "-1" when it
// is ticked.
using BoxReader = std::function<QString(const QString& column)>;

void printGeneralData(const BoxReader& box);

}  // namespace patients
