// The co-payment files for the insurer: the month file byte for byte and its
// hand-over to the portal window, the corrected file with its prompts, its delivery
// on each medium and the cover letter.
#include "copayfixture.h"

#include "core/companion/agent.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "portal/handover.h"
#include "portal/razmjenaportal.h"
#include "support/recordingburner.h"
#include "support/recordinglauncher.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <csignal>
#include <sys/resource.h>

namespace copaytest {
namespace {

using testsupport::chooseMenu;

// Set as the practice name in the fixture. Its letters outside ASCII reach the golden files' bytes
// through every record, so changing this text changes every golden comparison below.
const QString practiceName50 = "Ordinacija dentalne medicine Željka Čačić-Đurđević";

// Returns a visible marker text instead of an empty array when the file cannot be opened, so a
// missing file fails comparisons with readable output rather than matching an empty golden file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nema fajla)");
}

QByteArray goldenBytes(const QString& name)
{
    // The golden folder comes from the PELKO_TEST_DATA macro fixed at build time; a missing golden
    // file reads as the marker text and so fails the comparison.
    return fileBytes(QStringLiteral(PELKO_TEST_DATA "/insurance/golden/") + name);
}

// Compares a written file with a golden file; PELKO_UPDATE_GOLDEN=1 writes the
// golden file from it instead.
void expectGolden(const QString& written, const QString& goldenName)
{
    const QByteArray bytes = fileBytes(written);
    // When the variable is set, the golden file is overwritten with the written bytes before
    // comparing, so the check below then passes by construction; a missing written file would
    // store the marker text as the golden.
    if (qEnvironmentVariableIsSet("PELKO_UPDATE_GOLDEN")) {
        QFile out(QStringLiteral(PELKO_TEST_DATA "/insurance/golden/") + goldenName);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Compared as std::string so that gtest prints both byte strings on a mismatch; the golden
    // name is streamed to tell the comparisons apart.
    EXPECT_EQ(bytes.toStdString(), goldenBytes(goldenName).toStdString()) << goldenName.toStdString();
}

// Builds on CoPaymentTest with a fixed clock, the portal window, a live agent heartbeat and a
// complete set of practice codes, so each test can make files with only rows and typed answers.
class CoPaymentFiles : public CoPaymentTest {
protected:
    CoPaymentFiles()
    {
        // On the 3rd of June the month box offers the month before (05.2017); the test at the 6th
        // expects 06.2017.
        pclock::set(QDateTime(QDate(2017, 6, 3), QTime(10, 0)));
        // Registers the portal window, which the month file is handed over to after it is written.
        portal::installPortal();
        // The companion's agent is alive, so the portal window opens without a word.
        QFile heartbeat(folder.file(core::heartbeatFileName));
        EXPECT_TRUE(heartbeat.open(QIODevice::WriteOnly));
        heartbeat.write("1");
        heartbeat.close();
        auto& p = core::state().practiceData;
        // The practice code opens every written file's name, as in "123456789005.PS17"; the
        // doctor's code shows up among the cover letter's printed texts.
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::PracticeName] = practiceName50;
        p[core::PracticeData::DoctorCode] = "7654321";
        visit("", "30.08.17");
    }
    // Drops path overrides such as the removable medium set in DeliveryOnEachMedium, so they do
    // not reach the next test.
    ~CoPaymentFiles() override { paths::testing::reset(); }

    // A co-payment row with every column of the file.
    qint64 row(const QString& isoDate, const QString& mb, const db::Value& paid, const db::Value& supplementary,
               const QString& convention = {}, const QString& insurer = {}, const QString& card = {},
               const db::Value& authorization = {}, const QString& procedure = "OA001")
    {
        // The bound values follow the column list, not the parameter order: date, MB, convention,
        // insurer, card, paid, supplementary, procedure, then authorization after the literal
        // empty OIB. IDPac and the names are the same in every row.
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, Prezime, Ime, MB, BrojKonvencije, SifraDZO, "
                   "BrojIskDopOs, Iznos, DopOs, Postupak, OIB, Autorizacija) "
                   "VALUES (7, ?, 'HORVAT', 'ANA', ?, ?, ?, ?, ?, ?, ?, '', ?)",
                   {isoDate, mb, convention, insurer, card, paid, supplementary, procedure, authorization});
        // The new row's ID lets callers build an expected message with it or renumber the row.
        return pelko.lastInsertRowId();
    }
    // The month file's fixture: every shape of MB, every amount rule, both
    // authorizations; rows out of date order and a row of another month.
    void monthRows()
    {
        row("2017-05-20", "123456789", 10, {});                                             // MBO
        row("2017-05-02", "10012345678", 15, {});                                           // insured-person number
        row("2017-05-02", "0101980330012", {}, 15, {}, "03580261", "12345678", "1234567");  // JMBG, short authorization
        row("2017-05-10", "1234567890", 0, 10, {}, "01808435", "1234567890123456789", "AUT12345");  // 10 characters
        // An empty procedure overrides the "OA001" default, along with the empty MB.
        row("2017-05-11", "", 20, {}, "EU-4471", {}, {}, {}, "");                           // convention only
        row("2017-05-31", "123456789", {}, {});                                             // no amount
        row("2017-06-01", "123456789", 10, {});                                             // next month
    }
    // With no name this is the folder itself with a closing separator, which the failed-write
    // message check removes with chopped(1).
    QString archive(const QString& name = {}) const { return folder.file("Arhiva/HZZO/") + name; }
    // Sorted by name and limited to plain files, so the expected lists are in alphabetical order.
    QStringList archiveFiles() const { return QDir(archive()).entryList(QDir::Files, QDir::Name); }
    void monthFile(const QString& typed)
    {
        // The typed month is queued before the menu is chosen, because the scripted dialogs answer
        // boxes in the order they were queued.
        dialogs.input(typed);
        chooseMenu(w, "krerek");
    }

