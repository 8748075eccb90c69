// Text comparisons of the database layer outside a column: function results,
// literals and bound values compare as the columns do (case-insensitive, Croatian).
#include "platform/db/database.h"
#include "platform/text/oldtext.h"
#include "support/programfolder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Database;
using db::Value;

namespace {

// Two indexed columns and seven rows with IDs 1 to 7 in array order; Ime defaults to 'bez imena',
// and row 7 starts with a literal %.
void fill(Database& d)
{
    d.exec("CREATE TABLE Popis (ID INTEGER PRIMARY KEY AUTOINCREMENT, Prezime TEXT(50) COLLATE HR, "
           "Ime TEXT(30) COLLATE HR DEFAULT 'bez imena', Datum DATE)");
    d.exec("CREATE INDEX PopisPrezime ON Popis (Prezime)");
    d.exec("CREATE INDEX PopisDatum ON Popis (Datum)");
    const char* rows[][3] = {{"Čačić", "Ana", "2026-01-05"}, {"ČAVLOVIĆ", "IVO", "2026-01-06"},
                             {"Cvitan", "ema", "2026-02-01"}, {"horvat", "Pero", "2026-02-02"},
                             {"HORVAT", "pero", "2026-03-01"}, {"Šimić", "Đuro", "2026-03-02"},
                             {"%Zec", "Maja", "2026-03-03"}};
    for (auto& r : rows) d.exec("INSERT INTO Popis (Prezime, Ime, Datum) VALUES (?, ?, ?)", {r[0], r[1], r[2]});
}

// Returns the first column of each row as text, in result order.
QStringList column(Database& d, const QString& sql, const db::Params& p = {})
{
    QStringList out;
    for (auto& r : d.rows(sql, p)) out << r[0].toString();
    return out;
}

TEST(TextComparison, FunctionResultsLiteralsAndBoundValuesCompareAsColumnsDo)
{
    Database d = Database::memory();
    fill(d);
    // Each case gives a WHERE clause and its bound values, and the surnames that should come back
    // in ID order; comparisons ignore case, so for example "ča" matches both Čačić and ČAVLOVIĆ.
    struct Case {
        const char* where;
        db::Params params;
        QStringList surnames;  // in ID order
    } cases[] = {
        {"left(Prezime, 2) = ?", {"ča"}, {"Čačić", "ČAVLOVIĆ"}},
        {"? = right(Prezime, 3)", {"VAT"}, {"horvat", "HORVAT"}},
        {"mid(Prezime, 2, 2) = ?", {"AČ"}, {"Čačić"}},
        {"'abc' = 'ABC' AND ID < 3", {}, {"Čačić", "ČAVLOVIĆ"}},
        {"'šIMIĆ' = Prezime", {}, {"Šimić"}},
        {"ucase(Prezime) LIKE ?", {"ča*"}, {"Čačić", "ČAVLOVIĆ"}},
        {"ucase(Ime) = lcase(Ime) || '' AND ID > 5", {}, {"Šimić", "%Zec"}},
        {"left(Prezime, 1) IN ('č', 'š')", {}, {"Čačić", "ČAVLOVIĆ", "Šimić"}},
        {"left(Prezime, 1) < 'd'", {}, {"Čačić", "ČAVLOVIĆ", "Cvitan", "%Zec"}},
        {"left(Prezime, 1) > 'H'", {}, {"Šimić"}},
        {"lcase(left(Prezime, 1)) BETWEEN 'c' AND 'ć'", {}, {"Čačić", "ČAVLOVIĆ", "Cvitan"}},
        {"nz(Ime, '') = ? AND Prezime = ?", {"PERO", "Horvat"}, {"horvat", "HORVAT"}},
        {"cstr(Ime) = 'đuro'", {}, {"Šimić"}},
        {"Prezime || ' ' || Ime = ?", {"horvat pero"}, {"horvat", "HORVAT"}},
        {"CASE WHEN Ime = 'ANA' THEN 'da' ELSE 'ne' END = 'DA'", {}, {"Čačić"}},
        // "%" is an ordinary character of the old patterns.
        {"Prezime LIKE ?", {"%*"}, {"%Zec"}},
        {"Prezime LIKE ?", {"*%"}, {}},
        {"Ime LIKE 'pe%'", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // ORDER BY ID makes the row order fixed, so the expected list can be compared directly.
        EXPECT_EQ(column(d, QStringLiteral("SELECT Prezime FROM Popis WHERE %1 ORDER BY ID").arg(c.where), c.params),
                  c.surnames);
    }
}

TEST(TextComparison, LikeOverRowsMatchesAsTheOldPatternRulesDo)
{
    // One statement over many rows takes its pattern once; every pattern, with
    // stars only or with other wildcards, must select exactly the texts the old
    // engine's rules select.
    Database d = Database::memory();
    d.exec("CREATE TABLE T (Naziv TEXT COLLATE HR)");
    const QStringList texts{"Zubna ambulanta", "zubna", "ZUBNA", "Dom zdravlja", "ČAJ", "čaj", "Ćup", "", "a", "aa",
                            "aaa", "aba", "123", "Žuta zubna", QString::fromUtf8("\xF0\x9D\x84\x9Ex"), "zu*bna", "z?b",
                            "Opća ZUBNA €", "đ€ž", QString(QChar(0xFEFF)) + "zubna"};
    for (const QString& t : texts) d.exec("INSERT INTO T VALUES (?)", {t});
    // A number stored in the text column; it is expected to come back as the text "42".
    d.exec("INSERT INTO T VALUES (42)");
    const QStringList patterns{"*zubna*", "zub*", "*na", "z*b*a", "", "*", "**", "č*", "*Ć*", "a*a", "*aa*a", "a*",
                               "*a*a*a*", "aba", "?ub*", "[zž]*", "#*", "*a", "z*", "*x", "4*", "*€*", "*Ć*zub*", "Đ*Ž"};
    // The expected list is whatever oldtext::like accepts, taken in insertion order, which is the
    // same order ORDER BY rowid gives.
    for (const QString& p : patterns) {
        SCOPED_TRACE(p.toStdString());
        QStringList expected;
        // A text comes back as it was written (a leading U+FEFF included).
        for (const QString& t : texts + QStringList{"42"})
            if (oldtext::like(t, p)) expected << t;
        EXPECT_EQ(column(d, "SELECT Naziv FROM T WHERE Naziv LIKE ? ORDER BY rowid", {p}), expected);
    }
}

TEST(TextComparison, ExpressionsSortGroupAndKeepTheirNames)
{
    Database d = Database::memory();
    fill(d);
    // Cv sorts before Ča and Čačić before ČAVLOVIĆ, and ties fall back to ID, so horvat (4) comes
    // before HORVAT (5).
    EXPECT_EQ(column(d, "SELECT Prezime FROM Popis WHERE ID <> 7 ORDER BY lcase(left(Prezime, 2)), ID"),
              (QStringList{"Cvitan", "Čačić", "ČAVLOVIĆ", "horvat", "HORVAT", "Šimić"}));
    EXPECT_EQ(column(d, "SELECT Prezime FROM Popis WHERE ID <> 7 ORDER BY mid(Prezime, 1, 1) DESC, ID"),
              (QStringList{"Šimić", "horvat", "HORVAT", "Čačić", "ČAVLOVIĆ", "Cvitan"}));
    // horvat and HORVAT both give "hor" ignoring case, so DISTINCT leaves one value.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM (SELECT DISTINCT left(Prezime, 3) FROM Popis WHERE Prezime LIKE 'h*')").toInt(), 1);
    // Grouping ignores case: Pero and pero merge, so seven names make 6 groups.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM (SELECT Ime || '' FROM Popis GROUP BY Ime || '')").toInt(), 6);
    // A result column keeps the name it was written with.
    db::Statement st(d, "SELECT ucase(Prezime), left(Ime, 1) AS Slovo, 'x' = 'X', Prezime, Ime 'I', "
                        "CASE WHEN Ime = 'ANA' THEN 'da' END 'Ana' FROM Popis ORDER BY ID");
    const QStringList names{"ucase(Prezime)", "Slovo", "'x' = 'X'", "Prezime", "I", "Ana"};
    ASSERT_EQ(st.columnCount(), names.size());
    for (int i = 0; i < st.columnCount(); ++i) EXPECT_EQ(st.columnName(i), names[i]);
    ASSERT_TRUE(st.step());
    // 'x' = 'X' is true, read as 1.
    EXPECT_EQ(st.column(2).toInt(), 1);
    EXPECT_EQ(st.column(5).toString(), "da");
    // Text with quotes, defaults of definitions and blobs stay as written.
    EXPECT_EQ(d.scalar("SELECT 'D''Ambrosio' = 'd''ambrosio'").toInt(), 1);
    // After fill the last inserted row is ID 7, Maja.
    EXPECT_EQ(d.scalar("SELECT Ime FROM Popis WHERE ID = last_insert_rowid()").toString(), "Maja");
    d.exec("INSERT INTO Popis (Prezime) VALUES ('Novi')");
    // Ime was not given, so the default applies, and 'NOVI' matches 'Novi'.
    EXPECT_EQ(d.scalar("SELECT Ime FROM Popis WHERE Prezime = 'NOVI'").toString(), "bez imena");
    EXPECT_EQ(d.scalar("SELECT hex(x'0a')").toString(), "0A");
}

TEST(TextComparison, IndexesOfTextAndDateColumnsStayInUse)
{
    Database d = Database::memory();
    fill(d);
    // Runs the statement under EXPLAIN QUERY PLAN and joins the last column of each plan row, one
    // per line.
    auto plan = [&d](const QString& sql, const db::Params& p = {}) {
        QString all;
        for (auto& r : d.rows("EXPLAIN QUERY PLAN " + sql, p)) all += r.back().toString() + '\n';
        return all;
    };
    EXPECT_TRUE(plan("SELECT * FROM Popis WHERE Prezime = 'horvat'").contains("INDEX PopisPrezime"));
    EXPECT_TRUE(plan("SELECT * FROM Popis WHERE Prezime = ?", {"x"}).contains("INDEX PopisPrezime"));
    EXPECT_TRUE(plan("SELECT * FROM Popis WHERE Datum = '2026-01-05'").contains("INDEX PopisDatum"));
    EXPECT_TRUE(plan("SELECT * FROM Popis WHERE Datum >= date('now', '-1 day')").contains("INDEX PopisDatum"));
    // Rows 4 to 7 are dated on or after 2026-02-02.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Popis WHERE Datum >= '2026-02-02'").toInt(), 4);
}

#ifdef PELKO_SQLITE_EXTENSION_FILE
// A technician checks the program's files with the standard sqlite3 tool and the extension.
TEST(SqliteExtension, TheSqliteToolChecksAndSortsTheProgramsFiles)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(tool.isEmpty()) << "the sqlite3 tool is not installed (scripts/setup.sh installs it)";
    testsupport::ProgramFolder folder;
    {
        Database pelko(QStringLiteral("Pelko.mdb"));
        const char* names[] = {"Šimić", "horvat", "Čačić", "Cvitan", "HORVAT", "ČAVLOVIĆ", "Đurić", "Dado"};
        // Clears the Pelko table and inserts the eight names with Br 1 to 8.
        pelko.exec("DELETE FROM Pelko");
        qint64 br = 0;
        for (const char* n : names) pelko.exec("INSERT INTO Pelko (Br, Prezime) VALUES (?, ?)", {++br, n});
    }
    // Runs sqlite3 in batch mode on the file, loading the extension first unless withExtension is
    // false, and waits up to 60 s; stderr is appended to stdout so errors show up in the result.
    auto run = [&](const QString& file, const QString& sql, bool withExtension = true) {
        QStringList args{QStringLiteral("-batch"), file};
        if (withExtension) args << QStringLiteral(".load ") + QStringLiteral(PELKO_SQLITE_EXTENSION_FILE);
        args << sql;
        QProcess p;
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    // Without it the tool cannot even read an index of the program's columns.
    EXPECT_TRUE(run(folder.file("Pelko.mdb"), "PRAGMA integrity_check;", false).contains("no such collation sequence: HR"));
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.mdb")});
    ASSERT_GE(files.size(), 3);
    for (const QString& f : files) EXPECT_EQ(run(folder.file(f), "PRAGMA integrity_check;"), "ok\n") << f.toStdString();
    // The sort ignores case, and ties fall back to Br, so horvat (2) comes before HORVAT (5).
    EXPECT_EQ(run(folder.file("Pelko.mdb"), "SELECT Prezime FROM Pelko ORDER BY Prezime, Br;"),
              QString::fromUtf8("Cvitan\nČačić\nČAVLOVIĆ\nDado\nĐurić\nhorvat\nHORVAT\nŠimić\n"));
    // Two rows match both conditions, isnull_ gives -1 for true, and mid from position 2 of 'čađ'
    // in upper case gives AĐ.
    EXPECT_EQ(run(folder.file("Pelko.mdb"), "SELECT count(*), isnull_(NULL), ucase(mid('čađ', 2)) FROM Pelko "
                                            "WHERE Prezime = 'HORVAT' AND Prezime LIKE 'h*';"),
              QString::fromUtf8("2|-1|AĐ\n"));
}
#endif

}  // namespace
