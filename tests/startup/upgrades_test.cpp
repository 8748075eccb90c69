// The dated upgrades of an older installation's databases and the replacement of
// the national drug list, on small databases in an older layout and small shipped
// upgrade files made by each test.
#include "startfixture.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "startup/upgrades.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Database;
using db::Value;

namespace {

// The prompt expected just before the drug-list replacement begins. Tests count it to prove the
// replacement was offered exactly once, for example once in a full run and once across two
// workstations.
const QString askReplace = "Molim kliknite OK za nadogradnju Liste lijekova!";
// The confirmation expected right after a replacement completes. Every script that queues
// askReplace for a successful replacement queues this next.
const QString replaced = "Nadograđena je Lista lijekova!";

// Builds the whole text of the message for a failed dated step. The step is named by its date
// after "upg" and the cause goes on its own line. For example, failureOf("270717", "Nema datoteke
// upg270717.mdb.") yields "...(korak upg270717):\nNema datoteke upg270717.mdb.\n...". Scripted
// dialogs compare the full text, so any wording change in the program must be made here as well.
QString failureOf(const QString& date, const QString& cause)
{
    return QStringLiteral("Nadogradnja baza nije uspjela (korak upg%1):\n%2\n"
                          "Program nastavlja s radom, a nadogradnja će se ponoviti pri sljedećem pokretanju.")
        .arg(date, cause);
}

// Opens the file in Create mode and runs a script of several statements. Because d is local, it is
// destroyed when the helper returns, before the code under test opens the same file.
void script(const QString& file, const QString& sql)
{
    Database d(file, Database::Mode::Create);
    d.execScript(sql);
}

// Lists only files named upg*.pel, sorted by name. Tests take this list before and after a run and
// subtract, which isolates the markers the run itself wrote.
QStringList markersIn(const QString& folder)
{
    return QDir(folder).entryList({"upg*.pel"}, QDir::Files, QDir::Name);
}

// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open marks the test
// failed but the calling test keeps running.
void writeFile(const QString& name, const QByteArray& content)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Markers of every step up to and including the given one, in the current folder.
void doneUpTo(const QString& date)
{
    // Walks the step dates in the order upgradeStepDates gives them and writes a marker for each.
    // The break comes after the write, so the given date's marker is included. A date not in the
    // list leaves markers for every step.
    for (const QString& d : startup::upgradeStepDates()) {
        // The content is arbitrary; marked() checks only that the file exists.
        writeFile(startup::upgradeMarkerFile(d), "x\r\n");
        if (d == date)
            break;
    }
}

// upgradeMarkerFile's name is used as it is, so it resolves against whatever folder is current at
// the moment of the call.
bool marked(const QString& date) { return QFile::exists(startup::upgradeMarkerFile(date)); }

// A file that cannot be opened yields an empty array, so a marker that was never written compares
// unequal to any expected stamp.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The practice's drug table as the shipped lists lay it out: the vanished drug's
// fields 1 to 5, 7, 8 and 10 are carried over, BrPak, s and d are the practice's.
const char* receptiColumns =
    "(ID INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT COLLATE HR, Sifra TEXT COLLATE HR, Oblik TEXT, Jacina TEXT, "
    "Pakiranje TEXT, Cijena DOUBLE, Lista TEXT, Atk TEXT, BrPak SMALLINT, Napomena TEXT, s TEXT, d TEXT)";

// Each test here calls the upgrade functions directly, without a start window. It works on a fixed
// clock, the main computer, a practice drug table in the shipped layout, and an old drug list to
// be replaced.
class UpgradeTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so folder and dialogs already exist when the
    // scripts below write their databases.
    UpgradeTest()
    {
        // Every marker written under this clock begins with the stamp "030717140509": day 03,
        // month 07, year 17, then 14:05:09.
        pclock::set(QDateTime(QDate(2017, 7, 3), QTime(14, 5, 9)));
        // Steps restricted to the main computer run here. Tests of the other case switch this off
        // themselves.
        paths::testing::setMainComputer(true);
        // The practice's drug table gets the same column layout that shippedDrugList gives the
        // shipped one, so the merge finds matching columns on both sides.
        script("Pelko.mdb", QString("DROP TABLE IF EXISTS Recepti; CREATE TABLE Recepti %1;").arg(receptiColumns));
        // The 'stari' rows in Lista and Indikacije must be replaced by the shipped ones.
        // VlastitaTablica is a table of the practice's own, and a replacement must leave it with
        // its row 'ostaje'.
        script("Lista.mdb", "DROP TABLE IF EXISTS Lista; CREATE TABLE Lista (Sifra TEXT, Naziv TEXT);"
                            "INSERT INTO Lista VALUES ('stari', 'Stara lista');"
                            "DROP TABLE IF EXISTS Indikacije; CREATE TABLE Indikacije (Sifra TEXT, Tekst TEXT);"
                            "INSERT INTO Indikacije VALUES ('stari', 'Stara indikacija');"
                            "CREATE TABLE VlastitaTablica (x TEXT); INSERT INTO VlastitaTablica VALUES ('ostaje');");
    }
    // Undoes the clock and path overrides so the next test starts from the defaults again.
    ~UpgradeTest() override
    {
        paths::testing::reset();
        pclock::reset();
    }

    // Writes upg270717.mdb with a three-column Lista, an Indikacije table and a Recepti table in
    // receptiColumns' layout. The argument is appended after the CREATE, so it carries the shipped
    // drugs' INSERTs; an empty string ships an empty drug table.
    void shippedDrugList(const QString& recepti)
    {
        script("upg270717.mdb", QString("CREATE TABLE Lista (Sifra TEXT, Naziv TEXT, Cijena DOUBLE);"
                                        "INSERT INTO Lista VALUES ('N1', 'Nova lista', 1.5);"
                                        "CREATE TABLE Indikacije (Sifra TEXT, Tekst TEXT);"
                                        "INSERT INTO Indikacije VALUES ('N1', 'Nova indikacija');"
                                        "CREATE TABLE Recepti %1;")
                                    .arg(receptiColumns) +
                                    recepti);
    }

    testsupport::ProgramFolder folder;
    // Tests queue the messages they expect with chained message(answer, text) calls, then read
    // shown(), messages() and pending() after the run.
    testsupport::ScriptedDialogs dialogs;
};

// ---- where a run begins ----

struct StartPoint {
    // When this is empty, doneUpTo is not called and the folder starts with no marker at all.
    const char* newest;         // newest marker present; empty: none
    // When set, the run must show exactly one dialog, the failure for this step with its missing
    // upg<date>.mdb as cause. When empty, no dialog may appear.
    const char* failsAt;        // the first step that meets a missing shipped file; empty: none runs
    // Only markers the run adds are compared; markers doneUpTo wrote beforehand are subtracted.
    QStringList markedAfter;    // markers the run writes
};

TEST_F(UpgradeTest, TheRunBeginsAfterTheNewestMarkerPresent)
{
    // Traces: with no marker, step 290914 is tried and finds no file, so one dialog and no new
    // marker. With 300817 present, nothing is left to run. With 210717 newest, step 260717 writes
    // its marker and the run then meets the absent upg270717.mdb.
    const StartPoint cases[] = {
        {"", "290914", {}},
        {"300817", "", {}},
        // After a replacement position the run goes on with the next step.
        {"270617", "040717", {}},
        {"210717", "270717", {"260717"}},
    };
    for (const StartPoint& c : cases) {
        SCOPED_TRACE(c.newest);
        // Each case gets its own program folder and its own scripted dialogs, so markers and
        // queued messages of one case cannot reach the next.
        testsupport::ProgramFolder f;
        testsupport::ScriptedDialogs dlg;
        // StatusHZZO is given Datum and Komunikacijska. IF NOT EXISTS leaves a table that is
        // already there as it is.
        script("Pelko.mdb", "CREATE TABLE IF NOT EXISTS StatusHZZO (ID INTEGER, IDPac INTEGER, Datum DATE, "
                            "Komunikacijska DATE);");
        if (*c.newest)
            doneUpTo(c.newest);
        // Snapshot of the markers present before the run, including those doneUpTo just wrote.
        const QStringList before = markersIn(f.path());
        if (*c.failsAt)
            dlg.message(ui::Answer::Ok, failureOf(c.failsAt, QString("Nema datoteke upg%1.mdb.").arg(c.failsAt)));
        startup::runDatedUpgrades();
        QStringList written = markersIn(f.path());
        // removeOne drops each marker that was present before, leaving only those the run wrote,
        // in name order.
        for (const QString& m : before)
            written.removeOne(m);
        QStringList expected;
        for (const QString& d : c.markedAfter)
            expected << startup::upgradeMarkerFile(d);
        EXPECT_EQ(written, expected);
        // The dialog count ties the case to its failure: one dialog when failsAt is set, none when
        // it is empty.
        EXPECT_EQ(dlg.shown().size(), *c.failsAt ? 1u : 0u);
    }
}

