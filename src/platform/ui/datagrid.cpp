#include "platform/ui/datagrid.h"

#include "platform/ui/cellpainter.h"
#include "platform/ui/controls.h"
#include "platform/format.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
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

// ---- model ----

DataGridModel::DataGridModel(DataControl* data, QObject* parent) : QAbstractTableModel(parent), data_(data)
{
    // Even a hidden grid keeps its columns: a refresh may change the fields.
    connect(data_, &DataControl::refreshed, this, &DataGridModel::rowsReread);
    cols_ = data_->fieldCount();
}

void DataGridModel::setActive(bool on)
{
    if (on == active_)
        return;
    if (on) {
        connect(data_, &DataControl::rowsChanged, this, &DataGridModel::rowsReread);
        connect(data_, &DataControl::rowWritten, this, &DataGridModel::rowWritten);
        connect(data_, &DataControl::valueChanged, this, &DataGridModel::fieldChanged);
    } else {
        disconnect(data_, &DataControl::rowsChanged, this, nullptr);
        disconnect(data_, &DataControl::rowWritten, this, nullptr);
        disconnect(data_, &DataControl::valueChanged, this, nullptr);
    }
    beginResetModel();
    active_ = on;
    windowed_ = false;
    base_.reset();
    cols_ = data_->fieldCount();
    rows_ = shownRows();
    cache_.clear();
    keyCache_.clear();
    endResetModel();
    catchUpLater();
}

void DataGridModel::reset()
{
    beginResetModel();
    windowed_ = false;
    base_.reset();
    cols_ = data_->fieldCount();
    rows_ = shownRows();
    cache_.clear();
    keyCache_.clear();
    endResetModel();
    catchUpLater();
}

void DataGridModel::catchUpLater()
{
    if (!active_ || !data_->isOpen() || data_->rowCountKnown())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (active_ && !windowed_ && data_->isOpen() && data_->rowCountKnown() && rows_ < data_->rowCount())
                fetchMore({});
        },
        Qt::QueuedConnection);
}

namespace {
// The rows a window reads on either side of its row, and on a side when it is
// scrolled there: more than a screen of the tallest grid.
constexpr int windowSide = 200;
// A row that far past the rows shown is shown in a window rather than by showing
// every row before it.
constexpr int farRows = 2000;
}  // namespace

void DataGridModel::centreOn(db::Bookmark key)
{
    const std::vector<db::Bookmark> before = data_->keysBeside(key, windowSide, false);
    const std::vector<db::Bookmark> after = data_->keysBeside(key, windowSide, true);
    beginResetModel();
    windowed_ = true;
    wkeys_.assign(before.rbegin(), before.rend());
    wkeys_.push_back(key);
    wkeys_.insert(wkeys_.end(), after.begin(), after.end());
    atTop_ = int(before.size()) < windowSide;
    atBottom_ = int(after.size()) < windowSide;
    linesValid_ = false;
    base_.reset();
    cols_ = data_->fieldCount();
    rows_ = int(wkeys_.size());
    cache_.clear();
    keyCache_.clear();
    endResetModel();
}

int DataGridModel::lineOfKey(db::Bookmark key) const
{
    if (!linesValid_) {
        lineOf_.clear();
        lineOf_.reserve(qsizetype(wkeys_.size()));
        for (size_t i = 0; i < wkeys_.size(); ++i) lineOf_.insert(wkeys_[i], int(i));
        linesValid_ = true;
    }
    return lineOf_.value(key, -1);
}

std::optional<int> DataGridModel::windowBase() const
{
    if (!windowed_ || atTop_)
        return 0;
    if (base_)
        return base_;
    // The current row's position, known without counting, places the lines around
    // it; so does the count of a list whose last row is the window's last line.
    if (const std::optional<int> p = data_->knownPosition()) {
        if (const std::optional<db::Bookmark> key = data_->currentKey()) {
            const int line = lineOfKey(*key);
            if (line >= 0)
                base_ = *p - line;
        }
    }
    if (!base_ && atBottom_ && data_->rowCountKnown())
        base_ = data_->knownRowCount() - rows_;
    return base_;
}

