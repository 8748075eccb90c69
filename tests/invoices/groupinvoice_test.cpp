// The group DTP invoice through the invoice window's menu: the checks of the business
// year, the month and the limit, the selection of the drawer items, the marks and
// the header row for the two real choices, the endings that change nothing, and the
// preview.
#include "invoicefixture.h"
#include "invoices/groupinvoice.h"
#include "invoices/invoicecolumns.h"
#include "invoices/ladica.h"
#include "support/drawerpractice.h"
#include "support/recordingburner.h"
#include "support/statementtrace.h"

#include "invoices/groupinvoiceprint.h"

#include "platform/print/fonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace invoicestest {
namespace {

using testsupport::chooseMenu;
using testsupport::typeInto;

class GroupInvoiceTest : public InvoiceWindowTest {
protected:
    GroupInvoiceTest()
    {
        auto& practiceData = core::state().practiceData;
        practiceData[0] = QString("Ordinacija dentalne medicine Ana Anić");
        practiceData[8] = QString("012");
        practiceData[13] = QString("0123456");
        practiceData[25] = QString("Ana");
        practiceData[26] = QString("Anić");
        practiceData[27] = QString("1234567");
        print::PdfPrinter::setViewer([](const QString&) {});
        testsupport::DrawerPractice::catalogue({{"DM101", 400, "1"}});
        ana = practice.patient("ANIĆ", {}, "123456789");
        open();
        typeInto(w, "Text4", "7031");
    }

    // One run of the menu item: the month, the limit, the answers to the input boxes
    // that follow, then the message boxes expected (answer and text, any text when
    // empty), then the input boxes after them.
    void run(const QString& month, const QString& limit, const QStringList& more = {},
             const std::vector<std::pair<ui::Answer, QString>>& boxes = {}, const QStringList& after = {})
    {
        dialogs.input(month).input(limit);
        for (const QString& a : more)
            dialogs.input(a);
        for (const auto& [answer, text] : boxes)
            dialogs.message(answer, text);
        for (const QString& a : after)
            dialogs.input(a);
        chooseMenu(w, "kreskuprac");
    }
    // The answers after a stored invoice that print nothing and copy nothing: for the
    // portal the letter's copies; for the CD the invoice's copies, the medium and the
    // letter's copies.
    static QStringList portalQuiet() { return {"0"}; }
    static QStringList cdQuiet() { return {"0", "", "0"}; }
    QStringList marks()
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT RnBr FROM Ladice ORDER BY Datum, ID"))
            out << r[0].toString();
        return out;
    }
    QStringList headers()
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT ID, Broj, Pacijent, Datum, IznosUkupno, God, PredbrojRac, "
                                        "BrojOsobnogR, PrezimePac FROM ProtSkupRacuni ORDER BY ID")) {
            QStringList cells;
            for (const auto& v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
    void items(std::initializer_list<double> prices)
    {
        int day = 1;
        for (double p : prices)
            practice.drawerRow(ana, QDate(2017, 2, day++), "DM101", 1, p, 1);
    }

    ~GroupInvoiceTest() override { print::PdfPrinter::setViewer({}); }

    testsupport::DrawerPractice practice{pelko};
    qint64 ana = 0;
};

TEST_F(GroupInvoiceTest, TheBusinessYearFileNumberAndMonthAreCheckedFirst)
{
    for (const char* year : {"16", "19"}) {
        typeInto(w, "Text5", year);
        dialogs.message(ui::Answer::Ok, "Neispravno upisana poslovna godina!");
        chooseMenu(w, "kreskuprac");
    }
    typeInto(w, "Text5", "17");
    w->Text4->clear();
    dialogs.message();
    chooseMenu(w, "kreskuprac");
    EXPECT_TRUE(dialogs.messages().last().startsWith(
        "Molim upišite redni broj fajla! (polje ispod lijeve tablice)!\nPrva znamenka je zadnja znamenka godine"));
    EXPECT_EQ(w->focusWidget(), w->Text4);
    typeInto(w, "Text4", "7031");
    for (const char* month : {"05.2013", "05201", "0520133"}) {
        dialogs.input(month).message(ui::Answer::Ok, "Neispravno upisan mjesec (mora biti u formatu mmgggg)!");
        chooseMenu(w, "kreskuprac");
    }
    dialogs.inputCancel();
    chooseMenu(w, "kreskuprac");
    // The month proposed is that of twenty days ago.
    EXPECT_EQ(dialogs.shown().back().defaultText, "022017");
    EXPECT_EQ(dialogs.shown().back().title, "Izaberite mjesec!");
}

TEST_F(GroupInvoiceTest, TheLimitMustBeAWholeNumberOfDigits)
{
    items({400});
    // Letters and 0 end without a word; a point or a sign is told.
    const QString noPoints = "Morate upisati broj bez točaka i zareza! Molim ponovite postupak!";
    run("272013", "abc");
    run("272013", "0");
    run("272013", "9.00", {}, {{ui::Answer::Ok, noPoints}});
    run("272013", "-900", {}, {{ui::Answer::Ok, noPoints}});
    run("272013", "9 0x", {}, {{ui::Answer::Ok, "Neispravno upisan iznos!"}});
    EXPECT_EQ(dialogs.messages().size(), 3);
    // The limit box shows the drawers' total and the doctor's amount of month 27: 0.
    const QString prompt = dialogs.shown()[1].text;
    EXPECT_TRUE(prompt.contains("Trenutni iznos u ladici: 400\n\n")) << qPrintable(prompt);
    EXPECT_TRUE(prompt.endsWith("Ne zaboravite oduzeti iznos iz protetike za doktora: 0")) << qPrintable(prompt);
    run("272013", "900", {""});
    EXPECT_EQ(dialogs.shown().back().title, "Izbor");
    EXPECT_EQ(dialogs.shown().back().defaultText, "2");
    EXPECT_EQ(marks(), QStringList{""});
}

TEST_F(GroupInvoiceTest, ChoiceTwoMarksTheItemsUpToTheOneThatPassesTheLimitAndWritesTheHeader)
{
    items({400, 400, 400, 400});
    run("032017", "1000", {"2", "15.03.17"}, {}, portalQuiet());
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "032017", ""}));
    EXPECT_EQ(headers(), QStringList{QString("%1|1|SKUPNI DTP 032017|15.03.17|1200|2017|1/2|1/1/2/17|SKUPNI")
                                         .arg(currentId())});
    EXPECT_EQ(currentPatient(), "SKUPNI DTP 032017");
}

