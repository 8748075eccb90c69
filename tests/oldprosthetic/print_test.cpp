// Printing an old prosthetic invoice through Command1: the checks in their order,
// the copies asked for, the insurer record of the invoice and its items, the printed
// form with its item lines, and the record emptied by a change after printing.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "oldprosthetic/printrecord.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "protracfixture.h"

#include <cmath>

namespace oldprosthetictest {
namespace {

using testsupport::press;
using testsupport::typeInto;
using Row = std::vector<db::Value>;

// Fixture with one recording printer as the current printer, the practice data an invoice needs,
// and one patient with both an MBO and an insured-person number, category AO.
class PrintTest : public ProtracTest {
protected:
    PrintTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::PracticeName] = "Ordinacija dentalne medicine dr. Ana Demo, specijalist protetike";
        p[6] = "2050000";
        p[core::PracticeData::DoctorCode] = "1234567";
        core::state().customisationData[29] = "1";
        pelko.exec("INSERT INTO Popis (Prezime, Ime, MB, JMBG, BrojOsigOsobe, KatOsig, Ulica, Grad) "
                   "VALUES ('KOVAČ', 'ANA', '123456789', '0102980330012', '12345678901', 'AO', 'Ilica 5', 'Zagreb')");
        patient = pelko.lastInsertRowId();
    }
    ~PrintTest() override
    {
        // Removes the recording printer so no later test prints into it.
        print::PrinterHub::instance().reset();
        print::resetHandOver();
    }

    // An invoice that passes every check, with one work.
    qint64 printable(const QString& code = "G001")
    {
        // Billing, start and end dates are in order (start, then end no later than billing), with
        // a split approval and valid diagnosis, so every check passes.
        const qint64 id = invoice(2012, 7);
        pelko.exec("UPDATE ProtRacuni SET Datum = '20.05.12', DatumOd = '05.05.12', DatumDo = '20.05.12', "
                   "BrojPotvrde = '083/12345678', Dg = 'K08.1', Isp = '041', Kat = 'AO', IDPac = ?, "
                   "PredbrojRac = 'PR' WHERE ID = ?",
                   {patient, id});
        // An empty code leaves the invoice without items, the first thing the checks refuse.
        if (!code.isEmpty())
            item(id, code);
        return id;
    }
    // Command1 with the answers to the copy questions ("" is Cancel).
    void printCopies(const QString& basic, const std::optional<QString>& supplementary = std::nullopt)
    {
        // The basic copies question always comes. The supplementary one comes only for a
        // supplementary invoice. Answering "" cancels that copy set.
        dialogs.input(basic, "Koliko kopija računa za osnovno osiguranje želite ispisati?");
        if (supplementary)
            dialogs.input(*supplementary, "Koliko kopija računa za dopunsko osiguranje želite ispisati?");
        press(w, "Command1");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Column indexes are positions in SELECT *. The tests read the insurer record at its own
    // numbers, for example 31 and 45.
    Row header(qint64 id) { return pelko.rows("SELECT * FROM ProtRacuni WHERE ID = ?", {id}).front(); }
    QString h(qint64 id, int column) { return header(id)[size_t(column)].toString(); }
    Row itemRow(qint64 id, const QString& code)
    {
        return pelko.rows("SELECT * FROM ProtRacuni2 WHERE IDRac = ? AND Sifra = ?", {id, code}).front();
    }
    // The texts drawn at that height of the page, left to right as drawn.
    QStringList drawnAt(double y) const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.y - y) < 0.01)
                out << t.text;
        return out;
    }

    std::shared_ptr<print::RecordingPrinter> printer;
    qint64 patient = 0;
};

