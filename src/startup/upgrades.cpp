#include "startup/upgrades.h"

#include "core/drawers/drawers.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "startup/localsettings.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProgressDialog>
#include <QSet>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace startup {

namespace {

const QString pelkoDb = QStringLiteral("Pelko.mdb");
const QString listaDb = QStringLiteral("Lista.mdb");
const QString kovraDb = QStringLiteral("kovradb.mdb");
const QString drugListFile = QStringLiteral("upg270717.mdb");

// A step that cannot be done; the text says why, in the user's words.
class UpgradeFailure : public std::runtime_error {
public:
    explicit UpgradeFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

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

void exec(const QString& file, const QString& sql, const db::Params& params = {})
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

const char* const upgradeDone = "Nadogradnja je završena. Kliknite OK za nastavak rada!";

// ---- the drug-list replacement ----

QLabel* startWaitLabel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("start"))
            return w->findChild<QLabel*>(QStringLiteral("Label5(3)"));
    return nullptr;
}

void showWaitLabel(QLabel* label, bool on)
{
    if (!label)
        return;
    label->setVisible(on);
    if (on) {
        label->setText(QStringLiteral("Nadogradnja liste lijekova u tijeku, molim pričekajte..."));
        label->repaint();
        label->window()->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Carries the previous drugs over into the new Recepti: a code the new list lacks
// is added with the backup's fields 1 to 5, 7, 8 and 10; a code it has keeps the
// practice's BrPak, s and d. Both tables are read in code order, so the search
// looks from the start in the first half of the backup and from the end after.
void mergeBackup(db::Database& d, const QString& backup)
{
    const auto newCols = d.columns(QStringLiteral("Recepti"));
    const auto oldCols = d.columns(backup);
    auto indexOf = [](const std::vector<db::ColumnInfo>& cols, const QString& name) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    if (indexOf(oldCols, QStringLiteral("Sifra")) < 0 || indexOf(newCols, QStringLiteral("Sifra")) < 0)
        throw UpgradeFailure(QStringLiteral("Tablica Recepti nema stupca Sifra."));

    QStringList carriedNames;
    std::vector<int> carried;
    for (int p : {1, 2, 3, 4, 5, 7, 8, 10})
        if (p < int(oldCols.size()) && p < int(newCols.size())) {
            carried.push_back(p);
            carriedNames << q(newCols[size_t(p)].name);
        }
    QStringList keptSet;
    std::vector<int> keptFrom;
    for (const char* n : {"BrPak", "s", "d"}) {
        const int o = indexOf(oldCols, QString::fromLatin1(n));
        if (o >= 0 && indexOf(newCols, QString::fromLatin1(n)) >= 0) {
            keptFrom.push_back(o);
            keptSet << q(QString::fromLatin1(n)) + " = ?";
        }
    }

    const QString searchIndex = freeIndexName(d, QStringLiteral("main"), QStringLiteral("Recepti_Sifra_zamjena"));
    d.exec("CREATE INDEX " + q(searchIndex) + " ON Recepti (Sifra)");
    const int total = d.scalar("SELECT COUNT(*) FROM " + q(backup)).toInt();
    db::Statement first(d, "SELECT rowid FROM Recepti WHERE Sifra = ? ORDER BY rowid LIMIT 1");
    db::Statement last(d, "SELECT rowid FROM Recepti WHERE Sifra = ? ORDER BY rowid DESC LIMIT 1");
    db::Statement add(d, carried.empty() ? QStringLiteral("INSERT INTO Recepti DEFAULT VALUES")
                                         : "INSERT INTO Recepti (" + carriedNames.join(", ") + ") VALUES (" +
                                               QStringList(carriedNames.size(), QStringLiteral("?")).join(", ") + ")");
    std::unique_ptr<db::Statement> keep;
    if (!keptSet.isEmpty())
        keep = std::make_unique<db::Statement>(d, "UPDATE Recepti SET " + keptSet.join(", ") + " WHERE rowid = ?");
    const int sifra = indexOf(oldCols, QStringLiteral("Sifra"));
    db::Statement walk(d, "SELECT * FROM " + q(backup) + " ORDER BY Sifra, rowid");
    for (int n = 0; walk.step(); ++n) {
        const std::vector<db::Value> row = walk.row();
        db::Statement& find = double(n) / double(total) < 0.5 ? first : last;
        find.reset();
        find.bind(1, row[size_t(sifra)].toString());
        if (!find.step()) {
            add.reset();
            for (size_t i = 0; i < carried.size(); ++i)
                add.bind(int(i) + 1, row[size_t(carried[i])]);
            add.step();
            continue;
        }
        const qint64 target = find.columnInt64(0);
        if (!keep)
            continue;
        keep->reset();
        for (size_t i = 0; i < keptFrom.size(); ++i)
            keep->bind(int(i) + 1, row[size_t(keptFrom[i])]);
        keep->bind(int(keptFrom.size()) + 1, target);
        keep->step();
    }
    first.reset();
    last.reset();
    d.exec("DROP INDEX " + q(searchIndex));
}

// True when `lista` holds exactly the table of `upg` of that name.
bool sameTable(db::Database& d, const QString& table)
{
    if (!hasTableIn(d, QStringLiteral("lista"), table) || !hasTableIn(d, QStringLiteral("upg"), table))
        return false;
    try {
        const QString a = qualified(QStringLiteral("upg"), table), b = qualified(QStringLiteral("lista"), table);
        return d.scalar("SELECT COUNT(*) FROM " + a).toInt() == d.scalar("SELECT COUNT(*) FROM " + b).toInt() &&
               d.scalar("SELECT COUNT(*) FROM (SELECT * FROM " + a + " EXCEPT SELECT * FROM " + b + ")").toInt() == 0 &&
               d.scalar("SELECT COUNT(*) FROM (SELECT * FROM " + b + " EXCEPT SELECT * FROM " + a + ")").toInt() == 0;
    } catch (const db::Error&) {
        return false;  // other columns: not the shipped table
    }
}

// The replacement with this very file is already done: the shipped lists stand in
// Lista.mdb, the backup of the practice's drugs exists, and every shipped drug is in
// the practice's table.
bool drugListInPlace(db::Database& d)
{
    if (!hasTableIn(d, QStringLiteral("main"), QStringLiteral("Recepti270717")) ||
        !hasTableIn(d, QStringLiteral("main"), QStringLiteral("Recepti")) || !sameTable(d, QStringLiteral("Lista")) ||
        !sameTable(d, QStringLiteral("Indikacije")))
        return false;
    try {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM upg.Recepti WHERE Sifra IS NOT NULL AND Sifra NOT IN "
                                       "(SELECT Sifra FROM main.Recepti WHERE Sifra IS NOT NULL)"))
                   .toInt() == 0;
    } catch (const db::Error&) {
        return false;
    }
}

