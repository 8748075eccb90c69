#include "reception/captionbox.h"

namespace reception {

CaptionBox::CaptionBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
}

}  // namespace reception
