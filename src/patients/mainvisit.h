#pragma once
// The main window's current visit as the register windows reach it. The visit's
// controls are read and written by their names ("Label2(0)", "Text4(1)"), as every
// window does; the main window's procedures that a choice of patient runs are lent
// here by the main window when it is made, because the register is built before
// the main window and cannot name it.
#include "platform/ui/window.h"

#include <QString>
#include <functional>

namespace patients {

struct MainVisitProcedures {
    std::function<void()> newVisit;          // the Click handler of "Nova posjeta"
    std::function<void()> reloadPatient;     // ucitpodpac
    std::function<void()> refreshSlotNames;  // upisznacdtp
    std::function<bool()> saveVisit;        // update of the current visit row
};
MainVisitProcedures& mainVisitProcedures();

// The main window when it is loaded; nullptr otherwise.
ui::Window* mainWindow();

// A control of the current visit ("Label2(0)"); empty text without a main window.
QString visitText(const QString& control);
void setVisitText(const QString& control, const QString& text);

// The main window's procedures; each does nothing when the main window lent none.
void startNewVisit();
void reloadVisitPatient();
void refreshVisitSlotNames();
bool saveVisit();

}  // namespace patients
