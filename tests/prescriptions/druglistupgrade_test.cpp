// A new national drug list replaces the list's own tables and keeps the practice's
// ICD-10 corrections, laboratory-test counters and laboratory templates.
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "startup/upgrades.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Runs startup::replaceDrugList against a shipped upg270717.mdb built in the test. Before the run,
// the practice's Lista.mdb gets an edited MKB text, an added MKB row, laboratory counters set to 7
// and a laboratory template. The shipped file holds Lista, Indikacije, Recepti and MKB tables,
// with one new drug and a conflicting K02.1 text. Afterwards the drug must come from the shipped
// file, while every practice edit must read back unchanged.
TEST(DrugListReplacement, KeepsThePracticesIcdCorrections)
{
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    {
        // Both handles live only inside this block, so they close at its brace before
        // replaceDrugList opens the same files.
        db::Database lista("Lista.mdb");
        lista.exec("UPDATE MKB SET Hrvatski = 'Ispravljeno u ordinaciji' WHERE Sifra = 'K02.1'");
        lista.exec("INSERT INTO MKB (Sifra, Hrvatski) VALUES ('X99.9', 'Dodano u ordinaciji')");
        // The laboratory tests' counters and templates are the practice's own too.
        lista.exec("UPDATE LaboratorijskePretrage SET Broj = 7");
        lista.exec("INSERT INTO PredlozakLab (Naziv, Pretrage) VALUES ('Prije ekstrakcije', 'KKS, PV')");
        db::Database shipped("upg270717.mdb", db::Database::Mode::Create);
        // Each table takes its CREATE statement from the schema entry of the named database, so
        // Recepti below gets Pelko.mdb's layout even though it sits in the shipped file.
        for (const char* t : {"Lista", "Indikacije"})
            shipped.exec(schema::createSql(*schema::find("Lista.mdb", t)));
        shipped.exec(schema::createSql(*schema::find("Pelko.mdb", "Recepti")));
        shipped.exec(schema::createSql(*schema::find("Lista.mdb", "MKB")));
        shipped.exec("INSERT INTO Lista (Zasticeno_ime_lijeka, Sifra_ATK) VALUES ('NOVI', 'N1')");
        // The shipped K02.1 text differs from the practice's correction, so the result shows which
        // one wins.
        shipped.exec("INSERT INTO MKB (Sifra, Hrvatski) VALUES ('K02.1', 'Isporučeno')");
    }
    // The replacement is expected to show two messages, and each is answered OK.
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    startup::replaceDrugList();
    db::Database lista("Lista.mdb");
    EXPECT_EQ(lista.scalar("SELECT Zasticeno_ime_lijeka FROM Lista").toString(), "NOVI");
    EXPECT_EQ(lista.scalar("SELECT Hrvatski FROM MKB WHERE Sifra = 'K02.1'").toString(), "Ispravljeno u ordinaciji");
    EXPECT_EQ(lista.scalar("SELECT Hrvatski FROM MKB WHERE Sifra = 'X99.9'").toString(), "Dodano u ordinaciji");
    EXPECT_GT(lista.scalar("SELECT count(*) FROM LaboratorijskePretrage").toInt(), 0);
    // Together with the count above, an empty table cannot pass: rows must exist and every one
    // must keep the 7.
    EXPECT_EQ(lista.scalar("SELECT count(*) FROM LaboratorijskePretrage WHERE Broj <> 7").toInt(), 0);
    EXPECT_EQ(lista.scalar("SELECT Pretrage FROM PredlozakLab").toString(), "KKS, PV");
}

}  // namespace
