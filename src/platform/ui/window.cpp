#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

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
    // Alt held, without Ctrl: Alt together with Ctrl is the AltGr key of some
    // keyboards, which types the Croatian keyboard's @, {, } and \ as plain keys do.
    static bool withAlt(const QKeyEvent* key)
    {
        return key->modifiers().testFlag(Qt::AltModifier) && !key->modifiers().testFlag(Qt::ControlModifier);
    }
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && obj->isWidgetType() &&
            withAlt(static_cast<QKeyEvent*>(e))) {
            // A key pressed with Alt belongs to the menus and the desktop (a menu's
            // letter, Alt+F4): it is no key of the window's own (Alt+F4 is not F4),
            // and it never types. The control gets the same key without its
            // character, so that an edit box, a spin box or a grid's search types
            // nothing, and the key goes up to the parents as any unused key does.
            auto* key = static_cast<QKeyEvent*>(e);
            if (e->type() != QEvent::KeyPress || key->text().isEmpty())
                return false;
            QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
            QCoreApplication::sendEvent(obj, &bare);
            // The bare key has gone up to the parents already.
            key->accept();
            return true;
        }
        const bool press = e->type() == QEvent::KeyPress;
        if ((!press && e->type() != QEvent::ShortcutOverride) || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        auto* win = qobject_cast<Window*>(w->window());
        if (!win)
            return false;
        QWidget* focus = win->focusWidget();
        if (w != (focus ? focus : win))
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (press)
            return win->runKeyPreview(key);
        // Accepted here, the override sends the key on as a key press, unsearched.
        if (!win->runPreviewAlwaysTakes(key))
            return false;
        key->accept();
        return true;
    }
};

// What a desktop takes from the screen's height around a window: its title bar, and
// the panel on a screen that does not report one.
constexpr int titleBarHeight = 28;
constexpr int frameBorders = 8;
constexpr int panelHeight = 40;

// Enter on the current line of a list or grid: what the mouse does on that line, a
// click and then a double click, the double click only while the window is still
// shown and the line still there.
bool chooseCurrentLine(Window* w, QAbstractItemView* view)
{
    const QPersistentModelIndex line = view->currentIndex();
    if (!line.isValid())
        return false;
    emit view->clicked(line);
    if (line.isValid() && w->isVisible() && view->isVisible())
        emit view->doubleClicked(line);
    return true;
}

}  // namespace

QRect windowRoom(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1366, 768 - panelHeight);
    QRect free = screen->availableGeometry();
    if (free.height() == screen->geometry().height())
        free.setBottom(free.bottom() - panelHeight);
    return free;
}

QSize contentRoom(const QScreen* screen) { return windowRoom(screen).size() - QSize(frameBorders, titleBarHeight); }

Window::Window(const QString& name) : QWidget(nullptr)
{
    setObjectName(name);
    // A window whose form gives no caption of its own carries the program's name.
    setWindowTitle(QStringLiteral("Pelko"));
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
    if (visible && !isVisible())
        fitToScreen();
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

void Window::fitToScreen()
{
    const QScreen* s = opener_ && opener_->isVisible() ? opener_->screen() : screen();
    const QRect free = windowRoom(s);
    // The frame's title bar and borders as the desktop drew them last, at least a
    // title bar and thin borders while the window was never shown.
    QSize frame = frameGeometry().size() - size();
    frame = frame.expandedTo(QSize(frameBorders, titleBarHeight));
    const QSize room = free.size() - frame;

    ensurePolished();
    if (!fitScroll_) {
        QSize least = minimumSize();
        if (QLayout* l = layout()) {
            l->activate();
            least = least.expandedTo(l->totalMinimumSize());
        }
        // Controls placed by hand, outside any layout, need the room up to their far edges.
        for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c != menuBar_ && !(c->isHidden() && c->testAttribute(Qt::WA_WState_ExplicitShowHide)) &&
                (!layout() || layout()->indexOf(c) < 0))
                least = least.expandedTo(QSize(c->geometry().right() + 1, c->geometry().bottom() + 1));
        if (least.width() > room.width() || least.height() > room.height()) {
            const bool fixedSize = minimumSize() == maximumSize();
            QSize wanted = size();
            scrollForm(least);
            // Room for a scroll bar beside (or under) the form, so that one direction
            // that needs scrolling does not bring a bar for the other.
            const int bar = fitScroll_->verticalScrollBar()->sizeHint().width();
            if (least.height() > room.height())
                wanted.setWidth(std::max(wanted.width(), least.width() + bar));
            if (least.width() > room.width())
                wanted.setHeight(std::max(wanted.height(), least.height() + bar));
            // A window of a fixed size keeps one: the largest the screen allows.
            if (fixedSize)
                setFixedSize(wanted.boundedTo(room));
            else
                resize(wanted);
        }
    }
    const QSize fitted = size().boundedTo(room);
    if (fitted != size())
        resize(fitted);

    // A window that nothing has placed opens centred on the program's window it was
    // opened from, or on the screen.
    const QSize outer = size() + frame;
    QPoint at = pos();
    if (!testAttribute(Qt::WA_Moved)) {
        const Window* over = lastActive;
        const QPoint centre = over && over != this && over->isVisible() ? over->frameGeometry().center() : free.center();
        at = centre - QPoint(outer.width() / 2, outer.height() / 2);
    }
    // Within the screen: the frame's far edges no further than the free area's.
    at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - outer.width())));
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - outer.height())));
    if (at != pos())
        move(at);
}

void Window::scrollForm(QSize least)
{
    // The form's controls, with their layout, move into a page of their own that an
    // area scrolls; the page stays in this window, so the order of the controls for
    // the Tab key is unchanged. The menu bar stays at the top of the window.
    QWidget* bar = layout() && layout()->menuBar() ? layout()->menuBar() : menuBar_;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("qt_pelko_formpage"));
    QList<QWidget*> controls;
    for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c != page && !c->isWindow() && c != bar)
            controls << c;
    QList<bool> hidden;
    for (QWidget* c : controls)
        hidden << (c->isHidden() && c->testAttribute(Qt::WA_WState_ExplicitShowHide));
    if (QLayout* form = layout()) {
        form->setMenuBar(nullptr);
        page->setLayout(form);  // takes the layout and the controls in it
    } else {
        page->setMinimumSize(least);
    }
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        if (c->parentWidget() != page) {
            const QRect at = c->geometry();
            c->setParent(page);
            c->setGeometry(at);
        }
        if (hidden[i])
            c->hide();
    }
    page->resize(least);

    fitScroll_ = new QScrollArea(this);
    fitScroll_->setObjectName(QStringLiteral("qt_pelko_formscroll"));
    fitScroll_->setFrameShape(QFrame::NoFrame);
    fitScroll_->setFocusPolicy(Qt::NoFocus);
    fitScroll_->setWidgetResizable(true);
    fitScroll_->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (bar)
        outer->setMenuBar(bar);
    outer->addWidget(fitScroll_);
    // The window can now be as small as the screen needs; the page keeps its size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // The control that takes the focus, by the keyboard or by the program, comes into view.
    connect(qApp, &QApplication::focusChanged, fitScroll_, [this, page](QWidget*, QWidget* now) {
        if (now && fitScroll_ && page->isAncestorOf(now))
            fitScroll_->ensureWidgetVisible(now, 8, 8);
    });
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
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
        auto* view = qobject_cast<QAbstractItemView*>(focusWidget());
        if (view && chooseCurrentLine(this, view)) {
            e->accept();
            return;
        }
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