// The replacement's database work, all in one transaction over the three files, so
// that a failure leaves the old lists whole.
// The files the replacement needs and the shipped file's tables, checked before
// the user is asked to begin.
void checkDrugListFiles()
{
    requireFile(drugListFile);
    requireFile(listaDb);
    db::Database shipped(drugListFile, db::Database::Mode::ReadOnly);
    for (const char* t : {"Lista", "Indikacije", "Recepti"})
        if (!shipped.hasTable(QString::fromLatin1(t)))
            throw UpgradeFailure(QStringLiteral("U datoteci %1 nema tablice %2.").arg(drugListFile, t));
}

void swapDrugLists()
{
    checkDrugListFiles();
    db::Database d(pelkoDb);
    d.attach(listaDb, QStringLiteral("lista"));
    d.attach(drugListFile, QStringLiteral("upg"));
    if (drugListInPlace(d)) {
        // Done by a run that ended before its marker: doing it again would only put
        // the merged table in place of the practice's backup.
        d.detach(QStringLiteral("upg"));
        d.detach(QStringLiteral("lista"));
        return;
    }
    {
        db::Transaction tx(d);
        d.exec(QStringLiteral("DROP TABLE IF EXISTS lista.Lista"));
        d.exec(QStringLiteral("DROP TABLE IF EXISTS lista.Indikacije"));
        copyTable(d, QStringLiteral("upg"), QStringLiteral("Lista"), QStringLiteral("lista"));
        copyTable(d, QStringLiteral("upg"), QStringLiteral("Indikacije"), QStringLiteral("lista"));
        const QString backup = QStringLiteral("Recepti270717");
        // A backup of an earlier replacement is kept under a name of its own.
        if (hasTableIn(d, QStringLiteral("main"), backup)) {
            QString older;
            for (int n = 2; older.isEmpty() || hasTableIn(d, QStringLiteral("main"), older); ++n)
                older = backup + '_' + QString::number(n);
            d.exec("ALTER TABLE " + q(backup) + " RENAME TO " + q(older));
        }
        const bool hadRecepti = hasTableIn(d, QStringLiteral("main"), QStringLiteral("Recepti"));
        // A renamed table takes its indexes along: the practice's drug table keeps
        // its look-ups (the finds, the window's lists) only when they are moved from
        // the backup to the new table, under the same names.
        std::vector<std::pair<QString, QString>> indexes;
        if (hadRecepti) {
            for (const auto& r : d.rows(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' "
                                                       "AND tbl_name = 'Recepti' COLLATE NOCASE AND sql IS NOT NULL")))
                indexes.emplace_back(r[0].toString(), r[1].toString());
            d.exec("ALTER TABLE Recepti RENAME TO " + q(backup));
        }
        copyTable(d, QStringLiteral("upg"), QStringLiteral("Recepti"), QStringLiteral("main"));
        if (hadRecepti)
            mergeBackup(d, backup);
        for (const auto& [name, sql] : indexes) {
            d.exec("DROP INDEX main." + q(name));
            d.exec(sql);
        }
        tx.commit();
    }
    d.detach(QStringLiteral("upg"));
    d.detach(QStringLiteral("lista"));
}

