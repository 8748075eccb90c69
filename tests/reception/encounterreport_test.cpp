// The dental encounter report that a passing close writes into kovradb.mdb: the
// report row position by position, the case rows and their children, the queue
// row written last, and nothing at all when the writing fails.
#include "closefixture.h"

#include "core/cases/cases.h"
#include "reception/encounterreport.h"

#include <QRegularExpression>

using namespace receptiontest;
using testsupport::press;

namespace {

// Fixture for encounter report tests. Its helpers read kovradb.mdb tables after a visit has been
// closed through CloseVisitTest.
class EncounterReport : public CloseVisitTest {
protected:
    using Rows = std::vector<std::vector<db::Value>>;
    // ORDER BY 1 sorts by each table's first column, its id, so rows come back in id order. The
    // write-order checks rely on that.
    Rows rows(const QString& table)
    {
        db::Database k("kovradb.mdb");
        return k.rows("SELECT * FROM " + table + " ORDER BY 1");
    }
    // Expects exactly one report row. If there is none, it returns 20 null values so the position
    // checks fail cleanly instead of indexing past the end.
    std::vector<db::Value> report()
    {
        const Rows r = rows("StomEncounterReport");
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? std::vector<db::Value>(20) : r.front();
    }
    // Each child row of a table as its positions, without the row's own id.
    QStringList children(const QString& table)
    {
        QStringList out;
        for (const auto& r : rows(table)) {
            QStringList cells;
            for (size_t i = 2; i < r.size(); ++i) cells << r[i].toString();
            out << cells.join('|');
        }
        return out;
    }
    // A failed ASSERT here only returns from this helper. The calling test still runs its own
    // checks afterwards.
    void closeOk()
    {
        openOnVisit();
        closeIt();
        ASSERT_TRUE(marked());
    }
};

TEST_F(EncounterReport, TheReportRowCarriesTheVisitAndThePatient)
{
    // Restarts the random source. The identifier check below still accepts any two-digit random
    // part from 10 to 98.
    prandom::restart();
    setRow(1, {{"D00", "DM011"}, {"Kd00", "2"}, {"K0", ""}});
    closeOk();
    const auto r = report();
    const qint64 id = r[0].toInt();
    // The expected identifier is the fixed "1234567", then the visit time 2017-03-07 10:00:00 as
    // yyyyMMddhhmmss, then two random digits from 10 to 98, then six counter digits.
    EXPECT_TRUE(QRegularExpression("^123456720170307100000(1\\d|[2-8]\\d|9[0-8])\\d{6}$").match(r[1].toString()).hasMatch())
        << r[1].toString().toStdString();
    // Column 5 of Genbr is the counter. The identifier ends with it padded to six digits, so 42
    // would give "000042".
    const qint64 reports = pelko.rows("SELECT * FROM Genbr").front()[5].toInt();
    EXPECT_TRUE(r[1].toString().endsWith(QString("%1").arg(reports, 6, 10, QChar('0'))));
    EXPECT_EQ(r[2].toDateTime(), QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
    EXPECT_EQ(r[3].toString(), "55");
    // With no supplementary card, co-payment or chart note for the day, positions 4 to 7 and 16 to
    // 19 stay null. A later test fills them.
    EXPECT_TRUE(r[4].isNull() && r[5].isNull() && r[6].isNull() && r[7].isNull());
    EXPECT_EQ(r[8].toString(), "MBOsiguraneOsobe");
    EXPECT_EQ(r[9].toString(), "204060802");
    EXPECT_EQ(r[10].toString(), "ANA");
    EXPECT_EQ(r[11].toString(), "HORVAT");
    EXPECT_EQ(r[12].toString(), "Zensko");
    EXPECT_EQ(r[13].toDate(), QDate(1980, 5, 4));
    EXPECT_EQ(r[14].toString(), "HRV");
    EXPECT_EQ(r[15].toString(), "1050000");
    for (int i = 16; i <= 19; ++i) EXPECT_TRUE(r[size_t(i)].isNull());

    // One line gives one case row. Its position 1 is the report id and its position 2 is the case
    // identifier stored in Slucajevi.
    const auto cases = rows("StomEncounterSlucaj");
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0][1].toInt(), id);
    EXPECT_EQ(cases[0][2].toString(), pelko.scalar("SELECT IdentifikatorSlucaja FROM Slucajevi").toString());
    EXPECT_EQ(cases[0][3].toString(), "1");
    EXPECT_EQ(cases[0][4].toDate(), QDate(2017, 3, 7));
    EXPECT_EQ(cases[0][5].toString(), "K02.1");
    EXPECT_TRUE(cases[0][6].isNull());
    // Quantity 2 gives two procedure rows, each pointing at the case through position 1. An empty
    // tooth gives no treatment rows.
    const auto procedures = rows("StomSlucajPostupci");
    ASSERT_EQ(procedures.size(), 2u);
    for (const auto& p : procedures) {
        EXPECT_EQ(p[1], cases[0][0]);
        EXPECT_EQ(p[3].toString(), "DM011");
    }
    EXPECT_TRUE(rows("StomSlucajLijecenje").empty());

