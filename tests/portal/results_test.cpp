// The processing results in the portal window: the list asked for and shown, the
// viewing lock over it, and a result fetched and opened.
#include "portalfixture.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

using namespace portaltest;
using testsupport::clickListEntry;
using testsupport::press;

namespace {

// Drives the results side of the portal window through the Results fixture. Command5 asks for the
// list, and a list reply or Command6 refills List2 from CWS_O_ListaRezultataObradeList.
// Double-clicking an entry queues a CWS_RezultatObrade request; once a reply arrives, its answer
// row's file is copied into the program folder and opened through the launcher. A viewing password
// in shared state hides List2 until Text1 matches it.
const QString waitText =
    "Trenutno ne možete preuzeti rezultate obrade fajlova - pričekajte dok polje Razmjena podataka poplavi!";

class Results : public PortalTest {
protected:
    // With confirmed false the echo stays unanswered, so the indicator stays red.
    void open(bool confirmed = true)
    {
        heartbeat();
        portal::openPortal(portal::FromMainWindow);
        testsupport::processEvents();
        if (confirmed) answerEcho();
    }
    QListWidget* list() { return w()->ctl<QListWidget>("List2"); }
    QStringList entries()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i) out << list()->item(i)->text();
        return out;
    }
    void listed(const QStringList& names)
    {
        for (const QString& n : names) exec("INSERT INTO CWS_O_ListaRezultataObradeList (NazivDatoteke) VALUES (?)", {n});
    }
    // The companion saved the result of the latest file request at path.
    void answerResult(const db::Value& path) { answerResultOf(w()->portalRequestId, path); }
    // The path may be NULL, empty or a file that does not exist.
    void answerResultOf(qint64 request, const db::Value& path)
    {
        exec("INSERT INTO CWS_O_RezultatObrade (Datoteka, IdZahtjeva) VALUES (?, ?)", {path, request});
    }
    QString saved(const QString& relative, const QByteArray& content)
    {
        writeFile(relative, content);
        return folder.file(relative);
    }
    void doubleClickEmptyList()
    {
        // Point (5, 5) lies inside the viewport, and on an empty list it hits no entry.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
};

TEST_F(Results, ARedIndicatorBlocksBothRequests)
{
    open(false);
    dlg.message(ui::Answer::Ok, waitText);
    // Command5 and the double-click each show the wait text and queue nothing beyond the echo.
    press(w(), "Command5");
    dlg.message(ui::Answer::Ok, waitText);
    doubleClickEmptyList();
    EXPECT_EQ(count("CWS_ListaRezultataObradeList"), 0);
    EXPECT_EQ(count("CWS_RezultatObrade"), 0);
    EXPECT_EQ(count("PorukeZaSlanje"), 1);  // the echo only
}

