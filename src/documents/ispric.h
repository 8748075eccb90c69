#pragma once
// "Ispričnica i liječnička potvrda": prints a school excuse note or a medical
// certificate for the current patient and bills the visit for it (DM011). Shown
// over the main window, which stays visible; every activation fills the patient's
// and the practice's lines again.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include "documents/excusenote.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace documents {

class ispric : public ui::Window {
    Q_OBJECT
public:
    ispric();

    // Prints the document and hands back to the main window.
    void printDocument(ExcuseDocument document);
    void back() override;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void fill();

    ui::ControlArray<QLineEdit> Text1;
    ui::ControlArray<QLineEdit> Text2;  // 0 to 4; the finding is Text2(5)
    QPlainTextEdit* Text2_5 = nullptr;
    ui::ControlArray<QLabel> Label1;
    ui::ControlArray<QPushButton> Command1;
};

}  // namespace documents
