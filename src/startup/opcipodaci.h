#pragma once
// The practice's general data: the practice and the insurer's regional office,
// the doctor and the nurse, the practice address, the four old-model procedure
// catalogues, the private procedures with their prices, the drugs and materials
// with their prices, and the institution headings of private invoices. Everything
// is edited in place through controls bound to the tables of Pelko.mdb; there is
// no save button. Leaving the window saves every data source, reloads the
// procedure links and the practice data of the whole program and goes back to the
// main window.
//
// Other windows read some of its boxes live (livesettings.h) and the drug list
// refreshes Data6 and runs Form_Initialize after it adds a drug; so the window
// connects its data sources when it loads, shown or not.
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <map>

namespace startup {

class opcipodaci : public ui::Window {
    Q_OBJECT
public:
    opcipodaci();
    ~opcipodaci() override;

    // Runs the private procedures' query again and lays out every grid.
    void Form_Initialize();

    // The data sources Data1 to Data9 (see the table in the .cpp).
    ui::DataControl* data(int n) const { return data_.at(n); }
    ui::DataControl* Data6() const { return data(6); }
    ui::DataGrid* grid(int index) const { return grids_.at(index); }

    // The back action: saves, reloads the shared state, returns to the main window.
    void back() override;

    // Menu "Ispiši akt o poslovnom prostoru".
    void printBusinessPremisesAct();

protected:
    void onLoad() override;

private:
    // Building (opcipodaci_form.cpp).
    void buildForm();
    void buildMenus();
    void bindFields();
    QWidget* practiceFrame();
    QWidget* doctorFrame();
    QWidget* addressFrame();
    QWidget* catalogueTabs();
    QWidget* privateTab();
    QWidget* drugsTab();
    QWidget* institutionsTab();
    ui::DataGrid* makeGrid(int index, int source, QWidget* parent);
    ui::LinkLabel* makeUnlockLink(int index, const QString& caption, QWidget* parent);

    // Behaviour (opcipodaci.cpp).
    void unlockGrid(int index);
    void enterPrivateProcedure();
    void addInstitution();
    void deleteInstitution();
    bool saveAll();
    void guarded(const std::function<void()>& f);

    std::map<int, ui::DataControl*> data_;
    std::map<int, ui::DataGrid*> grids_;
    std::map<int, ui::LinkLabel*> unlock_;
    ui::ControlArray<QLineEdit> Text1, Text2, Text3;
    ui::ControlArray<ui::LinkLabel> al3;
    ui::LinkLabel* al2 = nullptr;
    QGroupBox* newProcedureFrame_ = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
};

}  // namespace startup
