/*
 * Keeps table declarations in one static list and turns them into databases. declare() adds or
 * replaces entries. ensureDatabase() then creates each missing table with its indexes and seed
 * rows, or gives an existing table its missing columns and indexes, so declarations must be made
 * before it runs. loadRows() inserts the rows of a tab-separated data file and is what demoRows()
 * seeds call.
 */
#include "platform/schema/schema.h"

#include "platform/textfile.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace schema {

namespace {
std::vector<Table>& registry()
{
    static std::vector<Table> r;
    return r;
}

db::ColumnInfo info(const Column& c) { return {c.name, c.type, c.size, c.defaultSql}; }

// A field that is exactly "\N" is Null. Otherwise \t, \n and \r become control characters, and a
// backslash before any other character keeps just that character, so a doubled backslash gives
// one. A trailing backslash stays.
QString unescape(const QString& field, bool* isNull)
{
    *isNull = field == "\\N";
    if (*isNull || !field.contains('\\')) return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        QChar c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            QChar n = field[++i];
            out += n == 't' ? QChar('\t') : n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void declare(Table t)
{
    for (Table& existing : registry())
        if (existing.database.compare(t.database, Qt::CaseInsensitive) == 0 &&
            existing.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            // The replacement keeps the old entry's position, so tables() and databases() stay in
            // first-declared order.
            existing = std::move(t);
            return;
        }
    registry().push_back(std::move(t));
}

const std::vector<Table>& tables() { return registry(); }

const Table* find(const QString& database, const QString& name)
{
    for (const Table& t : registry())
        if (t.database.compare(database, Qt::CaseInsensitive) == 0 && t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList databases()
{
    QStringList out;
    for (const Table& t : registry())
        if (!out.contains(t.database, Qt::CaseInsensitive)) out << t.database;
    return out;
}

void clear() { registry().clear(); }

QString createSql(const Table& t)
{
    QStringList cols;
    for (const Column& c : t.columns) {
        // Columns are written in declaration order, which fixes their positions; e.g.
        // yesno("Paid") gets " DEFAULT 0".
        QString def = db::quoteName(c.name) + ' ' + db::sqlTypeOf(info(c));
        if (!c.defaultSql.isEmpty()) def += " DEFAULT " + c.defaultSql;
        cols << def;
    }
    return "CREATE TABLE " + db::quoteName(t.name) + " (" + cols.join(", ") + ")";
}

void ensureDatabase(const QString& database, const QString& fileName, bool withLists)
{
    db::Database d(fileName.isEmpty() ? database : fileName, db::Database::Mode::Create);
    for (const Table& t : registry()) {
        if (t.database.compare(database, Qt::CaseInsensitive) != 0) continue;
        if (!d.hasTable(t.name)) {
            // A new table is created, indexed and seeded in one transaction, which is committed
            // only after all three ran.
            db::Transaction tx(d);
            d.exec(createSql(t));
            for (const QString& idx : t.indexSql) d.exec(idx);
            // The table is seeded unless it is a reference list and withLists is false; such a
            // table is created empty.
            if (t.seed && (withLists || !t.referenceList)) t.seed(d);
            tx.commit();
            continue;
        }
        // A table from an older installation gets the declared columns it lacks, at its end.
        QSet<QString> have;
        // Column names are compared in lower case.
        for (const db::ColumnInfo& c : d.columns(t.name)) have.insert(c.name.toLower());
        for (const Column& c : t.columns)
            if (!have.contains(c.name.toLower())) d.addColumn(t.name, info(c));
        // ... and the declared indexes it lacks, so that look-ups added later are fast
        // there too. A unique index that the old rows break is left out.
        static const QRegularExpression named(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\S+)\\s+ON\\s+([^\\s(]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const QString& idx : t.indexSql) {
            const QRegularExpressionMatch m = named.match(idx);
            // Group 2 is the index name and group 3 its table; a statement the pattern does not
            // match is skipped for existing tables.
            if (!m.hasMatch()) continue;
            // An index of this name left on another table (a backup that took the
            // table's indexes along when it was renamed) is moved to its own table.
            const db::Value on = d.scalar(
                QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                {m.captured(2)});
            QString target = m.captured(3);
            target.remove(QLatin1Char('"'));
            // Quotes were stripped so a quoted table name matches tbl_name; an index already on
            // this table is left as it is.
            if (!on.isNull() && on.toString().compare(target, Qt::CaseInsensitive) == 0) continue;
            try {
                // Only an index of this name that sits on another table is dropped before it is
                // created here.
                if (!on.isNull()) d.exec(QStringLiteral("DROP INDEX ") + m.captured(2));
                d.exec(idx);
            } catch (const db::Error& e) {
                // A failing index is only logged; the remaining indexes and tables are still
                // processed.
                qWarning("Index not made on %s: %s", qPrintable(t.name), qPrintable(e.message()));
            }
        }
    }
}

void ensureAll()
{
    for (const QString& database : databases()) ensureDatabase(database);
}

std::function<void(db::Database&)> demoRows(const QString& table, const QString& file)
{
    return [table, file](db::Database& d) {
        const QString path = QStringLiteral(":/data/demo/") + file;
        if (!QFileInfo::exists(path)) {
            qWarning("Demo data %s not found; table %s stays empty", qPrintable(path), qPrintable(table));
            return;
        }
        loadRows(d, table, path);
    };
}

void loadRows(db::Database& d, const QString& table, const QString& dataFile)
{
    const auto lines = textfile::readLines(dataFile, textfile::Encoding::Utf8);
    if (!lines) throw db::Error(14, "Nije moguće otvoriti datoteku podataka " + dataFile);
    const QStringList cols = lines->value(0).split('\t');
    QStringList q;
    for (const QString& c : cols) q << db::quoteName(c);
    db::Statement st(d, "INSERT INTO " + db::quoteName(table) + " (" + q.join(',') + ") VALUES (" +
                            QStringList(cols.size(), "?").join(',') + ")");
    for (qsizetype n = 1; n < lines->size(); ++n) {
        const QString& line = lines->at(n);
        if (line.isEmpty()) continue;
        const QStringList fields = line.split('\t');
        // The one prepared insert is reused for each row.
        st.reset();
        for (int i = 0; i < cols.size(); ++i) {
            // A row with fewer fields than columns binds Null to the rest, e.g. "A1" under the
            // header "Code\tName" leaves Name Null; extra fields are ignored.
            bool isNull = i >= fields.size();
            QString v = isNull ? QString() : unescape(fields[i], &isNull);
            st.bind(i + 1, isNull ? db::Value() : db::Value(v));
        }
        st.step();
    }
}

}  // namespace schema
