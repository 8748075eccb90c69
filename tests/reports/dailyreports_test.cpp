// The daily reports of the main window's item "Dnevno izvješće": the kind of
// report and the day asked, the official report as the recording printer saw it,
// and the informative report's Temp.rtx byte for byte.
#include "reportsfixture.h"

#include "core/state/dtptable.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "reports/dailyreports.h"

#include <QLineEdit>
#include <algorithm>

namespace reportstest {
namespace {

using testsupport::chooseMenu;

const QString choicePrompt = QStringLiteral(
    "Želite li?\r\n\r\n1. Službeno dnevno izvješće za HZZO (za kontrolore)\r\n2. Ogledno (informativno) dnevno "
    "izvješće");
const QString dayPrompt = QStringLiteral("Za koji datum želite dnevno izvješće?");

QString dm(int n) { return QStringLiteral("DM%1").arg(n, 3, 10, QChar('0')); }

class DailyReports : public ReportsTest {
protected:
    DailyReports()
    {
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeName] = QString("Ordinacija dentalne medicine Ana Zubić");
        pd[core::PracticeData::ActivityCode] = QString("51000 Rijeka,");
        pd[core::PracticeData::Street] = QString("Korzo");
        pd[core::PracticeData::HouseNumber] = QString("5");
        pd[core::PracticeData::PracticeCode] = QString("123456789");
        pd[core::PracticeData::DoctorFirstName] = QString("Ana");
        pd[core::PracticeData::DoctorSurname] = QString("Zubić");
        pd[core::PracticeData::DoctorCode] = QString("7654321");
        pd[core::PracticeData::Telephone] = QString("051 123 456");
    }

    // The main window loads the catalogue of Lista.mdb when it opens; the tests
    // put their own in its place afterwards.
    void catalogue()
    {
        // The catalogue: row r holds code DM<r> worth r kuna, 186 rows.
        auto& dtp = core::state().dtpTable;
        dtp.clear();
        for (int r = 1; r <= 186; ++r) {
            core::DtpTable::Row row;
            row[core::DtpTable::Code] = dm(r);
            row[core::DtpTable::Name] = QString("Postupak %1").arg(r);
            row[core::DtpTable::Amount] = double(r);
            dtp.append(row);
        }
    }

    // The official report's fixture day, 05.03.17.
    void fixtureDay()
    {
        patient(40000, "HORVAT", "123456789");  // an id past 16 bits
        patient(2, "BABIĆ", "987654321");
        reception::FieldValues first{{"Datum", "05.03.17"}, {"ID", "40000"},   {"Prezime", "HORVAT"},
                                     {"Ime", "IVAN"},       {"DatRodj", "01.02.80"}, {"Dg", "K02.1"},
                                     {"Oslobodjen", "55"},  {"Rp", "1"},       {"Rpc", "2"},
                                     {"UpSKZ", "1"}};
        for (int k = 0; k < 16; ++k) {  // all sixteen slots: the list wraps
            first.push_back({QString("D%1").arg(k, 2, 10, QChar('0')), dm(k + 1)});
            first.push_back({QString("Kd%1").arg(k, 2, 10, QChar('0')), "1"});
        }
        visit(first);
        // Two visits of one patient with one co-payment (only the insurer's amount).
        visit({{"Datum", "05.03.17"}, {"ID", "2"}, {"Prezime", "BABIĆ"}, {"Ime", "ANA"}, {"Dg", "K04"},
               {"Oslobodjen", "5"}, {"D00", "DM010"}, {"Kd00", "2"}, {"D01", "dm011"}, {"Kd01", "1"},
               {"D02", "DM012"}, {"Kd02", "1"}});
        visit({{"Datum", "05.03.17"}, {"ID", "2"}, {"Prezime", "BABIĆ"}, {"Ime", "ANA"}, {"D00", "XX123"},
               {"Kd00", "1"}, {"D01", "DM010"}, {"Kd01", "1"}});
        visit({{"Datum", "05.03.17"}, {"ID", "3"}, {"Prezime", "PRIVATNA"}, {"Ime", "EVA"}, {"Privatni", -1},
               {"D00", "DM001"}, {"Kd00", "5"}});
        // A code of catalogue row 185, a patient missing from the register.
        visit({{"Datum", "05.03.17"}, {"ID", "77"}, {"Prezime", "KOVAČ"}, {"Ime", "IVO"}, {"UpBol", "2"},
               {"D00", "DM185"}, {"Kd00", "10"}});
        visit({{"Datum", "06.03.17"}, {"ID", "2"}, {"Prezime", "DRUGI"}, {"Ime", "DAN"}});
        coPayment(40000, "2017-03-05", 10.0, db::Value());
        coPayment(2, "2017-03-05", db::Value(), 10.0, "12345678");
        coPayment(2, "2017-03-04", 10.0, db::Value());  // another day
    }

