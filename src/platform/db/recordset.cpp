#include "platform/db/recordset.h"

#include "platform/db/sqliteapi.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <unordered_set>

namespace db {

// The names, declared types and affinities of a query's columns.
struct QueryColumns {
    std::vector<QString> names, types;
    std::vector<char> affinities;
    QHash<QString, int> index;
    std::vector<ColumnInfo> infos;  // as the private table's definition reads back
};

namespace {
int nextTempId()
{
    static int n = 0;
    return ++n;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The query without its closing ORDER BY, which a count does not need; the query
// as it is when it has none at its outer level or holds comments.
QString withoutFinalOrder(const QString& q)
{
    if (q.contains(QLatin1String("--")) || q.contains(QLatin1String("/*"))) return q;
    int depth = 0;
    int cut = -1;
    for (int i = 0; i < q.size(); ++i) {
        const QChar c = q[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A quoted text or name; a doubled quote reads as two quoted pieces.
            const int close = q.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
            if (close < 0) return q;
            i = close;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !isWordChar(q[i - 1])) &&
                   QStringView(q).mid(i, 5).compare(u"order", Qt::CaseInsensitive) == 0) {
            int j = i + 5;
            if (j < q.size() && isWordChar(q[j])) continue;
            while (j < q.size() && q[j].isSpace()) ++j;
            if (j > i + 5 && QStringView(q).mid(j, 2).compare(u"by", Qt::CaseInsensitive) == 0 &&
                (j + 2 >= q.size() || !isWordChar(q[j + 2])))
                cut = i;
        }
    }
    return cut < 0 ? q : q.left(cut);
}

// The order with every term turned the other way (a term's nulls go with it to
// the other end); empty when a term says where its nulls go or cannot be read.
QString reversedOrder(const QString& order)
{
    if (order.contains(QLatin1String("--")) || order.contains(QLatin1String("/*"))) return {};
    QStringList terms;
    int depth = 0, start = 0;
    for (int i = 0; i <= order.size(); ++i) {
        if (i == order.size() || (depth == 0 && order[i] == u',')) {
            terms << order.mid(start, i - start).trimmed();
            start = i + 1;
            continue;
        }
        const QChar c = order[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const int close = order.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
            if (close < 0) return {};
            i = close;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        }
    }
    static const QRegularExpression nulls(R"(\bnulls\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(R"(^(.*?)\s+(asc|desc)$)",
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    QStringList reversed;
    for (const QString& t : terms) {
        if (t.isEmpty() || t.contains(nulls)) return {};
        if (const auto m = direction.match(t); m.hasMatch())
            reversed << m.captured(1) + (m.captured(2).compare(u"desc", Qt::CaseInsensitive) == 0 ? " ASC" : " DESC");
        else
            reversed << t + " DESC";
    }
    return reversed.join(", ");
}

// The rows copied one by one go in as one write of the private table (each
// statement on its own would be a transaction of its own). A savepoint, so that it
// also works inside the caller's transaction.
class CopyScope {
public:
    explicit CopyScope(Database& db) : db_(db) { db_.exec("SAVEPOINT pelko_copy"); }
    ~CopyScope()
    {
        if (done_) return;
        try {
            db_.exec("ROLLBACK TO pelko_copy");
            db_.exec("RELEASE pelko_copy");
        } catch (...) {
        }
    }
    void commit()
    {
        db_.exec("RELEASE pelko_copy");
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

QueryColumns describe(const Statement& query);

[[noreturn]] void noCurrentRecord() { throw Error(3021, "Nema tekućeg zapisa."); }
constexpr qint64 kBeforeAll = std::numeric_limits<qint64>::min();
constexpr qint64 kAfterAll = std::numeric_limits<qint64>::max();
}  // namespace

Statement& StatementCache::get(const QString& sql)
{
    auto it = stmts_.find(sql);
    if (it == stmts_.end()) {
        if (stmts_.size() > 64) stmts_.clear();
        it = stmts_.insert(sql, std::make_shared<Statement>(*db_, sql));
    }
    (*it)->reset();
    return **it;
}

void Recordset::requireUpdatable() const
{
    if (!updatable()) throw Error(3027, "Zapisi se ne mogu mijenjati (upit samo za čitanje).", source_);
}

Recordset::Recordset(Database& db, const QString& source, const Params& params, Copy copy)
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
        // Any other query is read once, held in memory or copied into a private
        // table of this connection.
        tempTable_ = QString("__rs%1").arg(nextTempId());
        QString q = source_;
        if (q.endsWith(';')) q.chop(1);
        querySql_ = q;
        fillSql_ = "INSERT INTO temp." + tempTable_ + ' ' + q;
        sourceParams_ = params_;
        params_.clear();
        // A query with a LIMIT of its own is read at once.
        static const QRegularExpression limitWord(R"(\blimit\b)", QRegularExpression::CaseInsensitiveOption);
        if (copy == Copy::InPages && !q.contains(limitWord)) {
            copy_ = Copy::InPages;
            takeColumns(describe(Statement(*db_, q)));
            db_->exec(createSql());
            made_ = true;
            countSql_ = "SELECT count(*) FROM (" + withoutFinalOrder(q) + ")";
            insertSql_ = "INSERT INTO temp." + tempTable_ + " VALUES (" + QStringList(int(names_.size()), "?").join(',') + ")";
        } else {
            readHeld();
        }
    }
    tableSql_ = tempTable_.isEmpty() ? quoteName(baseTable_) : "temp." + tempTable_;
    orderIsRowid_ = orderSql_.isEmpty();
    // Rows of equal sort values come in the order of their keys, so that every
    // statement over the rows gives them in one order. The key is written as an
    // expression ("+rowid"), so that the database still reads the order from the
    // index it would take for the order as written (one that also holds the
    // condition's columns) and sorts only rows of equal values by key, rather than
    // taking an index that ends with the key but must visit every table row to test
    // the condition.
    static const QRegularExpression limitOrOffset(R"(\b(limit|offset)\b)", QRegularExpression::CaseInsensitiveOption);
    orderByKeys_ = orderIsRowid_ ? QString("rowid")
                   : orderSql_.contains(limitOrOffset) ? orderSql_
                                                       : orderSql_ + ", +rowid";
    // A long table in an order of its own: its keys are read from both ends as
    // they are needed, and whole only when a row in the middle is.
    if (!orderIsRowid_ && tempTable_.isEmpty() && orderByKeys_ != orderSql_) {
        reverseOrder_ = reversedOrder(orderSql_);
        if (!reverseOrder_.isEmpty()) {
            // Where an index holds the whole order, its entries already end with the
            // key: the key written plainly then lets the database read the rows in
            // order and stop after the first ones, instead of passing every row
            // through a sort of the ties.
            if (indexHoldsTheTies()) {
                orderByKeys_ = orderSql_ + ", rowid";
                reverseOrder_ += ", rowid DESC";
            } else {
                reverseOrder_ += ", +rowid DESC";
            }
        }
    }
    // The moves put their own "?" before the condition's, so a condition with
    // numbered or named parameters keeps its keys in memory instead.
    static const QRegularExpression numberedParams(R"(\?\d|[:@$][A-Za-z_])");
    keyed_ = orderIsRowid_ && tempTable_.isEmpty() && !whereSql_.contains(numberedParams);
    if (names_.empty()) {
        Statement st(*db_, "SELECT * FROM " + tableSql_ + " LIMIT 0");
        for (int i = 0; i < st.columnCount(); ++i) {
            names_.push_back(st.columnName(i));
            fieldIndex_.insert(names_.back().toLower(), i);
        }
    }
    open();
}

Recordset::~Recordset()
{
    if (made_) {
        try {
            rowStmt_.reset();
            stmts_.clear();
            db_->exec("DROP TABLE IF EXISTS temp." + tempTable_);
        } catch (...) {
        }
    }
}

void Recordset::open()
{
    mode_ = EditMode::None;
    rowLoaded_ = false;
    onDeleted_ = false;
    kpos_.reset();
    kcount_.reset();
    kempty_.reset();
    anchorPos_ = -1;
    if (keyed_) {
        // Rows added by another workstation from now on are seen after requery().
        Statement& st = cached("SELECT max(rowid) FROM " + tableSql_);
        bound_ = st.step() && !st.column(0).isNull() ? st.columnInt64(0) : kBeforeAll;
        st.reset();
        added_.clear();
        stepOn(kBeforeAll, 0, true, 0, At::Eof);
        kempty_ = at_ != At::Row;
        if (*kempty_) kcount_ = 0;
        return;
    }
    keys_.clear();
    posOfKey_.clear();
    endOffset_ = -1;
    if (copy_ == Copy::InPages) {
        // The private table is empty here, so its rows are numbered from 1 on.
        keys_.resize(size_t(copyFirstRows()));
        std::iota(keys_.begin(), keys_.end(), qint64(1));
        keysRise_ = true;
        mapValid_ = false;
        pos_ = 0;
        return;
    }
    keysWhole_ = true;
    totalKnown_ = true;
    total_ = 0;
    tail_.clear();
    tailRead_ = false;
    keysRise_ = orderIsRowid_;
    mapValid_ = false;
    pos_ = 0;
    if (held_) {
        // A held row's key is its place in the query's order, from 1 on, as the
        // private table would number it.
        keys_.resize(heldRows_.size());
        std::iota(keys_.begin(), keys_.end(), qint64(1));
        return;
    }
    if (!reverseOrder_.isEmpty()) {
        // The first keys, and the state of the database they were read in: the
        // rows are counted when the count is first needed, and the count is taken
        // as of the open unless another write came between.
        CopyScope scope(*db_);
        Statement st(*db_, keysSql(orderByKeys_) + " LIMIT " + QString::number(endKeys + 1));
        st.bindAll(params_);
        while (st.step()) keys_.push_back(st.columnInt64(0));
        st.reset();
        if (int(keys_.size()) > endKeys) {
            keys_.pop_back();
            keysWhole_ = false;
            totalKnown_ = false;
            noteDatabaseState();
        }
        scope.commit();
        return;
    }
    Statement st(*db_, keysSql(orderByKeys_));
    st.bindAll(params_);
    while (st.step()) keys_.push_back(st.columnInt64(0));
}

bool Recordset::indexHoldsTheTies() const
{
    // The choice is kept per file and statement: both forms give the rows in the
    // same order, so a choice made before the file's indexes changed costs at most
    // speed, never a row.
    static QHash<QString, bool> known;
    static std::mutex knownLock;
    const QString sql = keysSql(orderSql_ + ", rowid");
    const QString key = QString::fromUtf8(sqlite3_db_filename(db_->handle(), "main")) + u'\n' + sql;
    {
        std::lock_guard<std::mutex> lock(knownLock);
        if (const auto it = known.constFind(key); it != known.cend()) return *it;
    }
    const auto plan = [this](const QString& statement) {
        QStringList steps;
        for (const auto& r : db_->rows("EXPLAIN QUERY PLAN " + statement, params_))
            if (!r.empty()) steps << r.back().toString();
        return steps;
    };
    bool holds = false;
    try {
        const QStringList plain = plan(sql);
        QStringList asWritten = plan(keysSql(orderSql_ + ", +rowid"));
        asWritten.removeAll(QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"));
        // The same path through the same index, and no sort at all.
        holds = plain == asWritten && !plain.join(u'\n').contains(QLatin1String("TEMP B-TREE"));
    } catch (const Error&) {
        holds = false;
    }
    std::lock_guard<std::mutex> lock(knownLock);
    if (known.size() > 1000) known.clear();
    known.insert(key, holds);
    return holds;
}

QString Recordset::keysSql(const QString& order) const
{
    QString sql = "SELECT rowid FROM " + tableSql_;
    if (!whereSql_.isEmpty()) sql += " WHERE " + whereSql_;
    return sql + " ORDER BY " + order;
}

// ---- keys read from both ends ----

int Recordset::keyCount() const
{
    if (!keysWhole_ && !totalKnown_) countKeys();
    return keysWhole_ ? int(keys_.size()) : total_;
}

void Recordset::settle() const
{
    if (endOffset_ < 0) return;
    const qint64 key = tail_[size_t(endOffset_)];
    const int fromEnd = endOffset_;
    endOffset_ = -1;
    pos_ = -1;
    const bool changed = databaseChanged();
    countKeys();
    if (changed) {
        // The keys were read afresh: the row keeps its place by its key.
        const auto it = std::find(keys_.begin(), keys_.end(), key);
        pos_ = it != keys_.end() ? int(it - keys_.begin()) : std::clamp(keyCount() - 1 - fromEnd, 0, keyCount());
    } else {
        pos_ = keyCount() - 1 - fromEnd;
    }
}

void Recordset::countKeys() const
{
    settle();
    if (keysWhole_ || totalKnown_) return;
    if (databaseChanged()) {
        // Rows may have come or gone since the first keys were read: all the keys
        // as they stand now, the current row keeping its place by key.
        readAllKeys();
    } else {
        QString count = "SELECT count(*) FROM " + tableSql_;
        if (!whereSql_.isEmpty()) count += " WHERE " + whereSql_;
        if (const std::optional<qint64> kept = db_->keptCount(count, params_)) {
            total_ = int(*kept);
        } else {
            total_ = db_->scalar(count, params_).toInt();
            db_->keepCount(count, params_, total_);
        }
        keysWhole_ = int(keys_.size()) >= total_;
    }
    totalKnown_ = true;
}

std::optional<qint64> Recordset::keyAt(int pos) const
{
    if (pos < 0) return std::nullopt;
    if (pos < int(keys_.size())) return keys_[size_t(pos)];
    if (keysWhole_) return std::nullopt;
    if (pos >= keyCount()) return std::nullopt;
    if (keysWhole_) return keyAt(pos);
    if (!tailRead_ && pos >= total_ - endKeys) readTail();
    if (!keysWhole_ && pos >= total_ - int(tail_.size())) return tail_[size_t(total_ - 1 - pos)];
    readAllKeys();
    return keyAt(pos);
}

void Recordset::readTail() const
{
    settle();
    countKeys();
    if (keysWhole_ || tailRead_) return;
    if (databaseChanged()) {
        readAllKeys();
        return;
    }
    const int want = std::min(endKeys, total_ - int(keys_.size()));
    Statement st(*db_, keysSql(reverseOrder_) + " LIMIT " + QString::number(want));
    st.bindAll(params_);
    while (st.step()) tail_.push_back(st.columnInt64(0));
    st.reset();
    tailRead_ = true;
    if (int(keys_.size() + tail_.size()) >= total_) {
        // The two ends meet: the keys are whole.
        for (auto it = tail_.rbegin(); it != tail_.rend(); ++it) keys_.push_back(*it);
        tail_.clear();
        keysWhole_ = true;
        mapValid_ = false;
    }
}

void Recordset::readAllKeys() const
{
    settle();
    if (keysWhole_) return;
    // The current row's key, when known, keeps its place if rows came or went.
    std::optional<qint64> current;
    if (!onDeleted_ && pos_ >= 0 && pos_ < int(keys_.size())) current = keys_[size_t(pos_)];
    else if (!onDeleted_ && tailRead_ && pos_ < total_ && pos_ >= total_ - int(tail_.size()))
        current = tail_[size_t(total_ - 1 - pos_)];
    const bool changed = databaseChanged();
    std::vector<qint64> all;
    all.reserve(size_t(total_));
    Statement st(*db_, keysSql(orderByKeys_));
    st.bindAll(params_);
    while (st.step()) all.push_back(st.columnInt64(0));
    st.reset();
    keys_ = std::move(all);
    tail_.clear();
    keysWhole_ = true;
    totalKnown_ = true;
    mapValid_ = false;
    if (changed && current) {
        const auto it = std::find(keys_.begin(), keys_.end(), *current);
        if (it != keys_.end()) pos_ = int(it - keys_.begin());
    }
    pos_ = std::min(pos_, int(keys_.size()));
}

// ---- a query held in memory ----

namespace {
// The column affinities of SQLite, from a declared type.
enum Affinity : char { kNone, kText, kNumeric, kInteger, kReal };

char affinityOf(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return kInteger;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return kText;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return kNone;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return kReal;
    return kNumeric;
}

// Whether a text may read as a number, which a numeric column would store as one:
// spaces, a sign, digits with at most one point, an exponent, spaces.
bool mayReadAsNumber(const QString& text)
{
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    const auto space = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    while (p < end && space(*p)) ++p;
    if (p < end && (*p == u'+' || *p == u'-')) ++p;
    int digits = 0;
    while (p < end && digit(*p)) ++p, ++digits;
    if (p < end && *p == u'.') {
        ++p;
        while (p < end && digit(*p)) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        if (p < end && (*p == u'+' || *p == u'-')) ++p;
        if (p == end || !digit(*p)) return false;
        while (p < end && digit(*p)) ++p;
    }
    while (p < end && space(*p)) ++p;
    return p == end;
}
}  // namespace

namespace {
QueryColumns describe(const Statement& query)
{
    QueryColumns c;
    QSet<QString> seen;
    for (int i = 0; i < query.columnCount(); ++i) {
        QString name = query.columnName(i);
        for (int n = 1; seen.contains(name.toLower()); ++n) name = query.columnName(i) + ':' + QString::number(n);
        seen.insert(name.toLower());
        const QString type = query.columnDeclType(i).section(' ', 0, 0);
        c.index.insert(name.toLower(), i);
        c.names.push_back(name);
        c.types.push_back(type);
        c.affinities.push_back(affinityOf(type));
        c.infos.push_back(columnInfoFromDeclared(name, type, {}));
    }
    return c;
}

// The statements of read-only queries kept prepared on a connection, each with
// the columns it was found to have: a list opened again is not parsed again.
struct KeptQuery {
    explicit KeptQuery(Statement s) : st(std::move(s)) {}
    Statement st;
    int reprepares = -1;  // the statement's count when its columns were read
    QueryColumns columns;
};
using KeptQueries = QHash<QString, std::shared_ptr<KeptQuery>>;

std::shared_ptr<KeptQuery> keptQuery(Database& db, const QString& sql)
{
    std::shared_ptr<void>& slot = db.kept("recordset.queries");
    if (!slot) slot = std::make_shared<KeptQueries>();
    KeptQueries& all = *static_cast<KeptQueries*>(slot.get());
    auto it = all.find(sql);
    if (it == all.end()) {
        if (all.size() >= 32) all.clear();
        it = all.insert(sql, std::make_shared<KeptQuery>(Statement(db, sql)));
    }
    return *it;
}
}  // namespace

void Recordset::takeColumns(const QueryColumns& c)
{
    names_ = c.names;
    declTypes_ = c.types;
    affinities_ = c.affinities;
    fieldIndex_ = c.index;
    columnInfos_ = c.infos;
}

QString Recordset::createSql() const
{
    // The copy keeps the old engine's text comparison, so that finds on it compare
    // as they do on the tables.
    QStringList cols;
    for (size_t i = 0; i < names_.size(); ++i) cols << quoteName(names_[i]) + ' ' + declTypes_[i] + " COLLATE HR";
    return "CREATE TEMP TABLE " + tempTable_ + " (" + cols.join(',') + ")";
}

void Recordset::readHeld()
{
    const std::shared_ptr<KeptQuery> kept = keptQuery(*db_, querySql_);
    Statement& query = kept->st;
    query.reset();
    query.bindAll(sourceParams_);
    bool onRow = false;
    try {
        onRow = query.step();
    } catch (...) {
        query.reset();
        throw;
    }
    // Its columns as the statement has them now (prepared again after a change of
    // the tables, it may have others).
    if (kept->reprepares != query.reprepares()) {
        kept->columns = describe(query);
        kept->reprepares = query.reprepares();
        takeColumns(kept->columns);
    } else if (names_.size() != kept->columns.names.size() || names_.empty()) {
        takeColumns(kept->columns);
    }
    readQuery(query, onRow);
}

bool Recordset::asStored(std::vector<Value>& row) const
{
    for (size_t i = 0; i < row.size(); ++i) {
        Value& v = row[i];
        if (v.isNull()) continue;
        switch (affinities_[i]) {
        case kNone: break;
        case kText:
            if (v.isInt()) v = Value(QString::number(std::get<qint64>(v.raw())));
            else if (v.isReal()) return false;  // the engine's own form of the number
            break;
        case kReal:
            if (v.isInt()) v = Value(double(std::get<qint64>(v.raw())));
            else if (v.isText() && mayReadAsNumber(std::get<QString>(v.raw()))) return false;
            break;
        default:  // numeric and integer
            if (v.isReal()) {
                const double d = std::get<double>(v.raw());
                if (d == std::floor(d)) return false;  // may be stored as a whole number
            } else if (v.isText() && mayReadAsNumber(std::get<QString>(v.raw()))) {
                return false;
            }
            break;
        }
    }
    return true;
}

void Recordset::readQuery(Statement& query, bool onRow)
{
    heldRows_.clear();
    held_ = true;
    try {
        for (; onRow; onRow = query.step()) {
            if (int(heldRows_.size()) >= heldRows) break;
            std::vector<Value> row = query.row();
            if (!asStored(row)) break;
            heldRows_.push_back(std::move(row));
        }
    } catch (...) {
        heldRows_.clear();
        query.reset();
        throw;
    }
    if (onRow) {
        spill(query);
        return;
    }
    query.reset();
}

void Recordset::spill(Statement& query)
{
    query.reset();
    heldRows_.clear();
    heldRows_.shrink_to_fit();
    held_ = false;
    if (!made_) {
        db_->exec(createSql());
        made_ = true;
    }
    db_->exec(fillSql_, sourceParams_);
}

void Recordset::materialize() const
{
    if (!held_) return;
    if (!made_) {
        db_->exec(createSql());
        made_ = true;
    }
    CopyScope scope(*db_);
    Statement insert(*db_, "INSERT INTO temp." + tempTable_ + " (rowid, " +
                               [this] {
                                   QStringList c;
                                   for (const QString& n : names_) c << quoteName(n);
                                   return c.join(',');
                               }() +
                               ") VALUES (" + QStringList(int(names_.size()) + 1, "?").join(',') + ")");
    for (size_t k = 0; k < heldRows_.size(); ++k) {
        insert.reset();
        insert.bind(1, qint64(k + 1));
        for (size_t i = 0; i < heldRows_[k].size(); ++i) insert.bind(int(i) + 2, heldRows_[k][i]);
        insert.step();
    }
    insert.reset();
    scope.commit();
    held_ = false;
    heldRows_.clear();
    heldRows_.shrink_to_fit();
}

const QString& Recordset::tempTable() const
{
    materialize();
    return tempTable_;
}

std::vector<ColumnInfo> Recordset::queryColumns() const { return columnInfos_; }

// ---- a query read in pages ----

int Recordset::copyFirstRows()
{
    copied_ = 0;
    complete_ = false;
    bool more = false;
    {
        CopyScope scope(*db_);
        Statement query(*db_, querySql_);
        query.bindAll(sourceParams_);
        Statement insert(*db_, insertSql_);
        more = query.step();
        for (; more && copied_ < firstRows; more = query.step()) {
            insert.reset();
            insert.bindRowOf(query);
            insert.step();
            ++copied_;
        }
        query.reset();
        insert.reset();
        scope.commit();
    }
    qint64 total = copied_;
    if (more) total = std::max(total, db_->scalar(countSql_, sourceParams_).toInt());
    else complete_ = true;
    noteDatabaseState();
    return int(total);
}

void Recordset::copyRest() const
{
    if (complete_) return;
    if (databaseChanged()) {
        // The first rows may no longer be the query's first rows: read it whole.
        db_->exec("DELETE FROM " + tableSql_);
        db_->exec(fillSql_, sourceParams_);
    } else {
        // The same statement over the same rows gives them in the same order: the
        // rows already copied are passed over.
        CopyScope scope(*db_);
        Statement query(*db_, querySql_);
        query.bindAll(sourceParams_);
        Statement insert(*db_, insertSql_);
        for (qint64 skip = copied_; query.step();) {
            if (skip > 0) {
                --skip;
                continue;
            }
            insert.reset();
            insert.bindRowOf(query);
            insert.step();
        }
        query.reset();
        insert.reset();
        scope.commit();
    }
    complete_ = true;
    copied_ = db_->scalar("SELECT count(*) FROM " + tableSql_).toInt();
}

void Recordset::noteDatabaseState() const
{
    changesAtCopy_ = sqlite3_total_changes64(db_->handle());
    versionAtCopy_ = db_->scalar("PRAGMA data_version").toInt();
}

bool Recordset::databaseChanged() const
{
    return sqlite3_total_changes64(db_->handle()) != changesAtCopy_ ||
           db_->scalar("PRAGMA data_version").toInt() != versionAtCopy_;
}

// ---- positioned by key ----

Statement& Recordset::cached(const QString& sql) const
{
    auto it = stmts_.find(sql);
    if (it == stmts_.end()) {
        // Criteria of finds vary; the statements of moves and edits stay.
        if (stmts_.size() > 64) stmts_.clear();
        it = stmts_.insert(sql, std::make_shared<Statement>(*db_, sql));
    }
    (*it)->reset();
    return **it;
}

QString Recordset::keyFilter() const
{
    QString f = "rowid <= ?";
    if (!whereSql_.isEmpty()) f += " AND (" + whereSql_ + ")";
    if (!added_.empty()) {
        // Rows added through this recordset stay in it even when they do not meet its condition.
        QStringList keys;
        for (qint64 k : added_) keys << QString::number(k);
        f = "(" + f + " OR rowid IN (" + keys.join(',') + "))";
    }
    return f;
}

Params Recordset::keyFilterParams() const
{
    Params p{bound_};
    p.insert(p.end(), params_.begin(), params_.end());
    return p;
}

std::optional<qint64> Recordset::keyStep(qint64 key, int skip, bool forward, bool withRow) const
{
    // With the row: the move reads the row it lands on in the same statement.
    QString sql = QString("SELECT rowid") + (withRow ? ", *" : "") + " FROM " + tableSql_ + " WHERE rowid " +
                  (forward ? ">" : "<") + " ? AND " + keyFilter() + " ORDER BY rowid" + (forward ? "" : " DESC") +
                  " LIMIT 1";
    if (skip > 0) sql += " OFFSET " + QString::number(skip);
    Statement& st = cached(sql);
    Params p{key};
    const Params f = keyFilterParams();
    p.insert(p.end(), f.begin(), f.end());
    st.bindAll(p);
    std::optional<qint64> found;
    if (st.step()) {
        found = st.columnInt64(0);
        if (withRow) {
            fetched_ = st.row();
            fetched_.erase(fetched_.begin());
        }
    }
    st.reset();
    return found;
}

std::optional<qint64> Recordset::keyAfter(qint64 key, int skip) const { return keyStep(key, skip, true, false); }
std::optional<qint64> Recordset::keyBefore(qint64 key, int skip) const { return keyStep(key, skip, false, false); }

void Recordset::stepOn(qint64 from, int skip, bool forward, std::optional<int> pos, At otherwise)
{
    // The neighbour that hasNext() or hasPrevious() found is taken without a search.
    std::optional<qint64> key;
    bool withRow = false;
    if (skip == 0 && at_ == At::Row && !onDeleted_ && from == cur_ && (forward ? nextKey_ : prevKey_)) {
        key = forward ? nextKey_ : prevKey_;
    } else {
        key = keyStep(from, skip, forward, true);
        withRow = true;
    }
    standOn(key, pos, otherwise);
    if (key && withRow) {
        row_ = std::move(fetched_);
        rowLoaded_ = true;
    }
}

bool Recordset::keyInRecordset(qint64 key) const
{
    Statement& st = cached("SELECT 1 FROM " + tableSql_ + " WHERE rowid = ? AND " + keyFilter());
    Params p{key};
    const Params f = keyFilterParams();
    p.insert(p.end(), f.begin(), f.end());
    st.bindAll(p);
    const bool found = st.step();
    st.reset();
    return found;
}

std::optional<qint64> Recordset::keyAtPosition(int pos) const
{
    if (pos < 0 || (kcount_ && pos >= *kcount_)) return std::nullopt;
    // Steps from the nearest row whose position is known: the first, the last (when
    // the rows were counted), the current one or the one read last by position (a
    // grid reads rows in turn). The table is never counted for a move.
    struct From {
        qint64 key;
        int pos;
    };
    std::vector<From> from{{kBeforeAll, -1}};
    if (kcount_) from.push_back({kAfterAll, *kcount_});
    if (at_ == At::Row && !onDeleted_ && kpos_) from.push_back({cur_, *kpos_});
    if (anchorPos_ >= 0) from.push_back({anchorKey_, anchorPos_});
    const From* best = nullptr;
    for (const From& f : from)
        if (!best || std::abs(f.pos - pos) < std::abs(best->pos - pos)) best = &f;
    const int d = pos - best->pos;
    std::optional<qint64> key = d == 0 ? std::optional<qint64>(best->key)
                                : d > 0 ? keyAfter(best->key, d - 1)
                                        : keyBefore(best->key, -d - 1);
    if (key) {
        anchorKey_ = *key;
        anchorPos_ = pos;
    }
    return key;
}

void Recordset::standOn(std::optional<qint64> key, std::optional<int> pos, At otherwise)
{
    nextKey_.reset();
    prevKey_.reset();
    onDeleted_ = false;
    rowLoaded_ = false;
    if (key) {
        at_ = At::Row;
        cur_ = *key;
        kpos_ = pos;
    } else {
        at_ = otherwise;
        kpos_.reset();
    }
}

std::optional<qint64> Recordset::currentKey() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return std::nullopt;
        return cur_;
    }
    if (endOffset_ >= 0) return tail_[size_t(endOffset_)];
    if (onDeleted_ || !within(pos_)) return std::nullopt;
    return keyAt(pos_);
}

// ---- position ----

bool Recordset::isEmpty() const
{
    if (!keyed_) return keys_.empty() && keyCount() == 0;
    if (!kempty_) kempty_ = !keyAfter(kBeforeAll, 0).has_value();
    return *kempty_;
}

int Recordset::recordCount() const
{
    if (!keyed_) return keyCount();
    if (!kcount_) {
        // A whole table that no other workstation has added to since the open is
        // counted by the database's own count of the table, which reads its
        // narrowest index page by page rather than row by row.
        bool whole = false;
        if (whereSql_.isEmpty() && added_.empty()) {
            Statement& top = cached("SELECT max(rowid) FROM " + tableSql_);
            whole = !top.step() || top.column(0).isNull() || top.columnInt64(0) <= bound_;
            top.reset();
        }
        Statement& st = whole ? cached("SELECT count(*) FROM " + tableSql_)
                              : cached("SELECT count(*) FROM " + tableSql_ + " WHERE " + keyFilter());
        if (!whole) st.bindAll(keyFilterParams());
        kcount_ = st.step() ? int(st.columnInt64(0)) : 0;
        st.reset();
    }
    return *kcount_;
}

int Recordset::knownRecordCount() const
{
    if (!keyed_) return recordCountKnown() ? recordCount() : int(keys_.size());
    if (!kcount_) {
        // The first rows are counted, no further: a short table is then counted whole.
        Statement& st = cached("SELECT count(*) FROM (SELECT 1 FROM " + tableSql_ + " WHERE " + keyFilter() +
                               " LIMIT " + QString::number(endKeys + 1) + ")");
        st.bindAll(keyFilterParams());
        const int first = st.step() ? int(st.columnInt64(0)) : 0;
        st.reset();
        if (first <= endKeys) kcount_ = first;
        else return endKeys;
    }
    return *kcount_;
}

std::optional<int> Recordset::knownPosition() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return std::nullopt;
        return kpos_;
    }
    if (endOffset_ >= 0 || onDeleted_ || pos_ < 0) return std::nullopt;
    if (pos_ < int(keys_.size())) return pos_;
    if ((keysWhole_ || totalKnown_) && within(pos_)) return pos_;
    return std::nullopt;
}