TEST_F(PrintTest, TheChecksStopAtTheFirstFailureAndSaveNothing)
{
    // No items stops first, whatever else is wrong.
    const qint64 bare = printable("");
    // This invoice has no items and also a wrong number, date, approval and diagnosis. Selecting
    // it must still give the items refusal first.
    pelko.exec("UPDATE ProtRacuni SET Broj = 1, Datum = 'x', BrojPotvrde = '1', Dg = '' WHERE ID = ?", {bare});
    const qint64 id = printable();
    const Row base = header(id);
    open();
    w->DBGrid1->clickCell(0, 1);
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite protetske postupke!");
    press(w, "Command1");
    w->DBGrid1->clickCell(1, 1);
    ASSERT_EQ(currentId(), id);
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> boxes;
        // 1 ticks the exemption column and 2 the supplementary column. Both are stored as -1, the
        // value a ticked box saves.
        std::vector<int> ticked;  // Check1 indexes ticked (stored so)
        const char* refusal;      // nullptr: every check passes
        std::vector<std::pair<int, const char*>> shown;  // boxes after the click
    };
    const char* datumMsg = "Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)";
    const char* approvalMsg = "Neispravno upisan br. potvrde za pomagalo mora biti u formatu 000/00000000 (npr. "
                              "083/12345678) ili 14 brojeva s potvrde.";
    const char* lengthMsg = "Broj dopunskog osiguranja mora imati 8 znamenki (npr. 05859653)";
    // The boxes by index: 0 billing, 1 start and 2 end date, 3 approval, 6 supplementary number, 7
    // diagnosis, 9 category, 10 and 11 convention, 12 country, 19 exemption code.
    const Case cases[] = {
        {"valid", {}, {}, nullptr, {}},
        {"same-day dates", {{0, "20.05.12"}, {1, "20.05.12"}, {2, "20.05.12"}}, {}, nullptr, {}},
        {"billing date shape", {{0, "2.05.12"}}, {}, datumMsg, {}},
        {"no calendar date", {{0, "31.02.12"}}, {}, datumMsg, {}},
        {"start date", {{1, "05-05-12"}}, {}, "Neispravno upisan Datum početka liječenja. Mora biti u formatu "
                                                "dd.mm.gg npr(19.12.08)", {}},
        {"end date", {{2, "32.05.12"}}, {}, "Neispravno upisan Datum završetka liječenja. Mora biti u formatu "
                                              "dd.mm.gg npr(19.12.08)", {}},
        {"start after end", {{1, "21.05.12"}}, {}, "Datum završetka liječenja mora biti veći od datuma početka "
                                                     "liječenja!", {}},
        {"end after billing", {{2, "21.05.12"}}, {}, "Datum obračuna ne smije biti manji od datuma završetka "
                                                       "liječenja!", {}},
        {"approval with one digit", {{3, "083/1"}}, {}, nullptr, {}},
        {"approval of 14 digits", {{3, "12345678901234"}}, {}, nullptr, {}},
        {"approval of 13 digits", {{3, "1234567890123"}}, {}, approvalMsg, {}},
        {"two digits before the slash", {{3, "08/12345678"}}, {}, approvalMsg, {}},
        {"a hyphen", {{3, "083-12345678"}}, {}, approvalMsg, {}},
        {"seven digits gain a zero", {{6, "1234567"}}, {2}, nullptr, {{6, "01234567"}}},
        {"a short number typed with blanks", {{6, " 1234567 "}}, {2}, nullptr, {{6, "01234567"}}},
        {"nine digits", {{6, "123456789"}}, {2}, lengthMsg, {}},
        {"nineteen digits stay whole", {{6, "1234567890123456789"}}, {2}, lengthMsg, {{6, "1234567890123456789"}}},
        {"diagnosis in lower case", {{7, "k02.1"}}, {}, nullptr, {{7, "K02.1"}}},
        {"two decimals", {{7, "K02.12"}}, {}, "Neispravno upisana Šifra dg.!", {}},
        {"country in lower case", {{9, "H"}, {10, "123"}, {11, "8"}, {12, "svn"}}, {}, nullptr, {{12, "SVN"}}},
        {"two-letter country", {{9, "H"}, {10, "123"}, {11, "8"}, {12, "sv"}}, {}, "Neispravno upisana šifra "
                                                                                     "države!", {{12, "SV"}}},
        {"exempt without code", {}, {1}, "Za pacijente oslobođene sudjelovanja mora biti upisana šifra "
                                         "oslobađanja!", {}},
        {"code without exemption", {{19, "70"}}, {}, "Pacijenti koji nisu oslobođeni sudjelovanja ne smiju imati "
                                                     "upisanu šifru oslobađanja!", {}},
        {"supplementary without number", {}, {2}, "Za pacijente s dopunskim osiguranjem mora biti upisan broj "
                                                  "dopunskog osiguranja!", {}},
        {"number without supplementary", {{6, "12345678"}}, {}, "Pacijenti koji nema dopunsko osiguranje ne smije "
                                                               "imati upisan broj dopunskog osiguranja!", {}},
        {"exempt and supplementary", {{6, "12345678"}, {19, "70"}}, {1, 2}, "Pacijent ne može istovremeno biti "
                                                                          "oslobođen i imati dopunsko osiguranje!", {}},
        {"h needs the convention", {{9, "h"}}, {}, "Pacijenti s kategorijom osiguranja H moraju imati upisane "
                                                   "podatke za konvenciju!", {{9, "H"}}},
        {"convention without H", {{11, "8"}}, {}, "Pacijent koji nema kategoriju osiguranja H ne smije imati "
                                                  "upisane podatke za konvenciju!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the valid invoice.
        w->Data1->cancelChanges();
        QStringList sets;
        db::Params values;
        // Column 0 is ID, so writing back columns 1 onward restores the valid invoice whatever the
        // previous case changed.
        for (int i = 1; i < int(base.size()); ++i) {
            sets << db::quoteName(w->Data1->fieldName(i)) + " = ?";
            values.push_back(base[size_t(i)]);
        }
        values.push_back(id);
        pelko.exec("UPDATE ProtRacuni SET " + sets.join(", ") + " WHERE ID = ?", values);
        for (int index : c.ticked)
            pelko.exec(QString("UPDATE ProtRacuni SET %1 = -1 WHERE ID = ?").arg(index == 1 ? "OslSudj" : "Dopunsko"),
                       {id});
        // The form has to reload and find the row again, or it would still show the previous
        // case's values.
        w->Data1->refresh();
        w->Data1->findFirst("ID = ?", {id});
        const Row before = header(id);
        for (const auto& [index, text] : c.boxes)
            typeInto(w, QString("Text1(%1)").arg(index), QString::fromUtf8(text));
        if (c.refusal) {
            dialogs.message(ui::Answer::Ok, QString::fromUtf8(c.refusal));
            press(w, "Command1");
        } else {
            // With no refusal, every copy is cancelled, so a passing check prints nothing. The
            // supplementary question is answered only when supplementary alone is ticked.
            printCopies("", c.ticked == std::vector<int>{2} ? std::optional<QString>("") : std::nullopt);
        }
        // Normalisation shows in the box even when the print is refused: h becomes H, svn becomes
        // SVN, and nineteen digits stay whole.
        for (const auto& [index, text] : c.shown)
            EXPECT_EQ(box(index), QString::fromUtf8(text));
        EXPECT_EQ(printer->documentsEnded(), 0);
        // A refused print must leave every stored column as it was before the typing.
        if (c.refusal) {
            const Row now = header(id);
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(now[i].toString(), before[i].toString()) << "column " << i;
        }
    }
    // The approval refusal moves the focus to its box.
    w->Data1->cancelChanges();
    // One digit in the approval fails its check. The refusal must put focus on the approval box
    // even though focus was elsewhere.
    typeInto(w, "Text1(3)", "1");
    testsupport::focus(w, "Text1(0)");
    dialogs.message(ui::Answer::Ok, QString::fromUtf8(approvalMsg));
    press(w, "Command1");
    EXPECT_EQ(w->focusWidget(), w->ctl("Text1(3)"));
}

