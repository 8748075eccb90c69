// The group-procedures register and the practice's own registers, driven by
// window and control names with the test dialog service and a settable clock.
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "procedures/evidenc.h"
#include "procedures/registers.h"
#include "procedures/skupnipostupci.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFile>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;
using Rows = std::vector<std::vector<db::Value>>;

class Opener : public ui::Window {
public:
    Opener() : ui::Window("prijem") {}
};

// Fixture for all tests in this namespace: the constructor clears the shared state and fixes the
// clock at 15 March 2024 23:50, so any "today" a window shows reads "15.03.24". The time, ten
// minutes before midnight, lets a test move the clock into the next day within one run.
class Registers : public ::testing::Test {
protected:
    Registers()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(23, 50)));
    }
    // The windows are destroyed and queued events are run before the clock and shared state are
    // reset, so the next test starts from the same defaults. The members folder and dlg are
    // destroyed only after this body, so they still exist while the windows go away.
    ~Registers() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        core::resetState();
    }
    // Shows the "prijem" window, opens W from it and returns W's instance. The tests reopen that
    // same pointer later with openFrom, so ui::window<W>() is relied on to hand back one instance
    // per type.
    template <class W>
    W* open()
    {
        ui::window<Opener>()->showWindow();
        ui::openFrom(ui::window<Opener>(), ui::window<W>());
        return ui::window<W>();
    }
    // Each call opens its own connection to Pelko.mdb. A quantity still held in a window's current
    // row is therefore not seen until the window stores it, as the check after "povr" shows.
    Rows rows(const QString& sql)
    {
        db::Database d("Pelko.mdb");
        return d.rows(sql);
    }

    testsupport::ProgramFolder folder;
    // A scripted answer is queued before the action that shows its dialog. The optional second
    // argument is the text the dialog is expected to carry.
    testsupport::ScriptedDialogs dlg;
};

// ---- group procedures ----

const QString dm104 = "DM104  Stomatološko odgojno predavanje - malena skupina (do 20 ljudi)";

TEST_F(Registers, AClickRecordsTheCodeForTheDayAndFurtherClicksRaiseItsQuantity)
{
    // The date box starts at the clock's date in dd.MM.yy form, so 2024-03-15 reads "15.03.24".
    auto* w = open<procedures::skupnipostupci>();
    EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), "15.03.24");
    EXPECT_EQ(w->ctl<ui::LinkLabel>("al1(2)")->text(), dm104);

    dlg.message(ui::Answer::Ok, "Upisan je skupni postupak " + dm104 + "; datum: 15.03.24; količina: 1");
    press(w, "al1(2)");
    dlg.message(ui::Answer::Ok, "Promjenjena je količina skupnom postupku " + dm104 + "; datum: 15.03.24; količina: 2");
    press(w, "al1(2)");
    dlg.message(ui::Answer::Ok, "Promjenjena je količina skupnom postupku " + dm104 + "; datum: 15.03.24; količina: 3");
    press(w, "al1(2)");
    // The raised quantity waits in the row and is stored when the window is left.
    chooseMenu(w, "povr");
    // Three presses on one day give one row, not three. Its quantity is 3, and the date is stored
    // as yyyy-mm-dd.
    EXPECT_EQ(rows("SELECT DTP, Datum, Kolicina FROM SkupniPostupci"),
              (Rows{{db::Value("DM104"), db::Value("2024-03-15"), db::Value(3)}}));
    EXPECT_TRUE(ui::window<Opener>()->isVisible());
    EXPECT_FALSE(w->isVisible());

    // Another day gives a row of its own; an earlier day sorts before, and the
    // message tells the new row's own quantity.
    ui::openFrom(ui::window<Opener>(), w);
    // A date other than the stored row's starts a new row with quantity 1 instead of raising the
    // 15.03 row.
    typeInto(w, "Text1", "01.03.24");
    dlg.message(ui::Answer::Ok, "Upisan je skupni postupak " + dm104 + "; datum: 01.03.24; količina: 1");
    press(w, "al1(2)");
    // Six digits with no points are accepted here and stored as 2024-02-29, a leap day. The two Ok
    // answers serve the two presses on al1(6), and only the last text is checked.
    typeInto(w, "Text1", "290224");
    dlg.message(ui::Answer::Ok).message(ui::Answer::Ok);
    press(w, "al1(6)");
    press(w, "al1(6)");
    EXPECT_TRUE(dlg.messages().last().startsWith("Promjenjena je količina skupnom postupku DM464  Sudjelovanje u radu peer grupe"));
    EXPECT_TRUE(dlg.messages().last().endsWith("; količina: 2"));
    chooseMenu(w, "povr");
    // Ordered by Datum, the 29.02 row comes before 01.03 and 15.03. DM464 has quantity 2 from its
    // two presses.
    EXPECT_EQ(rows("SELECT DTP, Datum, Kolicina FROM SkupniPostupci ORDER BY Datum, ID"),
              (Rows{{db::Value("DM464"), db::Value("2024-02-29"), db::Value(2)},
                    {db::Value("DM104"), db::Value("2024-03-01"), db::Value(1)},
                    {db::Value("DM104"), db::Value("2024-03-15"), db::Value(3)}}));
}

