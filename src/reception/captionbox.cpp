#include "reception/captionbox.h"

namespace reception {

CaptionBox::CaptionBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    // No background of its own: the panel shows through, as under a label. A
    // palette rather than a style sheet, which would give each box a style of
    // its own to build and polish.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}

}  // namespace reception