TEST_F(PrintTest, CopiesFollowTheTwoQuestionsEachItsOwnJob)
{
    const qint64 id = printable();
    open();
    // With no supplementary insurance, only the basic question is asked, offering 1 by default.
    printCopies("3");  // not supplementary: no second question
    EXPECT_EQ(printer->documentNames(), QStringList(3, "ProtetskiRacunOsnovno"));
    EXPECT_EQ(dialogs.shown().front().defaultText, "1");

    pelko.exec("UPDATE ProtRacuni SET Dopunsko = -1, BrojDopunskog = '12345678' WHERE ID = ?", {id});
    w->Data1->refresh();
    printer->clear();
    // Three basic copies are printed and the cancelled supplementary set adds none.
    printCopies("3", "");
    EXPECT_EQ(printer->documentNames(), QStringList(3, "ProtetskiRacunOsnovno"));
    printer->clear();
    // "2 kopije" is read as 2, and only supplementary copies are printed.
    printCopies("", "2 kopije");
    EXPECT_EQ(printer->documentNames(), QStringList(2, "ProtetskiRacunDopunsko"));
}

TEST_F(PrintTest, TheRecordOfTheInvoiceAndItsItems)
{
    const qint64 id = printable();
    open();
    printCopies("1");
    const Row r = header(id);
    auto t = [&r](int c) { return r[size_t(c)].toString(); };
    // Column 27 is the printed flag.
    EXPECT_TRUE(r[27].toBool());
    EXPECT_EQ(t(31), "10");
    EXPECT_EQ(t(32), "123456789");
    // The practice name is cut to 45 characters.
    EXPECT_EQ(t(33), QString("Ordinacija dentalne medicine dr. Ana Demo, specijalist protetike").left(45));
    EXPECT_EQ(t(34), "PR10007");
    EXPECT_EQ(t(35), "");
    // Two-digit years in the invoice are written with four digits.
    EXPECT_EQ(t(36), "20.05.2012");
    EXPECT_EQ(t(37), "00");
    EXPECT_EQ(t(38), "PR10007");
    EXPECT_EQ(t(39), "2050000");
    EXPECT_EQ(t(40), "1234567");
    EXPECT_EQ(t(43), "05.05.2012");
    EXPECT_EQ(t(44), "20.05.2012");
    // The split approval goes to 45 and 46, and the 14-digit column 74 stays empty.
    EXPECT_EQ((QStringList{t(45), t(46), t(74)}), (QStringList{"083", "12345678", ""}));
    EXPECT_EQ(t(50), "");
    EXPECT_EQ(t(51), "D");
    EXPECT_EQ((QStringList{t(69), t(53), t(54)}), (QStringList{"123456789", "", ""}));
    EXPECT_EQ((QStringList{t(56), t(57)}), (QStringList{"KOVAČ", "ANA"}));
    EXPECT_EQ(t(63), "K08.1");
    // These match the plain case of the amounts test: co-payment 1000, supplementary 0, capitation
    // 2285.71, total 4200.
    EXPECT_EQ((QStringList{t(64), t(65), t(66), t(68)}), (QStringList{"1000.00", "0.00", "2285.71", "4200.00"}));
    EXPECT_EQ((QStringList{t(70), t(71), t(72), t(73)}), (QStringList{"A6900018", "", "Ilica 5 Zagreb", "P035"}));
    // A printed invoice is locked.
    EXPECT_FALSE(w->invoiceEditable());
    QStringList items;
    for (const db::Value& v : itemRow(id, "G001"))
        items << v.toString();
    // From column 4 on, the item row holds the doctor part (with G011), the technician part and
    // the material part. Each part carries its code, quantity, price and named text.
    EXPECT_EQ(items.mid(4), (QStringList{"G011", "G001", "1.00", "3.00", "1000.00", "Dr - Totalna proteza DEMO", "P035",
                                         "P001", "1.00", "2.00", "500.00", "Tehn - Totalna proteza DEMO", "P035", "M",
                                         "G001", "1.00", "200.00", "Mat - Totalna proteza DEMO"}));

    // Only an insured-person number: 53 and 54; the approval in its 14-digit form;
    // category H with the register's H: 50 and 59 to 61; supplementary: 35 and 71.
    pelko.exec("UPDATE Popis SET MB = '12345', KatOsig = 'H' WHERE ID = ?", {patient});
    pelko.exec("UPDATE ProtRacuni SET BrojPotvrde = '12345678901234', Kat = 'H', BrojKonvencije = 'EU1', "
               "IndikatorKonvencije = '3', DrzavaKonvencije = 'SVN', Dopunsko = -1, BrojDopunskog = '12345678' "
               "WHERE ID = ?",
               {id});
    w->Data1->refresh();
    printCopies("1", "");
    EXPECT_EQ((QStringList{h(id, 69), h(id, 53), h(id, 54)}), (QStringList{"", "123", "45678901"}));
    EXPECT_EQ((QStringList{h(id, 45), h(id, 46), h(id, 74)}), (QStringList{"", "", "12345678901234"}));
    EXPECT_EQ((QStringList{h(id, 50), h(id, 59), h(id, 60), h(id, 61)}), (QStringList{"H", "SVN", "EU1", "3"}));
    // Supplementary adds PR20007 in 35, the number in 55 and its own code in 71.
    EXPECT_EQ((QStringList{h(id, 35), h(id, 55), h(id, 71)}), (QStringList{"PR20007", "12345678", "A6900737"}));

    // Corrected MBO, supplementary insurance and convention removed: a reprint
    // leaves nothing of the earlier print.
    pelko.exec("UPDATE Popis SET MB = '987654321', KatOsig = 'AO' WHERE ID = ?", {patient});
    pelko.exec("UPDATE ProtRacuni SET Kat = 'AO', BrojKonvencije = '', IndikatorKonvencije = '', "
               "DrzavaKonvencije = '', Dopunsko = 0, BrojDopunskog = '' WHERE ID = ?",
               {id});
    w->Data1->refresh();
    printCopies("1");
    EXPECT_EQ((QStringList{h(id, 69), h(id, 53), h(id, 54)}), (QStringList{"987654321", "", ""}));
    EXPECT_EQ((QStringList{h(id, 50), h(id, 59), h(id, 35), h(id, 71)}), (QStringList{"", "", "", ""}));
}

