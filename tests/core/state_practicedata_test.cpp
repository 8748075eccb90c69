// Loading the practice and doctor data: slot map, Null rules, regional city,
// the companion's employee rows and the two optional files.
#include "core/loaders/practicedata_loader.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using core::PracticeData;

namespace {

// The helpers update one double-quoted column in every row of a table through a bound value;
// companionRow expects exactly one row and returns an empty vector when there is none, so the
// caller's size check fails instead of indexing past the end.
class PracticeDataLoad : public ::testing::Test {
protected:
    void SetUp() override { core::resetState(); }
    void TearDown() override { core::resetState(); }

    void setPractice(const QString& column, const db::Value& v)
    {
        db::Database d("Pelko.mdb");
        d.exec(QString("UPDATE OpciUstanova SET \"%1\" = ?").arg(column), {v});
    }
    void setDoctor(const QString& column, const db::Value& v)
    {
        db::Database d("Pelko.mdb");
        d.exec(QString("UPDATE OpciDrSr SET \"%1\" = ?").arg(column), {v});
    }
    std::vector<db::Value> companionRow(const QString& table)
    {
        db::Database k("kovradb.mdb");
        auto rows = k.rows("SELECT * FROM " + table);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::vector<db::Value>{} : rows.front();
    }
    db::Value setting(const QString& column)
    {
        db::Database k("kovradb.mdb");
        return k.scalar("SELECT \"" + column + "\" FROM KovragentSvojstva");
    }

    testsupport::ProgramFolder folder;
    core::SharedState& s = core::state();
};

}  // namespace

TEST_F(PracticeDataLoad, RegionalOfficeCityFromItsCode)
{
    // Each listed code maps to a city; any other code, the empty text and Null all give Split.
    const std::pair<db::Value, const char*> cases[] = {
        {QString("065"), "Rijeka"}, {QString("026"), "Rijeka"}, {QString("072"), "Rijeka"},
        {QString("060"), "Osijek"}, {QString("079"), "Osijek"}, {QString("090"), "Osijek"},
        {QString("004"), "Zagreb"}, {QString("114"), "Zagreb"}, {QString("091"), "Zagreb"},
        {QString("999"), "Split"},  {QString(""), "Split"},     {db::Value(), "Split"},
    };
    for (const auto& [code, city] : cases) {
        setPractice("SifraPU", code);
        core::loadPracticeData();
        EXPECT_EQ(s.practiceData[40].toString(), city) << code.toString().toStdString();
        // Slot 40 and officeCity() are the same entry.
        EXPECT_EQ(s.practiceData.officeCity(), city);
    }
}

