// The insurer's list of the practice's insured patients: reading the file, matching
// it against the register, the report, the taken aids and the two ways a list comes in.
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "portal/insuredlist.h"
#include "reception/popisrows.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/zipmaker.h"
#include "hostilezips.h"

#include <QDir>
#include <QTemporaryDir>
#include "platform/ui/registry.h"
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

namespace {

// One list line: 23 fields, each followed by ":"; the positions given replace the
// defaults.
QString rec(const std::map<int, QString>& given)
{
    // Defaults fill the fields the tests leave unset. The PERIĆ report line below shows how they
    // come out: ispostava "1" with category AO as 001AO, basis "00100" as 100, street, number and
    // place as "ULICA 1 ZAGREB", and empty insured-number parts as 00000000000.
    std::map<int, QString> f = {{0, "000123456"}, {5, "M"},  {6, "N"},     {7, "1"},   {8, "AO"},
                                {9, "00100"},     {10, "ULICA"}, {11, "1"}, {12, "10000"}, {13, "ZAGREB"}};
    // Given positions replace the defaults; a position past 22 would never be written by the loop
    // below.
    for (const auto& [k, v] : given) f[k] = v;
    QString line;
    // Each of the 23 positions is followed by ":", so an unset field is empty and the line ends in
    // ":".
    for (int i = 0; i < 23; ++i) line += (f.count(i) ? f[i] : QString()) + ":";
    return line;
}

class InsuredList : public ::testing::Test {
protected:
    // Today is 12 December 2026 10:11:12 in every test. The birth-date test treats 12.12.2026 as
    // today, and the old-way test's renamed files carry the stamp 121226101112.
    InsuredList() { pclock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 11, 12))); }
    // Resets the clock and the shared state, where some tests set the doctor's code.
    ~InsuredList() override
    {
        pclock::reset();
        core::resetState();
    }
    qint64 patient(const std::vector<std::pair<QString, db::Value>>& fields)
    {
        return receptiontest::addPatient(pelko, fields);
    }
    db::Value field(qint64 id, const QString& name)
    {
        return pelko.scalar("SELECT " + name + " FROM Popis WHERE ID = ?", {id});
    }
    qint64 idOf(const QString& surname, const QString& first)
    {
        return pelko.scalar("SELECT ID FROM Popis WHERE Prezime = ? AND Ime = ?", {surname, first}).toInt();
    }
    // Counts register rows by surname, whether or not they are marked deleted.
    int count(const QString& surname) { return int(pelko.scalar("SELECT count(*) FROM Popis WHERE Prezime = ?", {surname}).toInt()); }

    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
};

TEST_F(InsuredList, TheReaderTakesBothLineEndsTheCodePairAndTheInsurersLetters)
{
    // LF-ended lines. The lone high bytes before ELJKO and IME are expected back as Ž and Š, and
    // the comma in "A,B" as a space.
    const QByteArray lf = "000000001:A,B:" + QByteArray("\xAE") + "ELJKO:\n000000002:" + QByteArray("\xA9") + "IME:\n";
    const QString text = portal::insurerListText(lf);
    EXPECT_EQ(portal::listLines(text), (QStringList{"000000001:A B:ŽELJKO:", "000000002:ŠIME:"}));
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    // The same bytes with CR LF must give the same lines.
    EXPECT_EQ(portal::listLines(portal::insurerListText(crlf)), portal::listLines(text));
    // The last line is read without a line end after it; empty lines are not lines.
    EXPECT_EQ(portal::listLines("a:\r\n\r\nb:"), (QStringList{"a:", "b:"}));
    // The offset is 1 only when a 9-digit field is followed by a 7-digit one, the code pair. A
    // 6-digit second field or a letter in the first gives 0.
    EXPECT_EQ(portal::insuredListOffset("123456789:1234567:X:"), 1);
    EXPECT_EQ(portal::insuredListOffset("123456789:123456:X:"), 0);
    EXPECT_EQ(portal::insuredListOffset("12345678a:1234567:"), 0);
}

