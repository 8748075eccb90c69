// The whole chart of a fixture patient: the entries read from the notes, visits,
// prescriptions and referrals, their order, and the rendered runs of text and colour.
#include "chart/wholechart.h"
#include "core/state/dtptable.h"
#include "platform/db/database.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

using chart::ChartEntry;
using TextRun = chart::Run;
namespace colour = chart::chartcolour;

// The patient id every helper writes under; the prescription test adds a row for patient 6 to
// check that other patients stay out.
constexpr qint64 patient = 5;

// Each test gets a fresh program folder and a Pelko database holding catalogue rows. The helpers
// insert notes, visits, prescriptions and referrals for one patient. entries() and body() then
// read, sort and render them the way the chart does.
class WholeChart : public ::testing::Test {
protected:
    // Creates the consumption and magistral tables if they are missing, adds one row to each
    // procedure catalogue, and fills the DTP table that the visit reader looks codes up in.
    WholeChart()
    {
        // The consumption log and the magistral drugs, where their writers have not
        // declared them in this build.
        pelko.execScript(
            "CREATE TABLE IF NOT EXISTS RpPotrosnja (Sfp INTEGER, Datum TEXT, SifraLijeka INTEGER, Pakiranje INTEGER,"
            " Signatura INTEGER, Prevencija TEXT, PreporukaDrSifra TEXT, Dg TEXT, Rezerva TEXT, Oznaka INTEGER,"
            " ID INTEGER PRIMARY KEY AUTOINCREMENT);"
            "CREATE TABLE IF NOT EXISTS RpSifraLijeka (ID INTEGER PRIMARY KEY AUTOINCREMENT, SifraLijeka TEXT);"
            "CREATE TABLE IF NOT EXISTS RpPakiranje (ID INTEGER PRIMARY KEY AUTOINCREMENT, Pakiranje TEXT, Brp REAL);"
            "CREATE TABLE IF NOT EXISTS RpSignatura (ID INTEGER PRIMARY KEY AUTOINCREMENT, Signatura TEXT);"
            "CREATE TABLE IF NOT EXISTS Magistralni (ID INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT, Cijena REAL,"
            " Doplata REAL, Sifra TEXT, Sastav TEXT, Broj INTEGER);");
        // PZZ01 is the code that the first test's visit puts at ordinal 73, and it renders as
        // "PZZ01 × 1   Preventivni pregled".
        pelko.exec("INSERT INTO DTPPostupci (Sifra, Opis) VALUES ('PZZ01', 'Preventivni pregled')");
        // 10101 and 20202 are the older procedure codes that the procedures test stores at visit
        // ordinals 20 and 32.
        pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Opis) VALUES ('10101', 'Pregled')");
        pelko.exec("INSERT INTO ProtetikaPostupci (Sifra, Opis) VALUES ('20202', 'Proteza')");
        // Codes are zero-padded to three digits, so i = 7 gives "DM007" and i = 192 gives "DM192".
        // The procedures test needs codes past row 180.
        for (int i = 1; i <= 220; ++i) {
            core::DtpTable::Row row;
            // Every column starts as a null string, and only the code and name are filled in
            // afterwards.
            row.fill(db::Value(QString()));
            row[core::DtpTable::Code] = QString("DM%1").arg(i, 3, 10, QChar('0'));
            row[core::DtpTable::Name] = QString("Postupak %1").arg(i);
            dtp.append(row);
        }
    }

    // Column names are pasted into the SQL text, and every value is bound to a "?" placeholder. An
    // empty time stores a null Vrijeme, which marks a note without a time.
    void note(const QString& day, const QString& time, const std::vector<std::pair<QString, db::Value>>& fields)
    {
        QStringList names = {"IDPac", "Datum", "Vrijeme"}, marks = {"?", "?", "?"};
        // Vrijeme holds the day and the time together, e.g. "2024-03-14 09:00:00".
        db::Params p = {patient, day, time.isEmpty() ? db::Value() : db::Value(day + " " + time)};
        for (const auto& [n, v] : fields) {
            names << n;
            marks << "?";
            p.push_back(v);
        }
        // names and marks grow together, so the column list and the placeholder list always have
        // the same length.
        pelko.exec("INSERT INTO Karton (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", p);
    }
    // A visit row; fields by ordinal.
    qint64 visit(const QString& datum, const QString& vrijeme, const std::map<int, QString>& byOrdinal = {})
    {
        // Inserts the row with text date and time and the patient id as a string. The fields in
        // byOrdinal are then written one UPDATE at a time against the new Br.
        pelko.exec("INSERT INTO Pelko (Datum, Vrijeme, ID, Prezime) VALUES (?, ?, ?, 'HORVAT')",
                   {datum, vrijeme, QString::number(patient)});
        const qint64 br = pelko.lastInsertRowId();
        const auto cols = pelko.columns("Pelko");
        // An ordinal indexes the column list in the order the database reports it, so it must be
        // below that list's size.
        for (const auto& [ordinal, v] : byOrdinal)
            pelko.exec("UPDATE Pelko SET " + db::quoteName(cols[size_t(ordinal)].name) + " = ? WHERE Br = ?", {v, br});
        return br;
    }
    // Each call adds a new dictionary row, a Recepti row keyed by the code, a package row and a
    // signature row. It then adds a consumption row that points at the three new ids.
    void prescription(const QString& day, const QString& code, const QString& name, const QString& dose)
    {
        pelko.exec("INSERT INTO RpSifraLijeka (SifraLijeka) VALUES (?)", {code});
        const qint64 drug = pelko.lastInsertRowId();
        pelko.exec("INSERT INTO Recepti (NazivLijeka, Oblik, Sifra) VALUES (?, ?, ?)", {name, dose, code});
        pelko.exec("INSERT INTO RpPakiranje (Pakiranje) VALUES ('16 caps')");
        const qint64 package = pelko.lastInsertRowId();
        pelko.exec("INSERT INTO RpSignatura (Signatura) VALUES ('3x1')");
        // The last id is read while the parameter list is built, right after the signature insert,
        // so it is the signature's id.
        pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura) VALUES (?, ?, ?, ?, ?)",
                   {patient, day, drug, package, pelko.lastInsertRowId()});
    }
    // A referral with fixed fields; it renders as "Up./ Oralna kirurgija KBC Rijeka K07.3
    // Pregled".
    void referral(const QString& day)
    {
        pelko.exec("INSERT INTO Uputnice (SifPac, Datum, Djelatnost, Ustanova, Dg, TraziSe) VALUES "
                   "(?, ?, 'Oralna kirurgija', 'KBC Rijeka', 'K07.3', 'Pregled')",
                   {patient, day});
    }

    // Reads and then sorts, in the same order the chart uses. If bad is given, it collects the
    // visit dates that could not be read.
    std::vector<ChartEntry> entries(std::vector<chart::BadVisitDate>* bad = nullptr)
    {
        auto e = chart::readChartEntries(pelko, QString::number(patient), dtp, bad);
        chart::sortChartEntries(e);
        return e;
    }
    // Drops the nine header runs. What is left is the entries plus the closing " " run that ends
    // the text.
    std::vector<TextRun> body()
    {
        chart::ChartHeader h{"Ordinacija Zubić", "0123456", "Ana", "Zubić", "1234567", "IVAN", "HORVAT", "07.05.1980"};
        auto runs = chart::renderWholeChart(h, entries());
        return {runs.begin() + 9, runs.end()};
    }

    // Declared before pelko, so members are built in this order and the folder exists before the
    // database file is opened.
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
    core::DtpTable dtp;
};

