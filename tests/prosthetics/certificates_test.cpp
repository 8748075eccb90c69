// The certificate record in a program folder: the serial read from the table, the
// new row with its number and age marks, two workstations numbering at once, and
// the case report of a printed certificate.
#include "core/cases/cases.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/sqlrewrite.h"
#include "prosthetics/certificates.h"
#include "support/programfolder.h"
#include "support/workstations.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using prosthetics::CertificatePatient;

// The fixed "now" for every test here. Its year gives God = 26 and Datum 2026-03-10 in new rows.
const QDate today(2026, 3, 10);

// Stores a row for patient 1 with a given number and year, so serial tests can seed the table
// without going through createCertificate.
void addNumbered(db::Database& d, const QString& number, int year)
{
    d.exec("INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, God, Datum) VALUES (1, ?, ?, '2020-01-01')",
           {number, year});
}

// Shared state is reset both before and after each test, so no value leaks between tests. folder
// is declared before pelko, so it is constructed first and destroyed last.
class CertificateStore : public ::testing::Test {
protected:
    CertificateStore() { core::resetState(); }
    ~CertificateStore() override { core::resetState(); }
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
};

TEST_F(CertificateStore, SerialRunsOverTheWholeTable)
{
    // An empty table, and a row whose number is NULL, both give serial 0.
    EXPECT_EQ(prosthetics::lastCertificateSerial(pelko), 0);
    pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac) VALUES (1)");  // not numbered yet
    EXPECT_EQ(prosthetics::lastCertificateSerial(pelko), 0);
    // A number from another practice and year still counts. After it, 41 stays the largest serial
    // even though 7 is added later.
    addNumbered(pelko, prosthetics::aidCertificateNumber("111111111", 41), 19);  // another year and practice
    addNumbered(pelko, prosthetics::aidCertificateNumber("302614070", 7), 26);
    EXPECT_EQ(prosthetics::lastCertificateSerial(pelko), 41);
    // An empty number and another NULL row do not lower or replace the serial of 41.
    pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde) VALUES (1, '')");  // an emptied number
    pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac) VALUES (2)");
    EXPECT_EQ(prosthetics::lastCertificateSerial(pelko), 41);
    // The serial comes from the end of its index, not from a sort of the table (the
    // plan of the statement as the engine is given it).
    QStringList plan;
    // Asks the engine for its plan of the same query after rewriteForOldEngine. The last column of
    // each plan row is its text. The serial must be read from the end of the index
    // PotvrdeOPomagalima_Serijski without a temporary sort.
    for (const auto& r : pelko.rows("EXPLAIN QUERY PLAN " +
                                    db::rewriteForOldEngine("SELECT BrojPotvrde FROM PotvrdeOPomagalima "
                                                            "ORDER BY substr(BrojPotvrde, -5) DESC LIMIT 1")))
        plan << r.back().toString();
    EXPECT_TRUE(plan.join(' ').contains("PotvrdeOPomagalima_Serijski")) << qPrintable(plan.join('\n'));
    EXPECT_FALSE(plan.join(' ').contains("TEMP B-TREE")) << qPrintable(plan.join('\n'));

    CertificatePatient p{5, "ANA", "HORVAT", QDate(1980, 1, 1), "", "", ""};
    // The next certificate takes serial 42, one past the table's largest. Its number is the
    // practice code, the serial padded to four digits, and one final character the test does not
    // pin. The same number is stored in the row.
    const auto made = prosthetics::createCertificate(pelko, p, "302614070", today);
    EXPECT_TRUE(made.refusal.isEmpty());
    EXPECT_EQ(made.number, "302614070" + QString("0042") + made.number.right(1));
    EXPECT_EQ(pelko.scalar("SELECT BrojPotvrde FROM PotvrdeOPomagalima WHERE ID = ?", {made.id}).toString(),
              made.number);
}