TEST_F(GroupInvoiceTest, ATotalEqualToTheLimitGoesOnToTheNextItem)
{
    items({400, 400, 200, 400, 400});
    run("032017", "1000", {"1", ""}, {}, cdQuiet());
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "032017", "032017", ""}));
    // No date gives today's.
    EXPECT_EQ(pelko.scalar("SELECT Datum FROM ProtSkupRacuni").toString(), "07.03.17");
}

TEST_F(GroupInvoiceTest, TheIdentifierIsTheMboElseTheInsuredPersonNumberElseTheItemStays)
{
    const qint64 eight = practice.patient("OSAM", {}, "12345678", "12345678901");
    const qint64 none = practice.patient("NIŠTA", {}, "12345678", "1234567890");
    const qint64 convention = practice.patient("STRANI", "H", "223456789");
    practice.drawerRow(eight, {2017, 2, 1}, "DM101", 1, 10, 1);
    practice.drawerRow(none, {2017, 2, 2}, "DM101", 1, 10, 1);
    practice.drawerRow(convention, {2017, 2, 3}, "DM101", 1, 10, 1);
    practice.drawerRow(ana, {2017, 2, 4}, "DM101", 2, 10.005, 1);
    const invoices::GroupSelection s = invoices::selectGroupInvoiceItems(pelko, "032017", 1000);
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[0].identifier, "12345678901");
    EXPECT_EQ(s.items[0].name, "ANA OSAM");
    EXPECT_EQ(s.items[1].identifier, "123456789");
    EXPECT_EQ(s.items[1].amountText, "20,01");
    EXPECT_DOUBLE_EQ(s.total, 30.01);
}

TEST_F(GroupInvoiceTest, ASecondRunOfTheMarkReusesTheRowAndItsNumberAndMovesTheMarks)
{
    items({400, 400, 400, 400});
    invoice(2017, 1, "HORVAT IVO");
    run("032017", "500", {"2", "15.03.17"}, {}, portalQuiet());
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "", ""}));
    const QStringList first = headers();
    // Another month's invoice takes the next items, then the first one is made again.
    run("042017", "300", {"1", "16.03.17"}, {}, cdQuiet());
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "042017", ""}));
    pelko.exec("UPDATE Ladice SET Cijena = 100 WHERE Datum = '2017-02-01'");
    run("032017", "500", {"1", "17.03.17"}, {{ui::Answer::Ok, {}}}, cdQuiet());
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "042017", "032017"}));
    const QStringList now = headers();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now[1].section('|', 0, 2), first[1].section('|', 0, 2));  // same row, same number 2
    EXPECT_EQ(now[1].section('|', 3, 4), "17.03.17|900");
    EXPECT_EQ(now[2].section('|', 1, 1), "3");
    const auto& question = dialogs.shown()[dialogs.shown().size() - 4];
    EXPECT_EQ(question.icon, ui::Icon::Warning);
    EXPECT_EQ(question.buttons, ui::Buttons::OkCancel);
    EXPECT_TRUE(dialogs.messages().last().startsWith("Račun s oznakom 032017 već postoji!\n"));
}