struct Expected {
    QString text;
    QColor colour;
};

// The run counts must match exactly. Only text and colour are compared; bold, size and alignment
// are not.
void expectRuns(const std::vector<TextRun>& runs, const std::vector<Expected>& expected)
{
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].colour, expected[i].colour) << i << " " << runs[i].text.toStdString();
    }
}

// The note at 09:00 and the visit at 10:00 share one day line, and the visit's fields follow the
// note's fields.
TEST_F(WholeChart, ANoteAndAVisitOfOneDayShareOneDayLineAndTheDaysPrescriptionsAndReferralsFollow)
{
    // The referral and prescription are inserted first, yet they render after the visit.
    referral("2024-03-14");
    prescription("2024-03-14", "1234567890", "AMOKSIL", "caps 500 mg");
    // Ordinal 7 is the main diagnosis and ordinal 8 the count after "Rp. plavi ×". Ordinals 73 and
    // 74 are a procedure code and its quantity.
    visit("14.03.24", "10:00:00", {{7, "K02.1"}, {8, "1"}, {73, "PZZ01"}, {74, "1"}});
    // Dg and Dg2 are joined by two spaces. The empty Terapija produces no run.
    note("2024-03-14", "09:00:00",
         {{"Dg", "K02.1"}, {"Dg2", "K04.0"}, {"RazlogDolaska", "bol"}, {"Anamneza", "alergija"},
          {"Status", "karijes"}, {"Zub0", "36"}, {"Materijal0", "Amalgam"}, {"Primjedba", "kontrola"},
          {"Terapija", ""}});
    // Without a time, the day line has no time part: "15.03.2024:  ".
    note("2024-03-15", "", {{"Posjeta", "kontrola"}, {"Zub1", "11"}});
    expectRuns(body(), {
                           {"\r\n14.03.2024 09:00:00:  ", colour::note},
                           {"\r\nDg: ", colour::label},
                           {"K02.1  K04.0", colour::value},
                           {"\r\nRazlog dolaska: ", colour::label},
                           {"bol", colour::value},
                           {"\r\nAnamneza: ", colour::label},
                           {"alergija", colour::value},
                           {"\r\nStatus: ", colour::label},
                           {"karijes", colour::value},
                           {"\r\nZub: ", colour::label},
                           {"36   ", colour::tooth},
                           {"Materijal: ", colour::label},
                           {"Amalgam      ", colour::value},
                           {"\r\nPreporuka: ", colour::label},
                           {"kontrola", colour::value},
                           {"\r\nGlavna dg: ", colour::label},
                           {"K02.1", colour::value},
                           {QString::fromUtf8("\r\nRp. plavi × "), colour::label},
                           {"1", colour::value},
                           {"\r\nPost. ", colour::label},
                           {QString::fromUtf8("PZZ01 × 1   Preventivni pregled"), colour::value},
                           {"\r\n14.03.24:  Rp./ AMOKSIL caps 500 mg   D. 16 caps   3x1", colour::prescription},
                           {"\r\n14.03.24:  Up./ Oralna kirurgija KBC Rijeka K07.3   Pregled", colour::referral},
                           // A note without a time stands at the start of its day.
                           {"\r\n15.03.2024:  ", colour::note},
                           {"\r\nPosjeta: ", colour::label},
                           {"kontrola", colour::value},
                           {"\r\nZub: ", colour::label},
                           {"11   ", colour::tooth},
                           {" ", Qt::black},
                       });
}