TEST_F(UpgradeTest, NewestMarker260717RunsTheReplacementThenTheLastStep)
{
    // Markers up to 260717 leave two steps to run: the replacement at 270717 and the last step,
    // 300817.
    doneUpTo("260717");
    shippedDrugList("");
    // The last step's shipped file holds PutnalV and PutnalV2, each with one row. Both turn up in
    // Lista.mdb afterwards.
    script("upg300817.mdb", "CREATE TABLE PutnalV (A1 INTEGER, Tekst TEXT); INSERT INTO PutnalV VALUES (1, 'a');"
                            "CREATE TABLE PutnalV2 (A1 INTEGER); INSERT INTO PutnalV2 VALUES (2);");
    // StatusHZZO gets Komunikacijska, which a step of this run reads.
    script("Pelko.mdb", "CREATE TABLE IF NOT EXISTS StatusHZZO (ID INTEGER, IDPac INTEGER, Komunikacijska DATE);");
    // Only the replacement's two messages are queued; the last step shows nothing.
    dialogs.message(ui::Answer::Ok, askReplace).message(ui::Answer::Ok, replaced);
    startup::runDatedUpgrades();
    EXPECT_TRUE(marked("270717"));
    EXPECT_TRUE(marked("300817"));
    Database l("Lista.mdb");
    EXPECT_EQ(l.scalar("SELECT Tekst FROM PutnalV").toString(), "a");
    EXPECT_EQ(l.scalar("SELECT A1 FROM PutnalV2").toInt(), 2);

    // Done: the next start runs nothing.
    startup::runDatedUpgrades();
    // The second run adds no dialog, so the count stays at the replacement's two.
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(UpgradeTest, AMarkerIsTheStampOfTheMomentAndTheStepsText)
{
    // With 290914 marked, step 071114 runs next, and the run then meets the absent upg091114.mdb.
    doneUpTo("290914");
    // StatusHZZO is rebuilt without BrojPosjete, the column this step adds.
    script("Pelko.mdb", "DROP TABLE StatusHZZO; CREATE TABLE StatusHZZO (ID INTEGER, IDPac INTEGER);");
    dialogs.message(ui::Answer::Ok, failureOf("091114", "Nema datoteke upg091114.mdb."));
    startup::runDatedUpgrades();
    // The marker is the clock's stamp, ": ", the step's own text, then CRLF. For example,
    // 2017-07-03 14:05:09 gives "030717140509: StatusHZZO: BrojPosjete\r\n".
    EXPECT_EQ(contentOf(folder.file("upg071114.pel")), QByteArray("030717140509: StatusHZZO: BrojPosjete\r\n"));
    Database p("Pelko.mdb");
    // The new column comes last, with size 9.
    EXPECT_EQ(p.columns("StatusHZZO").back().name, "BrojPosjete");
    EXPECT_EQ(p.columns("StatusHZZO").back().size, 9);
}

TEST_F(UpgradeTest, StepsOfTheMainComputerDoNothingElsewhere)
{
    // Here no step restricted to the main computer may do its work.
    paths::testing::setMainComputer(false);
    struct Case {
        const char* before;  // newest marker; the next step is one of the main computer
        // The step that is expected to be passed over on this computer.
        const char* skipped;
        // The step where the run is expected to stop with its failure message.
        const char* failsAt;
        QStringList markedAfter;
    };
    const Case cases[] = {
        {"070415", "180515", "220515", {}},
        {"130116", "220216", "230216", {}},
        {"230216", "030516", "070716", {"230616"}},
        {"221016", "310117", "230217", {"160217"}},  // step 28 runs, 29 is skipped, 30 runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        testsupport::ProgramFolder f;
        testsupport::ScriptedDialogs dlg;
        // Lista.mdb gets the three tables with A1, A2, A3 and A7, which steps of these cases
        // alter.
        script("Lista.mdb", "CREATE TABLE IF NOT EXISTS ProtetskiRacunOsnovno (A1 INTEGER, A2 INTEGER, A3 INTEGER, A7 TEXT);"
                            "CREATE TABLE IF NOT EXISTS ProtetskiRacunDopunsko (A1 INTEGER, A2 INTEGER, A3 INTEGER, A7 TEXT);"
                            "CREATE TABLE IF NOT EXISTS OsobniRacun (A1 INTEGER, A2 INTEGER, A3 INTEGER, A7 TEXT);");
        // A new companion program in the program folder. The test then checks it was not copied
        // into release.
        f.write("Kovra.exe", "novi");
        doneUpTo(c.before);
        const QStringList before = markersIn(f.path());
        // For the steps 230216 and 230217 the expected cause names upg270717.mdb, not the step's
        // own file. The same holds for 270617 and 310315 in other tests.
        const QString cause = QString(c.failsAt) == "230216" || QString(c.failsAt) == "230217"
                                  ? "Nema datoteke upg270717.mdb."
                                  : QString("Nema datoteke upg%1.mdb.").arg(c.failsAt);
        dlg.message(ui::Answer::Ok, failureOf(c.failsAt, cause));
        startup::runDatedUpgrades();
        QStringList written = markersIn(f.path());
        for (const QString& m : before)
            written.removeOne(m);
        QStringList expected;
        for (const QString& d : c.markedAfter)
            expected << startup::upgradeMarkerFile(d);
        // For the case that starts after 221016, the run also writes upg310117.pel besides its
        // markedAfter markers, so that name is added to the expectation.
        if (QString(c.before) == "221016")
            expected.prepend("upg310117.pel");
        // Both lists are sorted because prepend puts that name first regardless of order; sorting
        // makes the comparison one of contents.
        written.sort();
        expected.sort();
        EXPECT_EQ(written, expected);
        EXPECT_FALSE(QFile::exists(f.file("release/Kovra.exe")));
        // On this computer izlaz in the companion's Prilagodba stays 0. On the main computer the
        // step leaves it -1, as TheCompanionsConfigurationFollowsTheFolderMark checks.
        EXPECT_EQ(Database("kovradb.mdb").scalar("SELECT izlaz FROM Prilagodba").toInt(), 0);
    }
}

TEST_F(UpgradeTest, TheCompanionsConfigurationFollowsTheFolderMark)
{
    // The folder's name ends in the mark, "Pelko1" or "Pelko2", and the expected configuration
    // follows that mark.
    for (const char* mark : {"1", "2"}) {
        SCOPED_TRACE(mark);
        testsupport::ProgramFolder f;
        QDir(f.path()).mkdir(QString("Pelko") + mark);
        // From here on every relative name, including the databases and markers, resolves inside
        // the marked subfolder.
        QDir::setCurrent(f.file(QString("Pelko") + mark));
        testsupport::ScriptedDialogs dlg;
        // The companion's Prilagodba and Svojstva tables, read below, are made by no script of
        // this test, so they exist through this call.
        schema::ensureAll();
        // With 230216 done, step 030516 is the one under test; it is marked afterwards.
        doneUpTo("230216");
        QString tables;
        // Builds seven tables, each with the row (7, its own name), so that a copied table shows
        // where its row came from.
        for (const char* t : {"IO_Autorizacija", "IO_DohvatiOthers", "IO_O_Autorizacija", "IO_O_DohvatiOthers",
                              "IO_O_DohvatiOthers_Police", "IO_O_Storno", "IO_Storno"})
            tables += QString("CREATE TABLE %1 (ID INTEGER, Tekst TEXT); INSERT INTO %1 VALUES (7, '%1');").arg(t);
        script("upg020516.mdb", tables);
        // SudjelovanjePacijenata starts without OIB and Autorizacija, which the run adds as the
        // third and fourth columns.
        script("Pelko.mdb", "DROP TABLE IF EXISTS SudjelovanjePacijenata;"
                            "CREATE TABLE SudjelovanjePacijenata (ID INTEGER, IDPac INTEGER);");
        // Each file holds its own name, so a copy in release can be traced back to its source.
        for (const char* file : {"Kovra.exe", "IKExt.dll", "hl7cenbc.dll", "hl7v3dt.dll"})
            writeFile(file, file);
        // Two configurations that differ only in content. The one found in release after the run
        // shows which was chosen.
        writeFile("Kovra.exe.config", "prva");
        writeFile("Kovra2.exe.config", "druga");
        // Two messages with the default answer come first, then the completion notice, then the
        // failure at 070716, which stops the run before later steps.
        dlg.message()
            .message()
            .message(ui::Answer::Ok, "Nadogradnja je završena. Kliknite OK za nastavak rada!")
            .message(ui::Answer::Ok, failureOf("070716", "Nema datoteke upg070716.mdb."));
        startup::runDatedUpgrades();
        // Mark 1 installs Kovra.exe.config's content "prva"; mark 2 installs Kovra2.exe.config's
        // "druga", under the name Kovra.exe.config.
        EXPECT_EQ(contentOf("release/Kovra.exe.config"), QByteArray(*mark == '1' ? "prva" : "druga"));
        EXPECT_EQ(contentOf("release/hl7v3dt.dll"), QByteArray("hl7v3dt.dll"));
        EXPECT_TRUE(marked("030516"));
        Database k("kovradb.mdb");
        // After the main computer's step, izlaz is -1.
        EXPECT_EQ(k.scalar("SELECT izlaz FROM Prilagodba").toInt(), -1);
        EXPECT_EQ(k.scalar("SELECT Tekst FROM IO_O_Storno WHERE ID = 7").toString(), "IO_O_Storno");
        // No host of the insurer's service is set: the companion keeps its own address.
        EXPECT_TRUE(k.scalar("SELECT 1 FROM Svojstva WHERE NazivSvojstva = 'InfoOthersServiceUrl'").isNull());
        const auto cols = Database("Pelko.mdb").columns("SudjelovanjePacijenata");
        EXPECT_EQ(cols.at(2).name, "OIB");
        EXPECT_EQ(cols.at(3).name, "Autorizacija");
    }
}

TEST_F(UpgradeTest, TheCompanionGetsTheServiceAddressOfTheSetHost)
{
    // With 040315 done, steps 120315 and then 310315 are next. 310315's failure names the drug
    // list's file.
    doneUpTo("040315");
    // An old service address whose host the step must replace.
    script("kovradb.mdb", "UPDATE KovragentSvojstva SET HZZOInfoOPacijentuUrl = 'https://staro:6443/osiginfo-3'");
    // The host set for the insurer's service, read from the [Mreza] section.
    writeFile("Postavke.ini", "[Mreza]\nOsigInfo=osiginfo.mreza.example\n");
    dialogs.message(ui::Answer::Ok, failureOf("310315", "Nema datoteke upg270717.mdb."));
    startup::runDatedUpgrades();
    EXPECT_EQ(Database("kovradb.mdb").scalar("SELECT HZZOInfoOPacijentuUrl FROM KovragentSvojstva").toString(),
              "https://osiginfo.mreza.example:6443/osiginfo-3");
    // Marker 120315 holds the stamp and the step's text.
    EXPECT_EQ(contentOf(folder.file("upg120315.pel")), QByteArray("030717140509: Novi URL za osiginfo\r\n"));
}

// ---- steps on data in an older layout ----

TEST_F(UpgradeTest, TheSupplementaryInsurerFollowsTheFormOfTheCardNumber)
{
    // With 230217 done, step 050417 adds the insurer column, and the next step, 270617, meets the
    // absent drug list.
    doneUpTo("230217");
    // Card numbers of several forms: 8 digits, 19 digits, 9 digits, 8 characters with a letter, 8
    // characters with a space, NULL and 18 digits.
    script("Pelko.mdb", "DROP TABLE IF EXISTS Popis; CREATE TABLE Popis (ID INTEGER, MB TEXT, BrojIskDop TEXT);"
                        "INSERT INTO Popis VALUES (1, 'a', '12345678'), (2, 'b', '1234567890123456789'),"
                        "(3, 'c', '123456789'), (4, 'd', '1234567A'), (5, 'e', '1234 678'), (6, 'f', NULL),"
                        "(7, 'g', '123456789012345678');");
    dialogs.message(ui::Answer::Ok, failureOf("270617", "Nema datoteke upg270717.mdb."));
    startup::runDatedUpgrades();
    Database p("Pelko.mdb");
    EXPECT_EQ(p.columns("Popis").back().name, "DopOsiguravatelj");
    std::vector<Value> got;
    for (const auto& r : p.rows("SELECT DopOsiguravatelj FROM Popis ORDER BY ID"))
        got.push_back(r[0]);
    // Only exactly 8 digits gives "HZZO" and only exactly 19 digits gives "CRO". Every other form,
    // NULL included, leaves the column NULL.
    EXPECT_EQ(got, (std::vector<Value>{"HZZO", "CRO", {}, {}, {}, {}, {}}));
    EXPECT_TRUE(marked("050417"));
}

TEST_F(UpgradeTest, OldDrawersGetTheYearBeforeAndTheProstheticTablesTheirElementCount)
{
    // Setting this off keeps the step that waits for the main computer from running in this test.
    paths::testing::setMainComputer(false);  // step 20 waits for the main computer
    doneUpTo("261115");
    // Drawers dated in 2015 have RnBr NULL, empty or "000003"; drawers in 2016 have NULL or empty.
    // The empty ProtRad tables are dropped so the step's copies can take their place.
    script("Pelko.mdb",
           "DROP TABLE IF EXISTS Ladice; CREATE TABLE Ladice (ID INTEGER, Datum DATE, RnBr TEXT);"
           "INSERT INTO Ladice VALUES (1, '2015-12-31', NULL), (2, '2015-06-01', ''), (3, '2015-06-01', '000003'),"
           "(4, '2016-01-01', NULL), (5, '2016-02-01', '');"
           "DROP TABLE IF EXISTS ProtSkupRacuni2; CREATE TABLE ProtSkupRacuni2 (ID INTEGER, Iznos DOUBLE);"
           "DROP TABLE IF EXISTS PotvrdeOPomagalima; CREATE TABLE PotvrdeOPomagalima (ID INTEGER);"
           "DROP TABLE IF EXISTS ProtRad2N; DROP TABLE IF EXISTS ProtRadDTPN;");
    // The shipped file for step 130116, one row in each prosthetic table.
    script("upg130116.mdb", "CREATE TABLE ProtRad2N (ID INTEGER, Sifra TEXT); INSERT INTO ProtRad2N VALUES (1, 'x');"
                            "CREATE TABLE ProtRadDTPN (ID INTEGER, DTP TEXT); INSERT INTO ProtRadDTPN VALUES (1, 'y');");
    dialogs.message(ui::Answer::Ok, failureOf("230216", "Nema datoteke upg270717.mdb."));
    startup::runDatedUpgrades();
    Database p("Pelko.mdb");
    std::vector<Value> got;
    for (const auto& r : p.rows("SELECT RnBr FROM Ladice ORDER BY ID"))
        got.push_back(r[0]);
    // Only 2015 drawers with NULL or empty RnBr get "002015". An existing number and all 2016
    // drawers stay as they were.
    EXPECT_EQ(got, (std::vector<Value>{"002015", "002015", "000003", {}, ""}));
    // Both prosthetic tables get BrElem as their last column.
    EXPECT_EQ(p.columns("ProtSkupRacuni2").back().name, "BrElem");
    EXPECT_EQ(p.columns("PotvrdeOPomagalima").back().name, "BrElem");
    EXPECT_EQ(p.scalar("SELECT DTP FROM ProtRadDTPN").toString(), "y");
    // This step's marker holds the stamp alone, with no text after it.
    EXPECT_EQ(contentOf(folder.file("upg130116.pel")), QByteArray("030717140509\r\n"));
}

TEST_F(UpgradeTest, ChangedColumnTypesKeepTheirPlaceAndTheRows)
{
    // With 060717 done, steps 210717 and 260717 run, and the run then meets the absent
    // upg270717.mdb.
    doneUpTo("060717");
    // An INTEGER column whose type the step changes, between a counter key and a text column with
    // an index on it.
    script("kovradb.mdb",
           "DROP TABLE KomunikacijskaPorukaPostupciEntiteti;"
           "CREATE TABLE KomunikacijskaPorukaPostupciEntiteti (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
           "VrijednostEntiteta INTEGER, Komentar TEXT COLLATE HR);"
           "CREATE INDEX Entiteti_Komentar ON KomunikacijskaPorukaPostupciEntiteti (Komentar);"
           "INSERT INTO KomunikacijskaPorukaPostupciEntiteti VALUES (5, 3, 'k');");
    // StatusHZZO without Komunikacijska, which the step of 260717 adds.
    script("Pelko.mdb", "DROP TABLE IF EXISTS StatusHZZO;"
                        "CREATE TABLE StatusHZZO (ID INTEGER, IDPac INTEGER, Datum DATE, BrojPosjete TEXT(9));"
                        "INSERT INTO StatusHZZO VALUES (1, 1, '2017-06-30', NULL), (2, 1, '2017-07-01', NULL);");
    dialogs.message(ui::Answer::Ok, failureOf("270717", "Nema datoteke upg270717.mdb."));
    startup::runDatedUpgrades();
    Database k("kovradb.mdb");
    const auto cols = k.columns("KomunikacijskaPorukaPostupciEntiteti");
    // The rebuilt table keeps three columns in their old order: ID is still the counter, and
    // VrijednostEntiteta becomes Single.
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].type, db::ColType::Counter);
    EXPECT_EQ(cols[1].name, "VrijednostEntiteta");
    EXPECT_EQ(cols[1].type, db::ColType::Single);
    // The row survives the type change, with 3 now read back as 3.0.
    EXPECT_EQ(k.rows("SELECT * FROM KomunikacijskaPorukaPostupciEntiteti"),
              (std::vector<std::vector<Value>>{{5, 3.0, "k"}}));
    // The index on Komentar is present again after the change.
    EXPECT_FALSE(k.scalar("SELECT 1 FROM sqlite_master WHERE name = 'Entiteti_Komentar'").isNull());
    EXPECT_EQ(Database("Pelko.mdb").columns("StatusHZZO").back().name, "Komunikacijska");
    EXPECT_TRUE(marked("260717"));
}