TEST_F(PracticeDataLoad, SlotMapAndNullRules)
{
    // A fresh database: every field Null.
    core::loadPracticeData();
    EXPECT_TRUE(s.practiceData[0].isText());
    EXPECT_EQ(s.practiceData[0].toString(), "");          // Null -> empty
    EXPECT_EQ(s.practiceData[16], db::Value(0));          // technician's point value Null -> 0
    EXPECT_TRUE(s.practiceData[17].isNull());              // prosthetic prefix: Null kept
    EXPECT_TRUE(s.practiceData[18].isNull());
    EXPECT_TRUE(s.practiceData[32].isNull());              // telephone: Null kept
    EXPECT_TRUE(s.practiceData[34].isNull());              // street, house number, postal code
    EXPECT_TRUE(s.practiceData[36].isNull());
    EXPECT_EQ(s.practiceData[31], db::Value(QString()));   // password Null -> empty
    EXPECT_EQ(s.practiceData[37], db::Value(QString()));   // doctor's MBO Null -> empty
    EXPECT_EQ(s.practiceData[33], db::Value(QString()));   // identifier root of a fresh companion row
    EXPECT_EQ(s.messageTypeSuffix, "");

    // The apostrophe checks that the name passes through the bound value and the load unchanged.
    setPractice("NazivUstanove", QString("Ordinacija dentalne medicine D'Ana"));
    setPractice("LokativMjesta", QString("Splitu"));
    setPractice("PredbrojPrivatni", QString("P-"));
    setPractice("VrijednostBoda", 0.75);
    setPractice("VrijednostBodaTehn", 0.5);
    setPractice("PredbrojProtRac", QString("PR-"));
    setPractice("PredbrojPonude", QString("PO-"));
    setPractice("Telefon", QString("021 123 456"));
    setPractice("Zap", QString("tajna"));
    setPractice("OIB", QString("12345678903"));
    setPractice("Ulica", QString("Marmontova"));
    setPractice("Kbr", QString("3"));
    setPractice("PostanskiBroj", QString("21000"));
    setPractice("OznProstora", QString("POS1"));
    setPractice("OznBlagajne", QString("2"));
    // A flag of exactly "1" gives the "_NMW" message type suffix.
    setPractice("NMW", QString("1"));
    setDoctor("ImeDoktora", QString("Ana"));
    setDoctor("SifraSestre", QString("7654321"));
    setDoctor("MBODr", QString("123456789"));
    {
        // The identifier root comes from the companion database and lands in slot 33.
        db::Database k("kovradb.mdb");
        k.exec("UPDATE KovragentSvojstva SET KorijenIdentifikatora = '2.16.840.1.113883.2.7'");
    }
    core::loadPracticeData();
    const PracticeData& pd = s.practiceData;
    EXPECT_EQ(pd.practiceName(), "Ordinacija dentalne medicine D'Ana");
    EXPECT_EQ(pd[14].toString(), "Splitu");
    EXPECT_EQ(pd[15].toString(), "P-");
    EXPECT_DOUBLE_EQ(pd[12].toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(pd[16].toDouble(), 0.5);
    EXPECT_EQ(pd[17].toString(), "PR-");
    EXPECT_EQ(pd[18].toString(), "PO-");
    EXPECT_EQ(pd[24].toString(), "12345678903");
    EXPECT_EQ(pd.doctorFirstName(), "Ana");
    EXPECT_EQ(pd[30].toString(), "7654321");
    EXPECT_EQ(pd.startupPassword(), "tajna");
    EXPECT_EQ(pd[32].toString(), "021 123 456");
    EXPECT_EQ(pd[33].toString(), "2.16.840.1.113883.2.7");
    EXPECT_EQ(pd[34].toString(), "Marmontova");
    EXPECT_EQ(pd[35].toString(), "3");
    EXPECT_EQ(pd[36].toString(), "21000");
    EXPECT_EQ(pd.doctorMbo(), "123456789");
    EXPECT_EQ(pd[38].toString(), "POS1");
    EXPECT_EQ(pd[39].toString(), "2");
    EXPECT_EQ(s.messageTypeSuffix, "_NMW");
    // Slots 19 to 23 are never written.
    for (int k = 19; k <= 23; ++k)
        EXPECT_EQ(pd[k], db::Value(QString())) << k;
    // The counters' connection is open.
    EXPECT_NE(s.mainDatabase, nullptr);

    // Any other flag, Null included, gives no suffix.
    for (const db::Value& flag : {db::Value(QString("0")), db::Value(), db::Value(QString("11"))}) {
        // The "_NMW" seed proves each load clears the suffix for "0", Null and "11".
        s.messageTypeSuffix = "_NMW";
        setPractice("NMW", flag);
        core::loadPracticeData();
        EXPECT_EQ(s.messageTypeSuffix, "") << flag.toString().toStdString();
    }
}

TEST_F(PracticeDataLoad, CompanionRowsCarryTheDoctorAndTheEmployeeCode)
{
    setDoctor("ImeDoktora", QString("Ana"));
    setDoctor("PrezimeDoktora", QString("Perić"));
    setDoctor("SifraDoktora", QString("1111111"));
    setPractice("NazivUstanove", QString("Ordinacija"));
    setPractice("SifraUstanove", QString("123456789"));
    setPractice("MBUstanove", QString("0123456"));
    setPractice("Ulica", QString("Ilica"));
    setPractice("Kbr", QString("10a"));
    setPractice("PostanskiBroj", QString("10000"));

    // (file content or none, employee code expected)
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "1111111"},
        {"7654321\r\n", "7654321"},
        {"\"7654321\",x\r\n", "7654321"},
        {"7654321,ostalo\r\n", "7654321"},
        {"123456\r\n", "1111111"},
        {"12345678\r\n", "1111111"},
        {"abcdefg\r\n", "1111111"},
    };
    // The employee code comes from the first field of the file's first line with quotes removed;
    // among these cases only a seven-digit value is taken, and a missing file or a six-digit,
    // eight-digit or lettered value falls back to the doctor's code 1111111.
    for (const auto& [content, expected] : cases) {
        // The file is removed before each case, so one case's file cannot carry into the next.
        QFile::remove(folder.file("Osobnasifradr"));
        if (content)
            folder.write("Osobnasifradr", content);
        core::loadPracticeData();
        const auto emp = companionRow("ZaposlenikOrdinacija");
        // 14 columns are expected; column 0 is not checked.
        ASSERT_EQ(emp.size(), 14u);
        EXPECT_EQ(emp[1].toString(), "Ana");
        EXPECT_EQ(emp[2].toString(), "Perić");
        EXPECT_EQ(emp[3].toString(), expected) << (content ? content : "(no file)");
        EXPECT_EQ(emp[4].toString(), "Lijecnik");
        EXPECT_TRUE(emp[5].toString().startsWith("mailto:"));
        EXPECT_EQ(emp[6].toString(), expected);
        EXPECT_EQ(emp[7].toString(), "Ordinacija");
        EXPECT_EQ(emp[8].toString(), "123456789");
        EXPECT_EQ(emp[9].toString(), "0123456");
        // Column 10 repeats the "mailto:" value of column 5.
        EXPECT_EQ(emp[10], emp[5]);
        EXPECT_EQ(emp[11].toString(), "Ilica");
        EXPECT_EQ(emp[12].toString(), "10a");
        EXPECT_EQ(emp[13].toString(), "10000");
        const auto req = companionRow("ZahtjevZaDozvolomZaRad");
        // The permit request row copies columns 1 to 13 of the employee row.
        for (int p = 1; p <= 13; ++p)
            EXPECT_EQ(req[size_t(p)], emp[size_t(p)]) << p;
        EXPECT_EQ(setting("SifraZaposlenika").toString(), expected);
        EXPECT_EQ(setting("PollSifraOsobe").toString(), "1111111");  // always the doctor's code
        EXPECT_EQ(setting("PollSifraUstanove").toString(), "123456789");
    }
    // Rows are rewritten in place, never added.
    db::Database k("kovradb.mdb");
    // Seven loads leave one row in each table, so rows are rewritten rather than added.
    EXPECT_EQ(k.scalar("SELECT count(*) FROM ZaposlenikOrdinacija").toInt(), 1);
    EXPECT_EQ(k.scalar("SELECT count(*) FROM KovragentSvojstva").toInt(), 1);
}