TEST_F(PrintTest, TheBillingAndServiceCodes)
{
    struct Case {
        bool exempt, over65;
        const char* exemptionCode;
        const char* indicator;
        const char* doctor;
        const char* service;
    };
    // Each row gives exemption, over-65, exemption code and convention indicator, with the doctor
    // billing code and service code expected. With indicator 8, the doctor code equals the service
    // code.
    const Case cases[] = {
        {false, false, "", "", "G011", "P035"},  {false, true, "", "", "G011", "P036"},
        {true, true, "61", "", "G009", "P024"},  {true, false, "61", "", "G004", "P024"},
        {true, true, "70", "", "G001", "P024"},  {true, true, "56", "", "G004", "P024"},
        {true, true, "70", "8", "P024", "P024"}, {false, true, "", "8", "P036", "P036"},
    };
    for (const Case& c : cases) {
        oldprosthetic::OldPrintFields f;
        f.exempt = c.exempt;
        f.over65 = c.over65;
        f.exemptionCode = c.exemptionCode;
        f.conventionIndicator = c.indicator;
        EXPECT_EQ(oldprosthetic::doctorBillingCode(f), c.doctor);
        EXPECT_EQ(invoices::kindCode(f), c.service);
    }
}

TEST_F(PrintTest, TheFormsSlotsDifferOnlyInTheCopysNumber)
{
    oldprosthetic::OldPrintFields f;
    f.datum = "20.05.12";
    f.datumOd = "05.05.12";
    f.datumDo = "19.05.12";
    f.supplementary = true;
    oldprosthetic::OldPrintInvoice inv;
    inv.number = 7;
    inv.prefix = "PR";
    inv.total = 1234.5;
    invoices::PrintPatient p;
    p.mbo = "123456789";
    const invoices::ColumnValues header = oldprosthetic::oldInsurerColumns(f, inv, p, core::state().practiceData);
    const auto basic = oldprosthetic::oldPrintValues("ProtetskiRacunOsnovno", header, f, inv, p, "", core::state().practiceData);
    const auto extra = oldprosthetic::oldPrintValues("ProtetskiRacunDopunsko", header, f, inv, p, "", core::state().practiceData);
    // Only slot 7 differs between the copies: "00   " plus PR1 for basic or PR2 for supplementary,
    // then the number.
    EXPECT_EQ(basic.at(7), "00   PR10007");
    EXPECT_EQ(extra.at(7), "00   PR20007");
    // Form dates have no dots and a four-digit year.
    EXPECT_EQ((QStringList{basic.at(11), basic.at(13), basic.at(14), basic.at(35)}),
              (QStringList{"20052012", "05052012", "19052012", "20052012"}));
    // The total uses a decimal comma with thousands grouped.
    EXPECT_EQ(basic.at(40), "1.234,50");
    EXPECT_EQ(basic.at(32), "×");
    // Every other slot filled on the basic form must match the supplementary form.
    for (int slot = 0; slot <= 46; ++slot)
        if (slot != 7 && basic.count(slot)) {
            EXPECT_EQ(basic.at(slot), extra.at(slot)) << slot;
        }
}