void replaceDrugListAt(const QString& marker)
{
    // Nothing is asked or changed unless the new list is there, whole.
    checkDrugListFiles();
    msg("Molim kliknite OK za nadogradnju Liste lijekova!");
    QLabel* label = startWaitLabel();
    showWaitLabel(label, true);
    try {
        swapDrugLists();
    } catch (...) {
        showWaitLabel(label, false);
        throw;
    }
    writeUpgradeMarker(marker);
    showWaitLabel(label, false);
    msg("Nadograđena je Lista lijekova!");
}

// ---- the list of steps ----

struct Run {
    bool drugListReplaced = false;
};

struct UpgradeStep {
    const char* date;
    bool mainComputerOnly;
    QStringList shipped;  // shipped databases the step reads: missing, the step does nothing
    std::function<void(Run&, const QString& date)> perform;
};

// The shipped database of a date.
QString up(const char* date) { return QStringLiteral("upg%1.mdb").arg(QString::fromLatin1(date)); }

void mark(const QString& date, const char* text) { writeUpgradeMarker(date, QString::fromUtf8(text)); }

// One of the positions of the drug-list replacement. It runs once per run; the later
// positions of the same run only record that they are done.
void drugListPosition(Run& run, const QString& date)
{
    if (!run.drugListReplaced)
        replaceDrugListAt(date);
    else
        writeUpgradeMarker(date);
    run.drugListReplaced = true;
}

// A step whose only work is to copy shipped tables into one database after dropping
// the old ones.
std::function<void(Run&, const QString&)> replaceTables(QString source, QString target, QStringList tables,
                                                        const char* text)
{
    return [=](Run&, const QString& date) {
        for (const QString& t : tables)
            dropTable(target, t);
        for (const QString& t : tables)
            copyIn(source, t, target);
        mark(date, text);
    };
}

// Step 32's rule: the supplementary insurer follows from the card number's form.
void supplementaryInsurers()
{
    addColumn(pelkoDb, QStringLiteral("Popis"), textColumn(QStringLiteral("DopOsiguravatelj"), 5));
    db::Database d(pelkoDb);
    db::Transaction tx(d);
    d.exec(QStringLiteral("UPDATE Popis SET DopOsiguravatelj = 'HZZO' "
                          "WHERE BrojIskDop IS NOT NULL AND BrojIskDop LIKE '########'"));
    d.exec(QStringLiteral("UPDATE Popis SET DopOsiguravatelj = 'CRO' "
                          "WHERE BrojIskDop IS NOT NULL AND BrojIskDop LIKE '###################'"));
    tx.commit();
}