TEST_F(Registers, AnImpossibleDateIsRefusedAndTheFirstOpeningsDateStays)
{
    auto* w = open<procedures::skupnipostupci>();
    typeInto(w, "Text1", "31.02.24");
    dlg.message(ui::Answer::Ok, "Neispravno upisan datum!");
    press(w, "al1(0)");
    EXPECT_TRUE(rows("SELECT * FROM SkupniPostupci").empty());

    typeInto(w, "Text1", "15.03.24");
    chooseMenu(w, "povr");
    // Had the window refreshed its date on this opening, the box would read "16.03.24". The date
    // set at the first opening is kept.
    pclock::set(QDateTime(QDate(2024, 3, 16), QTime(0, 10)));  // past midnight, same run
    ui::openFrom(ui::window<Opener>(), w);
    EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), "15.03.24");
}

TEST_F(Registers, TheDeletionAsksAndDeletesOnlyTheCurrentRow)
{
    auto* w = open<procedures::skupnipostupci>();
    press(w, "al2");  // empty register: nothing, no question
    // Two answers with no text check, one for each of the next two presses, which record al1(0)
    // and then al1(1).
    dlg.message().message();
    press(w, "al1(0)");
    press(w, "al1(1)");
    // The question names DM103, the code of the last press, with a four-digit year, so the newest
    // row is the current one. Cancel keeps both rows.
    dlg.message(ui::Answer::Cancel, "Želite li izbrisati postupak DM103 od 15.03.2024?");
    press(w, "al2");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SkupniPostupci"), (Rows{{db::Value(2)}}));
    // With Ok only the current row goes, and DM019 from al1(0) remains.
    dlg.message(ui::Answer::Ok, "Želite li izbrisati postupak DM103 od 15.03.2024?");
    press(w, "al2");
    EXPECT_EQ(rows("SELECT DTP FROM SkupniPostupci"), (Rows{{db::Value("DM019")}}));
}

// ---- the practice's own registers ----

class OwnRegisters : public Registers {
protected:
    // Two patients are added to Popis and their row ids kept. Entries in Evid refer to a patient
    // through Sfp by this id.
    OwnRegisters()
    {
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO Popis (Prezime, Ime, DatRodj) VALUES ('HORVAT', 'ANA', '1975-03-12')");
        ana = d.lastInsertRowId();
        d.exec("INSERT INTO Popis (Prezime, Ime, DatRodj) VALUES ('ČAČIĆ', 'IVO', '1990-01-02')");
        ivo = d.lastInsertRowId();
    }
    // The name given to setPatient is what the confirmation question shows. The id is what Evid
    // stores.
    procedures::evidenc* openFor(qint64 id, const QString& name)
    {
        auto* w = open<procedures::evidenc>();
        w->setPatient(id, name);
        return w;
    }
    // The queued input answers the name prompt raised by the "defnovevid" menu item.
    void define(procedures::evidenc* w, const QString& name)
    {
        dlg.input(name, "Želite li definirati novu evidenciju - upišite naziv evidencije!");
        chooseMenu(w, "defnovevid");
    }
    // The Ok answers the confirmation question and the input answers the note prompt. With an
    // empty note the entry is still stored, with Napomena "".
    void enter(procedures::evidenc* w, const QString& date, const QString& note)
    {
        typeInto(w, "Text1", date);
        dlg.message(ui::Answer::Ok).input(note, "Ukoliko želite, možete napisati i napomenu vezanu uz evidenciju?");
        press(w, "Command1");
    }
    qint64 ana = 0, ivo = 0;
};

