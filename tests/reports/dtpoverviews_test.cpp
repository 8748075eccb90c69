// The overviews of the DTP codes: the amounts of a day or a month in the viewer
// (links "DTP po danu" and "DTP po mjesecu" of the procedure frame), every use of one
// code in a month (Temp.rtx) and every code's total over a period (Temp.rtf).
#include "reportsfixture.h"

#include "core/state/sharedstate.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/richtext.h"
#include "reports/dtpoverviews.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace reportstest {
namespace {

using testsupport::chooseMenu;

const QString dayPrompt = QStringLiteral("Molim upišite za koji datum želite prikazati ukupni iznos DTP");
const QString monthPrompt = QStringLiteral("Molim upišite za koji mjesec želite prikazati ukupni iznos DTP");
const QString badDay = QStringLiteral("Neispravno upisan datum!");
const QString badMonth = QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm/gggg!");
const QString codePrompt = QStringLiteral("Za koji DTP želite pregled?");

core::DtpTable::Row dtpRow(const QString& code, const QString& name, double amount, const char* kind, int billed)
{
    core::DtpTable::Row r;
    r.fill(db::Value(QString()));
    r[core::DtpTable::Code] = code;
    r[core::DtpTable::Name] = name;
    r[core::DtpTable::Amount] = amount;
    r[core::DtpTable::ClassMark] = QString::fromLatin1(kind);
    r[core::DtpTable::DrawerFlag] = billed;
    return r;
}

class DtpOverviews : public ReportsTest {
protected:
    DtpOverviews()
    {
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeName] = QString("Ordinacija Ana Zubić");
        pd[core::PracticeData::PracticeAddress] = QString("Korzo 1, Rijeka");
        pd[core::PracticeData::DoctorFirstName] = QString("Ana");
        pd[core::PracticeData::DoctorSurname] = QString("Zubić");
        pclock::set(QDateTime(QDate(2017, 5, 20), QTime(9, 0)));
        // The main window loads the catalogue when it opens; the test's takes its place.
        openMain();
        auto& dtp = core::state().dtpTable;
        dtp.clear();
        dtp.append(dtpRow("DM001", "Pregled", 40, "D", 0));
        dtp.append(dtpRow("DM010", "Fluorizacija", 12.5, "P", 0));
        dtp.append(dtpRow("DM120", "Ispun", 100, "D", 1));
        dtp.append(dtpRow("DM010", "Drugi redak istog koda", 999, "D", 1));
        dtp.append(dtpRow("DM300", "Nula", 10, "D", 1));
        while (dtp.recordCount() < 184) dtp.append(dtpRow(QString("X%1").arg(dtp.recordCount()), "-", 1, "D", 0));
        dtp.append(dtpRow("DM999", "Redak 185", 1234.5, "P", 1));
        pelko.exec("DELETE FROM Uputnice");
    }

    void referral(int kind, const QString& isoDate)
    {
        pelko.exec("INSERT INTO Uputnice (SifPac, Datum, VrUp) VALUES (1, ?, ?)", {isoDate, kind});
    }
    qint64 visitWith(const QString& day, const QStringList& codes, const QStringList& quantities,
                 reception::FieldValues more = {})
    {
        reception::FieldValues f{{"Datum", day}, {"ID", "1"}, {"Prezime", "HORVAT"}, {"Ime", "ANA"}};
        for (int k = 0; k < codes.size(); ++k) {
            f.push_back({QString("D%1").arg(k, 2, 10, QChar('0')), codes[k].isNull() ? db::Value() : db::Value(codes[k])});
            f.push_back({QString("Kd%1").arg(k, 2, 10, QChar('0')),
                         quantities[k].isNull() ? db::Value() : db::Value(quantities[k])});
        }
        f.insert(f.end(), more.begin(), more.end());
        return visit(f);
    }