// With no entries, the render is the nine header runs plus the closing run.
TEST_F(WholeChart, TheHeaderNamesThePracticeTheDoctorAndThePatient)
{
    chart::ChartHeader h{"Ordinacija Zubić", "0123456", "Ana", "Zubić", "1234567", "IVAN", "HORVAT", "07.05.1980"};
    const auto runs = chart::renderWholeChart(h, {});
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs[0].text, QString::fromUtf8("Ordinacija Zubić,   0123456"));
    EXPECT_TRUE(runs[0].bold && runs[0].italic);
    EXPECT_EQ(runs[0].size, 14);
    EXPECT_EQ(runs[1].text, QString::fromUtf8("\r\nAna Zubić,   1234567"));
    EXPECT_EQ(runs[3].text, "KARTON PACIJENTA\r\n\r\n");
    EXPECT_EQ(runs[3].align, Qt::AlignHCenter);
    EXPECT_EQ(runs[3].size, 16);
    EXPECT_EQ(runs[5].text, "IVAN HORVAT\r\n");
    EXPECT_EQ(runs[7].text, "07.05.1980\r\n");
    EXPECT_EQ(runs[7].align, Qt::AlignLeft);
    EXPECT_FALSE(runs[8].bold);
    EXPECT_TRUE(runs[8].italic);
}