TEST_F(OwnRegisters, EntriesNeedADateOfTheRightFormAndAChosenRegister)
{
    auto* w = openFor(ana, "ANA HORVAT");
    EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), "15.03.24");
    const QString badDate = "Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)";
    const QString noRegister = "Molim najprije izaberite evidenciju u lijevoj tablici";
    // No register yet: the button and the double click refuse.
    dlg.message(ui::Answer::Ok, noRegister);
    // Both the button and a double click in DBGrid1 give the same refusal while no register is
    // chosen.
    press(w, "Command1");
    dlg.message(ui::Answer::Ok, noRegister);
    QTest::mouseDClick(w->ctl<ui::DataGrid>("DBGrid1")->viewport(), Qt::LeftButton);

    // The apostrophes are kept: the name is stored exactly as typed.
    define(w, "Djeca 'Vrtić'");
    // Each of these fails: no points, a day February lacks, a single-digit day and month, and a
    // four-digit year. Only dd.mm.yy passes here, while the group-procedures window took "290224".
    for (const char* date : {"150324", "31.02.24", "1.3.24", "15.03.2024"}) {
        SCOPED_TRACE(date);
        typeInto(w, "Text1", date);
        dlg.message(ui::Answer::Ok, badDate);
        press(w, "Command1");
    }
    EXPECT_TRUE(rows("SELECT * FROM Evid").empty());
    EXPECT_EQ(rows("SELECT Naziv FROM Evidencije"), (Rows{{db::Value("Djeca 'Vrtić'")}}));
}

TEST_F(OwnRegisters, APatientIsEnteredWithANoteOrWithoutAndDeletedByItsId)
{
    auto* w = openFor(ana, "ANA HORVAT");
    define(w, "Trudnice");
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), "Trudnice");
    typeInto(w, "Text1", "14.03.24");
    // The question carries the patient's name, the register's name and the date as typed. Cancel
    // stores nothing.
    dlg.message(ui::Answer::Cancel, "Želite li pacijentu ANA HORVAT evidentirati Trudnice dana 14.03.24 ?");
    press(w, "Command1");
    EXPECT_TRUE(rows("SELECT * FROM Evid").empty());

    enter(w, "14.03.24", "kontrola");
    enter(w, "01.02.24", "");  // Cancel at the note: the entry is made, without a note
    // Changing the patient keeps the chosen register, so IVO's entry also gets the same IDEvid.
    w->setPatient(ivo, "IVO ČAČIĆ");
    enter(w, "20.02.24", "");
    const qint64 reg = rows("SELECT ID FROM Evidencije")[0][0].toInt();
    // Rows in insertion order. Dates are stored as yyyy-mm-dd, and Oznaka is 0 for each entry.
    EXPECT_EQ(rows("SELECT Sfp, Datum, IDEvid, Napomena, Oznaka FROM Evid ORDER BY ID"),
              (Rows{{db::Value(ana), db::Value("2024-03-14"), db::Value(reg), db::Value("kontrola"), db::Value(0)},
                    {db::Value(ana), db::Value("2024-02-01"), db::Value(reg), db::Value(""), db::Value(0)},
                    {db::Value(ivo), db::Value("2024-02-20"), db::Value(reg), db::Value(""), db::Value(0)}}));
    // The grid shows the entries oldest first, the last one current.
    auto* entries = w->ctl<ui::DataGrid>("DBGrid2");
    // The grid sorts by date: 01.02 then 20.02 then 14.03. Position 2 is thus the 14.03 entry with
    // the note, the row the deletion below names.
    EXPECT_EQ(entries->text(0, 1), "01.02.2024");  // a date of the joined rows shows as a date
    EXPECT_EQ(entries->text(0, 2), "HORVAT");
    EXPECT_EQ(entries->text(1, 2), "ČAČIĆ");
    EXPECT_EQ(entries->dataControl()->position(), 2);

    // The current row is removed by its own id. ANA's other entry in the same register survives,
    // leaving 2 rows.
    dlg.message(ui::Answer::Ok, "Želite li iz izbrisati evidenciju Trudnice za pacijenta ANA HORVAT od 14.03.2024 ?");
    press(w, "al1");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Evid WHERE Napomena = 'kontrola'"), (Rows{{db::Value(0)}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Evid"), (Rows{{db::Value(2)}}));

    define(w, "Prazna");
    w->ctl<ui::DataGrid>("DBGrid1")->clickCell(1, 1);
    // Row 1 of the register list is "Prazna", which has no entries, so al1 only shows this
    // message.
    dlg.message(ui::Answer::Ok, "Nema evidentiranih naloga!");
    press(w, "al1");
}