    // The queue row names the report and is the last row written.
    const auto queue = rows("PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0][1].toString(), "StomIzvjesceOPosjetu");
    EXPECT_EQ(queue[0][2].toInt(), id);
    EXPECT_EQ(queue[0][3].toInt(), 1);
    // Ids rise from report to case to procedures to queue row. This shows the write order, with
    // the report first and the queue row last.
    EXPECT_GT(queue[0][0].toInt(), procedures.back()[0].toInt());
    EXPECT_GT(procedures.front()[0].toInt(), cases[0][0].toInt());
    EXPECT_GT(cases[0][0].toInt(), id);
}

TEST_F(EncounterReport, TheReportIdentifiersRandomPartIsTwoDigits)
{
    const QDateTime t(QDate(2017, 8, 30), QTime(14, 15, 3));
    // 0.53 gives 57, 0.0 gives 10 and 0.99999 gives 98. That fits 10 plus the whole part of the
    // fraction times 89 (0.53 × 89 = 47.17). The seven-digit counter "1000123" keeps only its last
    // six digits.
    EXPECT_EQ(reception::reportIdentifier("D", t, 0.53, "000123"), "D2017083014150357000123");
    EXPECT_EQ(reception::reportIdentifier("D", t, 0.0, "000123"), "D2017083014150310000123");
    EXPECT_EQ(reception::reportIdentifier("D", t, 0.99999, "1000123"), "D2017083014150398000123");
}

TEST_F(EncounterReport, LinesGiveProceduresAndTreatmentsOfTheirCase)
{
    const struct {
        const char* what;
        reception::FieldValues line;
        QStringList procedures;  // position 3 of each row
        QStringList treatments;  // positions 2|3|4
    } table[] = {
        {"quantity 2, no tooth", {{"D00", "DM011"}, {"Kd00", "2"}, {"K0", ""}}, {"|DM011", "|DM011"}, {}},
        {"quantity 2 on tooth 36", {{"D00", "DM011"}, {"Kd00", "2"}, {"K0", "36"}}, {"|DM011", "|DM011"},
         {"36||DM011", "36||DM011"}},
        {"quantity 0", {{"D00", "DM011"}, {"Kd00", "0"}}, {}, {}},
        {"small letters", {{"D00", "DM011"}, {"Kd00", "1"}, {"K0P", "k02.1"}, {"K0", ""}}, {"|DM011"}, {}},
    };
    bool first = true;
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // Before every row but the first, the report tables, cases and visit links left by the
        // previous close are cleared. CezihKrajPregleda goes back to 0 and K0P to K02.1, so each
        // row starts from the same visit.
        if (!first) {
            ui::destroyAllWindows();
            for (const char* t : {"StomEncounterReport", "StomEncounterSlucaj", "StomSlucajPostupci",
                                  "StomSlucajLijecenje", "PorukeZaSlanje"})
                db::Database("kovradb.mdb").exec(QString("DELETE FROM ") + t);
            pelko.exec("DELETE FROM Slucajevi");
            db::Database("Vuru.mdb").exec("DELETE FROM SlucajPosjeta");
            setRow(1, {{"CezihKrajPregleda", 0}, {"K0P", "K02.1"}});
        }
        first = false;
        setRow(1, c.line);
        closeOk();
        const auto cases = rows("StomEncounterSlucaj");
        ASSERT_EQ(cases.size(), 1u);
        EXPECT_EQ(cases[0][5].toString(), "K02.1");
        EXPECT_EQ(children("StomSlucajPostupci"), c.procedures);
        EXPECT_EQ(children("StomSlucajLijecenje"), c.treatments);
    }
}

