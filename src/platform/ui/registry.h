#pragma once
// The program's windows: one instance of each window class, created and loaded on
// first use, found by class or by name. Asking for a window loads it (hidden), as
// reading a control of a window that is not loaded yet does.
#include "platform/ui/window.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <typeindex>

namespace ui {

namespace detail {
Window* byType(std::type_index type);
void adopt(std::type_index type, Window* w);
bool addFactory(const QString& name, std::type_index type, std::function<Window*()> create);
}  // namespace detail

// The one instance of window class T, created and loaded when there is none.
template <class T>
T* window()
{
    static_assert(std::is_base_of_v<Window, T>, "a window class derives from ui::Window");
    if (Window* w = detail::byType(typeid(T)))
        return static_cast<T*>(w);
    T* w = new T();
    detail::adopt(typeid(T), w);
    return w;
}

// Lets windowByName create a window class that nobody asked for yet. Windows
// register in their .cpp with PELKO_REGISTER_WINDOW(name).
template <class T>
bool registerWindow(const QString& name)
{
    return detail::addFactory(name, typeid(T), [] { return window<T>(); });
}
#define PELKO_REGISTER_WINDOW(T) \
    [[maybe_unused]] static const bool pelkoWindowRegistered_##T = ::ui::registerWindow<T>(#T)

// The window of that name: the loaded one, or a registered class created and
// loaded now; nullptr for an unknown name.
Window* windowByName(const QString& name);
// The loaded window of that name, nullptr when it is not loaded; never creates one.
Window* loadedWindow(const QString& name);
// True when windowByName would give a window: loaded or registered; creates none.
bool windowKnown(const QString& name);
// The names of every registered window class (lower case), whether loaded or not.
QStringList registeredWindowNames();
// Tests: the name is registered no more (a stand-in of another test), so that a
// test can see the program without that window. A loaded window stays loaded.
void forgetWindowName(const QString& name);
template <class T>
T* loadedWindow()
{
    return static_cast<T*>(detail::byType(typeid(T)));
}
QList<Window*> loadedWindows();

// Unloads a window: its unload event runs, it is hidden and deleted; asking for it
// again creates and loads a fresh one.
void unload(Window* w);
template <class T>
void unload()
{
    if (Window* w = detail::byType(typeid(T)))
        unload(w);
}

// Deletes every window: at the end of the program, and between tests.
void destroyAllWindows();

}  // namespace ui