TEST_F(WholeChart, VisitDatesAreCutToEightCharactersAndABadDateComesFirst)
{
    // A nine-character date is cut to "13.03.24", and the read writes the cut date back to the
    // table, as checked below.
    const qint64 cut = visit("13.03.24.", "08:30:00", {{7, "K01"}});
    // An unreadable date is reported with its Br. The entry still appears, sorted first, with
    // noDay as its date and its time kept.
    const qint64 bad = visit("3x.03.24", "07:15:00", {{7, "K02"}});
    // Here the date still parses and only the time falls back to 00:00.
    visit("12.03.24", "9:5", {{7, "K03"}});  // a time not "##:##:##" counts as midnight
    std::vector<chart::BadVisitDate> badDates;
    const auto e = entries(&badDates);
    EXPECT_EQ(pelko.scalar("SELECT Datum FROM Pelko WHERE Br = ?", {cut}).toString(), "13.03.24");
    ASSERT_EQ(badDates.size(), 1u);
    EXPECT_EQ(badDates[0].datum, "3x.03.24");
    EXPECT_EQ(badDates[0].br, QString::number(bad));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].column[3], "K02");
    EXPECT_EQ(*e[0].time, QDateTime(chart::noDay, QTime(7, 15)));
    EXPECT_EQ(*e[1].time, QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
    EXPECT_EQ(*e[2].time, QDateTime(QDate(2024, 3, 13), QTime(8, 30)));

    // The entry without a date prints no day line; the next prints its own.
    chart::ChartHeader h;
    const auto runs = chart::renderWholeChart(h, e);
    std::vector<TextRun> rest(runs.begin() + 9, runs.end());
    // The undated entry starts straight with its fields. rest[1] is its "K02" value, and rest[2]
    // is the next day's line, in the visit colour and bold.
    EXPECT_EQ(rest[0].text, "\r\nGlavna dg: ");
    EXPECT_EQ(rest[2].text, "\r\n12.03.2024:  ");
    EXPECT_EQ(rest[2].colour, colour::visit);
    EXPECT_TRUE(rest[2].bold);
}

TEST_F(WholeChart, EveryProcedureLineOfAVisitFromTheCataloguesAndTheDtpSlots)
{
    // Older codes at ordinals 20 and 32 (also the diagnosis and tooth pairs of DTP
    // slots 4 and 10), fourteen DTP slots from 2 to 15, the last with an unknown code.
    std::map<int, QString> fields = {{20, "10101"}, {21, "2"}, {32, "20202"}, {33, "1"}};
    // Slot s keeps its code at ordinal 96 + s and its quantity at 112 + s. So s = 2 gives ordinals
    // 98 and 114 and the code DM192.
    for (int s = 2; s < 16; ++s) {
        fields[96 + s] = QString("DM%1").arg(190 + s, 3, 10, QChar('0'));  // rows beyond 180 of the catalogue
        fields[112 + s] = "1";
    }
    // Slot 15 (ordinal 111) is replaced by a code that the DTP table does not have.
    fields[96 + 15] = "XX999";  // no catalogue row: no line
    // Slot s keeps its diagnosis at 12 + 2s and its tooth at 13 + 2s. Slot 4 therefore reads
    // ordinals 20 and 21, which hold "10101" and "2", giving "Dg.: 10101 Zub.: 2".
    fields[12 + 2 * 2] = "K02.1";  // slot 2: a diagnosis and no tooth
    fields[13 + 2 * 3] = "36";     // slot 3: a tooth and no diagnosis
    visit("14.03.24", "10:00:00", fields);
    const auto e = entries();
    ASSERT_EQ(e.size(), 1u);
    const QStringList& lines = e[0].procedures;
    // Two older codes plus thirteen DTP lines: fourteen slots minus the unknown code.
    ASSERT_EQ(lines.size(), 2 + 13);
    EXPECT_EQ(lines[0], QString::fromUtf8("10101 × 2   Pregled"));
    EXPECT_EQ(lines[1], QString::fromUtf8("20202 × 1   Proteza"));
    EXPECT_EQ(lines[2], QString::fromUtf8("DM192 × 1  Dg.: K02.1    Postupak 192"));
    // With no diagnosis, "Zub.:" follows the count with no spaces in between.
    EXPECT_EQ(lines[3], QString::fromUtf8("DM193 × 1Zub.: 36   Postupak 193"));
    EXPECT_EQ(lines[4], QString::fromUtf8("DM194 × 1  Dg.: 10101 Zub.: 2   Postupak 194"));
    EXPECT_EQ(lines.last(), QString::fromUtf8("DM204 × 1   Postupak 204"));

    // All of them are printed, not only the first thirteen.
    const auto runs = chart::renderWholeChart({}, e);
    // Counts the procedure label runs; fifteen shows that none of the lines is dropped when
    // printed.
    int post = 0;
    for (const TextRun& r : runs) post += r.text == "\r\nPost. ";
    EXPECT_EQ(post, 15);
}