TEST_F(PrintTest, ItemLinesUnderTheFormAndOnANewPageWhenTheyRunOver)
{
    // T12 has 12 doctor points, no technician points and material 1000.5.
    pelko.exec("INSERT INTO ProtRad (Sifra, Naziv, Sifra2, BodDr, BodTehn, Materijal) "
               "VALUES ('T12', 'Test', 'P12', 12, 0, 1000.5)");
    const qint64 id = printable("T12");
    // Point value 7.5 and quantity 2 give the doctor amount 12 × 7.5 × 2 = 180.00.
    pelko.exec("UPDATE ProtRacuni SET VrBodaDr = 7.5 WHERE ID = ?", {id});
    pelko.exec("UPDATE ProtRacuni2 SET Kol = 2 WHERE IDRac = ?", {id});
    open();
    printCopies("1");
    // Doctor, technician and material lines from 134 mm.
    const QStringList doctor = drawnAt(134);
    EXPECT_EQ(doctor, (QStringList{"20.05.12", "T12  Dr - Test", " 2 ", "G011", "12.00", "7.50", "180.00"}));
    for (const print::TextOp& t : printer->texts())
        if (t.text == "180.00") {
            // Amounts are right-aligned so they end at 191 mm.
            EXPECT_NEAR(t.x + printer->textWidth("180.00"), 191, 0.3);
        }
    // The material line: its price 1000.5 and its amount, a decimal point and no grouping.
    QStringList texts;
    for (const print::TextOp& t : printer->texts())
        texts << t.text;
    // Material 1000.5 × 2 gives 2001.00, written with a decimal point and no grouping.
    EXPECT_TRUE(texts.contains("1000.50"));
    EXPECT_TRUE(texts.contains("2001.00"));

    // 40 items: 120 lines run past the page's end onto a second page from 20 mm.
    for (int i = 0; i < 39; ++i)
        item(id, "G009");
    w->Data1->refresh();
    printer->clear();
    printCopies("1");
    int lastPage = 1;
    bool topOfSecond = false;
    for (const auto& op : printer->ops()) {
        lastPage = std::max(lastPage, op.page);
        if (op.page == 2 && op.kind == print::RecordedOp::Kind::Text && std::abs(op.text.y - 20) < 0.01)
            topOfSecond = true;
    }
    EXPECT_GE(lastPage, 2);
    EXPECT_TRUE(topOfSecond);
    for (const print::TextOp& t : printer->texts())
        EXPECT_LE(t.y, 275.0) << qPrintable(t.text);
}

