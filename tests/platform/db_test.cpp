/*
 * Exercises the database layer end to end: plain statements through exec, scalar and rows, the HR
 * collation and old-style LIKE patterns, the old text, number and date functions, Recordset
 * navigation, finds, edits and requery, transactions, compaction, attaching and column
 * definitions. Most tests start from patients(), a fresh in-memory table whose seven rows get IDs
 * 1 to 7 in array order, and many expectations below rest on those IDs and that order. Tests that
 * need a second process use a file in a QTemporaryDir, fork a child that opens its own Database on
 * that file, and wait for its exit code before checking anything.
 */
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using db::Database;
using db::Recordset;
using db::Value;

namespace {
// Napomena is never set here, so it starts Null on every row, and the rows get IDs in array order
// (Horvat 1, Čović 2, ... Cvitan 7).
Database patients()
{
    Database d = Database::memory();
    d.exec("CREATE TABLE Popis (ID INTEGER PRIMARY KEY AUTOINCREMENT, Prezime TEXT COLLATE HR, Ime TEXT COLLATE HR, "
           "DatRodj DATE, Izbrisan YESNO DEFAULT 0, Napomena TEXT COLLATE HR)");
    const char* rows[][2] = {{"Horvat", "Ana"}, {"Čović", "Ivo"}, {"Anić", "Maja"}, {"D'Ambrosio", "Luka"},
                             {"horvatić", "Pero"}, {"Đurđević", "Iva"}, {"Cvitan", "Ema"}};
    for (auto& r : rows) d.exec("INSERT INTO Popis (Prezime, Ime) VALUES (?, ?)", {r[0], r[1]});
    return d;
}

// Keeps only the first column of each result row, as text and in the order the statement returns
// them; no rows gives an empty list.
QStringList surnames(Database& d, const QString& sql, const db::Params& p = {})
{
    QStringList out;
    for (auto& r : d.rows(sql, p)) out << r[0].toString();
    return out;
}
}  // namespace

TEST(Database, NullIsNotEmptyText)
{
    Database d = patients();
    // Only ID 1 gets empty text, so the other six rows stay Null, which is where the count of 6
    // below comes from.
    d.exec("UPDATE Popis SET Napomena = '' WHERE ID = 1");
    EXPECT_TRUE(d.scalar("SELECT Napomena FROM Popis WHERE ID = 2").isNull());
    EXPECT_FALSE(d.scalar("SELECT Napomena FROM Popis WHERE ID = 1").isNull());
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Popis WHERE isnull(Napomena)").toInt(), 6);
    // A true isnull gives -1 here, not 1.
    EXPECT_EQ(d.scalar("SELECT isnull(Napomena) FROM Popis WHERE ID = 2").toInt(), -1);
    Recordset rs(d, "Popis");
    // A table recordset opens on ID 1, whose Napomena is '' and therefore not Null.
    EXPECT_TRUE(rs.field("Napomena").isNull() == false);
    rs.moveNext();
    EXPECT_TRUE(rs.field("Napomena").isNull());
    // Null also reads as empty text, so isNull is the only way to tell it apart from ''.
    EXPECT_EQ(rs.field("Napomena").toString(), "");
}

TEST(Database, CaseInsensitiveCroatianComparisonOrderAndLike)
{
    Database d = patients();
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis WHERE Prezime = ?", {"horvat"}), QStringList{"Horvat"});
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis WHERE Prezime = ?", {"čović"}), QStringList{"Čović"});
    // In LIKE, * matches any run of characters, and the match ignores case, so both Horvat and
    // horvatić come back.
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis WHERE Prezime LIKE ? ORDER BY Prezime", {"Hor*"}),
              (QStringList{"Horvat", "horvatić"}));
    // Č, Đ and D fall outside the range A-C, so only Anić and Cvitan are excluded.
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis WHERE Prezime LIKE '[!A-C]*' ORDER BY Prezime"),
              (QStringList{"Čović", "D'Ambrosio", "Đurđević", "Horvat", "horvatić"}));
    // The order puts Č after C and Đ after D, and places Horvat beside horvatić because case is
    // ignored.
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis ORDER BY Prezime"),
              (QStringList{"Anić", "Cvitan", "Čović", "D'Ambrosio", "Đurđević", "Horvat", "horvatić"}));
    EXPECT_EQ(surnames(d, "SELECT Prezime FROM Popis WHERE Prezime = ?", {"D'Ambrosio"}), QStringList{"D'Ambrosio"});
}