    // Stands in for the system clipboard; the tests read back the path that was handed over.
    testsupport::MemoryClipboard clipboard;
    // Records what would be launched so the portal-page check can inspect it without opening
    // anything.
    testsupport::RecordingLauncher launcher;
};

// ---- the month file ----

TEST_F(CoPaymentFiles, MonthFileMatchesItsGoldenFileWithAndWithoutTheHolder)
{
    monthRows();
    open();
    monthFile("05.2017");
    // A successful run shows only the month box, with no message after it.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Za koji mjesec želite kreirati disketu i popratni dopis?");
    EXPECT_EQ(dialogs.shown()[0].title, "Upišite mjesec!");
    EXPECT_EQ(dialogs.shown()[0].defaultText, "05.2017");  // on the 3rd: the month before
    // Rows of other months or without an amount still leave one file, named after the practice
    // code.
    EXPECT_EQ(archiveFiles(), QStringList{"123456789005.PS17"});
    expectGolden(archive("123456789005.PS17"), "copay_month_doctor.PS17");

    // With the holder's statement: its second line is the doctor's code. The
    // first file is kept under its stamped name.
    folder.write("Nositeljordinacijeizjava.txt", codec::toWin1250(u"dr. Željka Čačić\r\n1112223\r\n"));
    // The stamp in the kept file's name follows this time: 3 June 2017 14:05:09 gives
    // "030617140509", put between the plain name and the extension.
    pclock::set(QDateTime(QDate(2017, 6, 3), QTime(14, 5, 9)));
    monthFile("05.2017");
    EXPECT_EQ(archiveFiles(), (QStringList{"123456789005.PS17", "123456789005030617140509.PS17"}));
    expectGolden(archive("123456789005.PS17"), "copay_month_holder.PS17");
    EXPECT_EQ(fileBytes(archive("123456789005030617140509.PS17")), goldenBytes("copay_month_doctor.PS17"));

    // A statement of one line names no code: the doctor's code. In the same second
    // the stamped name is taken: the kept file gets "-2".
    folder.write("Nositeljordinacijeizjava.txt", "samo ime\r\n");
    // The clock is unchanged, so the stamped name is already taken and the earlier file is kept as
    // "...140509-2.PS17".
    monthFile("05.2017");
    EXPECT_EQ(archiveFiles(), (QStringList{"123456789005.PS17", "123456789005030617140509-2.PS17",
                                           "123456789005030617140509.PS17"}));
    expectGolden(archive("123456789005.PS17"), "copay_month_doctor.PS17");
    EXPECT_EQ(fileBytes(archive("123456789005030617140509-2.PS17")), goldenBytes("copay_month_holder.PS17"));
}

