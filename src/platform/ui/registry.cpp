#include "platform/ui/registry.h"

#include <QCoreApplication>
#include <QHash>
#include <QPixmapCache>
#include <map>

namespace ui {

namespace {
struct Entry {
    std::type_index type;
    Window* window;
};
std::vector<Entry>& loaded()
{
    static std::vector<Entry> v;
    return v;
}
std::map<QString, std::function<Window*()>>& factories()
{
    static std::map<QString, std::function<Window*()>> f;
    return f;
}
void forget(Window* w)
{
    auto& v = loaded();
    v.erase(std::remove_if(v.begin(), v.end(), [w](const Entry& e) { return e.window == w; }), v.end());
}
}  // namespace

namespace detail {
Window* byType(std::type_index type)
{
    for (const Entry& e : loaded())
        if (e.type == type)
            return e.window;
    return nullptr;
}

void adopt(std::type_index type, Window* w)
{
    loaded().push_back({type, w});
    // A window deleted from outside (never by the program itself) leaves the list.
    QObject::connect(w, &QObject::destroyed, [w] { forget(w); });
    w->runLoad();
}

bool addFactory(const QString& name, std::type_index, std::function<Window*()> create)
{
    factories()[name.toLower()] = std::move(create);
    return true;
}
}  // namespace detail

Window* loadedWindow(const QString& name)
{
    for (const Entry& e : loaded())
        if (e.window->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.window;
    return nullptr;
}

Window* windowByName(const QString& name)
{
    if (Window* w = loadedWindow(name))
        return w;
    auto it = factories().find(name.toLower());
    return it == factories().end() ? nullptr : it->second();
}

bool windowKnown(const QString& name)
{
    return loadedWindow(name) || factories().count(name.toLower()) > 0;
}

QStringList registeredWindowNames()
{
    QStringList out;
    for (const auto& [name, create] : factories())
        out << name;
    return out;
}

void forgetWindowName(const QString& name) { factories().erase(name.toLower()); }

QList<Window*> loadedWindows()
{
    QList<Window*> out;
    for (const Entry& e : loaded())
        out << e.window;
    return out;
}

void unload(Window* w)
{
    if (!w)
        return;
    w->runUnload();
    forget(w);
    w->hide();
    w->deleteLater();
    // The style keeps the pieces it drew (button faces, list headers, scroll bars)
    // under keys made from the palettes of the controls. The window's controls die
    // with their palettes, so their pieces are never drawn again, and a window opened
    // anew brings palettes with new keys: without this the cache fills up to its
    // limit with pieces of windows long gone. The windows still loaded draw theirs
    // again once.
    QPixmapCache::clear();
}

void destroyAllWindows()
{
    std::vector<Entry> all;
    all.swap(loaded());
    for (const Entry& e : all)
        delete e.window;
}

}  // namespace ui
