// The month's lists through the portal: the request, the companion's download, the
// extraction and the import; and the window of the received list files.
#include "portalfixture.h"

#include "portal/listdownload.h"
#include "portal/pregdownload.h"
#include "portal/insuredlist.h"
#include "platform/codec.h"
#include "portal/exchange.h"

#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QDirIterator>
#include <map>
#include "hostilezips.h"

using namespace portaltest;
using namespace hostilezips;
using testsupport::press;

namespace {

// The refusal when the heartbeat on the main computer is too old: the permission text and the hint
// joined by CRLF. The dialog stub is queued with exactly this two-line text.
const QString noAgent = core::noPermissionText + "\r\n" + core::hintDoctorsComputer;
// Queued first wherever a download gets through, before extraction and import continue.
const QString received = "Fajl je uspješno preuzet s portala! Molim kliknite na OK za nastavak učitavanja podataka!";
// Queued second: shown only after both the register and the aids table have been loaded from the
// extracted lists.
const QString imported = "Usklađen je popis pacijenata i učitani su podaci o preuzetim protetskim pomagalima!";

// downloadNames takes only the base name, whether the separators are backslashes or slashes. It
// turns the part between "lista" and the extension into the month of the kept name, and the
// month/year swap into the tail. So "lista201705.zip" gives "Dowpac201705-…" and "052017.unl".
TEST(ListDownloadNames, TheKeptNameAndTheTailComeFromTheFileName)
{
    // A fixed instant makes the stamp predictable: 14 June 2017 09:08:07 reads 140617090807, day
    // first and seconds last.
    const QDateTime now(QDate(2017, 6, 14), QTime(9, 8, 7));
    const struct {
        const char* downloaded;
        const char* kept;
        const char* tail;
    } cases[] = {
        {"C:\\Kovra\\Preuzeto\\lista201705.zip", "Dowpac201705-140617090807.zix", "052017.unl"},
        {"/home/kovra/pre.uzeto/lista201705.zip", "Dowpac201705-140617090807.zix", "052017.unl"},
        {"C:\\Kovra\\v1.2\\lista", "Dowpac-140617090807.zix", ".unl"},
        {"ab.zip", "Dowpacab-140617090807.zix", "iab.z.unl"},
        {"", "Dowpac-140617090807.zix", ".unl"},
    };
    // The dotted folder "v1.2", the short "ab.zip" and the empty path pin what the slicing yields
    // when no month is present.
    for (const auto& c : cases) {
        const portal::DownloadNames n = portal::downloadNames(c.downloaded, now);
        // Streaming the input names the failing case, since every case shares one loop.
        EXPECT_EQ(n.kept, c.kept) << c.downloaded;
        EXPECT_EQ(n.tail, c.tail) << c.downloaded;
    }
}

// Each test gets its own temporary source folder, and the constructor names it as the download
// folder in the settings. Answers that point inside it are then accepted.
class ListDownload : public PortalTest {
protected:
    // The companion downloads into a folder of its own, named in the settings.
    ListDownload() { writeFile("Postavke.ini", ("[Kovra]\nMapaPreuzimanja=" + source.path() + "\n").toUtf8()); }

