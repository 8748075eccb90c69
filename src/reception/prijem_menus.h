#pragma once
// How an item of the main window's menus opens another window: the target is
// found by name, and the item's steps run in its order. An item whose target
// window is not in the program stays hidden.
#include <QString>
#include <QStringList>
#include <span>

namespace ui {
class Window;
}

namespace reception {

// What the openers read of the current visit.
struct VisitValues {
    QString id;
    QString surname;
    QString firstName;
    QString birth;
    QString dg;
};

struct MenuOpener {
    const char* item;
    const char* target;
    // Left to right: C the patient check, L the patient's register row loaded, W the
    // visit row stored, S the target shown, H the main window hidden, x the settings.
    const char* steps;
    void (*settings)(ui::Window& target, const VisitValues& v) = nullptr;
};

std::span<const MenuOpener> menuOpeners();
const MenuOpener* menuOpener(const QString& item);

// The desktop's plain-text editors tried, in order.
QStringList textEditorCandidates();

}  // namespace reception
