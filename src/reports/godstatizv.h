#pragma once
// The window of the annual statistical report: the year, the patients' sex, and
// the four buttons that print the front and back side of the form with the year's
// figures, or either side blank.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

class godstatizv : public ui::Window {
    Q_OBJECT
public:
    godstatizv();

    // The buttons Command1(0) to Command1(3).
    void Command1_Click(int index);

protected:
    void onActivate() override;
    bool onCloseRequest() override;
    void back() override;

private:
    // "Ž", "M", or a null character for all patients.
    QChar sexLetter() const;
    void printSide(int index);

    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    ui::ControlArray<QLabel> Label1;
    ui::ControlArray<QRadioButton> Option1, Option3;
    ui::ControlArray<QPushButton> Command1;
};

// Registers the window and the menu's opener.
void installAnnualReport();

}  // namespace reports
