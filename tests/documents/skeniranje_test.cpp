// The scanning window: one prefix per patient in the findings folder, the scan's
// steps and file through the test scanner, the X-ray disc's lists and copies from a
// fake medium, the picture viewer and the scanner's settings through the recording
// launcher.
#include "documentsfixture.h"
#include "documents/scanfiles.h"
#include "platform/paths.h"
#include "support/fakescanner.h"
#include "support/recordinglauncher.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>

namespace documentstest {
namespace {

// Each test starts with the fake scanner installed, an empty Nalazi folder under the current
// folder, and a launcher that records what would be opened instead of opening it.
class Scanning : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        scanner = testsupport::FakeScanner::install();
        QDir().mkpath("Nalazi");
    }
    void TearDown() override
    {
        // Undoes the path overrides a test set, such as the removable medium, before the base
        // fixture tears down, so they do not carry into the next test.
        paths::testing::reset();
        DocumentsTest::TearDown();
    }
    void touch(const QString& path, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Inside this void helper a failed ASSERT ends only the helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The chart of the patient, then its link to the scanning window.
    ui::Window* openScanning(qint64 id)
    {
        // The chart is kept in a member because a later test presses its link again without going
        // through this helper.
        chart = openChart(id);
        testsupport::press(chart, "al1(6)");
        ui::Window* s = ui::loadedWindow("skeniranje");
        EXPECT_TRUE(s && s->isVisible());
        EXPECT_TRUE(chart->isVisible());  // shown over the chart
        return s;
    }
    qint64 patientWithId(qint64 id)
    {
        // Only the ID varies between patients, so the label and file prefix each test expects
        // follow from the ID alone.
        return receptiontest::addPatient(pelko, {{"ID", id}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"}});
    }
    QStringList listed(ui::Window* s, const QString& list)
    {
        QStringList out;
        auto* l = s->ctl<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // Only files, sorted by name: the folders that some tests create to block a write are left
    // out.
    QStringList scannedFiles() { return QDir("Nalazi").entryList(QDir::Files, QDir::Name); }

    testsupport::ScannerReset scannerReset;
    std::shared_ptr<testsupport::FakeScanner::Script> scanner;
    testsupport::RecordingLauncher launcher;
    chart::karton* chart = nullptr;
};

// The prefix is the ID padded with zeros to five digits, and the part before the space must equal
// it. For 123456, "23456 z.jpg" is not listed; for 7, "000070 d.jpg" and the text file are not
// listed.
TEST_F(Scanning, EachPatientSeesOnlyTheFilesOfTheWholeId)
{
    for (const char* f : {"00007 a.jpg", "00007 b.GIF", "00007 c.txt", "000070 d.jpg", "123456 x.jpg", "123456 y.tiff",
                          "23456 z.jpg", "00123 w.bmp"})
        touch(QString("Nalazi/") + f);
    ui::Window* s = openScanning(patientWithId(123456));
    // The label is the padded ID, surname and name, each followed by a space.
    EXPECT_EQ(s->ctl<QLabel>("Label1")->text(), "123456 HORVAT IVAN ");
    EXPECT_EQ(listed(s, "File1"), (QStringList{"123456 x.jpg", "123456 y.tiff"}));
    EXPECT_TRUE(s->ctl("File2")->isHidden());
    EXPECT_TRUE(s->ctl("File3")->isHidden());
    // A picture opens through the launcher by its absolute path under the current folder.
    testsupport::clickListEntry(s, "File1", "123456 x.jpg", true);
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Picture);
    EXPECT_EQ(launcher.last().target, QDir::current().absoluteFilePath("Nalazi/123456 x.jpg"));
    testsupport::pressKey(s, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());

    // An ID of 23456 already has five digits and is not padded, while 7 becomes "00007". "00007
    // b.GIF" shows that the extension matches in any case.
    const struct {
        qint64 id;
        QString label;
        QStringList files;
    } cases[] = {
        {23456, "23456 HORVAT IVAN ", {"23456 z.jpg"}},
        {7, "00007 HORVAT IVAN ", {"00007 a.jpg", "00007 b.GIF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        s = openScanning(patientWithId(c.id));
        EXPECT_EQ(s->ctl<QLabel>("Label1")->text(), c.label);
        EXPECT_EQ(listed(s, "File1"), c.files);
        testsupport::pressKey(s, Qt::Key_Escape);
    }
}

TEST_F(Scanning, AScanTakesTheStepsInOrderAndSavesTheJpeg)
{
    ui::Window* s = openScanning(patientWithId(7));
    QImage page(400, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The script hands this 400 by 200 page to the window as the scanned image.
    scanner->image = page;
    testsupport::press(s, "Option1(1)");
    testsupport::typeInto(s, "Text1", "nalaz");
    testsupport::press(s, "Command1");
    // Without the marker file the scanner's own dialog is switched on ("dialog 1") right after
    // opening, before any setting is made.
    const QStringList steps{"open",       "dialog 1",     "switch 1 1", "switch 2 1", "setting 0", "switch 3 1",
                            "resolution 200", "pixel type 2", "bits 8",     "acquire",    "close"};
    EXPECT_EQ(scanner->calls, steps);
    // The stamp is day, month, two-digit year, hour, minute and second. The loop below sets 10
    // March 2026 at 10:01, which gives 100326100100.
    const QString name = "00007 HORVAT IVAN 100326100000 nalaz.jpg";
    EXPECT_EQ(scannedFiles(), QStringList{name});
    QImageReader reader("Nalazi/" + name);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(400, 200));
    EXPECT_EQ(listed(s, "File1"), QStringList{name});
    // The preview fills the box's height in the image's proportions.
    const QPixmap preview = s->ctl<QLabel>("Picture1")->pixmap();
    // The 400 by 200 page keeps its ratio of 2 to 1.
    EXPECT_EQ(preview.width(), preview.height() * 2);
    EXPECT_GT(preview.height(), 100);

    // The marker file turns the scanner's own dialog off; an empty description and
    // one that a file name cannot hold.
    touch("skensethideui");
    // Slashes and colons become underscores, and an empty description leaves a space before the
    // extension. A ".." inside "a_b..c" stays, but "../x:y" comes out as "__x_y".
    const struct {
        const char* description;
        const char* name;
    } names[] = {{"", "00007 HORVAT IVAN 100326100100 .jpg"}, {"a/b..c", "00007 HORVAT IVAN 100326100200 a_b..c.jpg"},
                 {"../x:y", "00007 HORVAT IVAN 100326100300 __x_y.jpg"}};
    // Each scan gets its own minute, so each one gets its own file name.
    int minute = 0;
    for (const auto& n : names) {
        SCOPED_TRACE(n.description);
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(10, ++minute)));
        scanner->calls.clear();
        testsupport::typeInto(s, "Text1", n.description);
        testsupport::press(s, "Command1");
        // The first eight steps are not checked here. With the marker file present, "dialog 0"
        // comes after "bits 8" and just before "acquire".
        EXPECT_EQ(scanner->calls.mid(8), (QStringList{"bits 8", "dialog 0", "acquire", "close"}));
        // On failure, the folder's files are printed joined by '|'.
        EXPECT_TRUE(QFile::exists(QString("Nalazi/") + n.name)) << scannedFiles().join('|').toStdString();
    }
}

TEST_F(Scanning, AFailedOpenIsToldAndNoImageWritesNothing)
{
    ui::Window* s = openScanning(patientWithId(7));
    // When the scanner does not open, its state is read for the message and nothing else is
    // called, not even "close".
    scanner->opens = false;
    scanner->state = 7;
    dialogs.message(ui::Answer::Ok, "Ne mogu otvoriti skener. Stanje skenera je: 7");
    testsupport::press(s, "Command1");
    EXPECT_EQ(scanner->calls, (QStringList{"open", "state"}));

    // Cancelled at the scanner: no file; the list is read again and the scanner closed.
    scanner->opens = true;
    scanner->calls.clear();
    touch("Nalazi/00007 stari.jpg");
    testsupport::press(s, "Command1");
    EXPECT_EQ(scanner->calls.back(), "close");
    EXPECT_EQ(scannedFiles(), QStringList{"00007 stari.jpg"});
    EXPECT_EQ(listed(s, "File1"), QStringList{"00007 stari.jpg"});

    // A scan that cannot be written is told and leaves no half file.
    scanner->image = QImage(40, 20, QImage::Format_RGB32);
    // This is the name an empty description gets at the fixture's clock, so a folder by that name
    // makes the write fail.
    QDir().mkpath("Nalazi/00007 HORVAT IVAN 100326100000 .jpg");  // a folder where the file would go
    // An Ok with no text given; the message is checked below only by its start.
    dialogs.message(ui::Answer::Ok);
    testsupport::typeInto(s, "Text1", "");
    testsupport::press(s, "Command1");
    // The failed open and the failed write are the only two messages shown in this test.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].startsWith("Skenirani dokument nije spremljen u mapu Nalazi"));
    // QDir::Files leaves out the blocking folder, so any half-written file would show up here.
    EXPECT_EQ(QDir("Nalazi").entryList(QDir::Files), QStringList{"00007 stari.jpg"});
}

TEST_F(Scanning, TheXrayDiscListsItsImagesAndCopiesThemIntoTheChart)
{
    ui::Window* s = openScanning(patientWithId(123));
    // With no medium, the read error is shown and both disc lists stay hidden.
    paths::testing::setRemovableMedium(std::nullopt);
    dialogs.message(ui::Answer::Ok, "Greška u čitanju CD-a (CD nije u CD ROM-u ili je neispravan)");
    testsupport::press(s, "Command2");
    EXPECT_TRUE(s->ctl("File2")->isHidden());

    const QString disc = folder.file("cdrom");
    // Pictures at the root of the disc go to File2 and those in a subfolder go to File3; the text
    // file is listed in neither.
    touch(disc + "/IMG0001.jpg", "prva");
    touch(disc + "/opis.txt");
    touch(disc + "/img/STARA.jpg");
    touch(disc + "/Images/IMG0002.JPG", "druga");
    paths::testing::setRemovableMedium(disc);
    testsupport::press(s, "Command2");
    EXPECT_FALSE(s->ctl("File2")->isHidden());
    EXPECT_FALSE(s->ctl("File3")->isHidden());
    EXPECT_EQ(listed(s, "File2"), QStringList{"IMG0001.jpg"});
    EXPECT_EQ(listed(s, "File3"), QStringList{"IMG0002.JPG"});  // "Images" wins over "img"

    const QString question = "Želite li pacijentu  HORVAT IVAN  presnimiti izabranu sliku u karton?";
    // Cancelling the question copies nothing.
    dialogs.message(ui::Answer::Cancel, question);
    testsupport::clickListEntry(s, "File2", "IMG0001.jpg", true);
    EXPECT_TRUE(scannedFiles().isEmpty());
    dialogs.message(ui::Answer::Ok, question);
    testsupport::clickListEntry(s, "File2", "IMG0001.jpg", true);
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda presnimavanja slike");
    // New content on the disc shows that the second copy replaces the first rather than being
    // skipped.
    touch(disc + "/IMG0001.jpg", "nova");
    dialogs.message(ui::Answer::Ok, question);
    testsupport::clickListEntry(s, "File2", "IMG0001.jpg", true);  // replaces the earlier copy
    dialogs.message(ui::Answer::Ok, question);
    testsupport::clickListEntry(s, "File3", "IMG0002.JPG");
    // A copy is named with the patient's padded prefix and the disc's own file name, keeping its
    // case.
    EXPECT_EQ(listed(s, "File1"), (QStringList{"00123 IMG0001.jpg", "00123 IMG0002.JPG"}));
    QFile copy("Nalazi/00123 IMG0001.jpg");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "nova");

    // A copy that fails is told, and the list stays as it was.
    touch(disc + "/IMG0004.jpg");
    QDir().mkpath("Nalazi/00123 IMG0004.jpg");  // a folder where the copy would go
    // The disc is read again so that the new IMG0004.jpg appears in File2.
    testsupport::press(s, "Command2");
    // The copy question is answered with Ok, and then the failure message is answered with Ok.
    dialogs.message(ui::Answer::Ok, question).message(ui::Answer::Ok);
    testsupport::clickListEntry(s, "File2", "IMG0004.jpg", true);
    EXPECT_TRUE(dialogs.messages().back().startsWith("Sliku nije moguće presnimiti u karton"));
    EXPECT_EQ(listed(s, "File1"), (QStringList{"00123 IMG0001.jpg", "00123 IMG0002.JPG"}));

    // Every activation hides the disc's lists.
    testsupport::pressKey(s, Qt::Key_Escape);
    // A new patient opens the window again, and the disc's lists are hidden once more.
    s = openScanning(patientWithId(124));
    EXPECT_TRUE(s->ctl("File2")->isHidden());
    EXPECT_TRUE(s->ctl("File3")->isHidden());
}

TEST_F(Scanning, TheScannersSettingsProgramIsStartedWhenInstalled)
{
    ui::Window* s = openScanning(patientWithId(7));
    dialogs.message(ui::Answer::Ok, "Na ovom računalu nije instaliran program za postavke skenera.");
    // No settings program is installed yet, so the message is shown and nothing is launched.
    testsupport::chooseMenu(s, "postsken");
    EXPECT_TRUE(launcher.empty());
    launcher.install("simple-scan");
    testsupport::chooseMenu(s, "postsken");
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Program);
    EXPECT_EQ(launcher.last().target, "simple-scan");

    // Without the scanning support the chart says so and opens nothing.
    testsupport::pressKey(s, Qt::Key_Escape);
    // Without scanning support, pressing the chart's link shows the message and leaves the
    // earlier, already hidden window hidden.
    scanner->available = false;
    dialogs.message(ui::Answer::Ok,
                    "Na ovom računalu nije instalirana podrška za skeniranje dokumenata!\n"
                    "Molim javite se u Pelko (pošaljite poruku - ID) za instalaciju podrške za skeniranje dokumenata!");
    // The link is pressed directly because openScanning would expect the window to be shown.
    testsupport::press(chart, "al1(6)");
    EXPECT_FALSE(s->isVisible());
}

}  // namespace
}  // namespace documentstest
