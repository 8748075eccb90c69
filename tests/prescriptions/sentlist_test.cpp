// Tab "Provjera poruka": today's e-prescriptions of the patient with the network's
// answers as the companion recorded them, in their colours; and the links that
// change the chosen drug's offered packages and signature.
#include "eprescriptionfixture.h"

#include "platform/ui/richtext.h"
#include "platform/ui/timer.h"
#include "support/companionstandin.h"

#include <QTest>
#include <QTextBlock>

namespace prescriptionstest {
namespace {

using A = ui::Answer;

// One non-empty paragraph of rt1, taken with the foreground colour of its first fragment. The
// defaulted == lets whole vectors be compared with EXPECT_EQ.
struct Line {
    QColor colour;
    QString text;
    bool operator==(const Line&) const = default;
};
// gtest calls this to print a failing Line as "#rrggbb text".
void PrintTo(const Line& l, std::ostream* os) { *os << l.colour.name().toStdString() << " " << l.text.toStdString(); }

// The four colours that lines() can return in these tests, compared exactly.
const QColor green(0, 128, 0), red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);

class SentList : public EPrescriptionTest {
protected:
    // Both drugs get an explicit sifra, so the sent prescriptions can name them by code. Only E17
    // gets a description in OpisGreske, so the unknown code X9 shows "Nepoznata greška" in the
    // expected list.
    SentList()
    {
        add({.name = "AMOKSIL", .form = "caps. 16x500 mg", .sifra = "J01CA04011"});
        add({.name = "DOPUNSKI", .form = "tbl. 20", .sifra = "C10AA05011", .boja = "C"});
        db::Database("Lista.mdb").exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E17', 'Lijek nije na listi')");
    }
    // An e-prescription of the patient sent at that moment, with its queue row.
    void sent(qint64 id, const QDateTime& when, const QString& code, const QString& mbo = "123456782")
    {
        // Ids are derived from id: the prescription row is id, its drug row is id + 1 and its
        // queue row is id + 2, and the queue row points back to id. For example, sent(100) gives
        // rows 100, 101 and 102, and the companion's "R-{ID}" makes the request "R-102", which the
        // Storno rows below use.
        db::Database k("kovradb.mdb");
        k.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, DatumVrijemePropisivanja, "
               "IdentifikacijskiBrojPacijenta) VALUES (?, ?, ?, ?)",
               {id, QString("RP%1").arg(id), when, mbo});
        k.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES (?, ?, ?)",
               {id + 1, id, code});
        k.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, Prioritet) "
               "VALUES (?, 'ReceptHRV_NMW', ?, 1, 7)",
               {id + 2, id});
    }
    // Empty blocks are skipped, so blank separator paragraphs never appear as lines.
    std::vector<Line> lines()
    {
        std::vector<Line> out;
        auto* rt = w->ctl<ui::RichTextView>("rt1");
        for (QTextBlock b = rt->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty()) continue;
            out.push_back({b.begin().fragment().charFormat().foreground().color(), b.text()});
        }
        return out;
    }
    // Fixes the day to 10.03.2026 and zero-pads each part. For example, at(8, 5) gives "10.03.2026
    // 08:05:00", which is 19 characters.
    static QString at(int h, int m, int s = 0) { return QString("10.03.2026 %1:%2:%3").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0')); }
};

TEST_F(SentList, AnswersOfTheCompanionInTheirColours)
{
    testsupport::CompanionChannels channels(folder);
    // Five sent today, answered in order: accepted (twice answered), refused with a
    // known code, refused with an unknown one, failed; the last is not taken yet.
    testsupport::CompanionStandIn kovra(folder, R"({"rules": [
        {"type": "ReceptHRV_NMW", "once": true, "requestId": "R-{ID}", "answers": [
            {"table": "StatusPoruka", "values": {"RequestId": "R-{ID}", "AckTypeCode": "Accepted"}},
            {"table": "StatusPoruka", "values": {"RequestId": "R-{ID}", "AckTypeCode": "Error", "ReasonText": "E17"}}]},
        {"type": "ReceptHRV_NMW", "once": true, "requestId": "R-{ID}", "answers": [
            {"table": "StatusPoruka", "values": {"RequestId": "R-{ID}", "AckTypeCode": "Error", "ReasonText": "E17"}}]},
        {"type": "ReceptHRV_NMW", "once": true, "requestId": "R-{ID}", "answers": [
            {"table": "StatusPoruka", "values": {"RequestId": "R-{ID}", "AckTypeCode": "Error", "ReasonText": "X9"}}]},
        {"type": "ReceptHRV_NMW", "once": true, "exception": "Neispravan XML"}]})",
                                        {.pollMs = 50});
    ASSERT_TRUE(kovra.isReady());
    sent(100, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), "J01CA04011");
    sent(200, QDateTime(QDate(2026, 3, 10), QTime(8, 5)), "C10AA05011");
    sent(300, QDateTime(QDate(2026, 3, 10), QTime(8, 10)), "J01CA04011");
    sent(400, QDateTime(QDate(2026, 3, 10), QTime(8, 15)), "A99XX99999");  // no longer in the drug table
    // Waits up to 60 s until four "taken " lines appear, so the four rules are used up before more
    // rows are queued. That is why prescription 500 gets no answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kovra.lines().filter("taken ").size() == 4; }, 60000))
        << kovra.lines().join('\n').toStdString();
    // Inserted after the wait, so no rule is left to answer it.
    sent(500, QDateTime(QDate(2026, 3, 10), QTime(7, 0)), "C10AA05011");  // no rule left: stays unanswered
    sent(600, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "C10AA05011");  // at midnight: not today's
    sent(700, QDateTime(QDate(2026, 3, 9), QTime(18, 0)), "C10AA05011");
    sent(800, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), "C10AA05011", "999999999");  // another patient
    // The first one's cancellation was asked and confirmed.
    db::Database("kovradb.mdb").exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (1, 'R-102')");
    db::Database("kovradb.mdb").exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES ('R-102')");

    open();
    showTab(1);
    // 19 is the length of at()'s text, so follow-up lines of one prescription line up under its
    // time.
    const QString indent(19, u' ');
    // The 7:00 prescription comes after the 8:xx ones, so the list is not in time order. 600
    // (midnight), 700 (the day before) and 800 (another patient) do not appear. Prescription 100
    // has two answers, and both its cancellation lines sit between them.
    const std::vector<Line> expected = {
        {green, at(8, 0) + "  AMOKSIL  caps. 16x500 mg - Accepted "},
        {blue, indent + "AMOKSIL  caps. 16x500 mg - Zatraženo storniranje"},
        {red, indent + "AMOKSIL  caps. 16x500 mg - Storniranje potvrđeno"},
        {red, at(8, 0) + "  AMOKSIL  caps. 16x500 mg - Greška Lijek nije na listi"},
        {red, at(8, 5) + "  DOPUNSKI  tbl. 20 - Greška Lijek nije na listi"},
        {red, at(8, 10) + "  AMOKSIL  caps. 16x500 mg - Greška Nepoznata greška"},
        {red, at(8, 15) + "  A99XX99999   - Greška Neispravan XML"},
        {black, at(7, 0) + "  DOPUNSKI  tbl. 20"},
    };
    EXPECT_EQ(lines(), expected);
    // The timer runs while tab 1 is shown; the next test shows that leaving the tab stops it.
    EXPECT_TRUE(w->findChild<ui::Timer*>("Timer2")->isEnabled());
    // The font of the list.
    EXPECT_EQ(w->ctl<ui::RichTextView>("rt1")->document()->begin().begin().fragment().charFormat().fontPointSize(), 10);
}

