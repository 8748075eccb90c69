// The service windows driven by name: the database viewer, the diskette, CD and
// archive viewer, the invoice copy to CD and the maker's invoices.
#include "core/state/sharedstate.h"
#include "platform/burner.h"
#include "platform/codec.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "startup/install.h"
#include "startup/pregbaz.h"
#include "startup/pregdiskcd.h"
#include "startup/racunpelko.h"
#include "startup/snimanjeracunadz.h"
#include "support/programfolder.h"
#include "support/recordingburner.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::chooseMenu;
using testsupport::clickListEntry;
using testsupport::press;

// The window that opened a service window, and to which it goes back.
class Opener : public ui::Window {
public:
    // A bare window named "prijem"; tests open service windows from it and check that it is
    // visible again after "povr".
    Opener() : ui::Window("prijem") {}
};

// Each test starts from reset shared state in its own program folder with scripted dialogs;
// teardown undoes windows, path overrides and state so nothing carries over to the next test.
class ServiceWindows : public ::testing::Test {
protected:
    ServiceWindows() { core::resetState(); }
    ~ServiceWindows() override
    {
        ui::destroyAllWindows();
        // Events queued by the destroyed windows run here, before paths and shared state are
        // reset.
        testsupport::processEvents();
        paths::testing::reset();
        core::resetState();
    }
    template <class W>
    W* openFromMain()
    {
        ui::window<Opener>()->showWindow();
        ui::openFrom(ui::window<Opener>(), ui::window<W>());
        return ui::window<W>();
    }
    // The texts of a list widget's entries, in list order.
    static QStringList entries(QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // Makes missing parent folders first; the ASSERT inside this helper only ends the helper, not
    // the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Declared before the dialogs, the folder is built first and destroyed last, after the
    // destructor body has already run.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dlg;
};

// ---- the database viewer ----

TEST_F(ServiceWindows, TheViewerListsTheUsersTablesThenTheViewsAndCountsRowsAndFields)
{
    {
        // Create mode makes a new file; the closing brace closes it before the viewer opens it.
        db::Database d("Probna.mdb", db::Database::Mode::Create);
        // Two tables start with upper-case "MS" and are left out of the list, while "Msg", which
        // differs only in case, is kept.
        d.execScript("CREATE TABLE MSysObjects (a); CREATE TABLE MSTemp (a); CREATE TABLE Msg (a, b, c);"
                     "CREATE TABLE \"Šifre i nazivi\" (Šifra TEXT, Naziv TEXT);"
                     "CREATE VIEW Pogled AS SELECT a FROM Msg;");
    }
    auto* w = openFromMain<startup::pregbaz>();
    EXPECT_TRUE(entries(w->ctl<QListWidget>("File1")).contains("Probna.mdb"));
    EXPECT_TRUE(entries(w->ctl<QListWidget>("File1")).contains("Pelko.mdb"));
    clickListEntry(w, "File1", "Probna.mdb");
    // Tables come first, then views.
    EXPECT_EQ(entries(w->ctl<QListWidget>("List1")), (QStringList{"Msg", "Šifre i nazivi", "Pogled"}));

    clickListEntry(w, "List1", "Msg");  // empty: 0 rows, three fields
    // The label shows rows, then field count less one: "Msg" has 3 fields and shows 2, the
    // two-field table shows 1, the one-field view shows 0.
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), "0  /  2");
    clickListEntry(w, "List1", "Šifre i nazivi");  // a name that needs quoting
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), "0  /  1");
    clickListEntry(w, "List1", "Pogled");
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), "0  /  0");

    // A file that is no database: told, and the window goes on.
    writeFile(folder.file("Kvar.mdb"), QByteArray(2048, 'x'));
    // Leaving and opening again reads the folder anew, so the new file appears in the list.
    chooseMenu(w, "povr");
    ui::openFrom(ui::window<Opener>(), w);
    // The error message is answered without naming its text; its content is checked after the
    // click.
    dlg.message();
    clickListEntry(w, "File1", "Kvar.mdb");
    EXPECT_TRUE(dlg.messages().last().contains("nije baza podataka")) << dlg.messages().last().toStdString();
    // A failed open leaves the table list empty.
    EXPECT_EQ(w->ctl<QListWidget>("List1")->count(), 0);
}