    // A zip of the month's lists in a folder of its own; returns its path.
    QString listZip(const QStringList& names, const QString& zipName = "lista202611.zip")
    {
        // Names starting "karPom" get one colon-separated aids row with surname KOS. Every other
        // name gets a Win1250-encoded register row with surname PREUZETA.
        for (const QString& n : names) {
            QFile f(source.filePath(n));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            if (n.startsWith("karPom"))
                f.write("a:b:c:d:e:KOS:IVO:1:2:d:e:f:g:h:\n");
            else
                f.write(codec::toWin1250(QStringLiteral("000000001:ANA:PREUZETA:01.01.1970:111111111:Ž:N:1:AO:00100:ULICA:1:10000:"
                                         "ZAGREB::5:1:::::::\r\n")));
        }
        // The zip sits in the same source folder, so it lies inside the accepted download folder.
        const QString zip = source.filePath(zipName);
        // -j stores the files without their folders, so the extraction sees bare list names. The
        // external zip tool must exit 0.
        QStringList args{"-q", "-j", zip};
        for (const QString& n : names) args << source.filePath(n);
        EXPECT_EQ(QProcess::execute("zip", args), 0);
        return zip;
    }
    // The JSON rule for CompanionStandIn: a CWS_ListaPacijenataLastZip request gets the given zip
    // as its download. An answer row ties IdZahtjeva to the request's message identifier and
    // Datoteka to the file. The braced placeholders are passed through verbatim.
    QByteArray rule(const QString& zip)
    {
        return QString(R"({"type": "CWS_ListaPacijenataLastZip", "download": "%1",
                           "answers": [{"table": "CWS_O_ListaPacijenataLastZip",
                                        "values": {"IdZahtjeva": "{IdentifikatorPoruke}", "Datoteka": "{download}"}}],
                           "reply": "{ID}|{IdentifikatorPoruke}|CWS_ListaPacijenataLastZip"})")
            .arg(zip)
            .toUtf8();
    }
    // A fresh connection counts register rows by surname, so it sees only what the window has
    // committed.
    int patients(const QString& surname)
    {
        db::Database p("Pelko.mdb");
        return int(p.scalar("SELECT count(*) FROM Popis WHERE Prezime = ?", {surname}).toInt());
    }
    // The kept archives are the Dowpac*.zix files in the program folder. An empty list means no
    // download was taken.
    QStringList kept() { return QDir(folder.path()).entryList({"Dowpac*.zix"}); }

    QTemporaryDir source;
};

// Three presses in order: the red indicator refuses, then the stale heartbeat refuses, then a
// fresh heartbeat sends. The request count is checked after each press.
TEST_F(ListDownload, TheRequestNeedsTheBlueIndicatorAndTheAgent)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);  // the echo is not answered yet: the indicator is red
    dlg.message(ui::Answer::Ok, "Trenutno ne možete poslati fajl na HZZO portal - pričekajte dok polje Razmjena "
                                "podataka poplavi!");
    press(w(), "Command2");
    EXPECT_EQ(count("CWS_ListaPacijenataLastZip"), 0);

    answerEcho();
    ASSERT_EQ(colour("Label1(4)"), portal::lightBlue);
    heartbeat(60);  // too old on the main computer
    dlg.message(ui::Answer::Ok, noAgent);
    press(w(), "Command2");
    EXPECT_EQ(count("CWS_ListaPacijenataLastZip"), 0);

    heartbeat();
    press(w(), "Command2");
    // Exactly one request row exists, carrying 1 in its second column. The window stores its id in
    // portalRequestId so that provporlz can match the answer, and Command1 is disabled while it
    // waits.
    const auto request = rows("SELECT * FROM CWS_ListaPacijenataLastZip");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0][1], db::Value(1));
    EXPECT_EQ(w()->portalRequestId, request[0][0].toInt());
    EXPECT_FALSE(w()->ctl<QPushButton>("Command1")->isEnabled());
}

// provporlz reads the answer for portalRequestId. The three stages reuse one answer row, changing
// only the request id and Datoteka.
TEST_F(ListDownload, TheAnswerIsReadEvenAfterAFailureAndOnlyForTheLatestRequest)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    // Message 42 carries IdentifikatorPoruke 41 and an Exception. The status label and the log
    // both show exceptionStatusText of it, and nothing is kept.
    w()->portalRequestId = 41;
    exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Exception) "
         "VALUES (42, 'CWS_ListaPacijenataLastZip', 41, 'Greška portala')");
    // A Null file name does nothing more than show the failure.
    exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (41, NULL)");
    w()->provporlz();
    EXPECT_EQ(caption("Label2(3)"), portal::exceptionStatusText("Greška portala"));
    EXPECT_TRUE(logText().contains(portal::exceptionStatusText("Greška portala")));
    EXPECT_TRUE(kept().isEmpty());

    // A reply for the list after a later request of another kind reads that request.
    const QString zip = listZip({"pac112026.unl"});
    exec("UPDATE CWS_O_ListaPacijenataLastZip SET Datoteka = ?", {zip});
    // The latest message for id 50 is a CWS_Echo, so the list answer is not taken. Nothing is kept
    // and the zip stays in place.
    w()->portalRequestId = 50;
    exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (51, 'CWS_Echo', 50)");
    w()->provporlz();
    EXPECT_TRUE(kept().isEmpty());
    EXPECT_TRUE(QFile::exists(zip));

    // A downloaded file that is not there is told, with its log line.
    w()->portalRequestId = 41;
    exec("UPDATE CWS_O_ListaPacijenataLastZip SET Datoteka = ?", {source.filePath("nema202611.zip")});
    w()->provporlz();
    EXPECT_TRUE(caption("Label2(3)").startsWith("Preuzeti fajl")) << qPrintable(caption("Label2(3)"));
    EXPECT_TRUE(logText().contains("ne postoji"));
}

