#pragma once
// A viewer of one rich text over the main window, filled by its opener: Esc goes
// back to the main window and keeps the text; the close button goes back and
// unloads the viewer, which its opener builds anew. F1 saves the text as Temp.rtf
// and opens it in the word processor for printing.
#include "platform/ui/window.h"

namespace ui {
class RichTextView;
}

namespace reception {

class prikazrtf : public ui::Window {
    Q_OBJECT
public:
    prikazrtf();

    ui::RichTextView* box() const { return rt1; }
    void back() override;

protected:
    bool onKeyPreview(QKeyEvent* e) override;
    bool onCloseRequest() override;

private:
    ui::RichTextView* rt1 = nullptr;
};

}  // namespace reception