TEST_F(ServiceWindows, AHeaderClickSortsTheRegisterAndAnEditedCellIsWrittenWhenTheRowIsLeft)
{
    {
        // The program database already holds the Popis table; four surnames are inserted, three
        // with letters outside ASCII.
        db::Database d("Pelko.mdb");
        for (const char* name : {"Zrinski", "Anić", "Čačić", "Babić"})
            d.exec("INSERT INTO Popis (Prezime, Ime) VALUES (?, 'Ana')", {QString::fromUtf8(name)});
    }
    auto* w = openFromMain<startup::pregbaz>();
    clickListEntry(w, "File1", "Pelko.mdb");
    clickListEntry(w, "List1", "Popis");
    auto* grid = w->ctl<ui::DataGrid>("DBGrid1");
    auto* data = grid->dataControl();
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), QString("4  /  %1").arg(data->fieldCount() - 1));
    // Positions count from 0, so 3 is the last of four rows.
    EXPECT_EQ(data->position(), 3);  // the last row is current

    const int surname = data->fieldIndex("Prezime");
    grid->clickHeading(surname);
    QStringList sorted;
    for (int r = 0; r < 4; ++r) sorted << grid->text(r, surname);
    // "Čačić" sorts between "Babić" and "Zrinski"; in raw UTF-8 byte order "Č" would come after
    // "Z", so the sort compares letters, not bytes.
    EXPECT_EQ(sorted, (QStringList{"Anić", "Babić", "Čačić", "Zrinski"}));
    // Sorting keeps the current position at 3.
    EXPECT_EQ(data->position(), 3);

    // The current cell's whole text is shown under the grid.
    grid->clickCell(1, surname);
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Babić");
    grid->setFocus();
    // The column to the right of the surname is the first name, "Ana" in every row.
    testsupport::pressKey(w, Qt::Key_Right);  // the name, in the same row
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Ana");
    testsupport::pressKey(w, Qt::Key_Left);
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), "Babić");

    // A cell changed in the grid is in the file once the row is left.
    grid->model()->setData(grid->model()->index(1, surname), "Babić-Horvat", Qt::EditRole);
    grid->clickCell(2, surname);
    db::Database d("Pelko.mdb");
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Popis WHERE Prezime = 'Babić-Horvat'"), db::Value(1));

    // A row selected whole goes with the Delete key, straight from the file.
    grid->clickCell(0, surname);
    grid->setFocus();
    // Delete removes row 0, "Anić" after the sort, from the database; the count falls from 4 to 3
    // and the label follows.
    testsupport::pressKey(w, Qt::Key_Delete);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Popis WHERE Prezime = 'Anić'"), db::Value(0));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Popis"), db::Value(3));
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), QString("3  /  %1").arg(data->fieldCount() - 1));
}

