/*
 * Checks the schema module against real database files in a temporary folder. Declared tables get
 * their files, columns in declared order and seed rows. Older tables gain missing columns and
 * declared indexes, and shipped rows load from resources. The fixture moves the working directory
 * into the temporary folder and empties the declared list before each test. Afterwards it restores
 * both the folder and whatever tables were declared before, so each test sees only its own
 * declarations. Each test declares its tables, calls ensureAll, then reads the results back
 * through db::Database.
 */
#include "platform/schema/schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct SchemaFixture : ::testing::Test {
    QTemporaryDir dir;
    // Taken when the fixture is built, before SetUp changes the directory, so TearDown can return
    // to it.
    QString previous = QDir::currentPath();
    // Member initializers run before SetUp clears the list, so this copy still holds the earlier
    // declarations that TearDown declares again.
    std::vector<schema::Table> saved = schema::tables();
    void SetUp() override
    {
        // Relative names such as "Pelko.mdb" now land in the temporary folder and vanish with it.
        QDir::setCurrent(dir.path());
        schema::clear();
    }
    void TearDown() override
    {
        schema::clear();
        for (auto& t : saved) schema::declare(t);
        QDir::setCurrent(previous);
    }
};

// The shared Genbr declaration has two long columns and a date. Its seed inserts exactly one row,
// which the tests count to tell whether seeding ran.
schema::Table genbr()
{
    using namespace schema;
    Table t{"Pelko.mdb", "Genbr", {long_("G0"), long_("G1"), date("DatumDanas")}, {}, nullptr};
    t.seed = [](db::Database& d) { d.exec("INSERT INTO Genbr (G0, G1) VALUES (0, 0)"); };
    return t;
}
}  // namespace

TEST_F(SchemaFixture, CreatesFilesTablesColumnsInOrderAndSeeds)
{
    using namespace schema;
    declare(genbr());
    declare({"Lista.mdb", "Drzave", {text("Sifra", 3), text("Naziv", 50), yesno("Eu"), counter("Rb")}, {}, nullptr});
    ensureAll();
    ASSERT_TRUE(QFile::exists("Pelko.mdb"));
    ASSERT_TRUE(QFile::exists("Lista.mdb"));
    db::Database p("Pelko.mdb");
    EXPECT_EQ(p.scalar("SELECT count(*) FROM Genbr").toInt(), 1);
    db::Database l("Lista.mdb");
    auto cols = l.columns("Drzave");
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].name, "Sifra");
    EXPECT_EQ(cols[0].size, 3);
    EXPECT_EQ(cols[2].type, db::ColType::YesNo);
    EXPECT_EQ(cols[3].type, db::ColType::Counter);
    l.exec("INSERT INTO Drzave (Sifra) VALUES ('HRV')");
    EXPECT_EQ(l.scalar("SELECT Eu FROM Drzave").toInt(), 0);  // yes/no defaults to false

    // Running again changes nothing and seeds nothing twice.
    ensureAll();
    EXPECT_EQ(p.scalar("SELECT count(*) FROM Genbr").toInt(), 1);
}

TEST_F(SchemaFixture, OlderTablesGetMissingColumnsAtTheEnd)
{
    {
        // Builds the table by hand with only two of the three declared columns and a row of its
        // own, so ensureAll finds it already there.
        db::Database d("Pelko.mdb", db::Database::Mode::Create);
        d.exec("CREATE TABLE Genbr (G0 INTEGER, G1 INTEGER)");
        d.exec("INSERT INTO Genbr VALUES (5, 6)");
    }
    schema::declare(genbr());
    schema::ensureAll();
    db::Database d("Pelko.mdb");
    auto cols = d.columns("Genbr");
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[2].name, "DatumDanas");
    // One row, not two: the seed did not run, because the table already existed when ensureAll
    // reached it.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Genbr").toInt(), 1);
}

TEST_F(SchemaFixture, OlderTablesGetTheIndexesDeclaredLater)
{
    {
        db::Database d("Pelko.mdb", db::Database::Mode::Create);
        d.exec("CREATE TABLE Genbr (G0 INTEGER, G1 INTEGER, DatumDanas TEXT)");
        d.exec("INSERT INTO Genbr VALUES (5, 6, NULL), (5, 7, NULL)");
        // A backup made by renaming the table took an index of the declared name along.
        d.exec("CREATE TABLE GenbrStari (G1 INTEGER)");
        // Index names are shared across the whole file, so this Genbr_G1 on GenbrStari clashes
        // with the declared one. The checks below expect it to end up on Genbr.
        d.exec("CREATE INDEX Genbr_G1 ON GenbrStari (G1)");
    }
    schema::Table t = genbr();
    // Only one statement says IF NOT EXISTS, so the second ensureAll must skip the indexes it made
    // itself. The unique index on G0 cannot be built over two rows that both have G0 = 5.
    t.indexSql = {"CREATE INDEX Genbr_G1 ON Genbr (G1)", "CREATE UNIQUE INDEX Genbr_G0 ON Genbr (G0)",
                  "CREATE INDEX IF NOT EXISTS Genbr_Datum ON Genbr (DatumDanas)",
                  "CREATE INDEX Genbr_Tekst ON Genbr (strftime('%d.%m.%Y', DatumDanas))"};
    schema::declare(t);
    schema::ensureAll();
    schema::ensureAll();  // a second start finds them made
    db::Database d("Pelko.mdb");
    for (const char* made : {"Genbr_G1", "Genbr_Datum", "Genbr_Tekst"})
        EXPECT_EQ(d.scalar("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", {made}).toString(),
                  "Genbr")
            << made;
    // The old rows break the unique index: it is left out, the rows stay.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Genbr_G0'").toInt(), 0);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Genbr").toInt(), 2);
}

TEST_F(SchemaFixture, LoadsShippedRowsFromResources)
{
    // COLLATE HR only works on a connection that registers that collation, which db::Database does
    // even in memory.
    db::Database d = db::Database::memory();
    d.exec("CREATE TABLE T (Sifra TEXT COLLATE HR, Naziv TEXT COLLATE HR, Broj INTEGER)");
    // The expectations show a field can hold an embedded tab, can come back as NULL, and Broj
    // comes back as an integer rather than text.
    schema::loadRows(d, "T", ":/data/test/sample.tsv");
    auto rows = d.rows("SELECT Sifra, Naziv, Broj FROM T ORDER BY Sifra");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), "Prvi\tred");
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_TRUE(rows[1][2].isInt());
    // A missing resource raises db::Error rather than loading nothing.
    EXPECT_THROW(schema::loadRows(d, "T", ":/data/nema.tsv"), db::Error);
}
