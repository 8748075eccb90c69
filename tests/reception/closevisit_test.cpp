// "Završi posjetu": the checks of a visit before it is reported, each refusing with
// its message and taking the closed mark off; the cases of the procedure lines and
// of the insurer's dental status; the child exemption and the co-payment question.
#include "closefixture.h"

#include "core/cases/cases.h"
#include "platform/clock.h"
#include "platform/format.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>

using namespace receptiontest;
using CloseVisit = receptiontest::CloseVisitTest;
using testsupport::press;

namespace {

TEST_F(CloseVisit, APassingVisitIsStoredClosedWithTheCaseOfItsLine)
{
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), -1);  // stored at once
    db::Database d("Pelko.mdb");
    const auto rows = d.rows("SELECT IDPac, IDPosjete, OsnDg, StatusSlucaja, Zub, IdentifikatorSlucaja FROM Slucajevi");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), patient);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toString(), "K02.1");
    EXPECT_EQ(rows[0][3].toString(), "1 - U obradi");
    EXPECT_EQ(rows[0][4].toString(), "11");
    EXPECT_TRUE(rows[0][5].toString().startsWith("HR9/0"));
    EXPECT_EQ(links(), 1);
    // A second press on a closed visit does nothing, not even a message.
    closeIt();
    EXPECT_EQ(cases(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CloseVisit, APrivatePatientsVisitIsClosedWithoutChecks)
{
    // Privatni -1 skips the checks, so a missing diagnosis and an empty MB still close the visit,
    // and no case is written.
    setRow(1, {{"Privatni", -1}, {"Dg", db::Value()}});
    setPatient("MB", "");
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), -1);
    EXPECT_EQ(cases(), 0);
}

TEST_F(CloseVisit, EachFailedCheckSaysWhyAndTakesTheMarkOff)
{
    using Setup = std::function<void()>;
    // Each row breaks one field of the passing visit. It expects its message, Check2 off, every
    // queued answer used, and CezihKrajPregleda stored as 0.
    const struct {
        const char* what;
        Setup setup;
        QString message;
    } table[] = {
        {"no patient", [this] { setRow(1, {{"Prezime", ""}}); }, "Molim najprije izaberite pacijenta!"},
        {"no diagnosis", [this] { setRow(1, {{"Dg", ""}, {"K0P", ""}}); }, "Molim upišite dijagnozu!"},
        {"unknown diagnosis", [this] { setRow(1, {{"Dg", "X99"}}); },
         "Dijagnoza X99 nije pronađena u MKB. Molim ispravite!"},
        {"patient not in the register", [this] { setRow(1, {{"ID", "999"}}); },
         "Pacijent nije pronađen u Popisu!"},
        {"no MBO nor convention", [this] { setPatient("MB", ""); },
         "Nije upisan MBO pacijenta (ili broj konvencije za ino osiguranike)!"},
        {"MBO of zeros", [this] { setPatient("MB", "000000000"); },
         "Neispravno upisan matični broj pacijenta!"},
        {"MBO check digit", [this] { setPatient("MB", "204060805"); },
         "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
        {"exemption code", [this] { setRow(1, {{"Oslobodjen", "54"}}); },
         "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"quantity", [this] { setRow(1, {{"Kd00", "2"}, {"D01", "A0001"}, {"Kd01", "3"}}); },
         "A0001 količina = 5.  Maksimalna količina pojedinog postupka može biti 4!"},
        {"first slot empty", [this] { setRow(1, {{"D00", ""}, {"D01", "A0001"}}); },
         "Molim označite bar jedan postupak u posjeti!"},
        {"visit date", [this] { setRow(1, {{"Datum", "32.13.17"}}); },
         "Neispravan datum posjete. Molim ispravite!"},
        {"line without a case", [this] { setRow(1, {{"K0P", ""}}); }, noCase},
        {"sex", [this] { setPatient("Spol", ""); },
         "Molim u općima podacima pacijenta upišite spol pacijenta!"},
    };
    bool first = true;
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // The fixture's SetUp ran before the first row. Later rows run it again because the
        // cleanup below empties what it filled.
        if (!first) SetUp();
        first = false;
        // Clearing the current case keeps a case left by the previous row from serving this
        // visit's line.
        core::state().caseId.clear();
        core::state().caseKey.clear();
        c.setup();
        openOnVisit();
        dialogs.message(ui::Answer::Ok, c.message);
        closeIt();
        EXPECT_FALSE(marked());
        EXPECT_EQ(dialogs.pending(), 0);
        // updateRecord writes the form to the row, so stored reads what the failed close left.
        w->data()->updateRecord();
        EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), 0);
        // The windows are destroyed and Popis, Slucajevi, the diagnoses and the links are emptied,
        // so the next SetUp starts from nothing.
        ui::destroyAllWindows();
        pelko.exec("DELETE FROM Popis");
        pelko.exec("DELETE FROM Slucajevi");
        db::Database("Lista.mdb").exec("DELETE FROM MKBDijagnoze");
        db::Database("Vuru.mdb").exec("DELETE FROM SlucajPosjeta");
    }
}