TEST_F(PrintTest, APatientWhoCannotBeBilledIsToldOncePerCopyAndNothingIsWritten)
{
    // With neither MBO nor insured-person number, each of the two copies tells once. The printed
    // flag stays unset and nothing is printed.
    const qint64 id = printable();
    pelko.exec("UPDATE Popis SET MB = '', BrojOsigOsobe = '' WHERE ID = ?", {patient});
    open();
    const QString told = "Neispravno upisan MBO (matični broj osiguranika) ili broj osigurane osobe. Jedan od ta dva "
                         "podatka je obvezan. Molim kliknite na Opći podaci pacijenta i ispravite!";
    dialogs.input("2");
    dialogs.message(ui::Answer::Ok, told);
    dialogs.message(ui::Answer::Ok, told);
    press(w, "Command1");
    EXPECT_FALSE(header(id)[27].toBool());
    EXPECT_EQ(printer->documentsEnded(), 0);

    // An unknown patient stops the print with one message, and the record column 31 stays empty.
    pelko.exec("UPDATE ProtRacuni SET IDPac = 9999 WHERE ID = ?", {id});
    w->Data1->refresh();
    dialogs.input("1");
    dialogs.message(ui::Answer::Ok, "Pacijent ovog računa ne postoji u popisu pacijenata. Račun nije isprintan!");
    press(w, "Command1");
    EXPECT_TRUE(header(id)[31].isNull());
}

TEST_F(PrintTest, AChangeAfterPrintingEmptiesTheRecordAndAFailedCopyWritesNothing)
{
    const qint64 id = printable();
    open();
    printCopies("1");
    ASSERT_EQ(h(id, 31), "10");
    // ActiveLink2 unlocks the invoice. Adding a work empties the record but keeps the printed
    // flag, and the next print writes the record again.
    press(w, "ActiveLink2");
    addWork("G009");
    EXPECT_TRUE(header(id)[31].isNull());
    EXPECT_TRUE(header(id)[27].toBool());  // still printed
    printCopies("1");
    EXPECT_EQ(h(id, 31), "10");

    // A header field saved while unlocked.
    press(w, "ActiveLink2");
    // Saving a header field while unlocked empties the record just as adding a work does.
    typeInto(w, "Text1(3)", "083/99999999");
    w->Data1->updateRecord();
    EXPECT_TRUE(header(id)[31].isNull());
    printCopies("1");

    // The printer refuses the job: told once, the record stays as it was.
    pelko.exec("UPDATE ProtRacuni SET Ispis = 0 WHERE ID = ?", {id});
    w->Data1->refresh();
    press(w, "ActiveLink2");
    typeInto(w, "Text1(3)", "083/12345678");
    printer->failNextDocument("Pisač ne odgovara.");
    dialogs.input("2");
    dialogs.message(ui::Answer::Ok);
    press(w, "Command1");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(header(id)[27].toBool());
    EXPECT_EQ(h(id, 45), "083");
    EXPECT_EQ(h(id, 46), "99999999");
}

}  // namespace
}  // namespace oldprosthetictest