TEST(Database, OldFunctions)
{
    Database d = Database::memory();
    // Some of these results follow rules worth knowing: mid counts from 1, int rounds down (-3.2
    // gives -4), a two-digit year 17 becomes 2017, isdate gives -1 for true and 0 for false, and
    // LIKE gives 1 for true.
    struct Case { const char* sql; Value expected; } cases[] = {
        {"SELECT left('Čačić', 2)", "Ča"},       {"SELECT right('Čačić', 3)", "čić"},
        {"SELECT mid('Đurđević', 3, 2)", "rđ"},   {"SELECT mid('Đurđević', 5)", "ević"},
        {"SELECT len('Čačić')", 5},               {"SELECT len(NULL)", Value()},
        {"SELECT val('2a')", 2},                  {"SELECT val('12.5kn')", 12.5},
        {"SELECT int(3.7)", 3},                   {"SELECT int(-3.2)", -4},
        {"SELECT ucase('čađ')", "ČAĐ"},           {"SELECT lcase('ŠŽ')", "šž"},
        {"SELECT year('07.03.17')", 2017},        {"SELECT month('2017-03-07')", 3},
        {"SELECT day('07.03.2017')", 7},          {"SELECT isdate('31.02.17')", 0},
        {"SELECT isdate('28.02.17')", -1},        {"SELECT datevalue('7.3.17')", "2017-03-07"},
        {"SELECT nz(NULL, 'x')", "x"},            {"SELECT 'abc' LIKE 'A*'", 1},
        // Beyond the 64-bit range there is no whole number: Null.
        {"SELECT int('1e300')", Value()},         {"SELECT int(-1e19)", Value()},
        {"SELECT int('9e18')", Value(qint64(9000000000000000000))}, {"SELECT int(9223372036854775807)", Value(qint64(9223372036854775807))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(d.scalar(c.sql), c.expected);
    }
}

TEST(Recordset, MovesBookmarksAndCounts)
{
    Database d = patients();
    Recordset rs(d, "Popis");
    EXPECT_EQ(rs.recordCount(), 7);
    // Column 0 is ID, so field(1) is Prezime.
    EXPECT_EQ(rs.field(1).toString(), "Horvat");
    rs.moveLast();
    EXPECT_EQ(rs.field("Prezime").toString(), "Cvitan");
    db::Bookmark b = rs.bookmark();
    rs.movePrevious();
    rs.move(-2);
    // From the last row (position 6), movePrevious gives 5 and move(-2) gives 3, the fourth row
    // D'Ambrosio, so absolutePosition counts from 0.
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(rs.field(1).toString(), "D'Ambrosio");
    rs.move(-10);
    EXPECT_TRUE(rs.bof());
    // Past the start the cursor is at BOF, where reading a field throws.
    EXPECT_THROW(rs.field(1), db::Error);
    rs.setBookmark(b);
    EXPECT_EQ(rs.field(1).toString(), "Cvitan");
    rs.moveNext();
    // Cvitan is the last row, so one more moveNext reaches EOF.
    EXPECT_TRUE(rs.eof());

    // With no rows, the recordset is at EOF and at BOF at the same time.
    Recordset empty(d, "SELECT * FROM Popis WHERE Prezime = ?", {"Nitko"});
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
}

TEST(Recordset, FindNextAndPreviousWrapAroundAsCallersUseThem)
{
    Database d = patients();
    for (const char* source : {"Popis", "SELECT * FROM Popis ORDER BY Ime"}) {
        SCOPED_TRACE(source);
        Recordset rs(d, source);
        const QString crit = "Prezime LIKE ?";
        QStringList seen;
        // hor* matches Horvat (Ana) and horvatić (Pero) in both sources, so the loop alternates
        // between two first names.
        ASSERT_TRUE(rs.findFirst(crit, {"hor*"}));
        seen << rs.field("Ime").toString();
        for (int i = 0; i < 3; ++i) {
            // findNext fails on the last match, and the caller wraps by starting again with
            // findFirst.
            if (!rs.findNext(crit, {"hor*"})) rs.findFirst(crit, {"hor*"});  // wraps to the first match
            seen << rs.field("Ime").toString();
        }
        QString first = seen[0], second = seen[1];
        EXPECT_NE(first, second);
        EXPECT_EQ(seen, (QStringList{first, second, first, second}));
        // findPrevious from the first match finds nothing and leaves the cursor there.
        ASSERT_TRUE(rs.findFirst(crit, {"hor*"}));
        int pos = rs.absolutePosition();
        // A failed find sets noMatch, and the next check shows the position stays where it was.
        EXPECT_FALSE(rs.findPrevious(crit, {"hor*"}));
        EXPECT_TRUE(rs.noMatch());
        EXPECT_EQ(rs.absolutePosition(), pos);
        ASSERT_TRUE(rs.findLast(crit, {"hor*"}));
        EXPECT_EQ(rs.field("Ime").toString(), second);
        // A bound text with an apostrophe and a different case still matches.
        EXPECT_TRUE(rs.findFirst("Prezime = ?", {"d'ambrosio"}));
        EXPECT_EQ(rs.field("Ime").toString(), "Luka");
    }
}

TEST(Recordset, UpdateWritesOnlyTheFieldsSet)
{
    Database d = patients();
    Recordset a(d, "Popis");
    Recordset b(d, "Popis");
    // a and b both start on ID 1 and are edited at the same time.
    a.edit();
    b.edit();
    a.setField("Ime", "Ankica");
    b.setField("Napomena", "alergija");
    a.update();
    b.update();  // b's stale copy of Ime must not overwrite a's change
    // Both changes must be present, so each update wrote only the field set through its own
    // recordset.
    auto row = d.rows("SELECT Ime, Napomena FROM Popis WHERE ID = 1")[0];
    EXPECT_EQ(row[0].toString(), "Ankica");
    EXPECT_EQ(row[1].toString(), "alergija");
}

TEST(Recordset, AddNewDeleteAndAutonumber)
{
    Database d = patients();
    // H* selects Horvat and horvatić, giving a count of 2.
    Recordset rs(d, "SELECT * FROM Popis WHERE Prezime LIKE ?", {"H*"});
    EXPECT_EQ(rs.recordCount(), 2);
    rs.addNew();
    rs.setField("Prezime", "Babić");
    rs.setField("Izbrisan", true);
    rs.update();
    // The table held IDs 1 to 7, so the new row gets 8.
    EXPECT_EQ(rs.lastAutoNumber(), 8);
    // The added row is counted even though Babić does not match H*.
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field("Prezime").toString(), "Horvat");  // the cursor stayed
    // A true YESNO field is stored as -1.
    EXPECT_EQ(d.scalar("SELECT Izbrisan FROM Popis WHERE ID = 8").toInt(), -1);
    rs.moveFirst();
    rs.deleteRow();
    // After deleteRow the cursor stays on the deleted row, and reading it throws until the cursor
    // moves.
    EXPECT_THROW(rs.field(0), db::Error);
    rs.moveNext();
    EXPECT_EQ(rs.field("Prezime").toString(), "horvatić");
    // 8 rows minus the deleted Horvat.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Popis").toInt(), 7);
    // Autonumbers are never given again, not even after the last row is deleted.
    d.exec("DELETE FROM Popis WHERE ID = 8");
    d.exec("INSERT INTO Popis (Prezime) VALUES ('Novi')");
    // ID 8 is gone, yet the next row gets 9, not 8 again.
    EXPECT_EQ(d.lastInsertRowId(), 9);
}

