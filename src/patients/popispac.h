#pragma once
// The register as a list: every column of Popis in a grid, over one of the fixed
// selections (all patients, the undisputed ones in several orders, the disputed,
// private, deregistered, deceased, deleted ...) or a selection by birth dates,
// status text or year of birth. The caption names the selection and its count.
// From the list the user opens a patient's general data, finds a patient by an
// identity number, prints the list, marks a patient deleted or back, and runs the
// register checks. The window is hidden, never unloaded: the last selection stays.
#include "patients/registerlists.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/window.h"

#include <QAction>
#include <functional>

namespace patients {

class popispac : public ui::Window {
    Q_OBJECT
public:
    popispac();
    ~popispac() override;

    ui::DataControl* Data1() const { return data1_; }
    ui::DataGrid* DBGrid1() const { return grid_; }

    // The main window's opening step: the list shown is positioned on the patient
    // when it holds the patient (an id of 0: no patient), then the list is shown and
    // the opener hidden.
    static void openOn(qint64 patientId, ui::Window* opener);

    // Runs a selection: the caption gets its title and count, the grid its layout.
    void showSelection(const ListSelection& s);
    void showFixed(int row) { showSelection(fixedSelection(row)); }
    const ListSelection& selection() const { return selection_; }

    // Back to the main window (menu "Povratak", Esc, the close button).
    void back() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    // Building (popispac_form.cpp).
    void buildForm();
    void buildMenus();
    void applyLayout();
    QAction* item(QMenu* menu, const char* name, const char* caption, void (popispac::*handler)());

    // Behaviour (popispac.cpp).
    void guarded(const std::function<void()>& f);
    void openGeneralData();
    void allPatients() { showFixed(allPatientsRow); }
    void birthRange();
    void statusText();
    void birthYear();
    void notSeenReport();
    void findPatient();
    void printList();
    void deletePatient() { setDeleted(true); }
    void restorePatient() { setDeleted(false); }
    void setDeleted(bool deleted);
    void findDuplicates();
    void insurerCounts();
    void chartMerge();
    void capitation();
    void downloadedFiles();

    ui::DataControl* data1_ = nullptr;
    ui::DataGrid* grid_ = nullptr;
    bool layoutSet_ = false;  // the columns' widths and alignments are declared to the grid
    QAction* poststar55_ = nullptr;
    QAction* pregdownf_ = nullptr;
    ListSelection selection_;
};

}  // namespace patients