int DataGridModel::lineOfPosition(int position) const
{
    const std::optional<int> base = windowBase();
    if (!base)
        return -1;
    const int line = position - *base;
    return line >= 0 && line < rows_ ? line : -1;
}

std::optional<int> DataGridModel::positionOfLine(int line) const
{
    if (line < 0 || line >= rows_)
        return std::nullopt;
    const std::optional<int> base = windowBase();
    if (!base)
        return std::nullopt;
    return *base + line;
}

std::optional<int> DataGridModel::currentPosition() const
{
    if (const std::optional<int> p = data_->knownPosition())
        return p;
    if (!windowed_)
        return std::nullopt;
    const std::optional<db::Bookmark> key = data_->currentKey();
    return key ? positionOfLine(lineOfKey(*key)) : std::nullopt;
}

int DataGridModel::lineOfCurrent()
{
    if (!active_ || !data_->isOpen())
        return -1;
    if (data_->addingNew() && newRowLine() >= 0)
        return newRowLine();
    const std::optional<db::Bookmark> key = data_->currentKey();
    if (!key)
        return -1;
    std::optional<int> p = data_->knownPosition();
    if (windowed_) {
        const int line = lineOfKey(*key);
        if (line >= 0)
            return line;
        // Back among the first rows (the first row, a find near the top): the
        // lines are the positions again.
        if (p && *p < windowSide)
            reset();
    }
    if (!windowed_) {
        // A list shown whole places its row by the position (counted on the shorter
        // side of it when a find did not give it).
        if (!p && data_->rowCountKnown() && rows_ >= data_->knownRowCount())
            p = data_->position();
        if (p && *p < rows_)
            return *p;
        // A grid with a new-row line shows every row; so does one whose row lies
        // a little past the rows shown.
        if (newRowLine() >= 0 || (p && *p < rows_ + farRows)) {
            if (!p)
                p = data_->position();
            if (*p >= rows_)
                fetchMore({});
            return *p < rowCount() ? *p : -1;
        }
    }
    centreOn(*key);
    return lineOfKey(*key);
}

int DataGridModel::extendTop() { return extend(false); }

int DataGridModel::extendBottom() { return extend(true); }

int DataGridModel::extend(bool down)
{
    bool& atEnd = down ? atBottom_ : atTop_;
    if (!windowed_ || atEnd || wkeys_.empty())
        return 0;
    const std::vector<db::Bookmark> more = data_->keysBeside(down ? wkeys_.back() : wkeys_.front(), windowSide, down);
    if (int(more.size()) < windowSide)
        atEnd = true;
    if (more.empty())
        return 0;
    const int k = int(more.size());
    // Lines read before the first one move the first line's position back.
    if (!down && base_)
        *base_ -= k;
    const QScopedValueRollback<bool> r(reshaping_, true);  // rows being added
    if (down) {
        beginInsertRows({}, rows_, rows_ + k - 1);
        wkeys_.insert(wkeys_.end(), more.begin(), more.end());
    } else {
        beginInsertRows({}, 0, k - 1);
        wkeys_.insert(wkeys_.begin(), more.rbegin(), more.rend());
    }
    rows_ += k;
    linesValid_ = false;
    endInsertRows();
    return k;
}

