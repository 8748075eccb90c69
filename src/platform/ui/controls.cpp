#include "platform/ui/controls.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

ControlName splitName(const QString& objectName)
{
    const int open = objectName.lastIndexOf('(');
    if (open > 0 && objectName.endsWith(')')) {
        bool ok = false;
        const int index = objectName.mid(open + 1, objectName.size() - open - 2).toInt(&ok);
        if (ok)
            return {objectName.left(open), index};
    }
    return {objectName, std::nullopt};
}

namespace {
// The menu and the action that opens it answer to the item's name.
QMenu* named(QMenu* m, const QString& name)
{
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}
}  // namespace

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    return named(bar->addMenu(caption), name);
}

QMenu* addSubMenu(QMenu* menu, const QString& name, const QString& caption)
{
    return named(menu->addMenu(caption), name);
}

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // The shortcut works wherever the focus is in the window, also with the
        // menu closed.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

int twipsToPixels(int twips)
{
    double dpi = 96.0;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInch();
    return int(twips * dpi / 1440.0 + 0.5);
}

}  // namespace ui
