// The printed specialist referral of the e-referral window: the checks in their
// order, the values drawn where the form's layout puts them, the visit's counters,
// the log row, the state of today's e-referral and the way back from the PDF
// printer. Driven through the menu with scripted dialogs and a recording printer.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/clock.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "referrals/ereferralprint.h"
#include "referrals/referralform.h"
#include "skzuputnfixture.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace referralstest {
namespace {

using testsupport::chooseMenu;
using testsupport::typeInto;

// Kind texts exactly as Combo2 offers them, since choose() selects by text.
const QString kindA1 = "A1 Konzilijarni pregled";
const QString kindA5 = "A5 Konzultacije (uputnica bez osigurane osobe)";
const QString kindB2 = "B2 Ponavljajuće bolničko liječenje";

// Pins the clock, resets hand-over and printer selection, and installs two recording printers with
// index 0 current. It also adds the counters a print raises and fills patient and practice data so
// every check passes once compose() has run.
class PrintEReferral : public SkzUputn {
protected:
    PrintEReferral()
    {
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        print::PrinterHub::instance().install({printer, pdf}, 0);
        // Text5(2) and Text5(3) are created on the main window for counter() to read; as children
        // of main() they are destroyed with it.
        for (int k : {2, 3}) {
            auto* box = new QLineEdit(main());
            box->setObjectName(QString("Text5(%1)").arg(k));
        }
        // K04.0 joins the diagnosis list so the diagnosis check accepts it, while K99.7 stays
        // absent.
        db::Database("Lista.mdb").execScript("INSERT INTO MKBDijagnoze (MKB) VALUES ('K04.0');");
        auto& pd = core::state().patientData;
        pd[core::PatientData::Sex] = "Ž";
        pd[core::PatientData::Mbo] = "123456782";
        pd[core::PatientData::InsuredNumber] = "12345678901";
        pd[core::PatientData::InsuranceCategory] = "AO";
        pd[core::PatientData::InsuranceBasis] = "10001";
        pd[core::PatientData::Oib] = "98765432109";
        pd[core::PatientData::City] = "Rijeka";
        pd[core::PatientData::Street] = "Korzo 5";
        pd[core::PatientData::CoPaymentExempt] = true;
        pd[core::PatientData::ExemptionCode] = "55";
        pd[core::PatientData::ConventionCountry] = "AUT";
        pd[core::PatientData::ConventionNumber] = "X-77";
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeCode] = "026";
        pr[core::PracticeData::OfficeName] = "PU Rijeka";
        pr[core::PracticeData::PracticeCode] = "123456789";
        pr[core::PracticeData::DoctorCode] = "7654321";
        pr[core::PracticeData::Place] = "Opatija";
    }
    ~PrintEReferral() override
    {
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::reset();
    }

    // A complete referral on the open window.
    void compose(const QString& kind = kindA1)
    {
        // Picks Oralna kirurgija in row 1 of DBGrid2, types K04.0, writes the request and picks
        // the kind. Everything else keeps the window's defaults.
        open();
        doubleClickRow("DBGrid2", 1, "Oralna kirurgija");
        typeInto(w(), "Text1(4)", "K04.0");
        w()->ctl<QPlainTextEdit>("Text3")->setPlainText("Ortopantomogram");
        choose("Combo2", kind);
    }
    void printIt() { chooseMenu(w(), "ispisuputn"); }

