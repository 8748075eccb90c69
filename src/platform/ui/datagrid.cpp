#include "platform/ui/datagrid.h"

#include "platform/ui/cellpainter.h"
#include "platform/ui/controls.h"
#include "platform/format.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <set>

namespace ui {

namespace {
// Runs the step once the change that announced it is complete, once for several
// announcements.
void later(QObject* o, std::function<void()> step)
{
    if (o->property("pelkoWidening").toBool())
        return;
    o->setProperty("pelkoWidening", true);
    QMetaObject::invokeMethod(
        o,
        [o, step] {
            o->setProperty("pelkoWidening", false);
            step();
        },
        Qt::QueuedConnection);
}

// One pass over the grid's cells (see DataGridModel::beginPass).
class CellPass {
public:
    explicit CellPass(const DataGridModel* m) : m_(m)
    {
        if (m_) m_->beginPass();
    }
    ~CellPass()
    {
        if (m_) m_->endPass();
    }
    CellPass(const CellPass&) = delete;
    CellPass& operator=(const CellPass&) = delete;

private:
    const DataGridModel* m_;
};
}  // namespace

void measureAndWiden(DataGrid* grid, DataGridModel* model_, const QHash<int, int>& widthTwips_, int column,
                     QHash<QString, int>& advances, QHash<QString, int>& headings);

// ---- view ----

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    // Its cells are drawn by the grid's own painter (the same pixels as Qt's item
    // delegate, the texts laid out once instead of at every painting), and its grid
    // lines by the grid itself (see drawGridLines): the view keeps the lines' room
    // but draws none.
    setItemDelegate(new CellPainter(this));
    setGridStyle(Qt::NoPen);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit gridClicked(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit gridDoubleClicked(); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit headClicked(c); });
    // A window of rows scrolled to its first line reads the rows before it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (model_ && !model_->reachesTop() && value <= verticalScrollBar()->minimum())
            QMetaObject::invokeMethod(this, [this] { extendTopInPlace(); }, Qt::QueuedConnection);
    });
}

void DataGrid::extendTopInPlace()
{
    if (!model_ || model_->reachesTop())
        return;
    const int before = verticalScrollBar()->value();
    const int added = model_->extendTop();
    if (added <= 0)
        return;
    // The lines in view move down by the lines added: the view follows them.
    updateGeometries();
    const int step = verticalScrollMode() == QAbstractItemView::ScrollPerItem
                         ? added
                         : added * verticalHeader()->defaultSectionSize();
    verticalScrollBar()->setValue(before + step);
}

void DataGrid::setDataControl(DataControl* data)
{
    data_ = data;
    QAbstractItemModel* old = model();
    model_ = new DataGridModel(data, this);
    // Column settings made before the grid was bound hold for the new model.
    model_->setAllowUpdate(allowUpdate_);
    model_->setAllowAddNew(allowAddNew_);
    for (auto it = headings_.begin(); it != headings_.end(); ++it)
        model_->setHeading(it.key(), it.value());
    for (auto it = alignments_.begin(); it != alignments_.end(); ++it)
        model_->setAlignment(it.key(), it.value());
    for (auto it = locked_.begin(); it != locked_.end(); ++it)
        model_->setLocked(it.key(), it.value());
    for (auto it = formats_.begin(); it != formats_.end(); ++it)
        model_->setFormat(it.key(), it.value());
    setModel(model_);
    if (auto* m = qobject_cast<DataGridModel*>(old))
        m->deleteLater();
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyLayout();
        followDataControl();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { later(this, [this] { widenToText(); }); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { later(this, [this] { widenToText(); }); });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] { later(this, [this] { widenToText(); }); });
    connect(data_, &DataControl::repositioned, this, &DataGrid::followDataControl, Qt::UniqueConnection);
    connect(model_, &DataGridModel::rowsLearnt, this, &DataGrid::followDataControl);
    if (!isHidden())
        model_->setActive(true);
    applyLayout();
    widenToText();
    followDataControl();
}

void DataGrid::activate()
{
    if (model_ && !model_->active())
        model_->setActive(true);
}

bool DataGrid::event(QEvent* e)
{
    // Only a grid hidden on its own rests; one in a window not shown yet is read
    // by code as a shown one is.
    if (e->type() == QEvent::ShowToParent)
        activate();
    else if (e->type() == QEvent::HideToParent && model_)
        model_->setActive(false);
    return QTableView::event(e);
}

void DataGrid::applyLayout()
{
    for (auto it = visible_.begin(); it != visible_.end(); ++it)
        setColumnHidden(it.key(), !it.value());
    for (auto it = widthTwips_.begin(); it != widthTwips_.end(); ++it)
        QTableView::setColumnWidth(it.key(), twipsToPixels(it.value()));
    later(this, [this] { widenToText(); });
}