TEST_F(CoPaymentFiles, MonthFileGoesToThePortalWindowAndBackReturnsHere)
{
    monthRows();
    open();
    monthFile("05.2017");
    auto* portalWindow = ui::loadedWindow<portal::razmjenaportal>();
    ASSERT_NE(portalWindow, nullptr);
    EXPECT_TRUE(portalWindow->isVisible());
    // The co-payment window stays visible under the portal window.
    EXPECT_TRUE(w->isVisible());  // shown over the co-payment window
    // The three labels carry the file name, the archive folder with its closing separator, and the
    // text "Sudjelovanje".
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 0)->text(), "123456789005.PS17");
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 1)->text(), archive());
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 2)->text(), "Sudjelovanje");
    EXPECT_EQ(portalWindow->gdrp(), 3);
    EXPECT_EQ(clipboard.text(), archive("123456789005.PS17"));
    w->hideWindow();
    // After the co-payment window is hidden, back() closes the portal window and shows the
    // co-payment window again.
    portalWindow->back();
    EXPECT_FALSE(portalWindow->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CoPaymentFiles, MonthsTypedWrongOrWithoutRowsWriteNothing)
{
    monthRows();
    open();
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"5.2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"05/2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"13.2017", "Nema evidentiranih sudjelovanja za 13.2017"},
        {"04.2017", "Nema evidentiranih sudjelovanja za 04.2017"},
    };
    // Each case queues its month and the exact message it expects; pending() at zero shows every
    // queued answer was used. "5.2017" fails the mm.gggg format, while "13.2017" passes the format
    // and is refused only for having no rows.
    for (const auto& c : cases) {
        dialogs.input(c.typed).message(ui::Answer::Ok, QString::fromUtf8(c.message));
        chooseMenu(w, "krerek");
        EXPECT_EQ(dialogs.pending(), 0) << c.typed;
    }
    // Cancelling the month box writes no file and opens no portal window.
    dialogs.inputCancel();
    chooseMenu(w, "krerek");
    EXPECT_TRUE(archiveFiles().isEmpty());
    EXPECT_EQ(ui::loadedWindow<portal::razmjenaportal>(), nullptr);

    pclock::set(QDateTime(QDate(2017, 6, 6), QTime(10, 0)));
    dialogs.inputCancel();
    chooseMenu(w, "krerek");
    // Three days later, on the 6th, the box offers the current month.
    EXPECT_EQ(dialogs.shown().back().defaultText, "06.2017");
}

// The name carries the practice's code and the records the holder's, made of the
// doctor's: without either, neither file is written.
TEST_F(CoPaymentFiles, AMissingCodeOfThePracticeWritesNoFile)
{
    monthRows();
    open();
    auto& p = core::state().practiceData;
    const QString noPractice = "Nije upisana šifra ordinacije (šifra ustanove).\nUpišite je u Servis-Opći podaci ordinacije "
                               "(opcipodaci).\nFajl za HZZO nije napravljen.";
    // The month file refuses after the month box, while the corrected file refuses after its first
    // question and before any ID is asked.
    p[core::PracticeData::PracticeCode] = QString();
    dialogs.input("05.2017").message(ui::Answer::Ok, noPractice);
    chooseMenu(w, "krerek");
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok, noPractice);
    chooseMenu(w, "krfisprs");
    p[core::PracticeData::PracticeCode] = QString("123456789");
    // With the practice code back, a missing doctor's code alone stops the month file with its own
    // message.
    p[core::PracticeData::DoctorCode] = QString();
    dialogs.input("05.2017").message(ui::Answer::Ok, "Nije upisana šifra liječnika.\nUpišite je u Servis-Opći podaci ordinacije "
                                                     "(opcipodaci).\nFajl za HZZO nije napravljen.");
    chooseMenu(w, "krerek");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(archiveFiles().isEmpty());
    EXPECT_EQ(ui::loadedWindow<portal::razmjenaportal>(), nullptr);
}