// The whole path runs through CompanionStandIn. The aids table's old STARI row is replaced by the
// single KOS row, and the register gains PREUZETA. The archive is kept under the zip's month
// 202611 and the fixture clock's stamp, and no Dowpac.zip is left behind.
TEST_F(ListDownload, TheCompanionsZipIsExtractedKeptAndImported)
{
    heartbeat();
    const QString zip = listZip({"pac112026.unl", "karPom112026.unl"});
    // The stand-in downloads into its own folder, named relative to the program folder.
    writeFile("Postavke.ini", "[Kovra]\nMapaPreuzimanja=KovraPreuzeto\n");
    testsupport::CompanionStandIn kovra(folder, "{\"rules\": [" + echoRule() + "," + rule(zip) + "]}");
    ASSERT_TRUE(kovra.isReady());
    {
        db::Database aids("HZZOProtetika.mdb");
        aids.exec("INSERT INTO HZZOProtetika (Prezime) VALUES ('STARI')");
    }
    portal::openPortal(portal::FromMainWindow);
    ASSERT_EQ(colour("Label1(4)"), portal::lightBlue);
    // Hiding the main window lets the end check that finishing shows it again and closes the
    // portal window.
    main->hide();

    dlg.message(ui::Answer::Ok, received);
    dlg.message(ui::Answer::Ok, imported);
    press(w(), "Command2");
    // The companion prints "taken " once it has served the file. processEvents then lets the
    // window handle the answer.
    ASSERT_TRUE(kovra.waitForLine("taken "));
    testsupport::processEvents();

    EXPECT_EQ(patients("PREUZETA"), 1);
    db::Database aids("HZZOProtetika.mdb");
    EXPECT_EQ(aids.scalar("SELECT group_concat(Prezime) FROM HZZOProtetika").toString(), "KOS");
    EXPECT_EQ(kept(), QStringList{"Dowpac202611-121126101530.zix"});
    EXPECT_FALSE(QFile::exists(folder.file("Dowpac.zip")));
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w()->isVisible());
}