TEST_F(OwnRegisters, TheReportListsEveryRegisterWithItsEntriesNumberedAndTheListGoesBackToTheFirst)
{
    // The launcher is installed at the first program candidate and records each opening of the
    // report file. The check near the end reads its last argument.
    testsupport::RecordingLauncher launcher;
    launcher.install(core::writeProgramCandidates().first());
    // The header lines show practiceData 0 and 13, and 25 and 26 joined by a space.
    core::state().practiceData[0] = QString("Ordinacija Zubić");
    core::state().practiceData[13] = QString("123456789");
    core::state().practiceData[25] = QString("Ana");
    core::state().practiceData[26] = QString("Zubić");
    auto* w = openFor(ana, "ANA HORVAT");
    define(w, "Trudnice");
    define(w, "Prazna");
    define(w, "Djeca");
    // Row 0 of the register list is "Trudnice". The entries below go to it until row 2, "Djeca",
    // is chosen.
    w->ctl<ui::DataGrid>("DBGrid1")->clickCell(0, 1);
    enter(w, "14.03.24", "kontrola za 6 mjeseci");
    enter(w, "01.01.24", "");
    // 31.12.23 lies before 01.01.24, so this entry is stored but left out of the report.
    enter(w, "31.12.23", "");  // before the period
    w->ctl<ui::DataGrid>("DBGrid1")->clickCell(2, 1);
    w->setPatient(ivo, "IVO ČAČIĆ");
    enter(w, "31.03.24", "");
    // Djeca then has ten entries of IVO. In date order the nine of 02.01 come first and 31.03 is
    // numbered 10.
    for (int i = 0; i < 9; ++i) enter(w, "02.01.24", "");  // ten entries: "10. " moves the name on

    // The two inputs answer the start and end date prompts of "izvj".
    auto period = [&] { dlg.input("01.01.24").input("31.03.24"); };
    // Answers other than 1 and 2 write nothing; a cancelled period asks nothing more.
    for (const char* answer : {"3", ""}) {
        period();
        dlg.input(answer);
        chooseMenu(w, "izvj");
    }
    // One empty input ends the report at the start date, so no further prompt takes an answer.
    dlg.input("");
    chooseMenu(w, "izvj");
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
    EXPECT_TRUE(launcher.empty());

    period();
    // Choice 1 is the current register, Djeca, and choice 2 is every register. With "2", each
    // register gets a heading, even the empty "Prazna".
    dlg.input("2", "Želite li izvješće za \n\n1  Djeca\n2  Sve evidencije");
    chooseMenu(w, "izvj");
    QFile f("Temp.rtx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read as UTF-8 and split on CRLF line ends.
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    QStringList expected{"", "", "Zdravstvena ustanova: Ordinacija Zubić", "Šifra ustanove: 123456789",
                         "Zdravstveni djelatnik: Ana Zubić", "", "", "Pregled evidencija", "od 01.01.2024 do 31.03.2024",
                         "", "", "Trudnice", "",
                         "1. 01.01.2024 HORVAT ANA 12.03.1975",
                         "2. 14.03.2024 HORVAT ANA 12.03.1975",
                         "              kontrola za 6 mjeseci",
                         "", "", "Prazna", "",
                         "", "", "Djeca", ""};
    // The second field starts at column 15; a first field reaching it pushes it onto the next line.
    for (int i = 1; i <= 9; ++i) expected << QString("%1. 02.01.2024 ČAČIĆ IVO 02.01.1990").arg(i);
    // "1. 02.01.2024" is 13 characters while "10. 31.03.2024" is 14. The name therefore moves to
    // the next line after 14 spaces, the same indent as a note.
    expected << "10. 31.03.2024" << "              ČAČIĆ IVO 02.01.1990";
    expected << "";  // the last line ends with a line end too
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
    // The register list stands on its first register again.
    EXPECT_EQ(w->ctl<ui::DataGrid>("DBGrid1")->dataControl()->position(), 0);
    // Djeca was current before the report. Afterwards the list is back on row 0 and the label
    // reads "Trudnice".
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), "Trudnice");
}

}  // namespace

