#pragma once
// "Info o pacijentu": what the national insurer answered today about the current
// patient. Leaving the window copies the shown answer into the patient's register row.
#include "insurance/insurerinfo.h"
#include "platform/ui/window.h"

class QPushButton;

namespace ui {
class RichTextView;
}

namespace insurance {

class hzzoinfopac : public ui::Window {
    Q_OBJECT
public:
    hzzoinfopac();

    // Reads today's answer again and shows it.
    void refresh();
    const InsurerAnswerValues& insurerAnswerValues() const { return values_; }

    // Writes the shown answer into the register, then shows the main window again.
    void back() override;

protected:
    void onActivate() override;

private:
    ui::RichTextView* rt1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    InsurerAnswerValues values_;
};

// Registers the answer window by name and gives the main window its insurer menu
// items (the answer window, the insured-patient list and the two card checks on the
// insurers' pages).
void installInsurerInfo();

}  // namespace insurance
