// The portal window driven by control names: the hand-over and the echo, uploads of
// a single file and of an invoice pair with their answers and log lines, and the
// back action to each opener.
#include "portalfixture.h"

#include "platform/ui/linklabel.h"

#include <QKeyEvent>
#include <QListWidget>

using namespace portaltest;
using testsupport::press;

namespace {

// Drives the portal window by control name through PortalTest and its InvoicePair subclass. The
// tests check rows in kovradb.mdb, the lines CompanionStandIn records, label captions and colours,
// and the exchange log. Each test scripts its dialog answers before the press that shows them. It
// moves the fixed clock with pclock::advance so that Timer1's poll runs. Without CompanionStandIn,
// a test plays the companion's part itself: it edits the PorukeZaSlanje row, inserts an answer row
// and calls reply.
const QString noAgent = core::noPermissionText + "\r\n" + core::hintDoctorsComputer;
const QString waitText =
    "Trenutno ne možete poslati fajl na HZZO portal - pričekajte dok polje Razmjena podataka poplavi!";
// The pair shares everything up to the last extension, and the window fills the UNL name from a
// chosen PDF by that swap.
const QString pdfName = "123_Rn_4567890120034.P26.pdf";
const QString unlName = "123_Rn_4567890120034.P26.p7m";

// CompanionStandIn answers every CWS_Echo, so the handed-over window reaches the blue indicator
// without answerEcho.
TEST_F(PortalTest, AHandOverSendsTheEchoAndItsAnswerTurnsTheIndicatorBlue)
{
    heartbeat();
    testsupport::CompanionStandIn kovra(folder, "{\"rules\": [" + echoRule() + "]}");
    ASSERT_TRUE(kovra.isReady());

    // A handed-over file lies under Arhiva/HZZO. Its full path goes to the clipboard, and
    // Label2(0) to Label2(2) show the name, the folder with its trailing slash and the
    // description.
    portal::handOverFile("IZVJ_11_2026.txt", "Izvješće za portal", portal::FromMainWindow);

    EXPECT_TRUE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());  // the opener stays shown
    EXPECT_EQ(clipboard.text(), folder.path() + "/Arhiva/HZZO/IZVJ_11_2026.txt");
    EXPECT_EQ(caption("Label2(0)"), "IZVJ_11_2026.txt");
    EXPECT_EQ(caption("Label2(1)"), folder.path() + "/Arhiva/HZZO/");
    EXPECT_EQ(caption("Label2(2)"), "Izvješće za portal");
    EXPECT_EQ(w()->gdrp(), 1);

    const auto echo = rows("SELECT * FROM CWS_Echo");
    ASSERT_EQ(echo.size(), 1u);
    const qint64 n = echo[0][0].toInt();
    EXPECT_EQ(echo[0][1], db::Value(1));
    const auto queue = rows("SELECT ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0], (std::vector<db::Value>{n + 1, "CWS_Echo", n, 1, 30}));
    ASSERT_TRUE(kovra.waitForLine("received "));
    EXPECT_EQ(kovra.line("received ").section(' ', 4), QString("%1|CWS_Echo|%2|1").arg(n + 1).arg(n));
    EXPECT_EQ(w()->portalEchoRequestId, n);
    EXPECT_EQ(colour("Label1(4)"), QColor(102, 158, 226));

    // A message box of the window closes without a second echo.
    dlg.message(ui::Answer::Ok, "Nije izabran fajl računa!");
    // With no invoice chosen, Command8(0) only shows the scripted message. The echo count staying
    // at 1 shows that closing the box sent no new echo.
    press(w(), "Command8(0)");
    EXPECT_EQ(count("CWS_Echo"), 1);
}

// No heartbeat file was written, so the window shows the no-agent text, queues nothing and never
// loads KovraReceive.
TEST_F(PortalTest, WithoutTheHeartbeatNothingIsSentAndTheIndicatorStaysRed)
{
    dlg.message(ui::Answer::Ok, noAgent);
    portal::openPortal(portal::FromMainWindow);
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(count("CWS_Echo"), 0);
    EXPECT_EQ(count("PorukeZaSlanje"), 0);
    EXPECT_EQ(colour("Label1(4)"), portal::red);
    EXPECT_EQ(ui::loadedWindow<core::KovraReceive>(), nullptr);
}

TEST_F(PortalTest, TheEchoTestsTheHeartbeatsAgeOnTheMainComputerOnly)
{
    // A heartbeat 23 seconds old counts as missing on the main computer only; on another computer
    // the echo still goes out.
    heartbeat(23);
    for (bool mainComputer : {true, false}) {
        paths::testing::setMainComputer(mainComputer);
        // Only the main-computer round refuses, so only that round needs the message scripted.
        if (mainComputer)
            dlg.message(ui::Answer::Ok, noAgent);
        portal::openPortal(portal::FromMainWindow);
        EXPECT_EQ(count("CWS_Echo"), mainComputer ? 0 : 1) << mainComputer;
        w()->back();
    }
}

TEST_F(PortalTest, AnEchoThatFailedShowsItsTextAndLogsIt)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    // An Exception on the echo's queue row, followed by any CWS_Echo reply, is read as a failed
    // echo.
    exec("UPDATE PorukeZaSlanje SET Exception = 'Greška kod slanja 05' WHERE IdentifikatorPoruke = ?",
         {w()->portalEchoRequestId});
    reply("7|8|CWS_Echo");
    EXPECT_EQ(caption("Label2(3)"), "IO greška");
    EXPECT_EQ(colour("Label1(4)"), portal::red);
    // No file was handed over: the line has an empty name.
    EXPECT_EQ(logText(), "121126101530 : IO greška\r\n");
}