TEST_F(ServiceWindows, ARowTypedOnTheNewLineIsWrittenWhenTheLineIsLeftAndCounted)
{
    {
        db::Database d("Probna.mdb", db::Database::Mode::Create);
        d.execScript("CREATE TABLE Sifre (Sifra TEXT, Naziv TEXT, Iznos REAL);"
                     "INSERT INTO Sifre VALUES ('A1', 'Prvi', 1.5);"
                     "CREATE VIEW Pogled AS SELECT Sifra FROM Sifre;");
    }
    auto* w = openFromMain<startup::pregbaz>();
    clickListEntry(w, "File1", "Probna.mdb");
    clickListEntry(w, "List1", "Sifre");
    auto* grid = w->ctl<ui::DataGrid>("DBGrid1");
    auto* model = grid->model();
    // Under the one stored row is an empty line for a new row.
    ASSERT_EQ(model->rowCount(), 2);  // the row and the new-row line under it
    db::Database d("Probna.mdb");

    // Stepping onto the new line and away again adds nothing.
    grid->clickCell(1, 0);
    grid->clickCell(0, 0);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Sifre"), db::Value(1));
    EXPECT_EQ(model->rowCount(), 2);

    // Typed on the new line, the row is in the file once the line is left.
    grid->clickCell(1, 0);
    model->setData(model->index(1, 0), "B2", Qt::EditRole);
    model->setData(model->index(1, 1), "Drugi", Qt::EditRole);
    EXPECT_EQ(grid->text(1, 1), "Drugi");
    // Typed values show in the grid but are not written while the line is current.
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Sifre"), db::Value(1));
    grid->clickCell(0, 1);
    EXPECT_EQ(d.scalar("SELECT Naziv FROM Sifre WHERE Sifra = 'B2'"), db::Value("Drugi"));
    // Two stored rows plus the new line make 3; the label reads 2 rows and three fields less one.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), "2  /  2");
    EXPECT_EQ(grid->text(0, 0), "A1");

    // A mistyped number keeps the user on the new line, told, and nothing is written.
    grid->clickCell(2, 0);
    model->setData(model->index(2, 0), "C3", Qt::EditRole);
    // A word in the real-number column cannot be converted, so leaving is refused with one message
    // and the grid stays on row 2.
    model->setData(model->index(2, 2), "dvanaest", Qt::EditRole);
    dlg.message();
    grid->clickCell(0, 0);
    EXPECT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM Sifre"), db::Value(2));

    // Mended, the row is written when the window is left.
    model->setData(model->index(2, 2), "12", Qt::EditRole);
    chooseMenu(w, "povr");
    EXPECT_EQ(d.scalar("SELECT Iznos FROM Sifre WHERE Sifra = 'C3'").toDouble(), 12.0);

    // A view is read only: no new line under it.
    ui::openFrom(ui::window<Opener>(), w);
    clickListEntry(w, "File1", "Probna.mdb");
    clickListEntry(w, "List1", "Pogled");
    // The view shows the three rows A1, B2 and C3 with no new line under them, so views are not
    // editable.
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

TEST_F(ServiceWindows, AnotherFolderIsListedUntilTheViewerIsShownAgain)
{
    // A subfolder holding its own database with one table, T.
    QDir().mkpath(folder.file("Stara"));
    { db::Database d(folder.file("Stara/Arhiva.mdb"), db::Database::Mode::Create); d.exec("CREATE TABLE T (a)"); }
    auto* w = openFromMain<startup::pregbaz>();
    clickListEntry(w, "File1", "Pelko.mdb");
    ASSERT_GT(w->ctl<QListWidget>("List1")->count(), 0);

    // The answer is queued for the folder prompt; "promdir" lists only the new folder's databases
    // and clears the table list.
    dlg.input(folder.file("Stara"), "Upišite novi direktorij");
    chooseMenu(w, "promdir");
    EXPECT_EQ(entries(w->ctl<QListWidget>("File1")), QStringList{"Arhiva.mdb"});
    EXPECT_EQ(w->ctl<QListWidget>("List1")->count(), 0);
    clickListEntry(w, "File1", "Arhiva.mdb");
    EXPECT_EQ(entries(w->ctl<QListWidget>("List1")), QStringList{"T"});

    // A folder that does not exist is told and changes nothing.
    dlg.input("nema/takve/mape").message();
    chooseMenu(w, "promdir");
    EXPECT_EQ(entries(w->ctl<QListWidget>("File1")), QStringList{"Arhiva.mdb"});

    chooseMenu(w, "povr");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui::window<Opener>()->isVisible());
    ui::openFrom(ui::window<Opener>(), w);
    // Opening the viewer again goes back to the current folder, and the process's current folder
    // was never moved off the program folder.
    EXPECT_EQ(w->folder(), QDir::currentPath());
    EXPECT_TRUE(entries(w->ctl<QListWidget>("File1")).contains("Pelko.mdb"));
    EXPECT_EQ(QDir::currentPath(), folder.path());
}