TEST_F(UpgradeTest, OnlyStatusesAfterJuneAreSentAgain)
{
    // With 210717 done, step 260717 clears statuses to be sent again.
    doneUpTo("210717");
    // Row 3's Datum carries a time, 08:00 on 29 June, to show that a June date with a time still
    // counts as June.
    script("Pelko.mdb", "DROP TABLE IF EXISTS StatusHZZO;"
                        "CREATE TABLE StatusHZZO (ID INTEGER, IDPac INTEGER, Datum DATE, Komunikacijska DATE);"
                        "INSERT INTO StatusHZZO VALUES (1, 1, '2017-06-30', '2017-07-02'), "
                        "(2, 1, '2017-07-01', '2017-07-02'), (3, 2, '2017-06-29 08:00:00', '2017-07-02');");
    dialogs.message(ui::Answer::Ok, failureOf("270717", "Nema datoteke upg270717.mdb."));
    startup::runDatedUpgrades();
    std::vector<Value> got;
    for (const auto& r : Database("Pelko.mdb").rows("SELECT Komunikacijska FROM StatusHZZO ORDER BY ID"))
        got.push_back(r[0]);
    // Only the 1 July status loses its Komunikacijska. Both June statuses, including the one with
    // a time, keep 2017-07-02.
    EXPECT_EQ(got, (std::vector<Value>{"2017-07-02", {}, "2017-07-02"}));
}

