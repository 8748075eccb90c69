/*
 * Drives windows the way a user would: controls and menu actions are looked up by object name,
 * with a test failure and an early return when the name is missing, then sent synthetic key and
 * mouse events or triggered directly. typeKeys underlies typeInto, and doubleClickGridRow finds
 * its row through gridColumn.
 */
#include "support/windowdriver.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

void typeKeys(QWidget* c, const QString& text)
{
    for (QChar ch : text) {
        // A carriage return becomes one Return click, so "010317\r" types six digits and then
        // confirms.
        if (ch == u'\r') {
            QTest::sendKeyEvent(QTest::Click, c, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
            continue;
        }
        // Qt's key codes for ASCII letters equal their upper-case codes, so 'a' (0x61) becomes
        // 0x41, Key_A; characters outside ASCII are sent as Key_unknown, carrying only their text.
        const ushort u = ch.toUpper().unicode();
        const Qt::Key key = u < 0x80 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, c, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, c, key, QString(ch), Qt::NoModifier);
    }
}

namespace {

QWidget* control(ui::Window* w, const QString& name)
{
    QWidget* c = w->findChild<QWidget*>(name);
    if (!c)
        ADD_FAILURE() << "no control " << w->name().toStdString() << "." << name.toStdString();
    return c;
}
}  // namespace

void focus(ui::Window* w, const QString& name)
{
    if (QWidget* c = control(w, name))
        c->setFocus(Qt::OtherFocusReason);
}

void typeInto(ui::Window* w, const QString& name, const QString& text, bool replace)
{
    QWidget* c = control(w, name);
    if (!c)
        return;
    c->setFocus(Qt::OtherFocusReason);
    // The text is cleared by selecting everything and pressing Delete, so the control's own key
    // handling sees the clearing; other kinds of controls are typed into without clearing.
    if (replace) {
        if (auto* le = qobject_cast<QLineEdit*>(c)) {
            le->selectAll();
            QTest::keyClick(c, Qt::Key_Delete);
        } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
            te->selectAll();
            QTest::keyClick(c, Qt::Key_Delete);
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
            pe->selectAll();
            QTest::keyClick(c, Qt::Key_Delete);
        }
    }
    typeKeys(c, text);
}

void press(ui::Window* w, const QString& name)
{
    QWidget* c = control(w, name);
    if (!c)
        return;
    // Buttons go through click(), which needs no position; a LinkLabel or any other widget gets a
    // left mouse click at its centre.
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->click();
    else if (auto* l = qobject_cast<ui::LinkLabel*>(c))
        QTest::mouseClick(l, Qt::LeftButton);
    else
        QTest::mouseClick(c, Qt::LeftButton);
}

void pressKey(ui::Window* w, int key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the window's focus widget, or to the window itself when nothing in it has focus.
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void pressAltKeys(QWidget* control)
{
    // The QPointer becomes null when a shortcut closes and deletes the control, which ends the
    // loop.
    QPointer<QWidget> c(control);
    std::vector<Qt::Key> keys;
    // Alt+A to Alt+Z, then Alt+F4: 27 keys in all.
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) keys.push_back(Qt::Key(k));
    keys.push_back(Qt::Key_F4);
    for (Qt::Key k : keys) {
        if (!c) return;
        QTest::keyClick(c, k, Qt::AltModifier);
        // Popups opened by a shortcut are closed after each key, so the next key reaches the
        // control and not the popup.
        processEvents();
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

void chooseMenu(ui::Window* w, const QString& item)
{
    QAction* a = w->findChild<QAction*>(item);
    if (!a) {
        ADD_FAILURE() << "no menu item " << w->name().toStdString() << "." << item.toStdString();
        return;
    }
    a->trigger();
}

void closeButton(ui::Window* w) { w->close(); }

void processEvents()
{
    // Deferred deletions are delivered first, so widgets deleted by the last step are gone before
    // the other posted events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void clickListEntry(ui::Window* w, const QString& list, const QString& text, bool doubleClick)
{
    auto* l = qobject_cast<QListWidget*>(control(w, list));
    if (!l) {
        ADD_FAILURE() << "no list " << w->name().toStdString() << "." << list.toStdString();
        return;
    }
    const auto found = l->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        ADD_FAILURE() << "no entry " << text.toStdString() << " in " << list.toStdString();
        return;
    }
    // Scrolling first makes the item's rectangle a visible point in the viewport; for a double
    // click, a single click is sent first.
    l->scrollToItem(found.front());
    const QPoint at = l->visualItemRect(found.front()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

QStringList gridColumn(ui::Window* w, const QString& grid, int column)
{
    QStringList texts;
    auto* g = qobject_cast<ui::DataGrid*>(control(w, grid));
    if (!g) {
        ADD_FAILURE() << "no grid " << w->name().toStdString() << "." << grid.toStdString();
        return texts;
    }
    // Every model row is read, including rows scrolled out of view.
    for (int r = 0; r < g->model()->rowCount(); ++r) texts << g->text(r, column);
    return texts;
}

void doubleClickGridRow(ui::Window* w, const QString& grid, int column, const QString& cell)
{
    // The first row whose cell in that column equals the text is used.
    const int row = int(gridColumn(w, grid, column).indexOf(cell));
    if (row < 0) {
        ADD_FAILURE() << "no row with " << cell.toStdString() << " in " << grid.toStdString();
        return;
    }
    qobject_cast<ui::DataGrid*>(control(w, grid))->doubleClickCell(row, column);
}

}  // namespace testsupport