TEST_F(CoPaymentFiles, AFieldThatWouldShiftTheInsurersFieldsStopsTheFile)
{
    row("2017-05-02", "123456789", 10, {});
    // A colon in the middle row's procedure stops the whole file and not just that row; the
    // returned ID is the one the message names.
    const qint64 bad = row("2017-05-03", "123456789", 10, {}, {}, {}, {}, {}, "OA:01");
    row("2017-05-04", "123456789", 10, {});
    open();
    dialogs.input("05.2017").message(ui::Answer::Ok);
    chooseMenu(w, "krerek");
    // Only the error is shown; a written file would bring no further message.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              QString("Polje \"Postupak\" sudjelovanja ID %1 sadrži znak \":\" ili prijelom retka, koji bi pomaknuo "
                      "podatke u fajlu za HZZO. Ispravite podatak pa ponovite - fajl nije kreiran!")
                  .arg(bad));
    EXPECT_TRUE(archiveFiles().isEmpty());

    // The practice name is every record's: a line break in it stops the file too.
    pelko.exec("UPDATE SudjelovanjePacijenata SET Postupak = 'OA001'");
    core::state().practiceData[core::PracticeData::PracticeName] = "Ordinacija\r\nZagreb";
    dialogs.input("05.2017").message(ui::Answer::Ok);
    chooseMenu(w, "krerek");
    EXPECT_TRUE(dialogs.messages().back().startsWith("Polje \"Naziv ordinacije\" sudjelovanja ID "));
    EXPECT_TRUE(archiveFiles().isEmpty());
}

TEST_F(CoPaymentFiles, AFailedWriteKeepsTheOlderFileAndLeavesNoHalfFile)
{
    row("2017-05-02", "123456789", 10, {});
    open();
    monthFile("05.2017");
    const QByteArray first = fileBytes(archive("123456789005.PS17"));
    // Five more rows make this file longer than the 300 bytes allowed below, while the first,
    // single-row file was written before the limit.
    for (int i = 0; i < 5; ++i) row("2017-05-03", "123456789", 15, {});
    // The disk takes no more than 300 bytes of a file.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ keeps the test process alive when a write passes the limit; the write then
    // fails with an error instead.
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.input("05.2017").message(ui::Answer::Ok);
    chooseMenu(w, "krerek");
    // The limit and the signal are restored right after the run, before any check below writes or
    // reads files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    ASSERT_FALSE(dialogs.messages().isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(dialogs.messages().back().toStdString(),
              ("Fajl 123456789005.PS17 se ne može zapisati u mapu " + archive().chopped(1) + ": podaci nisu zapisani do kraja (disk je možda pun)")
                  .toStdString());
    // Hidden files are listed too, so a leftover temporary file of any name would show here; only
    // the earlier file remains.
    EXPECT_EQ(QDir(archive()).entryList(QDir::Files | QDir::Hidden), QStringList{"123456789005.PS17"});
    EXPECT_EQ(fileBytes(archive("123456789005.PS17")), first);
    // The portal window still shows what the first, successful run handed over.
    EXPECT_EQ(ui::loadedWindow<portal::razmjenaportal>()->gdrp(), 3);  // only the first file was handed over
}

// ---- the corrected file ----

