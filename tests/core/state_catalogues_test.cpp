// Loading the procedure catalogues, the DTP catalogue, the customisation row and
// the code lists.
#include "core/loaders/catalogue_loader.h"
#include "core/loaders/codelists_loader.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "support/programfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using core::DtpTable;
using core::ProcedureCatalogue;

namespace {

// TearDown also clears the window hooks because the tests' hooks capture local variables by
// reference, which would dangle after the test.
class CatalogueLoad : public ::testing::Test {
protected:
    void SetUp() override { core::resetState(); }
    void TearDown() override
    {
        core::resetState();
        core::windowHooks() = {};
    }

    // Each call runs in one transaction and empties the table first unless clearFirst is false. It
    // builds one "?" per column, e.g. four columns give "?,?,?,?", and binds each row's values in
    // column order.
    static void fill(const QString& database, const QString& table, const QStringList& columns,
                     const std::vector<db::Params>& rows, bool clearFirst = true)
    {
        db::Database d(database);
        db::Transaction tx(d);
        if (clearFirst)
            d.exec("DELETE FROM " + table);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << "?";
        for (const db::Params& r : rows)
            d.exec("INSERT INTO " + table + " (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", r);
        tx.commit();
    }
    // Counts the demo file's lines minus the first; trimming keeps a final line end from adding an
    // empty line.
    static int demoRows(const QString& file)
    {
        QFile f(":/data/demo/" + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return int(f.readAll().trimmed().split('\n').size()) - 1;
    }

    testsupport::ProgramFolder folder;
    core::SharedState& s = core::state();
};

// The code is the prefix plus the number padded with zeros to five characters in all: prefix "0"
// and i = 1 give "00001", prefix "PZZ" and i = 13 give "PZZ13". Points are i * 1.5 and minutes 10
// + i.
std::vector<db::Params> procedures(int n, const QString& prefix = "0")
{
    std::vector<db::Params> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({prefix + QString("%1").arg(i, int(5 - prefix.size()), 10, QChar('0')), i * 1.5, 10 + i, QString("Postupak %1").arg(i)});
    return rows;
}

// Same order as the values in each row that procedures builds.
const QStringList procColumns{"Sifra", "Bod", "Minute", "Opis"};

}  // namespace

TEST_F(CatalogueLoad, ProcedureLinksFollowTheCataloguesAndAReloadClearsOldRows)
{
    std::vector<core::ProcedureLink> labelled;
    core::windowHooks().labelProcedureLinks = [&](const std::vector<core::ProcedureLink>& l) { labelled = l; };

    auto conservative = procedures(5);
    // Record 2 gets a letter in its code, record 3 a null code, record 4 a null description.
    conservative[1][0] = QString("01A02");          // a letter among the digits
    conservative[2][0] = db::Value();               // no code
    conservative[3][3] = db::Value();               // no description
    fill("Pelko.mdb", "KonzervativaPostupci", procColumns, conservative);
    fill("Pelko.mdb", "PreventivaPostupci", procColumns, procedures(10));
    // Only "PZZ01" has the expected form; "PZZ1" is too short and "DM001" has another prefix.
    fill("Pelko.mdb", "DTPPostupci", procColumns, {{QString("PZZ01"), 2, 5, QString("Preventiva")},
                                                   {QString("PZZ1"), 2, 5, QString("kratka")},
                                                   {QString("DM001"), 2, 5, QString("tuđa")}});
    core::loadProcedureButtons();

    // Record 1 gives points 1.5 shown with a decimal comma and minutes 11; record 4 gives points
    // 6, minutes 14 and an empty description after the two blanks.
    ASSERT_EQ(labelled.size(), 153u);
    EXPECT_EQ(labelled[0].caption, "00001");
    EXPECT_EQ(labelled[0].hint, "Bod: 1,5 Min: 11  Postupak 1");
    EXPECT_EQ(labelled[1].caption, "");  // the non-matching record leaves row and link empty
    EXPECT_EQ(labelled[2].caption, "");
    EXPECT_EQ(labelled[3].caption, "00004");  // the next record goes to the next link
    EXPECT_EQ(labelled[3].hint, "Bod: 6 Min: 14  ");
    EXPECT_EQ(s.conservativeProcedures.rows[3][ProcedureCatalogue::Description].toString(), "");
    EXPECT_EQ(labelled[70].caption, "");  // empty prosthetic catalogue
    // The ten preventive records fill links 112 to 121. Links 122 to 139 stay empty up to the
    // first DTP link at 140.
    for (int i = 112; i <= 121; ++i)
        EXPECT_FALSE(labelled[size_t(i)].caption.isEmpty()) << i;
    for (int i = 122; i <= 139; ++i)
        EXPECT_TRUE(labelled[size_t(i)].caption.isEmpty()) << i;
    EXPECT_EQ(labelled[140].caption, "PZZ01");
    EXPECT_EQ(labelled[141].caption, "");
    EXPECT_EQ(labelled[142].caption, "");

    // The catalogue loses records: the old rows and captions go with them.
    fill("Pelko.mdb", "PreventivaPostupci", procColumns, procedures(3));
    core::loadProcedureButtons();
    EXPECT_EQ(labelled[114].caption, "00003");
    EXPECT_EQ(labelled[115].caption, "");
    EXPECT_EQ(labelled[115].hint, "");
    EXPECT_EQ(s.preventiveProcedures.code(5), "");

    // A longer catalogue than the main window has links for: the surplus is not read.
    fill("Pelko.mdb", "DTPPostupci", procColumns, procedures(20, "PZZ"));
    EXPECT_NO_THROW(core::loadProcedureButtons());
    EXPECT_EQ(labelled[152].caption, "PZZ13");
    EXPECT_EQ(s.dtpProcedures.capacity(), 13);
}

TEST_F(CatalogueLoad, DtpCatalogueFillsRowsFromOneAndTheNonStandardList)
{
    QStringList listed;
    core::windowHooks().fillNonStandardList = [&](const QStringList& l) { listed = l; };

    // The demo catalogue of a new Lista.mdb.
    core::loadDtpTable();
    // The demo catalogue is read whole, one list entry per record.
    EXPECT_EQ(s.dtpTable.recordCount(), demoRows("DTP.tsv"));
    EXPECT_GT(s.dtpTable.recordCount(), 20);
    EXPECT_EQ(s.dtpTable.code(1), "DM001");
    EXPECT_EQ(listed.size(), s.dtpTable.recordCount());

    // 186 records, one without a name; then a longer one of 190.
    for (int n : {186, 190}) {
        std::vector<db::Params> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({QString("D%1").arg(i, 4, 10, QChar('0')), i == 3 ? db::Value() : db::Value(QString("Naziv %1").arg(i)),
                            1.0, 2.0, 10.5 * i, QString("P"), 7, QString("x"), QString(i % 2 ? "1" : "0")});
        fill("Lista.mdb", "DTP", {"Sifra", "Naziv", "Faktor1", "Faktor2", "Iznos", "Oznaka", "Skupina", "Napomena", "Ladica"}, rows);
        core::loadDtpTable();
        EXPECT_EQ(s.dtpTable.recordCount(), n);
        ASSERT_EQ(listed.size(), n);
        // Entries are code, two blanks and name; the null name leaves "D0003  ".
        EXPECT_EQ(listed[0], "D0001  Naziv 1");
        EXPECT_EQ(listed[2], "D0003  ");
        // Row numbers equal record numbers, so find("D0183") gives 183 and row 0 is unused.
        EXPECT_EQ(s.dtpTable(0, DtpTable::Code).toString(), "");  // row 0 stays empty
        EXPECT_EQ(s.dtpTable.code(1), "D0001");
        EXPECT_DOUBLE_EQ(s.dtpTable(2, DtpTable::Amount).toDouble(), 21.0);
        EXPECT_EQ(s.dtpTable(2, DtpTable::DrawerFlag).toString(), "0");
        EXPECT_EQ(s.dtpTable(2, DtpTable::DrawerValue).toInt(), 7);
        EXPECT_EQ(s.dtpTable.find("D0183"), 183);
        EXPECT_EQ(s.dtpTable.find(QString("D%1").arg(n, 4, 10, QChar('0'))), n);
    }
}

TEST_F(CatalogueLoad, CustomisationCopiesTheFirstRowAsItIs)
{
    {
        db::Database d("Pelko.mdb");
        // The block closes the connection before the load reads the row.
        d.exec("UPDATE Prilagodba SET Laserski = -1, CrvRpLD = 2.5, BijUpGD = -1.25, BrojProtetski = 3, PutnalLD = NULL");
    }
    core::loadCustomisation();
    const auto& c = s.customisationData;
    EXPECT_TRUE(c.paperCentred());
    EXPECT_EQ(c[1].toInt(), -1);
    EXPECT_DOUBLE_EQ(c.redPrescriptionLR(), 2.5);
    EXPECT_DOUBLE_EQ(c[15].toDouble(), -1.25);
    EXPECT_EQ(c[29].toInt(), 3);
    // The NULL set by the update stays null rather than turning into zero.
    EXPECT_TRUE(c[26].isNull());  // Null kept
    EXPECT_TRUE(c[12].isNull());
    EXPECT_EQ(c[0].toInt(), 1);   // copies of personal invoices, loaded as well
}

TEST_F(CatalogueLoad, CodeListsKeepTheirOrderCapacityAndEmptyEntries)
{
    // The demo lists of a new Lista.mdb load as they are.
    core::loadCodeLists();
    EXPECT_EQ(s.codeLists.countryCount, demoRows("Drzave.tsv"));
    // Report-type flags are indexed by code and hold that code.
    EXPECT_EQ(s.codeLists.reportTypeFlags[68], 68);

    fill("Lista.mdb", "Drzave", {"Sifra", "Naziv"}, {{QString("SVN"), QString("Slovenija")},
                                                     {QString("AUT"), QString("Austrija")},
                                                     {QString("ITA"), QString("Italija")}});
    // Of 68, 69, 150, -1 and null, only 68 and 69 fall within the 100 flags, so every other flag
    // stays 0.
    fill("Lista.mdb", "TipIzvjesca", {"Sifra"}, {{68}, {69}, {150}, {-1}, {db::Value()}});
    fill("Lista.mdb", "OpojneTvari", {"Sifra", "Naziv"}, {{QString("N02AA01"), QString("morfin")},
                                                          {QString("N02AB03"), db::Value()}});
    std::vector<db::Params> exemptions;
    for (int i = 0; i < 2400; ++i)
        exemptions.push_back({QString("X%1").arg(i), QString::number(i % 7)});
    fill("Lista.mdb", "DgOslobadjanja", {"Sifra", "Kategorija"}, exemptions);
    std::vector<db::Params> antibiotics;
    for (int i = 0; i < 270; ++i)
        antibiotics.push_back({QString("J01%1").arg(i)});
    fill("Lista.mdb", "Antibiotici", {"Sifra"}, antibiotics);

    core::loadCodeLists();
    const core::CodeLists& l = s.codeLists;
    // Codes come back sorted, AUT, ITA, SVN, though SVN was inserted first. The list keeps its 51
    // places, and those past the count are blanked.
    EXPECT_EQ(l.countryCodes[0], "AUT");
    EXPECT_EQ(l.countryCodes[1], "ITA");
    EXPECT_EQ(l.countryCodes[2], "SVN");
    EXPECT_EQ(l.countryCount, 3);
    ASSERT_EQ(l.countryCodes.size(), 51u);
    for (int i = 3; i < 51; ++i)
        EXPECT_EQ(l.countryCodes[size_t(i)], "") << i;  // the demo countries are gone
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(l.reportTypeFlags[size_t(k)], k == 68 || k == 69 ? k : 0) << k;
    EXPECT_EQ(l.narcoticSubstances[0][1], "morfin");
    EXPECT_EQ(l.narcoticSubstances[1][1], "");  // Null name -> empty text
    EXPECT_EQ(l.narcoticSubstances[2][0], "");  // the demo rows after them are gone
    EXPECT_EQ(l.narcoticCount, 2);
    // Longer tables than the usual capacity are kept whole.
    EXPECT_EQ(l.exemptionCount, 2400);
    EXPECT_EQ(l.exemptionDiagnoses[2399][0], "X2399");
    EXPECT_EQ(l.exemptionDiagnoses[2399][1], "5");
    EXPECT_EQ(l.antibioticCount, 270);
    EXPECT_EQ(l.antibioticCodes[269].toString(), "J01269");
}

TEST_F(CatalogueLoad, MissingTableIsAnErrorAndLeavesTheListsAsTheyWere)
{
    core::loadCodeLists();
    const int before = s.codeLists.countryCount;
    {
        // The block closes the connection before the table is missing for the load.
        db::Database d("Lista.mdb");
        d.exec("DROP TABLE DgOslobadjanja");
    }
    // The failing load throws db::Error, and the country count from the earlier load stays as it
    // was.
    EXPECT_THROW(core::loadCodeLists(), db::Error);
    EXPECT_EQ(s.codeLists.countryCount, before);
}