namespace {

// The report read straight from the tables: the entries of each register in date
// order with their patients, whatever the order of the patients' ids; an entry of a
// patient no longer in the register, or of another register or day, is left out.
TEST(RegistersReport, EachRegistersEntriesInDateOrderWithTheirPatients)
{
    // Runs without the fixture, with its own program folder and a direct call to registersReport.
    testsupport::ProgramFolder folder;
    db::Database d("Pelko.mdb");
    d.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj) VALUES (900, 'ŽUPAN', 'ANA', '1975-03-12'), "
           "(5, 'BABIĆ', 'IVO', '1990-01-02')");
    d.exec("INSERT INTO Evidencije (ID, Naziv) VALUES (1, 'Trudnice'), (2, 'Djeca'), (3, 'Ostalo')");
    // Register 1 also has entries of Sfp 77, which is not in Popis, and of a NULL Sfp. Register 2
    // has one entry dated 2023-12-31, and register 3 is not asked for. None of these may appear.
    d.exec("INSERT INTO Evid (Sfp, Datum, IDEvid, Napomena) VALUES "
           "(900, '2024-02-01', 1, 'druga'), (5, '2024-01-10', 1, NULL), (77, '2024-01-11', 1, 'izbrisan'), "
           "(NULL, '2024-01-12', 1, NULL), (900, '2024-01-10', 2, NULL), (5, '2023-12-31', 2, NULL), "
           "(5, '2024-01-05', 3, NULL)");
    // The registers are passed as id and name pairs, and the dates bound the period inclusively.
    const QStringList lines = procedures::registersReport(d, {{1, "Trudnice"}, {2, "Djeca"}}, QDate(2024, 1, 1),
                                                          QDate(2024, 3, 31));
    // The first nine lines are the header: two blank lines, three practice lines, two blank lines,
    // the title and the period line.
    const QStringList body = lines.mid(9);
    EXPECT_EQ(body, (QStringList{"", "", "Trudnice", "", "1. 10.01.2024 BABIĆ IVO 02.01.1990",
                                 "2. 01.02.2024 ŽUPAN ANA 12.03.1975", "              druga", "", "", "Djeca", "",
                                 "1. 10.01.2024 ŽUPAN ANA 12.03.1975"}));
    // The entries come from the index alone, in the report's order.
    QString plan;
    // The last column of each SQLite EXPLAIN QUERY PLAN row is its detail text, which is collected
    // here line by line.
    for (const auto& r : d.rows("EXPLAIN QUERY PLAN SELECT Datum, Sfp, Napomena FROM Evid WHERE IDEvid = ? AND "
                                "Datum >= ? AND Datum <= ? ORDER BY Datum, ID",
                                {1, "2024-01-01", "2024-03-31"}))
        plan += r.back().toString() + '\n';
    // In SQLite a covering index means the rows are read from EvidPoDatumu alone. No TEMP B-TREE
    // means the ORDER BY Datum, ID is met by the index order without a sort.
    EXPECT_TRUE(plan.contains("USING COVERING INDEX EvidPoDatumu")) << qPrintable(plan);
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << qPrintable(plan);
}

}  // namespace