TEST_F(PracticeDataLoad, ViewingPasswordFromPrpDll)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"abc\r\n", ""},
        {"ab", ""},
        {"xyzTajna1\r\nnext line\r\n", "Tajna1"},
        {"xyz1234567890123456789012345\r\n", "1234567890123456789"},  // characters 4 to 22
        {"xyz\x9a\x9e\xe8\r\n", "šžč"},                                  // Windows-1250
    };
    // The password is characters 4 to 22 of the first line, decoded as Windows-1250: "xyzTajna1"
    // gives "Tajna1", the long line keeps 19 characters, and a line of three characters or fewer
    // gives empty text.
    for (const auto& [content, expected] : cases) {
        folder.write("prp.dll", content);
        core::loadPracticeData();
        EXPECT_EQ(s.viewPassword, QString::fromUtf8(expected)) << content.toStdString();
    }
    // Without the file the previous value stays.
    QFile::remove(folder.file("prp.dll"));
    // loadPracticeData leaves viewPassword alone when prp.dll is absent, so it keeps the last
    // case's value.
    core::loadPracticeData();
    EXPECT_EQ(s.viewPassword, QString::fromUtf8("šžč"));
}

TEST_F(PracticeDataLoad, MissingRowIsReportedInCroatian)
{
    {
        // With the doctor row deleted, the load throws db::Error, and its message names the table
        // and contains the phrase checked below.
        db::Database d("Pelko.mdb");
        d.exec("DELETE FROM OpciDrSr");
    }
    try {
        core::loadPracticeData();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("OpciDrSr"));
        EXPECT_TRUE(e.message().contains("nema podataka"));
    }
}