TEST_F(UpgradeTest, TheLastStepQueuesAgainTheStatusOfEachPatientOfAFormerMessage)
{
    // With 270717 done, only the last step, 300817, is left, and it is shipped at once.
    doneUpTo("270717");
    script("upg300817.mdb", "CREATE TABLE PutnalV (A1 INTEGER); CREATE TABLE PutnalV2 (A1 INTEGER);");
    // Message 12's number belongs to no patient in Popis, and procedure 13 has no message row.
    // Neither leads to a change.
    script("kovradb.mdb", "INSERT INTO KomunikacijskaPorukaData (ID, OS_IdentifikacijskiBroj) VALUES "
                          "(10, '111111111'), (11, '222222222'), (12, '999999999');"
                          "INSERT INTO KomunikacijskaPorukaPostupci (ID_KomunikacijskaPorukaData, "
                          "SifraPostupkaVrijednost) VALUES (10, '6'), (11, '5'), (12, '6'), (13, '6');");
    // Patient 1 has statuses sent on 5 and 6 July plus one never sent. Patient 2 has one sent
    // status.
    script("Pelko.mdb", "DROP TABLE IF EXISTS Popis; CREATE TABLE Popis (ID INTEGER, MB TEXT);"
                        "INSERT INTO Popis VALUES (1, '111111111'), (2, '222222222');"
                        "DROP TABLE IF EXISTS StatusHZZO;"
                        "CREATE TABLE StatusHZZO (ID INTEGER, IDPac INTEGER, Komunikacijska DATE);"
                        "INSERT INTO StatusHZZO VALUES (1, 1, '2017-07-05'), (2, 1, '2017-07-06'), "
                        "(3, 1, NULL), (4, 2, '2017-07-05');");
    // No dialog is queued because the last step shows nothing on success.
    startup::runDatedUpgrades();
    std::vector<Value> got;
    for (const auto& r : Database("Pelko.mdb").rows("SELECT Komunikacijska FROM StatusHZZO ORDER BY ID"))
        got.push_back(r[0]);
    // Patient 1's last sent status only; patient 2's message was of another kind.
    EXPECT_EQ(got, (std::vector<Value>{"2017-07-05", {}, {}, "2017-07-05"}));
    EXPECT_TRUE(marked("300817"));
}

TEST_F(UpgradeTest, ASeededTableMadeAtStartGivesWayToTheShippedOne)
{
    // With 071114 done, step 091114 copies the shipped VrstaUputnice over the seeded one.
    doneUpTo("071114");
    // Row 1 carries the value 'X9', which is found in Pelko.mdb after the step.
    script("upg091114.mdb", "CREATE TABLE VrstaUputnice (Broj INTEGER, Vrsta TEXT(2)); "
                            "INSERT INTO VrstaUputnice VALUES (0, 'A1'), (1, 'X9');");
    // After 091114, the next step meets its absent upg181114.mdb.
    dialogs.message(ui::Answer::Ok, failureOf("181114", "Nema datoteke upg181114.mdb."));
    startup::runDatedUpgrades();
    EXPECT_EQ(Database("Pelko.mdb").scalar("SELECT Vrsta FROM VrstaUputnice WHERE Broj = 1").toString(), "X9");
    EXPECT_TRUE(marked("091114"));
}

// The shipped databases of every step, each table in the layout that this program
// declares (or a small one of its own where no declaration has it).
void shipEverything()
{
    // Each step date is paired with the tables its shipped file holds. 060717 reships DTP and the
    // prosthetic tables already shipped for earlier dates.
    const std::pair<const char*, QStringList> shipped[] = {
        {"290914", {"Putnal", "Putnal2"}},
        {"091114", {"VrstaUputnice"}},
        {"181114", {"DopusteniDTP", "PlavaKnjiga"}},
        {"251114", {"Kzn"}},
        {"080115", {"Izjava"}},
        {"230115", {"GodStatIzv1"}},
        {"270717", {"Lista", "Indikacije", "Recepti"}},
        {"070415", {"HalmedPisma", "DopusteniDTP", "SKZDTP"}},
        {"180515", {"ClientMessage", "ClientMessageAttachment", "HZZOOrtoPomagala", "HZZO_O_OrtoPomagala"}},
        {"220515", {"Putnal"}},
        {"250515", {"Suglasnost"}},
        {"130116", {"ProtRad2N", "ProtRadDTPN"}},
        {"220216", {"FizDohvat"}},
        {"020516", {"IO_Autorizacija", "IO_DohvatiOthers", "IO_O_Autorizacija", "IO_O_DohvatiOthers",
                    "IO_O_DohvatiOthers_Police", "IO_O_Storno", "IO_Storno"}},
        {"070716", {"ProtRad2N", "ProtRadDTPN"}},
        {"040717", {"DTP"}},
        {"060717", {"DTP", "ProtRad2N", "ProtRadDTPN"}},
        {"300817", {"PutnalV", "PutnalV2"}},
    };
    // One shipped database is made per date, in the program folder that is current.
    for (const auto& [date, tables] : shipped) {
        Database d(QString("upg%1.mdb").arg(date), Database::Mode::Create);
        for (const QString& t : tables) {
            const schema::Table* declared = nullptr;
            // The declaration is looked up in Pelko.mdb, then Lista.mdb, then kovradb.mdb; the
            // first match wins.
            for (const char* file : {"Pelko.mdb", "Lista.mdb", "kovradb.mdb"})
                if (!declared)
                    declared = schema::find(file, t);
            // A table declared in none of the three gets a small two-column table instead.
            d.exec(declared ? schema::createSql(*declared) : QString("CREATE TABLE %1 (ID INTEGER, Tekst TEXT)").arg(t));
        }
    }
}