TEST_F(GroupInvoiceTest, EveryOtherEndingLeavesTheMarksAndTheHeadersAsTheyWere)
{
    items({400, 400, 400});
    run("032017", "500", {"2", ""}, {}, portalQuiet());
    const QStringList marked = marks();
    const QStringList rows = headers();
    // Cancel at the question on the existing invoice.
    run("032017", "5000", {"1", ""}, {{ui::Answer::Cancel, {}}});
    // The preview, and an empty choice.
    run("032017", "5000", {"7"});
    run("032017", "5000", {""});
    // A file number whose signed copy is on its way to the portal.
    QDir().mkpath("Arhiva/Digpotpis");
    QFile copy("Arhiva/Digpotpis/012_Rn_01234567031.P17.p7m");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    run("052017", "5000", {"2", ""},
        {{ui::Answer::Ok, "Fajl s rednim brojem 7031 već postoji!\nMolim izaberite drugi broj!\n"
                          "(brojevi fajlova koji se šalju na portal se ne smiju ponavljati)"}});
    EXPECT_EQ(marks(), marked);
    EXPECT_EQ(headers(), rows);
    // Nothing unbilled for another mark: the first invoice keeps its items.
    pelko.exec("UPDATE Ladice SET RnBr = '012017' WHERE RnBr IS NULL");
    run("062017", "5000", {}, {{ui::Answer::Ok, "Nema nenaplaćenih DTP-a!"}});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "012017"}));
}

TEST_F(GroupInvoiceTest, ANameThatWouldBreakTheInsurersFileStopsTheRunBeforeAnythingIsMarked)
{
    const qint64 colon = practice.patient("ANIĆ: DRUGA", {}, "323456789");
    items({400});
    practice.drawerRow(colon, {2017, 2, 5}, "DM101", 1, 10, 1);
    run("032017", "5000", {}, {{ui::Answer::Ok, {}}});
    EXPECT_TRUE(dialogs.messages().last().contains(QString("ID = %1").arg(colon)));
    EXPECT_EQ(marks(), (QStringList{"", ""}));
    EXPECT_TRUE(headers().isEmpty());
}

TEST_F(GroupInvoiceTest, AtMostThreeThousandItemsAreTakenAndTheRestStaysInTheDrawers)
{
    const std::vector<double> prices(3002, 1.0);
    {
        db::Transaction tx(pelko);
        for (size_t i = 0; i < prices.size(); ++i)
            practice.drawerRow(ana, QDate(2017, 2, 1).addDays(int(i % 300)), "DM101", 1, prices[i], 1);
        tx.commit();
    }
    const invoices::GroupSelection s = invoices::selectGroupInvoiceItems(pelko, "032017", 100000);
    EXPECT_EQ(s.items.size(), 3000u);
    EXPECT_TRUE(s.capped);
    EXPECT_DOUBLE_EQ(s.total, 3000);
}

TEST_F(GroupInvoiceTest, ManyChosenItemsAreMarkedExactlyAndNoOtherRow)
{
    {
        db::Transaction tx(pelko);
        for (int i = 0; i < 1300; ++i)
            practice.drawerRow(ana, QDate(2017, 2, 1).addDays(i % 300), "DM101", 1, 1.0, 1, i % 7 == 0 ? "032017" : "");
        tx.commit();
    }
    invoices::GroupInvoiceRun r;
    r.monthMark = "032017";
    r.year = 2017;
    r.settlementDate = QDate(2017, 3, 15);
    const invoices::GroupSelection s = invoices::selectGroupInvoiceItems(pelko, r.monthMark, 1233);
    ASSERT_EQ(s.items.size(), 1234u);  // up to the item that passes the limit
    r.items = s.items;
    r.total = s.total;
    invoices::storeGroupInvoice(pelko, r, 0, "1", "1");
    QStringList chosen, marked;
    for (const auto& i : s.items)
        chosen << QString::number(i.drawerId);
    for (const auto& row : pelko.rows("SELECT ID FROM Ladice WHERE RnBr = '032017' ORDER BY ID"))
        marked << row[0].toString();
    chosen.sort();
    marked.sort();
    EXPECT_EQ(marked, chosen);
}

TEST_F(GroupInvoiceTest, ThePreviewListsTheChosenItemsInColumns)
{
    const qint64 long_ = practice.patient("PREZIMEDUGAČKOGIMENA", {}, "", "12345678901");
    practice.drawerRow(long_, {2017, 2, 1}, "DM101", 2, 1234.5, 1);
    items({400});
    run("032017", "5000", {"3"});
    QFile f("Temp.rtx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(PELKO_TEST_DATA) + "/invoices/groupinvoice_preview.golden");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8(golden.readAll()));
    EXPECT_EQ(marks(), (QStringList{"", ""}));
    EXPECT_TRUE(headers().isEmpty());
}

// Another workstation's dialog service in one: when the box with the prompt comes,
// `meanwhile` runs first (another computer at work while the user answers), then
// the scripted answer is given.
class MeanwhileDialogs : public ui::DialogService {
public:
    MeanwhileDialogs(testsupport::ScriptedDialogs& scripted, QString prompt, std::function<void()> meanwhile)
        : scripted_(scripted), prompt_(std::move(prompt)), meanwhile_(std::move(meanwhile))
    {
        ui::setDialogs(this);
    }
    ~MeanwhileDialogs() override { ui::setDialogs(&scripted_); }
    ui::Answer message(const QString& text, const ui::MessageOptions& options) override
    {
        return scripted_.message(text, options);
    }
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        if (prompt == prompt_ && meanwhile_) std::exchange(meanwhile_, {})();
        return scripted_.input(prompt, title, defaultText);
    }
    QString openFile(const ui::FileDialogOptions& o) override { return scripted_.openFile(o); }
    QString saveFile(const ui::FileDialogOptions& o) override { return scripted_.saveFile(o); }
    QString chooseFolder(const QString& t, const QString& f) override { return scripted_.chooseFolder(t, f); }

private:
    testsupport::ScriptedDialogs& scripted_;
    QString prompt_;
    std::function<void()> meanwhile_;
};

