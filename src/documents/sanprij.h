#pragma once
// "Sanitetski prijevoz": the insurer's order for an ambulance transport of the
// current patient. Every print records the order in SanitPrijevoz; the grid lists
// the patient's orders. The typed entries stay for the next order.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace documents {

class sanprij : public ui::Window {
    Q_OBJECT
public:
    sanprij();

    // The grid's columns: the key and the patient hidden, the rest at their widths.
    Q_INVOKABLE void sir1();
    void printOrder();  // isp
    void back() override;

private:
    void diagnosisChanged(const QString& text);

    QLabel* Label1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text6 = nullptr;
    ui::ControlArray<QLineEdit> Text1;  // Text1(1) to Text1(4)
    QPlainTextEdit* Text1_5 = nullptr;
    ui::ControlArray<QRadioButton> Option1;
    ui::ControlArray<QRadioButton> Option2;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace documents