void DataGridModel::rowsReread()
{
    cache_.clear();
    keyCache_.clear();
    if (cols_ != data_->fieldCount() || windowed_) {
        reset();
        return;
    }
    if (!active_)
        return;
    const int now = shownRows();
    if (now > rows_) {
        const QScopedValueRollback<bool> r(reshaping_, true);  // rows being added or removed
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        const QScopedValueRollback<bool> r(reshaping_, true);  // rows being added or removed
        beginRemoveRows({}, now, rows_ - 1);
        rows_ = now;
        endRemoveRows();
    }
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DataGridModel::rowWritten(int position)
{
    if (windowed_) {
        // The row written is the current one.
        const std::optional<db::Bookmark> key = data_->currentKey();
        if (!key)
            return;
        keyCache_.remove(*key);
        position = lineOfKey(*key);
    } else if (position < 0) {
        cache_.clear();
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    cache_.remove(position);
    if (position >= 0 && position < rowCount())
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

void DataGridModel::fieldChanged(int field)
{
    int r = -1;
    if (data_->addingNew() && newRowLine() >= 0) {
        r = newRowLine();
    } else if (windowed_) {
        if (const std::optional<db::Bookmark> key = data_->currentKey())
            r = lineOfKey(*key);
    } else {
        r = data_->knownPosition().value_or(-1);
    }
    if (r < 0 || r >= rowCount())
        return;
    if (field < 0)
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    else
        emit dataChanged(index(r, field), index(r, field));
}

int DataGridModel::shownRows() const
{
    if (!active_ || !data_->isOpen())
        return 0;
    if (allowAddNew_ && data_->recordset().updatable())
        return data_->rowCount();
    return data_->knownRowCount();
}

bool DataGridModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !active_ || !data_->isOpen())
        return false;
    if (windowed_)
        return !atBottom_;
    return !data_->rowCountKnown() || rows_ < data_->rowCount();
}

void DataGridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    if (windowed_) {
        extendBottom();
        return;
    }
    const int now = data_->rowCount();
    if (now <= rows_)
        return;
    {
        const QScopedValueRollback<bool> r(reshaping_, true);  // rows being added or removed
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    }
    // Counting may have read the keys afresh (another workstation wrote since the
    // open): the rows already shown are read again, and the grid finds its row.
    cache_.clear();
    emit dataChanged(index(0, 0), index(rows_ - 1, std::max(0, cols_ - 1)));
    emit rowsLearnt();
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_ + (newRowLine() >= 0 ? 1 : 0);
}

int DataGridModel::newRowLine() const
{
    if (!allowAddNew_ || windowed_ || !active_ || !data_->isOpen() || !data_->recordset().updatable())
        return -1;
    return rows_;
}