class CorrectedFile : public CoPaymentFiles {
protected:
    CorrectedFile()
    {
        // The recording printer is the only printer and index 0, the default; resetting hand-over
        // and selection keeps state from earlier tests out.
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        print::resetHandOver();
        print::resetPrinterSelection();
        // The insurer returned rows 7 and 3; the last one found names the file.
        rowWithId(3, "2017-05-02", "123456789", 10, {});
        rowWithId(5, "2017-05-03", "0101980330012", 15, {});
        rowWithId(7, "2017-04-28", "10012345678", {}, 15);
        // Only row 7 gets insurer, card and authorization values, beside its supplementary amount.
        pelko.exec("UPDATE SudjelovanjePacijenata SET SifraDZO = '03580261', BrojIskDopOs = '12345678', "
                   "Autorizacija = 'AUT12345' WHERE ID = 7");
        open();
    }
    ~CorrectedFile() override
    {
        print::PrinterHub::instance().reset();
        print::resetHandOver();
    }
    static QString prompt(bool first)
    {
        // The first ID box says "prvog" and each later one "slijedećeg", as the prompt checks
        // below expect.
        return QString("Molim upišite ID (prva kolona u tablici) %1 ispravljenog sudjelovanja) pa kliknite na OK!")
            .arg(first ? "prvog" : "slijedećeg");
    }
    void rowWithId(qint64 id, const QString& isoDate, const QString& mb, const db::Value& paid,
                   const db::Value& supplementary)
    {
        const qint64 made = row(isoDate, mb, paid, supplementary);
        // Renumbering gives the rows fixed IDs 3, 5 and 7, whatever IDs the table hands out.
        pelko.exec("UPDATE SudjelovanjePacijenata SET ID = ? WHERE ID = ?", {id, made});
    }
    // The question, the IDs 7, 7 and 3 and the medium; then the cover-letter question.
    void start(const QString& medium)
    {
        dialogs.message(ui::Answer::Ok);
        // The empty answer ends the ID list after 7, 7 and 3; the medium answer follows.
        dialogs.input("7").input("7").input("3").input("");
        dialogs.input(medium);
    }
    // Cancel at the cover-letter question, then the run.
    void run()
    {
        // Cancelling at the cover-letter question means no document is printed.
        dialogs.message(ui::Answer::Cancel);
        chooseMenu(w, "krfisprs");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    QString corrected() const { return archive("123456789105.PS17"); }

    std::shared_ptr<print::RecordingPrinter> printer;
};

TEST_F(CorrectedFile, PromptsMessagesAndTheFile)
{
    // Row 7 corrected in the grid and not saved yet.
    w->data()->setPosition(2);
    QAbstractItemModel* m = w->grid()->model();
    // The MB cell of the third row gets a new value in the grid's model without being saved before
    // the run starts.
    w->grid()->clickCell(2, 5);
    ASSERT_TRUE(m->setData(m->index(2, 5), "10087654321", Qt::EditRole));

    dialogs.message(ui::Answer::Ok, "Želite li kreirati fajl s ispravkama za vraćena neispravna sudjelovanja "
                                    "(preduvjet je da ste već ispravili pogreške u tablici)?");
    dialogs.input("7", prompt(true));
    // A non-number or an unknown ID is told and the next-ID box comes back; a repeated ID is taken
    // again.
    dialogs.input("x", prompt(false));
    dialogs.message(ui::Answer::Ok, "Neispravno upisan ID - mora biti broj!");
    dialogs.input("99", prompt(false));
    dialogs.message(ui::Answer::Ok, "ID 99 nije pronađen!");
    dialogs.input("7", prompt(false));
    dialogs.input("3", prompt(false));
    dialogs.input("", prompt(false));
    // The file is still written to the archive when no medium is chosen; only the delivery is
    // skipped.
    dialogs.inputCancel();                     // no medium
    dialogs.message(ui::Answer::Cancel);       // no letter
    chooseMenu(w, "krfisprs");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.shown()[0].title, "Ispravljeni fajl");
    EXPECT_EQ(dialogs.shown()[1].title, "ID ispravljenog sudjelovanja");
    EXPECT_EQ(dialogs.shown()[1].defaultText, "");
    // The medium box comes just before the cover-letter question, so it is second to last.
    const auto& medium = dialogs.shown()[dialogs.shown().size() - 2];
    EXPECT_EQ(medium.title, "Izbor medija");
    EXPECT_EQ(medium.defaultText, "4");
    EXPECT_EQ(medium.text, "Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu disketu)\r\n"
                           "2. Snimiti fajl na CD (ubacite prazni CD)\r\n3. Snimiti fajl na proizvoljnu adresu\r\n"
                           "4. Poslati fajl na HZZO portal (Internet)");
    EXPECT_EQ(dialogs.shown().back().title, "Popratni dopis");
    // Row 7 twice (with its correction), row 3 last: May names the file.
    EXPECT_EQ(archiveFiles(), QStringList{"123456789105.PS17"});
    expectGolden(corrected(), "copay_corrected.PS17");
    // The cancelled cover letter leaves nothing printed.
    EXPECT_EQ(printer->documentsEnded(), 0);
}