TEST_F(EncounterReport, ADentalStatusCaseReportsItsOwnProcedureOnItsTooth)
{
    // A completed dental status on the visit's day, with tooth 11 marked, adds a DM901 case next
    // to the line's own cases.
    pelko.exec("INSERT INTO StatusHZZO (IDPac, Z11, StatusKompletiran, BrojPosjete) VALUES (?, 'K', '2017-03-07', '1')",
               {patient});
    // A line with the dental-status diagnosis on the same tooth adds its treatment.
    setRow(1, {{"D01", "DM011"}, {"Kd01", "1"}, {"K1P", "Z01.2"}, {"K1", "11"}});
    closeOk();
    const auto cases = rows("StomEncounterSlucaj");
    ASSERT_EQ(cases.size(), 3u);  // the line's K02.1, the line's Z01.2 on 11, the DM901 case
    std::vector<db::Value> status;
    for (const auto& c : cases)
        if (c[2].toString() == pelko.scalar("SELECT IdentifikatorSlucaja FROM Slucajevi WHERE ZP1 = 'DM901'").toString())
            status = c;
    ASSERT_FALSE(status.empty());
    // The status case carries "5" at position 3 where a line's case carries "1". Its diagnosis is
    // Z01.2, taken from the line on the same tooth. Its only procedure is DM901, and tooth 11 gets
    // treatments for both DM011 and DM901.
    EXPECT_EQ(status[3].toString(), "5");
    EXPECT_EQ(status[5].toString(), "Z01.2");
    QStringList procedures, treatments;
    for (const auto& p : rows("StomSlucajPostupci"))
        if (p[1] == status[0]) procedures << p[3].toString();
    for (const auto& t : rows("StomSlucajLijecenje"))
        if (t[1] == status[0]) treatments << t[2].toString() + "|" + t[4].toString();
    EXPECT_EQ(procedures, QStringList{"DM901"});
    EXPECT_EQ(treatments, QStringList({"11|DM011", "11|DM901"}));
}

TEST_F(EncounterReport, ThePatientIsIdentifiedByMboOrForeignDocument)
{
    // With MB empty, IndikatorKonvencije chooses the document name at position 8, and the number
    // from BrojKonvencije goes to position 9. Kind "10" leaves both empty. The state AUT fills
    // position 14 in every case.
    const struct {
        QString kind;
        QString pos8, pos9;
    } table[] = {
        {"8", "BrojEuropskeKarteZO", "EU123"},
        {"3", "BrojPutovnice", "EU123"},
        {"1", "BrojBolesnickogListaINO", "EU123"},
        {"10", "", ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.kind.toStdString());
        // Each row clears the report and resets CezihKrajPregleda so the same visit can be closed
        // again.
        ui::destroyAllWindows();
        db::Database("kovradb.mdb").exec("DELETE FROM StomEncounterReport");
        setRow(1, {{"CezihKrajPregleda", 0}});
        setPatient("MB", "");
        setPatient("BrojKonvencije", "EU123");
        setPatient("DrzavaKonvencije", "AUT");
        setPatient("IndikatorKonvencije", c.kind);
        closeOk();
        const auto r = report();
        EXPECT_EQ(r[8].toString(), c.pos8);
        EXPECT_EQ(r[9].toString(), c.pos9);
        EXPECT_EQ(r[14].toString(), "AUT");
    }
}

