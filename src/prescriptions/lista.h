#pragma once
// The insurer's drug list (table Lista of Lista.mdb) in one read-only grid: only the
// drugs on prescription or all of them, sorted by any column, found by brand name.
// The drug under the cursor is copied into the practice's drug table Recepti or
// into its invoice price list Lijekovi, and the windows that show those are told.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

class QLineEdit;
class QRadioButton;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace prescriptions {

class lista : public ui::Window {
    Q_OBJECT
public:
    lista();

    void layoutDrugGrid();
    // "Prebaci lijek za ispis recepta" and "Prebaci lijek za ispis računa".
    void copyToPrescriptions();
    void copyToInvoices();
    void back() override;

    ui::DataControl* data() const { return Data1; }

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void filterChanged();
    void sortBy(int column);
    void findFirst();
    void findNext();
    bool prescriptionOnly() const;
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::ControlArray<QRadioButton> Option1;
    QLineEdit* Text1 = nullptr;
};

}  // namespace prescriptions