TEST_F(WholeChart, PrescriptionLinesNameMagistralDrugsAndLeaveMissingPartsEmpty)
{
    // This magistral row shares its id with the ASPIRIN dictionary row. The line for 2024-03-11
    // must still name the magistral drug.
    pelko.exec("INSERT INTO Magistralni (Naziv, Sifra) VALUES ('Sol. Chlorhexidini 0,12%', 'M1')");
    const qint64 magistral = pelko.lastInsertRowId();
    // The drug dictionary has a row of the same id naming another drug.
    prescription("2024-03-10", "1111111111", "ASPIRIN", "tbl 500 mg");
    // Package 99999 and signature 0 match no row, so both print empty while their separators stay.
    pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura) VALUES (?, '2024-03-11', ?, "
               "99999, 0)",
               {patient, magistral});
    // A consumption row whose drug, package and signature are gone.
    pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura) VALUES (?, '2024-03-12', "
               "777, 778, 779)",
               {patient});
    // Another patient's row stays out.
    pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura) VALUES (6, '2024-03-12', 1, 1, 1)");
    const auto e = entries();
    // Three entries, because the row for patient 6 is excluded.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].column[3], "ASPIRIN tbl 500 mg   D. 16 caps   3x1");
    EXPECT_EQ(e[1].column[3], QString::fromUtf8("Sol. Chlorhexidini 0,12%    D.    "));
    // With drug, package and signature all missing, only the separators remain.
    EXPECT_EQ(e[2].column[3], "    D.    ");
    EXPECT_EQ(*e[1].time, QDateTime(QDate(2024, 3, 11), QTime(23, 31, 12)));
}

// Dated entries are ordered by time, and an entry without a time keeps its index.
TEST_F(WholeChart, TheExchangeSortOrdersByTimeAndLeavesUndatedEntriesInPlace)
{
    // A day of 0 leaves time unset. column[3] labels each entry "day/hour" so the order can be
    // read back.
    auto at = [](int day, int hour, int kind) {
        ChartEntry e;
        e.kind = kind;
        if (day) e.time = QDateTime(QDate(2024, 3, day), QTime(hour, 0));
        e.column[3] = QString("%1/%2").arg(day).arg(hour);
        return e;
    };
    // The input 14/10, 13/9, 0/0, 14/9, 12/23 sorts to 12/23, 13/9, 0/0, 14/9, 14/10, and the
    // undated entry stays at index 2.
    std::vector<ChartEntry> e = {at(14, 10, 2), at(13, 9, 1), at(0, 0, 1), at(14, 9, 1), at(12, 23, 3)};
    chart::sortChartEntries(e);
    QStringList order;
    for (const auto& x : e) order << x.column[3];
    EXPECT_EQ(order, QStringList({"12/23", "13/9", "0/0", "14/9", "14/10"}));
}

}  // namespace