TEST_F(InsuredList, TheRegisterIsBroughtIntoLineWithTheList)
{
    // Matched by the MBO alone, even though the list spells the surname HORVATOVA and gives sex M.
    const qint64 byMbo = patient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"Spol", "Ž"}, {"MB", "111111111"},
                                  {"BrojIskDop", "12345678"}, {"Dopunsko", -1}, {"IskDopVrijediDo", "2026-12-31"},
                                  {"OIB", "99999999999"}});
    // Matched by the insured-person number. List fields 16 "12" and 15 "345", padded to three and
    // eight digits, give "012" + "00000345" = "01200000345".
    const qint64 byNumber = patient({{"Prezime", "KOS"}, {"Ime", "IVO"}, {"BrojOsigOsobe", "01200000345"},
                                     {"BrojIskDop", "123456789012345678"}, {"Dopunsko", -1}});
    // She has no MB and no insured number, so only the names and the birth date 03.02.1950 can
    // match her.
    const qint64 byName = patient({{"Prezime", "BABIĆ"}, {"Ime", "MARA"}, {"DatRodj", QDate(1950, 2, 3)},
                                   {"BrojIskDop", "1234567890"}, {"DopOsiguravatelj", "TRI"}, {"Dopunsko", -1}});
    // Surname and first name are stored the other way round from the list's PERIĆ LUKA, and the MB
    // differs.
    const qint64 swapped = patient({{"Prezime", "LUKA"}, {"Ime", "PERIĆ"}, {"MB", "555555555"}});
    // Two rows with the same names and birth date; only the deleted flag tells them apart.
    const qint64 deleted = patient({{"Prezime", "MARIĆ"}, {"Ime", "JURE"}, {"DatRodj", QDate(1960, 1, 1)}, {"Izbrisan", -1}});
    const qint64 live = patient({{"Prezime", "MARIĆ"}, {"Ime", "JURE"}, {"DatRodj", QDate(1960, 1, 1)}, {"Izbrisan", 0}});
    // An empty MB and an all-zero insured number, which is how empty list parts render, yet this
    // row must stay unmatched.
    const qint64 emptyMb = patient({{"Prezime", "PRAZNI"}, {"Ime", "MB"}, {"MB", ""}, {"BrojOsigOsobe", "00000000000"}});
    // Carries the mark and a category the list never mentions.
    const qint64 notListed = patient({{"Prezime", "ZADNJI"}, {"Ime", "NETKO"}, {"Neprijeporan", -1}, {"KatOsig", "XY"}});

    // Twelve lines, the last one not a record. NOVI is listed twice, and two different PETAR
    // NOVAKs appear with different birth dates.
    const QStringList lines = {
        rec({{1, "ANA"}, {2, "HORVATOVA"}, {3, "04.05.1970"}, {4, "111111111"}, {5, "M"}, {7, "4"}, {9, "00105"},
             {21, "1234567890"}}),
        rec({{1, "IVO"}, {2, "KOS"}, {3, "01.01.1980"}, {4, "222222222"}, {15, "345"}, {16, "12"}}),
        rec({{1, "MARA"}, {2, "BABIĆ"}, {3, "03.02.1950"}, {4, "333333333"}}),
        rec({{1, "LUKA"}, {2, "PERIĆ"}, {3, "09.09.1999"}, {4, "444444444"}}),
        rec({{1, "JURE"}, {2, "MARIĆ"}, {3, "01.01.1960"}, {4, "666666666"}}),
        rec({{1, "NIKO"}, {2, "NOVI"}, {3, "15.06.2001"}, {4, "777777777"}, {21, "12345678901"}, {22, "D"}}),
        rec({{1, "NIKO"}, {2, "NOVI"}, {3, "15.06.2001"}, {4, "777777777"}, {8, "AA"}, {19, "1234567"},
             {20, "31.12.2031"}}),
        rec({{1, "PETAR"}, {2, "NOVAK"}, {3, "01.01.1990"}, {4, "888888888"}}),
        rec({{1, "PETAR"}, {2, "NOVAK"}, {3, "02.02.1991"}, {4, "999999999"}}),
        rec({{1, "MARCO"}, {2, "D'AMBROSIO"}, {3, "07.07.1977"}, {4, "121212121"}}),
        rec({{1, "NETKO"}, {2, "BEZMBO"}, {3, "08.08.1988"}, {4, ""}}),
        "nije zapis:",
    };
    std::vector<int> progress;
    // Twelve records are fewer than the hundred that trigger the first progress call, so the
    // callback never runs.
    const auto r = portal::importInsuredRecords(lines.join("\r\n"), [&](int n) { progress.push_back(n); });
    // The record count includes every line, the malformed one too.
    EXPECT_EQ(r.records, 12);
    EXPECT_TRUE(progress.empty());

    // Found by the MBO alone: the register keeps its names and sex.
    EXPECT_EQ(field(byMbo, "Prezime").toString(), "HORVAT");
    EXPECT_EQ(field(byMbo, "Spol").toString(), "Ž");
    EXPECT_EQ(field(byMbo, "SifraIspostave").toString(), "004");
    EXPECT_EQ(field(byMbo, "OsnovaOsiguranja").toString(), "105");
    EXPECT_EQ(field(byMbo, "DatRodj").toString(), "1970-05-04");
    EXPECT_EQ(field(byMbo, "OIB").toString(), "99999999999");  // ten digits keep the old one
    EXPECT_EQ(field(byMbo, "BrojIskDop").toString(), "");      // the insurer's own card, not listed
    EXPECT_EQ(field(byMbo, "Dopunsko").toInt(), 0);
    EXPECT_TRUE(field(byMbo, "IskDopVrijediDo").isNull());
    // The street and the house number are joined with a space into Ulica.
    EXPECT_EQ(field(byMbo, "Ulica").toString(), "ULICA 1");
    // By the insured-person number; an 18-character card stays.
    EXPECT_EQ(field(byNumber, "MB").toString(), "222222222");
    EXPECT_EQ(field(byNumber, "BrojIskDop").toString(), "123456789012345678");
    EXPECT_EQ(field(byNumber, "Dopunsko").toInt(), -1);
    // By the names and the birth date; Triglav's card stays.
    EXPECT_EQ(field(byName, "MB").toString(), "333333333");
    EXPECT_EQ(field(byName, "BrojIskDop").toString(), "1234567890");
    // Names swapped: listed, unchanged.
    EXPECT_EQ(field(swapped, "MB").toString(), "555555555");
    // The swapped row is neither updated nor marked; its line goes to the check list instead of
    // being added.
    EXPECT_EQ(field(swapped, "Neprijeporan").toInt(), 0);
    // The live namesake wins over the deleted one.
    EXPECT_EQ(field(live, "MB").toString(), "666666666");
    // The deleted twin gets no MB.
    EXPECT_TRUE(field(deleted, "MB").isNull());
    // Listed twice: added once, then updated.
    EXPECT_EQ(count("NOVI"), 1);
    const qint64 added = idOf("NOVI", "NIKO");
    EXPECT_EQ(field(added, "KatOsig").toString(), "AA");
    // The second NOVI line brings card "1234567", stored padded to eight digits as "01234567", and
    // its date 31.12.2031 as 2031-12-31.
    EXPECT_EQ(field(added, "BrojIskDop").toString(), "01234567");
    EXPECT_EQ(field(added, "IskDopVrijediDo").toString(), "2031-12-31");
    EXPECT_EQ(field(added, "Dopunsko").toInt(), -1);
    // The second line leaves fields 21 and 22 empty, yet the OIB and Nosor "D" from the first line
    // remain.
    EXPECT_EQ(field(added, "Nosor").toString(), "D");
    EXPECT_EQ(field(added, "OIB").toString(), "12345678901");
    EXPECT_EQ(field(added, "Spol").toString(), "M");
    EXPECT_EQ(field(added, "DatRodj").toString(), "2001-06-15");
    // Two unknown namesakes: the first added, the second listed.
    EXPECT_EQ(count("NOVAK"), 1);
    // The first PETAR NOVAK is added with his MB. The second, with the same names and no match,
    // goes to the check list.
    EXPECT_EQ(field(idOf("NOVAK", "PETAR"), "MB").toString(), "888888888");
    // A surname with an apostrophe is stored once, as given.
    EXPECT_EQ(count("D'AMBROSIO"), 1);
    // An empty list MBO never matches a register row with an empty MB.
    EXPECT_EQ(field(emptyMb, "Neprijeporan").toInt(), 0);
    // BEZMBO, whose MBO is empty, is added as a new person.
    EXPECT_EQ(count("BEZMBO"), 1);
    // The undisputed mark: exactly the matched and added rows.
    EXPECT_EQ(field(notListed, "Neprijeporan").toInt(), 0);
    EXPECT_EQ(field(notListed, "KatOsig").toString(), "XY");
    const auto marked = pelko.rows("SELECT Prezime FROM Popis WHERE Neprijeporan <> 0 ORDER BY Prezime");
    QStringList names;
    for (const auto& m : marked) names << m[0].toString();
    // Eight marked rows, one per surname: the four matched (HORVAT, KOS, BABIĆ, the live MARIĆ)
    // and the four added (NOVI, NOVAK, D'AMBROSIO, BEZMBO). The LUKA, PRAZNI and ZADNJI rows and
    // the deleted MARIĆ stay unmarked.
    EXPECT_EQ(names, (QStringList{"BABIĆ", "BEZMBO", "D'AMBROSIO", "HORVAT", "KOS", "MARIĆ", "NOVAK", "NOVI"}));
    // The added count is 4, matching those four new persons.
    EXPECT_EQ(r.added, 4);

    // The report, line by line.
    const QStringList report = portal::insuredListReport(r);
    // Sixteen lines. Index 0 is the heading, 10 an empty separator, 11 and 12 the two check-list
    // persons, 14 the malformed heading with its count, and 15 the refused line's number.
    ASSERT_EQ(report.size(), 16);
    EXPECT_EQ(report[0], "Usklađivanje popisa pacijenata je završeno.");
    EXPECT_EQ(report[10], "");
    // Each check-list entry gives surname, first name, birth date and two spaces. Then come the
    // MB, the ispostava with the category, the insured number, the basis, the postal code, the
    // address and an empty OIB.
    EXPECT_EQ(report[11],
              "1. PERIĆ LUKA 09.09.1999  MB: 444444444 Šif+kat.: 001AO Br. osig. osobe: 00000000000 Osnova osig.: 100 "
              "Pošt. br.: 10000 Adresa: ULICA 1 ZAGREB  OIB:");
    EXPECT_TRUE(report[12].startsWith("2. NOVAK PETAR 02.02.1991  MB: 999999999"));
    EXPECT_EQ(report[14], "Zapisi koji nemaju propisani broj polja ili ispravne podatke nisu učitani (1):");
    EXPECT_EQ(report[15], "redak 12");
}