std::vector<qint64> Recordset::keysBeside(qint64 key, int count, bool forward) const
{
    std::vector<qint64> keys;
    if (count <= 0) return keys;
    if (keyed_) {
        Statement& st = cached("SELECT rowid FROM " + tableSql_ + " WHERE rowid " + (forward ? ">" : "<") + " ? AND " +
                               keyFilter() + " ORDER BY rowid" + (forward ? "" : " DESC") + " LIMIT ?");
        Params p{key};
        const Params f = keyFilterParams();
        p.insert(p.end(), f.begin(), f.end());
        p.emplace_back(count);
        st.bindAll(p);
        while (st.step()) keys.push_back(st.columnInt64(0));
        st.reset();
        return keys;
    }
    if (!keysWhole_ && !totalKnown_ && tailRead_) {
        // Beside a row of the last keys, before the rows are counted: the rows after
        // it and those before it that the last keys hold.
        const auto it = std::find(tail_.begin(), tail_.end(), key);
        if (it != tail_.end()) {
            const int at = int(it - tail_.begin());
            if (forward) {
                for (int i = at - 1; i >= 0 && int(keys.size()) < count; --i) keys.push_back(tail_[size_t(i)]);
                return keys;
            }
            if (at + count < int(tail_.size())) {
                keys.assign(tail_.begin() + at + 1, tail_.begin() + at + 1 + count);
                return keys;
            }
        }
    }
    const int at = positionOf(key);
    if (at < 0) return keys;
    for (int i = 1; i <= count; ++i) {
        const int pos = forward ? at + i : at - i;
        if (pos < 0 || !within(pos)) break;
        const std::optional<qint64> k = keyAt(pos);
        if (!k) break;
        keys.push_back(*k);
    }
    return keys;
}