void DataGridModel::setAllowAddNew(bool on)
{
    if (on == allowAddNew_)
        return;
    beginResetModel();
    allowAddNew_ = on;
    windowed_ = false;
    base_.reset();
    rows_ = shownRows();
    cache_.clear();
    endResetModel();
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

namespace {
// The rows read in one pass when the grid first shows a row: more than a screen of
// the tallest grid shows.
constexpr int screenRows = 64;
}  // namespace

const std::vector<db::Value>& DataGridModel::lineValues(int line) const
{
    if (!windowed_)
        return row(line);
    static const std::vector<db::Value> none;
    if (line < 0 || line >= int(wkeys_.size()))
        return none;
    const db::Bookmark key = wkeys_[size_t(line)];
    if (data_->currentKey() == key) {
        if (!currentRead_) {
            current_ = data_->rowOfKey(key);  // with the edits not yet written
            currentRead_ = passes_ > 0;
        }
        return current_;
    }
    auto it = keyCache_.find(key);
    if (it == keyCache_.end()) {
        if (keyCache_.size() > 2000)
            keyCache_.clear();
        it = keyCache_.insert(key, data_->rowOfKey(key));
    }
    return *it;
}

const std::vector<db::Value>& DataGridModel::row(int r) const
{
    if (r == data_->knownPosition().value_or(-1)) {
        if (!currentRead_) {
            current_ = data_->rowAt(r);  // with the edits not yet written
            currentRead_ = passes_ > 0;
        }
        return current_;
    }
    auto it = cache_.find(r);
    if (it == cache_.end()) {
        if (cache_.size() > 2000)
            cache_.clear();
        // A screen of rows from this one on is read in one pass; the current row is
        // read on its own, as it is typed.
        const int current = data_->knownPosition().value_or(-1);
        data_->readRows(r, std::min(screenRows, rows_ - r), [&](int p, std::vector<db::Value>& values) {
            if (p != current && !cache_.contains(p))
                cache_.insert(p, std::move(values));
            return true;
        });
        it = cache_.find(r);
        if (it == cache_.end())
            it = cache_.insert(r, data_->rowAt(r));
    }
    return *it;
}

QString DataGridModel::cellText(int r, int c) const
{
    if (windowed_ && !atTop_) {
        if (const int line = lineOfPosition(r); line >= 0)
            return lineText(line, c);
        // A position the window does not place without counting is read on its own.
        if (r < 0 || c < 0 || c >= data_->fieldCount())
            return {};
        const std::vector<db::Value> values = data_->rowAt(r);
        return c < int(values.size()) ? displayText(values[size_t(c)], data_->fieldType(c)) : QString();
    }
    return lineText(r, c);
}

QString DataGridModel::lineText(int r, int c) const
{
    if (r >= 0 && r == newRowLine()) {
        // The line shows the new row while it is typed, and is empty otherwise.
        if (!data_->addingNew() || c < 0 || c >= data_->fieldCount())
            return {};
        return displayText(data_->value(c), data_->fieldType(c));
    }
    if (r < 0 || r >= rows_ || c < 0 || c >= data_->fieldCount())
        return {};
    const auto& values = lineValues(r);
    return c < int(values.size()) ? displayText(values[size_t(c)], data_->fieldType(c)) : QString();
}

QString DataGridModel::shownText(const std::vector<db::Value>& values, int r, int c) const
{
    if (r < 0 || r >= rows_ || c < 0 || c >= data_->fieldCount() || c >= int(values.size()))
        return {};
    const db::Value& v = values[size_t(c)];
    if (v.isNumber()) {
        auto f = formats_.find(c);
        if (f != formats_.end())
            return fmt::number(v.toDouble(), *f);
    }
    return displayText(v, data_->fieldType(c));
}

std::vector<QString> DataGridModel::shownTexts(int r, const std::vector<int>& columns) const
{
    std::vector<QString> texts;
    texts.reserve(columns.size());
    if (r == newRowLine()) {
        for (int c : columns) texts.push_back(lineText(r, c));
        return texts;
    }
    if (r < 0 || r >= rows_) {
        texts.resize(columns.size());
        return texts;
    }
    const std::vector<db::Value>& values = lineValues(r);
    for (int c : columns) texts.push_back(shownText(values, r, c));
    return texts;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole && index.row() != newRowLine()) {
        auto f = formats_.find(index.column());
        if (f != formats_.end()) {
            const auto& values = lineValues(index.row());
            const size_t c = size_t(index.column());
            if (c < values.size() && values[c].isNumber())
                return fmt::number(values[c].toDouble(), *f);
        }
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return lineText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        auto it = alignments_.find(index.column());
        if (it != alignments_.end())
            return int(*it | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant DataGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    auto it = headings_.find(section);
    return it != headings_.end() ? *it : data_->fieldName(section);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const bool newLine = index.row() == newRowLine();
    if ((allowUpdate_ || newLine) && !locked_.contains(index.column()) && data_->recordset().updatable())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    if (index.row() == newRowLine()) {
        // Typing on the new-row line begins a new row (the row before is written first).
        if (!data_->addingNew() && !data_->addNew())
            return false;
        if (value.toString().isEmpty() && data_->value(index.column()).isNull())
            return true;
        data_->setValue(index.column(), db::Value(value.toString()));
        return true;
    }
    // Only the current row is edited: the grid moves the data control to a row
    // before its cell can be edited.
    if (windowed_) {
        const db::Bookmark key = keyOfLine(index.row());
        if (data_->currentKey() != key && !data_->setBookmark(key, positionOfLine(index.row())))
            return false;
    } else if (index.row() != data_->position() && !data_->setPosition(index.row())) {
        return false;
    }
    if (value.toString() == lineText(index.row(), index.column()))
        return true;
    data_->setValue(index.column(), db::Value(value.toString()));
    return true;
}

void DataGridModel::setHeading(int column, const QString& text)
{
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataGridModel::setAlignment(int column, Qt::Alignment a)
{
    alignments_[column] = a;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataGridModel::setFormat(int column, const QString& pattern)
{
    if (pattern.isEmpty())
        formats_.remove(column);
    else
        formats_[column] = pattern;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataGridModel::setLocked(int column, bool locked)
{
    if (locked)
        locked_.insert(column);
    else
        locked_.remove(column);
}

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