void DataGrid::widenToText(int column)
{
    if (!model_)
        return;
    if (measured_.font != font() || measured_.headingFont != horizontalHeader()->font() ||
        measured_.advances.size() > 20000 || measured_.headings.size() > 1000) {
        measured_.advances.clear();
        measured_.headings.clear();
        measured_.font = font();
        measured_.headingFont = horizontalHeader()->font();
    }
    const CellPass pass(model_);
    try {
        measureAndWiden(this, model_, widthTwips_, column, measured_.advances, measured_.headings);
    } catch (const std::exception&) {
        // A row that cannot be read now is measured the next time.
    }
}

void DataGrid::paintEvent(QPaintEvent* e)
{
    const CellPass pass(model_);
    QTableView::paintEvent(e);
    if (showGrid() && gridStyle() == Qt::NoPen)
        drawGridLines(e->region());
}

void DataGrid::drawGridLines(const QRegion& region)
{
    // The lines the table view draws, at the same places: under each row and right
    // of each column, within the part repainted and no further than the last row and
    // column. The view strokes each line pixel by pixel; a line one pixel wide in an
    // opaque colour is the same pixels filled as a rectangle, at a fraction of the cost.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour =
        QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool opaque = colour.alpha() == 255;
    QPainter painter(viewport());
    if (!opaque)
        painter.setPen(QPen(colour, 1, Qt::SolidLine));
    const auto line = [&](int x1, int y1, int x2, int y2) {
        if (opaque)
            painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
        else
            painter.drawLine(QLineF(x1, y1, x2, y2).translated(0.5, 0.5));
    };
    QHeaderView* rows = verticalHeader();
    QHeaderView* columns = horizontalHeader();
    const bool rightToLeft = isRightToLeft();
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    const bool drawWhenHidden = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), viewport()->width() - lastX));
        else
            area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        while (bottom >= top && rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int v = top; v <= bottom; ++v) {
            const int row = rows->logicalIndex(v);
            if (rows->isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            line(area.left(), y, area.right(), y);
        }
        for (int h = left; h <= right; ++h) {
            const int column = columns->logicalIndex(h);
            if (columns->isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            line(x, area.top(), x, area.bottom());
        }
        if (drawWhenHidden && columns->isHidden()) {
            const int row = rows->logicalIndex(top);
            if (!rows->isSectionHidden(row) && rowViewportPosition(row) == area.top())
                line(area.left(), area.top(), area.right(), area.top());
        }
        if (drawWhenHidden && rows->isHidden()) {
            const int column = columns->logicalIndex(left);
            if (!columns->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rightToLeft ? columnWidth(left) - 1 : 0);
                if (x == (rightToLeft ? area.right() : area.left()))
                    line(x, area.top(), x, area.bottom());
            }
        }
    }
}

namespace {
// The texts of the list's first rows (at most count) in those columns, read by their
// positions without counting the list.
std::vector<std::vector<QString>> headTexts(DataControl* data, const std::vector<int>& columns, int count)
{
    std::vector<std::vector<QString>> rows;
    if (!data || count <= 0)
        return rows;
    data->readRows(0, count, [&](int, std::vector<db::Value>& values) {
        std::vector<QString> texts;
        for (int c : columns)
            texts.push_back(c >= 0 && c < int(values.size()) ? displayText(values[size_t(c)], data->fieldType(c))
                                                             : QString());
        rows.push_back(std::move(texts));
        return true;
    });
    return rows;
}
}  // namespace

