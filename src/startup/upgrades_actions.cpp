#include "startup/upgrades_internal.h"

#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "startup/localsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace startup::upgrade_detail {

// Tables whose copy gets a unique primary key on ID.
const QSet<QString>& keyedById()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* n :
             {"IO_Autorizacija", "IO_DohvatiOthers", "IO_O_Autorizacija", "IO_O_DohvatiOthers",
              "IO_O_DohvatiOthers_Police", "IO_O_Storno", "IO_Storno", "HZZOOrtoPomagala", "HZZO_O_OrtoPomagala",
              "ClientMessage", "ClientMessageAttachment", "KomunikacijskaPoruka", "KomunikacijskaPorukaData",
              "KomunikacijskaPorukaDodatniPodaci", "KomunikacijskaPorukaPostupci",
              "KomunikacijskaPorukaPostupciEntiteti", "KomunikacijskaPorukaPrimatelji", "SkupniPostupci", "Ladice",
              "HZZOInfoGlavarina", "ProtSkupRacuni", "ProtSkupRacuni2", "ProtSkupRacuni3", "ProtRadDTP", "DTP",
              "ProtFaze", "StatusHZZO", "IzvanstandPostupci", "Recepti", "HZZO_O_InfoOPacijentu",
              "HZZO_O_InfoOPacijentuLijecnici", "HZZO_O_InfoOPacijentuOsnovno", "HZZOInfoOPacijentu"})
            s.insert(QString::fromLatin1(n).toLower());
        return s;
    }();
    return names;
}

QString q(const QString& name) { return db::quoteName(name); }
QString qualified(const QString& schema, const QString& table) { return q(schema) + '.' + q(table); }

bool hasTableIn(db::Database& d, const QString& schema, const QString& table)
{
    return !d.scalar("SELECT 1 FROM " + q(schema) + ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                     {table})
                .isNull();
}

bool hasIndexIn(db::Database& d, const QString& schema, const QString& index)
{
    return !d.scalar("SELECT 1 FROM " + q(schema) + ".sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE",
                     {index})
                .isNull();
}

// An index name of the schema that no index has yet.
QString freeIndexName(db::Database& d, const QString& schema, const QString& base)
{
    QString name = base;
    for (int n = 2; hasIndexIn(d, schema, name); ++n)
        name = base + QString::number(n);
    return name;
}

// The copy itself, on one connection to which both files are attached (or main).
void copyTable(db::Database& d, const QString& from, const QString& table, const QString& to)
{
    if (hasTableIn(d, to, table))
        throw db::Error(1, QStringLiteral("Tablica %1 već postoji.").arg(table));
    const auto cols = d.rows("SELECT name, type, dflt_value, pk FROM pragma_table_info(?, ?)", {table, from});
    if (cols.empty())
        throw db::Error(1, QStringLiteral("U nadogradnji nema tablice %1.").arg(table));
    const QString createText =
        d.scalar("SELECT sql FROM " + q(from) + ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                 {table})
            .toString();
    const bool autoNumbered = createText.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    const bool idKey = keyedById().contains(table.toLower());
    QString keyColumn;
    if (idKey)
        keyColumn = QStringLiteral("ID");
    else if (table.compare(QLatin1String("Stomatolozi"), Qt::CaseInsensitive) == 0)
        keyColumn = QStringLiteral("SifraDr");

    QStringList defs, names;
    bool keyIsRowid = false;
    for (const auto& c : cols) {
        db::ColumnInfo info = db::columnInfoFromDeclared(c[0].toString(), c[1].toString(), c[2].toString());
        const bool isKey = !keyColumn.isEmpty() && info.name.compare(keyColumn, Qt::CaseInsensitive) == 0;
        const bool wholeNumber = info.type == db::ColType::Long || info.type == db::ColType::Integer ||
                                 info.type == db::ColType::Byte;
        // A whole-number key becomes the row's own number: unique, and handed out to
        // rows added later, as the old autonumber was.
        if ((c[3].toInt() == 1 && autoNumbered && wholeNumber) || (isKey && wholeNumber)) {
            info.type = db::ColType::Counter;
            info.defaultSql.clear();
            keyIsRowid = keyIsRowid || isKey;
        }
        QString def = q(info.name) + ' ' + db::sqlTypeOf(info);
        if (!info.defaultSql.isEmpty())
            def += " DEFAULT " + info.defaultSql;
        defs << def;
        names << q(info.name);
    }
    d.exec("CREATE TABLE " + qualified(to, table) + " (" + defs.join(", ") + ")");
    d.exec("INSERT INTO " + qualified(to, table) + " (" + names.join(", ") + ") SELECT " + names.join(", ") +
           " FROM " + qualified(from, table));
    if (!keyColumn.isEmpty() && !keyIsRowid) {
        bool present = false;
        for (const auto& c : cols)
            present = present || c[0].toString().compare(keyColumn, Qt::CaseInsensitive) == 0;
        if (present)
            d.exec("CREATE UNIQUE INDEX " + qualified(to, freeIndexName(d, to, table + '_' + keyColumn)) + " ON " +
                   q(table) + " (" + q(keyColumn) + ")");
    }
}

void requireFile(const QString& file)
{
    if (!QFileInfo::exists(file))
        throw UpgradeFailure(QStringLiteral("Nema datoteke %1.").arg(file));
}