// ---- the diskette, CD and archive viewer ----

TEST_F(ServiceWindows, TheMediumAndTheArchivesAreListedAndTheCurrentFolderNeverChanges)
{
    QTemporaryDir medium;
    writeFile(medium.filePath("SUDJ0324.TXT"), "x");
    // The archive file is written in Windows-1250; the viewer must decode it to show the letters
    // checked below.
    writeFile(folder.file("Arhiva/HZZO/sud0324.txt"), codec::toWin1250(QString("1:Čačić Đurđa:ŽŠ\r\n")));
    const QString start = QDir::currentPath();
    auto* w = ui::window<startup::pregdiskcd>();
    w->showWindow();
    auto* files = w->ctl<QListWidget>("File1");
    // The file list stays hidden until a source lists something.
    EXPECT_FALSE(files->isVisible());

    // No medium: the diskette's and the CD's own messages, no list.
    paths::testing::setRemovableMedium(std::nullopt);
    dlg.message(ui::Answer::Ok,
                "Greška u čitanju diskete (disketa nije u disketnoj jedinici ili je neispravna)");
    press(w, "Option1(0)");
    dlg.message(ui::Answer::Ok, "Greška u čitanju CD-a (CD nije u CD-ROMu ili je neispravan)");
    press(w, "Option1(1)");
    EXPECT_FALSE(files->isVisible());

    paths::testing::setRemovableMedium(medium.path());
    press(w, "Option1(1)");
    EXPECT_TRUE(files->isVisible());
    EXPECT_EQ(entries(files), QStringList{"SUDJ0324.TXT"});
    // "Option1(3)" lists the Arhiva/HZZO folder, and clicking a file shows its text in the rich
    // text box.
    press(w, "Option1(3)");
    EXPECT_EQ(entries(files), QStringList{"sud0324.txt"});
    clickListEntry(w, "File1", "sud0324.txt");
    EXPECT_EQ(w->ctl<ui::RichTextView>("rt1")->toPlainText().trimmed(), "1:Čačić Đurđa:ŽŠ");

    // An archive folder not made yet is told.
    dlg.message();
    // "Option1(2)" looks for Arhiva/PROT, which does not exist here, so its path is named and the
    // list is hidden again.
    press(w, "Option1(2)");
    EXPECT_TRUE(dlg.messages().last().contains("Arhiva/PROT"));
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(QDir::currentPath(), start);
}

// ---- the invoice copy to CD ----

class InvoiceCopy : public ServiceWindows {
protected:
    // The number is padded to four digits, so 5 gives "…0005.P24.pdf" and 125 gives
    // "…0125.P24.pdf".
    static QString pdf(int number) { return QString("060_Rn_123456789%1.P24.pdf").arg(number, 4, 10, QChar('0')); }
    void archive(int number, bool withCopy = true)
    {
        writeFile(folder.file("Arhiva/Digpotpis/" + pdf(number)), "%PDF");
        // chopped(4) drops ".pdf", so the signed copy of 5 is "…0005.P24.p7m".
        if (withCopy) writeFile(folder.file("Arhiva/Digpotpis/" + pdf(number).chopped(4) + ".p7m"), "p7m");
    }
    // Opened by its name, as a menu item opens it.
    startup::snimanjeracunadz* open()
    {
        startup::installStartupWindows();
        auto* w = qobject_cast<startup::snimanjeracunadz*>(ui::windowByName("snimanjeracunadz"));
        EXPECT_NE(w, nullptr);
        if (w) w->showWindow();
        return w;
    }
    // Types the number and presses "Command1(1)", which adds the matching file to the chosen list.
    void byNumber(startup::snimanjeracunadz* w, const QString& number)
    {
        testsupport::typeInto(w, "Text1", number);
        press(w, "Command1(1)");
    }
    // Records each burner call in order.
    testsupport::RecordingBurner burner;
};