std::vector<Value> Recordset::valuesOfKey(qint64 key) const
{
    if (held_)
        return key >= 1 && key <= qint64(heldRows_.size()) ? heldRow(key) : std::vector<Value>(names_.size());
    copyRestFor(key);
    Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, key);
    std::vector<Value> row = st.step() ? st.row() : std::vector<Value>(names_.size());
    st.reset();
    return row;
}

bool Recordset::onRow() const { return currentKey().has_value(); }

bool Recordset::hasNext() const
{
    if (endOffset_ >= 0) return endOffset_ > 0;
    if (!keyed_) {
        const int next = onDeleted_ ? pos_ : pos_ + 1;
        return next < 0 || within(next);
    }
    switch (at_) {
    case At::Bof: return !isEmpty();
    case At::Eof: return false;
    case At::Row:
        if (onDeleted_) return keyAfter(cur_, 0).has_value();
        if (!nextKey_) nextKey_ = keyAfter(cur_, 0);
        return nextKey_.has_value();
    }
    return false;
}

bool Recordset::hasPrevious() const
{
    if (endOffset_ >= 0 && endOffset_ + 1 < int(tail_.size())) return true;
    settle();
    if (!keyed_) return within(pos_ - 1);
    switch (at_) {
    case At::Bof: return false;
    case At::Eof: return !isEmpty();
    case At::Row:
        if (onDeleted_) return keyBefore(cur_, 0).has_value();
        if (!prevKey_) prevKey_ = keyBefore(cur_, 0);
        return prevKey_.has_value();
    }
    return false;
}

