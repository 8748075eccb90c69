/*
 * Draws plain one-line text cells itself and leaves every other cell to QStyledItemDelegate. paint
 * fetches the cell's roles in one multiData call and takes a cell only when the style draws items
 * as this painter does and nothing but text and alignment is set; it then fills the selection and
 * draws a text layout. laid builds that layout once per text, cell size and alignment and keeps it
 * in kept_, with offsets relative to the cell. kept_ and setting_ are reset together whenever
 * style, font, elide mode or decoration setting change, so a kept layout is used only under the
 * settings it was built with.
 */
#include "platform/ui/cellpainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>
#include <QWidget>
#include <cstring>

namespace ui {

namespace {

// The lines of a text laid out one under the other in the width, as an item's text is.
void layOut(QTextLayout& layout, int width)
{
    // With manual wrapping a line ends only at a line separator, so each line gets the full width
    // at the height below the lines before it.
    qreal height = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

// A text shown on one line as it stands: no line breaks (an item shows a new line
// as a line of its own) and no alternatives for a short form.
bool oneLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0x9c)
            return false;
    }
    return true;
}

QPalette::ColorGroup group(bool enabled, QStyle::State state)
{
    // A disabled cell overrides the window's active or inactive state.
    if (!enabled)
        return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

CellPainter::CellPainter(QObject* parent) : QStyledItemDelegate(parent) {}

CellPainter::~CellPainter() = default;

bool CellPainter::drawsFor(const QStyle* style)
{
    // The styles whose items are drawn by the common style's item drawing, as this
    // painter does (compared pixel for pixel by the grid's tests).
    if (!style)
        return false;
    // Compared by the exact class name, so a class derived from these styles does not count.
    const char* name = style->metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

const CellPainter::Laid& CellPainter::laid(const QStyleOptionViewItem& option, const QModelIndex& index,
                                           const QString& text, Qt::Alignment alignment) const
{
    // The key holds no position, so cells of the same size, text and alignment share one entry.
    const Key key{text, option.rect.width(), option.rect.height(), int(alignment)};
    auto it = kept_.constFind(key);
    if (it != kept_.cend())
        return *it;
    // Past 2000 entries all are dropped at once, not the oldest.
    if (kept_.size() > 2000)
        kept_.clear();
    ++laidOut_;

    // The cell as the item delegate sees it, asked once for this text and cell.
    QStyleOptionViewItem opt = option;
    // The model's values come first; text and alignment are then set to those paint chose.
    initStyleOption(&opt, index);
    opt.text = text;
    opt.displayAlignment = alignment;
    const QWidget* widget = option.widget;
    // setting_.style is set by paint before it calls laid, whose entries depend on it.
    const QStyle* style = setting_.style;
    const QRect cell = option.rect;
    Laid l;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Kept relative to the cell's corner, so an entry serves the cell wherever it is drawn.
    l.selection = area.translated(-cell.topLeft());
    if (!text.isEmpty()) {
        const QRect textRect = area.adjusted(setting_.textMargin, 0, -setting_.textMargin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, alignment));
        // Placed as the whole line, cut short to the width when it does not fit.
        QTextLayout whole(text, opt.font);
        whole.setTextOption(textOption);
        layOut(whole, textRect.width());
        // Only the vertical place is taken from this; the horizontal one comes from the layout's
        // own alignment within the text width.
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, alignment,
                                                 whole.boundingRect().size().toSize(), textRect);
        QString shown = text;
        if (whole.lineCount() > 0) {
            const QTextLine line = whole.lineAt(0);
            // Only the first line is cut short, with the option's elide mode.
            if (line.naturalTextWidth() > textRect.width())
                shown = QFontMetrics(opt.font).elidedText(text.mid(line.textStart(), line.textLength()),
                                                          opt.textElideMode, textRect.width(), 0);
        }
        l.line = std::make_shared<QTextLayout>(shown, opt.font);
        l.line->setTextOption(textOption);
        // Kept shaped: a layout otherwise lets its glyphs go after each drawing.
        l.line->setCacheEnabled(true);
        layOut(*l.line, textRect.width());
        l.at = QPointF(textRect.x(), placed.top()) - QPointF(cell.topLeft());
    }
    // paint draws from the returned reference before laid runs again.
    return *kept_.insert(key, std::move(l));
}

void CellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // A cell with focus, being edited, right to left, with any view-item feature or with its own
    // background goes to the base delegate.
    const bool plainCell = drawsFor(style) && index.isValid() &&
                           !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
                           option.direction == Qt::LeftToRight && option.features == QStyleOptionViewItem::None &&
                           option.backgroundBrush.style() == Qt::NoBrush;
    QModelRoleData roles[] = {QModelRoleData(Qt::DisplayRole),    QModelRoleData(Qt::TextAlignmentRole),
                              QModelRoleData(Qt::FontRole),       QModelRoleData(Qt::ForegroundRole),
                              QModelRoleData(Qt::BackgroundRole), QModelRoleData(Qt::CheckStateRole),
                              QModelRoleData(Qt::DecorationRole)};
    // One call for all seven roles; for any other cell the roles stay empty and own below is
    // false.
    if (plainCell)
        index.multiData(roles);
    const QVariant& display = roles[0].data();
    // The display value must be absent or a string; numbers and dates go to the base delegate.
    bool own = plainCell && (!display.isValid() || display.typeId() == QMetaType::QString);
    // Font, foreground, background, check state and decoration must all be unset; only alignment
    // may be set.
    for (int r = 2; own && r < int(std::size(roles)); ++r)
        own = !roles[r].data().isValid();
    const QString text = own && !display.isNull() ? display.toString() : QString();
    if (!own || !oneLine(text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    if (setting_.style != style || setting_.font != option.font || setting_.elide != option.textElideMode ||
        setting_.decorationSelected != option.showDecorationSelected) {
        kept_.clear();
        setting_.style = style;
        setting_.font = option.font;
        setting_.elide = option.textElideMode;
        setting_.decorationSelected = option.showDecorationSelected;
        setting_.fillsSelectedCell = style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, widget);
        // The focus frame's horizontal margin plus one is the blank kept on each side of the text.
        setting_.textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }
    // The model's alignment, when given, replaces the option's.
    const Qt::Alignment alignment = roles[1].data().isValid() ? Qt::Alignment(roles[1].data().toInt())
                                                              : option.displayAlignment;
    const Laid& l = laid(option, index, text, alignment);

    const QRect& cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // The clip keeps the fill and the text inside the cell.
    painter->setClipRect(cell);
    if (selected) {
        const QPalette::ColorGroup cg =
            group(widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled), option.state);
        const QBrush& highlight = option.palette.brush(cg, QPalette::Highlight);
        // The whole cell is filled when the style asks for it; the text area always is.
        if (setting_.fillsSelectedCell)
            painter->fillRect(cell, highlight);
        painter->fillRect(l.selection.translated(cell.topLeft()), highlight);
    }
    if (l.line) {
        const QPalette::ColorGroup cg = group(option.state & QStyle::State_Enabled, option.state);
        painter->setPen(option.palette.color(cg, selected ? QPalette::HighlightedText : QPalette::Text));
        // The layout's offset is relative to the cell, so the cell's corner is added back.
        l.line->draw(painter, QPointF(cell.topLeft()) + l.at);
    }
    painter->restore();
}

}  // namespace ui
