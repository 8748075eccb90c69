#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

namespace ui {

namespace {

// The program's window that was activated last. A message box or a file dialog is
// no window of the program, so coming back from one finds the same window here and
// does not activate it again; nor does coming back from another program.
QPointer<Window> lastActive;

// Gives each key to its window's preview before the focused control sees it. A key
// is offered once: at the widget Qt delivers it to (the window's focus widget, or
// the window itself when nothing has the focus), not again while it travels up to
// the parents.
class KeyHub : public QObject {
public:
    static void install()
    {
        static KeyHub* hub = nullptr;
        if (!hub && qApp) {
            hub = new KeyHub(qApp);
            qApp->installEventFilter(hub);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        auto* win = qobject_cast<Window*>(w->window());
        if (!win)
            return false;
        QWidget* focus = win->focusWidget();
        if (w != (focus ? focus : win))
            return false;
        return win->runKeyPreview(static_cast<QKeyEvent*>(e));
    }
};

}  // namespace

Window::Window(const QString& name) : QWidget(nullptr)
{
    setObjectName(name);
    setWindowTitle(name);
    KeyHub::install();
}

Window::~Window()
{
    if (lastActive == this)
        lastActive = nullptr;
}

void Window::runLoad()
{
    if (loaded_)
        return;
    loaded_ = true;
    onLoad();
}

void Window::runUnload() { onUnload(); }

void Window::setOpener(Window* opener, int code)
{
    opener_ = opener;
    openerCode_ = code;
}

void Window::back()
{
    if (opener_ && opener_ != this)
        opener_->showWindow();
    hideWindow();
}

QMenuBar* Window::menuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setObjectName("menuBar");
        if (layout())
            layout()->setMenuBar(menuBar_);
    }
    return menuBar_;
}

void Window::showWindow()
{
    if (isVisible() && lastActive == this) {
        raise();
        activateWindow();
        return;
    }
    const bool wasVisible = isVisible();
    if (isMinimized())
        showNormal();
    show();  // a hidden window activates in setVisible
    raise();
    activateWindow();
    if (wasVisible)
        fireActivate();
}

void Window::setVisible(bool visible)
{
    if (visible && !loaded_)
        runLoad();
    if (visible && menuBar_ && layout() && layout()->menuBar() != menuBar_)
        layout()->setMenuBar(menuBar_);
    const bool wasVisible = isVisible();
    QWidget::setVisible(visible);
    if (visible && !wasVisible && isVisible())
        fireActivate();
}

void Window::fireActivate()
{
    lastActive = this;
    onActivate();
    emit activated();
}

bool Window::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isVisible() && lastActive != this)
        fireActivate();
    return QWidget::event(e);
}

bool Window::onCloseRequest()
{
    back();
    return false;
}

void Window::closeEvent(QCloseEvent* e)
{
    if (onCloseRequest())
        e->accept();
    else
        e->ignore();
}

void Window::keyPressEvent(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (e->key() == Qt::Key_Escape && plain && escRunsBack_) {
        e->accept();
        back();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain && enterMovesFocus_) {
        e->accept();
        if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()))
            b->click();
        else
            focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

Window* activeProgramWindow() { return lastActive; }

void openFrom(Window* opener, Window* target, int openerCode)
{
    target->setOpener(opener, openerCode);
    // A window opened for the first time takes the opener's place on the screen, so
    // that the program reads as one window whose content changes.
    if (opener && opener != target && opener->isVisible() && !target->property("pelkoPlaced").toBool()) {
        target->setProperty("pelkoPlaced", true);
        target->move(opener->frameGeometry().center() - target->rect().center());
    }
    target->showWindow();
    if (opener && opener != target)
        opener->hideWindow();
}

}  // namespace ui