    // Runs the item with the answers given; the official report goes to the printer.
    void run(const QString& choice, const QString& day, const QString& message = {})
    {
        openMain();
        catalogue();
        dialogs.input(choice, choicePrompt);
        dialogs.input(day, dayPrompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, "dnevizv");
    }

    QStringList printedTexts() const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts()) out << t.text;
        return out;
    }
};

TEST_F(DailyReports, TheChoiceOfReport)
{
    fixtureDay();
    const struct {
        const char* choice;
        bool informative;
    } cases[] = {{"2", true}, {"1", false}, {"3", false}, {" 2", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        QFile::remove("Temp.rtx");
        printer->clear();
        run(QString::fromUtf8(c.choice), "050317");
        EXPECT_EQ(QFile::exists("Temp.rtx"), c.informative);
        EXPECT_EQ(printer->documentsEnded(), c.informative ? 0 : 1);
        ASSERT_EQ(dialogs.shown().size() % 2, 0u);
        EXPECT_EQ(dialogs.shown().back().title, "Upišite datum!");
        EXPECT_EQ(dialogs.shown().back().defaultText, "07.03.17");
    }
    EXPECT_EQ(dialogs.shown()[0].title, "Izbor vrste izvješća");
    EXPECT_EQ(dialogs.shown()[0].defaultText, "1");
}

TEST_F(DailyReports, TheDayAnswers)
{
    fixtureDay();
    visit({{"Datum", "08.03.17"}, {"ID", "3"}, {"Prezime", "PRIVATNA"}, {"Privatni", -1}});
    const struct {
        const char* day;
        const char* message;  // nullptr: the report of 05.03.2017 is printed
    } cases[] = {
        {"050317", nullptr},
        {"05.03.17.", nullptr},
        {"5.3.17", "Neispravno upisan datum!"},
        {"0503170", "Neispravno upisan datum!"},
        {"05/03/17", "Neispravno upisan datum!"},
        {"32.13.17", "Neispravno upisan datum!"},  // not a day of the calendar
        {"080317", "Za traženi datum nema evidentiranih posjeta!"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        printer->clear();
        run("1", QString::fromUtf8(c.day), c.message ? QString::fromUtf8(c.message) : QString());
        EXPECT_EQ(dialogs.pending(), 0);
        const bool printed = !c.message && *c.day;
        EXPECT_EQ(printer->documentsEnded(), printed ? 1 : 0);
        EXPECT_EQ(printer->ops().empty(), !printed);
        if (printed) EXPECT_TRUE(printedTexts().contains("DNEVNO IZVJEŠĆE ZA  05.03.2017"));
    }
}

TEST_F(DailyReports, OfficialReportListing)
{
    fixtureDay();
    run("1", "050317");
    ASSERT_EQ(printer->documentsEnded(), 1);
    expectGoldenBytes(printer->lines().join(u'\n').toUtf8() + '\n', "dnevizv_official.txt");

    // The figures the listing holds, read against the fixture.
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains("123456789"));  // the MBO of patient 40000
    EXPECT_TRUE(texts.contains("55"));         // the exemption; "5" is not two characters
    EXPECT_FALSE(texts.contains("5"));
    EXPECT_EQ(texts.count("12345678"), 1);     // one co-payment, one visit of the patient
    EXPECT_TRUE(texts.contains("Ukupno kuna (DTP):  2.006,00"));
    EXPECT_TRUE(texts.contains("DM010×2"));    // the list stops at the lower-case code
}

TEST_F(DailyReports, ALongDayRunsOverPagesAndKeepsEveryCode)
{
    for (int i = 0; i < 60; ++i)
        visit({{"Datum", "05.03.17"}, {"ID", QString::number(100 + i)}, {"Prezime", QString("P%1").arg(i)},
               {"D00", dm(100 + i)}, {"Kd00", "1"}});
    run("1", "050317");
    ASSERT_EQ(printer->documentsEnded(), 1);
    const auto& ops = printer->ops();
    int pages = 1;
    for (const auto& op : ops) pages = std::max(pages, op.page);
    EXPECT_EQ(pages, 2);
    const QStringList texts = printedTexts();
    EXPECT_EQ(texts.count("Ime i prezime"), 2);  // the heading on each page
    EXPECT_TRUE(texts.contains("60"));           // the last row's number
    // Every row lies above the foot of its page.
    for (const auto& op : ops)
        if (op.kind == print::RecordedOp::Kind::Text) EXPECT_LE(op.text.y, 210.0) << op.text.text.toStdString();
    // The summary keeps all sixty codes.
    const QString summary = texts.filter(QRegularExpression("^DM1\\d\\d×1")).join(u' ');
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(summary.contains(dm(100 + i) + "×1")) << i;
    // 100 + ... + 159 kuna.
    EXPECT_TRUE(texts.contains("Ukupno kuna (DTP):  7.770,00"));
}

// Visits of 7, 12 and 16 codes: each "code×quantity" stands whole on one line, and
// every cell's text (a long birth date, name and card number too) lies inside its
// column, clear of the rules on either side.
TEST_F(DailyReports, EntriesStayWholeAndCellsKeepClearOfTheRules)
{
    patient(7, "KOVAČEVIĆ", "123456789");
    QStringList expected;
    int code = 100;
    const struct {
        int codes;
        const char* quantity;
        const char* first;
        const char* surname;
    } visits[] = {{7, "1", "IVAN", "HORVAT"},
                  {12, "12", "MARIJA MAGDALENA", "KOVAČEVIĆ-HORVATOVIĆ-ŠIMUNOVIĆ"},
                  {16, "3", "ANA", "BABIĆ"}};
    for (const auto& v : visits) {
        reception::FieldValues f{{"Datum", "05.03.17"},       {"ID", "7"},    {"Prezime", v.surname},
                                 {"Ime", v.first},            {"DatRodj", "28.12.1980"}, {"Dg", "K02.1"},
                                 {"Oslobodjen", "55"},        {"Rp", "1"}};
        for (int k = 0; k < v.codes; ++k) {
            f.push_back({QString("D%1").arg(k, 2, 10, QChar('0')), dm(++code)});
            f.push_back({QString("Kd%1").arg(k, 2, 10, QChar('0')), v.quantity});
            expected << dm(code) + "×" + v.quantity;
        }
        visit(f);
    }
    coPayment(7, "2017-03-05", db::Value(), 10.0, "123456789012345678");  // another insurer's long card
    run("1", "050317");
    ASSERT_EQ(printer->documentsEnded(), 1);

    // The rows lie between the rule under the heading and the rule above the totals.
    std::vector<double> rules;
    for (const auto& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Line && op.line.y1 == op.line.y2 && op.line.x1 == 5 && op.line.x2 == 275)
            rules.push_back(op.line.y1);
    ASSERT_EQ(rules.size(), 5u);  // the heading's two, one under each row
    const double columns[] = {0, 8, 65, 79, 97, 108, 204, 214, 226, 238, 254, 262, 270};
    QStringList entries;
    int cells = 0;
    for (const print::TextOp& t : printer->texts()) {
        if (t.y < rules[1] || t.y >= rules.back()) continue;
        ++cells;
        const double x = t.x - 5, right = x + print::textWidthMm(t.font, t.text);
        const double* after = std::upper_bound(std::begin(columns), std::end(columns), x);
        ASSERT_TRUE(after != std::begin(columns) && after != std::end(columns)) << qPrintable(t.text);
        EXPECT_GT(x, *(after - 1)) << qPrintable(t.text);
        EXPECT_LT(right, *after) << qPrintable(t.text) << " ends at " << right << ", the rule at " << *after;
        if (x == 109) entries << t.text.split(' ', Qt::SkipEmptyParts);
    }
    EXPECT_GE(cells, 3 * 10);
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(printedTexts().count("28.12.1980"), 3);
}

TEST_F(DailyReports, APendingEditOfTheMainWindowIsCounted)
{
    const qint64 br = visit({{"Datum", "05.03.17"}, {"ID", "1"}, {"Prezime", "HORVAT"}, {"Dg", "K01"}});
    openMain();
    ASSERT_TRUE(main->data()->setBookmark(br));
    testsupport::typeInto(main, "Text6", "K05.1");
    dialogs.input("1", choicePrompt);
    dialogs.input("050317", dayPrompt);
    chooseMenu(main, "dnevizv");
    EXPECT_TRUE(printedTexts().contains("K05.1"));
    EXPECT_EQ(pelko.scalar("SELECT Dg FROM Pelko WHERE Br = ?", {br}).toString(), "K05.1");
}

TEST_F(DailyReports, AFailedPrintIsShown)
{
    fixtureDay();
    printer->failNextDocument("Pisač nije spreman.");
    run("1", "050317", "Pisač nije spreman.");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().value(0).contains("Pisač nije spreman."));
}