// The zip is named for month 11, so the tail sought is "112026.unl", but it holds only
// pac102026.unl. The "no list" message follows and nothing is imported.
TEST_F(ListDownload, AZipWithoutTheMonthsListOrThatCannotBeExtracted)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    main->hide();
    w()->portalRequestId = 7;
    exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (8, 'CWS_ListaPacijenataLastZip', 7)");
    exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (7, ?)",
         {listZip({"pac102026.unl"}, "lista202611.zip")});
    dlg.message(ui::Answer::Ok, received);
    dlg.message(ui::Answer::Ok, "Nema popisa pacijenata u zipu, probajte iza 10. u mjesecu!");
    w()->provporlz();
    EXPECT_EQ(patients("PREUZETA"), 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w()->isVisible());

    // A file that is no zip: told, nothing imported, the earlier list untouched.
    portal::openPortal(portal::FromMainWindow);
    // The second half writes plain text under a .zip name. The earlier archive is the only kept
    // one, so a failed extraction adds none.
    QFile bad(source.filePath("krivi202611.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("nije zip");
    bad.close();
    exec("UPDATE CWS_O_ListaPacijenataLastZip SET Datoteka = ?", {bad.fileName()});
    w()->portalRequestId = 7;  // the reopened window's echo went out meanwhile
    const QByteArray before = readFile("pac102026.unl");
    w()->provporlz();
    EXPECT_TRUE(caption("Label2(3)").contains("nije raskopiran")) << qPrintable(caption("Label2(3)"));
    EXPECT_TRUE(caption("Label2(3)").contains("nije ispravan zip")) << qPrintable(caption("Label2(3)"));
    EXPECT_EQ(readFile("pac102026.unl"), before);
    EXPECT_EQ(kept().size(), 1);
    EXPECT_TRUE(bad.exists());  // the companion's file stays where it is
}

// For every hostile zip, the practice files must be unchanged. karPom112026.unl is removed each
// time, so its presence shows that this case's lists were extracted.
TEST_F(ListDownload, HostileZipsThroughTheDownloadChangeNothingButTheLists)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    main->hide();
    // One request/answer pair, 90007, is reused by every case; only Datoteka changes.
    exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (90008, 'CWS_ListaPacijenataLastZip', 90007)");
    exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (90007, NULL)");
    for (const HostileZip& c : hostileZips()) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.file("karPom112026.unl"));
        const QString zip = source.filePath("lista202611.zip");
        ASSERT_TRUE(testsupport::makeZip(zip, c.entries));
        spoil(zip, c.spoil);
        exec("UPDATE CWS_O_ListaPacijenataLastZip SET Datoteka = ?", {zip});
        const auto before = practiceFiles(folder.path());
        pclock::advance(1000);  // each download is kept under its own stamp
        portal::openPortal(portal::FromMainWindow);
        w()->portalRequestId = 90007;
        // Clearing the status stops a previous case's text from satisfying this case's check.
        label("Label2(3)")->clear();
        if (c.spoil == HostileZip::None) {
            // The first message is accepted whatever its text; its content is checked below.
            dlg.message(ui::Answer::Ok);
            dlg.message(ui::Answer::Ok, "Nema popisa pacijenata u zipu, probajte iza 10. u mjesecu!");
        }
        w()->provporlz();
        EXPECT_EQ(practiceFiles(folder.path()), before);
        if (c.spoil != HostileZip::None) {
            EXPECT_TRUE(caption("Label2(3)").contains("nije raskopiran")) << qPrintable(caption("Label2(3)"));
            EXPECT_FALSE(QFile::exists(folder.file("karPom112026.unl")));
            continue;
        }
        EXPECT_TRUE(QFile::exists(folder.file("karPom112026.unl")));
        // The message before the last, since the last is the "no list" notice. It must name each
        // rejected entry and say that it was not taken.
        const QString shown = dlg.messages().value(dlg.messages().size() - 2);
        EXPECT_TRUE(shown.startsWith("Fajl je uspješno preuzet s portala!")) << qPrintable(shown);
        for (const QString& n : c.named) EXPECT_TRUE(shown.contains(n)) << qPrintable(shown);
        EXPECT_TRUE(shown.contains("nije preuzeto")) << qPrintable(shown);
    }
}

// Four answers are refused in turn: a zip outside the folder, a link inside it pointing out, a
// name with an embedded NUL, and the program's own database. Afterwards, the outside zip and the
// database must still exist.
TEST_F(ListDownload, OnlyAFileOfTheCompanionsDownloadFolderIsTakenAndItStaysThere)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    main->hide();
    exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (90008, 'CWS_ListaPacijenataLastZip', 90007)");
    exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (90007, NULL)");
    // Some other file of the user, a link into the download folder that points out of
    // it, and a name with a NUL.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath("lista202611.zip");
    ASSERT_TRUE(testsupport::makeZip(other, {{"pac112026.unl", "x"}}));
    const QString link = source.filePath("veza202611.zip");
    ASSERT_TRUE(QFile::link(other, link));
    // The part before the NUL alone would name a file inside the download folder.
    const QString withNul = source.filePath("lista2026") + QChar(0) + "11.zip";
    for (const QString& answer : {other, link, withNul, folder.file("Pelko.mdb")}) {
        SCOPED_TRACE(answer.toStdString());
        exec("UPDATE CWS_O_ListaPacijenataLastZip SET Datoteka = ?", {answer});
        portal::openPortal(portal::FromMainWindow);
        w()->portalRequestId = 90007;
        w()->provporlz();
        EXPECT_TRUE(caption("Label2(3)").contains("nije preuzet")) << qPrintable(caption("Label2(3)"));
        EXPECT_TRUE(kept().isEmpty());
        EXPECT_FALSE(QFile::exists(folder.file("Dowpac.zip")));
    }
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(folder.file("Pelko.mdb")));
}