bool Recordset::eof() const
{
    if (endOffset_ >= 0) return false;
    if (keyed_) return at_ == At::Eof || isEmpty();
    return isEmpty() || (pos_ >= 0 && !within(pos_));
}

bool Recordset::bof() const
{
    if (endOffset_ >= 0) return false;
    if (keyed_) return at_ == At::Bof || isEmpty();
    return isEmpty() || pos_ < 0;
}

int Recordset::absolutePosition() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return -1;
        if (!kpos_) {
            // The rows are counted on the shorter side of the current one: a row near
            // the end (a new visit, the last entry) counts the few rows after it.
            const bool fromEnd = kcount_ && bound_ - cur_ < cur_;
            Statement& st = cached("SELECT count(*) FROM " + tableSql_ + " WHERE rowid " + (fromEnd ? ">" : "<") +
                                   " ? AND " + keyFilter());
            Params p{cur_};
            const Params f = keyFilterParams();
            p.insert(p.end(), f.begin(), f.end());
            st.bindAll(p);
            const int counted = st.step() ? int(st.columnInt64(0)) : 0;
            st.reset();
            kpos_ = fromEnd ? *kcount_ - 1 - counted : counted;
        }
        return *kpos_;
    }
    settle();
    if (onDeleted_ || !within(pos_)) return -1;
    return pos_;
}

