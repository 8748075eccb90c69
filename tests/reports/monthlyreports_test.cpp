// The monthly reports on paper: every insured visit of a month ("Mjesečno izvješće
// na papiru") and the day-by-day use of prescriptions and referrals ("o potrošnji
// rp. i up."): the boxes, the check of the visits, the printer chosen for the
// screen view and the way back, and the listings the recording printer saw.
#include "reportsfixture.h"

#include "core/print/selection.h"
#include "platform/print/printer.h"
#include "reports/monthlyreports.h"

#include <QRegularExpression>

namespace reportstest {
namespace {

using testsupport::chooseMenu;

const QString outputTitle = QStringLiteral("Prikaz na monitoru ili ispis na pisaču");
const QString monthPrompt =
    QStringLiteral("Molim upišite mjesec i godinu za koji želite izvješće (u formatu MMGGGG)!");
const QString usePrompt = QStringLiteral(
    "Molim upišite mjesec i godinu za koji želite izvješće o potrošnji rp. i up. (u formatu MMGGGG)!");
const QString badMonth = QStringLiteral("Neispravno upisan mjesec i godina!");
const QString noVisits = QStringLiteral("U izabranom mjesecu nema evidentiranih posjeta!");

// A printer that takes a co-payment away once the page has begun: between the
// check of the visits and their printing.
class DeletingPrinter : public print::RecordingPrinter {
public:
    using RecordingPrinter::RecordingPrinter;
    std::function<void()> onFirstText;

protected:
    void drawText(const print::TextOp& op) override
    {
        if (onFirstText) std::exchange(onFirstText, nullptr)();
        RecordingPrinter::drawText(op);
    }
};

class MonthlyReports : public ReportsTest {
protected:
    MonthlyReports()
    {
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeName] = QString("Ordinacija Ana Zubić");
        pd[core::PracticeData::PracticeCode] = QString("123456789");
        pd[core::PracticeData::DoctorFirstName] = QString("Ana");
        pd[core::PracticeData::DoctorSurname] = QString("Zubić");
        pd[core::PracticeData::DoctorCode] = QString("7654321");
        pd[core::PracticeData::OfficeCode] = QString("051");
        pd[core::PracticeData::OfficeName] = QString("Rijeka");
        pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 0)));
    }

    // The screen view's printer beside the current one.
    void twoPrinters()
    {
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        print::PrinterHub::instance().install({printer, pdf}, 0);
    }

    // The monthly report on paper with the output and month answered.
    void paper(const QString& output, const QString& month, const QString& message = {})
    {
        if (!main) openMain();
        dialogs.input(output);
        if (output == "1" || output == "2") dialogs.input(month, monthPrompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, "mjesizv");
    }
    void use(const QString& month, const QString& message = {})
    {
        if (!main) openMain();
        dialogs.input(month, usePrompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, "dodizvsib");
    }
    // An insured visit that passes the check by its exemption.
    qint64 exempt(const QString& day, const QString& surname, reception::FieldValues more = {})
    {
        reception::FieldValues f{{"Datum", day},  {"ID", "1"},          {"Prezime", surname},
                                 {"Ime", "ANA"},  {"DatRodj", "01.02.80"}, {"Dg", "K02.1"},
                                 {"Oslobodjen", "55"}};
        for (auto& m : more) {
            auto same = std::find_if(f.begin(), f.end(), [&](const auto& p) { return p.first == m.first; });
            if (same != f.end())
                same->second = m.second;
            else
                f.push_back(m);
        }
        return visit(f);
    }
    std::shared_ptr<print::RecordingPrinter> pdf;
};

TEST_F(MonthlyReports, MonthBoxesOfBothReports)
{
    exempt("03.05.17", "HORVAT");
    const struct {
        QDate today;
        const char* offered;
    } offers[] = {{QDate(2017, 6, 3), "052017"}, {QDate(2017, 6, 6), "062017"}};
    for (const auto& o : offers) {
        pclock::set(QDateTime(o.today, QTime(9, 0)));
        paper("2", "");
        use("");
        EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].defaultText, o.offered);
        EXPECT_EQ(dialogs.shown().back().defaultText, o.offered);
        EXPECT_EQ(dialogs.shown().back().title, "Mjesec i godina");
    }
    for (const char* bad : {"132017", "052117"}) {
        paper("2", bad, badMonth);
        use(bad, badMonth);
    }
    paper("2", "002017", noVisits);
    paper("2", "1'2017", noVisits);  // a typed quote is a value
    EXPECT_EQ(printer->ops().size(), 0u);

    // Month 00: the page without day rows and four totals of 0.
    use("002017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    QStringList totals;
    for (const auto& t : printer->texts())
        if (t.y > 240 && t.font.bold && t.text != "Ukupno:") totals << t.text;
    EXPECT_EQ(totals, (QStringList{"0", "0", "0", "0"}));
    EXPECT_FALSE(printer->lines().join('\n').contains(".00.17"));
    // Other answers to the output box end at once.
    for (const char* output : {"", "3", " 1"}) paper(output, "");
}