TEST_F(EncounterReport, TheChartNoteSupplementaryCardAndCoPaymentOfTheDay)
{
    // Two chart rows fall on the visit's day and one on the day before. Positions 16 to 19 take
    // Anamneza, Status, RazlogDolaska and Primjedba from the second row of the day.
    pelko.exec("INSERT INTO Karton (IDPac, Datum, RazlogDolaska, Primjedba, Anamneza, Status) VALUES "
               "(?, '2017-03-07', 'bol', 'kontrola', 'prva', 'prvi'), (?, '2017-03-07', 'zub', 'za mjesec dana', "
               "'alergija', 'karijes'), (?, '2017-03-06', 'x', 'x', 'x', 'x')",
               {patient, patient, patient});
    // A co-payment row and the Dopunsko number fill positions 4, 5 and 7. Position 3 is now empty,
    // where it held "55" without them.
    pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum) VALUES (?, '2017-03-07')", {patient});
    setRow(1, {{"Dopunsko", "12345678"}, {"Oslobodjen", ""}});
    closeOk();
    const auto r = report();
    EXPECT_EQ(r[3].toString(), "");
    EXPECT_EQ(r[4].toString(), "03580261");
    EXPECT_EQ(r[5].toString(), "12345678");
    EXPECT_EQ(r[7].toString(), "10");
    EXPECT_EQ(r[16].toString(), "alergija");
    EXPECT_EQ(r[17].toString(), "karijes");
    EXPECT_EQ(r[18].toString(), "zub");
    EXPECT_EQ(r[19].toString(), "za mjesec dana");
}

TEST_F(EncounterReport, DocumentsReferralsAndPrescriptionsOfTheCase)
{
    // openCaseForVisit has to run before the inserts below, because caseId is read from
    // core::state().
    openOnVisit();
    // The case of the line exists before the documents name it.
    core::state().patientData[core::PatientData::PatientId] = patient;
    core::openCaseForVisit("K02.1", "", db::Value("11"));
    const QString caseId = core::state().caseId;
    db::Database vuru("Vuru.mdb");
    // Rows RP1 and UP1 belong to visit 1. RPX belongs to visit 2, so neither its report link nor
    // its prescription appears in the case's children.
    vuru.exec("INSERT INTO SlucajIzvjesca (IDPosjete, IDPac, IDentIzvjesca, VrstaIzvjesca, Dijagnoza, SlucajIdent) "
              "VALUES (1, ?, 'RP1', 8, 'K02', ?), (1, ?, 'UP1', 7, 'K02', ?), (2, ?, 'RPX', 6, 'K02', ?)",
              {patient, caseId, patient, caseId, patient, caseId});
    vuru.exec("INSERT INTO HZZOSKZZIBOLUputnice VALUES (1, 1, 'UP1', '7', 'A1', NULL, '1050000', ?)", {caseId});
    vuru.exec("INSERT INTO HZZORecepti VALUES (2, 1, 'RP1', '000000000', 'L123', 'K02', '2', ?)", {caseId});
    vuru.exec("INSERT INTO HZZORecepti VALUES (3, 2, 'RPX', '000000000', 'L999', 'K02', '1', ?)", {caseId});
    closeIt();
    ASSERT_TRUE(marked());
    EXPECT_EQ(children("StomSlucajIzvjesca"), QStringList({"RP1|8", "UP1|7"}));
    // The referral row keeps UP1, A1 and activity 1050000, with empty positions between them.
    EXPECT_EQ(children("StomSlucajSKZZUputnice"), QStringList{"UP1||A1||1050000"});
    // The package count is no tooth: position 5 stays empty, 6 is the diagnosis.
    EXPECT_EQ(children("StomSlucajRecepti"), QStringList{"RP1||L123||K02"});
}