TEST_F(DailyReports, InformativeReportFile)
{
    // Visit 1: the example lines, codes at 12 and 16 with 14 empty, DTP codes.
    visit({{"Datum", "05.03.17"}, {"Vrijeme", "08:15:00"}, {"ID", "1"}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"},
           {"DatRodj", "01.02.80"}, {"Dg", "K02.1"}, {"Rp", "1"}, {"UpSKZ", "1"}, {"K0P", "K12"}, {"K0", "1"},
           {"K2P", "K14"}, {"K2", "2"}, {"T0P", "T01"}, {"T0", "1"}, {"T1P", "T02"}, {"T1", "3"}});
    // Visit 2: private, only P codes.
    visit({{"Datum", "05.03.17"}, {"Vrijeme", "09:00:00"}, {"ID", "2"}, {"Prezime", "BABIĆ"}, {"Ime", "ŽELJKA"},
           {"Privatni", -1}, {"P0P", "P20"}, {"P0", "1"}, {"P1P", "P21"}});
    // Visit 3: no patient and no procedure.
    visit({{"Datum", "05.03.17"}, {"Vrijeme", "10:00:00"}});
    // Visit 4: R codes, then the pairs of a DTP-model visit as they stand.
    visit({{"Datum", "05.03.17"}, {"Vrijeme", "11:30:00"}, {"ID", "4"}, {"Prezime", "KOVAČ"}, {"Ime", "IVO"},
           {"Rpc", "2"}, {"UpBol", "1"}, {"R0P", "R05"}, {"R0", "1"}, {"K0P", "K02"}, {"K0", "11"},
           {"D00", "DM010"}, {"Kd00", "1"}});
    visit({{"Datum", "06.03.17"}, {"Vrijeme", "08:00:00"}, {"ID", "5"}, {"Prezime", "DRUGI"}});
    openMain();
    dialogs.input("2", choicePrompt);
    dialogs.input("05.03.17.", dayPrompt);
    chooseMenu(main, "dnevizv");
    expectGoldenBytes(fileBytes("Temp.rtx"), "dnevizv_informative.rtx");
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
    EXPECT_EQ(printer->ops().size(), 0u);

    // An empty day: the title and one empty line. 31.02.17 is not checked here.
    dialogs.input("2", choicePrompt);
    dialogs.input("310217", dayPrompt);
    chooseMenu(main, "dnevizv");
    EXPECT_EQ(fileBytes("Temp.rtx"), QByteArray("Dnevno izvje\xc5\xa1\xc4\x87\x65 za 31.02.17\r\n\r\n"));
}

}  // namespace
}  // namespace reportstest