// Step 39: a dental status whose message the companion has among its procedures of
// kind 6 is queued again. The candidate rows are those sent when the step begins.
void requeueDentalStatuses()
{
    db::Database k(kovraDb);
    db::Database p(pelkoDb);
    std::vector<std::pair<qint64, qint64>> sent;  // rowid, IDPac
    for (const auto& r : p.rows(QStringLiteral("SELECT rowid, IDPac FROM StatusHZZO "
                                               "WHERE Komunikacijska IS NOT NULL ORDER BY rowid")))
        sent.emplace_back(r[0].toInt(), r[1].isNull() ? -1 : r[1].toInt());
    db::Transaction tx(p);
    db::Statement data(k, QStringLiteral("SELECT OS_IdentifikacijskiBroj FROM KomunikacijskaPorukaData "
                                         "WHERE ID = ? ORDER BY rowid DESC LIMIT 1"));
    db::Statement patient(p, QStringLiteral("SELECT ID FROM Popis WHERE MB = ? ORDER BY MB, rowid LIMIT 1"));
    db::Statement clear(p, QStringLiteral("UPDATE StatusHZZO SET Komunikacijska = NULL WHERE rowid = ?"));
    for (const auto& r :
         k.rows(QStringLiteral("SELECT ID_KomunikacijskaPorukaData FROM KomunikacijskaPorukaPostupci "
                               "WHERE SifraPostupkaVrijednost = '6'"))) {
        if (r[0].isNull())
            continue;
        data.reset();
        data.bind(1, r[0]);
        if (!data.step())
            continue;
        const QString mbo = data.column(0).toString();
        patient.reset();
        patient.bind(1, mbo);
        if (!patient.step())
            continue;
        const qint64 id = patient.column(0).toInt();
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->second != id)
                continue;
            clear.reset();
            clear.bind(1, it->first);
            clear.step();
            break;
        }
    }
    data.reset();
    patient.reset();
    tx.commit();
}