// ---- uploads ----

TEST_F(PortalTest, ASingleFileIsSentAndItsSuccessShownGreenAndLogged)
{
    heartbeat();
    testsupport::CompanionStandIn kovra(folder, "{\"rules\": [" + echoRule() + "," + uploadRule("SUCCESS") + "]}");
    ASSERT_TRUE(kovra.isReady());
    // Column 3 marks an invoice file, told by its name alone; other files leave it
    // at the column's default.
    const struct {
        const char* name;
        db::Value invoice;
    } cases[] = {{"SUDJ112026.txt", db::Value(false)}, {"001_Rn_1234.txt", db::Value(true)}};
    for (const auto& c : cases) {
        portal::handOverFile(c.name, "Sudjelovanje", portal::FromCoPayment);
        ASSERT_EQ(colour("Label1(4)"), portal::lightBlue);
        press(w(), "Command1");
        // Command1 is disabled once the upload is queued.
        EXPECT_FALSE(w()->ctl<QPushButton>("Command1")->isEnabled());
        // Columns 1, 2 and 3 of the upload row hold the file name, its full path and the invoice
        // flag.
        const auto upload = rows("SELECT * FROM CWS_Upload WHERE Id = ?", {w()->portalRequestId});
        ASSERT_EQ(upload.size(), 1u);
        EXPECT_EQ(upload[0][1], db::Value(c.name));
        EXPECT_EQ(upload[0][2], db::Value(folder.path() + "/Arhiva/HZZO/" + c.name));
        EXPECT_EQ(upload[0][3], c.invoice) << c.name;

        // The reply came while the message was sent; the poll reads the answer.
        ASSERT_TRUE(timer()->isEnabled());
        // Moving the clock 1500 ms runs one Timer1 tick, which reads the answer and ends the poll.
        pclock::advance(1500);
        EXPECT_EQ(caption("Label2(3)"), "Fajl je uspješno prebačen!");
        EXPECT_EQ(colour("Label2(3)"), portal::green);
        EXPECT_FALSE(timer()->isEnabled());
        // back() resets Label2(3) to red, so the next round's green can only come from that
        // round's own answer.
        w()->back();
        EXPECT_EQ(colour("Label2(3)"), portal::red);
    }
    // Each line is stamped ddMMyyHHmmss with the clock at the tick. From 10:15:30 the first
    // advance reaches 10:15:31.5, written 101531, and the second reaches 10:15:33, written 101533.
    EXPECT_EQ(readFile("Arhiva/Digpotpis/Razmjenalog.log"),
              QString("121126101531 SUDJ112026.txt: Fajl je uspješno prebačen!\r\n"
                      "121126101533 001_Rn_1234.txt: Fajl je uspješno prebačen!\r\n")
                  .toUtf8());
}