TEST_F(CertificateStore, FirstCertificateIsOneAndTheLastSerialRefusesBeforeAnyRow)
{
    CertificatePatient p{5, "ANA", "HORVAT", QDate(1980, 1, 1), "", "", ""};
    // The first certificate on an empty table is serial 0001: "302614070" + "0001" + "6".
    EXPECT_EQ(prosthetics::createCertificate(pelko, p, "302614070", today).number, "30261407000016");

    // Once serial 9999 is taken, creation is refused with id 0 and a message. The row count is
    // unchanged, so the refusal happens before any insert.
    addNumbered(pelko, prosthetics::aidCertificateNumber("302614070", 9999), 26);
    const qint64 rows = pelko.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt();
    const auto refused = prosthetics::createCertificate(pelko, p, "302614070", today);
    EXPECT_EQ(refused.id, 0);
    EXPECT_EQ(refused.refusal, "Iskorišteni su svi brojevi potvrda (do 9999). Nova potvrda nije kreirana.");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt(), rows);

    // An eight-character practice code is refused as well, again without adding a row.
    const auto badCode = prosthetics::createCertificate(pelko, p, "30261407", today);
    EXPECT_FALSE(badCode.refusal.isEmpty());
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt(), rows);
}

TEST_F(CertificateStore, OneNumberIsNeverStoredTwice)
{
    addNumbered(pelko, "30261407000016", 26);
    // The table itself rejects a second row with the same number by throwing db::Error, whatever
    // code inserts it.
    EXPECT_THROW(addNumbered(pelko, "30261407000016", 26), db::Error);
}