TEST_F(InvoiceCopy, TwoInvoicesGoToTheCdAsPdfAndCopyEachInTheListsOrder)
{
    archive(15);
    archive(125);
    archive(5);
    auto* w = open();
    // With 0005, 0015 and 0125 archived, the current entry is 0125, the last in the list.
    EXPECT_EQ(w->ctl<QListWidget>("File1")->currentItem()->text(), pdf(125));  // the last entry
    byNumber(w, "5");  // the file number 0005 only, not 0015 or 0125
    clickListEntry(w, "File1", pdf(125), true);
    // Chosen files stay in the order they were added.
    EXPECT_EQ(entries(w->ctl<QListWidget>("List1")), (QStringList{pdf(5), pdf(125)}));

    press(w, "Command2");
    const QString dir = "Arhiva/Digpotpis/";
    // After "new" and "prepare", each PDF is followed by its signed copy, in the chosen list's
    // order, with paths relative to the program folder, then "start".
    EXPECT_EQ(burner.calls(), (QStringList{"new", "prepare", "add " + dir + pdf(5), "add " + dir + pdf(5).chopped(4) + ".p7m",
                                           "add " + dir + pdf(125), "add " + dir + pdf(125).chopped(4) + ".p7m",
                                           "start"}));
}

TEST_F(InvoiceCopy, AMissingCopyIsNamedAndNothingIsAdded)
{
    archive(1);
    archive(2, false);
    auto* w = open();
    byNumber(w, "1");
    byNumber(w, "2");
    // Number 2 has no signed copy; it is named before any file is added, so the burner gets only
    // "new" and the chosen list keeps both entries.
    dlg.message(ui::Answer::Ok, "Fajl " + pdf(2).chopped(4) + ".p7m ne postoji u arhivi!");
    press(w, "Command2");
    EXPECT_EQ(burner.calls(), QStringList{"new"});
    EXPECT_EQ(w->ctl<QListWidget>("List1")->count(), 2);
}

TEST_F(InvoiceCopy, ChoicesAreCheckedOneEntryPerFileAndTheListsCanBeEmptied)
{
    archive(7);
    archive(15);
    auto* w = open();
    // With nothing chosen the check comes before the burner is created, so no burner calls are
    // recorded in this test.
    dlg.message(ui::Answer::Ok, "Nije izabran nijedan fajl!");
    press(w, "Command2");
    dlg.message(ui::Answer::Ok, "Upišite broj fajla!");
    byNumber(w, "");
    dlg.message(ui::Answer::Ok, "Neispravan broj fajla!");
    byNumber(w, "12a");
    // Only 7 and 15 are archived, so the number 5 matches nothing.
    dlg.message(ui::Answer::Ok, "Fajl broj 5 nije pronađen!");
    byNumber(w, "5");

    clickListEntry(w, "File1", pdf(7), true);
    // A file added by a click is refused when added again by its number.
    dlg.message(ui::Answer::Ok, "Fajl " + pdf(7) + " je već upisan!");
    byNumber(w, "7");
    byNumber(w, "15");
    EXPECT_EQ(entries(w->ctl<QListWidget>("List1")), (QStringList{pdf(7), pdf(15)}));

    clickListEntry(w, "List1", pdf(7));
    // "al4(0)" removes the selected entry and "al4(1)" empties the list.
    press(w, "al4(0)");
    EXPECT_EQ(entries(w->ctl<QListWidget>("List1")), QStringList{pdf(15)});
    press(w, "al4(1)");
    EXPECT_EQ(w->ctl<QListWidget>("List1")->count(), 0);
    EXPECT_TRUE(burner.calls().isEmpty());
}

TEST_F(ServiceWindows, AnEmptyArchiveSelectsNothing)
{
    auto* w = ui::window<startup::snimanjeracunadz>();
    w->showWindow();
    EXPECT_EQ(w->ctl<QListWidget>("File1")->count(), 0);
    // An empty archive folder lists nothing, so "Command1(0)" has nothing marked to add.
    dlg.message(ui::Answer::Ok, "Molim najprije označite fajl u lijevoj tablici!");
    press(w, "Command1(0)");
}