// Opens the window from the invoice screen with a 3000-byte PDF and its UNL partner in
// Arhiva/Digpotpis. It then answers the echo by hand, so the indicator is light blue before each
// test.
class InvoicePair : public PortalTest {
protected:
    void SetUp() override
    {
        heartbeat();
        // The bytes cycle through 0 to 250, so a copy that was truncated, shifted or converted as
        // text would not compare equal.
        for (int i = 0; i < 3000; ++i) pdfBytes.append(char(i % 251));
        writeFile("Arhiva/Digpotpis/" + pdfName, pdfBytes);
        writeFile("Arhiva/Digpotpis/" + unlName, "UNL");
        portal::openPortal(portal::FromInvoices);
        answerEcho();
        ASSERT_EQ(colour("Label1(4)"), portal::lightBlue);
    }
    // The open-file dialog is scripted to return the file, and Command9 then shows the dialog and
    // fills the pair.
    void choose(const QString& name)
    {
        dlg.openFile(folder.file("Arhiva/Digpotpis/" + name));
        press(w(), "Command9");
    }
    QStringList signingFiles()
    {
        // Hidden files are counted too, so a leftover temporary copy would show up in the listing.
        return QDir(folder.file("Arhiva/Digpotpis")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray pdfBytes;
};

TEST_F(InvoicePair, TheChoiceOffersEveryYearOfTheFileNumberAndFillsBothNames)
{
    w()->Text2->setText("34");
    choose(pdfName);
    const auto& shown = dlg.shown().back();
    EXPECT_EQ(shown.file.title, "Molim izaberite fajl koji želite digitalno potpisati");
    EXPECT_EQ(shown.file.folder, folder.path() + "/Arhiva/Digpotpis");
    EXPECT_EQ(shown.file.fileName, "*_Rn_*34.[Pp]??.pdf");
    EXPECT_EQ(shown.file.filter, "Unl i pdf računi (*.*)|*.*");
    EXPECT_EQ(caption("Label3(0)"), pdfName);
    EXPECT_EQ(caption("Label3(1)"), unlName);

    // Without a number every invoice PDF; Cancel leaves the pair empty.
    w()->Text2->clear();
    // Answering the dialog with an empty path cancels it, and the window then empties both labels.
    dlg.openFile("");
    press(w(), "Command9");
    EXPECT_EQ(dlg.shown().back().file.fileName, "*_Rn_*.pdf");
    EXPECT_EQ(caption("Label3(0)"), "");
    EXPECT_EQ(caption("Label3(1)"), "");
}

TEST_F(InvoicePair, ThePdfGoesAsAByteIdenticalP7mCopy)
{
    // Command8(0) sends the PDF as a .p7m copy beside it. Label3(0) and the upload row follow the
    // copy, portalUploadKind 0 marks the PDF half, and both send buttons stay disabled while the
    // answer is awaited.
    choose(pdfName);
    press(w(), "Command8(0)");
    EXPECT_EQ(readFile("Arhiva/Digpotpis/" + pdfName + ".p7m"), pdfBytes);
    EXPECT_EQ(caption("Label3(0)"), pdfName + ".p7m");
    const auto upload = rows("SELECT * FROM CWS_Upload WHERE Id = ?", {w()->portalRequestId});
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(upload[0][1], db::Value(pdfName + ".p7m"));
    EXPECT_EQ(upload[0][2], db::Value(folder.path() + "/Arhiva/Digpotpis/" + pdfName + ".p7m"));
    EXPECT_EQ(upload[0][3], db::Value(true));
    EXPECT_EQ(w()->portalUploadKind, 0);
    EXPECT_FALSE(w()->ctl<QPushButton>("Command8(0)")->isEnabled());
    EXPECT_FALSE(w()->ctl<QPushButton>("Command8(1)")->isEnabled());
    const auto queue = rows("SELECT TipPoruke, StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?",
                            {w()->portalRequestId});
    EXPECT_EQ(queue, (std::vector<std::vector<db::Value>>{{"CWS_Upload", 30}}));
}

TEST_F(InvoicePair, BothFilesMustExistWhicheverButtonIsPressed)
{
    // Each round hides one file of the pair and presses the other file's button. Either way the
    // missing file is reported, and no copy and no upload are made.
    const struct {
        QString missing;
        const char* button;
    } cases[] = {{pdfName, "Command8(1)"}, {unlName, "Command8(0)"}};
    for (const auto& c : cases) {
        // The file is moved aside to "kept" and back, so the next round starts with both files.
        QFile::rename(folder.file("Arhiva/Digpotpis/" + c.missing), folder.file("kept"));
        choose(pdfName);
        dlg.message(ui::Answer::Ok, "Ne postoji fajl " + c.missing);
        press(w(), c.button);
        EXPECT_EQ(count("CWS_Upload"), 0) << c.button;
        EXPECT_FALSE(QFile::exists(folder.file("Arhiva/Digpotpis/" + pdfName + ".p7m")));
        QFile::rename(folder.file("kept"), folder.file("Arhiva/Digpotpis/" + c.missing));
    }
}

TEST_F(InvoicePair, AWrongPdfNameIsRefusedAndASecondPressChangesNothing)
{
    // This name has "AB" where pdfName has "34" in its digit run, and the window refuses it.
    const QString wrong = "123_Rn_45678901200AB.P26.pdf";
    writeFile("Arhiva/Digpotpis/" + wrong, "x");
    writeFile("Arhiva/Digpotpis/123_Rn_45678901200AB.P26.p7m", "x");
    choose(wrong);
    for (int press2 = 0; press2 < 2; ++press2) {
        dlg.message(ui::Answer::Ok, "Neispravan naziv pdf fajla!");
        press(w(), "Command8(0)");
        EXPECT_EQ(caption("Label3(0)"), wrong + ".p7m");
        EXPECT_TRUE(QFile::exists(folder.file("Arhiva/Digpotpis/" + wrong + ".p7m")));
        // There are five files: the valid pair, the wrong pair and one .p7m copy. The copy is made
        // before the name is refused, and the second press reuses it rather than adding another.
        EXPECT_EQ(signingFiles().size(), 5);
        EXPECT_EQ(count("CWS_Upload"), 0);
        EXPECT_TRUE(w()->ctl<QPushButton>("Command8(0)")->isEnabled());
    }
    // The UNL button refuses the same wrong name with its own text.
    dlg.message(ui::Answer::Ok, "Neispravan naziv unl fajla!");
    press(w(), "Command8(1)");
}

TEST_F(InvoicePair, ACopyThatFailsSendsNothingAndLeavesNoHalfFile)
{
    // A folder with the copy's name makes the copy fail.
    QDir(folder.file("Arhiva/Digpotpis")).mkdir(pdfName + ".p7m");  // in the copy's way
    choose(pdfName);
    // The message is scripted without text, so its prefix is checked afterwards from the recorded
    // messages.
    dlg.message();
    press(w(), "Command8(0)");
    EXPECT_TRUE(dlg.messages().last().startsWith("Fajl " + pdfName + " nije moguće kopirati"));
    EXPECT_EQ(count("CWS_Upload"), 0);
    EXPECT_EQ(caption("Label3(0)"), pdfName);
    // The directory is not a file, so the listing shows only the pair, ordered by name; p7m sorts
    // before pdf because '7' comes before 'd'.
    EXPECT_EQ(signingFiles(), (QStringList{unlName, pdfName}));
}

TEST_F(InvoicePair, ThePollShowsEachKindOfAnswer)
{
    // Each case sets RequestId and Exception on the upload's queue row, may insert an answer, and
    // lets one tick run. A RequestId with SUCCESS or with another response ends the poll with that
    // outcome. An Exception of "Greska 05" ends it with "IO greška". The other three cases keep
    // polling with an empty status.
    const struct {
        const char* what;
        db::Value requestId, exception, response;  // response Null: no answer row
        QString status;
        QColor colour;
        bool polling;
    } cases[] = {
        {"accepted", "R1", db::Value(), "SUCCESS", "Fajl je uspješno prebačen!", portal::green, false},
        {"refused", "R1", db::Value(), "Datoteka vec postoji", "Datoteka vec postoji", portal::red, false},
        {"failed", db::Value(), "Greska 05", db::Value(), "IO greška", portal::red, false},
        {"failed with no text", db::Value(), "Greska 16", db::Value(), "", portal::red, true},
        {"not taken yet", db::Value(), db::Value(), "SUCCESS", "", portal::red, true},
        {"no answer yet", "R1", db::Value(), db::Value(), "", portal::red, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed each round, so logText holds only this round's line.
        QFile::remove(folder.file("Arhiva/Digpotpis/Razmjenalog.log"));
        choose(pdfName);
        press(w(), "Command8(0)");
        const qint64 id = w()->portalRequestId;
        exec("UPDATE PorukeZaSlanje SET RequestId = ?, Exception = ? WHERE IdentifikatorPoruke = ?",
             {c.requestId, c.exception, id});
        if (!c.response.isNull())
            exec("INSERT INTO CWS_O_Upload (IdZahtjeva, UploadResponse) VALUES (?, ?)", {id, c.response});
        reply("5|6|CWS_Upload");
        ASSERT_TRUE(timer()->isEnabled());
        pclock::advance(1500);
        EXPECT_EQ(caption("Label3(2)"), c.status);
        EXPECT_EQ(colour("Label3(2)"), c.colour);
        EXPECT_EQ(timer()->isEnabled(), c.polling);
        // Only a non-empty status is logged. It is stamped with the clock after this round's
        // advance, because earlier rounds have already moved the clock on.
        EXPECT_EQ(logText(), c.status.isEmpty() ? QString() : "121126" + pclock::now().toString("HHmmss") + " " +
                                                                   pdfName + ".p7m: " + c.status + "\r\n");
        // The UNL button comes back while its status is empty; the PDF's only while
        // the PDF has no status.
        EXPECT_TRUE(w()->ctl<QPushButton>("Command8(1)")->isEnabled());
        EXPECT_EQ(w()->ctl<QPushButton>("Command8(0)")->isEnabled(), c.status.isEmpty());
        if (c.polling) {  // the next tick looks again
            // Clearing Exception and giving a RequestId with a SUCCESS answer lets the poll, still
            // running, finish on its next tick.
            exec("UPDATE PorukeZaSlanje SET RequestId = 'R2', Exception = NULL WHERE IdentifikatorPoruke = ?", {id});
            exec("INSERT INTO CWS_O_Upload (IdZahtjeva, UploadResponse) VALUES (?, 'SUCCESS')", {id});
            pclock::advance(1500);
            EXPECT_EQ(caption("Label3(2)"), "Fajl je uspješno prebačen!");
            EXPECT_FALSE(timer()->isEnabled());
        }
    }
}

TEST_F(InvoicePair, BothFilesSentTurnGreenAndTheBackActionAsksNothing)
{
    choose(pdfName);
    for (int k = 0; k < 2; ++k) {
        press(w(), QString("Command8(%1)").arg(k));
        exec("UPDATE PorukeZaSlanje SET RequestId = 'R' WHERE IdentifikatorPoruke = ?", {w()->portalRequestId});
        exec("INSERT INTO CWS_O_Upload (IdZahtjeva, UploadResponse) VALUES (?, 'SUCCESS')", {w()->portalRequestId});
        // Reply numbers differ across these tests without effect, because the answer is looked up
        // through portalRequestId.
        reply("1|2|CWS_Upload");
        pclock::advance(1500);
    }
    EXPECT_EQ(colour("Label3(2)"), portal::green);
    EXPECT_EQ(colour("Label3(3)"), portal::green);
    EXPECT_EQ(logText().count("\r\n"), 2);
    // Both halves were answered SUCCESS, so Command4 closes the window without asking.
    press(w(), "Command4");
    EXPECT_FALSE(w()->isVisible());
}

TEST_F(InvoicePair, LeavingWithOneFileAsksAndCancelChangesNothing)
{
    choose(pdfName);
    press(w(), "Command8(0)");
    exec("UPDATE PorukeZaSlanje SET RequestId = 'R' WHERE IdentifikatorPoruke = ?", {w()->portalRequestId});
    exec("INSERT INTO CWS_O_Upload (IdZahtjeva, UploadResponse) VALUES (?, 'SUCCESS')", {w()->portalRequestId});
    reply("1|2|CWS_Upload");
    pclock::advance(1500);
    press(w(), "Command8(1)");  // the UNL's answer is awaited
    reply("1|2|CWS_Upload");
    ASSERT_TRUE(timer()->isEnabled());

    // With only the PDF confirmed, Command4 asks. Cancel keeps the window, its poll, the copied
    // name, the green PDF status and gdrp.
    dlg.message(ui::Answer::Cancel, "Oba fajla (pdf račun i unl fajl) moraju biti poslana na portal!\r\n"
                                    "Želite li ipak izići iako je poslan samo jedan fajl?");
    press(w(), "Command4");
    EXPECT_EQ(dlg.shown().back().title, "Oba fajla se šalju na portal");
    EXPECT_TRUE(w()->isVisible());
    EXPECT_TRUE(timer()->isEnabled());
    EXPECT_EQ(caption("Label3(0)"), pdfName + ".p7m");
    EXPECT_EQ(colour("Label3(2)"), portal::green);
    EXPECT_EQ(w()->gdrp(), portal::FromInvoices);

    // Escape takes the same back path. Answering Ok hides the window, stops Timer1 and resets the
    // PDF status to red.
    dlg.message(ui::Answer::Ok);
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_FALSE(timer()->isEnabled());
    EXPECT_EQ(colour("Label3(2)"), portal::red);
}

// ---- back ----

TEST_F(PortalTest, TheBackActionShowsTheOpenerOfItsCode)
{
    // Opener<1> takes the default name and is the fixture's main window; codes 3 to 6 each have
    // their own opener.
    ui::Window* openers[] = {main, ui::window<Opener<3>>(), ui::window<Opener<4>>(), ui::window<Opener<5>>(),
                             ui::window<Opener<6>>()};
    const struct {
        int gdrp;
        int opener;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
    heartbeat();
    for (const auto& c : cases) {
        for (ui::Window* o : openers) o->hide();
        portal::openPortal(c.gdrp);
        // Leaving must clear the typed password and drop gdrp to 0.
        w()->Text1->setText("lozinka");
        testsupport::closeButton(w());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(openers[i]->isVisible(), i == c.opener) << c.gdrp << " " << i;
        EXPECT_FALSE(w()->isVisible());
        EXPECT_EQ(w()->gdrp(), 0);
        EXPECT_EQ(w()->Text1->text(), "");
    }
}

TEST_F(PortalTest, OnceTheWindowIsLeftAReplyIsNoLongerReceived)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    // Opening with a heartbeat loads KovraReceive and sets it receiving.
    ASSERT_TRUE(ui::window<core::KovraReceive>()->isReceiving());
    press(w(), "Command4");
    EXPECT_EQ(ui::loadedWindow<core::KovraReceive>(), nullptr);
    answerEcho();  // the test's own delivery loads the receiver again; the window is hidden
    core::unloadKovraReceive();
    testsupport::processEvents();
    // Thirteen bytes keep the terminating NUL after the 12-character text, as reply() sends it.
    const QByteArray data("9|8|CWS_Echo", 13);
    // With the receiver unloaded nothing takes the message, so the send is expected to fail within
    // its 2000 ms limit.
    EXPECT_FALSE(core::companion::sendMessage(channels.receiver(), core::companion::textDataKind, data, {}, 2000));
}

// ---- the rest of the window ----

TEST_F(PortalTest, TheLogAndTheSigningFolderOpenThroughTheLauncher)
{
    dlg.message(ui::Answer::Ok, noAgent);
    portal::openPortal(portal::FromMainWindow);
    // The log link and F9 each go through the launcher: first the log file, then the signing
    // folder.
    w()->ctl<ui::LinkLabel>("ActiveLink2")->click();
    testsupport::pressKey(w(), Qt::Key_F9);
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.calls()[0].target, folder.path() + "/Arhiva/Digpotpis/Razmjenalog.log");
    EXPECT_EQ(launcher.calls()[1].target, folder.path() + "/Arhiva/Digpotpis");
}

TEST_F(PortalTest, TheResultsListSkipsNamesThatAreNullAndHidesBehindTheViewingPassword)
{
    // The list keeps the answer table's row order, b.xls before a.txt, and drops the NULL name. A
    // set viewPassword hides the list and masks Text1.
    exec("INSERT INTO CWS_O_ListaRezultataObradeList (NazivDatoteke) VALUES ('b.xls'), (NULL), ('a.txt')");
    core::state().viewPassword = "tajna";
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    auto* list = w()->ctl<QListWidget>("List2");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "b.xls");
    EXPECT_EQ(list->item(1)->text(), "a.txt");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w()->Text1->echoMode(), QLineEdit::Password);
}

}  // namespace

namespace {

TEST_F(PortalTest, TheAnswersArePolledThroughTheirRequestsIndex)
{
    // A tick reads its own answer, not the whole history of answers.
    for (const char* table : {"CWS_O_Echo", "CWS_O_Upload", "CWS_O_ListaPacijenataLastZip", "CWS_O_RezultatObrade"}) {
        QStringList plan;
        // EXPLAIN QUERY PLAN gives one row per plan step with the detail text last, and all the
        // rows are joined before searching.
        for (const auto& r : rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE IdZahtjeva = ? ORDER BY "
                                                 "rowid LIMIT 1")
                                      .arg(QLatin1String(table)),
                                  {7}))
            plan << r.back().toString();
        // Each answer table's lookup by IdZahtjeva must name that table's own IdZahtjeva index.
        EXPECT_TRUE(plan.join(' ').contains(QStringLiteral("USING INDEX %1_IdZahtjeva").arg(QLatin1String(table))))
            << table << '\n'
            << qPrintable(plan.join('\n'));
    }
}

}  // namespace
