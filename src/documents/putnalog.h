#pragma once
// "Putni nalog": the insurer's travel order for the current patient, single-trip
// or multiple-trip, front and back side of one sheet. Every printed front side is
// recorded in PutniNalog; the list view shows the records of the patient or of all
// patients and deletes one. The typed entries stay for the next order.
#include "platform/ui/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace documents {

class putnalog : public ui::Window {
    Q_OBJECT
public:
    putnalog();

    void printOrder(int kind);  // isputnal(0) single-trip, isputnal(1) multiple-trip
    void showList(int which);   // prikaznal(0) the patient's, prikaznal(1) all
    void showEntry();           // unosnovnal
    void deleteOrder();         // al1
    void allowActivityEdits();  // ompromte
    void layoutActivityGrid();
    void layoutTravelOrderList();
    void back() override;

protected:
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void sortActivities(int column);
    bool recordOrder();

    ui::ControlArray<QLineEdit> Text1;
    ui::ControlArray<QPushButton> Command1;
    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataControl* Data3 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* listCaption_ = nullptr;
    QWidget* entry_ = nullptr;
    QFrame* Frame1 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    bool activityEdits_ = false;
};

}  // namespace documents