// ---- the actions the steps are made of ----

void exec(const QString& file, const QString& sql, const db::Params& params)
{
    db::Database d(file);
    d.exec(sql, params);
}

// Adds a column at the end of the table; a column that the start-up's table check
// already added is left as it is.
void addColumn(const QString& file, const QString& table, const db::ColumnInfo& column)
{
    db::Database d(file);
    if (!d.hasTable(table))
        throw UpgradeFailure(QStringLiteral("U bazi %1 nema tablice %2.").arg(file, table));
    for (const db::ColumnInfo& c : d.columns(table))
        if (c.name.compare(column.name, Qt::CaseInsensitive) == 0)
            return;
    d.addColumn(table, column);
}

db::ColumnInfo textColumn(const QString& name, int size) { return {name, db::ColType::Text, size, {}}; }

// Gives a column another type: the table is made again with its columns in the
// same order, its rows and its indexes.
void alterColumn(const QString& file, const QString& table, const db::ColumnInfo& changed)
{
    db::Database d(file);
    if (!d.hasTable(table))
        throw UpgradeFailure(QStringLiteral("U bazi %1 nema tablice %2.").arg(file, table));
    auto cols = d.columns(table);
    bool found = false;
    for (db::ColumnInfo& c : cols) {
        if (c.name.compare(changed.name, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (c.type == changed.type && c.size == changed.size)
            return;
        c.type = changed.type;
        c.size = changed.size;
    }
    if (!found)
        throw UpgradeFailure(QStringLiteral("U tablici %1 nema stupca %2.").arg(table, changed.name));
    db::Transaction tx(d);
    QStringList indexes;
    for (const auto& r : d.rows("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                                "AND sql IS NOT NULL",
                                {table}))
        indexes << r[0].toString();
    const QString temp = table + QStringLiteral("_novi");
    QStringList defs, names;
    for (const db::ColumnInfo& c : cols) {
        QString def = q(c.name) + ' ' + db::sqlTypeOf(c);
        if (!c.defaultSql.isEmpty())
            def += " DEFAULT " + c.defaultSql;
        defs << def;
        names << q(c.name);
    }
    d.exec("DROP TABLE IF EXISTS " + q(temp));
    d.exec("CREATE TABLE " + q(temp) + " (" + defs.join(", ") + ")");
    d.exec("INSERT INTO " + q(temp) + " (" + names.join(", ") + ") SELECT " + names.join(", ") + " FROM " + q(table));
    d.exec("DROP TABLE " + q(table));
    d.exec("ALTER TABLE " + q(temp) + " RENAME TO " + q(table));
    for (const QString& sql : indexes)
        d.exec(sql);
    tx.commit();
}

void dropTable(const QString& file, const QString& table)
{
    exec(file, "DROP TABLE IF EXISTS " + q(table));
}

// A step's copy of a shipped table. The table it ships takes the place of one of the
// same name, in one transaction: the start-up makes the declared tables before the
// upgrades run, and a step cut short after its copy finds its own table again.
void copyIn(const QString& source, const QString& table, const QString& target)
{
    requireFile(source);
    db::Database d(target);
    d.attach(source, QStringLiteral("upg"));
    {
        db::Transaction tx(d);
        if (hasTableIn(d, QStringLiteral("main"), table))
            d.exec("DROP TABLE " + qualified(QStringLiteral("main"), table));
        copyTable(d, QStringLiteral("upg"), table, QStringLiteral("main"));
        tx.commit();
    }
    d.detach(QStringLiteral("upg"));
}

void setIzlaz(int value) { exec(kovraDb, QStringLiteral("UPDATE Prilagodba SET izlaz = ?"), {value}); }

// The address of a service of the national network in the companion's settings;
// with no host set, the address the companion holds stays.
void setServiceAddress(const QString& column, const char* hostKey, const QString& portAndPath)
{
    const QString host = localSetting(QString::fromLatin1(hostKey)).trimmed();
    if (host.isEmpty())
        return;
    exec(kovraDb, "UPDATE KovragentSvojstva SET " + q(column) + " = ?",
         {QStringLiteral("https://") + host + portAndPath});
}

// The companion program's files are copied into its folder where this installation
// holds them; the companion installed on its own brings its files itself.
void copyCompanionFile(const QString& file, const QString& as)
{
    if (!QFileInfo::exists(file))
        return;
    if (!paths::ensureFolder(QStringLiteral("release")))
        throw UpgradeFailure(QStringLiteral("Nije moguće napraviti mapu release."));
    const QString target = QStringLiteral("release/") + as;
    QFile::remove(target);
    if (!QFile::copy(file, target))
        throw UpgradeFailure(QStringLiteral("Datoteku %1 nije moguće kopirati u mapu release.").arg(file));
}

void copyCompanionFiles(const QStringList& files)
{
    for (const QString& f : files)
        copyCompanionFile(f, f);
}

void msg(const char* text) { ui::msg(QString::fromUtf8(text)); }

void askForCompanionExit()
{
    msg("Molim kliknite OK za nadogradnju Ericssonove integracijske komponente!");
    msg("Pričekajte par sekundi (dok nestane crveni križić dolje desno) pa kliknite OK za nastavak nadogradnje "
        "programa!");
}

}  // namespace startup::upgrade_detail