    QString counter(int k) { return main()->ctl<QLineEdit>("Text5", k)->text(); }
    // Counts every row of Uputnice in Pelko.mdb, where each print is logged.
    int logRows() { return db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Uputnice").toInt(); }
    // The text drawn at the slot's place of the layout; the null text when no text was drawn there.
    QString drawnAt(double x, double y) const
    {
        // The first text op within 0.01 of both coordinates wins.
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.x - x) < 0.01 && std::abs(t.y - y) < 0.01) return t.text;
        return {};
    }
    QStringList drawn() const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts())
            if (!t.text.isEmpty()) out << t.text;
        return out;
    }
    // Today's e-referral of this patient, as the send writes it, and its answer.
    void sent(qint64 id, const QTime& at, const QString& requestId, bool cancelled, bool accepted,
              const QString& activity = "1100000", const QString& diagnosis = "K04.0")
    {
        // Rows are dated today at the given time and belong to this patient. Ids are offset per
        // table (1000 for the diagnosis, 2000 for the queue, 3000 for the cancellation), so one id
        // fills all tables without clashes. An empty requestId leaves the queue row unsent, and
        // the cancellation and acceptance both point at the request id.
        db::Database k("kovradb.mdb");
        k.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, DatumIzdavanja, "
               "MedicinskaDjelatnostUpucivanja, IdentifikacijskiBroj) VALUES (?, ?, ?, ?, '123456782')",
               {id, QString("UPT-%1").arg(id), db::Value(QDateTime(pclock::today(), at)), activity});
        k.exec("INSERT INTO SKZZIBOLUputnica2Dijagnoze (Id, IdUputnice, SifraDijagnoze) VALUES (?, ?, ?)",
               {id + 1000, id, diagnosis});
        k.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
               "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)",
               {id + 2000, id, requestId.isEmpty() ? db::Value() : db::Value(requestId)});
        if (cancelled)
            k.exec("INSERT INTO Storno (Id, IdentifikatorStorna, IdentifikatorPoruke, TipStorniranePoruke) "
                   "VALUES (?, 'S', ?, 'SKZZIBOLUputnica2')",
                   {id + 3000, requestId});
        if (accepted)
            k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')", {requestId});
    }

    std::shared_ptr<print::RecordingPrinter> printer, pdf;
};

TEST(NoteLines, EachCharacterGoesToTheLineItsPrintedWidthReaches)
{
    // Ten millimetres a character: 9 characters stay under 100 mm, 22 under 230, 35 under 360.
    const auto width = [](const QString& s) { return 10.0 * s.size(); };
    const QString note = QString("abcdefghij").repeated(5);
    const QStringList lines = referrals::splitNoteLines(note, width);
    EXPECT_EQ(lines, (QStringList{note.left(9), note.mid(9, 13), note.mid(22, 13), note.mid(35)}));
    // The result always has four entries; short or empty notes leave the rest empty.
    EXPECT_EQ(referrals::splitNoteLines("kratko", width), (QStringList{"kratko", "", "", ""}));
    EXPECT_EQ(referrals::splitNoteLines("", width), (QStringList{"", "", "", ""}));
    // Everything past the last mark goes to line 4, however long.
    EXPECT_EQ(referrals::splitNoteLines(QString(500, u'x'), width)[3].size(), 465);
}