    // Clicks a link of the procedure frame and answers its box.
    ui::Window* amounts(int index, const QString& answer, const QString& message = {})
    {
        if (!main) openMain();
        dialogs.input(answer, index == 0 ? dayPrompt : monthPrompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        main->findChild<ui::LinkLabel*>(QString("al4(%1)").arg(index))->click();
        EXPECT_EQ(dialogs.pending(), 0);
        return ui::loadedWindow("prikazrtf");
    }
    // Every run of the viewer's text: colour, size and text, one paragraph a line.
    static QString runs(ui::Window* viewer)
    {
        QString out;
        auto* box = viewer->ctl<ui::RichTextView>("rt1");
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QColor c = f.charFormat().foreground().color();
                out += QString("[%1,%2,%3 %4pt]%5").arg(c.red()).arg(c.green()).arg(c.blue())
                           .arg(f.charFormat().fontPointSize()).arg(f.text());
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(DtpOverviews, MonthAmountsInTheViewer)
{
    // One code in two slots (1 and 2), an empty slot ending the visit, a code of row
    // 185, a code listed twice in the catalogue (its first row counts).
    visitWith("03.05.17", {"DM010", "DM010", "DM120", "DM999"}, {"1", "2", "1", "1"});
    visitWith("04.05.17", {"", "DM120"}, {"", "5"});                        // nothing
    visitWith("05.05.17", {"DM001", "DM30", "DM120"}, {"1", "1", "9"});    // stops at "DM30"
    visitWith("06.05.17", {"DM300", "DM001"}, {"0", QString()}, {{"Privatni", -1}});  // quantities 0 and none
    visitWith("06.04.17", {"DM120"}, {"7"});                                // another month
    referral(4, "2017-05-02");
    referral(4, "2017-05-31");
    referral(7, "2017-05-15");
    referral(5, "2017-05-15");  // another kind
    referral(4, "2017-06-01");  // another month

    ui::Window* viewer = amounts(1, "052017");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Pregled DTP za 05/2017: Za ispis na pisač pritisnite F1 na tipkovnici");
    expectGoldenBytes(runs(viewer).toUtf8(), "dtp_month.txt");

    // The same month typed as mm/gggg; Esc goes back to the main window.
    const QString first = runs(viewer);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &esc);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(runs(amounts(1, "05/2017")), first);
}

TEST_F(DtpOverviews, PreventiveShareAtAndAboveOneFifth)
{
    // 1 preventive and 4 curative units: 20,0 % in red; 2 and 3: 40,0 % in green.
    visitWith("03.05.17", {"DM010", "DM001"}, {"1", "4"});
    ui::Window* viewer = amounts(1, "052017");
    EXPECT_TRUE(runs(viewer).contains("[255,0,0 10pt]Ukupan broj preventivnih postupaka : 1     Ukupan broj kurativnih "
                                      "postupaka : 4     Postotak preventivnih postupaka : 20,0%   \n"))
        << runs(viewer).toStdString();
    pelko.exec("DELETE FROM Pelko");
    visitWith("03.05.17", {"DM010", "DM001"}, {"2", "3"});
    viewer = amounts(1, "052017");
    EXPECT_TRUE(runs(viewer).contains("[0,128,0 10pt]Ukupan broj preventivnih postupaka : 2     Ukupan broj kurativnih "
                                      "postupaka : 3     Postotak preventivnih postupaka : 40,0%   \n"))
        << runs(viewer).toStdString();
}

TEST_F(DtpOverviews, DayAmountsAndTheFormsOfDayAndMonth)
{
    visitWith("03.05.17", {"DM010", "DM120"}, {"2", "1"});
    referral(4, "2017-05-02");
    ui::Window* viewer = amounts(0, "030517");
    expectGoldenBytes(runs(viewer).toUtf8(), "dtp_day.txt");
    const QString day = runs(viewer);
    EXPECT_EQ(dialogs.shown().front().defaultText, "20.05.17");
    for (const char* same : {"03052017", "03.05.17"}) EXPECT_EQ(runs(amounts(0, same)), day) << same;
    // Typed with the full year: the same visits under that heading.
    EXPECT_TRUE(runs(amounts(0, "03.05.2017")).startsWith("[0,0,0 10pt]Pregled DTP za [255,0,0 10pt]03.05.2017\n"));
    // A month with referrals and no counted procedure shows no block.
    EXPECT_FALSE(runs(amounts(1, "062017")).contains("uputnica"));

    const int shown = int(dialogs.shown().size());
    amounts(0, "5.3.17", badDay);
    amounts(1, "05.2017", badMonth);
    amounts(1, "5/2017", badMonth);
    amounts(0, "");  // the box emptied: nothing
    EXPECT_EQ(int(dialogs.shown().size()), shown + 7);
    EXPECT_EQ(dialogs.shown()[size_t(shown)].defaultText, "20.05.17");
    EXPECT_EQ(dialogs.shown()[size_t(shown + 2)].defaultText, "05/2017");
}

// ---- Temp.rtx and Temp.rtf ------------------------------------------------------------

TEST_F(DtpOverviews, UsesOfOneCodeInAMonth)
{
    visitWith("03.05.17", {"DM010", "DM120", "DM010"}, {"1", "1", "2"});
    visitWith("04.05.17", {"DM120"}, {"1"}, {{"Prezime", "KOVAČIĆ-BABIĆ"}, {"Ime", "MARIJA"}, {"Privatni", -1}});
    visitWith("05.05.17", {"DM120"}, {""});
    visitWith("05.06.17", {"DM120"}, {"4"});
    auto run = [&](const QString& code, const QString& month, const QString& message = {}) {
        QFile::remove("Temp.rtx");
        dialogs.input(code, codePrompt);
        if (!code.isEmpty() && !message.startsWith("Neispravno upisan DTP")) dialogs.input(month);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, "orpregpost");
        EXPECT_EQ(dialogs.pending(), 0);
    };
    run("dm120", "052217");  // small letters; six digits take "/20"
    EXPECT_EQ(dialogs.shown()[1].title, "Pregled DTP-a po mjesecu");
    EXPECT_EQ(dialogs.shown()[1].text, "Molim upišite za koji mjesec želite pregled DTP-a DM120");
    EXPECT_EQ(dialogs.shown()[1].defaultText, "05/2017");
    expectGoldenBytes(fileBytes("Temp.rtx"), "orpregpost_dm120.rtx");
    EXPECT_EQ(launcher.last().args, QStringList{"Temp.rtx"});
    run("DM010", "05/2017");
    expectGoldenBytes(fileBytes("Temp.rtx"), "orpregpost_dm010.rtx");
    run("DM777", "05/2017");
    expectGoldenBytes(fileBytes("Temp.rtx"), "orpregpost_none.rtx");

    const size_t started = launcher.calls().size();
    run("DM12", "", "Neispravno upisan DTP!");
    run("DM120", "05.2017", badMonth);
    run("DM120", "07/2017", "U traženom razdoblju nema posjeta!");
    run("", "");
    run("DM120", "");
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
    EXPECT_EQ(launcher.calls().size(), started);
}

TEST_F(DtpOverviews, TotalsOfEveryCodeInAPeriod)
{
    visitWith("30.12.16", {"DM120", "DM010"}, {"1", "2"});
    visitWith("31.12.16", {"DM001", "", "DM500"}, {"1", "", "1"}, {{"Privatni", -1}});  // DM500 after an empty slot
    visitWith("02.01.17", {"DM120", "DM002"}, {"3", ""});                              // no quantity: 0
    visitWith("03.01.17", {"DM999"}, {"1"});                                           // after the period
    visitWith("29.12.16", {"DM998"}, {"1"});                                           // before it
    auto period = [&](const QString& from, const QString& to) {
        dialogs.input(from, "Početni datum (u formatu dd.mm.gg ili ddmmgg)");
        if (!from.isEmpty()) dialogs.input(to);
        chooseMenu(main, "pregsvihpost");
        EXPECT_EQ(dialogs.pending(), 0);
    };
    period("301216", "02.01.17");
    expectGoldenBytes(fileBytes("Temp.rtf"), "pregsvihpost.rtf");
    EXPECT_EQ(launcher.last().args, QStringList{"Temp.rtf"});

    // A cancelled period writes nothing and starts nothing.
    QFile::remove("Temp.rtf");
    const size_t started = launcher.calls().size();
    period("", "");
    period("301216", "");
    EXPECT_FALSE(QFile::exists("Temp.rtf"));
    EXPECT_EQ(launcher.calls().size(), started);
}

}  // namespace
}  // namespace reportstest