TEST_F(InsuredList, NamesakesAreToldApartByTheBirthDateTheListHasGivenSoFar)
{
    const qint64 first = patient({{"Prezime", "KOVAČ"}, {"Ime", "IVAN"}, {"DatRodj", QDate(1970, 1, 1)},
                                  {"MB", "111222333"}});
    const qint64 second = patient({{"Prezime", "KOVAČ"}, {"Ime", "IVAN"}, {"DatRodj", QDate(1980, 2, 2)}});
    const QStringList lines = {
        // Found by the MBO; the list moves the birth date.
        rec({{1, "IVAN"}, {2, "KOVAČ"}, {3, "03.03.1971"}, {4, "111222333"}}),
        // Found by the names and the new date, not by the old one.
        rec({{1, "IVAN"}, {2, "KOVAČ"}, {3, "03.03.1971"}, {4, "999000111"}}),
        rec({{1, "IVAN"}, {2, "KOVAČ"}, {3, "01.01.1970"}, {4, "888000111"}}),
        rec({{1, "IVAN"}, {2, "KOVAČ"}, {3, "02.02.1980"}, {4, "777000111"}}),
        // A person added by an earlier line is found by the names and the date.
        rec({{1, "ANA"}, {2, "ZORIĆ"}, {3, "05.05.1955"}, {4, "123123123"}}),
        rec({{1, "ANA"}, {2, "ZORIĆ"}, {3, "05.05.1955"}, {4, "321321321"}, {7, "9"}}),
    };
    // Line one moves the first KOVAČ's date to 1971, and line two then finds him by that new date
    // and replaces his MB. Line three's 01.01.1970, his old date, matches nobody and goes to the
    // check list. Line four finds the second KOVAČ by 02.02.1980. The ZORIĆ lines add her once and
    // then update her, with ispostava "9" stored as "009".
    const auto r = portal::importInsuredRecords(lines.join("\r\n"));
    EXPECT_EQ(field(first, "DatRodj").toString(), "1971-03-03");
    EXPECT_EQ(field(first, "MB").toString(), "999000111");
    EXPECT_EQ(field(second, "MB").toString(), "777000111");
    ASSERT_EQ(r.checkList.size(), 1);
    EXPECT_TRUE(r.checkList[0].startsWith("1. KOVAČ IVAN 01.01.1970  MB: 888000111")) << qPrintable(r.checkList[0]);
    EXPECT_EQ(count("ZORIĆ"), 1);
    EXPECT_EQ(field(idOf("ZORIĆ", "ANA"), "SifraIspostave").toString(), "009");
    EXPECT_EQ(field(idOf("ZORIĆ", "ANA"), "MB").toString(), "321321321");
    EXPECT_EQ(r.added, 1);
    // The updated count covers lines one, two, four and six; the unmatched third line is neither
    // added nor updated.
    EXPECT_EQ(r.updated, 4);
}