const std::vector<UpgradeStep>& stepList()
{
    static const std::vector<UpgradeStep> list = [] {
        std::vector<UpgradeStep> s;
        s.push_back({"290914", false, {up("290914")}, [](Run& run, const QString& date) {
                         addColumn(pelkoDb, "Karton", textColumn("Anamneza", 255));
                         addColumn(pelkoDb, "Karton", textColumn("Status", 255));
                         replaceTables(up("290914"), listaDb, {"Putnal", "Putnal2"}, ": Anamneza i Status")(run, date);
                     }});
        s.push_back({"071114", false, {}, [](Run&, const QString& date) {
                         addColumn(pelkoDb, "StatusHZZO", textColumn("BrojPosjete", 9));
                         mark(date, ": StatusHZZO: BrojPosjete");
                     }});
        s.push_back({"091114", false, {up("091114")}, [](Run&, const QString& date) {
                         copyIn(up("091114"), "VrstaUputnice", pelkoDb);
                         mark(date, ": Vrsta uputnice");
                     }});
        s.push_back({"181114", false, {up("181114")}, [](Run&, const QString& date) {
                         dropTable(listaDb, "PlavaKnjiga");
                         copyIn(up("181114"), "DopusteniDTP", listaDb);
                         copyIn(up("181114"), "PlavaKnjiga", listaDb);
                         mark(date, ": Nova PlavaKnjiga i DopušteniDTP");
                     }});
        s.push_back({"251114", false, {up("251114")}, [](Run&, const QString& date) {
                         dropTable(listaDb, "Kzn");
                         copyIn(up("251114"), "Kzn", listaDb);
                         mark(date, ": Nova PlavaKnjiga i DopušteniDTP");
                         msg("Dodani su novi postupci E-naručivanja!");
                     }});
        // The integration component of the companion comes with the companion's own
        // installation here: the step only leaves the companion's flag as it did.
        s.push_back({"101114", false, {}, [](Run&, const QString& date) {
                         setIzlaz(1);
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"080115", false, {up("080115")}, replaceTables(up("080115"), listaDb, {"Izjava"}, ": Nova Izjava")});
        s.push_back({"230115", false, {up("230115")},
                     replaceTables(up("230115"), listaDb, {"GodStatIzv1"}, ": Novo god izv")});
        s.push_back({"030315", false, {}, [](Run&, const QString& date) { mark(date, ":"); }});
        s.push_back({"040315", false, {}, [](Run&, const QString&) {}});
        s.push_back({"120315", false, {}, [](Run&, const QString& date) {
                         setServiceAddress("HZZOInfoOPacijentuUrl", settingkey::insuredInfoHost, ":6443/osiginfo-3");
                         mark(date, ": Novi URL za osiginfo");
                     }});
        s.push_back({"310315", false, {drugListFile}, drugListPosition});
        s.push_back({"070415", false, {up("070415")}, [](Run&, const QString& date) {
                         setServiceAddress("NppServiceUrl", settingkey::nppHost, ":5443/NPP");
                         dropTable(listaDb, "DopusteniDTP");
                         dropTable(pelkoDb, "SKZDTP");
                         msg("Ubačen je novi popis SKZ DTP-a (za SKZ uputnice)!");
                         for (const char* b :
                              {"Recepti280511", "Recepti261013", "Recepti260813", "Recepti250414", "Recepti231213",
                               "Recepti221014", "Recepti220610", "Recepti180111", "Recepti131112", "Recepti110814",
                               "Recepti110512", "Recepti100214", "Recepti090913", "Recepti081210", "Recepti060513",
                               "Recepti040914", "Recepti030315", "Recepti030214", "Recepti030114", "Recepti100513",
                               "Recepti110914", "Recepti120710", "Recepti130614", "Recepti140214", "Recepti210814",
                               "Recepti230913", "Recepti291013", "Recepti300813"}) {
                             try {
                                 dropTable(pelkoDb, b);
                             } catch (const db::Error&) {
                             }
                         }
                         copyIn(up("070415"), "HalmedPisma", listaDb);
                         copyIn(up("070415"), "DopusteniDTP", listaDb);
                         copyIn(up("070415"), "SKZDTP", pelkoDb);
                         mark(date, ":");
                     }});
        s.push_back({"180515", true, {up("180515")}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyIn(up("180515"), "ClientMessage", kovraDb);
                         copyIn(up("180515"), "ClientMessageAttachment", kovraDb);
                         addColumn(kovraDb, "KovragentAlarm", textColumn("IdPoruke", 100));
                         addColumn(kovraDb, "KovragentAlarm", textColumn("StupanjAlarma", 32));
                         addColumn(kovraDb, "KovragentAlarm", {"PrijavljeniException", db::ColType::Memo, 0, {}});
                         setServiceAddress("CompletedTransactions_NMW_Url", settingkey::completedTransactionsHost,
                                           ":7443/WS/MCCI_AR100002_Service");
                         exec(kovraDb, "UPDATE KovragentSvojstva SET PollService = 'NMW'");
                         for (const char* t : {"HZZOOrtoPomagala", "HZZO_O_OrtoPomagala"}) {
                             try {
                                 copyIn(up("180515"), t, kovraDb);
                             } catch (const std::exception&) {
                             }
                         }
                         try {
                             alterColumn(kovraDb, "NppStatusOsobeResponseDetails", textColumn("Datum", 32));
                         } catch (const std::exception&) {
                         }
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7v3dt.dll", "hl7cenbc.dll"});
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"220515", false, {up("220515")},
                     replaceTables(up("220515"), listaDb, {"Putnal"}, ": nadogradnja Putnal obrazac")});
        s.push_back({"250515", false, {up("250515")},
                     replaceTables(up("250515"), listaDb, {"Suglasnost"}, ": Nova Suglasnost")});
        s.push_back({"280815", false, {}, [](Run&, const QString& date) { writeUpgradeMarker(date); }});
        s.push_back({"261115", false, {drugListFile}, drugListPosition});
        s.push_back({"130116", false, {up("130116")}, [](Run&, const QString& date) {
                         exec(pelkoDb,
                              "UPDATE Ladice SET RnBr = '002015' "
                              "WHERE (RnBr IS NULL OR RnBr = '') AND Datum < ?",
                              {QDate(2016, 1, 1)});
                         addColumn(pelkoDb, "ProtSkupRacuni2", textColumn("BrElem", 2));
                         addColumn(pelkoDb, "PotvrdeOPomagalima", textColumn("BrElem", 2));
                         copyIn(up("130116"), "ProtRad2N", pelkoDb);
                         copyIn(up("130116"), "ProtRadDTPN", pelkoDb);
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"220216", true, {up("220216")}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyIn(up("220216"), "FizDohvat", kovraDb);
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe"});
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230216", false, {drugListFile}, drugListPosition});
        s.push_back({"030516", true, {up("020516")}, [](Run&, const QString& date) {
                         addColumn(pelkoDb, "SudjelovanjePacijenata", textColumn("OIB", 13));
                         addColumn(pelkoDb, "SudjelovanjePacijenata", textColumn("Autorizacija", 20));
                         const QString host = localSetting(settingkey::infoOthersHost).trimmed();
                         if (!host.isEmpty()) {
                             // One row of the setting, also when the step runs again.
                             db::Database k(kovraDb);
                             db::Transaction tx(k);
                             k.exec("DELETE FROM Svojstva WHERE NazivSvojstva = 'InfoOthersServiceUrl'");
                             k.exec("INSERT INTO Svojstva (NazivSvojstva, Vrijednost) VALUES (?, ?)",
                                    {"InfoOthersServiceUrl", "https://" + host + "/InfoOthers/InfoOthers.svc"});
                             tx.commit();
                         }
                         setIzlaz(-1);
                         askForCompanionExit();
                         for (const char* t : {"IO_Autorizacija", "IO_DohvatiOthers", "IO_O_Autorizacija",
                                               "IO_O_DohvatiOthers", "IO_O_DohvatiOthers_Police", "IO_O_Storno",
                                               "IO_Storno"})
                             copyIn(up("020516"), t, kovraDb);
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7cenbc.dll", "hl7v3dt.dll"});
                         copyCompanionFile(paths::folderMark() == "1" ? "Kovra.exe.config" : "Kovra2.exe.config",
                                           "Kovra.exe.config");
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230616", false, {}, [](Run&, const QString& date) { writeUpgradeMarker(date); }});
        s.push_back({"070716", false, {up("070716")},
                     replaceTables(up("070716"), pelkoDb, {"ProtRad2N", "ProtRadDTPN"}, ": nadogradnja protetike")});
        s.push_back({"260716", false, {}, [](Run&, const QString& date) {
                         exec(listaDb, "DELETE FROM DTP WHERE Sifra = 'DM028'");
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"111016", false, {}, [](Run&, const QString& date) {
                         db::Database d(pelkoDb);
                         db::Transaction tx(d);
                         d.exec("UPDATE ProtRadDTPN SET DTP = 'DM713' WHERE DTP = 'DM613' AND CijenaDL022 = 1");
                         d.exec("UPDATE ProtRadDTPN SET DTP = 'DM714' WHERE DTP = 'DM614' AND CijenaDL022 = 1");
                         tx.commit();
                         mark(date, ": nadogradnja protetike");
                     }});
        s.push_back({"221016", false, {drugListFile}, drugListPosition});
        s.push_back({"310117", false, {}, [](Run&, const QString& date) {
                         const QString vat = QStringLiteral(
                             "Porez na dodanu vrijednost nije zaračunat u skladu s člankom 39., stavak 1 Zakona o "
                             "porezu na dodanu vrijednost.");
                         // A layout this installation does not hold comes with its document,
                         // already with the new text.
                         db::Database d(listaDb);
                         db::Transaction tx(d);
                         for (const auto& [layout, line] : {std::pair{"ProtetskiRacunOsnovno", 273},
                                                            std::pair{"ProtetskiRacunDopunsko", 273},
                                                            std::pair{"OsobniRacun", 276}})
                             if (d.hasTable(layout))
                                 d.exec("UPDATE " + q(layout) + " SET A7 = ? WHERE A1 = 1 AND A2 = 6 AND A3 = ?",
                                        {vat, line});
                         tx.commit();
                         mark(date, ": nadogradnja obrasca");
                     }});
        s.push_back({"140217", true, {}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7cenbc.dll", "hl7v3dt.dll"});
                         mark(date, ": nadogradnja Kovra");
                         msg(upgradeDone);
                     }});
        s.push_back({"160217", false, {}, [](Run&, const QString& date) {
                         addColumn(kovraDb, "IO_Autorizacija", textColumn("SifraUstanove", 20));
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230217", false, {drugListFile}, drugListPosition});
        s.push_back({"050417", false, {}, [](Run&, const QString& date) {
                         supplementaryInsurers();
                         mark(date, ": nadogradnja DopOsiguravatelj");
                     }});
        s.push_back({"270617", false, {drugListFile}, drugListPosition});
        s.push_back({"040717", false, {up("040717")}, [](Run&, const QString& date) {
                         // A run cut short after the old catalogue was moved aside keeps that
                         // copy; the DTP found then is one the start made.
                         {
                             db::Database d(listaDb);
                             if (!d.hasTable("DTP040717") && d.hasTable("DTP"))
                                 d.exec("ALTER TABLE DTP RENAME TO DTP040717");
                         }
                         copyIn(up("040717"), "DTP", listaDb);
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"060717", false, {up("060717")}, [](Run&, const QString& date) {
                         dropTable(listaDb, "DTP");
                         dropTable(pelkoDb, "ProtRad2N");
                         dropTable(pelkoDb, "ProtRadDTPN");
                         copyIn(up("060717"), "DTP", listaDb);
                         copyIn(up("060717"), "ProtRad2N", pelkoDb);
                         copyIn(up("060717"), "ProtRadDTPN", pelkoDb);
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"210717", false, {}, [](Run&, const QString& date) {
                         // The old engine's Date holds the time as well.
                         addColumn(pelkoDb, "StatusHZZO", {"Komunikacijska", db::ColType::DateTime, 0, {}});
                         alterColumn(kovraDb, "KomunikacijskaPorukaPostupciEntiteti",
                                     {"VrijednostEntiteta", db::ColType::Single, 0, {}});
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"260717", false, {}, [](Run&, const QString& date) {
                         exec(pelkoDb, "UPDATE StatusHZZO SET Komunikacijska = NULL WHERE Datum > ?",
                              {QDate(2017, 6, 30)});
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"270717", false, {drugListFile}, drugListPosition});
        s.push_back({"300817", false, {up("300817")}, [](Run&, const QString& date) {
                         requeueDentalStatuses();
                         copyIn(up("300817"), "PutnalV", listaDb);
                         copyIn(up("300817"), "PutnalV2", listaDb);
                         mark(date, ": Novi DTP");
                     }});
        return s;
    }();
    return list;
}

// The position in the list where a run begins: after the newest marker present.
size_t firstStepToRun()
{
    const auto& list = stepList();
    for (size_t i = list.size(); i-- > 0;)
        if (QFileInfo::exists(upgradeMarkerFile(QString::fromLatin1(list[i].date))))
            return i + 1;
    return 0;
}

void reportFailure(const QString& date, const QString& cause)
{
    ui::msg(QStringLiteral("Nadogradnja baza nije uspjela (korak upg%1):\n%2\n"
                           "Program nastavlja s radom, a nadogradnja će se ponoviti pri sljedećem pokretanju.")
                .arg(date, cause),
            {}, ui::Icon::Warning);
}

// Who holds the lock and since when, in the user's words.
QString lockHolder(const QLockFile& lock, QDateTime* since)
{
    qint64 pid = 0;
    QString host, application;
    lock.getLockInfo(&pid, &host, &application);
    *since = QFileInfo(QString::fromLatin1(upgradeLockFile)).lastModified();
    const qint64 minutes = std::max<qint64>(0, since->secsTo(QDateTime::currentDateTime()) / 60);
    return QStringLiteral("računalo %1 (proces %2), prije %3 min")
        .arg(host.isEmpty() ? QStringLiteral("nepoznato") : host)
        .arg(pid)
        .arg(minutes);
}

bool takeUpgradeLock(QLockFile& lock)
{
    const qint64 longestMs = qint64(longestUpgradeMinutes) * 60 * 1000;
    lock.setStaleLockTime(int(longestMs));
    QDateTime since;
    const bool held = QFileInfo::exists(QString::fromLatin1(upgradeLockFile));
    const QString holder = held ? lockHolder(lock, &since) : QString();
    if (lock.tryLock(0)) {
        // A lock of a workstation that died while upgrading: the run starts again.
        if (held && since.isValid() && since.msecsTo(QDateTime::currentDateTime()) > longestMs)
            ui::msg(QStringLiteral("Nadogradnja baza koju je započelo %1 nije završena.\n"
                                   "Ovo računalo nastavlja nadogradnju.")
                        .arg(holder),
                    {}, ui::Icon::Information);
        return true;
    }
    // A workstation upgrades right now: wait for it, saying who it is, until it ends or
    // its lock is older than the longest upgrade; the user may go on without waiting.
    QProgressDialog wait(QString(), QStringLiteral("Nastavi bez čekanja"), 0, 0);
    wait.setWindowTitle(QStringLiteral("Nadogradnja baza"));
    wait.setMinimumDuration(0);
    for (;;) {
        wait.setLabelText(QStringLiteral("Nadogradnja baza je u tijeku na drugom računalu:\n%1.\nMolim pričekajte...")
                              .arg(lockHolder(lock, &since)));
        QApplication::processEvents();
        if (wait.wasCanceled()) {
            ui::msg(QStringLiteral("Nadogradnja baza je u tijeku na drugom računalu (%1).\n"
                                   "Program nastavlja s radom, a nadogradnja će se ponoviti pri sljedećem pokretanju.")
                        .arg(lockHolder(lock, &since)),
                    {}, ui::Icon::Warning);
            return false;
        }
        if (lock.tryLock(250))
            return true;
    }
}

}  // namespace

QStringList upgradeStepDates()
{
    QStringList out;
    for (const UpgradeStep& s : stepList())
        out << QString::fromLatin1(s.date);
    return out;
}

QString upgradeMarkerFile(const QString& ddmmyy) { return QStringLiteral("upg%1.pel").arg(ddmmyy); }

namespace {
std::function<void(const QString&)>& beforeMarker()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

namespace testing {
void setBeforeMarker(std::function<void(const QString&)> hook) { beforeMarker() = std::move(hook); }
}  // namespace testing

void writeUpgradeMarker(const QString& ddmmyy, const QString& text)
{
    if (beforeMarker()) beforeMarker()(ddmmyy);
    const QString line = pclock::now().toString(QStringLiteral("ddMMyyHHmmss")) + text;
    QString error;
    if (!textfile::writeBytes(upgradeMarkerFile(ddmmyy), codec::toWin1250(line) + "\r\n", &error))
        throw UpgradeFailure(QStringLiteral("Oznaku %1 nije moguće zapisati: %2").arg(upgradeMarkerFile(ddmmyy), error));
}

void copyUpgradeTable(const QString& sourceFile, const QString& tableName, const QString& targetFile)
{
    if (!QFileInfo::exists(sourceFile))
        throw db::Error(14, QStringLiteral("Nema datoteke %1.").arg(sourceFile));
    db::Database d(targetFile);
    d.attach(sourceFile, QStringLiteral("upg"));
    {
        db::Transaction tx(d);
        copyTable(d, QStringLiteral("upg"), tableName, QStringLiteral("main"));
        tx.commit();
    }
    d.detach(QStringLiteral("upg"));
}

void replaceDrugList() { replaceDrugListAt(QStringLiteral("270717")); }

void recordUpgradesDone()
{
    for (const UpgradeStep& s : stepList())
        writeUpgradeMarker(QString::fromLatin1(s.date));
    // The drawers of a new installation hold no row of the old DTP prices.
    core::writeDrawerPriceMarker();
}

void runDatedUpgrades()
{
    const auto& list = stepList();
    if (firstStepToRun() >= list.size())
        return;
    // Another workstation of the folder may be upgrading: wait for it, then see what
    // is left. A lock older than the longest upgrade is taken over.
    QLockFile lock(QString::fromLatin1(upgradeLockFile));
    if (!takeUpgradeLock(lock))
        return;
    Run run;
    for (size_t i = firstStepToRun(); i < list.size(); ++i) {
        const UpgradeStep& step = list[i];
        const QString date = QString::fromLatin1(step.date);
        if (step.mainComputerOnly && !paths::isMainComputer())
            continue;
        try {
            for (const QString& f : step.shipped)
                requireFile(f);
            step.perform(run, date);
        } catch (const UpgradeFailure& e) {
            reportFailure(date, e.text());
            return;
        } catch (const db::Error& e) {
            reportFailure(date, e.message());
            return;
        } catch (const std::exception& e) {
            reportFailure(date, QString::fromUtf8(e.what()));
            return;
        }
    }
}

}  // namespace startup