// The databases as an installation before the first step left them (without the
// statuses' column of the companion's stamp, nor the index over it).
void olderInstallation()
{
    // Removes from each database the columns, indexes and tables that the dated steps add. Recepti
    // is recreated in the shipped lists' layout.
    script("Pelko.mdb", "ALTER TABLE Karton DROP COLUMN Status; ALTER TABLE Karton DROP COLUMN Anamneza;"
                        "DROP INDEX StatusHZZONeposlani; ALTER TABLE StatusHZZO DROP COLUMN Komunikacijska; ALTER TABLE StatusHZZO DROP COLUMN BrojPosjete;"
                        "ALTER TABLE SudjelovanjePacijenata DROP COLUMN Autorizacija;"
                        "ALTER TABLE SudjelovanjePacijenata DROP COLUMN OIB;"
                        "ALTER TABLE ProtSkupRacuni2 DROP COLUMN BrElem; ALTER TABLE PotvrdeOPomagalima DROP COLUMN BrElem;"
                        "DROP TABLE VrstaUputnice; DROP TABLE SKZDTP; DROP TABLE ProtRad2N; DROP TABLE ProtRadDTPN;"
                        "DROP TABLE Recepti;" +
                            QString("CREATE TABLE Recepti %1;").arg(receptiColumns));
    script("kovradb.mdb", "ALTER TABLE KovragentAlarm DROP COLUMN PrijavljeniException;"
                          "ALTER TABLE KovragentAlarm DROP COLUMN StupanjAlarma;"
                          "ALTER TABLE KovragentAlarm DROP COLUMN IdPoruke;"
                          "DROP TABLE IO_Autorizacija; DROP TABLE IO_DohvatiOthers; DROP TABLE IO_O_Autorizacija;"
                          "DROP TABLE IO_O_DohvatiOthers; DROP TABLE IO_O_DohvatiOthers_Police; DROP TABLE IO_O_Storno;"
                          "DROP TABLE IO_Storno;");
    script("Lista.mdb", "DROP TABLE HalmedPisma; DROP TABLE DopusteniDTP; DROP TABLE PlavaKnjiga; DROP TABLE Kzn;");
}

// Answers every message with Ok and records its text. Every other dialog returns an empty string.
class AnswerEverything : public ui::DialogService {
public:
    QStringList shown;
    // Every message is recorded, whatever its options, so a test can search the whole list for a
    // failure.
    ui::Answer message(const QString& text, const ui::MessageOptions&) override
    {
        shown << text;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

TEST_F(UpgradeTest, AFullRunBringsAnOlderInstallationToTheCurrentLayout)
{
    // The fixture's scripted queue is emptied because the service installed below replaces it for
    // this run.
    dialogs.clear();
    AnswerEverything answers;
    // Kept so the scripted service can be put back once the run is over.
    ui::DialogService* scripted = &ui::dialogs();
    ui::setDialogs(&answers);
    olderInstallation();
    shipEverything();
    // A first start ends nothing: step 6 only leaves the companion's flag.
    startup::runDatedUpgrades();
    // The scripted service is put back before the checks, so later code in this test sees the
    // fixture's dialogs again.
    ui::setDialogs(scripted);
    EXPECT_TRUE(marked("300817"));
    // No step of the full run may have shown a failure message.
    for (const QString& m : answers.shown)
        EXPECT_FALSE(m.startsWith("Nadogradnja baza nije uspjela")) << m.toStdString();
    // The replacement prompt appears once in the whole run, however many steps reach the drug
    // list.
    EXPECT_EQ(answers.shown.count(askReplace), 1);

    // Compares, for each declared table present in its database, the list of "name:type:size"
    // entries with the real columns, in declared order. A mismatch reports the database and the
    // table.
    for (const schema::Table& t : schema::tables()) {
        if (t.name == "Recepti")
            continue;  // the layout of the shipped drug table
        Database d(t.database);
        if (!d.hasTable(t.name))
            continue;
        QStringList want, have;
        for (const schema::Column& c : t.columns)
            want << c.name + ":" + QString::number(int(c.type)) + ":" + QString::number(c.size);
        for (const db::ColumnInfo& c : d.columns(t.name))
            have << c.name + ":" + QString::number(int(c.type)) + ":" + QString::number(c.size);
        EXPECT_EQ(have.join(' ').toStdString(), want.join(' ').toStdString()) << t.database.toStdString() << " " << t.name.toStdString();
    }
}

TEST_F(UpgradeTest, TheOldCatalogueMovedAsideStaysWhenTheStepIsTriedAgain)
{
    // With 270617 done, step 040717 moves DTP aside and copies in the shipped catalogue.
    doneUpTo("270617");
    // The old catalogue holds only 'STARI', to be found in DTP040717 later.
    script("Lista.mdb", "DELETE FROM DTP; INSERT INTO DTP (Sifra) VALUES ('STARI');");
    dialogs.message(ui::Answer::Ok, failureOf("040717", "Nema datoteke upg040717.mdb."));
    startup::runDatedUpgrades();
    // A copy that fails after the move: the start then makes an empty DTP again.
    script("Lista.mdb", "ALTER TABLE DTP RENAME TO DTP040717; CREATE TABLE DTP (Sifra TEXT);");
    // The step can now copy its catalogue, holding the row 'NOVI'.
    script("upg040717.mdb", "CREATE TABLE DTP (Sifra TEXT); INSERT INTO DTP VALUES ('NOVI');");
    dialogs.message(ui::Answer::Ok, failureOf("060717", "Nema datoteke upg060717.mdb."));
    startup::runDatedUpgrades();
    Database l("Lista.mdb");
    // The repeated step keeps the aside table as it was and fills DTP with the shipped row.
    EXPECT_EQ(l.scalar("SELECT Sifra FROM DTP040717").toString(), "STARI");
    EXPECT_EQ(l.scalar("SELECT Sifra FROM DTP").toString(), "NOVI");
}


// Everything of the three databases: each table's declaration and rows.
QStringList databaseDump()
{
    // Dumps the three databases in a fixed order: each schema entry that has SQL, sorted by type
    // then name, and after each table its rows by rowid. NULL is written as "NULL" and a row's
    // values are joined by "|".
    QStringList out;
    for (const char* file : {"Pelko.mdb", "Lista.mdb", "kovradb.mdb"}) {
        Database d(file);
        for (const auto& t : d.rows("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name")) {
            out << QString(file) + " " + t[1].toString();
            // Indexes contribute only their SQL line; rows are dumped for tables alone.
            if (!t[1].toString().startsWith("CREATE TABLE")) continue;
            for (const auto& r : d.rows("SELECT * FROM " + db::quoteName(t[0].toString()) + " ORDER BY rowid")) {
                QStringList values;
                for (const Value& v : r) values << (v.isNull() ? QString("NULL") : v.toString());
                out << "  " + values.join("|");
            }
        }
    }
    return out;
}

// Thrown from the before-marker hook to stand for the program dying after a step's work but before
// its marker.
struct Killed {};

// A kill between each step's work and its marker, every step in turn: the next start
// does the step again from wherever it stopped, and the databases end as those of a
// run that was never killed.
TEST_F(UpgradeTest, AKillBeforeAnyStepsMarkerIsMendedByTheNextStart)
{
    dialogs.clear();
    AnswerEverything answers;
    ui::DialogService* scripted = &ui::dialogs();
    ui::setDialogs(&answers);
    // The reference comes from an unbroken run in a separate program folder, which is destroyed at
    // the block's end.
    QStringList reference, referenceMarkers;
    {
        testsupport::ProgramFolder uninterrupted;
        // The fixture's databases are set up again inside the new folder, so both runs start from
        // the same state.
        script("Pelko.mdb", QString("DROP TABLE IF EXISTS Recepti; CREATE TABLE Recepti %1;").arg(receptiColumns));
        script("Lista.mdb", "DROP TABLE IF EXISTS Lista; CREATE TABLE Lista (Sifra TEXT, Naziv TEXT);"
                            "INSERT INTO Lista VALUES ('stari', 'Stara lista');"
                            "DROP TABLE IF EXISTS Indikacije; CREATE TABLE Indikacije (Sifra TEXT, Tekst TEXT);"
                            "INSERT INTO Indikacije VALUES ('stari', 'Stara indikacija');"
                            "CREATE TABLE VlastitaTablica (x TEXT); INSERT INTO VlastitaTablica VALUES ('ostaje');");
        olderInstallation();
        shipEverything();
        startup::runDatedUpgrades();
        reference = databaseDump();
        referenceMarkers = markersIn(uninterrupted.path());
    }
    olderInstallation();
    shipEverything();
    QSet<QString> killedAt;
    // Throws the first time each date is reached and lets it pass afterwards. Each start therefore
    // dies at one new step, and the next start redoes that step before going on.
    startup::testing::setBeforeMarker([&](const QString& date) {
        if (killedAt.contains(date)) return;
        killedAt.insert(date);
        throw Killed{};
    });
    int starts = 0;
    // The loop stops once the last marker appears. The cap of 100 starts ends the test should a
    // run never reach it.
    for (; starts < 100 && !marked("300817"); ++starts) {
        try {
            startup::runDatedUpgrades();
        } catch (const Killed&) {
        }
    }
    // The hook is removed so no later code can throw Killed.
    startup::testing::setBeforeMarker(nullptr);
    ui::setDialogs(scripted);
    for (const QString& m : answers.shown)
        EXPECT_FALSE(m.startsWith("Nadogradnja baza nije uspjela")) << m.toStdString();
    // Every step that writes a marker was killed once (040315 writes none).
    EXPECT_EQ(killedAt.size(), startup::upgradeStepDates().size() - 1);
    // The markers match the unbroken run's markers by name and order.
    EXPECT_EQ(markersIn(folder.path()), referenceMarkers);
    const QStringList dump = databaseDump();
    EXPECT_EQ(dump.size(), reference.size());
    // Only the first differing line is reported, since one difference usually shifts every line
    // after it.
    for (qsizetype i = 0; i < std::min(dump.size(), reference.size()); ++i)
        if (dump[i] != reference[i]) {
            ADD_FAILURE() << "first difference: " << dump[i].toStdString() << " / " << reference[i].toStdString();
            break;
        }
}

// A lock left by a workstation that died while upgrading: older than the longest
// upgrade it is taken over at once, saying whose it was; a fresh one is waited for.
TEST_F(UpgradeTest, AStaleLockOfAnotherWorkstationIsTakenOverAndNamed)
{
    // With 260717 done, the replacement and the last step remain, and the stale lock must not stop
    // them.
    doneUpTo("260717");
    shippedDrugList("");
    script("upg300817.mdb", "CREATE TABLE PutnalV (A1 INTEGER); CREATE TABLE PutnalV2 (A1 INTEGER);");
    script("Pelko.mdb", "CREATE TABLE IF NOT EXISTS StatusHZZO (ID INTEGER, IDPac INTEGER, Komunikacijska DATE);");
    // The lock names a process number, a program and a workstation; all three are expected back in
    // the takeover notice.
    writeFile(startup::upgradeLockFile, "4242\nPelko\nordinacija-pc2\n");
    QFile lock(startup::upgradeLockFile);
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // The lock's time is set longestUpgradeMinutes + 5 minutes in the past, beyond the longest
    // upgrade, so it counts as stale.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-(startup::longestUpgradeMinutes + 5) * 60),
                                 QFileDevice::FileModificationTime));
    lock.close();
    // The takeover notice comes first, with any text, answered Ok; the replacement's two messages
    // follow.
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok, askReplace).message(ui::Answer::Ok, replaced);
    startup::runDatedUpgrades();
    // value(0) gives an empty string if nothing was shown, so the checks below fail instead of
    // crashing.
    const QString taken = dialogs.messages().value(0);
    EXPECT_TRUE(taken.contains("ordinacija-pc2") && taken.contains("4242") && taken.contains("nije završena"))
        << taken.toStdString();
    // The notice gives the lock's age in whole minutes, here longestUpgradeMinutes + 5.
    EXPECT_TRUE(taken.contains(QString("prije %1 min").arg(startup::longestUpgradeMinutes + 5))) << taken.toStdString();
    EXPECT_TRUE(marked("300817"));
    // The run removes the lock when it finishes.
    EXPECT_FALSE(QFile::exists(startup::upgradeLockFile));
}

