#pragma once
// "Prijava ozljede, prometne, tučnjave": fills in and prints the insurer's report
// of an injury or an occupational disease for the current patient. Nothing is
// stored; the typed texts stay in the window for the next report.
#include "documents/injuryform.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace documents {

class prijozljede : public ui::Window {
    Q_OBJECT
public:
    prijozljede();

    void printReport();  // the menu isp, F12
    void fillToday();    // Command1
    void back() override;

protected:
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void kindClicked(int index);
    QString boxText(int index) const;
    InjuryInput input() const;

    ui::ControlArray<QRadioButton> Option1;
    ui::ControlArray<QRadioButton> Option2;
    std::array<QWidget*, 19> Text1{};  // Text1(6) and Text1(18) take several lines
    QPushButton* Command1 = nullptr;
};

}  // namespace documents