const QString takenMeanwhile =
    "Dio stavaka je u međuvremenu fakturiran na drugom računalu. Račun nije napravljen; pokrenite izradu računa "
    "ponovno.";

QStringList insurerFiles()
{
    return QDir("Arhiva/HZZO").entryList(QDir::Files) + QDir("Arhiva/Digpotpis").entryList(QDir::Files);
}

// Another computer bills one of the chosen items while the user answers the
// questions: nothing is stored, every mark stays as it was, and the user is told to
// start again. The same holds when the run would make the mark's invoice again.
TEST_F(GroupInvoiceTest, AnItemBilledOnAnotherComputerMeanwhileStoresNothing)
{
    items({400, 400, 400, 400});
    auto otherComputerBills = [](const char* day) {
        return [day] {
            db::Database other("Pelko.mdb");
            other.exec("UPDATE Ladice SET RnBr = '242017' WHERE Datum = ?", {QString(day)});
        };
    };
    {
        MeanwhileDialogs other(dialogs, "Datum obračuna?", otherComputerBills("2017-02-02"));
        run("032017", "5000", {"1", ""}, {{ui::Answer::Ok, takenMeanwhile}});
    }
    EXPECT_EQ(marks(), (QStringList{"", "242017", "", ""}));
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(insurerFiles().isEmpty());

    run("032017", "500", {"2", ""}, {}, portalQuiet());
    ASSERT_EQ(marks(), (QStringList{"032017", "242017", "032017", ""}));
    const QStringList before = headers();
    {
        MeanwhileDialogs other(dialogs, "Datum obračuna?", otherComputerBills("2017-02-04"));
        run("032017", "5000", {"1", ""}, {{ui::Answer::Ok, {}}, {ui::Answer::Ok, takenMeanwhile}});
    }
    EXPECT_EQ(marks(), (QStringList{"032017", "242017", "032017", "242017"}));
    EXPECT_EQ(headers(), before);
}

// The marks find the chosen rows by their keys: storing an invoice of a few thousand
// items costs the same beside hundreds of thousands of unbilled rows that it never
// chooses (rows before 2017 stay unbilled for ever) as it costs alone.
TEST_F(GroupInvoiceTest, TheMarksFindTheirRowsByKeyWhateverElseIsUnbilled)
{
    constexpr int chosen = 3000;
    const auto addRows = [&](int count, const char* year) {
        pelko.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                                  "INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete) "
                                  "SELECT ?, ? || printf('-%02d-%02d', 1 + i % 12, 1 + i % 28), 'DM101', 1, 10, 1 FROM n")
                       .arg(count),
                   {ana, QString(year)});
    };
    addRows(chosen, "2017");
    invoices::GroupInvoiceRun run;
    run.monthMark = QStringLiteral("032017");
    run.year = 2017;
    run.settlementDate = QDate(2018, 1, 10);
    for (const auto& r : pelko.rows("SELECT ID FROM Ladice ORDER BY ID")) {
        invoices::GroupInvoiceItem item;
        item.drawerId = r[0].toInt();
        run.items.push_back(item);
    }
    run.total = 10.0 * chosen;
    const auto storeOnce = [&] {
        pelko.exec("UPDATE Ladice SET RnBr = NULL WHERE RnBr = '032017'");
        pelko.exec("DELETE FROM ProtSkupRacuni");
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1")));
        return t.nsecsElapsed();
    };
    // The least of three stores, so that a moment of a busy machine does not count.
    const auto fastest = [&] { return std::min({storeOnce(), storeOnce(), storeOnce()}); };
    const qint64 alone = fastest();
    addRows(300000, "2016");
    const qint64 beside = fastest();
    EXPECT_LT(beside, 2 * alone) << "alone " << alone / 1000000.0 << " ms, beside 300,000 unbilled rows "
                                 << beside / 1000000.0 << " ms";
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Ladice WHERE RnBr = '032017'").toInt(), chosen);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Ladice WHERE RnBr IS NULL").toInt(), 300000);
    // Whatever the practice holds: no statement of the store walks an index for its OR.
    for (const auto& p : testsupport::plansOf(pelko, [&] { storeOnce(); }))
        EXPECT_FALSE(p.walksAnOr()) << qPrintable(p.sql.left(160)) << "\n" << qPrintable(p.plan.join(u'\n'));
}