// ---- copying a shipped table ----

TEST_F(UpgradeTest, ACopiedTableHasTheSourcesColumnsRowsAndKey)
{
    // Six column types, including a sized text, rows in reverse key order with non-ASCII text, and
    // a table without ID whose two rows are equal.
    script("upg010101.mdb",
           "CREATE TABLE Ladice (ID INTEGER, Naziv TEXT(20), Iznos DOUBLE, Datum DATE, Opis LONGTEXT, Prazno TEXT);"
           "INSERT INTO Ladice VALUES (2, 'čćž', 1.5, '2017-01-02', 'dugo', ''), (1, 'B', NULL, NULL, NULL, NULL);"
           "CREATE TABLE Stomatolozi (SifraDr TEXT(7), Ime TEXT); INSERT INTO Stomatolozi VALUES ('1234567', 'A');"
           "CREATE TABLE Bez (Sifra TEXT); INSERT INTO Bez VALUES ('x'), ('x');");
    // An empty target database, made by an empty script.
    script("Cilj.mdb", "");
    for (const char* t : {"Ladice", "Stomatolozi", "Bez"})
        startup::copyUpgradeTable("upg010101.mdb", t, "Cilj.mdb");

    Database d("Cilj.mdb");
    const auto cols = d.columns("Ladice");
    ASSERT_EQ(cols.size(), 6u);
    const QStringList names = {"ID", "Naziv", "Iznos", "Datum", "Opis", "Prazno"};
    // INTEGER ID becomes a counter, DOUBLE becomes Double, DATE becomes Date, LONGTEXT becomes
    // Memo, and both TEXT columns become Text.
    const db::ColType types[] = {db::ColType::Counter, db::ColType::Text, db::ColType::Double,
                                 db::ColType::Date,    db::ColType::Memo, db::ColType::Text};
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, names[int(i)]);
        EXPECT_EQ(cols[i].type, types[i]) << i;
    }
    // The declared length of 20 is kept.
    EXPECT_EQ(cols[1].size, 20);
    EXPECT_EQ(d.rows("SELECT * FROM Ladice ORDER BY ID"),
              (std::vector<std::vector<Value>>{{1, "B", {}, {}, {}, {}}, {2, "čćž", 1.5, "2017-01-02", "dugo", ""}}));
    // Texts compare as the program's other texts do.
    EXPECT_EQ(d.scalar("SELECT ID FROM Ladice WHERE Naziv = 'ČĆŽ'").toInt(), 2);
    // ID 1 already exists, so the insert is refused: the copied ID is a unique key.
    EXPECT_THROW(d.exec("INSERT INTO Ladice (ID) VALUES (1)"), db::Error);
    // SifraDr also acts as a key in its copy, so a repeated '1234567' is refused.
    EXPECT_THROW(d.exec("INSERT INTO Stomatolozi (SifraDr) VALUES ('1234567')"), db::Error);
    // A table without such a column gets no key, so a third 'x' is allowed.
    EXPECT_NO_THROW(d.exec("INSERT INTO Bez VALUES ('x')"));

    // Copying onto a table that already exists throws, as does copying from an absent file. The
    // count of 3 shows that neither attempt touched Bez.
    EXPECT_THROW(startup::copyUpgradeTable("upg010101.mdb", "Bez", "Cilj.mdb"), db::Error);
    EXPECT_THROW(startup::copyUpgradeTable("upg999999.mdb", "Bez", "Cilj.mdb"), db::Error);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Bez").toInt(), 3);
}

// ---- the drug-list replacement ----