void Recordset::setAbsolutePosition(int pos)
{
    if (keyed_) {
        if (at_ == At::Row && !onDeleted_ && kpos_ && *kpos_ == pos) {
            rowLoaded_ = false;  // read again
            return;
        }
        const std::optional<qint64> key = keyAtPosition(pos);
        if (!key) throw Error(3001, "Neispravan položaj zapisa.");
        standOn(key, pos, At::Eof);
        return;
    }
    settle();
    if (!within(pos)) throw Error(3001, "Neispravan položaj zapisa.");
    pos_ = pos;
    onDeleted_ = false;
    rowLoaded_ = false;
}

bool Recordset::hasPosition(int pos) const
{
    if (!keyed_) return within(pos);
    return keyAtPosition(pos).has_value();
}

bool Recordset::hasRowAt(int offset) const
{
    if (offset == 0) return onRow();
    settle();
    if (!keyed_) {
        const qint64 p = qint64(pos_) + offset - (onDeleted_ && offset > 0 ? 1 : 0);
        return p >= 0 && p <= std::numeric_limits<int>::max() && within(int(p));
    }
    // On a deleted row the row that followed it is one row after.
    switch (at_) {
    case At::Row:
        if (offset > 0) return keyStep(cur_, offset - 1, true, false).has_value();
        return keyStep(cur_, -offset - 1, false, false).has_value();
    case At::Bof: return offset > 0 && keyStep(kBeforeAll, offset - 1, true, false).has_value();
    case At::Eof: return offset < 0 && keyStep(kAfterAll, -offset - 1, false, false).has_value();
    }
    return false;
}