// Calls the value builder directly and compares slots 0 to 120; any slot missing from the expected
// map must be empty.
TEST(EReferralValues, SlotBySlot)
{
    core::PatientData pd;
    pd[1] = QString("HORVAT");
    pd[2] = QString("ANA");
    pd[3] = QDate(1980, 5, 7);
    pd[4] = QString("Ž");
    pd[5] = QString("123456782");
    pd[7] = QString("12345678901");
    pd[10] = QString("AO");
    pd[11] = QString("10001");
    pd[13] = QString("Korzo 5");
    pd[14] = QString("Rijeka");
    pd[21] = false;
    pd[22] = QString("55");
    pd[28] = QString("AUT");
    pd[29] = QString("X-77");
    pd[33] = QString("98765432109");
    core::PracticeData pr;
    pr[core::PracticeData::OfficeCode] = QString("080");
    pr[core::PracticeData::OfficeName] = QString("PU Osijek");
    pr[core::PracticeData::PracticeCode] = QString("123456789");
    pr[core::PracticeData::DoctorCode] = QString("7654321");
    pr[core::PracticeData::Place] = QString("Opatija");

    referrals::EReferralEntries e;
    e.activityCode = "1100000";
    e.activityName = QString(40, u'a');
    e.institutionName = QString(120, u'b');
    e.diagnosis = "K04.0";
    e.diagnosisText = QString(65, u'd') + "X";
    e.request = QString(125, u'r');
    e.registrationKind = "Evid. prij.";
    e.registrationNumber = "EV-1";
    // With kind 8 and this kind text, slot 32 holds 2 followed by the activity code.
    e.kind = 8;
    e.kindText = "C2 Pregled i obrada kroz objedinjeni hitni  bolnički prijem";
    const auto v = referrals::eReferralPrintValues(e, pd, pr, QDate(2024, 3, 15), {"n1", "n2", "n3", "n4"}, "ID-9");
    // sentTo is 40 + 1 + 120 = 161 characters: slot 35 takes the first 70, slot 49 the next 80,
    // and the last 11 are not printed.
    const QString sentTo = e.activityName + " " + e.institutionName;
    // The 66-character diagnosis text puts 65 characters in slot 36 and X in slot 37. The
    // 125-character request fills slots 39 and 40 with 60 each and drops 5. Slot 2 splits the
    // insured number after its third digit, then adds category and basis.
    const std::map<int, QString> expected = {
        {0, "Osijek"},
        {1, "080  PU Osijek"},
        {2, "123 45678901   AO 10001"},
        {3, "98765432109"},
        {4, "ANA HORVAT"},
        {5, "07.05.1980"},
        {6, "Rijeka  Korzo 5"},
        {7, "123456789"},
        {8, "7654321"},
        {9, "AO"},
        {10, "Ž"},
        {15, "AUT"},
        {16, "X-77"},
        {21, "EV-1"},
        {23, "×"},
        {32, "21100000"},
        {35, sentTo.left(70)},
        {49, sentTo.mid(70, 80)},
        {36, QString(65, u'd')},
        {37, "X"},
        {38, "K04.0"},
        {39, QString(60, u'r')},
        {40, QString(60, u'r')},
        {43, "n1"},
        {44, "n2"},
        {45, "n3"},
        {46, "n4"},
        {47, "Opatija"},
        {48, "15.03.2024"},
        {50, "E-UPUTNICA ID(0): ID-9"},
        {51, "123456782"},
    };
    for (int slot = 0; slot <= 120; ++slot) {
        const auto it = expected.find(slot);
        EXPECT_EQ(v[size_t(slot)].toString(), it == expected.end() ? QString() : it->second) << "slot " << slot;
    }

    // The office city by code, the exemption only when exempt, the registration kinds.
    struct Case {
        QString office, city;
    } cities[] = {{"060", "Osijek"}, {"065", "Rijeka"}, {"114", "Zagreb"}, {"004", "Zagreb"}, {"021", "Split"},
                  {"", "Split"}};
    // Slot 0 follows the office code: 060 gives Osijek, 065 Rijeka, 114 and 004 Zagreb, and 021
    // and an empty code Split.
    for (const Case& c : cities) {
        pr[core::PracticeData::OfficeCode] = c.office;
        EXPECT_EQ(referrals::eReferralPrintValues(e, pd, pr, {}, {}, {})[0].toString(), c.city) << c.office.toStdString();
    }
    // Slot 13 shows pd[22] only while pd[21] is true; it stayed empty above.
    pd[21] = true;
    EXPECT_EQ(referrals::eReferralPrintValues(e, pd, pr, {}, {}, {})[13].toString(), "55");
    struct Registration {
        QString kind;
        int mark, number;
    } registrations[] = {{"OR", 23, 25}, {"PB", 24, 25}, {"Prometna", 17, 19}, {"Tučnjava", 17, 19}};
    // OR marks slot 23 and PB slot 24, each with the number in 25; Prometna and Tučnjava mark 17
    // with the number in 19. Evid. prij. above marked 23 with the number in 21, and an empty kind
    // leaves all six slots empty.
    for (const Registration& r : registrations) {
        e.registrationKind = r.kind;
        const auto rv = referrals::eReferralPrintValues(e, pd, pr, {}, {}, {});
        EXPECT_EQ(rv[size_t(r.mark)].toString(), "×") << r.kind.toStdString();
        EXPECT_EQ(rv[size_t(r.number)].toString(), "EV-1") << r.kind.toStdString();
    }
    e.registrationKind.clear();
    for (int slot : {17, 19, 21, 23, 24, 25})
        EXPECT_EQ(referrals::eReferralPrintValues(e, pd, pr, {}, {}, {})[size_t(slot)].toString(), "");
}

