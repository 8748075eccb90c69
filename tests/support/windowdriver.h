#pragma once
// Driving windows the way a user does, by window and control names: type into a
// named control, press a named button or link, press a key where the focus is,
// choose a menu item.
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// Types the text into the control key by key, each key carrying its character
// (Croatian letters too), as a keyboard or a card reader does; "\r" is the Enter key.
void typeKeys(QWidget* control, const QString& text);
// Gives the named control the focus and types the text into it key by key (a line
// edit or a text box is emptied first when replace is true).
void typeInto(ui::Window* w, const QString& control, const QString& text, bool replace = true);
// Clicks the named button, check box, option button or link label.
void press(ui::Window* w, const QString& control);
// Presses a key where the window's focus is (the focused control, or the window),
// as the keyboard does.
void pressKey(ui::Window* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Gives the named control the focus.
void focus(ui::Window* w, const QString& control);
// Presses Alt with every letter, then Alt+F4, at the control, as a user reaching for
// a menu by its letter does; a menu that opens is closed again.
void pressAltKeys(QWidget* control);
// Triggers the named menu item.
void chooseMenu(ui::Window* w, const QString& item);
// Asks the window to close, as its close button does.
void closeButton(ui::Window* w);
// Runs the events waiting in the queue (deferred deletes included).
void processEvents();

}  // namespace testsupport

namespace testsupport {

// Clicks (or double-clicks) the entry with that text in the named list, as the
// mouse does; fails the test when the list has no such entry.
void clickListEntry(ui::Window* w, const QString& list, const QString& text, bool doubleClick = false);

// The texts of one column of the named grid, top to bottom.
QStringList gridColumn(ui::Window* w, const QString& grid, int column);
// Double-clicks the row of the named grid whose cell in that column holds the
// text; fails the test when no row does.
void doubleClickGridRow(ui::Window* w, const QString& grid, int column, const QString& cell);

}  // namespace testsupport