TEST(AgeMarks, ByDaysSinceBirthReadAsEveryBirthDate)
{
    // Each case gives a birth value, as a date, a dd.MM.yy string, NULL or empty, and the three
    // marks expected for today.
    struct Case {
        const char* name;
        db::Value birth;
        bool known, over65, child;
    };
    // The bounds are traced in days. 6574 days old is still a child and 6575 is not. 23741 days is
    // not over 65 and 23742 is. A two-digit year is read in the 2000s unless that falls after
    // today: "16" gives 2016, but "43" gives 1943, which is over 65. Born today (0 days) is not a
    // child.
    const Case cases[] = {
        {"born 17 years ago", QDate(2009, 3, 10), true, false, true},
        {"born in 2016, two-digit year", "05.06.16", true, false, true},
        {"born in 2015, two-digit year", "05.06.15", true, false, true},
        {"6574 days old is a child", today.addDays(-6574), true, false, true},
        {"6575 days old is not", today.addDays(-6575), true, false, false},
        {"23741 days old is not over 65", today.addDays(-23741), true, false, false},
        {"23742 days old is", today.addDays(-23742), true, true, false},
        {"a two-digit year after today is in the 1900s", "01.01.43", true, true, false},
        {"no birth date", db::Value(), false, false, false},
        {"an empty birth date", "", false, false, false},
        {"born today is no child", today, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = prosthetics::ageMarks(c.birth, today);
        EXPECT_EQ(m.birthKnown, c.known);
        EXPECT_EQ(m.over65, c.over65);
        EXPECT_EQ(m.child, c.child);
    }
}

TEST_F(CertificateStore, NewRowTakesThePatientsNumbersAndExemption)
{
    // Each case holds a patient and the MB, exemption and over-65 tick its new row should get.
    struct Case {
        const char* name;
        CertificatePatient p;
        QString mb, exemption;
        db::Value over65;
    };
    // The MB is taken from the fourth field when it has nine characters, else from the fifth when
    // it has eleven, else left empty. "12345" falls through to "12345678901", and "123" gives
    // nothing. An exemption of 90, and any exemption for a child born in 2016, is stored as 70.
    // Without a birth date the over-65 tick stays false.
    const Case cases[] = {
        {"both numbers give the MBO", {1, "ANA", "HORVAT", QDate(1970, 1, 1), "123456789", "12345678901", "55"},
         "123456789", "55", false},
        {"the insured number alone", {2, "IVO", "KOS", QDate(1950, 1, 1), "12345", "12345678901", ""}, "12345678901",
         "", true},
        {"neither leaves MB empty", {3, "EVA", "BAN", QDate(1970, 1, 1), "", "123", "90"}, "", "70", false},
        {"a child gets 70", {4, "MALI", "BAN", QDate(2016, 5, 5), "", "", "55"}, "", "70", false},
        {"no birth date leaves the tick unset", {5, "NINA", "BAN", db::Value(), "", "", ""}, "", "", db::Value(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = prosthetics::createCertificate(pelko, c.p, "302614070", today);
        const auto row = pelko.rows("SELECT IDPac, God, Datum, Pacijent, MB, SifraOslobadjanja, ViseOd65 "
                                    "FROM PotvrdeOPomagalima WHERE ID = ?",
                                    {made.id})
                             .at(0);
        EXPECT_EQ(row[0].toInt(), c.p.id);
        EXPECT_EQ(row[1].toInt(), 26);
        EXPECT_EQ(row[2].toString(), "2026-03-10");
        // Pacijent is the first name, a space, then the surname, as in "ANA HORVAT".
        EXPECT_EQ(row[3].toString(), c.p.firstName + " " + c.p.surname);
        EXPECT_EQ(row[4].toString(), c.mb);
        EXPECT_EQ(row[5].toString(), c.exemption);
        EXPECT_EQ(row[6].toBool(), c.over65.toBool());
    }
}

TEST(EarlierCertificate, WarnsWithinTheLast365Days)
{
    // An earlier certificate 364 days old warns; one 365 days old no longer does.
    EXPECT_TRUE(prosthetics::warnsOfEarlierCertificate(today.addDays(-364), today));
    EXPECT_FALSE(prosthetics::warnsOfEarlierCertificate(today.addDays(-365), today));
}

// ---- two workstations ----

constexpr int perWorkstation = 40;

TEST(AidCertificateTwoWorkstations, NumberDifferentSerials)
{
    testsupport::ProgramFolder folder;
    // Runs the "aidcertificates" scenario on workstations A and B against the same folder, each
    // creating 40 certificates. Any failure a workstation reports fails the test.
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("aidcertificates"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    db::Database pelko("Pelko.mdb");
    // All 80 rows exist with 80 distinct numbers, and the largest serial is 80. The two
    // workstations neither reused a serial nor skipped one.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt(), 2 * perWorkstation);
    EXPECT_EQ(pelko.scalar("SELECT count(DISTINCT BrojPotvrde) FROM PotvrdeOPomagalima").toInt(), 2 * perWorkstation);
    EXPECT_EQ(prosthetics::lastCertificateSerial(pelko), 2 * perWorkstation);
}

// ---- the case report ----

TEST_F(CertificateStore, CaseReportHasItsIdentifierAndLeavesOtherDocumentsRows)
{
    // Sets up patient 7, doctor code 1234567, the clock at 09:05:07 on today, and a current visit
    // 501. saveCertificateCaseReport builds its row from these.
    core::SharedState& s = core::state();
    s.patientData[0] = QString("7");
    s.practiceData[core::PracticeData::DoctorCode] = QString("1234567");
    pclock::set(QDateTime(today, QTime(9, 5, 7)));
    core::setCurrentVisitSource([] { return core::CurrentVisitParts{"501", "10.03.26"}; });
    {
        db::Database vuru("Vuru.mdb");
        // A report of another document (RECEPT-1, kind 7) for the same visit and patient. It must
        // survive the certificate's report.
        vuru.exec("INSERT INTO SlucajIzvjesca (IDPosjete, IDPac, IDentIzvjesca, VrstaIzvjesca, Dijagnoza, SlucajIdent) "
                  "VALUES (501, 7, 'RECEPT-1', 7, 'K02', 'S-1')");
    }
    prosthetics::saveCertificateCaseReport("K08.1", 501, 7);
    prosthetics::saveCertificateCaseReport("K08.1", 501, 7);  // printed again: the same row
    // The visit source and clock are reset before reading back, so no later test sees this visit
    // or time.
    core::setCurrentVisitSource({});
    pclock::reset();

    db::Database vuru("Vuru.mdb");
    const auto rows = vuru.rows("SELECT IDPosjete, IDPac, IDentIzvjesca, VrstaIzvjesca, Dijagnoza, SlucajIdent "
                                "FROM SlucajIzvjesca ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2].toString(), "RECEPT-1");
    EXPECT_EQ(rows[0][3].toInt(), 7);
    EXPECT_EQ(rows[1][0].toInt(), 501);
    EXPECT_EQ(rows[1][1].toInt(), 7);
    const QString id = rows[1][2].toString();
    // The identifier is the doctor code, then the date and time as 20260310090507, then a digit
    // 1–9, a digit, five zeros and a final digit.
    EXPECT_TRUE(QRegularExpression("^123456720260310090507[1-9][0-9]00000[0-9]$").match(id).hasMatch()) << qPrintable(id);
    EXPECT_TRUE(id.endsWith("000002"));  // the aid-certificate counter, raised at each print
    // Saving twice left a single row of kind 34 with the certificate's diagnosis. Its case
    // identifier is the one now held in shared state.
    EXPECT_EQ(rows[1][3].toInt(), 34);
    EXPECT_EQ(rows[1][4].toString(), "K08.1");
    EXPECT_EQ(rows[1][5].toString(), s.caseId);
    EXPECT_FALSE(s.caseId.isEmpty());
}

}  // namespace