TEST_F(InsuredList, ABirthDateAfterTodayIsNoBirthDate)
{
    const qint64 known = patient({{"Prezime", "KOVAČ"}, {"Ime", "IVAN"}, {"DatRodj", QDate(1970, 1, 1)},
                                  {"MB", "111222333"}});
    const QStringList lines = {
        rec({{1, "IVAN"}, {2, "KOVAČ"}, {3, "01.01.2070"}, {4, "111222333"}}),
        rec({{1, "ANA"}, {2, "ZORIĆ"}, {3, "15.03.2030"}, {4, "123123123"}}),
        rec({{1, "EVA"}, {2, "ZORIĆ"}, {3, "12.12.2026"}, {4, "123123124"}}),
    };
    // Today is 12.12.2026. The years 2070 and 2030 lie after it and are dropped, so the known row
    // keeps 1970-01-01 and the new ANA gets no date. EVA's date equals today and is kept.
    const auto r = portal::importInsuredRecords(lines.join("\r\n"));
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(field(known, "DatRodj").toString(), "1970-01-01");
    EXPECT_TRUE(field(idOf("ZORIĆ", "ANA"), "DatRodj").isNull());
    EXPECT_EQ(field(idOf("ZORIĆ", "EVA"), "DatRodj").toString(), "2026-12-12");
}

TEST_F(InsuredList, ProgressEveryHundredAndBothLineEndsAlike)
{
    QStringList lines;
    for (int i = 0; i < 250; ++i)
        lines << rec({{1, "IME"}, {2, QString("PREZIME%1").arg(i)}, {3, "01.01.1970"}, {4, QString::number(100000000 + i)}});
    std::vector<int> progress;
    const auto lf = portal::importInsuredRecords(lines.join("\n") + "\n", [&](int n) { progress.push_back(n); });
    // Progress is reported at 100 and 200 only; 250 does not reach another hundred.
    EXPECT_EQ(progress, (std::vector<int>{100, 200}));
    EXPECT_EQ(lf.records, 250);
    EXPECT_EQ(lf.added, 250);
    // The same lines with CR LF match every person by MBO, so all 250 are updated and no row is
    // added.
    const auto crlf = portal::importInsuredRecords(lines.join("\r\n") + "\r\n");
    EXPECT_EQ(crlf.records, 250);
    EXPECT_EQ(crlf.updated, 250);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Popis").toInt(), 250);
}

TEST_F(InsuredList, TheListsMarkEndsOnExactlyThePersonsOfTheListWhateverTheRegisterHeld)
{
    // Persons the list does not name, with every kind of stored mark.
    const std::vector<std::pair<const char*, db::Value>> stored = {
        {"NULA", 0}, {"NISTA", db::Value()}, {"JEDAN", 1}, {"MINUS", -1}, {"TEKST", "x"}, {"REALNI", 0.0}};
    std::vector<qint64> others;
    for (const auto& [surname, mark] : stored) {
        others.push_back(patient({{"Prezime", surname}, {"Ime", "OSTALI"}}));
        pelko.exec("UPDATE Popis SET Neprijeporan = ? WHERE ID = ?", {mark, others.back()});
    }
    // Persons the list names, found by their MBO.
    const qint64 wasMarked = patient({{"Prezime", "A"}, {"Ime", "A"}, {"MB", "111111111"}});
    const qint64 wasOne = patient({{"Prezime", "B"}, {"Ime", "B"}, {"MB", "222222222"}});
    const qint64 wasNull = patient({{"Prezime", "C"}, {"Ime", "C"}, {"MB", "333333333"}});
    pelko.exec("UPDATE Popis SET Neprijeporan = -1 WHERE ID = ?", {wasMarked});
    pelko.exec("UPDATE Popis SET Neprijeporan = 1 WHERE ID = ?", {wasOne});
    pelko.exec("UPDATE Popis SET Neprijeporan = NULL WHERE ID = ?", {wasNull});

    const auto r = portal::importInsuredRecords(rec({{1, "A"}, {2, "A"}, {4, "111111111"}}) + "\r\n" +
                                                rec({{1, "B"}, {2, "B"}, {4, "222222222"}}) + "\r\n" +
                                                rec({{1, "C"}, {2, "C"}, {4, "333333333"}}) + "\r\n" +
                                                rec({{1, "NOVA"}, {2, "NOVAK"}, {4, "444444444"}}) + "\r\n");
    EXPECT_EQ(r.updated, 3);
    EXPECT_EQ(r.added, 1);
    // Listed and added persons end with the integer -1, whatever was stored before, null included.
    for (const qint64 id : {wasMarked, wasOne, wasNull, idOf("NOVAK", "NOVA")}) {
        EXPECT_TRUE(field(id, "Neprijeporan").isInt()) << id;
        EXPECT_EQ(field(id, "Neprijeporan").toInt(), -1) << id;
    }
    for (const qint64 id : others) {
        EXPECT_TRUE(field(id, "Neprijeporan").isNumber()) << id;
        EXPECT_EQ(field(id, "Neprijeporan").toDouble(), 0) << id;
    }
    // Four rows are nonzero or null: the three listed and the added one, so no null survives.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Popis WHERE Neprijeporan <> 0 OR Neprijeporan IS NULL").toInt(), 4);
}