TEST_F(CorrectedFile, CancelOrNoIdWritesNothingAndTheInputEndsAfter501Answers)
{
    dialogs.message(ui::Answer::Cancel);
    chooseMenu(w, "krfisprs");
    // Confirming and then ending the list at once with an empty ID writes no file either.
    dialogs.message(ui::Answer::Ok).input("");
    chooseMenu(w, "krfisprs");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(archiveFiles().isEmpty());

    dialogs.message(ui::Answer::Ok);
    // After 501 IDs no further ID is asked: the next box is the medium box, and the file has 501
    // CRLF-ended lines, one per ID.
    for (int i = 0; i < 501; ++i) dialogs.input("3");
    dialogs.inputCancel();                 // the medium box, not a 502nd ID
    dialogs.message(ui::Answer::Cancel);
    chooseMenu(w, "krfisprs");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].title, "Izbor medija");
    const QByteArray bytes = fileBytes(archive("123456789105.PS17"));
    EXPECT_EQ(bytes.count("\r\n"), 501);
}

TEST_F(CorrectedFile, DeliveryOnEachMedium)
{
    // 1: no removable medium, then one.
    paths::testing::setRemovableMedium(std::nullopt);
    start("1");
    dialogs.message(ui::Answer::Ok, "Disketa nije prisutna ili je neispravna!");
    run();
    EXPECT_TRUE(QFileInfo::exists(corrected()));

    QTemporaryDir medium;
    paths::testing::setRemovableMedium(medium.path());
    start("1");
    run();
    EXPECT_EQ(fileBytes(medium.filePath("123456789105.PS17")), fileBytes(corrected()));

    // 2: the burner gets the file and starts.
    {
        testsupport::RecordingBurner burner;
        start("2");
        run();
        // The burner is given a fresh job, the file from the archive, and a start, in that order.
        EXPECT_EQ(burner.calls(), (QStringList{"new", "add " + corrected(), "start"}));
    }
    // A burn that cannot start is told; the file stays where it was written.
    {
        struct NoDisc : burner::CdBurner {
            void prepare() override {}
            void addFile(const QString&) override {}
            bool startBurn(QString* why) override
            {
                // The reason given by startBurn is put into the message shown after "nije
                // pokrenuto:".
                if (why) *why = "nema praznog diska";
                return false;
            }
        };
        burner::setFactory([] { return std::make_unique<NoDisc>(); });
        start("2");
        dialogs.message(ui::Answer::Ok, "Snimanje CD-a nije pokrenuto: nema praznog diska. Fajl je spremljen u mapi "
                                        "Arhiva/HZZO programa.");
        run();
        // The default burner factory is restored before the following runs.
        burner::setFactory({});
        EXPECT_TRUE(QFileInfo::exists(corrected()));
    }

    // 3: a typed folder with its closing separator, and a bare drive letter (the
    // removable medium's root); a folder that cannot be written is told.
    QTemporaryDir typed;
    start("3");
    dialogs.input(typed.path() + "/");
    run();
    EXPECT_EQ(fileBytes(typed.filePath("123456789105.PS17")), fileBytes(corrected()));
    // The earlier copy is removed so that the "e:" run must write it again.
    QFile::remove(medium.filePath("123456789105.PS17"));
    start("3");
    // A bare drive letter is taken as the removable medium's root.
    dialogs.input("e:");
    run();
    EXPECT_EQ(fileBytes(medium.filePath("123456789105.PS17")), fileBytes(corrected()));
    start("3");
    // A folder that cannot be written is told, and the file stays in the archive.
    dialogs.input("/proc/nema/");
    dialogs.message(ui::Answer::Ok, "Fajl se ne može snimiti na adresu /proc/nema/! Fajl je spremljen u mapi "
                                    "Arhiva/HZZO programa.");
    run();

    // 4: the file's path on the clipboard; the portal page only when its address is set.
    start("4");
    run();
    EXPECT_EQ(clipboard.text(), corrected());
    // With no portal address in the settings, nothing is launched; only the clipboard receives the
    // path.
    EXPECT_TRUE(launcher.calls().empty());
    folder.write("Postavke.ini", "[Poveznice]\nHZZOPortal=https://portal.example/\n");
    // This is the test's ninth run, so the archive ends with nine files: the current one and eight
    // kept ones.
    start("4");
    run();
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Url);
    // The launched page is the address from Postavke.ini with "wps/myportal" added.
    EXPECT_EQ(launcher.last().target, "https://portal.example/wps/myportal");
    // Each run kept the file before it.
    EXPECT_EQ(archiveFiles().size(), 9);
}