TEST_F(MonthlyReports, TheCheckOfTheVisits)
{
    coPayment(1, "2017-05-04", 5.0, db::Value());
    const qint64 br = exempt("04.05.17", "HORVAT");
    const QString named = QString(" u posjeti broj %1 od 04.05.17").arg(br);
    const QString c = "Pacijent ANA HORVAT" + named +
                      ", nije oslobođen sudjelovanja, nije upisan broj dopunskog niti je evidentiran u plaćanju "
                      "sudjelovanja! Molim ispravite!";
    const struct {
        reception::FieldValues fields;
        QString message;
    } cases[] = {
        {{{"Dg", db::Value()}}, "Pacijentu ANA HORVAT" + named + ", nije upisana dg. Molim ispravite!"},
        {{{"Dg", "k02"}}, "Pacijentu ANA HORVAT" + named + " je upisana neispravna dg. Molim ispravite!"},
        {{{"Dg", ""}}, "Pacijentu ANA HORVAT" + named + " je upisana neispravna dg. Molim ispravite!"},
        {{{"Dg", "K02.11"}}, "Pacijentu ANA HORVAT" + named + " je upisana neispravna dg. Molim ispravite!"},
        {{{"Oslobodjen", "5"}}, c},
        {{{"Oslobodjen", ""}, {"Dopunsko", "123456"}}, c},  // six characters are too few
        {{{"Oslobodjen", ""}}, c},                          // a co-payment of 5 does not count
        {{{"Oslobodjen", ""}, {"Dopunsko", "1234567"}}, {}},
        {{{"Dg", "K02"}}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        reception::writeVisitFields(pelko, br, {{"Dg", "K02.1"}, {"Oslobodjen", "55"}, {"Dopunsko", db::Value()}});
        reception::writeVisitFields(pelko, br, k.fields);
        printer->clear();
        paper("2", "052017", k.message);
        EXPECT_EQ(printer->ops().empty(), !k.message.isEmpty());
        EXPECT_EQ(printer->documentsEnded(), k.message.isEmpty() ? 1 : 0);
    }
}

TEST_F(MonthlyReports, PaperListing)
{
    patient(1, "HORVAT", "123456789");
    patient(2, "BABIĆ", "12345");  // not nine digits: not printed
    // The Part's visit: five slots, two lines.
    exempt("02.05.17", "HORVAT",
           {{"D00", "DM010"}, {"Kd00", "1"}, {"D01", "DM120"}, {"Kd01", "1"}, {"D02", "DM010"}, {"Kd02", "2"},
            {"D03", "DM205"}, {"Kd03", "1"}, {"D04", "DM501"}, {"Kd04", "1"}, {"Rp", "2"}});
    // Codes of other forms, a code of 7 in group 4, an empty quantity for a repeated
    // code, a first quantity of 0.
    exempt("03.05.17", "BABIĆ",
           {{"ID", "2"}, {"D00", "dm010"}, {"Kd00", "1"}, {"D01", "DM01"}, {"Kd01", "1"}, {"D02", "DM713"},
            {"Kd02", "0"}, {"D03", "DM713"}, {"Kd03", ""}, {"UpSKZ", "1"}, {"Rpc", "1"}});
    // Exemption and card both, without "10"; a co-payment of 10.
    exempt("04.05.17", "KOVAČ", {{"Dopunsko", "12345678"}});
    coPayment(1, "2017-05-05", 10.0, db::Value());
    exempt("05.05.17", "NOVAK", {{"Oslobodjen", ""}});
    // A private visit, a visit without patient and one of another month.
    exempt("05.05.17", "PRIVATNI", {{"Privatni", -1}});
    exempt("05.05.17", "BEZ", {{"ID", ""}});
    exempt("05.06.17", "LIPANJ");
    // Enough one-line visits to fill the first page: the break falls right after
    // the last of them, and the next visit's code rows run over the second break.
    print::RecordingPrinter probe;
    probe.setFontName("Arial CE");
    probe.setFontSize(7);
    const double h = probe.textHeight();
    // The first four visits take 2 + 1 + 1 + 1 lines.
    const int first = int((192 - 44.5) / h) - 5;
    for (int i = 0; i < first; ++i) exempt("10.05.17", QString("P%1").arg(i));
    const int second = int((192 - 3) / h);  // the long visit's last code row goes over
    for (int i = 0; i < second; ++i) exempt("11.05.17", QString("Q%1").arg(i));
    exempt("12.05.17", "DUGI",
           {{"D00", "DM010"}, {"Kd00", "1"}, {"D01", "DM011"}, {"Kd01", "1"}, {"D02", "DM012"}, {"Kd02", "1"},
            {"D03", "DM013"}, {"Kd03", "1"}});

    paper("2", "05.2017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    QStringList listing;
    for (const QString& l : printer->lines())
        if (!l.contains(QRegularExpression("\"[PQ]\\d+\"|\"ANA [PQ]\\d+\""))) listing << l;
    expectGoldenBytes(listing.join(u'\n').toUtf8() + '\n', "mjesizv_paper.txt");

    const QStringList texts = [&] {
        QStringList t;
        for (const auto& op : printer->texts()) t << op.text;
        return t;
    }();
    EXPECT_FALSE(texts.contains("dm010"));
    EXPECT_FALSE(texts.contains("DM01"));
    EXPECT_FALSE(texts.contains("12345"));
    EXPECT_TRUE(texts.contains("123456789"));
    EXPECT_FALSE(texts.contains("ANA PRIVATNI"));
    EXPECT_FALSE(texts.contains("ANA LIPANJ"));
    int tens = 0;  // NOVAK's co-payment only, in its column
    for (const auto& op : printer->texts()) tens += op.text == "10" && op.x > 200;
    EXPECT_EQ(tens, 1);
    // Page 2 starts at 3 mm with the rule of the visit before; page 3 holds the last
    // code row of the long visit and its rule.
    const auto& ops = printer->ops();
    auto firstOn = [&](int page) {
        for (const auto& op : ops)
            if (op.page == page && op.kind != print::RecordedOp::Kind::NewPage) return print::RecordingPrinter::format(op);
        return QString();
    };
    EXPECT_TRUE(firstOn(2).startsWith("line ")) << firstOn(2).toStdString();
    EXPECT_TRUE(firstOn(3).contains("DM012")) << firstOn(3).toStdString();
    EXPECT_EQ(printer->documentNames(), QStringList{"MjIzvDentMed"});
}

TEST_F(MonthlyReports, ScreenViewChoosesThePdfPrinterAndReturns)
{
    twoPrinters();
    exempt("02.05.17", "HORVAT");
    paper("1", "052017");
    EXPECT_EQ(pdf->documentsEnded(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    paper("1", "132017", badMonth);
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    paper("1", "042017", noVisits);
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    paper("1", "");
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    paper("2", "052017");
    EXPECT_EQ(printer->documentsEnded(), 1);

    // Without a printer of that name the current one prints.
    print::PrinterHub::instance().install({printer}, 0);
    paper("1", "052017");
    EXPECT_EQ(printer->documentsEnded(), 2);
}

TEST_F(MonthlyReports, ACoPaymentGoneBeforePrintingDropsTheJob)
{
    auto deleting = std::make_shared<DeletingPrinter>("HP LaserJet");
    print::PrinterHub::instance().install({deleting}, 0);
    const qint64 br = exempt("05.05.17", "NOVAK", {{"Oslobodjen", ""}});
    coPayment(1, "2017-05-05", 10.0, db::Value());
    deleting->onFirstText = [this] { pelko.exec("DELETE FROM SudjelovanjePacijenata"); };
    paper("2", "052017",
          QString("Pacijent ANA NOVAK u posjeti broj %1 od 05.05.17, nije oslobođen sudjelovanja, nije upisan broj "
                  "dopunskog niti je evidentiran u plaćanju sudjelovanja! Molim ispravite!")
              .arg(br));
    EXPECT_EQ(deleting->documentsEnded(), 0);
    EXPECT_EQ(deleting->documentsAbandoned(), 1);
    EXPECT_EQ(deleting->lines().last(), "abandon");
}

TEST_F(MonthlyReports, UseByDayListing)
{
    // 2 March 2024: two visits (Rp 1 + Rpc 2, UpSKZ 1), a private one and a row
    // without patient that still counts as a visit.
    visit({{"Datum", "02.03.24"}, {"ID", "1"}, {"Prezime", "A"}, {"Rp", "1"}, {"Rpc", "2"}, {"UpSKZ", "1"}});
    visit({{"Datum", "02.03.24"}, {"ID", "2"}, {"Prezime", "B"}, {"UpBol", "1"}});
    visit({{"Datum", "02.03.24"}, {"ID", "3"}, {"Prezime", "C"}, {"Privatni", -1}, {"Rp", "5"}, {"UpBol", "4"}});
    // 31 March: a visit without prescriptions.
    const qint64 last = visit({{"Datum", "31.03.24"}, {"ID", "4"}, {"Prezime", "D"}});
    visit({{"Datum", "01.04.24"}, {"ID", "4"}, {"Prezime", "E"}, {"Rp", "9"}});
    // The visit being edited counts with its edits.
    openMain();
    ASSERT_TRUE(main->data()->setBookmark(last));
    main->data()->setValue("Rp", QString("3"));
    use("032024");
    ASSERT_EQ(printer->documentsEnded(), 1);
    QStringList drawn;
    bool afterLayout = false;
    for (const auto& t : printer->texts()) {
        afterLayout = afterLayout || t.text == "01.03.24";
        if (afterLayout) drawn << t.text;
    }
    EXPECT_EQ(drawn.filter(QRegularExpression("^\\d\\d\\.03\\.24$")).size(), 31);
    expectGoldenBytes(printer->lines().join(u'\n').toUtf8() + '\n', "dodizvsib_march.txt");

    for (const auto& [month, rows] : {std::pair{"022024", 29}, std::pair{"022023", 28}, std::pair{"042024", 30}}) {
        printer->clear();
        use(month);
        int days = 0;
        for (const auto& t : printer->texts())
            if (QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d$").match(t.text).hasMatch()) ++days;
        EXPECT_EQ(days, rows) << month;
    }
}

}  // namespace
}  // namespace reportstest
