#include "platform/db/recordset.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace db {

namespace {
int nextTempId()
{
    static int n = 0;
    return ++n;
}

[[noreturn]] void noCurrentRecord() { throw Error(3021, "Nema tekućeg zapisa."); }
}  // namespace

void Recordset::requireUpdatable() const
{
    if (!updatable()) throw Error(3027, "Zapisi se ne mogu mijenjati (upit samo za čitanje).", source_);
}

Recordset::Recordset(Database& db, const QString& source, const Params& params)
    : db_(&db), source_(source.trimmed()), params_(params)
{
    static const QRegularExpression simpleSelect(
        R"(^select\s+\*\s+from\s+("[^"]+"|\[[^\]]+\]|[A-Za-z_][\w]*)\s*(?:where\s+(.*?))?\s*(?:order\s+by\s+(.*?))?\s*;?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bareName(R"(^("[^"]+"|\[[^\]]+\]|[A-Za-z_][\w]*)$)");
    auto unquote = [](QString n) {
        if ((n.startsWith('"') && n.endsWith('"')) || (n.startsWith('[') && n.endsWith(']'))) n = n.mid(1, n.size() - 2);
        return n;
    };
    if (auto m = bareName.match(source_); m.hasMatch()) {
        baseTable_ = unquote(m.captured(1));
    } else if (auto m2 = simpleSelect.match(source_); m2.hasMatch()) {
        baseTable_ = unquote(m2.captured(1));
        whereSql_ = m2.captured(2);
        orderSql_ = m2.captured(3);
    } else {
        // Any other query is read once into a private table of this connection.
        tempTable_ = QString("__rs%1").arg(nextTempId());
        QString q = source_;
        if (q.endsWith(';')) q.chop(1);
        // The copy keeps the old engine's text comparison, so that finds on it
        // compare as they do on the tables.
        QStringList cols;
        {
            Statement probe(*db_, q);
            QSet<QString> seen;
            for (int i = 0; i < probe.columnCount(); ++i) {
                QString name = probe.columnName(i);
                for (int n = 1; seen.contains(name.toLower()); ++n) name = probe.columnName(i) + ':' + QString::number(n);
                seen.insert(name.toLower());
                QString type = probe.columnDeclType(i).section(' ', 0, 0);
                cols << quoteName(name) + ' ' + type + " COLLATE HR";
            }
        }
        db_->exec("CREATE TEMP TABLE " + tempTable_ + " (" + cols.join(',') + ")");
        fillSql_ = "INSERT INTO temp." + tempTable_ + ' ' + q;
        db_->exec(fillSql_, params_);
        sourceParams_ = params_;
        params_.clear();
    }
    tableSql_ = tempTable_.isEmpty() ? quoteName(baseTable_) : "temp." + tempTable_;
    orderIsRowid_ = orderSql_.isEmpty();
    {
        Statement st(*db_, "SELECT * FROM " + tableSql_ + " LIMIT 0");
        for (int i = 0; i < st.columnCount(); ++i) names_.push_back(st.columnName(i));
    }
    open();
}

Recordset::~Recordset()
{
    if (!tempTable_.isEmpty()) {
        try {
            rowStmt_.reset();
            db_->exec("DROP TABLE IF EXISTS temp." + tempTable_);
        } catch (...) {
        }
    }
}

void Recordset::open()
{
    keys_.clear();
    posOfKey_.clear();
    QString sql = "SELECT rowid FROM " + tableSql_;
    if (!whereSql_.isEmpty()) sql += " WHERE " + whereSql_;
    sql += " ORDER BY " + (orderSql_.isEmpty() ? QString("rowid") : orderSql_);
    Statement st(*db_, sql);
    st.bindAll(params_);
    while (st.step()) keys_.push_back(st.columnInt64(0));
    keysRise_ = orderIsRowid_;
    mapValid_ = false;
    pos_ = 0;
    onDeleted_ = false;
    rowLoaded_ = false;
    mode_ = EditMode::None;
}

bool Recordset::eof() const { return keys_.empty() || pos_ >= int(keys_.size()); }
bool Recordset::bof() const { return keys_.empty() || pos_ < 0; }

int Recordset::absolutePosition() const
{
    if (onDeleted_ || pos_ < 0 || pos_ >= int(keys_.size())) return -1;
    return pos_;
}