TEST_F(CorrectedFile, TheCoverLetterIsPrintedPortraitAndTheJobEnded)
{
    // An empty medium answer, then the cover letter is confirmed and the date of receipt is typed.
    start("");
    dialogs.message(ui::Answer::Ok);
    dialogs.input("05.06.2017");
    chooseMenu(w, "krfisprs");
    EXPECT_EQ(dialogs.pending(), 0);
    const auto& date = dialogs.shown().back();
    EXPECT_EQ(date.title, "Datum zaprimanja medija");
    EXPECT_EQ(date.text, "Upišite datum zaprimanja medija u HZZO:");
    // The date box offers the clock's date, 03.06.2017, in dd.mm.yyyy form.
    EXPECT_EQ(date.defaultText, "03.06.2017");
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"RekapitulacijaSudjelovanja"});
    EXPECT_EQ(printer->orientation(), print::portrait);
    QStringList texts;
    for (const auto& t : printer->texts()) texts << t.text;
    for (const char* value : {"05/2017", "123456789", "7654321", "123456789105.PS17", "3", "05.06.2017"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(value))) << value;
    EXPECT_TRUE(texts.contains("REKAPITULACIJA"));
    // Printing the letter leaves the printer current as it was.
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
}

TEST_F(CorrectedFile, WithThePdfSwitchTheLetterGoesToThePdfPrinterAndThePrinterIsReturned)
{
    auto pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
    // Two printers with the first as default; the PDF switch reader returns true for this run
    // only.
    print::PrinterHub::instance().install({printer, pdf}, 0);
    print::setPdfSwitchReader([] { return true; });
    start("");
    dialogs.message(ui::Answer::Ok);
    dialogs.input("05.06.2017");
    chooseMenu(w, "krfisprs");
    print::setPdfSwitchReader(nullptr);
    EXPECT_EQ(pdf->documentNames(), QStringList{"RekapitulacijaSudjelovanja"});
    EXPECT_EQ(printer->documentsEnded(), 0);
    // After printing to the PDF printer, the first printer is current again.
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
}

}  // namespace
}  // namespace copaytest
