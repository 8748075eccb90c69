#include "platform/ui/linklabel.h"

#include "platform/ui/launcher.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) { updateLook(); }

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) { updateLook(); }

void LinkLabel::updateLook()
{
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The links can be reached with Tab and pressed with Enter or Space.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setUnderline(isEnabled());
    setFont(f);
}

void LinkLabel::click()
{
    if (!isEnabled())
        return;
    if (!url_.isEmpty())
        launcher().openUrl(url_);
    emit clicked();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();
        click();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

void LinkLabel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        click();
        return;
    }
    QLabel::keyPressEvent(e);
}

void LinkLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateLook();
}

}  // namespace ui
