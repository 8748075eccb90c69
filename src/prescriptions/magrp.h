#pragma once
// The practice's magistral (compounded) drugs and dressing materials, table
// Magistralni of Pelko.mdb, in one grid with the name and composition of the
// current entry in bound boxes. A magistral prescription of the chosen entry is
// printed through the prescriptions window, to which the window always returns.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace prescriptions {

class magrp : public ui::Window {
    Q_OBJECT
public:
    magrp();

    // Column widths and formats of the grid; run after every change of its source.
    void layoutMagistralGrid();
    // isp (F12): the magistral prescription of the current entry.
    void isp_Click();
    // povr (Esc, close button): back to the prescriptions window.
    void back() override;

protected:
    void onLoad() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void sortBy(int column);
    void tintBoxes();
    void diagnosisTyped();
    // Saves a pending edit of the current entry; false when it was refused.
    bool savePending();
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;
};

}  // namespace prescriptions