// A person the list brings back unchanged is not written again; one whose stored
// value differs in any way that writing would change (the letters' case, the kind
// of value) is written whole.
TEST_F(InsuredList, APersonWhoseRowAlreadyHoldsTheListsValuesIsNotWrittenAgain)
{
    // These lines carry no birth date and keep the default address fields.
    const QString list = rec({{1, "ANA"}, {2, "HORVAT"}, {4, "111111111"}}) + "\r\n" +
                         rec({{1, "IVO"}, {2, "KOVAČ"}, {4, "222222222"}}) + "\r\n" +
                         rec({{1, "EVA"}, {2, "BABIĆ"}, {4, "333333333"}}) + "\r\n";
    // The second import settles what only a found person gets (an emptied card number).
    portal::importInsuredRecords(list);
    portal::importInsuredRecords(list);
    const qint64 horvat = idOf("HORVAT", "ANA"), kovac = idOf("KOVAČ", "IVO"), babic = idOf("BABIĆ", "EVA");
    // A snapshot of every row after the first two imports, compared at the end.
    const auto before = pelko.rows("SELECT * FROM Popis ORDER BY ID");

    pelko.exec("CREATE TABLE Pisano (ID)");
    // The trigger logs the ID of each row an UPDATE touches, so Pisano shows which rows the import
    // writes.
    pelko.exec("CREATE TRIGGER Popis_Pisano AFTER UPDATE ON Popis BEGIN INSERT INTO Pisano VALUES (new.ID); END");
    pelko.exec("UPDATE Popis SET Grad = 'Zagreb' WHERE ID = ?", {kovac});           // case alone
    pelko.exec("UPDATE Popis SET SifraIspostave = 1 WHERE ID = ?", {babic});        // a number for "001"
    // Clears the two IDs logged by the changes above.
    pelko.exec("DELETE FROM Pisano");

    const auto r = portal::importInsuredRecords(list);
    // The updated count covers all three found persons, written or not.
    EXPECT_EQ(r.updated, 3);
    std::vector<qint64> written;
    for (const auto& row : pelko.rows("SELECT ID FROM Pisano ORDER BY ID")) written.push_back(row[0].toInt());
    // Only the two rows that differ are written; HORVAT, already holding the list's values, is
    // not.
    EXPECT_EQ(written, (std::vector<qint64>{kovac, babic}));
    EXPECT_EQ(field(horvat, "Grad").toString(), "ZAGREB");
    // Every row ends as the first import left it, value and kind.
    EXPECT_TRUE(pelko.rows("SELECT * FROM Popis ORDER BY ID") == before);
}

TEST_F(InsuredList, AFailedImportChangesNothing)
{
    const qint64 id = patient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"Neprijeporan", -1}, {"MB", "111111111"}});
    // A text without one valid record is refused before anything is cleared.
    EXPECT_THROW(portal::importInsuredRecords("zaglavlje:\nnešto:drugo:\n"), db::Error);
    // The mark on the existing row survives the refused text.
    EXPECT_EQ(field(id, "Neprijeporan").toInt(), -1);

    // Another workstation holds the register past the wait: the import fails whole.
    {
        // A second connection to the same register file.
        db::Database other("Pelko.mdb");
        // An open transaction with a write holds the register's lock while the import runs.
        db::Transaction hold(other);
        other.exec("UPDATE Popis SET KatOsig = 'X' WHERE ID = ?", {id});
        try {
            // The empty braces pass no progress callback.
            portal::importInsuredRecords(rec({{1, "ANA"}, {2, "HORVAT"}, {4, "111111111"}}), {});
            ADD_FAILURE() << "the import went through a held lock";
        } catch (const db::Error& e) {
            // The failure must be the busy kind, not some other database error.
            EXPECT_TRUE(e.isBusy());
        }
    }
    // Once the block ends, the other connection and its transaction are gone, and the mark is
    // still -1.
    EXPECT_EQ(field(id, "Neprijeporan").toInt(), -1);
}

