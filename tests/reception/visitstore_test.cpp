// The visit register's table and its plain functions: the column order, the stock
// of empty rows, the free row of a new visit, the claim of a row, the blanking of a
// deleted visit and the surname finder.
#include "platform/format.h"
#include "reception/schema.h"
#include "reception/visitstore.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using namespace reception;

namespace {

// folder is declared before pelko, so it is constructed first and pelko opens its relative file
// name after it.
class VisitStore : public ::testing::Test {
protected:
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};

    // Empties the register and appends n empty rows numbered from 1.
    void freshRegister(int n)
    {
        // Deleting the rows alone would leave SQLite's autoincrement counter at the old maximum.
        // The second statement removes the register's entry in sqlite_sequence, so the appended
        // rows restart at Br 1; freshRegister(5), for example, gives Br 1 to 5.
        pelko.exec("DELETE FROM Pelko");
        pelko.exec("DELETE FROM sqlite_sequence WHERE name = 'Pelko'");
        // The rows are appended inside one transaction, which is committed before any test reads
        // them.
        db::Transaction tx(pelko);
        appendEmptyVisitRows(pelko, n);
        tx.commit();
    }
    void setSurname(qint64 br, const db::Value& surname)
    {
        pelko.exec("UPDATE Pelko SET Prezime = ? WHERE Br = ?", {surname, br});
    }
    db::Value field(qint64 br, const QString& name)
    {
        return pelko.scalar("SELECT " + db::quoteName(name) + " FROM Pelko WHERE Br = ?", {br});
    }
};

// Spot-checks the 130-column layout at chosen positions rather than every column. It also checks
// the two column types the other tests rely on: Br as the counter and Privatni as yes/no.
TEST_F(VisitStore, ColumnsStandInTheirPositions)
{
    const std::vector<db::ColumnInfo> cols = pelko.columns("Pelko");
    ASSERT_EQ(cols.size(), 130u);
    const std::vector<std::pair<int, QString>> expected = {
        {0, "Br"},     {1, "Datum"},  {2, "Vrijeme"}, {3, "ID"},     {4, "Prezime"},  {5, "Ime"},
        {6, "DatRodj"}, {7, "Dg"},    {8, "Rp"},      {11, "UpBol"}, {12, "K0P"},     {13, "K0"},
        {32, "P0P"},   {51, "P9"},    {52, "R0P"},    {71, "R9"},    {72, "Oslobodjen"}, {73, "T0P"},
        {92, "T9"},    {93, "Dopunsko"}, {94, "Privatni"}, {95, "CezihKrajPregleda"}, {96, "D00"},
        {111, "D15"},  {112, "Kd00"}, {127, "Kd15"},  {128, "Iznos"}, {129, "IznosP"}};
    for (const auto& [pos, name] : expected) EXPECT_EQ(cols[size_t(pos)].name, name) << pos;
    EXPECT_EQ(cols[0].type, db::ColType::Counter);
    EXPECT_EQ(cols[94].type, db::ColType::YesNo);
    EXPECT_EQ(visitColumns().size(), 130);
}

// A new register already holds visitRowBlock rows, all matching freeVisitCriterion and starting at
// Br 1. Their Privatni is 0 while Datum stays null, and the PelkoBr index exists.
TEST_F(VisitStore, NewInstallationHoldsAStockOfEmptyRows)
{
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko").toInt(), visitRowBlock);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko WHERE " + freeVisitCriterion()).toInt(), visitRowBlock);
    EXPECT_EQ(pelko.scalar("SELECT min(Br) FROM Pelko").toInt(), 1);
    EXPECT_EQ(field(1, "Privatni").toInt(), 0);
    EXPECT_TRUE(field(1, "Datum").isNull());
    EXPECT_FALSE(pelko.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'PelkoBr'").isNull());
}

// With Br 1 to 5 present, allocation appends one block and returns the first new Br, 6. The
// highest Br therefore becomes 5 plus visitRowBlock.
TEST_F(VisitStore, AllocationAppendsOneBlockAfterTheLastRow)
{
    freshRegister(5);
    const qint64 first = allocateVisitRows(pelko);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko").toInt(), 5 + visitRowBlock);
    EXPECT_EQ(pelko.scalar("SELECT max(Br) FROM Pelko").toInt(), 5 + visitRowBlock);
}

// Both a null and an empty surname count as free, and the lowest such Br wins: freeing 5 gives 5,
// then emptying 3 gives 3. With every surname set, the lookup yields no row.
TEST_F(VisitStore, FirstFreeRowIsTheLowestWithoutSurname)
{
    freshRegister(6);
    for (qint64 br = 1; br <= 6; ++br) setSurname(br, "HORVAT");
    EXPECT_FALSE(firstFreeVisit(pelko));
    setSurname(5, db::Value());
    EXPECT_EQ(firstFreeVisit(pelko), 5);
    setSurname(3, QString(""));  // a deleted visit's row before visits in use
    EXPECT_EQ(firstFreeVisit(pelko), 3);
    EXPECT_TRUE(isFreeVisit(pelko, 3));
    EXPECT_FALSE(isFreeVisit(pelko, 4));
}

