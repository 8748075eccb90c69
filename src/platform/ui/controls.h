#pragma once
// Controls keep the names the windows were designed with, index included:
// "Text1(0)", "Lb1(17)", "al2(3)". These helpers make controls and control arrays
// under such names and find them again.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

namespace ui {

// "Text1" and 0 give "Text1(0)".
inline QString indexedName(const QString& base, int index)
{
    return base + '(' + QString::number(index) + ')';
}
// "Text1(0)" gives "Text1" and 0; a name without an index gives no index.
struct ControlName {
    QString base;
    std::optional<int> index;
};
ControlName splitName(const QString& objectName);

// A control of type T, child of parent, named name; extra arguments go to T's
// constructor before the parent.
template <class T, class... Args>
T* make(QWidget* parent, const QString& name, Args&&... args)
{
    T* c = new T(std::forward<Args>(args)..., parent);
    c->setObjectName(name);
    return c;
}

// A control array: controls named base(from) .. base(to), indexed by their index.
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(QWidget* parent, const QString& base, int from, int to) : base_(base), from_(from)
    {
        for (int i = from; i <= to; ++i)
            items_.push_back(make<T>(parent, indexedName(base, i)));
    }
    // An array whose controls lie in different parents: parentOf(index) gives each
    // control's parent. The controls are made in index order, as the constructor
    // makes them, so that the order of the Tab key is the same.
    template <class ParentOf>
    static ControlArray spread(const QString& base, int from, int to, ParentOf parentOf)
    {
        ControlArray a;
        a.base_ = base;
        a.from_ = from;
        for (int i = from; i <= to; ++i)
            a.items_.push_back(make<T>(parentOf(i), indexedName(base, i)));
        return a;
    }
    T* operator[](int index) const { return items_.at(index - from_); }
    T* at(int index) const { return items_.at(index - from_); }
    int lbound() const { return from_; }
    int ubound() const { return from_ + int(items_.size()) - 1; }
    int count() const { return int(items_.size()); }
    const QString& base() const { return base_; }
    // The index of a control of the array, -1 when it is not one.
    int indexOf(const QObject* c) const
    {
        for (int i = 0; i < items_.size(); ++i)
            if (items_[i] == c)
                return from_ + i;
        return -1;
    }
    // One handler for the whole array, as the old control arrays had it:
    // connect(signal, [](int index, args...) {...}).
    template <class Signal, class Handler>
    void connectAll(Signal signal, QObject* context, Handler handler) const
    {
        for (int i = 0; i < items_.size(); ++i) {
            const int index = from_ + i;
            QObject::connect(items_[i], signal, context,
                             [handler, index](auto&&... a) { handler(index, a...); });
        }
    }
    typename QVector<T*>::const_iterator begin() const { return items_.begin(); }
    typename QVector<T*>::const_iterator end() const { return items_.end(); }

private:
    QString base_;
    int from_ = 0;
    QVector<T*> items_;
};

// The control of that name below root; nullptr when there is none.
template <class T = QWidget>
T* find(const QObject* root, const QString& name)
{
    return root ? root->findChild<T*>(name) : nullptr;
}

// Menus with the window's captions ("&Izvješća") and shortcut keys; the object
// names are the menu items' names, so that tests and other windows can trigger them.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption);
QMenu* addSubMenu(QMenu* menu, const QString& name, const QString& caption);
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {});

// Twips, the old unit of lengths on screen (1440 to the inch), in pixels of the
// screen's logical resolution.
int twipsToPixels(int twips);

}  // namespace ui