// The order: activity length, missing diagnosis, diagnosis not listed, missing kind, missing sex,
// no procedures or request, malformed target specialist code, then the check-digit question for
// the recommending specialist.
TEST_F(PrintEReferral, ChecksStopInTheirOrderWithTheirMessages)
{
    open();
    // A six-digit activity is refused before the empty diagnosis is looked at.
    typeInto(w(), "Text1(0)", "110000");
    dialogs.message(ui::Answer::Ok, "Neispravna šifra djelatnosti!");
    printIt();
    typeInto(w(), "Text1(0)", "1100000");
    dialogs.message(ui::Answer::Ok, "Molim upišite dijagnozu!");
    printIt();
    typeInto(w(), "Text1(4)", "K99.7");
    dialogs.message(ui::Answer::Ok, "Dijagnoza K99.7 nije pronađena u MKB. Molim ispravite!");
    printIt();
    typeInto(w(), "Text1(4)", "K04.0");
    dialogs.message(ui::Answer::Ok, "Molim odaberite vrstu uputnice!");
    printIt();
    choose("Combo2", kindA1);
    core::state().patientData[core::PatientData::Sex] = "";
    dialogs.message(ui::Answer::Ok, "Molim u općima podacima pacijenta (F4) upišite spol pacijenta!");
    printIt();
    core::state().patientData[core::PatientData::Sex] = "M";
    dialogs.message(ui::Answer::Ok, "Molim izaberite postupke ili upišite tekst u polje Molim traži se!");
    printIt();
    // The six-digit Text1(7) is reached only once the request text is filled.
    typeInto(w(), "Text1(7)", "123456");
    w()->ctl<QPlainTextEdit>("Text3")->setPlainText("OPG");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana šifra specijalista kojem se upućuje. Molim ispravite!");
    printIt();
    // A wrong check digit asks; Cancel stops, OK prints.
    typeInto(w(), "Text1(7)", "1234565");
    typeInto(w(), "Text1(8)", "1234567");
    const QString question = "Neispravna šifra specijalista koji preporučuje (kontrolna znamenka ne odgovara "
                             "algoritmu) . Želite li ipak nastaviti?";
    // Cancel on the question prints nothing, raises no counter and logs no row; OK then prints
    // once.
    dialogs.message(ui::Answer::Cancel, question);
    printIt();
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(counter(2), "");
    EXPECT_EQ(logRows(), 0);
    dialogs.message(ui::Answer::Ok, question);
    printIt();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(dialogs.shown().back().title, "Neispravna šifra specijalista");
}