TEST_F(InsuredList, TakenAidsReplaceTheTable)
{
    db::Database aids("HZZOProtetika.mdb");
    aids.exec("INSERT INTO HZZOProtetika (Prezime) VALUES ('STARI')");
    auto line = [](const QString& surname, const QString& office, const QString& number) {
        // A taken-aid line: five leading fields, then surname, first name, office, number, a date
        // and four more fields, each followed by ":".
        return "a:b:c:d:e:" + surname + ":IME:" + office + ":" + number + ":01.02.2026:P1:P2:P3:P4:";
    };
    // Three Windows-1250 lines containing Ž, Š and Ć, decoded by insurerListText; the returned
    // count is the number of rows loaded.
    EXPECT_EQ(portal::loadTakenAids(portal::insurerListText(
                  codec::toWin1250(line("\u017dUPAN", "5", "1234") + "\n" + line("\u0160IMI\u0106", "1", "2") + "\n" +
                                   line("KOS,A", "1", "3") + "\n"))).rows,
              3);
    // Only three rows remain; the STARI row was replaced.
    auto rows = aids.rows("SELECT Prezime, BrojOsigOsobe, Datum, Podatak8 FROM HZZOProtetika ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toString(), "ŽUPAN");
    // Office "5" and number "1234", padded to three and eight digits, give "005" + "00001234".
    EXPECT_EQ(rows[0][1].toString(), "00500001234");
    // The date is kept as the text the list gave.
    EXPECT_EQ(rows[0][2].toString(), "01.02.2026");
    EXPECT_EQ(rows[0][3].toString(), "P4");
    EXPECT_EQ(rows[1][0].toString(), "ŠIMIĆ");
    // The comma in "KOS,A" becomes a space.
    EXPECT_EQ(rows[2][0].toString(), "KOS A");
    // CR LF, the last record without a line end, an empty line: two rows.
    EXPECT_EQ(portal::loadTakenAids(line("A", "1", "1") + "\r\n\r\n" + line("B", "1", "1")).rows, 2);
    // A line with the code pair has one field more.
    portal::loadTakenAids("x:" + line("C", "7", "8"));
    // Each load replaces the table, so the single row left is C's.
    EXPECT_EQ(aids.scalar("SELECT BrojOsigOsobe FROM HZZOProtetika").toString(), "00700000008");
}

TEST_F(InsuredList, ThePortalsWayFindsTheListByTheDoctorsCodeFirst)
{
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    // importInsuredList uses the doctor's code to find the team's own file.
    core::state().practiceData[core::PracticeData::DoctorCode] = "1234567";
    // No list yet.
    dialogs.message(ui::Answer::Ok, "Nema popisa pacijenata u zipu, probajte iza 10. u mjesecu!");
    // With no list file the user is told so, and nothing else is scripted.
    portal::importInsuredList("122026.unl");

    // A plain pac file and one prefixed with the doctor's code, both for 12/2026; only the second
    // may be imported.
    folder.write("pac122026.unl", codec::toWin1250(rec({{1, "ANA"}, {2, "STARA"}, {4, "111111111"}}) + "\r\n"));
    folder.write("1234567_timPac122026.unl", codec::toWin1250(rec({{1, "ANA"}, {2, "NOVA"}, {4, "222222222"}}) + "\r\n"));
    // The taken-aids file for the same month.
    folder.write("karPom122026.unl", "a:b:c:d:e:KOS:IVO:1:2:d:e:f:g:h:\n");
    dialogs.message(ui::Answer::Ok,
                    "Usklađen je popis pacijenata i učitani su podaci o preuzetim protetskim pomagalima!");
    portal::importInsuredList("122026.unl");
    // NOVA from the code-prefixed file is added; STARA from the plain file is not.
    EXPECT_EQ(count("NOVA"), 1);
    EXPECT_EQ(count("STARA"), 0);
    db::Database aids("HZZOProtetika.mdb");
    EXPECT_EQ(aids.scalar("SELECT count(*) FROM HZZOProtetika").toInt(), 1);
    QFile report(folder.file("Temp.rtx"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report is written to Temp.rtx in the program folder, with lines ending in CR LF.
    EXPECT_TRUE(report.readAll().startsWith("Usklađivanje popisa pacijenata je završeno.\r\n"));
}

// A bare window registered under "razmjenaportal", so choosing the new way has a window to open.
class PortalStandIn : public ui::Window {
public:
    PortalStandIn() : ui::Window("razmjenaportal") {}
};

TEST_F(InsuredList, TheOldWayUnzipsWaitsRenamesAndImports)
{
    testsupport::ScriptedDialogs dialogs;
    // " 1" is the new way: the portal window, opened from the main window with code 1.
    if (ui::registerWindow<PortalStandIn>("razmjenaportal")) {
        dialogs.input(" 1");
        portal::loadInsuredListFromPortalFile();
        ui::Window* portalWindow = ui::loadedWindow("razmjenaportal");
        ASSERT_TRUE(portalWindow && portalWindow->isVisible());
        EXPECT_EQ(portalWindow->openerCode(), 1);
        // Closes the window so the old-way steps start without it.
        ui::destroyAllWindows();
    }

    // "2", an empty answer and Cancel take the old way: a cancelled zip dialog ends it.
    for (const QString& answer : {QString("2"), QString()}) {
        dialogs.input(answer);
        dialogs.openFile(QString());
        portal::loadInsuredListFromPortalFile();
    }
    // The last dialog shown is the file dialog, with this title and filter.
    EXPECT_EQ(dialogs.shown().back().file.title, "Molim izaberite fajl s priznatim pacijentima");
    EXPECT_EQ(dialogs.shown().back().file.fileName, "*__*.zip");

    // The real unzip, on a zip in another folder: the list lands in the program folder.
    QTemporaryDir downloads;
    // Once removed from here, the list exists only inside the zip, outside the program folder.
    const QString list = downloads.filePath("pac102026.unl");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(codec::toWin1250(rec({{1, "ANA"}, {2, "ZIPOVA"}, {4, "111111111"}}) + "\r\n"));
    f.close();
    // The name holds "__", so it fits the dialog's "*__*.zip" filter.
    const QString zip = downloads.filePath("lista__10.zip");
    ASSERT_TRUE(testsupport::makeZip(zip, {{"pac102026.unl", testsupport::fileBytes(list)}}));
    QFile::remove(list);

    // The scripted order: way 2, the zip, the unzip message, the extracted list in the program
    // folder, then the closing message.
    dialogs.input("2");
    dialogs.openFile(zip);
    dialogs.message(ui::Answer::Ok, "Fajl je uspješno raskopiran!");
    dialogs.openFile(folder.file("pac102026.unl"));
    dialogs.message(ui::Answer::Ok, "Usklađen je popis pacijenata i učitani su podaci o preuzetim protetskim pomagalima!");
    testsupport::RecordingLauncher launcher;
    // Records calls to xdg-open, the program expected to open the report.
    launcher.install("xdg-open");
    portal::loadInsuredListFromPortalFile();
    EXPECT_EQ(count("ZIPOVA"), 1);
    // Both the zip and the list get the clock's stamp 121226101112 (12.12.26 10:11:12) after their
    // names, with .zip becoming .zix and .unl becoming .unx.
    EXPECT_TRUE(QFile::exists(downloads.filePath("lista__10121226101112.zix")));
    EXPECT_TRUE(QFile::exists(folder.file("pac102026121226101112.unx")));
    // The original zip name is gone.
    EXPECT_FALSE(QFile::exists(zip));
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "xdg-open");
    // The file opened is the report, Temp.rtx.
    EXPECT_TRUE(launcher.last().args.value(0).endsWith("Temp.rtx"));

    // A zip that unzip cannot read is told, and nothing is imported.
    QFile bad(downloads.filePath("krivi__11.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("nije zip");
    bad.close();
    dialogs.input("2");
    dialogs.openFile(bad.fileName());
    dialogs.message();
    portal::loadInsuredListFromPortalFile();
    // The message says the file was not unzipped.
    EXPECT_TRUE(dialogs.messages().last().contains("nije raskopiran")) << qPrintable(dialogs.messages().last());
    // A zip that failed to unzip keeps its name and is not renamed.
    EXPECT_TRUE(QFile::exists(bad.fileName()));
}

TEST_F(InsuredList, HostileZipsChosenByTheUserChangeNothingButTheLists)
{
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    QTemporaryDir downloads;
    int n = 0;
    for (const hostilezips::HostileZip& c : hostilezips::hostileZips()) {
        SCOPED_TRACE(c.what);
        // Removed before each case, so finding it afterwards proves this zip was extracted.
        QFile::remove(folder.file("karPom112026.unl"));
        const QString zip = downloads.filePath(QString("lista__%1.zip").arg(++n));
        ASSERT_TRUE(testsupport::makeZip(zip, c.entries));
        hostilezips::spoil(zip, c.spoil);
        // The snapshot leaves out lists, Dowpac files, logs, settings and journals, and keeps each
        // database only as its first 16 bytes.
        const auto before = hostilezips::practiceFiles(folder.path());
        dialogs.input("2");
        dialogs.openFile(zip);
        dialogs.message();
        // Unspoiled zips reach the list's own file dialog, which is cancelled so nothing is
        // imported.
        if (c.spoil == hostilezips::HostileZip::None) dialogs.openFile(QString());  // the list's own dialog
        portal::loadInsuredListFromPortalFile();
        // Whatever the zip held, the rest of the program folder is as it was.
        EXPECT_EQ(hostilezips::practiceFiles(folder.path()), before);
        const QString shown = dialogs.messages().last();
        if (c.spoil != hostilezips::HostileZip::None) {
            // A cut or damaged zip is reported as not unzipped and not a valid zip, and it is
            // kept.
            EXPECT_TRUE(shown.contains("nije raskopiran") && shown.contains("nije ispravan zip")) << qPrintable(shown);
            EXPECT_TRUE(QFile::exists(zip));
            continue;
        }
        EXPECT_TRUE(shown.startsWith("Fajl je uspješno raskopiran!")) << qPrintable(shown);
        // The message, after its success line, names every entry that was left out.
        for (const QString& name : c.named) EXPECT_TRUE(shown.contains(name)) << qPrintable(shown);
        // The month's aids list itself is extracted.
        EXPECT_TRUE(QFile::exists(folder.file("karPom112026.unl")));
    }
    // No report is opened, since no import ran.
    EXPECT_TRUE(launcher.calls().empty());
}

// Each field keeps within its size and kind; a line that does not is refused and
// named, and the lines around it are imported.
TEST_F(InsuredList, AFieldBeyondItsSizeOrKindRefusesItsLine)
{
    const struct {
        std::map<int, QString> fields;
        const char* why;
    } refused[] = {
        {{{4, QString(5000, '1')}}, "MBO ima 5000 znakova, a smije najviše 9"},
        {{{2, QString(200000, 'A')}}, "prezime ima 200000 znakova"},
        {{{4, "12345678X"}}, "MBO smije sadržavati samo znamenke"},
        {{{3, "31.02.1970"}}, "datum rođenja nije datum"},
        {{{12, "1000A"}}, "poštanski broj smije sadržavati samo znamenke"},
        {{{7, "1234"}}, "šifra ispostave ima 4 znakova"},
        {{{19, "123456789"}}, "broj iskaznice dopunskog ima 9 znakova"},
        {{{1, QString("AN") + QChar(0x01) + "A"}}, "ime sadrži nedopušteni znak"},
    };
    // The good lines PRVI DOBAR and DRUGI DOBAR surround the eight bad lines, which are numbered 2
    // to 9.
    QStringList lines{rec({{1, "PRVI"}, {2, "DOBAR"}, {4, "100000001"}})};
    for (const auto& r : refused) {
        auto f = r.fields;
        // Names are filled in so each bad line differs from a good one only in the field under
        // test; the long-surname case sets field 2 itself.
        if (!f.count(1)) f[1] = "LOS";
        if (!f.count(2)) f[2] = "ZAPIS";
        lines << rec(f);
    }
    lines << rec({{1, "DRUGI"}, {2, "DOBAR"}, {4, "100000002"}});
    const auto result = portal::importInsuredRecords(lines.join("\r\n"));
    // Both good lines are imported despite the bad lines between them.
    EXPECT_EQ(count("DOBAR"), 2);
    // Nothing oversized reached the register: no surname over 50 characters and no MB over 9.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Popis WHERE length(Prezime) > 50 OR length(MB) > 9").toInt(), 0);
    ASSERT_EQ(result.malformed.size(), qsizetype(std::size(refused)));
    for (size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_TRUE(result.malformed[qsizetype(i)].startsWith(QString("redak %1: ").arg(i + 2)));
        EXPECT_TRUE(result.malformed[qsizetype(i)].contains(QString::fromUtf8(refused[i].why)))
            << qPrintable(result.malformed[qsizetype(i)]);
    }
    const QStringList report = portal::insuredListReport(result);
    // The report heading carries the number of refused lines, eight.
    EXPECT_TRUE(report.contains(QString("Zapisi koji nemaju propisani broj polja ili ispravne podatke nisu učitani (%1):")
                                    .arg(std::size(refused))));
}

// A field is measured as the register stores it: the street and the house number
// trimmed, the place cut to its column.
TEST_F(InsuredList, AFieldIsMeasuredAsItIsStored)
{
    const QString street50 = QString(49, QChar(0x160)) + "A";  // "ŠŠ…ŠA", fifty letters
    const QString place = QString("DONJA STUBICA KRAPINSKO") + QString(37, 'X');  // sixty, twenty stored
    // Three lines: the first fits once trimmed, the second has a 51-letter street, and the third a
    // house number of 21 digits after trimming.
    const auto result = portal::importInsuredRecords(
        QStringList{rec({{1, "ANA"}, {2, "TRIMANA"}, {4, "100000001"}, {10, " " + street50 + "  "}, {11, " 7 "},
                         {13, place}}),
                    rec({{1, "IVO"}, {2, "PREDUGI"}, {4, "100000002"}, {10, street50 + "B"}}),
                    rec({{1, "EVA"}, {2, "BROJ"}, {4, "100000003"}, {11, " " + QString(21, '1') + " "}})}
            .join("\r\n"));
    const qint64 id = idOf("TRIMANA", "ANA");
    ASSERT_NE(id, 0) << qPrintable(result.malformed.join("; "));
    EXPECT_EQ(field(id, "Ulica").toString(), street50);  // the number falls past fifty
    EXPECT_EQ(field(id, "Grad").toString(), place.left(20));
    EXPECT_EQ(count("PREDUGI"), 0);
    EXPECT_EQ(count("BROJ"), 0);
    ASSERT_EQ(result.malformed.size(), 2);
    // The extra "B" makes the street 51 characters, one past the fifty allowed.
    EXPECT_TRUE(result.malformed[0].startsWith("redak 2: ulica ima 51 znakova")) << qPrintable(result.malformed[0]);
    // The padded house number counts 21 characters once its spaces are trimmed.
    EXPECT_TRUE(result.malformed[1].startsWith("redak 3: kućni broj ima 21 znakova")) << qPrintable(result.malformed[1]);
}

TEST_F(InsuredList, AFileThatIsNotWindows1250TextIsRefusedWithAMessage)
{
    const QString line = rec({{1, "ŽELJKO"}, {2, "ŠIMIĆ"}, {4, "111111111"}}) + "\r\n";
    // Windows-1250 text and plain ASCII give an empty answer, meaning no objection.
    EXPECT_EQ(portal::notWin1250Text(codec::toWin1250(line)), "");
    EXPECT_EQ(portal::notWin1250Text("000000001:ANA:\r\n"), "");
    // The same line encoded as UTF-8 is named as UTF-8.
    EXPECT_TRUE(portal::notWin1250Text(line.toUtf8()).contains("UTF-8"));
    // A NUL byte makes the input not text.
    EXPECT_TRUE(portal::notWin1250Text(QByteArray("abc\0def", 7)).contains("nije tekst"));
    // The byte 0x81 draws a message naming Windows-1250.
    EXPECT_TRUE(portal::notWin1250Text("ab\x81").contains("Windows-1250"));

    testsupport::ScriptedDialogs dialogs;
    core::state().practiceData[core::PracticeData::DoctorCode] = "1234567";
    const qint64 id = patient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"Neprijeporan", -1}, {"MB", "111111111"}});
    // No code-prefixed file exists, so the plain pac file is read, and it is UTF-8.
    folder.write("pac122026.unl", line.toUtf8());
    dialogs.message();
    portal::importInsuredList("122026.unl");
    EXPECT_TRUE(dialogs.messages().last().contains("UTF-8")) << qPrintable(dialogs.messages().last());
    // The refused file clears no mark and adds nobody.
    EXPECT_EQ(field(id, "Neprijeporan").toInt(), -1);
    EXPECT_EQ(count("ŠIMIĆ"), 0);
}

TEST_F(InsuredList, ATakenAidsFileWithoutAValidLineKeepsTheTable)
{
    db::Database aids("HZZOProtetika.mdb");
    aids.exec("INSERT INTO HZZOProtetika (Prezime) VALUES ('STARI')");
    // An empty text, blank lines only, a line without fields, a 60-character surname, and an
    // office containing a letter: none of them is a valid line.
    for (const QString& text : {QString(), QString("\n\n"), QString("nešto drugo\n"),
                                QString("a:b:c:d:e:" + QString(60, 'X') + ":I:1:2:d:e:f:g:h:\n"),
                                QString("a:b:c:d:e:P:I:1X:2:d:e:f:g:h:\n")}) {
        // Each refusal throws, and the STARI row stays.
        EXPECT_THROW(portal::loadTakenAids(text), db::Error) << text.left(40).toStdString();
        EXPECT_EQ(aids.scalar("SELECT group_concat(Prezime) FROM HZZOProtetika").toString(), "STARI");
    }
    // One good line among bad ones: loaded, the bad ones named.
    const auto r = portal::loadTakenAids("x:y:\na:b:c:d:e:KOS:IVO:1:2:d:e:f:g:h:\na:b:c:d:e:P:I:1X:2:d:e:f:g:h:\n");
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.refused, (QStringList{"redak 1: broj polja nije propisan", "redak 3: ispostava smije sadržavati samo znamenke"}));
    // One valid line is enough to replace the table.
    EXPECT_EQ(aids.scalar("SELECT group_concat(Prezime) FROM HZZOProtetika").toString(), "KOS");
}

}  // namespace