TEST_F(ServiceWindows, ThePlatformBurnerCopiesTheFilesIntoANewStagingFolderAndOpensIt)
{
    testsupport::RecordingLauncher launcher;
    writeFile(folder.file("Arhiva/a.pdf"), "A");
    writeFile(folder.file("Arhiva/a.p7m"), "B");
    QTemporaryDir staging;
    // Both a relative and an absolute path are accepted; the files are copied into a new folder
    // under the given path, which the launcher then opens once.
    burner::StagingBurner b(staging.path());
    b.addFile("Arhiva/a.pdf");
    b.addFile(folder.file("Arhiva/a.p7m"));
    ASSERT_TRUE(b.startBurn());
    EXPECT_EQ(QDir(b.stagingFolder()).entryList(QDir::Files), (QStringList{"a.p7m", "a.pdf"}));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, b.stagingFolder());

    // A file that cannot be copied is told, and nothing is opened.
    burner::StagingBurner missing(staging.path());
    missing.addFile("Arhiva/nema.pdf");
    QString error;
    // On failure the error text names the file, and nothing more is opened.
    EXPECT_FALSE(missing.startBurn(&error));
    EXPECT_TRUE(error.contains("nema.pdf"));
    EXPECT_EQ(launcher.calls().size(), 1u);
}

// ---- the maker's invoices ----

TEST_F(ServiceWindows, TheInvoiceLinksFollowTheOibAndTheMessageComesAtEveryShowOfAShortOne)
{
    // Invoice links are built from the 2017 and 2013 folders and offer links from the 2016 folder;
    // other years have no folder here.
    folder.write("Postavke.ini", "[Pelko]\nRacuni2017=https://pelko.example/r2017/\nRacuni2013=https://pelko.example/r2013/\n"
                                 "Ponude2016=https://pelko.example/p2016/\n");
    // A reference into shared state; assigning to it changes what the window reads on its next
    // show.
    auto& oib = core::state().practiceData[core::PracticeData::Oib];
    oib = QString("12345678901");
    auto* w = openFromMain<startup::racunpelko>();
    EXPECT_EQ(w->ctl<ui::LinkLabel>("al(59)")->text(), "Račun za 2017/12");
    // Base folder, "R", the OIB, the year and the two-digit month, then ".pdf"; "al(2)" gives
    // 2013-03 the same way.
    EXPECT_EQ(w->ctl<ui::LinkLabel>("al(59)")->targetUrl(), "https://pelko.example/r2017/R12345678901-2017-12.pdf");
    EXPECT_EQ(w->ctl<ui::LinkLabel>("al(2)")->targetUrl(), "https://pelko.example/r2013/R12345678901-2013-03.pdf");
    // An offer link is the base folder, "P" and the OIB.
    EXPECT_EQ(w->ctl<ui::LinkLabel>("ActiveLink1")->targetUrl(), "https://pelko.example/p2016/P12345678901.pdf");
    // A year whose folder is not set opens nothing.
    EXPECT_EQ(w->ctl<ui::LinkLabel>("al(14)")->targetUrl(), "");
    EXPECT_EQ(w->ctl<ui::LinkLabel>("ActiveLink2")->targetUrl(), "");

    chooseMenu(w, "povr");
    EXPECT_TRUE(ui::window<Opener>()->isVisible());
    // A 10-digit OIB is too short: the message comes at each of the two shows, and the links are
    // still built from it.
    oib = QString("1234567890");
    const QString message = "Molim u općim podacima ordinacije upišite OIB - s početne stranice kliknite na "
                            "Servis-Opći podaci ordinacije!\nNećete moći isprintati račun dok ne upišete OIB!";
    for (int show = 0; show < 2; ++show) {
        dlg.message(ui::Answer::Ok, message);
        ui::openFrom(ui::window<Opener>(), w);
        EXPECT_EQ(w->ctl<ui::LinkLabel>("al(59)")->targetUrl(), "https://pelko.example/r2017/R1234567890-2017-12.pdf");
        chooseMenu(w, "povr");
    }
}

}  // namespace
