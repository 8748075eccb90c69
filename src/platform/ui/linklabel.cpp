#include "platform/ui/linklabel.h"

#include "platform/ui/launcher.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {

// A label that takes the focus lays out even plain text through a rich-text
// document of its own (tens of thousands of instructions per caption, and a main
// window holds some two hundred links). A link's caption is always plain text, and
// for a label without focus the label measures and draws it directly, with the same
// font, colour and alignment. So while the label works on its text it is briefly
// told it takes no focus; the focus itself and the Tab order stay as they are.
class PlainTextScope {
public:
    explicit PlainTextScope(const QLabel* l) : label_(const_cast<QLabel*>(l)), policy_(l->focusPolicy())
    {
        if (policy_ != Qt::NoFocus)
            label_->setFocusPolicy(Qt::NoFocus);
    }
    ~PlainTextScope()
    {
        if (policy_ != Qt::NoFocus)
            label_->setFocusPolicy(policy_);
    }
    PlainTextScope(const PlainTextScope&) = delete;
    PlainTextScope& operator=(const PlainTextScope&) = delete;

private:
    QLabel* label_;
    Qt::FocusPolicy policy_;
};

}  // namespace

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

void LinkLabel::setText(const QString& caption)
{
    PlainTextScope plain(this);
    QLabel::setText(caption);
}

QSize LinkLabel::sizeHint() const
{
    PlainTextScope plain(this);
    return QLabel::sizeHint();
}

QSize LinkLabel::minimumSizeHint() const
{
    PlainTextScope plain(this);
    return QLabel::minimumSizeHint();
}

int LinkLabel::heightForWidth(int width) const
{
    PlainTextScope plain(this);
    return QLabel::heightForWidth(width);
}

bool LinkLabel::event(QEvent* e)
{
    switch (e->type()) {
    // The label prepares its text when it is polished, restyled, refonted or resized,
    // and works on it when it is painted, pointed at, focused or asked for its menu.
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ContentsRectChange:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ContextMenu: {
        PlainTextScope plain(this);
        return QLabel::event(e);
    }
    default:
        return QLabel::event(e);
    }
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
    PlainTextScope plain(this);
    QLabel::mouseReleaseEvent(e);
}

void LinkLabel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        click();
        return;
    }
    PlainTextScope plain(this);
    QLabel::keyPressEvent(e);
}

void LinkLabel::changeEvent(QEvent* e)
{
    {
        PlainTextScope plain(this);
        QLabel::changeEvent(e);
    }
    if (e->type() == QEvent::EnabledChange)
        updateLook();
}

}  // namespace ui