TEST_F(EncounterReport, CorrectionsComplicationsAndADeletedCase)
{
    openOnVisit();
    // Both flags at -1 mark this case as a correction and a complication. Each adds one child row
    // that names the main case HR9/0MAIN.
    pelko.exec("INSERT INTO Slucajevi (IDPac, IDPosjete, IdentifikatorSlucaja, OsnDg, StatusSlucaja, KorekcijaSlucaja, "
               "KomplikacijaSlucaja, IdentifikatorGlavnSlucaja) VALUES (?, 1, 'HR9/0K', 'K05.1', "
               "'7 - Korekcija definicije drugog slučaja', -1, -1, 'HR9/0MAIN')",
               {patient});
    db::Database vuru("Vuru.mdb");
    // HR9/0GONE is linked to the visit but has no row in Slucajevi, so it gives no case row. That
    // leaves two cases.
    vuru.exec("INSERT INTO SlucajPosjeta (IDPosjete, IDPac, IDSlucaja) VALUES (1, ?, 'HR9/0K'), (1, ?, 'HR9/0GONE')",
              {patient, patient});
    closeIt();
    ASSERT_TRUE(marked());
    EXPECT_EQ(rows("StomEncounterSlucaj").size(), 2u);  // the line's case and the correction
    EXPECT_EQ(children("StomSlucajKorekcije"), QStringList{"HR9/0MAIN"});
    EXPECT_EQ(children("StomSlucajKomplikacije"), QStringList{"HR9/0MAIN"});
}

TEST_F(EncounterReport, ANetworkSettingAddsItsSuffixToTheMessageType)
{
    // The suffix is added to the message type written in the queue row.
    core::state().messageTypeSuffix = "_NMW";
    closeOk();
    EXPECT_EQ(rows("PorukeZaSlanje")[0][1].toString(), "StomIzvjesceOPosjetu_NMW");
}

TEST_F(EncounterReport, AVisitWithoutCasesIsReportedWithoutCaseRows)
{
    // Calls the writer directly with a visit and empty patient data. The returned id is the
    // report's position 0, and the time "10:00" becomes 10:00:00.
    reception::ReportVisit v;
    v.br = 1;
    v.patientId = patient;
    v.day = QDate(2017, 3, 7);
    v.time = "10:00";
    const qint64 id = reception::writeEncounterReport(v, core::PatientData());
    EXPECT_EQ(report()[0].toInt(), id);
    EXPECT_EQ(report()[2].toDateTime(), QDateTime(QDate(2017, 3, 7), QTime(10, 0)));
    // No cases means no case rows, but the queue row is still written.
    EXPECT_TRUE(rows("StomEncounterSlucaj").empty());
    EXPECT_EQ(rows("PorukeZaSlanje").size(), 1u);
}

TEST_F(EncounterReport, AReportThatCannotBeWrittenLeavesNothingAndTheVisitOpen)
{
    // With this table gone, the write fails partway, after the report and case rows would have
    // been written.
    db::Database("kovradb.mdb").exec("DROP TABLE StomSlucajPostupci");
    openOnVisit();
    dialogs.message(ui::Answer::Ok);
    closeIt();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The failure is shown in one message that starts with this text and is answered with Ok.
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Izvješće o posjeti nije zapisano: "));
    EXPECT_FALSE(marked());
    // The visit stays unmarked and CezihKrajPregleda stays 0. No report row and no queue row are
    // left behind.
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), 0);
    EXPECT_TRUE(rows("StomEncounterReport").empty());
    EXPECT_TRUE(rows("PorukeZaSlanje").empty());
}

}  // namespace
