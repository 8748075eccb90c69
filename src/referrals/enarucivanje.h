#pragma once
// "E-naručivanje": books the current patient in the national e-booking application,
// or opens the patient's bookings there, by handing one web address to the browser.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "referrals/ebooking.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace referrals {

class enarucivanje : public ui::Window {
    Q_OBJECT
public:
    enarucivanje();

    // 0: the national application; 1: the insurer's test server.
    void Command1_Click(int index);
    // Empties the patient's fields, the procedure, the diagnosis and the wished date,
    // and shows the main window.
    void back() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutBookingGrid();
    void rowChanged();
    void takeProcedure();
    void sortBy(int column);
    void findActivity(const QString& text);
    void openInstructions();
    EBookingFields fields() const;

    ui::ControlArray<QLabel> Label2;
    QListWidget* List1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::ControlArray<QLineEdit> Text1;
    QLineEdit* Text2 = nullptr;
    ui::ControlArray<QPushButton> Command1;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    ui::LinkLabel* kl1 = nullptr;
    bool rowChangedOnce_ = false;
};

}  // namespace referrals