TEST_F(UpgradeTest, TheReplacementMergesThePracticesDrugsIntoTheNewList)
{
    // A1 is in both lists, B2 is only in the practice's and is gone from the shipped one. Two
    // indexes are on the practice's table.
    script("Pelko.mdb",
           "INSERT INTO Recepti VALUES (1, 'Oba stari', 'A1', 'o', 'j', 'p', 9.9, 'L', 'atk', 3, 'n', 's-A', 'd-A'),"
           "(2, 'Samo stari', 'B2', 'ob', 'jb', 'pb', 7.7, 'LB', 'atkB', 4, 'nB', 's-B', 'd-B');"
           "CREATE INDEX Recepti_Sifra ON Recepti (Sifra); CREATE INDEX Recepti_Naziv ON Recepti (Naziv, Sifra);");
    // The shipped A1 has NULL s and d; C3 is new.
    shippedDrugList("INSERT INTO Recepti VALUES (1, 'Oba novi', 'A1', 'O', 'J', 'P', 1.0, 'N', 'ATK', 1, 'N', NULL, NULL),"
                    "(2, 'Samo novi', 'C3', 'oc', 'jc', 'pc', 2.0, 'LC', 'atkC', 2, 'nC', 's-C', 'd-C');");
    dialogs.message(ui::Answer::Ok, askReplace).message(ui::Answer::Ok, replaced);
    startup::replaceDrugList();

    Database p("Pelko.mdb");
    // A1 takes the shipped fields but keeps the practice's BrPak 3, s-A and d-A. C3 stays as
    // shipped. B2 is appended as ID 3, keeping Naziv, Sifra, Oblik, Jacina, Pakiranje, Lista, Atk
    // and Napomena, with Cijena, BrPak, s and d left NULL.
    EXPECT_EQ(p.rows("SELECT * FROM Recepti ORDER BY ID"),
              (std::vector<std::vector<Value>>{
                  {1, "Oba novi", "A1", "O", "J", "P", 1.0, "N", "ATK", 3, "N", "s-A", "d-A"},
                  {2, "Samo novi", "C3", "oc", "jc", "pc", 2.0, "LC", "atkC", 2, "nC", "s-C", "d-C"},
                  {3, "Samo stari", "B2", "ob", "jb", "pb", {}, "LB", "atkB", {}, "nB", {}, {}}}));
    // The backup Recepti270717 holds both of the practice's old rows.
    EXPECT_EQ(p.scalar("SELECT COUNT(*) FROM Recepti270717").toInt(), 2);
    // The drug table's look-ups stand on the new table, none on the backup.
    const QString indexesOf = "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ? "
                              "ORDER BY name";
    EXPECT_EQ(p.rows(indexesOf, {"Recepti"}),
              (std::vector<std::vector<Value>>{{"Recepti_Naziv"}, {"Recepti_Sifra"}}));
    EXPECT_TRUE(p.rows(indexesOf, {"Recepti270717"}).empty());
    Database l("Lista.mdb");
    // Lista becomes the shipped table in full, its third column included.
    EXPECT_EQ(l.rows("SELECT * FROM Lista"), (std::vector<std::vector<Value>>{{"N1", "Nova lista", 1.5}}));
    EXPECT_EQ(l.scalar("SELECT Tekst FROM Indikacije").toString(), "Nova indikacija");
    EXPECT_EQ(l.scalar("SELECT x FROM VlastitaTablica").toString(), "ostaje");
    // The replacement writes the marker of 270717 with only its stamp.
    EXPECT_EQ(contentOf(folder.file("upg270717.pel")), QByteArray("030717140509\r\n"));
}

TEST_F(UpgradeTest, AnEmptyBackupLeavesTheNewListAsShipped)
{
    // The practice's table is empty, so the shipped row is the whole result.
    shippedDrugList("INSERT INTO Recepti (Naziv, Sifra, BrPak) VALUES ('Novi', 'C3', 2);");
    dialogs.message(ui::Answer::Ok, askReplace).message(ui::Answer::Ok, replaced);
    startup::replaceDrugList();
    EXPECT_EQ(Database("Pelko.mdb").rows("SELECT Naziv, Sifra, BrPak FROM Recepti"),
              (std::vector<std::vector<Value>>{{"Novi", "C3", 2}}));
}