TEST(Recordset, JoinQueriesAreReadOnlyAndRequeryKeepsTheRow)
{
    Database d = patients();
    Recordset rs(d, "SELECT p.Prezime, count(*) AS n FROM Popis p JOIN Popis q ON p.ID = q.ID GROUP BY p.Prezime ORDER BY p.Prezime");
    // A join with grouping gives a recordset that cannot be updated, so edit throws.
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(rs.recordCount(), 7);
    EXPECT_EQ(rs.field(0).toString(), "Anić");
    EXPECT_THROW(rs.edit(), db::Error);
    // Finds on a query's rows compare texts as the tables do.
    EXPECT_TRUE(rs.findFirst("Prezime = ?", {"čović"}));
    EXPECT_EQ(rs.field(0).toString(), "Čović");
    Recordset both(d, "SELECT * FROM Popis a JOIN Popis b ON a.ID = b.ID");
    EXPECT_EQ(both.fieldCount(), 12);
    // Each side of the self-join has 6 columns; the second ID is reached as "ID:1", at index 6.
    EXPECT_EQ(both.fieldIndex("ID:1"), 6);
    Recordset t(d, "Popis");
    // The cursor moves to position 3, D'Ambrosio (ID 4), and after the insert and requery it must
    // still be on that row.
    t.move(3);
    d.exec("INSERT INTO Popis (Prezime) VALUES ('Zadnji')");
    t.requery();
    EXPECT_EQ(t.recordCount(), 8);
    EXPECT_EQ(t.field(1).toString(), "D'Ambrosio");
}