TEST_F(ListDownload, TheOldWaysPortalPageIsASetting)
{
    heartbeat();
    portal::openPortal(portal::FromMainWindow);
    press(w(), "Command3");
    const size_t before = launcher.calls().size();
    EXPECT_EQ(launcher.calls().size(), before);
    // Only once HZZOPortal is set does Command3 launch. The target is that base with wps/myportal
    // appended.
    writeFile("Postavke.ini", "[Poveznice]\nHZZOPortal=https://portal.example/\n");
    press(w(), "Command3");
    ASSERT_EQ(launcher.calls().size(), before + 1);
    EXPECT_EQ(launcher.last().target, "https://portal.example/wps/myportal");
}

// Registered under the name "popispac", so leaving the received-lists window shows this window.
class PatientListStandIn : public ui::Window {
public:
    PatientListStandIn() : ui::Window("popispac") {}
};

// The file list is filled at the window's first load. pac112026.unl is written later and so is not
// shown. Dowpac.zix is excluded, and the rest sort by name, the space sorting before the digit.
TEST_F(ListDownload, TheReceivedListsWindow)
{
    portal::installInsuredListImport();
    auto* patientList = ui::window<PatientListStandIn>();
    writeFile("pac102026.unl", "x");
    writeFile("pac 2 kopija.unx", "x");
    writeFile("karPom102026.unl", "x");
    writeFile("Dowpac.zix", "x");
    // With lowriter installed, opening an entry hands it only the bare file name.
    launcher.install("lowriter");
    auto* lists = static_cast<portal::pregdownload*>(ui::windowByName("pregdownload"));
    ASSERT_TRUE(lists);
    writeFile("pac112026.unl", "x");  // after the first load: not listed
    lists->showWindow();
    auto* file1 = lists->ctl<QListWidget>("File1");
    QStringList shown;
    for (int i = 0; i < file1->count(); ++i) shown << file1->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"karPom102026.unl", "pac 2 kopija.unx", "pac102026.unl"}));

    testsupport::clickListEntry(lists, "File1", "pac 2 kopija.unx", true);
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{"pac 2 kopija.unx"});

    // Esc does nothing; the close button and "Povratak" show the patient list.
    testsupport::pressKey(lists, Qt::Key_Escape);
    EXPECT_TRUE(lists->isVisible());
    testsupport::closeButton(lists);
    EXPECT_FALSE(lists->isVisible());
    EXPECT_TRUE(patientList->isVisible());
    // The patient list is reshown and then hidden again, so the "povr" menu is checked on its own.
    lists->showWindow();
    patientList->hide();
    testsupport::chooseMenu(lists, "povr");
    EXPECT_FALSE(lists->isVisible());
    EXPECT_TRUE(patientList->isVisible());
}

}  // namespace

#include "patients/popispac_fixture.h"

namespace {

class ReceivedListsFromThePatientList : public popispactest::RegisterList {};

// Once the import is installed and a list file exists, the patient list's pregdownf item is
// visible. Choosing it opens the received-lists window over the list, which stays visible, with
// one entry for the empty file.
TEST_F(ReceivedListsFromThePatientList, TheItemOpensTheWindowOverTheList)
{
    portal::installInsuredListImport();
    QFile f(folder.file("pac102026.unl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    add("HORVAT");
    w()->showWindow();
    QAction* item = w()->findChild<QAction*>("pregdownf");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    choose("pregdownf");
    ui::Window* lists = ui::loadedWindow("pregdownload");
    ASSERT_TRUE(lists && lists->isVisible());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(lists->ctl<QListWidget>("File1")->count(), 1);
}

}  // namespace