TEST_F(UpgradeTest, WithoutTheNewListWholeNothingIsAskedAndNothingChanges)
{
    // An old drug that must still be in place after each case.
    script("Pelko.mdb", "INSERT INTO Recepti (Naziv, Sifra) VALUES ('Stari', 'A1');");
    doneUpTo("260717");
    const struct {
        const char* what;
        const char* shipped;  // script of upg270717.mdb; none: no file
        QString failure;
    } cases[] = {
        {"no shipped file", nullptr, "Nema datoteke upg270717.mdb."},
        {"a table missing", "CREATE TABLE Lista (Sifra TEXT); CREATE TABLE Recepti (ID INTEGER, Naziv TEXT);",
         "U datoteci upg270717.mdb nema tablice Indikacije."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a file runs first, before this script creates upg270717.mdb for the
        // second case.
        if (c.shipped) script("upg270717.mdb", c.shipped);
        // Only the failure is shown: the user is never asked to begin.
        dialogs.message(ui::Answer::Ok, failureOf("270717", c.failure));
        startup::runDatedUpgrades();
        // Every queued message was shown, and nothing beyond the failure was expected.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(marked("270717"));
        Database p("Pelko.mdb");
        EXPECT_EQ(p.scalar("SELECT Naziv FROM Recepti").toString(), "Stari");
        // No backup is made when the check fails before the replacement begins.
        EXPECT_FALSE(p.hasTable("Recepti270717"));
        Database l("Lista.mdb");
        EXPECT_EQ(l.scalar("SELECT Naziv FROM Lista").toString(), "Stara lista");
        EXPECT_EQ(l.scalar("SELECT Tekst FROM Indikacije").toString(), "Stara indikacija");
    }
}

TEST_F(UpgradeTest, AFailureHalfWayLeavesTheOldListsWhole)
{
    script("Pelko.mdb", "INSERT INTO Recepti (Naziv, Sifra) VALUES ('Stari', 'A1');");
    // The shipped drug table lacks the code column that the merge needs.
    script("upg270717.mdb", "CREATE TABLE Lista (Sifra TEXT); INSERT INTO Lista VALUES ('N');"
                            "CREATE TABLE Indikacije (Sifra TEXT); CREATE TABLE Recepti (ID INTEGER, Naziv TEXT);");
    // Only the prompt is queued: the user agrees, and the replacement then throws.
    dialogs.message(ui::Answer::Ok, askReplace);
    // The exception reaches the caller, while the checks below show Recepti, Lista and the marker
    // left as before.
    EXPECT_ANY_THROW(startup::replaceDrugList());
    EXPECT_EQ(Database("Pelko.mdb").scalar("SELECT Naziv FROM Recepti").toString(), "Stari");
    EXPECT_FALSE(Database("Pelko.mdb").hasTable("Recepti270717"));
    EXPECT_EQ(Database("Lista.mdb").scalar("SELECT Naziv FROM Lista").toString(), "Stara lista");
    EXPECT_FALSE(marked("270717"));
}

TEST_F(UpgradeTest, EveryReplacementPositionLeavesItsOwnMarkerAndTheListIsReplacedOnce)
{
    // With 230217 done, steps 050417 and 270617 run; 270617 replaces the list, and 040717 then
    // meets its absent file.
    doneUpTo("230217");
    // Popis is given the card-number column for step 050417. The Recepti270717 table stands in the
    // way of the new backup's name.
    script("Pelko.mdb", "DROP TABLE IF EXISTS Popis; CREATE TABLE Popis (ID INTEGER, MB TEXT, BrojIskDop TEXT);"
                        "INSERT INTO Recepti (Naziv, Sifra) VALUES ('Stari', 'A1');"
                        // A backup left by a replacement of an earlier start.
                        "CREATE TABLE Recepti270717 (ID INTEGER, Sifra TEXT); INSERT INTO Recepti270717 VALUES (1, 'st');");
    shippedDrugList("");
    dialogs.message(ui::Answer::Ok, askReplace)
        .message(ui::Answer::Ok, replaced)
        .message(ui::Answer::Ok, failureOf("040717", "Nema datoteke upg040717.mdb."));
    startup::runDatedUpgrades();
    // 270617 has its own marker, while 270717 stays unmarked until the run reaches it.
    EXPECT_TRUE(marked("270617"));
    EXPECT_FALSE(marked("270717"));
    Database p("Pelko.mdb");
    // The earlier backup moves to Recepti270717_2, and the new backup takes the plain name.
    EXPECT_EQ(p.scalar("SELECT Sifra FROM Recepti270717_2").toString(), "st");
    EXPECT_EQ(p.scalar("SELECT Naziv FROM Recepti270717").toString(), "Stari");

    // The next start goes on from the step that failed; the replacement of step 38
    // finds this very list in place and leaves the practice's backup as it is.
    script("upg040717.mdb", "CREATE TABLE DTP (Sifra TEXT);");
    script("upg060717.mdb", "CREATE TABLE DTP (Sifra TEXT); CREATE TABLE ProtRad2N (ID INTEGER);"
                            "CREATE TABLE ProtRadDTPN (ID INTEGER);");
    script("Pelko.mdb", "CREATE TABLE IF NOT EXISTS StatusHZZO (ID INTEGER, IDPac INTEGER, Datum DATE);");
    dialogs.message(ui::Answer::Ok, askReplace)
        .message(ui::Answer::Ok, replaced)
        .message(ui::Answer::Ok, failureOf("300817", "Nema datoteke upg300817.mdb."));
    startup::runDatedUpgrades();
    for (const char* d : {"040717", "060717", "210717", "260717", "270717"})
        EXPECT_TRUE(marked(d)) << d;
    // No third backup is made, and the existing backup keeps 'Stari'.
    EXPECT_FALSE(p.hasTable("Recepti270717_3"));
    EXPECT_EQ(p.scalar("SELECT Naziv FROM Recepti270717").toString(), "Stari");
    // Step 040717 has moved the old catalogue to DTP040717.
    EXPECT_TRUE(Database("Lista.mdb").hasTable("DTP040717"));
}

TEST_F(UpgradeTest, ANewInstallationHasEveryStepDone)
{
    // Writes the markers of every step, as for a new installation.
    startup::recordUpgradesDone();
    // Every dated step, and the drawers' one-time price correction.
    EXPECT_EQ(markersIn(folder.path()).size(), size_t(startup::upgradeStepDates().size()) + 1);
    EXPECT_TRUE(markersIn(folder.path()).contains("upg180717.pel"));
    // With every marker present, nothing runs and nothing is shown.
    startup::runDatedUpgrades();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(UpgradeTest, APracticeMadeByTheGeneratorHasEveryStepDone)
{
    QTemporaryDir made;
    QProcess tool;
    // PELKO_SYNTHPRACTICE gives the tool's path. It is asked to build a small practice with 3
    // patients and 5 visits.
    tool.start(PELKO_SYNTHPRACTICE, {made.path(), "--patients", "3", "--visits", "5"});
    // Waits up to 300000 ms, five minutes.
    ASSERT_TRUE(tool.waitForFinished(300000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(markersIn(made.path()).size(), size_t(startup::upgradeStepDates().size()) + 1);
    // Upgrades run in the current folder, so the generated practice is made current for the run
    // and the test then returns to its own folder.
    ASSERT_TRUE(QDir::setCurrent(made.path()));
    startup::runDatedUpgrades();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_TRUE(dialogs.shown().empty());
}

// ---- two workstations ----

// A child process started by the test below: runs the upgrades in the folder it is
// given and writes the messages it was shown into a file of its own.
class AutoAnswer : public ui::DialogService {
public:
    QStringList shown;
    ui::Answer message(const QString& text, const ui::MessageOptions&) override
    {
        shown << text;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

TEST(UpgradeWorkstation, RunsTheUpgradesOfAFolder)
{
    // Set only by TwoWorkstationsRunEveryStepOnce for its children, so an ordinary run of the
    // suite skips this test.
    const QString folder = qEnvironmentVariable("PELKO_UPGRADE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by TwoWorkstationsRunEveryStepOnce";
    // Relative database and marker names now refer to the shared folder.
    QDir::setCurrent(folder);
    paths::testing::setMainComputer(true);
    AutoAnswer answers;
    ui::DialogService* previous = &ui::dialogs();
    ui::setDialogs(&answers);
    startup::runDatedUpgrades();
    ui::setDialogs(previous);
    // Each child writes its own report, one message per line.
    QFile out(qEnvironmentVariable("PELKO_UPGRADE_REPORT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(answers.shown.join("\n").toUtf8());
}

TEST_F(UpgradeTest, TwoWorkstationsRunEveryStepOnce)
{
    // With 060717 done, four steps remain, including the replacement, for two processes at once.
    doneUpTo("060717");
    // StatusHZZO without Komunikacijska, which exactly one of the processes must add.
    script("Pelko.mdb", "DROP TABLE IF EXISTS StatusHZZO;"
                        "CREATE TABLE StatusHZZO (ID INTEGER, IDPac INTEGER, Datum DATE);");
    shippedDrugList("");
    // One row in PutnalV, so a second copy would show as a count of 2.
    script("upg300817.mdb", "CREATE TABLE PutnalV (A1 INTEGER); INSERT INTO PutnalV VALUES (1);"
                            "CREATE TABLE PutnalV2 (A1 INTEGER); INSERT INTO PutnalV2 VALUES (1);");
    std::vector<std::unique_ptr<QProcess>> children;
    // Both children are started before either is waited for, so they run at the same time. Each is
    // this test binary, filtered to the workstation test, with the shared folder and its own
    // report file.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PELKO_UPGRADE_FOLDER", folder.path());
        env.insert("PELKO_UPGRADE_REPORT", folder.file(QString("poruke%1.txt").arg(i)));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UpgradeWorkstation.*"});
        children.push_back(std::move(p));
    }
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        // Waits up to two minutes for each child.
        ASSERT_TRUE(children[size_t(i)]->waitForFinished(120000));
        EXPECT_EQ(children[size_t(i)]->exitCode(), 0) << children[size_t(i)]->readAllStandardOutput().toStdString();
        const QString text = QString::fromUtf8(contentOf(folder.file(QString("poruke%1.txt").arg(i))));
        // An empty report is skipped because splitting an empty text would add one empty entry.
        if (!text.isEmpty())
            shown << text.split('\n');
    }
    // One replacement, and no step failed on the other's work.
    EXPECT_EQ(shown, (QStringList{askReplace, replaced}));
    EXPECT_TRUE(marked("300817"));
    // The last step's table was copied once, not by both processes.
    EXPECT_EQ(Database("Lista.mdb").scalar("SELECT COUNT(*) FROM PutnalV").toInt(), 1);
    EXPECT_EQ(Database("Pelko.mdb").columns("StatusHZZO").back().name, "Komunikacijska");
}

}  // namespace

// ---- at start ----

namespace {

// The start fixture runs the whole start window, with the upgrades as one of its steps.
class UpgradeAtStart : public starttest::StartTest {};

TEST_F(UpgradeAtStart, TheStartReplacesTheDrugListWithItsWaitLabel)
{
    // Removing the last two markers leaves only the replacement and the last step to run at start.
    for (const char* d : {"270717", "300817"})
        QFile::remove(folder.file(startup::upgradeMarkerFile(d)));
    // The practice's drug table is recreated in the shipped layout.
    script("Pelko.mdb", QString("DROP TABLE IF EXISTS Recepti; CREATE TABLE Recepti %1;").arg(receptiColumns));
    // The shipped drug-list file holds empty tables, which is enough for the replacement to
    // finish.
    script("upg270717.mdb", QString("CREATE TABLE Lista (Sifra TEXT); CREATE TABLE Indikacije (Sifra TEXT);"
                                    "CREATE TABLE Recepti %1;")
                                .arg(receptiColumns));
    script("upg300817.mdb", "CREATE TABLE PutnalV (A1 INTEGER); CREATE TABLE PutnalV2 (A1 INTEGER);");
    dialogs.message(ui::Answer::Ok, askReplace).message(ui::Answer::Ok, replaced);
    // The start goes on past the upgrades to its normal result.
    EXPECT_EQ(run(), startup::Step::GoOn);
    // The wait label is found by its control name and checked after the start has run.
    auto* label = w->ctl<QLabel>("Label5(3)");
    EXPECT_EQ(label->text(), "Nadogradnja liste lijekova u tijeku, molim pričekajte...");
    // The label is hidden again once the replacement is over.
    EXPECT_FALSE(label->isVisible());
    // The start also ran the last step, which wrote its marker.
    EXPECT_TRUE(exists("upg300817.pel"));
}

}  // namespace
