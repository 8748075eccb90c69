#pragma once
// The grid's own cell painter. A grid's cell shows one line of plain text in the
// grid's font, aligned as its column, elided at the end when it does not fit, in the
// palette's colours for a normal, selected or disabled cell. Qt's item delegate
// works all of that out afresh for every cell at every painting (the style asked
// three times for the cell's parts, the text laid out twice); a screen of a grid
// cost more than the rows behind it. This painter works it out once for each
// distinct text in a cell of a size and alignment, keeps the laid-out line, and
// draws the same pixels from it.
//
// Cells it was not made for are drawn by the item delegate as before: a cell with a
// check box, an icon, a colour, font or background of its own, several lines, the
// focused cell (its focus frame), a cell being edited, right-to-left text, and every
// cell under a style whose drawing of items it was not compared with.
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>

namespace ui {

class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(QObject* parent = nullptr);
    ~CellPainter() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether cells under this style are drawn here (the styles whose drawing of
    // items this painter reproduces).
    static bool drawsFor(const QStyle* style);
    // How many cells' texts were worked out so far (each distinct text once per cell
    // size, alignment, font and style).
    int laidOut() const { return laidOut_; }

private:
    // What a cell shows, worked out once for a text in a cell of a size and alignment.
    struct Laid {
        std::shared_ptr<QTextLayout> line;  // none for an empty text
        QPointF at;                          // where the line is drawn, from the cell's corner
        QRect selection;                     // what a selected cell fills, from the cell's corner
    };
    struct Key {
        QString text;
        int width, height, alignment;
        bool operator==(const Key& o) const
        {
            return width == o.width && height == o.height && alignment == o.alignment && text == o.text;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.text, k.width, k.height, k.alignment);
    }
    // What holds for every cell of the grid until it changes: the kept cells were
    // worked out under it.
    struct Setting {
        const QStyle* style = nullptr;
        QFont font;
        Qt::TextElideMode elide = Qt::ElideRight;
        bool decorationSelected = false;
        bool fillsSelectedCell = false;
        int textMargin = 0;
    };
    const Laid& laid(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& text,
                     Qt::Alignment alignment) const;

    mutable Setting setting_;
    mutable QHash<Key, Laid> kept_;
    mutable int laidOut_ = 0;
};

}  // namespace ui