TEST(Recordset, PositionedByKeyMovesAsTheKeysetDoes)
{
    // The same moves on a recordset positioned by key and on one holding its keys
    // (ordered explicitly) must stand on the same rows at the same positions.
    // Two equal databases, so that each recordset deletes its own rows.
    Database a = patients(), b = patients();
    for (Database* d : {&a, &b}) {
        // With IDs 2 and 5 removed and six rows added (IDs 8 to 13), the keys have gaps.
        d->exec("DELETE FROM Popis WHERE ID IN (2, 5)");  // gaps in the keys
        for (int i = 0; i < 6; ++i) d->exec("INSERT INTO Popis (Prezime) VALUES (?)", {QString("P%1").arg(i)});
    }
    // The same filter on both recordsets; only held has ORDER BY ID, and Anić (ID 3) is left out
    // of both.
    Recordset byKey(a, "SELECT * FROM Popis WHERE Prezime <> 'Anić'");
    Recordset held(b, "SELECT * FROM Popis WHERE Prezime <> 'Anić' ORDER BY ID");
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(byKey.bof(), held.bof());
        ASSERT_EQ(byKey.eof(), held.eof());
        ASSERT_EQ(byKey.onRow(), held.onRow());
        ASSERT_EQ(byKey.hasNext(), held.hasNext());
        ASSERT_EQ(byKey.hasPrevious(), held.hasPrevious());
        ASSERT_EQ(byKey.absolutePosition(), held.absolutePosition());
        ASSERT_EQ(byKey.recordCount(), held.recordCount());
        // Bookmarks are compared only on a row, because bof, eof and onRow are checked first.
        if (held.onRow()) {
            ASSERT_EQ(byKey.bookmark(), held.bookmark());
        }
    };
    // The steps go past both ends, delete at the cursor (including the first row), and find
    // backwards and forwards from a set position.
    const std::vector<std::pair<const char*, std::function<void(Recordset&)>>> steps{
        {"open", [](Recordset&) {}},
        {"move 3", [](Recordset& r) { r.move(3); }},
        {"previous", [](Recordset& r) { r.movePrevious(); }},
        {"last", [](Recordset& r) { r.moveLast(); }},
        {"next past the end", [](Recordset& r) { r.moveNext(); }},
        {"previous from EOF", [](Recordset& r) { r.movePrevious(); }},
        {"move -4", [](Recordset& r) { r.move(-4); }},
        {"delete", [](Recordset& r) { r.deleteRow(); }},
        {"next after delete", [](Recordset& r) { r.moveNext(); }},
        {"position 2", [](Recordset& r) { r.setAbsolutePosition(2); }},
        {"delete again", [](Recordset& r) { r.deleteRow(); }},
        {"move -1 after delete", [](Recordset& r) { r.move(-1); }},
        {"move -20", [](Recordset& r) { r.move(-20); }},
        {"next from BOF", [](Recordset& r) { r.moveNext(); }},
        {"position 6", [](Recordset& r) { r.setAbsolutePosition(6); }},
        {"find previous", [](Recordset& r) { r.findPrevious("Prezime LIKE ?", {"h*"}); }},
        {"find next", [](Recordset& r) { r.findNext("Prezime LIKE ?", {"p*"}); }},
        {"first", [](Recordset& r) { r.moveFirst(); }},
        {"delete the first", [](Recordset& r) { r.deleteRow(); }},
        {"previous after delete", [](Recordset& r) { r.movePrevious(); }},
    };
    // Each step runs on both recordsets before they are compared, so a failure names the first
    // step where they differ.
    for (const auto& [name, step] : steps) {
        step(byKey);
        step(held);
        same(name);
    }
}

