#pragma once
// The visits of a patient: every visit row of the patient in a grid, with the
// visits kept under the shared id "999999", in time order, the last visit current.
// The visit's thirty procedure pairs are headed by their kind: conservative,
// prosthetic and preventive.
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/window.h"

namespace patients {

// The visits shown with every patient are stored under this patient id.
inline const QString sharedVisitsId = QStringLiteral("999999");

// The visits of a patient and the shared ones: the year, month and day of the visit
// date first (God, Mj, Dan), then every column of the visit table. The patient id
// is the first bound value, the shared id the second.
QString patientVisitsQuery();

class posjetepac : public ui::Window {
    Q_OBJECT
public:
    posjetepac();

    ui::DataControl* data() const { return Data1; }
    ui::DataGrid* grid() const { return DBGrid1; }

    // The column layout of the grid, then the last row made current.
    void sir1();

    // The opener's work: the visits of the patient bound and laid out and the
    // caption set (loadVisits); showVisits also shows the window.
    void loadVisits(const QString& patientId, const QString& caption);
    void showVisits(const QString& patientId, const QString& caption)
    {
        loadVisits(patientId, caption);
        showWindow();
    }

    // Shows the main window and hides this one.
    void back() override;

protected:
    bool onKeyPreview(QKeyEvent* e) override;

private:

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace patients