// The Pisa5er.txt marker selects A5 and its absence A4; on both, the same values must land in the
// same slots.
TEST_F(PrintEReferral, EveryValueIsDrawnWhereTheLayoutPutsItOnA5AndA4)
{
    compose();
    typeInto(w(), "Text1(6)", "Bol u donjoj čeljusti");
    choose("Combo1(3)", "PB");
    typeInto(w(), "Text10", "PB-123");
    sent(5, QTime(8, 0), "REQ-5", false, true);
    struct Paper {
        bool marker;
        int size;
    } papers[] = {{true, print::paperA5}, {false, print::paperA4}};
    for (const Paper& p : papers) {
        if (p.marker)
            folder.write("Pisa5er.txt", "");
        else
            QFile::remove("Pisa5er.txt");
        printer->clear();
        printIt();
        EXPECT_EQ(print::handOver().printDocumentName, "UpE");
        EXPECT_EQ(printer->paperSize(), p.size);
        // Each value read back at the place its layout row gives.
        db::Database lista("Lista.mdb");
        // Rows with A1 91 give x in A2, y in A3, font size in A6 and slot in A7; each slot's text
        // is read at its row's position.
        const auto rows = lista.rows("SELECT A2, A3, A6, A7 FROM UpE WHERE A1 = 91");
        ASSERT_FALSE(rows.empty());
        std::map<int, QString> at;
        for (const auto& r : rows) at[r[3].toInt()] = drawnAt(r[0].toDouble(), r[1].toDouble());
        EXPECT_EQ(at[0], "Rijeka");
        EXPECT_EQ(at[1], "026  PU Rijeka");
        EXPECT_EQ(at[2], "123 45678901   AO 10001");
        EXPECT_EQ(at[4], "ANA HORVAT");
        EXPECT_EQ(at[13], "55");
        EXPECT_EQ(at[24], "×");
        EXPECT_EQ(at[25], "PB-123");
        // The kind's digit 1 comes before the activity code.
        EXPECT_EQ(at[28], "11100000");
        EXPECT_EQ(at[30], "");
        // Ends in a space because the institution name is empty.
        EXPECT_EQ(at[35], "Oralna kirurgija ");
        EXPECT_EQ(at[37], "Pulpitis");
        EXPECT_EQ(at[38], "K04.0");
        EXPECT_EQ(at[39], "Ortopantomogram");
        EXPECT_EQ(at[43], "Bol u donjoj čeljusti");
        EXPECT_EQ(at[47], "Opatija");
        EXPECT_EQ(at[48], "15.03.2024");
        // The identifier comes from the accepted e-referral added by sent(5, ...).
        EXPECT_EQ(at[50], "E-UPUTNICA ID(0): UPT-5");
        EXPECT_EQ(at[51], "123456782");
        // Each in the form's font at its row's size.
        for (const print::TextOp& t : printer->texts()) {
            EXPECT_EQ(t.font.name, "Times New Roman CE");
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                return std::abs(r[0].toDouble() - t.x) < 0.01 && std::abs(r[1].toDouble() - t.y) < 0.01;
            });
            ASSERT_NE(row, rows.end()) << t.text.toStdString();
            EXPECT_EQ(t.font.size, (*row)[2].toDouble()) << t.text.toStdString();
        }
    }
    EXPECT_EQ(printer->documentNames(), QStringList{"UpE"});
}

TEST_F(PrintEReferral, TheCounterOfTheKindRisesWithEachPrintAndTheLogKeepsOneRow)
{
    // Kind A5 raises Text5(2) from 3 to 4 on the first print and to 5 on the second, while
    // Text5(3) stays empty.
    compose(kindA5);
    main()->ctl<QLineEdit>("Text5", 2)->setText("3");
    printIt();
    // The kind's digit comes before the activity code: 5 at (16, 60) here, and 2 at (51, 60) for
    // B2 below.
    EXPECT_EQ(drawnAt(16, 60), "51100000");
    printIt();
    EXPECT_EQ(counter(2), "5");
    EXPECT_EQ(counter(3), "");
    EXPECT_EQ(logRows(), 1);
    const auto row = db::Database("Pelko.mdb").rows("SELECT SifraDjel, Dg, VrUp, Oznaka FROM Uputnice").front();
    EXPECT_EQ(row[0].toString(), "1100000");
    EXPECT_EQ(row[2].toInt(), 10);
    EXPECT_EQ(row[3].toInt(), 1);

    // B2 raises Text5(3) from empty to 1 and leaves Text5(2) at 5.
    choose("Combo2", kindB2);
    printIt();
    EXPECT_EQ(counter(3), "1");
    EXPECT_EQ(counter(2), "5");
    EXPECT_EQ(drawnAt(51, 60), "21100000");
}

TEST_F(PrintEReferral, LongTextsAreCutWhereTheFormEnds)
{
    compose();
    // 130 characters: 60 a's, 60 b's and 10 c's. Only two lines of 60 are printed, so the c's are
    // lost.
    const QString request = QString(60, u'a') + QString(60, u'b') + QString(10, u'c');
    w()->ctl<QPlainTextEdit>("Text3")->setPlainText(request);
    // Up to 65 characters go to the lower line at (28, 89) with the upper one empty. A 66th
    // character moves the first 65 up to (28, 84) and leaves the rest below.
    typeInto(w(), "Text1(5)", QString(65, u'g'));
    // A registration kind without its number prints neither the mark nor a number.
    choose("Combo1(3)", "OR");
    printIt();
    EXPECT_FALSE(drawn().contains("×"));
    EXPECT_EQ(drawnAt(10, 98), QString(60, u'a'));
    EXPECT_EQ(drawnAt(10, 103), QString(60, u'b'));
    EXPECT_FALSE(drawn().join("").contains("c"));
    EXPECT_EQ(drawnAt(28, 84), "");
    EXPECT_EQ(drawnAt(28, 89), QString(65, u'g'));
    printer->clear();
    typeInto(w(), "Text1(5)", QString(65, u'h') + "Z");
    printIt();
    EXPECT_EQ(drawnAt(28, 84), QString(65, u'h'));
    EXPECT_EQ(drawnAt(28, 89), "Z");
}

