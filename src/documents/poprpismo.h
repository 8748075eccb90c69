#pragma once
// "Popratno pismo": the cover letters of the chart's patient, one per row of
// PopratnoPismo: listed by date, edited in four bound boxes, made from the chart's
// note, deleted and printed. Opened from the chart, which it shows again.
#include "platform/ui/window.h"

#include <array>

class QLabel;
class QPlainTextEdit;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace documents {

class poprpismo : public ui::Window {
    Q_OBJECT
public:
    poprpismo();

    // Lays out the grid (only the date shows) and locks the boxes while the
    // patient has no letter.
    Q_INVOKABLE void sir1();
    void newCoverLetter();  // al1(0), F1
    void deleteLetter();    // brispoprpism
    void printLetter();     // ispi
    void lockLetterTexts();
    void unlockLetterTexts();
    void back() override;

protected:
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void setLocked(bool locked);

    ui::ControlArray<QLabel> Label1;
    QLabel* Label9 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    std::array<QPlainTextEdit*, 4> Text1{};
    ui::LinkLabel* al1_0 = nullptr;
};

}  // namespace documents
