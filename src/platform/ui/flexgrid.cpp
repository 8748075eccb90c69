/*
 * Shows a grid of texts through a Qt table model and view. FlexGridModel keeps rows of cells that
 * are created on first write and answers Qt's roles from them. It can also be loaded lazily as a
 * heading row plus lines that a reader callback fills a page at a time, with the total length
 * optionally learnt later through fetchMore. FlexGrid puts the old grid's row, column and
 * selection calls on top and widens columns to their texts. Bound to a data control, it reloads on
 * each refresh or row change, reads line r from the control's row r - 1, and applies column number
 * patterns and line colours both to lines already read and to each line as it is read.
 */
#include "platform/ui/flexgrid.h"

#include <QSet>
#include <QStyle>
#include <algorithm>

#include "platform/format.h"
#include "platform/ui/controls.h"

#include <QHeaderView>
#include <QPalette>

namespace ui {

// ---- model ----

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell* c = cellAt(index.row(), index.column());
    // Fixed rows and columns get the button colour unless the cell sets its own back colour.
    const bool fixed = index.row() < fixedRows_ || index.column() < fixedCols_;
    switch (role) {
    case Qt::DisplayRole: return c ? c->text : QString();
    case Qt::ForegroundRole:
        if (c && c->fore.isValid())
            return c->fore;
        return {};
    case Qt::BackgroundRole:
        if (c && c->back.isValid())
            return c->back;
        if (fixed)
            return QPalette().color(QPalette::Button);
        return {};
    case Qt::TextAlignmentRole: {
        auto it = alignments_.find(index.column());
        // Alignment is kept per column, left by default, and is always vertically centred.
        return int((it != alignments_.end() ? *it : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default: return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Fixed cells are not selectable, so a Qt selection never takes in the headings.
    if (index.row() < fixedRows_ || index.column() < fixedCols_)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::resize(int rows, int cols)
{
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    if (rows == rows_ && cols == cols_)
        return;
    beginResetModel();
    // Setting the row count drops any pending length callback: the rows set become final, and
    // canFetchMore turns false.
    if (rows != rows_)
        length_ = nullptr;  // the rows set are the grid's length
    rows_ = rows;
    cols_ = cols;
    // Shrinking below the paged range shrinks that range too, so ensureRead never reads past the
    // end; rows added here stay outside paging and are filled only by cell().
    pagedRows_ = std::min(pagedRows_, rows_);
    // Stored rows are only cut, never grown; a short cells_ just means rows not written yet.
    if (int(cells_.size()) > rows_)
        cells_.resize(size_t(rows_));
    for (auto& r : cells_)
        if (int(r.size()) > cols_)
            r.resize(size_t(cols_));
    endResetModel();
}

void FlexGridModel::setFixed(int rows, int cols)
{
    fixedRows_ = qMax(0, rows);
    fixedCols_ = qMax(0, cols);
    // Background depends on the fixed counts, so every cell is repainted.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

FlexGridModel::Cell& FlexGridModel::cell(int r, int c)
{
    // The page is read before the write, so a later read of the same page cannot overwrite what
    // the caller sets.
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_)
        throw std::out_of_range("grid cell out of range");
    ensureRead(r);
    if (int(cells_.size()) <= r)
        cells_.resize(size_t(r) + 1);
    auto& row = cells_[size_t(r)];
    // A short row grows to the full column count at once, not just to c.
    if (int(row.size()) <= c)
        row.resize(size_t(cols_));
    return row[size_t(c)];
}

const FlexGridModel::Cell* FlexGridModel::cellAt(int r, int c) const
{
    // Even a read of a cell triggers its page's read; a row or cell never created gives nullptr,
    // which callers show as empty text or no colour.
    ensureRead(r);
    if (r < 0 || r >= int(cells_.size()) || c < 0 || c >= int(cells_[size_t(r)].size()))
        return nullptr;
    return &cells_[size_t(r)][size_t(c)];
}

void FlexGridModel::changed(int r0, int c0, int r1, int c1) { emit dataChanged(index(r0, c0), index(r1, c1)); }

void FlexGridModel::load(std::vector<std::vector<Cell>> cells, int cols)
{
    beginResetModel();
    cells_ = std::move(cells);
    rows_ = int(cells_.size());
    cols_ = cols;
    read_ = nullptr;
    length_ = nullptr;
    pagedRows_ = 0;
    pageRead_.clear();
    endResetModel();
}

void FlexGridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !length_)
        return;
    // The callback is taken out and cleared before it runs, so canFetchMore is false during and
    // after the call and the length is learnt only once.
    const auto length = std::move(length_);
    length_ = nullptr;
    // At least the heading row stays, even when the callback gives 0.
    const int rows = std::max(1, length());
    // Paging extends over the new rows only when every known row was in the paged range.
    const bool paged = pagedRows_ == rows_;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        const int known = rows_;
        rows_ = rows;
        cells_.resize(size_t(rows_));
        if (paged) {
            pagedRows_ = rows_;
            // Pages cover data rows 1 .. rows_ - 1, rounded up: if pageRows were 10, 26 rows give
            // 25 lines and 3 pages.
            pageRead_.resize(size_t((rows_ - 1 + pageRows - 1) / pageRows), false);
            // The last page known was read short: its lines past the known end now.
            const size_t page = size_t((known - 1) / pageRows);
            if (known > 1 && (known - 1) % pageRows != 0 && page < pageRead_.size() && pageRead_[page])
                read_(known, std::min(1 + int(page + 1) * pageRows, rows_) - known);
        }
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        // Shrinking drops the stored lines past the new end.
        cells_.resize(size_t(rows_));
        pagedRows_ = std::min(pagedRows_, rows_);
        endRemoveRows();
    }
}

void FlexGridModel::loadPaged(std::vector<Cell> heading, int rows, int cols, PageReader read,
                              std::function<int()> length)
{
    beginResetModel();
    // At least the heading row, even for rows of 0.
    rows_ = std::max(1, rows);
    cols_ = std::max(0, cols);
    cells_.clear();
    cells_.resize(size_t(rows_));
    // The heading is padded or cut to the column count.
    heading.resize(size_t(cols_));
    cells_[0] = std::move(heading);
    read_ = std::move(read);
    length_ = std::move(length);
    pagedRows_ = rows_;
    // No page is read here; each is read when one of its cells is first asked for.
    pageRead_.assign(size_t((rows_ - 1 + pageRows - 1) / pageRows), false);
    endResetModel();
}

void FlexGridModel::ensureRead(int r) const
{
    // Row 0 is the heading, and rows from pagedRows_ on lie outside paging, so neither triggers a
    // read.
    if (r < 1 || r >= pagedRows_)
        return;
    const size_t page = size_t((r - 1) / pageRows);
    if (page >= pageRead_.size() || pageRead_[page])
        return;
    // Marked first: the reader writes the page's lines through line(), which must
    // not start the same page again.
    pageRead_[page] = true;
    // Page p covers rows from 1 + p * pageRows, cut at pagedRows_: if pageRows were 10 and
    // pagedRows_ 26, page 2 reads rows 21..25, a count of 5.
    const int first = 1 + int(page) * pageRows;
    read_(first, std::min(pageRows, pagedRows_ - first));
}

std::vector<FlexGridModel::Cell>& FlexGridModel::line(int r)
{
    // at() throws for a row outside cells_; unlike cell() it never starts a page read.
    auto& row = cells_.at(size_t(r));
    if (int(row.size()) < cols_)
        row.resize(size_t(cols_));
    return row;
}

std::vector<std::pair<int, int>> FlexGridModel::readRanges() const
{
    std::vector<std::pair<int, int>> ranges;
    auto add = [&](int first, int count) {
        if (count <= 0)
            return;
        // Touching ranges merge, so read pages 0 and 1 give one range (1, 2 * pageRows).
        if (!ranges.empty() && ranges.back().first + ranges.back().second == first)
            ranges.back().second += count;
        else
            ranges.emplace_back(first, count);
    };
    // With no paging (pagedRows_ 0 after load or resize) there are no pages, and the final add
    // covers every row after the heading.
    const int paged = std::max(1, pagedRows_);
    for (size_t p = 0; p < pageRead_.size(); ++p)
        if (pageRead_[p]) {
            const int first = 1 + int(p) * pageRows;
            add(first, std::min(pageRows, paged - first));
        }
    // Rows past the paged range have no page to wait for, so they are always in the result.
    add(paged, rows_ - paged);  // lines that were never the data's
    return ranges;
}

// ---- view ----

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    setModel(model_);
    // The cells hold Latin text, which reads the same without the font's shaping
    // rules; measuring and drawing thousands of cells without them costs far less.
    QFont f = font();
    f.setStyleStrategy(QFont::PreferNoShaping);
    setFont(f);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A fixed row height of the font's height plus 6 pixels; moveCursor divides the viewport by it
    // to count a screen of rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    model_->resize(2, 2);
    // The model starts with one fixed row and one fixed column.
    row_ = rowSel_ = col_ = colSel_ = 1;  // the first cell outside the fixed row and column
    // User clicks come out as the grid's own signals; clickCell and doubleClickCell emit the same
    // for clicks made by code.
    connect(this, &QAbstractItemView::clicked, this, [this] { emit gridClicked(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit gridDoubleClicked(); });
}

void FlexGrid::setRows(int rows)
{
    // Cached widths are dropped because the cells they measured may go.
    cellsWidth_.clear();
    model_->resize(rows, model_->columnCount());
    // The current cell and the selection corner are clamped into the new rows; with no rows they
    // become 0.
    row_ = qMin(row_, qMax(0, rows - 1));
    rowSel_ = qMin(rowSel_, qMax(0, rows - 1));
}

int FlexGrid::rows() const
{
    // Asking for the count may run the length callback once; after that the model's count is
    // final.
    if (model_->canFetchMore({}))
        model_->fetchMore({});
    return model_->rowCount();
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (model_->canFetchMore({})) {
        // A screen is the viewport height over the row height, at least 1 row.
        const int screen = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        const bool towardsEnd = action == MoveDown || action == MoveNext || action == MovePageDown;
        // End always learns the length; a move toward the end does so only near the last known
        // row: with a screen of 20 at row 85 of 100 known, 85 + 20 + 1 >= 100.
        if (action == MoveEnd || (towardsEnd && currentIndex().row() + screen + 1 >= model_->rowCount()))
            rows();
    }
    return QTableView::moveCursor(action, modifiers);
}

void FlexGrid::setCols(int cols)
{
    cellsWidth_.clear();
    model_->resize(model_->rowCount(), cols);
    col_ = qMin(col_, qMax(0, cols - 1));
    colSel_ = qMin(colSel_, qMax(0, cols - 1));
}

void FlexGrid::setFixedRows(int n) { model_->setFixed(n, model_->fixedCols()); }
void FlexGrid::setFixedCols(int n) { model_->setFixed(model_->fixedRows(), n); }

QString FlexGrid::textMatrix(int r, int c) const
{
    // hasLine may learn the length first when r is past the known lines.
    if (!hasLine(r) || c < 0 || c >= cols())
        throw std::out_of_range("grid cell out of range");
    const auto* cell = model_->cellAt(r, c);
    return cell ? cell->text : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    // Called for its effect of learning the length; cell() still throws when r is out of range.
    hasLine(r);
    model_->cell(r, c).text = text;
    model_->changed(r, c, r, c);
    // Only rows in the measured range feed a column's cached width.
    if (r < measuredRows)
        cellsWidth_.remove(c);
    // The column widens at once to this text and never narrows.
    widenToText(c, text);
}

void FlexGrid::widenToText(int c, const QString& text)
{
    if (text.isEmpty() || zeroWidth_.contains(c) || isColumnHidden(c))
        return;
    const QFontMetrics fm(font());
    // The text's advance plus both focus-frame margins with one pixel each, one pixel more, and
    // one average character.
    const int needed = fm.horizontalAdvance(text) + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                       1 + fm.averageCharWidth();
    if (needed > columnWidth(c))
        setColumnWidth(c, needed);
}

void FlexGrid::widenToCells(int c)
{
    if (zeroWidth_.contains(c) || isColumnHidden(c))
        return;
    // The texts are measured once per column until they change: the layout of a
    // window sets a column's width more than once.
    auto known = cellsWidth_.constFind(c);
    if (known == cellsWidth_.constEnd()) {
        const QFontMetrics fm(font());
        const int extra =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1 + fm.averageCharWidth();
        int needed = 0;
        // A column repeats its values (forms, prices, marks): each is measured once.
        QSet<QString> measured;
        // Only the first measuredRows rows are measured; reading them may read their pages.
        for (int r = 0; r < std::min(model_->rowCount(), measuredRows); ++r) {
            const auto* cell = model_->cellAt(r, c);
            if (!cell || cell->text.isEmpty() || measured.contains(cell->text))
                continue;
            measured.insert(cell->text);
            needed = std::max(needed, fm.horizontalAdvance(cell->text) + extra);
        }
        // A column with no text caches 0, which leaves its current width.
        known = cellsWidth_.insert(c, needed);
    }
    // Widening only: a width set before is kept if larger.
    const int width = std::max(columnWidth(c), *known);
    if (width > columnWidth(c))
        setColumnWidth(c, width);
}

void FlexGrid::setCellForeColor(int r, int c, const QColor& color)
{
    hasLine(r);
    model_->cell(r, c).fore = color;
    model_->changed(r, c, r, c);
}

void FlexGrid::setCellBackColor(int r, int c, const QColor& color)
{
    hasLine(r);
    model_->cell(r, c).back = color;
    model_->changed(r, c, r, c);
}

QColor FlexGrid::cellForeColor(int r, int c) const
{
    hasLine(r);
    const auto* cell = model_->cellAt(r, c);
    return cell ? cell->fore : QColor();
}

QColor FlexGrid::cellBackColor(int r, int c) const
{
    hasLine(r);
    const auto* cell = model_->cellAt(r, c);
    return cell ? cell->back : QColor();
}

void FlexGrid::fillColors(int r0, int c0, int r1, int c1, const QColor& fore, const QColor& back)
{
    if (r0 > r1)
        std::swap(r0, r1);
    if (c0 > c1)
        std::swap(c0, c1);
    // Asking for the far row first learns the length if it lies past the known lines; the
    // rectangle is then repainted with one change.
    hasLine(r1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            auto& cell = model_->cell(r, c);
            if (fore.isValid())
                cell.fore = fore;
            if (back.isValid())
                cell.back = back;
        }
    model_->changed(r0, c0, r1, c1);
}

void FlexGrid::setColWidthTwips(int c, int twips)
{
    // Width 0 marks the column so that text never widens it again; any other width clears the
    // mark, and widenToCells may widen past it.
    if (twips == 0)
        zeroWidth_.insert(c);
    else
        zeroWidth_.remove(c);
    setColumnWidth(c, twipsToPixels(twips));
    widenToCells(c);
}

QString FlexGrid::shownValue(const db::Value& v, int field) const
{
    // Patterns are kept by grid column, and field f shows in column f + 1; only numbers take a
    // pattern, everything else shows as for a text box.
    auto f = formats_.find(field + 1);
    if (f != formats_.end() && v.isNumber())
        return fmt::number(v.toDouble(), *f);
    return displayText(v, data_->fieldType(field));
}

void FlexGrid::setColFormat(int c, const QString& pattern)
{
    // The lines read so far already show the pattern set before.
    if (auto f = formats_.constFind(c); f != formats_.constEnd() && *f == pattern)
        return;
    // The cached width is dropped because the column's texts change.
    formats_[c] = pattern;
    cellsWidth_.remove(c);
    // Column 0 has no field; without an open data control the pattern is only stored for the next
    // reload.
    if (!data_ || !data_->isOpen() || c < 1)
        return;
    const int field = c - 1;
    if (c >= cols())
        return;
    // The lines not read yet take the pattern when they are read.
    for (const auto& [first, count] : model_->readRanges())
        for (int r = first; r < first + count && r < model_->rowCount(); ++r) {
            // Line r shows data row r - 1, which is read from the control again to format it anew.
            const std::vector<db::Value> values = data_->rowAt(r - 1);
            if (field < int(values.size()))
                model_->line(r)[size_t(c)].text = shownValue(values[size_t(field)], field);
        }
    if (model_->rowCount() > 1)
        model_->changed(1, c, model_->rowCount() - 1, c);
    // Re-measured from the new texts.
    widenToCells(c);
}

void FlexGrid::setColAlignment(int c, Qt::Alignment a)
{
    model_->setColumnAlignment(c, a);
    if (model_->rowCount() > 0)
        model_->changed(0, c, model_->rowCount() - 1, c);
}

void FlexGrid::moveTo(int r, int c)
{
    // Throws for a cell that does not exist.
    if (!hasLine(r) || c < 0 || c >= cols())
        throw std::out_of_range("grid cell out of range");
    // rowColChanged fires only when the current cell moves; the selection collapses to the cell
    // either way.
    const bool moved = r != row_ || c != col_;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    showSelection();
    if (moved)
        emit rowColChanged();
}

void FlexGrid::setRow(int r) { moveTo(r, col_); }
void FlexGrid::setCol(int c) { moveTo(row_, c); }

void FlexGrid::setRowSel(int r)
{
    hasLine(r);
    // Clamped into the rows, with no exception and no signal, unlike moveTo.
    rowSel_ = qBound(0, r, model_->rowCount() - 1);
    showSelection();
}

void FlexGrid::setColSel(int c)
{
    colSel_ = qBound(0, c, cols() - 1);
    showSelection();
}

void FlexGrid::showSelection()
{
    // moving_ makes currentChanged ignore the change that this call itself causes.
    moving_ = true;
    const QModelIndex cur = model_->index(row_, col_);
    // NoUpdate sets the current cell without touching the selection; the rectangle between the
    // corners then replaces the old selection.
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    QItemSelection sel(model_->index(qMin(row_, rowSel_), qMin(col_, colSel_)),
                       model_->index(qMax(row_, rowSel_), qMax(col_, colSel_)));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    moving_ = false;
}

int FlexGrid::topRow() const
{
    const int r = rowAt(0);
    // rowAt gives -1 when no row is at the top, reported here as 0.
    return r < 0 ? 0 : r;
}

void FlexGrid::setTopRow(int r)
{
    // A row that does not exist is ignored.
    if (hasLine(r))
        scrollTo(model_->index(r, 0), QAbstractItemView::PositionAtTop);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Changes by the user move the current cell and collapse the selection; ones made through
    // showSelection, or to an invalid index, are skipped.
    if (moving_ || !current.isValid())
        return;
    if (current.row() != row_ || current.column() != col_) {
        row_ = rowSel_ = current.row();
        col_ = colSel_ = current.column();
        emit rowColChanged();
    }
}

void FlexGrid::setDataControl(DataControl* data)
{
    data_ = data;
    // UniqueConnection keeps a repeated binding from reloading twice; either signal reloads the
    // whole grid.
    connect(data_, &DataControl::refreshed, this, &FlexGrid::reloadFromData, Qt::UniqueConnection);
    connect(data_, &DataControl::rowsChanged, this, &FlexGrid::reloadFromData, Qt::UniqueConnection);
    if (data_->isOpen())
        reloadFromData();
}

void FlexGrid::reloadFromData()
{
    if (!data_ || !data_->isOpen())
        return;
    const int fields = data_->fieldCount();
    // A long list in an order of its own shows its first lines before it is counted.
    const bool counted = data_->rowCountKnown();
    // When the count is unknown, n is the rows known so far, and the callback adds one for the
    // heading.
    const int n = counted ? data_->rowCount() : data_->knownRowCount();
    std::vector<FlexGridModel::Cell> heading(size_t(fields) + 1);
    for (int f = 0; f < fields; ++f)
        heading[size_t(f) + 1].text = data_->fieldName(f);
    std::function<int()> length;
    if (!counted)
        length = [data = data_] { return data->rowCount() + 1; };
    cellsWidth_.clear();
    // n + 1 rows (the heading and n lines) and fields + 1 columns, column 0 left empty.
    model_->loadPaged(
        std::move(heading), n + 1, fields + 1, [this](int first, int count) { readLines(first, count); }, length);
    model_->setFixed(1, 1);
    // Measuring reads the first pages now.
    for (int c = 0; c <= fields; ++c)
        widenToCells(c);
    // The current cell is the first data cell, or row or column 0 when there is none.
    row_ = rowSel_ = n > 0 ? 1 : 0;
    col_ = colSel_ = fields > 0 ? 1 : 0;
    showSelection();
}

void FlexGrid::readLines(int first, int count)
{
    if (!data_ || !data_->isOpen())
        return;
    const int cols = this->cols();
    // Line by line, each by its key: a page read as one pass of a list in an order of
    // its own would sort the whole list again for every page.
    for (int r = first; r < first + count && r < model_->rowCount(); ++r) {
        // An empty row ends the read, leaving the rest of the page blank.
        std::vector<db::Value> values = data_->rowAt(r - 1);
        if (values.empty())
            break;
        auto& line = model_->line(r);
        // Fields past the grid's columns are skipped.
        for (int f = 0; f + 1 < cols && f < int(values.size()); ++f)
            line[size_t(f) + 1].text = shownValue(values[size_t(f)], f);
        if (colours_)
            colourLine(r);
    }
}

void FlexGrid::colourLine(int r)
{
    auto& line = model_->line(r);
    QColor fore, back;
    // The callback sees the line's texts as just written, so colours can follow them.
    colours_(line, fore, back);
    if (!fore.isValid() && !back.isValid())
        return;
    // Column 0 keeps its own colours.
    for (size_t c = 1; c < line.size(); ++c) {
        if (fore.isValid())
            line[c].fore = fore;
        if (back.isValid())
            line[c].back = back;
    }
}

void FlexGrid::setLineColours(LineColours colours)
{
    colours_ = std::move(colours);
    // Clearing the callback leaves the colours already painted.
    if (!colours_)
        return;
    // Lines read so far are coloured now; the rest are coloured as readLines reads them.
    for (const auto& [first, count] : model_->readRanges())
        for (int r = first; r < first + count; ++r)
            colourLine(r);
    if (model_->rowCount() > 1 && cols() > 1)
        model_->changed(1, 1, model_->rowCount() - 1, cols() - 1);
}

void FlexGrid::clickCell(int r, int c)
{
    moveTo(r, c);
    emit gridClicked();
}

void FlexGrid::doubleClickCell(int r, int c)
{
    // A double click emits gridClicked first, then gridDoubleClicked.
    clickCell(r, c);
    emit gridDoubleClicked();
}

}  // namespace ui