// Two connections on one file stand for two workstations. The first claim of Br 2 succeeds; the
// second fails without overwriting Prezime or ID, and the second connection still finds Br 1 free.
TEST_F(VisitStore, OnlyOneWorkstationClaimsAFreeRow)
{
    freshRegister(3);
    db::Database other("Pelko.mdb");  // a second workstation on the same file
    EXPECT_TRUE(claimVisitRow(pelko, 2, {{"Prezime", "HORVAT"}, {"ID", "7"}}));
    EXPECT_FALSE(claimVisitRow(other, 2, {{"Prezime", "BABIĆ"}, {"ID", "9"}}));
    EXPECT_EQ(field(2, "Prezime").toString(), "HORVAT");
    EXPECT_EQ(field(2, "ID").toString(), "7");
    EXPECT_EQ(firstFreeVisit(other), 1);
}

// After blanking, Br keeps 2, Privatni and CezihKrajPregleda read 0, and every other column, Rpc
// included, is null. Br 1 stays the first free row because it is lower than the freed 2.
TEST_F(VisitStore, BlankingClearsTheWholeRowButKeepsBr)
{
    freshRegister(3);
    writeVisitFields(pelko, 2,
                     {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"Rp", "2"}, {"Rpc", "1"}, {"Privatni", -1},
                      {"D00", "DM001"}, {"Kd00", "1"}, {"K0P", "K02.1"}, {"T9", "3"}, {"IznosP", "20.00"}});
    ASSERT_TRUE(blankVisitRow(pelko, 2));
    const auto row = pelko.rows("SELECT * FROM Pelko WHERE Br = 2");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toInt(), 2);
    for (size_t i = 1; i < row[0].size(); ++i) {
        if (i == pelkopos::Privatni || i == pelkopos::CezihKrajPregleda) EXPECT_EQ(row[0][i].toInt(), 0) << i;
        else EXPECT_TRUE(row[0][i].isNull()) << i;
    }
    EXPECT_EQ(firstFreeVisit(pelko), 1);
}

// A visit whose CezihKrajPregleda holds -1 is refused: blankVisitRow returns false and the surname
// stays.
TEST_F(VisitStore, AClosedVisitIsNotBlanked)
{
    freshRegister(1);
    writeVisitFields(pelko, 1, {{"Prezime", "HORVAT"}, {"CezihKrajPregleda", -1}});
    EXPECT_FALSE(blankVisitRow(pelko, 1));
    EXPECT_EQ(field(1, "Prezime").toString(), "HORVAT");
}

TEST_F(VisitStore, SurnameFinderTakesTheNewestAndWalksBack)
{
    freshRegister(8);
    const char* names[] = {"HORVAT", "BABIĆ", "Horvatić", "HOR", "ČOVIĆ", "COVIĆ", "O'BRIEN", "HORVAT"};
    for (int i = 0; i < 8; ++i) setSurname(i + 1, QString::fromUtf8(names[i]));
    struct Case {
        const char* typed;
        std::optional<qint64> below;
        std::optional<qint64> found;
    };
    // The typed text is matched case-insensitively against the start of the surname. * matches any
    // run, ? one character and [..] one of a set, while %, quotes and SQL text stay literal.
    // Without below, the highest matching Br wins; with below, the search continues under that Br.
    // For example, "*T" below 8 passes rows 7 to 4, which hold no T, and stops at 3.
    const Case cases[] = {
        {"Hor", {}, 8},  {"Hor", 8, 4},  {"Hor", 4, 3},     {"Hor", 3, 1},          {"Hor", 1, std::nullopt},
        {"hOR", {}, 8},  {"Horvati", {}, 3},                {"Hos", {}, std::nullopt},
        {"Čo", {}, 5},   {"Co", {}, 6},  {"O'B", {}, 7},    {"Horvat'; DELETE FROM Pelko; --", {}, std::nullopt},
        {"H*ić", {}, 3}, {"H*ić", 3, std::nullopt},         {"?abi", {}, 2},  {"?abi", 2, std::nullopt},
        {"[bc]", {}, 6}, {"*ić", {}, 6},  {"*ić", 6, 5},   {"*ić", 5, 3},     {"*qx", {}, std::nullopt},
        {"*", {}, 8},    {"*", 8, 7},    {"*T", {}, 8},     {"*T", 8, 3},       {"*'*", {}, 7},
        // "%" is an ordinary character: it finds no visit rather than every one.
        {"%", {}, std::nullopt}, {"Hor%", {}, std::nullopt}, {"%or", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findVisitBySurname(pelko, QString::fromUtf8(c.typed), c.below), c.found) << c.typed;
    // The injection-shaped text deleted nothing, so all 8 rows remain; an empty text finds no row.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko").toInt(), 8);
    EXPECT_FALSE(findVisitBySurname(pelko, ""));
}

// Only exactly six digits get points after the second and fourth digit. Five or seven digits, an
// already dotted date, a letter among the digits or an empty text come back unchanged.
TEST(VisitDateRule, SixDigitsBecomeADottedDate)
{
    const std::pair<const char*, const char*> cases[] = {
        {"070317", "07.03.17"}, {"07031", "07031"},   {"0703170", "0703170"},
        {"07.03.17", "07.03.17"}, {"07a317", "07a317"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fmt::withDatePoints(in), out) << in;
}

}  // namespace
