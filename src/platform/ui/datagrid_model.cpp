#include "platform/ui/datagrid.h"

#include "platform/ui/controls.h"
#include "platform/format.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace ui {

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
    active_ = on;
    reset();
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
    if (data_->currentKey() == key)
        return currentValues([&] { return data_->rowOfKey(key); });
    auto it = keyCache_.find(key);
    if (it == keyCache_.end()) {
        if (keyCache_.size() > 2000)
            keyCache_.clear();
        it = keyCache_.insert(key, data_->rowOfKey(key));
    }
    return *it;
}

const std::vector<db::Value>& DataGridModel::currentValues(const std::function<std::vector<db::Value>()>& read) const
{
    if (!currentRead_) {
        current_ = read();
        currentRead_ = passes_ > 0;
    }
    return current_;
}

const std::vector<db::Value>& DataGridModel::row(int r) const
{
    if (r == data_->knownPosition().value_or(-1))
        return currentValues([&] { return data_->rowAt(r); });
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

}  // namespace ui