// Unbilled items that all are passed over make no invoice and no file.
TEST_F(GroupInvoiceTest, ARunThatFindsNothingToBillStoresNothingAndSaysSo)
{
    const qint64 convention = practice.patient("STRANI", "H", "223456789");
    const qint64 none = practice.patient("NIŠTA", {}, "12345678", "1234567890");
    practice.drawerRow(convention, {2017, 2, 1}, "DM101", 1, 10, 1);
    practice.drawerRow(none, {2017, 2, 2}, "DM101", 1, 10, 1);
    run("032017", "5000", {},
        {{ui::Answer::Ok, "Nijedna nenaplaćena stavka ne može na skupni račun: pacijenti tih stavaka nemaju ispravan "
                          "MBO ni broj osigurane osobe ili su kategorije H. Račun nije napravljen."}});
    EXPECT_EQ(marks(), (QStringList{"", ""}));
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(insurerFiles().isEmpty());
}

// The file carries the practice's and the doctor's codes, its portal copy the
// office's: a missing one is named before anything is stored or written.
TEST_F(GroupInvoiceTest, AMissingCodeOfThePracticeStopsTheRunBeforeAnythingIsStored)
{
    items({400});
    const struct {
        int slot;
        const char* choice;
        const char* message;
    } cases[] = {
        {13, "1", "Nije upisana šifra ordinacije (šifra ustanove)."},
        {27, "1", "Nije upisana šifra liječnika."},
        {8, "2", "Nije upisana šifra područnog ureda HZZO-a."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        auto& practiceData = core::state().practiceData;
        const db::Value kept = practiceData[c.slot];
        practiceData[c.slot] = QString(" ");
        run("032017", "5000", {c.choice},
            {{ui::Answer::Ok, QString(c.message) + "\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za HZZO nije "
                                                   "napravljen."}});
        practiceData[c.slot] = kept;
        EXPECT_EQ(marks(), QStringList{""});
        EXPECT_TRUE(headers().isEmpty());
        EXPECT_TRUE(insurerFiles().isEmpty());
    }
    // The office's code is not needed for the CD.
    core::state().practiceData[8] = QString();
    run("032017", "5000", {"1", ""}, {}, cdQuiet());
    EXPECT_EQ(marks(), QStringList{"032017"});
}

// A file number that does not fit the name's four digits is refused before any question.
TEST_F(GroupInvoiceTest, AFileNumberThatDoesNotFitFourDigitsIsRefused)
{
    items({400});
    for (const char* typed : {"10000", "0"}) {
        typeInto(w, "Text4", typed);
        dialogs.message(ui::Answer::Ok, QString("Redni broj fajla \"%1\" nije ispravan: mora biti cijeli broj od 1 "
                                                "do 9999. Fajl nije napravljen.")
                                            .arg(typed));
        chooseMenu(w, "kreskuprac");
        EXPECT_EQ(w->focusWidget(), w->Text4);
    }
    EXPECT_EQ(marks(), QStringList{""});
    EXPECT_TRUE(insurerFiles().isEmpty());
}

// The second half of the run: the printout, the insurer's file, the portal copy or
// the medium, and the covering letter.
class GroupInvoicePrintTest : public GroupInvoiceTest {
protected:
    GroupInvoicePrintTest()
    {
        auto& practiceData = core::state().practiceData;
        practiceData[2] = QString("HR1234567890123456789");
        practiceData[4] = QString("10000 Zagreb");
        practiceData[34] = QString("Ilica");
        practiceData[35] = QString("5");
        practiceData[27] = QString("7654321");
        practiceData[13] = QString("0123456789");
    }
    print::RecordingPrinter& paper()
    {
        return static_cast<print::RecordingPrinter&>(*print::PrinterHub::instance().installed()[1]);
    }
    // The texts of the recorded pages as "page|x|y|size|text", x and y rounded to a
    // tenth of a millimetre.
    static QStringList drawn(const print::RecordingPrinter& p)
    {
        QStringList out;
        for (const print::RecordedOp& op : p.ops())
            if (op.kind == print::RecordedOp::Kind::Text)
                out << QString("%1|%2|%3|%4|%5")
                           .arg(op.page)
                           .arg(std::round(op.text.x * 10) / 10)
                           .arg(std::round(op.text.y * 10) / 10)
                           .arg(op.text.font.size)
                           .arg(op.text.text);
        return out;
    }
    static QString find(const QStringList& texts, const QString& text)
    {
        for (const QString& t : texts)
            if (t.endsWith("|" + text)) return t;
        return {};
    }
    QByteArray fileBytes(const QString& name)
    {
        QFile f(folder.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static constexpr const char* fileName = "Arhiva/HZZO/DTP_45677031.P17";
};

TEST_F(GroupInvoicePrintTest, ChoiceOnePrintsAtMostThreeCopiesOfTheFormThenTheMediumAndTheLetters)
{
    const qint64 insured = practice.patient("IVIĆ", {}, "12345678", "12345678901");
    practice.drawerRow(ana, QDate(2017, 2, 1), "DM101", 2, 617.25, 1);
    practice.drawerRow(insured, QDate(2017, 1, 30), "DM101", 1, 400, 1);
    QTemporaryDir target;
    run("032017", "5000", {"1", "15.11.17"}, {}, {"5", "3", target.path(), "7"});

    const QStringList texts = drawn(paper());
    EXPECT_EQ(paper().documentNames().mid(0, 3), (QStringList{"SkupniDTP", "SkupniDTP", "SkupniDTP"}));
    EXPECT_EQ(paper().documentsEnded(), 6);  // three invoices, three letters
    // The item lines, the identifier split after its third character, in the visit's order.
    EXPECT_EQ(find(texts, "1"), "1|7|96.5|9|1");
    EXPECT_TRUE(find(texts, "30.01.17").startsWith("1|18.5|96.5|9|"));
    EXPECT_TRUE(find(texts, "123/45678901").startsWith("1|36.5|96.5|9|"));
    EXPECT_TRUE(find(texts, "123456789").startsWith("1|36.5|"));
    EXPECT_TRUE(find(texts, "1234,50").endsWith("|9|1234,50"));  // 2 × 617,25, as "0.00"
    EXPECT_TRUE(texts.contains(find(texts, "UKUPNI IZNOS:")));
    EXPECT_FALSE(find(texts, "1.634,50").isEmpty());
    // The dates block is pushed down to 240; due 60 days after 15.11. is 14.01. of the next year.
    EXPECT_EQ(find(texts, "Datum izdavanja računa:"), "1|7|240|7|Datum izdavanja računa:");
    EXPECT_EQ(find(texts, "15.11.2017"), "1|42|239.2|10|15.11.2017");
    EXPECT_EQ(find(texts, "14.01.2018"), "1|116|239.2|10|14.01.2018");
    EXPECT_EQ(texts.filter(QRegularExpression("^1\\|15\\|.*\\|10\\|Ana Anić$")).size(), 6);  // two per copy
    EXPECT_TRUE(find(texts, "M.P.").startsWith("1|94|"));
    EXPECT_TRUE(find(texts, "Ime, prezime i potpis odgovorne osobe").startsWith("1|22|"));
    EXPECT_TRUE(find(texts, "Porez na dodanu vrijednost nije zaračunat u skladu s člankom 39., stavak 1 Zakona o "
                            "porezu na dodanu vrijednost.")
                    .startsWith("1|10|"));
    EXPECT_TRUE(find(texts, "HZZO, Direkcija, Zagreb   OsRnPZZ_O_s_5.xls v.1.4 10/01/2017").contains("|10|")
                && find(texts, "HZZO, Direkcija, Zagreb   OsRnPZZ_O_s_5.xls v.1.4 10/01/2017").contains("|6|"));

    // The file, and its copy in the typed folder (given without its closing separator).
    const QByteArray file = fileBytes(fileName);
    EXPECT_TRUE(file.startsWith("10DTP:0123456789:")) << file.constData();
    QFile copy(target.path() + "/DTP_45677031.P17");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), file);

    // The letters with the medium: three of seven, the origin 10 mm in.
    const auto& letterPrompt = dialogs.shown().back();
    EXPECT_EQ(letterPrompt.title, "Broj primjeraka popratnog dopisa za knjigovodstvo");
    EXPECT_EQ(letterPrompt.text, "Ako želite ispisati popratni dopis za knjigovodstvo, upišite broj primjeraka!");
    EXPECT_EQ(texts.filter("|Popratni dopis uz skupni račun za DTP").size(), 3);
    EXPECT_EQ(find(texts, "Popratni dopis uz skupni račun za DTP").section('|', 1, 3), "70|20|11");
    const QStringList letterLines{"Ordinacija dentalne medicine Ana Anić",
                                  "10000 Zagreb  Ilica 5",
                                  "Žiro račun ili IBAN zdr. ustanove: HR1234567890123456789",
                                  "Magnetski medij formiran: 15.11.2017",
                                  "Oznaka magnetskog medija: DTP_45677031.P17",
                                  "Ukupni broj računa: 1",
                                  "Redni broj računa: 1/1/2/17",
                                  "Ukupni iznos: 1.634,50"};
    const QStringList letter = texts.mid(texts.indexOf(find(texts, "Popratni dopis uz skupni račun za DTP")));
    double y = 0;
    for (const QString& line : letterLines) {
        const QString t = find(letter, line);
        ASSERT_FALSE(t.isEmpty()) << qPrintable(line);
        EXPECT_EQ(t.section('|', 1, 1), "10") << qPrintable(line);
        EXPECT_GT(t.section('|', 2, 2).toDouble(), y) << qPrintable(line);
        y = t.section('|', 2, 2).toDouble();
    }
    // Two empty lines under the title: the name stands three lines below it.
    const double name = find(letter, letterLines[0]).section('|', 2, 2).toDouble();
    const double address = find(letter, letterLines[1]).section('|', 2, 2).toDouble();
    EXPECT_NEAR(name - 20, 3 * (address - name), 0.3);  // positions kept to a tenth
}

// The form's captions and the values the layout sets beside them, read as the user
// reads the page: no text runs into the one after it on its line.
TEST_F(GroupInvoicePrintTest, NoTextOfTheFormRunsIntoTheNextOnItsLine)
{
    items({400, 250.5});
    // A name longer than its column is cut before the code.
    const qint64 longName = practice.patient("KOVAČEVIĆ-PETROVIĆ-HORVATINČIĆ", {}, "987654321");
    practice.drawerRow(longName, QDate(2017, 2, 5), "DM101", 1, 120, 1);
    run("032017", "5000", {"1", "15.03.17"}, {}, {"1", "", "0"});
    ASSERT_EQ(paper().documentsEnded(), 1);
    std::vector<print::TextOp> texts;
    for (const print::RecordedOp& op : paper().ops())
        if (op.kind == print::RecordedOp::Kind::Text && !op.text.text.trimmed().isEmpty()) texts.push_back(op.text);
    std::sort(texts.begin(), texts.end(), [](const print::TextOp& a, const print::TextOp& b) {
        return std::lround(a.y * 2) != std::lround(b.y * 2) ? a.y < b.y : a.x < b.x;
    });
    int pairs = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
        const print::TextOp &a = texts[i - 1], &b = texts[i];
        if (std::lround(a.y * 2) != std::lround(b.y * 2)) continue;
        ++pairs;
        EXPECT_LT(a.x + print::textWidthMm(a.font, a.text), b.x)
            << qPrintable(a.text) << " runs into " << qPrintable(b.text) << " at y " << a.y;
    }
    EXPECT_GT(pairs, 10);  // the head's captions with their values, the item lines
}

