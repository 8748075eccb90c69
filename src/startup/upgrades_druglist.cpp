#include "startup/upgrades_internal.h"

#include "startup/upgrades.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace startup::upgrade_detail {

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

}  // namespace startup::upgrade_detail