TEST(Recordset, RowsOfAnotherProcessAreSeenAfterRequery)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelko.mdb");
    {
        Database d(file, Database::Mode::Create);
        d.exec("CREATE TABLE Popis (ID INTEGER PRIMARY KEY AUTOINCREMENT, Prezime TEXT COLLATE HR)");
        for (const char* p : {"Horvat", "Babić", "Marić", "Novak"}) d.exec("INSERT INTO Popis (Prezime) VALUES (?)", {p});
    }
    Database d(file);
    // A table, a filtered query and an ordered query, each checked against the same changes from
    // outside.
    for (const char* source : {"Popis", "SELECT * FROM Popis WHERE Prezime <> ''", "SELECT * FROM Popis ORDER BY Prezime"}) {
        SCOPED_TRACE(source);
        Recordset rs(d, source);
        ASSERT_TRUE(rs.findFirst("Prezime = ?", {"Horvat"}));
        const db::Bookmark horvat = rs.bookmark();
        const int before = rs.recordCount();
        // Another workstation adds a patient and deletes one.
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 0;
            try {
                Database other(file);
                other.exec("INSERT INTO Popis (Prezime) VALUES ('Zorić')");
                other.exec("DELETE FROM Popis WHERE Prezime = 'Marić'");
            } catch (...) {
                rc = 1;
            }
            // _exit ends the child without running the parent's exit handlers or static
            // destructors.
            _exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        // Before requery the recordset still shows its old rows, so Zorić cannot be found.
        EXPECT_EQ(rs.recordCount(), before);
        EXPECT_FALSE(rs.findFirst("Prezime = ?", {"Zorić"}));  // not before the refresh
        rs.requery();
        EXPECT_EQ(rs.field("Prezime").toString(), "Horvat");  // the current row stays
        EXPECT_EQ(rs.bookmark(), horvat);
        // One row added and one deleted leave the count unchanged.
        EXPECT_EQ(rs.recordCount(), before);  // one more, one less
        QStringList all;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) all << rs.field("Prezime").toString();
        EXPECT_TRUE(all.contains("Zorić"));
        EXPECT_FALSE(all.contains("Marić"));
        EXPECT_EQ(all.size(), before);
        // Put the rows back for the next source.
        d.exec("DELETE FROM Popis WHERE Prezime = 'Zorić'");
        d.exec("INSERT INTO Popis (Prezime) VALUES ('Marić')");
    }
}

TEST(Database, TransactionsRollBackUnlessCommitted)
{
    Database d = patients();
    {
        db::Transaction tx(d);
        // The transaction is destroyed without commit, so the delete is undone.
        d.exec("DELETE FROM Popis");
    }
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Popis").toInt(), 7);
    try {
        db::Transaction tx(d);
        d.exec("INSERT INTO Popis (Prezime) VALUES ('X')");
        // Nema does not exist, so this throws before commit and the first insert is undone as
        // well.
        d.exec("INSERT INTO Nema (a) VALUES (1)");
        tx.commit();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Popis").toInt(), 7);
}

TEST(Database, MissingFileIsNotCreatedAndCompactionKeepsTheName)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("Nema.mdb");
    // Opening without Mode::Create throws and must not leave a file behind.
    EXPECT_THROW(Database x(missing), db::Error);
    EXPECT_FALSE(QFile::exists(missing));

    const QString file = dir.filePath("Pelko.mdb");
    {
        Database d(file, Database::Mode::Create);
        d.exec("CREATE TABLE t (a TEXT COLLATE HR)");
        // 2000 rows of 200 characters, then all but 10 deleted, leave plenty of free space for
        // compaction to reclaim.
        for (int i = 0; i < 2000; ++i) d.exec("INSERT INTO t VALUES (?)", {QString(200, 'x')});
        d.exec("DELETE FROM t WHERE rowid > 10");
    }
    qint64 before = QFileInfo(file).size();
    Database::compact(file);
    EXPECT_LT(QFileInfo(file).size(), before);
    // No file with the .compact suffix may remain after compaction.
    EXPECT_FALSE(QFile::exists(file + ".compact"));
    Database d(file);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM t").toInt(), 10);
    // The collation still applies after compaction: uppercase X matches the stored lowercase x.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM t WHERE a = ?", {QString(200, 'X')}).toInt(), 10);

    // A file that is not a database stays as it was.
    const QString junk = dir.filePath("Lista.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'j'));
    }
    // 5000 bytes that are not a database must make compact throw and leave the bytes unchanged.
    EXPECT_THROW(Database::compact(junk), db::Error);
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(5000, 'j'));
}