// The same answers to the letter box print no letter either.
TEST_F(GroupInvoicePrintTest, NoCopiesStillWriteTheFile)
{
    items({400});
    for (const QString& copies : {"0", "", "x"}) {
        QFile::remove(folder.file(fileName));
        if (copies == QString("0"))
            run("032017", "5000", {"1", ""}, {}, {copies, "", copies});
        else
            run("032017", "5000", {"1", ""}, {{ui::Answer::Ok, {}}}, {copies, "", copies});
        EXPECT_TRUE(QFile::exists(folder.file(fileName))) << qPrintable(copies);
    }
    EXPECT_EQ(paper().documentsEnded(), 0);
}

TEST_F(GroupInvoicePrintTest, ChoiceTwoPrintsOneCopyIntoThePdfBesideTheSignedCopyAndTheLetterForBookkeeping)
{
    items({400, 250.5});
    run("032017", "5000", {"2", "15.03.17"}, {}, {"1"});
    const QString signedCopy = "Arhiva/Digpotpis/012_Rn_01234567897031.P17.p7m";
    EXPECT_EQ(fileBytes(signedCopy), fileBytes(fileName));
    EXPECT_FALSE(fileBytes(fileName).isEmpty());
    EXPECT_TRUE(fileBytes("Arhiva/Digpotpis/012_Rn_01234567897031.P17.pdf").startsWith("%PDF"));
    // No copies asked; the printer of before is current again and takes the letter.
    EXPECT_EQ(print::currentPrinter().deviceName(), paper().deviceName());
    EXPECT_EQ(paper().documentsEnded(), 1);
    const QStringList all = drawn(paper());
    const QStringList texts = all.mid(all.indexOf(find(all, "Popratni dopis za knjigovodstvo")));
    EXPECT_EQ(find(texts, "Popratni dopis za knjigovodstvo").section('|', 1, 3), "70|20|11");
    EXPECT_FALSE(find(texts, "Fajl formiran: 15.03.2017").isEmpty());
    EXPECT_FALSE(find(texts, "Oznaka fajla: DTP_45677031.P17").isEmpty());
    EXPECT_FALSE(find(texts, "Ukupni iznos: 650,50").isEmpty());
    // One empty line under the title.
    const double name = find(texts, "Ordinacija dentalne medicine Ana Anić").section('|', 2, 2).toDouble();
    const double address = find(texts, "10000 Zagreb  Ilica 5").section('|', 2, 2).toDouble();
    EXPECT_NEAR(name - 20, 2 * (address - name), 0.3);
    EXPECT_TRUE(dialogs.shown().back().text.endsWith(
        "\r\n\r\n(Ne zaboravite poslati digitalno potpisani račun na portal: Opcije-Digitalni potpis i slanje računa "
        "na portal)"));
}

