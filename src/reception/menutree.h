#pragma once
// The main window's menu bar: every menu, item, submenu and separator in its
// place, with its name, caption and key. The items get their work elsewhere
// (prijem_menus.cpp); an item whose work is not in the program stays hidden.
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QMenuBar;

namespace reception {

struct MenuRow {
    enum Kind {
        Menu,       // a top-level menu; the items below belong to it
        TopItem,    // a top-level item without a menu
        Item,       // an item of the current menu (or submenu)
        Separator,  // a separator line in the current menu
        SubMenu,    // a submenu of the current menu; the items below belong to it
        EndSubMenu, // back to the menu that holds the submenu
    };
    Kind kind;
    const char* name = "";
    const char* caption = "";  // as the user reads it, without the blanks of the top level
    int key = 0;               // Qt::Key, 0 for none
};

// The tree, in order.
const std::vector<MenuRow>& menuTree();

// The caption of a top-level menu or item: four blanks on each side.
QString topLevelCaption(const QString& caption);

// Builds the tree into the menu bar; the menus and items are found by name
// afterwards. Every item starts hidden.
void buildMenuTree(QMenuBar* bar);

// Work that later parts of the program hang on an item of the tree (the reports,
// for example); an item with work is shown.
std::map<QString, std::function<void()>>& menuActions();

// Work that the reports hang on the links al4(0) and al4(1) of the procedure frame,
// given the link's index; the links are shown when it is set.
std::function<void(int)>& procedureFrameLinkAction();

}  // namespace reception