TEST_F(SentList, TheListFollowsTheAnswersAndTheTimerFollowsTheTab)
{
    sent(100, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), "J01CA04011");
    open();
    showTab(1);
    EXPECT_EQ(lines(), (std::vector<Line>{{black, at(8, 0) + "  AMOKSIL  caps. 16x500 mg"}}));
    // A tick with nothing new leaves the list as it is, with what the user selected in it.
    auto* rt = w->ctl<ui::RichTextView>("rt1");
    // Selects the first five characters, "10.03", to show that an idle tick does not rebuild the
    // text.
    QTextCursor c = rt->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    rt->setTextCursor(c);
    // 10000 ms of the program clock, enough for one tick of Timer2.
    pclock::advance(10000);
    EXPECT_EQ(rt->textCursor().selectedText(), "10.03");
    db::Database k("kovradb.mdb");
    // Giving the queue row a RequestId and a status row is all the next tick needs to turn the
    // line green with "- Accepted".
    k.exec("UPDATE PorukeZaSlanje SET RequestId = 'R1'");
    k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES ('R1', 'Accepted')");
    pclock::advance(10000);  // the timer's tick
    EXPECT_EQ(lines(), (std::vector<Line>{{green, at(8, 0) + "  AMOKSIL  caps. 16x500 mg - Accepted "}}));
    // Leaving tab 1 stops the timer.
    showTab(0);
    EXPECT_FALSE(w->findChild<ui::Timer*>("Timer2")->isEnabled());
    // A patient without an MBO has an empty list.
    core::state().patientData[5] = "";
    press("al2(1)");
    EXPECT_EQ(lines(), std::vector<Line>{});
}

TEST_F(SentList, OfferedPackagesAndSignatureOfTheChosenDrug)
{
    compose();
    // "2a" is refused with a message. Cancel then also leaves BrPak at the Drug default "1".
    dialogs.input("2a", "Ponuđeni broj pakiranja:").message(A::Ok, "Mora biti broj!");
    press("al2(0)");
    dialogs.inputCancel("Ponuđeni broj pakiranja:");
    press("al2(0)");
    // Both refusals left the stored value untouched.
    EXPECT_EQ(pelko.scalar("SELECT BrPak FROM Recepti WHERE Sifra = 'J01CA04011'").toString(), "1");
    dialogs.input("3", "Ponuđeni broj pakiranja:");
    press("al2(0)");
    dialogs.input("2x1 nakon jela", "Signatura:");
    press("al2(2)");
    EXPECT_EQ(dialogs.pending(), 0);
    // shown()[0] is the first packages prompt. It proposes the stored value "1".
    EXPECT_EQ(dialogs.shown()[0].title, "Promjena ponuđenog broja pakiranja");
    EXPECT_EQ(dialogs.shown()[0].defaultText, "1");
    EXPECT_EQ(pelko.rows("SELECT BrPak, Signatura FROM Recepti WHERE Sifra = 'J01CA04011'"),
              (std::vector<std::vector<db::Value>>{{QString("3"), QString("2x1 nakon jela")}}));
    const int row = rowOf("AMOKSIL");
    EXPECT_EQ(grid()->textMatrix(row, 4), "3");
    EXPECT_EQ(grid()->textMatrix(row, 5), "2x1 nakon jela");
}

}  // namespace
}  // namespace prescriptionstest