TEST_F(GroupInvoicePrintTest, AFileThatCannotBeWrittenIsToldAndTheHeaderAndMarksStay)
{
    items({400});
    // The insurer files' folder is taken by a file: nothing can be written there.
    QDir(folder.path()).mkpath("Arhiva");
    folder.write("Arhiva/HZZO", "x");
    dialogs.input("032017").input("5000").input("1").input("").input("0").message(ui::Answer::Ok);
    chooseMenu(w, "kreskuprac");
    EXPECT_EQ(marks(), QStringList{"032017"});
    EXPECT_EQ(headers().size(), 1);
    EXPECT_TRUE(dialogs.messages().last().contains("ponovite izradu skupnog računa s istom oznakom mjeseca (032017)"))
        << qPrintable(dialogs.messages().last());
}

TEST_F(GroupInvoicePrintTest, ItemLinesPastTheFootOfThePageGoOnAtTheTopOfTheNext)
{
    invoices::GroupInvoiceRun r;
    for (int k = 0; k < 60; ++k)
        r.items.push_back({0, 0, QDate(2017, 2, 1), "123456789", "ANA ANIĆ", "DM101", 1, 10, "10.00", "10.00"});
    r.total = 600;
    r.settlementDate = QDate(2017, 3, 15);
    print::RecordingPrinter p;
    invoices::drawGroupDtpInvoice(p, r, core::state().practiceData);
    const QStringList texts = drawn(p);
    const QStringList numbers = texts.filter(QRegularExpression("^\\d\\|7\\|"));
    int firstOnTwo = -1;
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i].startsWith("2|")) {
            firstOnTwo = i;
            break;
        }
    ASSERT_GT(firstOnTwo, 0);
    EXPECT_EQ(numbers[firstOnTwo].section('|', 2, 2), "7");
    EXPECT_GT(numbers[firstOnTwo - 1].section('|', 2, 2).toDouble(), 268.0);
    // The dates block below the lines of page two, not pushed: it is under 240 only when the lines end higher.
    EXPECT_TRUE(find(texts, "Datum izdavanja računa:").startsWith("2|7|"));
}