void Recordset::setAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= int(keys_.size())) throw Error(3001, "Neispravan položaj zapisa.");
    pos_ = pos;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveFirst()
{
    pos_ = 0;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveLast()
{
    pos_ = keys_.empty() ? 0 : int(keys_.size()) - 1;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveNext()
{
    if (onDeleted_) onDeleted_ = false;  // the row that followed the deleted one now stands at pos_
    else if (pos_ < int(keys_.size())) ++pos_;
    rowLoaded_ = false;
}

void Recordset::movePrevious()
{
    onDeleted_ = false;
    if (pos_ >= 0) --pos_;
    rowLoaded_ = false;
}

void Recordset::move(int rows)
{
    if (onDeleted_ && rows > 0) --rows;
    onDeleted_ = false;
    long p = long(pos_) + rows;
    pos_ = int(std::clamp(p, -1L, long(keys_.size())));
    rowLoaded_ = false;
}

Bookmark Recordset::bookmark() const
{
    requireRow();
    return keys_[size_t(pos_)];
}

int Recordset::positionOf(qint64 key) const
{
    if (keysRise_) {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? int(it - keys_.begin()) : -1;
    }
    if (!mapValid_) {
        posOfKey_.clear();
        posOfKey_.reserve(qsizetype(keys_.size()));
        for (size_t i = 0; i < keys_.size(); ++i) posOfKey_.insert(keys_[i], int(i));
        mapValid_ = true;
    }
    return posOfKey_.value(key, -1);
}

bool Recordset::hasBookmark(Bookmark b) const { return positionOf(b) >= 0; }

void Recordset::setBookmark(Bookmark b)
{
    int p = positionOf(b);
    if (p < 0) throw Error(3159, "Neispravna oznaka zapisa.");
    pos_ = p;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::requireRow() const
{
    if (onDeleted_ || pos_ < 0 || pos_ >= int(keys_.size())) noCurrentRecord();
}

void Recordset::loadRow() const
{
    if (rowLoaded_) return;
    requireRow();
    if (!rowStmt_) rowStmt_ = std::make_unique<Statement>(*db_, "SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    rowStmt_->reset();
    rowStmt_->bind(1, keys_[size_t(pos_)]);
    if (rowStmt_->step()) {
        row_ = rowStmt_->row();
    } else {
        // Another workstation deleted the row: it reads as Nulls, as a deleted row did.
        row_.assign(names_.size(), Value());
    }
    rowStmt_->reset();
    rowLoaded_ = true;
}

int Recordset::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Value Recordset::field(int i) const
{
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    if (mode_ != EditMode::None) return pending_[size_t(i)];
    loadRow();
    return row_[size_t(i)];
}

Value Recordset::field(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0) throw Error(3265, "Polje " + name + " ne postoji.");
    return field(i);
}

std::vector<Value> Recordset::values() const
{
    if (mode_ != EditMode::None) return pending_;
    loadRow();
    return row_;
}

// ---- finds ----

std::optional<int> Recordset::scan(const QString& criterion, const Params& params, int from, int step)
{
    const int n = int(keys_.size());
    if (from < 0 || from >= n) return std::nullopt;
    if (orderIsRowid_) {
        // Keys rise with the position: let the database find the next key in the direction.
        QString sql = "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ")";
        if (!whereSql_.isEmpty()) sql += " AND (" + whereSql_ + ")";
        sql += step > 0 ? " AND rowid >= ? ORDER BY rowid LIMIT 1" : " AND rowid <= ? ORDER BY rowid DESC LIMIT 1";
        Statement st(*db_, sql);
        Params all = params;
        all.insert(all.end(), params_.begin(), params_.end());
        all.push_back(keys_[size_t(from)]);
        for (;;) {
            st.reset();
            st.bindAll(all);
            if (!st.step()) return std::nullopt;
            qint64 key = st.column(0).toInt();
            int p = positionOf(key);
            if (p >= 0) return p;
            // A row added by another workstation after the open is not part of this recordset.
            all.back() = step > 0 ? key + 1 : key - 1;
        }
    }
    std::unordered_set<qint64> matching;
    Statement st(*db_, "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ")");
    st.bindAll(params);
    while (st.step()) matching.insert(st.column(0).toInt());
    for (int i = from; i >= 0 && i < n; i += step)
        if (matching.count(keys_[size_t(i)])) return i;
    return std::nullopt;
}

bool Recordset::land(std::optional<int> found)
{
    noMatch_ = !found;
    if (found) setAbsolutePosition(*found);
    return !noMatch_;
}

bool Recordset::findFirst(const QString& criterion, const Params& params)
{
    return land(scan(criterion, params, 0, 1));
}

bool Recordset::findLast(const QString& criterion, const Params& params)
{
    return land(scan(criterion, params, int(keys_.size()) - 1, -1));
}

bool Recordset::findNext(const QString& criterion, const Params& params)
{
    int from = onDeleted_ ? pos_ : pos_ + 1;
    if (pos_ < 0) from = 0;
    return land(scan(criterion, params, from, 1));
}

bool Recordset::findPrevious(const QString& criterion, const Params& params)
{
    int from = pos_ - 1;
    if (pos_ >= int(keys_.size())) from = int(keys_.size()) - 1;
    return land(scan(criterion, params, from, -1));
}

// ---- editing ----

void Recordset::addNew()
{
    requireUpdatable();
    mode_ = EditMode::Add;
    pending_.assign(names_.size(), Value());
    changed_.assign(names_.size(), false);
}

void Recordset::edit()
{
    requireUpdatable();
    loadRow();
    mode_ = EditMode::Edit;
    pending_ = row_;
    changed_.assign(names_.size(), false);
}

void Recordset::setField(int i, const Value& v)
{
    if (mode_ == EditMode::None) throw Error(3020, "Ažuriranje bez Edit ili AddNew.");
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    pending_[size_t(i)] = v;
    changed_[size_t(i)] = true;
}

void Recordset::setField(const QString& name, const Value& v)
{
    int i = fieldIndex(name);
    if (i < 0) throw Error(3265, "Polje " + name + " ne postoji.");
    setField(i, v);
}

void Recordset::update()
{
    if (mode_ == EditMode::None) throw Error(3020, "Ažuriranje bez Edit ili AddNew.");
    QStringList cols;
    Params vals;
    for (size_t i = 0; i < names_.size(); ++i)
        if (changed_[i]) {
            cols << quoteName(names_[i]);
            vals.push_back(pending_[i]);
        }
    if (mode_ == EditMode::Add) {
        QString sql = "INSERT INTO " + tableSql_;
        if (cols.isEmpty()) sql += " DEFAULT VALUES";
        else sql += " (" + cols.join(',') + ") VALUES (" + QStringList(cols.size(), "?").join(',') + ")";
        db_->exec(sql, vals);
        qint64 key = db_->lastInsertRowId();
        if (!keys_.empty() && key <= keys_.back()) keysRise_ = false;
        keys_.push_back(key);
        mapValid_ = false;
        lastModified_ = key;
    } else {
        qint64 key = keys_[size_t(pos_)];
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + " = ?";
            vals.push_back(key);
            db_->exec("UPDATE " + tableSql_ + " SET " + sets.join(',') + " WHERE rowid = ?", vals);
        }
        lastModified_ = key;
    }
    mode_ = EditMode::None;
    rowLoaded_ = false;
}

void Recordset::cancelUpdate()
{
    mode_ = EditMode::None;
    pending_.clear();
    changed_.clear();
}

void Recordset::deleteRow()
{
    requireUpdatable();
    requireRow();
    qint64 key = keys_[size_t(pos_)];
    db_->exec("DELETE FROM " + tableSql_ + " WHERE rowid = ?", {key});
    keys_.erase(keys_.begin() + pos_);
    mapValid_ = false;
    onDeleted_ = true;
    rowLoaded_ = false;
}

void Recordset::requery()
{
    std::optional<qint64> current;
    if (!onDeleted_ && pos_ >= 0 && pos_ < int(keys_.size())) current = keys_[size_t(pos_)];
    if (!tempTable_.isEmpty()) {
        rowStmt_.reset();
        db_->exec("DELETE FROM temp." + tempTable_);
        // The rows of a read-only query are read again from its source.
        db_->exec(fillSql_, sourceParams_);
    }
    open();
    if (current) {
        int p = positionOf(*current);
        if (p >= 0) pos_ = p;
    }
}


}  // namespace db
