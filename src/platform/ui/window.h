#pragma once
// The base of every window of the program. A window is one instance per class,
// created and loaded on first use (ui::window<T>()), shown and hidden, and kept
// until the program ends; only a few are unloaded after use.
//
// Events, as the windows use them:
// - load: once, before the window is first shown (at creation);
// - activate: when the window is shown, and when it becomes the program's active
//   window coming from another window of the program. Closing a message box, an
//   input box or a file dialog does not activate the window again, nor does coming
//   back from another program;
// - key preview: the window sees every key before the focused control and can
//   swallow it;
// - close request: by default cancelled and handled as the back action;
// - unload.
// Keys left over by the focused control: Esc runs the back action; Enter on a line of
// a list or grid chooses it as the mouse does (the click, then the double click, as
// far as the window is still shown); in entry windows (setEnterMovesFocus) Enter
// moves to the next field, or presses a focused button.
// A key pressed with Alt (a menu's letter, Alt+F4) belongs to the menus and the
// desktop: the key preview never sees it, and it never types into a control (the
// control sees the key without its character).
//
// Every window fits the screen it is shown on: before it shows, a window larger than
// the room left by a title bar and the desktop's panel is made smaller; a form whose
// controls need more room than that keeps its layout and control order in an area
// that scrolls (the focused control is scrolled into view). A window that its code
// does not place opens centred on the window it was opened from. A shown window lies
// within the screen.
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

class QKeyEvent;
class QScreen;
class QScrollArea;

namespace ui {

class Window : public QWidget {
    Q_OBJECT
public:
    // name: the window's name in the program ("prijem"), also its object name.
    explicit Window(const QString& name);
    ~Window() override;

    QString name() const { return objectName(); }
    bool isLoaded() const { return loaded_; }

    // Shows the window (loading it first) and makes it the active window; the
    // activate event runs when it was hidden or another window was active.
    void showWindow();
    void hideWindow() { hide(); }

    // The window protocol: the window that opened this one, and the opener's code.
    Window* opener() const { return opener_; }
    int openerCode() const { return openerCode_; }
    void setOpener(Window* opener, int code = 0);
    // The back action (back button, Esc, close request): by default shows the opener
    // and hides this window. Windows with their own rule override it.
    virtual void back();

    // Entry windows: Enter moves to the next field in tab order.
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool enterMovesFocus() const { return enterMovesFocus_; }
    // Esc runs the back action when the focused control leaves it over (default on).
    void setEscRunsBack(bool on) { escRunsBack_ = on; }

    // The window's menu bar, made on first use.
    QMenuBar* menuBar();

    // The area that scrolls the form of a window larger than its screen (nullptr
    // while the form fits).
    QScrollArea* fitScrollArea() const { return fitScroll_; }

    // The control of that name ("Text1(0)"); throws when there is none, because a
    // missing control is a fault of the program.
    template <class T = QWidget>
    T* ctl(const QString& name) const
    {
        T* c = findChild<T*>(name);
        if (!c)
            throw std::logic_error(("no control " + objectName() + "." + name).toStdString());
        return c;
    }
    template <class T = QWidget>
    T* ctl(const QString& base, int index) const;

    // Called by the registry and by the key hub; not for the windows themselves.
    void runLoad();
    void runUnload();
    bool runKeyPreview(QKeyEvent* e) { return onKeyPreview(e); }
    bool runPreviewAlwaysTakes(const QKeyEvent* e) const { return previewAlwaysTakes(e); }

signals:
    void activated();

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    // Return true to swallow the key: the focused control never sees it.
    virtual bool onKeyPreview(QKeyEvent*) { return false; }
    // True for a key that onKeyPreview always swallows and that no shortcut of the
    // window bears: the search for a shortcut (through the focused control and the
    // window's actions) is then skipped, and the key goes straight to the preview.
    virtual bool previewAlwaysTakes(const QKeyEvent*) const { return false; }
    // The close button. Return true to let the window hide; by default the request
    // is cancelled and the back action runs.
    virtual bool onCloseRequest();
    virtual void onUnload() {}

    void setVisible(bool visible) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fireActivate();
    void fitToScreen();
    void scrollForm(QSize least);

    bool loaded_ = false;
    bool enterMovesFocus_ = false;
    bool escRunsBack_ = true;
    QPointer<Window> opener_;
    int openerCode_ = 0;
    QMenuBar* menuBar_ = nullptr;
    QScrollArea* fitScroll_ = nullptr;
};

// The room a window's frame may take on the screen: the free area left by the
// desktop's panel (a screen that reports no panel keeps room for one).
QRect windowRoom(const QScreen* screen = nullptr);
// The size a window's content may have within that room, under its title bar
// (1366 x 700 on a 1366 x 768 screen).
QSize contentRoom(const QScreen* screen = nullptr);

// The program's window that was last activated (nullptr when none).
Window* activeProgramWindow();

// The window protocol's opening step: the target remembers its opener and code, is
// shown, and the opener hides (shown first, so the screen never goes empty).
void openFrom(Window* opener, Window* target, int openerCode = 0);

}  // namespace ui

#include "platform/ui/controls.h"

template <class T>
T* ui::Window::ctl(const QString& base, int index) const
{
    return ctl<T>(indexedName(base, index));
}