TEST_F(GroupInvoicePrintTest, TheMediaMenuOffersTheDisketteTheCdAndATypedFolder)
{
    const QString name = "DTP_45677031.P17";
    folder.write(fileName, "10DTP:x:\r\n");
    const QString hzzo = folder.file("Arhiva/HZZO");
    // 1 with no removable medium is told; with one the file lands on it.
    paths::testing::setRemovableMedium(std::nullopt);
    dialogs.input("1").message(ui::Answer::Ok, "Disketa nije prisutna ili je neispravna!");
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    EXPECT_EQ(dialogs.shown()[0].title, "Izbor medija");
    EXPECT_EQ(dialogs.shown()[0].defaultText, "1");
    EXPECT_TRUE(dialogs.shown()[0].text.endsWith("3. Snimiti fajl na proizvoljnu adresu"));
    QTemporaryDir medium;
    paths::testing::setRemovableMedium(medium.path());
    dialogs.input("1");
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    EXPECT_TRUE(QFile::exists(medium.path() + "/" + name));
    QFile::remove(medium.path() + "/" + name);
    // A drive letter with its colon is the drive's root.
    dialogs.input("3").input("d:");
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    EXPECT_TRUE(QFile::exists(medium.path() + "/" + name));
    // 2: the burner takes the file by its absolute path, then burns.
    testsupport::RecordingBurner burner;
    dialogs.input("2");
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    EXPECT_EQ(burner.calls(), (QStringList{"new", "add " + QDir(hzzo).absoluteFilePath(name), "start"}));
    // An empty folder, 4 and no answer copy nothing and tell nothing.
    dialogs.input("3").inputCancel().input("4").inputCancel();
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    invoices::copyGroupInvoiceToMedium(hzzo, name);
    EXPECT_EQ(burner.calls().size(), 3);
    EXPECT_EQ(dialogs.messages().size(), 1);
    paths::testing::setRemovableMedium(std::nullopt);
}

TEST_F(GroupInvoicePrintTest, APrinterThatRefusesACopyIsToldAndTheFileIsStillWritten)
{
    items({400});
    paper().failNextDocument("Pisač je odbio ispis.");
    dialogs.input("032017").input("5000").input("1").input("").input("2");
    dialogs.message(ui::Answer::Ok, "Pisač je odbio ispis.").input("").input("0");
    chooseMenu(w, "kreskuprac");
    // No second copy is tried after the refusal; the file is written all the same.
    EXPECT_EQ(paper().documentsEnded(), 1);
    EXPECT_TRUE(QFile::exists(folder.file(fileName)));
}

TEST_F(GroupInvoicePrintTest, ACopyForThePortalThatCannotBeMadeIsToldAndLeavesNoHalfFile)
{
    items({400});
    // The copy's working name is taken by a folder: the copy cannot be made.
    QDir(folder.path()).mkpath("Arhiva/Digpotpis/012_Rn_01234567897031.P17.p7m.part/x");
    dialogs.input("032017").input("5000").input("2").input("").message(ui::Answer::Ok);
    chooseMenu(w, "kreskuprac");
    EXPECT_TRUE(dialogs.messages().last().startsWith("Fajl 012_Rn_01234567897031.P17.p7m se ne može snimiti"))
        << qPrintable(dialogs.messages().last());
    EXPECT_TRUE(dialogs.messages().last().contains("s istom oznakom mjeseca (032017)"));
    EXPECT_FALSE(QFile::exists(folder.file("Arhiva/Digpotpis/012_Rn_01234567897031.P17.p7m")));
    EXPECT_TRUE(QFile::exists(folder.file(fileName)));
    EXPECT_EQ(print::currentPrinter().deviceName(), paper().deviceName());
    EXPECT_EQ(marks(), QStringList{"032017"});
}
}  // namespace
}  // namespace invoicestest
