#pragma once
// The statuses of the cases that the procedure lines of the main window's visit
// belong to, set one by one before the visit is closed: every line gets its case,
// each case one row with its status, and "ZAKLJUČI POSJETU" stores the statuses
// and closes the visit.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace procedures {

class statusslucajeva : public ui::Window {
    Q_OBJECT
public:
    static constexpr int rows = 23;

    statusslucajeva();

    void back() override;  // "    Odustani    ", Esc and the close button
    void closeVisit();     // "ZAKLJUČI POSJETU"

protected:
    void onActivate() override;

private:
    void clearRows();
    void listCases();
    // The main window shown again, this one hidden.
    void returnToMain();

    ui::ControlArray<QLabel> Label1;       // row numbers
    ui::ControlArray<QLineEdit> Text1;     // date
    ui::ControlArray<QLineEdit> Text2;     // identifier; empty marks a free row
    ui::ControlArray<QLineEdit> Text3;     // diagnosis
    ui::ControlArray<QLineEdit> Text4;     // tooth
    ui::ControlArray<QComboBox> Combo1;    // status
    QPushButton* Command1 = nullptr;
};

}  // namespace procedures
