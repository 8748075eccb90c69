#pragma once
// The register of group procedures: insurer procedure codes done for groups of
// people (talks, counselling of teachers, surveys, peer-group work), one row per
// code and day with a quantity. The monthly report for the insurer's portal sends
// these rows.
#include "platform/ui/window.h"

#include <array>

class QLineEdit;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace procedures {

class skupnipostupci : public ui::Window {
    Q_OBJECT
public:
    skupnipostupci();

    // The links' click and the deletion, as the user makes them.
    void recordProcedure(int link);
    void deleteCurrent();
    // Stores the pending quantity, then goes back to the main window.
    void back() override;

protected:
    void onLoad() override;

private:
    QLineEdit* Text1 = nullptr;
    std::array<ui::LinkLabel*, 7> al1{};
    ui::LinkLabel* al2 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace procedures