bool Recordset::isAt(int pos) const
{
    settle();
    if (!keyed_) return !onDeleted_ && pos == pos_ && within(pos);
    if (at_ != At::Row || onDeleted_) return false;
    if (kpos_) return *kpos_ == pos;
    const std::optional<qint64> key = keyAtPosition(pos);
    if (key && *key == cur_) kpos_ = pos;
    return kpos_.has_value();
}

void Recordset::moveFirst()
{
    if (keyed_) {
        stepOn(kBeforeAll, 0, true, 0, At::Eof);
        return;
    }
    endOffset_ = -1;
    pos_ = 0;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveLast()
{
    if (keyed_) {
        std::optional<int> last;
        if (kcount_) last = *kcount_ - 1;
        stepOn(kAfterAll, 0, false, last, At::Eof);
        return;
    }
    if (!keysWhole_ && !totalKnown_ && !reverseOrder_.isEmpty() && (tailRead_ || !databaseChanged())) {
        // The last row is read from the end of the order, the rows not counted.
        if (!tailRead_) {
            Statement st(*db_, keysSql(reverseOrder_) + " LIMIT " + QString::number(endKeys));
            st.bindAll(params_);
            while (st.step()) tail_.push_back(st.columnInt64(0));
            st.reset();
            tailRead_ = true;
        }
        if (!tail_.empty()) {
            endOffset_ = 0;
            onDeleted_ = false;
            rowLoaded_ = false;
            return;
        }
    }
    settle();
    pos_ = keyCount() == 0 ? 0 : keyCount() - 1;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveNext()
{
    if (keyed_) {
        if (at_ == At::Bof) moveFirst();
        else if (at_ == At::Row) move(1);
        rowLoaded_ = false;
        return;
    }
    if (endOffset_ > 0) {
        --endOffset_;
        rowLoaded_ = false;
        return;
    }
    settle();
    if (onDeleted_) onDeleted_ = false;  // the row that followed the deleted one now stands at pos_
    else if (pos_ < 0 || within(pos_)) ++pos_;
    rowLoaded_ = false;
}

void Recordset::movePrevious()
{
    if (keyed_) {
        if (at_ == At::Eof) moveLast();
        else if (at_ == At::Row) move(-1);
        rowLoaded_ = false;
        return;
    }
    if (endOffset_ >= 0 && endOffset_ + 1 < int(tail_.size())) {
        ++endOffset_;
        rowLoaded_ = false;
        return;
    }
    settle();
    onDeleted_ = false;
    if (pos_ >= 0) --pos_;
    rowLoaded_ = false;
}

void Recordset::move(int rows)
{
    if (keyed_) {
        // On a deleted row the row that followed it takes its position.
        std::optional<int> pos;
        switch (at_) {
        case At::Row:
            if (kpos_) pos = *kpos_ + rows - (onDeleted_ && rows > 0 ? 1 : 0);
            if (rows > 0 || (rows == 0 && onDeleted_)) {
                const int skip = onDeleted_ ? std::max(rows - 1, 0) : rows - 1;
                stepOn(cur_, skip, true, pos, At::Eof);
            } else if (rows < 0) {
                stepOn(cur_, -rows - 1, false, pos, At::Bof);
            } else {
                rowLoaded_ = false;
            }
            break;
        case At::Bof:
            if (rows > 0) stepOn(kBeforeAll, rows - 1, true, rows - 1, At::Eof);
            break;
        case At::Eof:
            if (rows < 0) {
                if (kcount_) pos = *kcount_ + rows;
                stepOn(kAfterAll, -rows - 1, false, pos, At::Bof);
            }
            break;
        }
        return;
    }
    settle();
    if (onDeleted_ && rows > 0) --rows;
    onDeleted_ = false;
    long p = long(pos_) + rows;
    pos_ = p >= -1 && p < long(keys_.size()) ? int(p) : int(std::clamp(p, -1L, long(keyCount())));
    rowLoaded_ = false;
}

Bookmark Recordset::bookmark() const
{
    requireRow();
    return *currentKey();
}

int Recordset::positionOf(qint64 key) const
{
    if (!keysWhole_) {
        // The first and the last keys are looked at before all are read.
        if (const auto it = std::find(keys_.begin(), keys_.end(), key); it != keys_.end()) return int(it - keys_.begin());
        readTail();
        if (!keysWhole_) {
            if (const auto it = std::find(tail_.begin(), tail_.end(), key); it != tail_.end())
                return total_ - 1 - int(it - tail_.begin());
            readAllKeys();
        }
    }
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

bool Recordset::hasBookmark(Bookmark b) const
{
    if (keyed_) return keyInRecordset(b);
    return positionOf(b) >= 0;
}

void Recordset::setBookmark(Bookmark b, std::optional<int> knownPos)
{
    if (keyed_) {
        if (!keyInRecordset(b)) throw Error(3159, "Neispravna oznaka zapisa.");
        std::optional<int> pos = knownPos;
        if (at_ == At::Row && !onDeleted_ && cur_ == b && kpos_) pos = kpos_;
        standOn(b, pos, At::Eof);
        return;
    }
    if (endOffset_ >= 0 || (!keysWhole_ && !totalKnown_ && tailRead_ && !keys_.empty() &&
                            std::find(keys_.begin(), keys_.end(), b) == keys_.end())) {
        // A row of the last keys before the rows are counted is stood on from the end.
        if (const auto it = std::find(tail_.begin(), tail_.end(), b); it != tail_.end()) {
            endOffset_ = int(it - tail_.begin());
            onDeleted_ = false;
            rowLoaded_ = false;
            return;
        }
    }
    settle();
    int p = positionOf(b);
    if (p < 0) throw Error(3159, "Neispravna oznaka zapisa.");
    pos_ = p;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::requireRow() const
{
    if (!currentKey()) noCurrentRecord();
}

void Recordset::loadRow() const
{
    if (rowLoaded_) return;
    requireRow();
    if (held_) {
        row_ = heldRow(*currentKey());
        rowLoaded_ = true;
        return;
    }
    copyRestFor(*currentKey());
    if (!rowStmt_) rowStmt_ = std::make_unique<Statement>(*db_, "SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    rowStmt_->reset();
    rowStmt_->bind(1, *currentKey());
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
    auto it = fieldIndex_.constFind(name.toLower());
    if (it != fieldIndex_.cend()) return *it;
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

std::vector<Value> Recordset::valuesAt(int pos) const
{
    std::optional<qint64> key;
    if (keyed_) key = keyAtPosition(pos);
    else key = keyAt(pos);
    if (!key) return {};
    if (held_) return heldRow(*key);
    copyRestFor(*key);
    Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, *key);
    std::vector<Value> row = st.step() ? st.row() : std::vector<Value>(names_.size());
    st.reset();
    return row;
}

namespace {
// Resets a statement however the read that stepped it ends.
struct ResetOnExit {
    Statement& st;
    ~ResetOnExit()
    {
        try {
            st.reset();
        } catch (...) {
        }
    }
};

std::vector<Value> withoutKey(const Statement& st)
{
    std::vector<Value> row = st.row();
    row.erase(row.begin());
    return row;
}

bool hasNumberedParams(const QString& sql)
{
    static const QRegularExpression numbered(R"(\?\d|[:@$][A-Za-z_])");
    return sql.contains(numbered);
}
}  // namespace

void Recordset::readRows(int first, int count, const RowReader& each) const
{
    if (first < 0 || count <= 0) return;
    if (keyed_) {
        const std::optional<qint64> start = keyAtPosition(first);
        if (!start) return;
        // Held here, so that a look-up made by each() cannot drop it from the cache.
        const QString sql = "SELECT rowid, * FROM " + tableSql_ + " WHERE rowid >= ? AND " + keyFilter() + " ORDER BY rowid";
        cached(sql);
        const std::shared_ptr<Statement> st = stmts_.value(sql);
        Params p{*start};
        const Params f = keyFilterParams();
        p.insert(p.end(), f.begin(), f.end());
        st->bindAll(p);
        ResetOnExit done{*st};
        for (int pos = first; pos - first < count && st->step(); ++pos) {
            const qint64 key = st->columnInt64(0);
            std::vector<Value> row = withoutKey(*st);
            // A look-up by position after this read steps on from the row read last.
            anchorKey_ = key;
            anchorPos_ = pos;
            if (!each(pos, key, row)) break;
        }
        return;
    }
    // Rows among the first keys are read without counting the rest.
    int end = 0;
    if (qint64(first) + count <= qint64(keys_.size())) {
        end = first + count;
    } else {
        const int n = keyCount();
        if (first >= n) return;
        end = int(std::min<qint64>(qint64(first) + count, n));
    }
    if (held_) {
        for (int pos = first; pos < end; ++pos) {
            const qint64 key = keys_[size_t(pos)];
            std::vector<Value> row = heldRow(key);
            if (!each(pos, key, row)) break;
        }
        return;
    }
    // Many rows from the first on: all the keys at once rather than from both ends.
    if (end - first > endKeys && first < endKeys) readAllKeys();
    if (const std::optional<qint64> last = keyAt(end - 1)) copyRestFor(*last);
    else return;
    // The rows come from one statement in the recordset's order and are matched to
    // the keys held; a row the statement does not give where it is wanted (written
    // since the open, or added here outside the condition) is read by its key.
    const bool byKey = orderIsRowid_ && keysRise_;
    // In an order of its own the statement sorts the whole list before its first row:
    // it is worth it only for a good part of the list; a screen of a long list is
    // read row by row by key.
    const auto manyOfAll = [&] {
        const qint64 wanted = end - first;
        return recordCountKnown() && wanted * 8 >= keyCount();
    };
    const bool streamed = end - first > 1 && (byKey || (first <= 4 * (end - first) && manyOfAll()));
    std::shared_ptr<Statement> stream;
    if (streamed) {
        const bool withWhere = !whereSql_.isEmpty() && !hasNumberedParams(whereSql_);
        QString sql = "SELECT rowid, * FROM " + tableSql_;
        QStringList conditions;
        if (byKey) conditions << "rowid >= ?";
        if (withWhere) conditions << "(" + whereSql_ + ")";
        if (!conditions.isEmpty()) sql += " WHERE " + conditions.join(" AND ");
        sql += " ORDER BY " + (byKey ? QString("rowid") : orderByKeys_);
        cached(sql);
        stream = stmts_.value(sql);
        Params p;
        if (byKey) p.push_back(*keyAt(first));
        if (withWhere) p.insert(p.end(), params_.begin(), params_.end());
        stream->bindAll(p);
        // In the query's own order the rows before the first are passed over.
        if (!byKey)
            for (int skip = first; skip > 0 && stream->step(); --skip) {
            }
    }
    std::optional<ResetOnExit> done;
    if (stream) done.emplace(ResetOnExit{*stream});
    QHash<qint64, std::vector<Value>> ahead;  // rows the statement gave before they were wanted
    constexpr int maxAhead = 256;
    bool streaming = stream != nullptr;
    for (int pos = first; pos < end; ++pos) {
        const std::optional<qint64> wanted = keyAt(pos);
        if (!wanted) break;
        const qint64 key = *wanted;
        std::vector<Value> row;
        bool found = false;
        if (streaming) {
            if (auto it = ahead.find(key); it != ahead.end()) {
                row = std::move(*it);
                ahead.erase(it);
                found = true;
            }
            while (!found && streaming) {
                if (!stream->step()) {
                    streaming = false;
                    break;
                }
                const qint64 got = stream->columnInt64(0);
                if (got == key) {
                    row = withoutKey(*stream);
                    found = true;
                } else if (!(byKey && got < key)) {
                    ahead.insert(got, withoutKey(*stream));
                    // Far out of step (rows edited into other places since the open):
                    // the rest is read row by row.
                    if (ahead.size() > maxAhead) streaming = false;
                    if (byKey) break;  // the wanted row is not among the statement's
                }
            }
            if (!streaming) ahead.clear();
        }
        if (!found) {
            Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
            st.bind(1, key);
            row = st.step() ? st.row() : std::vector<Value>(names_.size());
            st.reset();
        }
        if (!each(pos, key, row)) break;
    }
}

Value Recordset::lastRowField(int i) const
{
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    if (keyed_) {
        Statement& st = cached("SELECT " + quoteName(names_[size_t(i)]) + " FROM " + tableSql_ + " WHERE " + keyFilter() +
                               " ORDER BY rowid DESC LIMIT 1");
        st.bindAll(keyFilterParams());
        Value v = st.step() ? st.column(0) : Value();
        st.reset();
        return v;
    }
    const std::optional<qint64> last = keyAt(keyCount() - 1);
    if (!last) return {};
    if (held_) return heldRow(*last)[size_t(i)];
    copyRestFor(*last);
    Statement& st = cached("SELECT " + quoteName(names_[size_t(i)]) + " FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, *last);
    Value v = st.step() ? st.column(0) : Value();
    st.reset();
    return v;
}

// ---- finds ----

std::optional<int> Recordset::scan(const QString& criterion, const Params& params, int from, int step)
{
    if (!within(from)) return std::nullopt;
    // A criterion is SQL over the rows: they are found in the private table.
    materialize();
    copyRest();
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
    if (matching.size() < 256) {
        // A few matches (a look-up by a number): their positions, not a walk over
        // every key from the current row on. A single match is looked for in the
        // keys as they stand, without building their map.
        std::optional<int> best;
        for (qint64 key : matching) {
            int p = -1;
            if (matching.size() <= 4 && keysWhole_ && !keysRise_ && !mapValid_) {
                const auto it = std::find(keys_.begin(), keys_.end(), key);
                if (it != keys_.end()) p = int(it - keys_.begin());
            } else {
                p = positionOf(key);
            }
            if (p < 0 || (step > 0 ? p < from : p > from)) continue;
            if (!best || (step > 0 ? p < *best : p > *best)) best = p;
        }
        return best;
    }
    readAllKeys();
    for (int i = from; i >= 0 && i < int(keys_.size()); i += step)
        if (matching.count(keys_[size_t(i)])) return i;
    return std::nullopt;
}

std::optional<qint64> Recordset::keyFind(const QString& criterion, const Params& params, qint64 from, bool forward)
{
    const QString sql = "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ") AND " + keyFilter() +
                        (forward ? " AND rowid > ? ORDER BY rowid LIMIT 1" : " AND rowid < ? ORDER BY rowid DESC LIMIT 1");
    Statement& st = cached(sql);
    Params all = params;
    const Params f = keyFilterParams();
    all.insert(all.end(), f.begin(), f.end());
    all.push_back(from);
    st.bindAll(all);
    std::optional<qint64> found;
    if (st.step()) found = st.columnInt64(0);
    st.reset();
    return found;
}

bool Recordset::landOnKey(std::optional<qint64> found)
{
    noMatch_ = !found;
    if (found) standOn(found, std::nullopt, At::Eof);
    return !noMatch_;
}

bool Recordset::land(std::optional<int> found)
{
    noMatch_ = !found;
    if (found) setAbsolutePosition(*found);
    return !noMatch_;
}

bool Recordset::findFirst(const QString& criterion, const Params& params)
{
    if (keyed_) return landOnKey(keyFind(criterion, params, kBeforeAll, true));
    settle();
    return land(scan(criterion, params, 0, 1));
}

bool Recordset::findLast(const QString& criterion, const Params& params)
{
    if (keyed_) return landOnKey(keyFind(criterion, params, kAfterAll, false));
    settle();
    return land(scan(criterion, params, keyCount() - 1, -1));
}

bool Recordset::findNext(const QString& criterion, const Params& params)
{
    if (keyed_) {
        if (at_ == At::Eof) return landOnKey(std::nullopt);
        return landOnKey(keyFind(criterion, params, at_ == At::Bof ? kBeforeAll : cur_, true));
    }
    settle();
    int from = onDeleted_ ? pos_ : pos_ + 1;
    if (pos_ < 0) from = 0;
    return land(scan(criterion, params, from, 1));
}

bool Recordset::findPrevious(const QString& criterion, const Params& params)
{
    if (keyed_) {
        if (at_ == At::Bof) return landOnKey(std::nullopt);
        return landOnKey(keyFind(criterion, params, at_ == At::Eof ? kAfterAll : cur_, false));
    }
    settle();
    int from = pos_ - 1;
    if (pos_ >= 0 && !within(pos_)) from = keyCount() - 1;
    return land(scan(criterion, params, from, -1));
}

// ---- editing ----

void Recordset::addNew()
{
    requireUpdatable();
    settle();
    mode_ = EditMode::Add;
    pending_.assign(names_.size(), Value());
    changed_.assign(names_.size(), false);
}

void Recordset::edit()
{
    requireUpdatable();
    settle();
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
        // The keys held in memory follow the rows added here: all of them.
        if (!keyed_) readAllKeys();
        QString sql = "INSERT INTO " + tableSql_;
        if (cols.isEmpty()) sql += " DEFAULT VALUES";
        else sql += " (" + cols.join(',') + ") VALUES (" + QStringList(cols.size(), "?").join(',') + ")";
        Statement& ins = cached(sql);
        ins.bindAll(vals);
        ins.step();
        ins.reset();
        qint64 key = db_->lastInsertRowId();
        if (keyed_) {
            keepInRecordset(key);
            bound_ = std::max(bound_, key);
            if (kcount_) ++*kcount_;
            kempty_ = false;
            if (at_ == At::Row && key < cur_) kpos_.reset();
            anchorPos_ = -1;
            nextKey_.reset();
            prevKey_.reset();
        } else {
            if (!keys_.empty() && key <= keys_.back()) keysRise_ = false;
            keys_.push_back(key);
            mapValid_ = false;
        }
        lastModified_ = key;
    } else {
        const qint64 key = *currentKey();
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + " = ?";
            vals.push_back(key);
            Statement& upd = cached("UPDATE " + tableSql_ + " SET " + sets.join(',') + " WHERE rowid = ?");
            upd.bindAll(vals);
            upd.step();
            upd.reset();
            // An edited row stays in the recordset until requery, whatever its new values.
            if (keyed_) keepInRecordset(key);
        }
        lastModified_ = key;
    }
    mode_ = EditMode::None;
    rowLoaded_ = false;
}

void Recordset::keepInRecordset(qint64 key)
{
    if (whereSql_.isEmpty() || std::find(added_.begin(), added_.end(), key) != added_.end()) return;
    Statement& st = cached("SELECT 1 FROM " + tableSql_ + " WHERE rowid = ? AND (" + whereSql_ + ")");
    Params p{key};
    p.insert(p.end(), params_.begin(), params_.end());
    st.bindAll(p);
    const bool meets = st.step();
    st.reset();
    if (!meets) added_.push_back(key);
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
    settle();
    requireRow();
    // The keys held in memory follow the rows deleted and added here: all of them.
    if (!keyed_) readAllKeys();
    const qint64 key = *currentKey();
    Statement& del = cached("DELETE FROM " + tableSql_ + " WHERE rowid = ?");
    del.bind(1, key);
    del.step();
    del.reset();
    if (keyed_) {
        if (kcount_) --*kcount_;
        kempty_.reset();
        anchorPos_ = -1;
        nextKey_.reset();
        prevKey_.reset();
    } else {
        keys_.erase(keys_.begin() + pos_);
        mapValid_ = false;
    }
    onDeleted_ = true;
    rowLoaded_ = false;
}

void Recordset::requery()
{
    settle();
    const std::optional<qint64> current = currentKey();
    if (held_) {
        // A held query is read again into memory (or its table, if it grew long).
        readHeld();
    } else if (!tempTable_.isEmpty()) {
        rowStmt_.reset();
        stmts_.clear();
        db_->exec("DELETE FROM temp." + tempTable_);
        // The rows of a read-only query are read again from its source (in pages:
        // by open()).
        if (copy_ == Copy::AtOnce) db_->exec(fillSql_, sourceParams_);
    }
    open();
    if (keyed_) {
        if (current && keyInRecordset(*current)) standOn(current, std::nullopt, At::Eof);
        return;
    }
    if (current) {
        int p = positionOf(*current);
        if (p >= 0) pos_ = p;
    }
}


}  // namespace db