TEST(Database, AttachAndTableDefinitions)
{
    QTemporaryDir dir;
    const QString lista = dir.filePath("Lista.mdb");
    {
        Database l(lista, Database::Mode::Create);
        l.exec("CREATE TABLE Drzave (Sifra TEXT(3) COLLATE HR, Naziv TEXT COLLATE HR)");
        l.exec("INSERT INTO Drzave VALUES ('HRV', 'Hrvatska')");
    }
    Database d = patients();
    // The second file becomes reachable under the name lista, and its HR column matches 'hrv' with
    // 'HRV'.
    d.attach(lista, "lista");
    EXPECT_EQ(d.scalar("SELECT Naziv FROM lista.Drzave WHERE Sifra = ?", {"hrv"}).toString(), "Hrvatska");
    auto cols = d.columns("Popis");
    ASSERT_EQ(cols.size(), 6u);
    // The AUTOINCREMENT ID is reported as Counter, and Izbrisan (column 4) as YesNo.
    EXPECT_EQ(cols[0].type, db::ColType::Counter);
    EXPECT_EQ(cols[4].type, db::ColType::YesNo);
    // The new column is added last, as the seventh, keeping its size of 20.
    d.addColumn("Popis", {"Mob", db::ColType::Text, 20, {}});
    cols = d.columns("Popis");
    ASSERT_EQ(cols.size(), 7u);
    EXPECT_EQ(cols[6].name, "Mob");
    EXPECT_EQ(cols[6].size, 20);
}

// Two workstations raising one counter: every number is handed out once.
TEST(Database, TwoProcessesNeverShareACounterValue)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelko.mdb");
    {
        Database d(file, Database::Mode::Create);
        d.exec("CREATE TABLE Genbr (G INTEGER)");
        d.exec("INSERT INTO Genbr VALUES (0)");
    }
    const int perProcess = 2000;
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        pid_t pid = fork();
        if (pid == 0) {
            int rc = 0;
            try {
                Database d(file);
                QFile out(dir.filePath(QString("out%1").arg(p)));
                out.open(QIODevice::WriteOnly);
                for (int i = 0; i < perProcess; ++i) {
                    // Reading, raising and writing G happen inside one transaction, and a value is
                    // logged only after its commit.
                    db::Transaction tx(d);
                    qint64 v = d.scalar("SELECT G FROM Genbr").toInt() + 1;
                    d.exec("UPDATE Genbr SET G = ?", {v});
                    tx.commit();
                    out.write(QByteArray::number(v) + '\n');
                }
            } catch (...) {
                rc = 1;
            }
            _exit(rc);
        }
        children.push_back(pid);
    }
    for (pid_t c : children) {
        int status = 0;
        waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A set drops repeats, so 4000 entries with a largest value of 4000 means exactly the values 1
    // to 4000, each given once.
    std::set<qint64> all;
    for (int p = 0; p < 2; ++p) {
        QFile in(dir.filePath(QString("out%1").arg(p)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& line : in.readAll().split('\n'))
            if (!line.isEmpty()) all.insert(line.toLongLong());
    }
    EXPECT_EQ(all.size(), size_t(2 * perProcess));
    EXPECT_EQ(*all.rbegin(), 2 * perProcess);
}