void measureAndWiden(DataGrid* grid, DataGridModel* model_, const QHash<int, int>& widthTwips_, int column,
                     QHash<QString, int>& advances, QHash<QString, int>& headings)
{
    const int rows = model_->rowCount();
    // The list's first rows, the lines in view and the current one; a window of rows
    // that does not hold the first rows reads them on their own.
    const bool window = !model_->reachesTop();
    std::set<int> measured;
    for (int r = 0; r < std::min(rows, 40) && !window; ++r)
        measured.insert(r);
    if (rows > 0) {
        int first = std::max(0, grid->rowAt(0));
        // A grid not laid out yet can answer with every row as shown; no screen
        // shows more than a hundred lines of a grid.
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (window && grid->viewport()->height() <= 0)
            last = -1;
        if (last < 0) {
            // Not laid out: a window is shown around its current line.
            if (window && grid->currentIndex().isValid())
                first = std::max(0, grid->currentIndex().row() - 30);
            last = std::min(rows - 1, first + 60);
        }
        last = std::min(last, first + 100);
        for (int r = first; r <= last; ++r)
            measured.insert(r);
        if (grid->currentIndex().isValid())
            measured.insert(grid->currentIndex().row());
    }
    const QFontMetrics fm(grid->font());
    // The cell's own margins and grid line, and a character's width to spare, so that
    // a value measured to the pixel is not cut short in the drawn grid.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1 +
                       fm.averageCharWidth();
    // Codes, flags, dates and empty cells repeat down a column: each text is shaped once.
    const auto advance = [&](const QString& text) {
        if (text.isEmpty())
            return 0;
        auto it = advances.constFind(text);
        if (it == advances.cend())
            it = advances.insert(text, fm.horizontalAdvance(text));
        return *it;
    };
    // A heading's width is its text's (the grid shows no icons or sort marks there).
    QHeaderView* header = grid->horizontalHeader();
    const auto heading = [&](int c) {
        if (header->isHidden())
            return 0;
        const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        auto it = headings.constFind(text);
        if (it == headings.cend())
            it = headings.insert(text, header->sectionSizeHint(c));
        return *it;
    };
    const int from = column < 0 ? 0 : column, to = column < 0 ? model_->columnCount() - 1 : column;
    std::vector<int> columns;
    std::vector<int> needed;
    for (int c = from; c <= to && c < model_->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || widthTwips_.value(c, -1) == 0)
            continue;
        columns.push_back(c);
        needed.push_back(heading(c));
    }
    if (columns.empty())
        return;
    for (const std::vector<QString>& texts : headTexts(window ? grid->dataControl() : nullptr, columns, 40))
        for (size_t i = 0; i < columns.size(); ++i)
            needed[i] = std::max(needed[i], advance(texts[i]) + margin);
    // Row by row: each row is read once for all its measured cells.
    for (int r : measured) {
        if (r >= rows)
            continue;
        const std::vector<QString> texts = model_->shownTexts(r, columns);
        for (size_t i = 0; i < columns.size(); ++i)
            needed[i] = std::max(needed[i], advance(texts[i]) + margin);
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (needed[i] > grid->columnWidth(columns[i]))
            grid->setColumnWidth(columns[i], needed[i]);
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0)
        later(this, [this] { widenToText(); });
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (model_ && model_->windowed()) {
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        const int line = currentIndex().row();
        const bool ctrl = modifiers & Qt::ControlModifier;
        // Ctrl+Home and Ctrl+End stand on the list's first and last rows, the window
        // read anew at that end.
        if (data_ && ctrl && ((action == MoveHome && !model_->reachesTop()) || (action == MoveEnd && !model_->reachesBottom()))) {
            action == MoveHome ? data_->moveFirst() : data_->moveLast();
            return currentIndex();
        }
        if (line - page <= 0 && !model_->reachesTop() &&
            (action == MoveUp || action == MovePrevious || action == MovePageUp))
            extendTopInPlace();
        if (line + page >= model_->rowCount() - 1 && !model_->reachesBottom() &&
            (action == MoveDown || action == MoveNext || action == MovePageDown))
            model_->fetchMore({});
        return QTableView::moveCursor(action, modifiers);
    }
    // A move that would stop at the last row known goes on to the rows past it.
    if (model_ && model_->canFetchMore({})) {
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        const bool nearEnd = currentIndex().row() + page >= model_->rowCount() - 1;
        if ((action == MoveEnd && (modifiers & Qt::ControlModifier)) ||
            (nearEnd && (action == MoveDown || action == MoveNext || action == MovePageDown)))
            model_->fetchMore({});
    }
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::followDataControl()
{
    if (!data_ || !model_ || !model_->active())
        return;
    // The data control stands past the rows the grid shows: it shows them (all the
    // rows up to it, or a window around it).
    const int r = model_->lineOfCurrent();
    following_ = true;
    if (r < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else if (currentIndex().row() != r) {
        int c = currentIndex().isValid() ? currentIndex().column() : 0;
        while (c < model_->columnCount() - 1 && isColumnHidden(c))
            ++c;
        const QModelIndex i = model_->index(r, c);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    }
    following_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The view's own moves while rows come or go are not the user's: the grid
    // follows the data control afterwards.
    if (following_ || !data_ || model_->reshaping())
        return;
    const int newLine = model_->newRowLine();
    if (current.isValid() && newLine >= 0 && current.row() == newLine) {
        // Onto the new-row line: the row that was left is written first; the new
        // row begins with what is typed.
        if (!data_->addingNew() && !data_->updateRecord()) {
            following_ = true;
            const QModelIndex back = model_->index(data_->position(), previous.isValid() ? previous.column() : 0);
            if (back.isValid())
                selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            following_ = false;
            return;
        }
    } else if (current.isValid() && model_->windowed()) {
        const db::Bookmark key = model_->keyOfLine(current.row());
        if (data_->currentKey() != key && !data_->setBookmark(key, model_->positionOfLine(current.row()))) {
            // The edits of the row could not be written: the grid stays on it.
            following_ = true;
            const std::optional<db::Bookmark> stay = data_->currentKey();
            const int line = stay ? model_->lineOfCurrent() : -1;
            const QModelIndex back = model_->index(line, previous.isValid() ? previous.column() : 0);
            if (back.isValid())
                selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            following_ = false;
            return;
        }
    } else if (current.isValid() && (data_->addingNew() || leavesRow(current, previous))) {
        if (!data_->setPosition(current.row())) {
            // The edits of the row could not be written: the grid stays on it.
            following_ = true;
            const int stay = data_->addingNew() && newLine >= 0 ? newLine : data_->position();
            const QModelIndex back = model_->index(stay, previous.isValid() ? previous.column() : 0);
            if (back.isValid())
                selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            following_ = false;
            return;
        }
    }
    if (current.row() != previous.row() || current.column() != previous.column()) {
        // The row before as a position where the grid knows it; whether the row
        // stayed is told by the lines, so that no move of the cell counts the rows.
        const bool sameRow = previous.isValid() && current.isValid() && previous.row() == current.row();
        int last = previous.isValid() ? model_->positionOfLine(previous.row()).value_or(-1) : -1;
        if (previous.isValid() && previous.row() == model_->newRowLine())
            last = previous.row();
        emit rowColChanged(last, previous.column(), sameRow);
    }
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    visible_[column] = visible;
    setColumnHidden(column, !visible);
    if (visible)
        widenToText(column);
}

void DataGrid::setColumnWidthTwips(int column, int twips)
{
    widthTwips_[column] = twips;
    QTableView::setColumnWidth(column, twipsToPixels(twips));
    widenToText(column);
}

void DataGrid::setColumnAlignment(int column, Qt::Alignment a)
{
    alignments_[column] = a;
    if (model_)
        model_->setAlignment(column, a);
}

void DataGrid::setColumnHeading(int column, const QString& text)
{
    headings_[column] = text;
    if (model_)
        model_->setHeading(column, text);
}

void DataGrid::setColumnLocked(int column, bool locked)
{
    locked_[column] = locked;
    if (model_)
        model_->setLocked(column, locked);
}

void DataGrid::setColumnFormat(int column, const QString& pattern)
{
    formats_[column] = pattern;
    if (model_)
        model_->setFormat(column, pattern);
}

void DataGrid::setAllowUpdate(bool on)
{
    allowUpdate_ = on;
    if (model_)
        model_->setAllowUpdate(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void DataGrid::setAllowAddNew(bool on)
{
    allowAddNew_ = on;
    if (model_)
        model_->setAllowAddNew(on);
    if (on && !allowUpdate_)
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
}

int DataGrid::columnCount() const { return model_ ? model_->columnCount() : 0; }

int DataGrid::row() const
{
    if (data_ && model_ && data_->addingNew() && model_->newRowLine() >= 0)
        return model_->newRowLine();
    if (data_ && model_ && data_->isOpen())
        if (const std::optional<int> p = model_->currentPosition())
            return *p;
    return data_ ? data_->position() : -1;
}

QString DataGrid::currentText() const
{
    const QModelIndex i = currentIndex();
    return model_ && i.isValid() ? model_->lineText(i.row(), i.column()) : QString();
}

bool DataGrid::leavesRow(const QModelIndex& current, const QModelIndex& previous) const
{
    // A list shown whole has the positions as lines; the current row's position
    // is counted only when nothing else tells whether the line is another row.
    if (const std::optional<int> p = data_->knownPosition())
        return current.row() != *p;
    if (previous.isValid() && previous.row() == current.row() && data_->currentKey())
        return false;
    return current.row() != data_->position();
}

void DataGrid::clickCell(int r, int c)
{
    activate();
    if (model_->windowed() && model_->lineOfPosition(r) < 0 && data_ && data_->setPosition(r))
        r = model_->lineOfCurrent();  // a row placed by its position
    else if (model_->windowed())
        r = model_->lineOfPosition(r);
    const QModelIndex i = model_->index(r, c);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    emit QAbstractItemView::clicked(i);
}

void DataGrid::clickHeading(int column) { emit horizontalHeader()->sectionClicked(column); }

void DataGrid::doubleClickCell(int r, int c)
{
    clickCell(r, c);
    const QModelIndex i = model_->windowed() ? currentIndex() : model_->index(r, c);
    if (i.isValid())
        emit QAbstractItemView::doubleClicked(i);
}

}  // namespace ui