// Referrals 1 and 2 differ in activity or diagnosis and are ignored, though both are cancelled and
// dated today.
TEST_F(PrintEReferral, TheLatestOfTodaysEReferralsDecides)
{
    compose();
    // Yesterday's and other activities' e-referrals do not count.
    sent(1, QTime(9, 0), "REQ-1", true, false, "2200000");
    sent(2, QTime(9, 5), "REQ-2", true, false, "1100000", "K02.1");
    // Sent, no answer yet: printed, with no identifier.
    sent(3, QTime(8, 0), "", false, false);
    // Only referral 3 matches, and it has no request id, so the print goes ahead with an empty
    // identifier slot.
    printIt();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(drawnAt(10, 160), "");

    // A later one cancelled: refused, though the earlier one is not.
    sent(4, QTime(9, 30), "REQ-4", true, true);
    dialogs.message(ui::Answer::Ok, "Ova uputnica je stornirana i ne možete je isprintati!");
    printIt();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(counter(2), "1");

    // Only the earlier one cancelled: printed, naming the latest accepted one.
    db::Database k("kovradb.mdb");
    k.exec("DELETE FROM Storno");
    k.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (77, 'REQ-3')");
    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'REQ-3' WHERE IdentifikatorPoruke = 3");
    k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES ('REQ-3', 'Accepted')");
    sent(5, QTime(9, 45), "REQ-5", false, false);
    printer->clear();
    printIt();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(drawnAt(10, 160), "E-UPUTNICA ID(0): UPT-4");
    EXPECT_EQ(counter(2), "2");
}

TEST_F(PrintEReferral, AFailedPrintCountsNothing)
{
    compose();
    // Without the UpE template the print stops with a message, and neither the counter nor the log
    // changes.
    db::Database("Lista.mdb").exec("DROP TABLE UpE");
    dialogs.message(ui::Answer::Ok, "Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"UpE\".");
    printIt();
    EXPECT_EQ(counter(2), "");
    EXPECT_EQ(logRows(), 0);
}

TEST_F(PrintEReferral, APdfPrintReturnsToThePrinterCurrentBefore)
{
    // A switch reader answering true sends the print to the PDF printer; it is cleared right
    // after.
    print::setPdfSwitchReader([] { return true; });
    compose();
    printIt();
    print::setPdfSwitchReader({});
    EXPECT_EQ(pdf->documentsEnded(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    // The recording printer is current again after the PDF print, and the counter was still
    // raised.
    EXPECT_EQ(&print::currentPrinter(), printer.get());
    EXPECT_EQ(counter(2), "1");
}

TEST_F(PrintEReferral, TheBuiltInPdfPrinterWritesTheForm)
{
    // A real PDF printer writing to uputnica.pdf without showing it. The file must exceed 1000
    // bytes, and the previous printer must be current afterwards.
    auto builtIn = std::make_shared<print::PdfPrinter>();
    builtIn->setOutputFile("uputnica.pdf");
    builtIn->setShowWhenDone(false);
    print::PrinterHub::instance().install({printer, builtIn}, 0);
    print::setPdfSwitchReader([] { return true; });
    compose();
    printIt();
    print::setPdfSwitchReader({});
    EXPECT_GT(QFileInfo("uputnica.pdf").size(), 1000);
    EXPECT_EQ(&print::currentPrinter(), printer.get());
}

}  // namespace
}  // namespace referralstest
