// The register's soft deletion and searches.
#include "patients/register.h"
#include "support/programfolder.h"

#include "helpers.h"

#include <gtest/gtest.h>

using namespace patients;

namespace {

// Adds a register row and returns its ID; a null mbo (the default) stores MB as NULL rather than
// as an empty string.
qint64 add(db::Database& d, const QString& surname, const QString& name, const QString& birth, const QString& mbo = {})
{
    d.exec("INSERT INTO Popis (Prezime, Ime, DatRodj, MB) VALUES (?, ?, ?, ?)",
           {surname, name, birth, mbo.isNull() ? db::Value() : db::Value(mbo)});
    return d.lastInsertRowId();
}

}  // namespace

TEST(Register, SoftDeleteHidesFromTheChooserButKeepsTheRow)
{
    testsupport::ProgramFolder folder;
    db::Database d("Pelko.mdb");
    const qint64 a = add(d, "ČAČIĆ", "IVA", "1980-02-01");
    const qint64 b = add(d, "CAREVIĆ", "IVO", "1975-03-15");
    const qint64 c = add(d, "CAR", "IVO", "1975-03-15");
    // Č is a letter of its own, after C.
    EXPECT_EQ(findPatients(d, namePrefixCriterion("car")), (std::vector<qint64>{c, b}));
    EXPECT_EQ(findPatients(d, namePrefixCriterion("č")), (std::vector<qint64>{a}));

    EXPECT_TRUE(setPatientDeleted(d, a, true));
    // Deleting only sets Izbrisan to -1; the row stays in the table.
    EXPECT_EQ(d.scalar("SELECT Izbrisan FROM Popis WHERE ID = ?", {a}).toInt(), -1);
    EXPECT_EQ(findPatients(d, namePrefixCriterion("č")), std::vector<qint64>{});
    // Deleted patients are still found by their numbers.
    d.exec("UPDATE Popis SET MB = '123456789' WHERE ID = ?", {a});
    EXPECT_EQ(findPatients(d, identifierCriterion("MB", "123456789")), std::vector<qint64>{a});

    EXPECT_TRUE(setPatientDeleted(d, a, false));
    EXPECT_EQ(d.scalar("SELECT Izbrisan FROM Popis WHERE ID = ?", {a}).toInt(), 0);
    // Matching ignores case: "ČA" finds ČAČIĆ once it is no longer deleted.
    EXPECT_EQ(findPatients(d, namePrefixCriterion("ČA")), std::vector<qint64>{a});
    // An ID with no row returns false; the count below shows that no call removed a row.
    EXPECT_FALSE(setPatientDeleted(d, 999, true));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Popis").toInt(), 3);
}

TEST(Register, TypedTextIsAPrefixAndNeverAPattern)
{
    testsupport::ProgramFolder folder;
    db::Database d("Pelko.mdb");
    const qint64 dAmbrosio = add(d, "D'AMBROSIO", "LUCA", "1990-07-04");
    const qint64 djurdjevic = add(d, "ĐURĐEVIĆ", "MARKO", "1962-11-30");
    const qint64 star = add(d, "A*B", "X", "2001-01-01");
    add(d, "AXB", "Y", "2001-01-02");

    EXPECT_EQ(findPatients(d, namePrefixCriterion("d'a")), std::vector<qint64>{dAmbrosio});
    EXPECT_EQ(findPatients(d, namePrefixCriterion("đurđ")), std::vector<qint64>{djurdjevic});
    // The asterisk is matched literally, so "a*" finds A*B but not AXB; quotes and SQL text
    // likewise find nothing.
    EXPECT_EQ(findPatients(d, namePrefixCriterion("a*")), std::vector<qint64>{star});
    EXPECT_EQ(findPatients(d, namePrefixCriterion("' OR 1=1 --")), std::vector<qint64>{});
    // A digit first searches the birth date as it is written.
    EXPECT_EQ(findPatients(d, namePrefixCriterion("30.11")), std::vector<qint64>{djurdjevic});
    EXPECT_EQ(findPatients(d, namePrefixCriterion("04.07.1990")), std::vector<qint64>{dAmbrosio});
    EXPECT_EQ(findPatients(d, idCriterion(djurdjevic)), std::vector<qint64>{djurdjevic});
    // identifierCriterion checks the column name and throws for one it does not accept, such as
    // text containing a semicolon.
    EXPECT_THROW(identifierCriterion("Prezime; DROP TABLE Popis", "x"), std::invalid_argument);
}