TEST_F(Results, AListRequestEmptiesTheOldListWhichFillsOnTheReplyOrOnRefresh)
{
    listed({"stari.txt"});
    open();
    EXPECT_EQ(entries(), QStringList{"stari.txt"});
    // A list request clears the shown list and the old answers, then queues a request row whose
    // two columns both hold the request id.
    press(w(), "Command5");
    EXPECT_EQ(entries(), QStringList{});
    EXPECT_EQ(count("CWS_O_ListaRezultataObradeList"), 0);
    const qint64 id = w()->portalRequestId;
    EXPECT_EQ(rows("SELECT * FROM CWS_ListaRezultataObradeList"), (std::vector<std::vector<db::Value>>{{id, id}}));
    EXPECT_EQ(rows("SELECT TipPoruke, StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {id}),
              (std::vector<std::vector<db::Value>>{{"CWS_ListaRezultataObradeList", 30}}));

    listed({"R_2026_11.xls", "R_2026_10.txt"});
    // The reply reads whatever answers the table holds at that moment, and Command6 rereads the
    // table without asking again.
    reply("9|CWS_ListaRezultataObradeList");
    EXPECT_EQ(entries(), (QStringList{"R_2026_11.xls", "R_2026_10.txt"}));
    listed({"R_2026_09.txt"});
    press(w(), "Command6");
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(Results, TheLockHoldsAtEachVisitAndOnlyTheExactPasswordOpensIt)
{
    core::state().viewPassword = "tajna";
    listed({"R.txt"});
    // Each visit locks the list again. Upper case is refused and the exact text opens it; on the
    // second visit 482604 opens it too. Command4 clears Text1.
    for (int visit = 0; visit < 2; ++visit) {
        open();
        EXPECT_FALSE(list()->isVisible());
        testsupport::typeInto(w(), "Text1", "TAJNA");
        EXPECT_FALSE(list()->isVisible());
        testsupport::typeInto(w(), "Text1", visit == 0 ? "tajna" : "482604");
        EXPECT_TRUE(list()->isVisible());
        press(w(), "Command4");
        EXPECT_EQ(w()->Text1->text(), "");
    }
}

TEST_F(Results, ASpreadsheetNeedsTheViewingPasswordItselfAndCapitalsAreNoSpreadsheet)
{
    core::state().viewPassword = "tajna";
    listed({"R_2026_11.xls", "R_2026_11.XLS"});
    open();
    // 482604 opens the list but not an .xls entry, which asks for the viewing password itself; the
    // upper-case .XLS entry is fetched without that check.
    testsupport::typeInto(w(), "Text1", "482604");
    dlg.message(ui::Answer::Ok, "Molim upišite password za pregled ovog fajla!");
    clickListEntry(w(), "List2", "R_2026_11.xls", true);
    EXPECT_EQ(count("CWS_RezultatObrade"), 0);

    clickListEntry(w(), "List2", "R_2026_11.XLS", true);
    testsupport::typeInto(w(), "Text1", "tajna");
    clickListEntry(w(), "List2", "R_2026_11.xls", true);
    EXPECT_EQ(rows("SELECT RezultatObradeRequest FROM CWS_RezultatObrade ORDER BY Id"),
              (std::vector<std::vector<db::Value>>{{"R_2026_11.XLS"}, {"R_2026_11.xls"}}));
    EXPECT_EQ(rows("SELECT TipPoruke, StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?",
                   {w()->portalRequestId}),
              (std::vector<std::vector<db::Value>>{{"CWS_RezultatObrade", 30}}));
}

TEST_F(Results, ADoubleClickOnAnEmptyListAsksForAnEmptyName)
{
    open();
    // With a blue indicator, a double-click that hits no entry still queues a request, with an
    // empty name.
    doubleClickEmptyList();
    EXPECT_EQ(rows("SELECT RezultatObradeRequest FROM CWS_RezultatObrade"),
              (std::vector<std::vector<db::Value>>{{""}}));
}

TEST_F(Results, AReplyOpensTheResultAskedForWhateverEntryIsSelected)
{
    launcher.install("lowriter");
    listed({"R_2026_11.xls", "R_2026_10.txt"});
    open();
    clickListEntry(w(), "List2", "R_2026_10.txt", true);
    const qint64 text = w()->portalRequestId;
    clickListEntry(w(), "List2", "R_2026_11.xls", true);
    const qint64 sheet = w()->portalRequestId;
    clickListEntry(w(), "List2", "R_2026_10.txt");  // the user looks elsewhere meanwhile

    // The text result has come: it opens as text although another entry is selected
    // and a later request waits.
    answerResultOf(text, saved("Kovra/Rez/R_2026_10.txt", "Obrađeno 12 računa"));
    reply("3|CWS_RezultatObrade");
    EXPECT_EQ(readFile("Temp.txt"), QByteArray("Obrađeno 12 računa"));
    EXPECT_FALSE(QFile::exists(folder.file("Kovra/Rez/R_2026_10.txt")));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{folder.file("Temp.txt")});

    answerResultOf(sheet, saved("Kovra/Rez/R_2026_11.xls", "xls"));
    // A spreadsheet result goes to Temp.xls and is opened as a document.
    reply("4|CWS_RezultatObrade");
    EXPECT_EQ(readFile("Temp.xls"), QByteArray("xls"));
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Document);
    EXPECT_EQ(launcher.last().target, folder.file("Temp.xls"));

    // Both are opened: a further reply opens nothing.
    reply("5|CWS_RezultatObrade");
    EXPECT_EQ(launcher.calls().size(), 2u);
}

TEST_F(Results, ADentalResultLeavesACopyNamedFromItsPathAndAnEmptyPathIsNoFile)
{
    listed({"OSdtp.txt"});
    open();
    // The second round overwrites both the named copy and Temp.txt.
    for (const QByteArray content : {"prvi", "drugi"}) {
        clickListEntry(w(), "List2", "OSdtp.txt", true);
        const QString path = saved("Kovra/OSdtp_2026_11_rezultat.txt", content);
        // The path must reach 46 characters for the copy's name to be taken from it.
        ASSERT_GE(path.size(), 46);
        answerResult(path);
        reply("6|CWS_RezultatObrade");
        const QString kept = path.mid(34, 12);  // characters 35 to 46
        EXPECT_EQ(readFile(QFileInfo(kept).fileName()), content) << kept.toStdString();
        EXPECT_EQ(readFile("Temp.txt"), content);
    }

    // A path too short to name a copy still opens the result.
    const QString shortPath = QString("/tmp/OSdtp%1.txt").arg(QCoreApplication::applicationPid());
    {
        QFile f(shortPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kratko");
    }
    // Under 35 characters the slice from position 34 is empty, so no copy is named, yet Temp.txt
    // is still filled.
    ASSERT_LT(shortPath.size(), 35);
    clickListEntry(w(), "List2", "OSdtp.txt", true);
    answerResult(shortPath);
    reply("7|CWS_RezultatObrade");
    EXPECT_EQ(readFile("Temp.txt"), QByteArray("kratko"));

    // An empty, NULL or nonexistent path each shows the no-file message.
    for (const db::Value& missing : {db::Value(""), db::Value(), db::Value(folder.file("Kovra/nema.txt"))}) {
        clickListEntry(w(), "List2", "OSdtp.txt", true);
        answerResult(missing);
        dlg.message(ui::Answer::Ok, "Nema fajla na portalu!");
        reply("8|CWS_RezultatObrade");
    }
}

}  // namespace
