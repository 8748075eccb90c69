/*
 * Holds the single set of procedures the main window lends, and reaches the current visit's
 * controls by name through the loaded window "prijem". Each wrapper does nothing, or returns empty
 * text, when that window or procedure is absent.
 */
#include "patients/mainvisit.h"

#include "platform/ui/registry.h"

namespace patients {

MainVisitProcedures& mainVisitProcedures()
{
    // Built on the first call and then shared by every caller, so what the main window lends stays
    // until it lends again.
    static MainVisitProcedures procedures;
    return procedures;
}

ui::Window* mainWindow() { return ui::loadedWindow(QStringLiteral("prijem")); }

QString visitText(const QString& control)
{
    QWidget* c = ui::find<QWidget>(mainWindow(), control);
    return c ? c->property("text").toString() : QString();
}

void setVisitText(const QString& control, const QString& text)
{
    if (QWidget* c = ui::find<QWidget>(mainWindow(), control)) c->setProperty("text", text);
}

void startNewVisit()
{
    if (mainVisitProcedures().newVisit) mainVisitProcedures().newVisit();
}

void reloadVisitPatient()
{
    if (mainVisitProcedures().reloadPatient) mainVisitProcedures().reloadPatient();
}

void refreshVisitSlotNames()
{
    if (mainVisitProcedures().refreshSlotNames) mainVisitProcedures().refreshSlotNames();
}

// Without a lent procedure the save counts as done, so callers carry on.
bool saveVisit() { return mainVisitProcedures().saveVisit ? mainVisitProcedures().saveVisit() : true; }

}  // namespace patients
