#include "platform/db/recordset_internal.h"

#include <QSet>
#include <cmath>

namespace db {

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

namespace {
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

}  // namespace db
