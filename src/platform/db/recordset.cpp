#include "platform/db/recordset_internal.h"

#include "platform/db/sqliteapi.h"

#include <QRegularExpression>
#include <mutex>
#include <numeric>

namespace db {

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
}  // namespace

Statement& cachedStatement(QHash<QString, std::shared_ptr<Statement>>& cache, Database& db, const QString& sql)
{
    auto it = cache.find(sql);
    if (it == cache.end()) {
        if (cache.size() > 64) cache.clear();
        it = cache.insert(sql, std::make_shared<Statement>(db, sql));
    }
    (*it)->reset();
    return **it;
}

Statement& StatementCache::get(const QString& sql) { return cachedStatement(stmts_, *db_, sql); }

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

}  // namespace db