TEST_F(CloseVisit, MboAndExemptionCodes)
{
    const struct {
        QString mbo;
        QString exemption;
        QString message;  // empty: the visit closes
    } table[] = {
        {"204060802", "55", {}},
        {"101010100", "55", {}},
        {"12345678", "55", {}},   // eight digits are not checked
        {"20406080A", "55", {}},  // nor a letter
        {"204060805", "55", "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
        {"200000070", "55", "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
        {"200000079", "55", "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
        {"204060802", "45", {}},
        {"204060802", "53", {}},
        {"204060802", "79", {}},
        {"204060802", "44", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "59", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "61", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "69", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "72", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "76", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "78", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "80", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "5", "Neispravna šifra oslobađanja od sudjelovanja!"},
        {"204060802", "5a", "Neispravna šifra oslobađanja od sudjelovanja!"},
    };
    // One window serves all rows, and each row resets the closed flag because a closed visit
    // ignores the press. Nine digits are checked modulo 11, while eight digits or a letter skip
    // the check. The exemptions 45, 53, 55 and 79 pass; 44, 59, 61, 69, 72, 76, 78, 80, a single
    // digit and "5a" fail.
    openOnVisit();
    for (const auto& c : table) {
        SCOPED_TRACE((c.mbo + " " + c.exemption).toStdString());
        setPatient("MB", c.mbo);
        w->data()->setValue("CezihKrajPregleda", false);
        setText("Text8(0)", c.exemption);
        if (!c.message.isEmpty()) dialogs.message(ui::Answer::Ok, c.message);
        closeIt();
        EXPECT_EQ(marked(), c.message.isEmpty());
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

TEST_F(CloseVisit, QuantitiesAreTalliedUpToTheFirstEmptySlot)
{
    // One slot of 4 passes; a 5 after an empty slot is not counted, but its line
    // still gets its case.
    setRow(1, {{"Kd00", "4"}, {"D02", "A0002"}, {"Kd02", "5"}, {"K2P", "K04.0"}});
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(cases(), 2);
}

TEST_F(CloseVisit, ALineWithoutDiagnosisTakesTheCaseAnEarlierLineLeft)
{
    setRow(1, {{"D01", "A0002"}, {"Kd01", "1"}});
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(cases(), 1);
}

TEST_F(CloseVisit, ACurrentCaseOfAnotherPatientIsNoCaseOfThisVisit)
{
    // The other patient's case is current, left by the case window; its key even
    // begins with this patient's id.
    const qint64 other = addPatient(pelko, {{"Prezime", "BABIĆ"}});
    // The other patient's case is made current, and its key, padded to six digits, starts with
    // this patient's id. With K0P empty the close still finds no case for the line.
    pelko.exec("INSERT INTO Slucajevi (IDPac, IDPosjete, IdentifikatorSlucaja, OsnDg) VALUES (?, 1, 'HR9/0X', 'K05.1')",
               {other});
    core::state().caseId = "HR9/0X";
    core::state().caseKey = QString("%1").arg(patient, 6, 10, QChar('0')) + "000001";
    setRow(1, {{"K0P", ""}});
    openOnVisit();
    dialogs.message(ui::Answer::Ok, noCase);
    closeIt();
    EXPECT_FALSE(marked());
}

TEST_F(CloseVisit, APatientWithASevenDigitIdClosesAVisit)
{
    // The id is wider than six digits, and the close still writes its case. count reads the single
    // IDPac value, so 1000000 shows that the case belongs to this patient.
    pelko.exec("UPDATE Popis SET ID = 1000000 WHERE ID = ?", {patient});
    patient = 1000000;
    setRow(1, {{"ID", "1000000"}});
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(count("Pelko.mdb", "SELECT IDPac FROM Slucajevi"), 1000000);  // the one case
}

TEST_F(CloseVisit, ChildrenUnder6575DaysAreExempt)
{
    // A birth 6574 days before the visit makes a child, and 70 replaces even 55; a birth 6575 days
    // before does not. A two-digit 25 reads as 1925, a four-digit 2000 gives 70, and an unreadable
    // birth date leaves 55, as 07.03.17 does.
    const QDate visit(2017, 3, 7);
    const struct {
        QString birth;
        QString expected;
    } table[] = {
        {fmt::visitDate(visit.addDays(-6574)), "70"},  // even over another valid code
        {fmt::visitDate(visit.addDays(-6575)), "55"},
        {"07.03.17", "55"},  // born on the visit's day
        {"01.01.25", "55"},  // 1925, not 2025
        {"01.01.2000", "70"},
        {"nepoznat", "55"},  // no birth date: no rule
    };
    openOnVisit();
    for (const auto& c : table) {
        SCOPED_TRACE(c.birth.toStdString());
        w->data()->setValue("CezihKrajPregleda", false);
        w->data()->setValue("DatRodj", c.birth);
        setText("Text8(0)", "55");
        closeIt();
        EXPECT_TRUE(marked());
        EXPECT_EQ(text("Text8(0)"), c.expected);
    }
}

TEST_F(CloseVisit, TheInsurersDentalStatusOfTheVisitGivesResolvedCases)
{
    // A status row of the visit's day with Z11 'K', Z36 'E' and Z21 'X' gives cases for teeth 11
    // and 36 only. Each has Z01.2, status 5, the doctor code and ZP1 DM901 or DM902, and each is
    // linked to the visit.
    pelko.exec("INSERT INTO StatusHZZO (IDPac, Datum, Z11, Z36, Z21, StatusKompletiran, BrojPosjete) "
               "VALUES (?, '2017-03-07', 'K', 'E', 'X', '2017-03-07', '1')",
               {patient});
    setRow(1, {{"Oslobodjen", ""}});
    openOnVisit();
    // Cancel at the co-payment question: not closed, the cases stay.
    dialogs.message(ui::Answer::Cancel, paymentQuestion);
    // The status cases are written before the co-payment question, so they stay after Cancel.
    closeIt();
    EXPECT_FALSE(marked());
    db::Database d("Pelko.mdb");
    const auto rows =
        d.rows("SELECT IDPac, IDPosjete, IdentifikatorSlucaja, Datum, OsnDg, StatusSlucaja, SifraLijecnika, Zub, ZP1 "
               "FROM Slucajevi WHERE ZP1 IS NOT NULL ORDER BY Zub");
    ASSERT_EQ(rows.size(), 2u);
    const char* teeth[] = {"11", "36"};
    const char* codes[] = {"DM901", "DM902"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i][0].toInt(), patient);
        EXPECT_EQ(rows[i][1].toInt(), 1);
        EXPECT_TRUE(rows[i][2].toString().startsWith("HR9/0"));
        EXPECT_EQ(rows[i][3].toDate(), QDate(2017, 3, 7));
        EXPECT_EQ(rows[i][4].toString(), "Z01.2");
        EXPECT_EQ(rows[i][5].toString(), "5 - Utvrđen i riješen slučaj");
        EXPECT_EQ(rows[i][6].toString(), "1234567");
        EXPECT_EQ(rows[i][7].toString(), teeth[i]);
        EXPECT_EQ(rows[i][8].toString(), codes[i]);
        db::Database vuru("Vuru.mdb");
        EXPECT_EQ(vuru.scalar("SELECT count(*) FROM SlucajPosjeta WHERE IDSlucaja = ? AND IDPosjete = 1 AND IDPac = ?",
                              {rows[i][2], patient})
                      .toInt(),
                  1);
    }
    // A second close adds no second pair.
    dialogs.message(ui::Answer::Ok, paymentQuestion);
    // The second close adds no further status case, and three links exist in all.
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(count("Pelko.mdb", "SELECT count(*) FROM Slucajevi WHERE ZP1 IS NOT NULL"), 2);
    EXPECT_EQ(links(), 3);
}

TEST_F(CloseVisit, TheCoPaymentQuestionComesOnlyWithoutPaymentAndExemption)
{
    // Oslobodjen is emptied, so only a payment or a child exemption can keep the question away.
    setRow(1, {{"Oslobodjen", ""}});
    openOnVisit();
    // A co-payment of the visit's day: no question.
    pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum) VALUES (?, '2017-03-06')", {patient});
    dialogs.message(ui::Answer::Ok, paymentQuestion);
    closeIt();
    EXPECT_TRUE(marked());
    // Resetting the closed flag lets the next press run the checks again.
    w->data()->setValue("CezihKrajPregleda", false);
    pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum) VALUES (?, '2017-03-07')", {patient});
    closeIt();
    EXPECT_TRUE(marked());
    // A child made exempt in the same run is not asked either.
    pelko.exec("DELETE FROM SudjelovanjePacijenata");
    w->data()->setValue("CezihKrajPregleda", false);
    // Born in 2010, the patient becomes exempt with 70 in the same close, and the question is not
    // asked.
    w->data()->setValue("DatRodj", "01.01.10");
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(text("Text8(0)"), "70");
}

TEST_F(CloseVisit, EmptyDateAndTimeTakeNowAndTheDiagnosisComesFromTheFirstLine)
{
    setRow(1, {{"Datum", ""}, {"Vrijeme", ""}, {"Dg", ""}});
    openOnVisit();
    closeIt();
    EXPECT_TRUE(marked());
    EXPECT_EQ(stored(1, "Datum").toString(), "07.03.17");
    EXPECT_EQ(stored(1, "Vrijeme").toString(), "10:00:00");
    EXPECT_EQ(stored(1, "Dg").toString(), "K02.1");
}

TEST_F(CloseVisit, TheConventionPatientIsRemindedOfThePersonalInvoice)
{
    openOnVisit();
    w->ucitpodpac();
    // Category H is set after ucitpodpac loads the patient, and the close shows the
    // personal-invoice reminder before it completes.
    core::state().patientData[core::PatientData::InsuranceCategory] = "H";
    dialogs.message(ui::Answer::Ok,
                    "Pacijent je H kategorija (konvencija) - ne zaboravite mu isprintati osobni račun (kliknite na "
                    "osobni račun pa na Kreiraj novi račun)!");
    closeIt();
    EXPECT_TRUE(marked());
}

TEST_F(CloseVisit, TheCloseAfterTheCaseStatusesRunsWithoutTheButtonsSteps)
{
    openOnVisit();
    // krajposjetenakonslucajeva closes the visit even though the flag is already true, storing -1
    // and writing the line's case.
    w->data()->setValue("CezihKrajPregleda", true);
    w->krajposjetenakonslucajeva();
    EXPECT_TRUE(marked());
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), -1);
    EXPECT_EQ(cases(), 1);
}

}  // namespace
