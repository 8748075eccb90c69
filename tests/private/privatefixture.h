/*
 * Gives each private-documents test a known starting point. The constructor clears shared state,
 * hand-over and printer selection, installs a recording printer and a recording launcher, fixes
 * the clock, registers the private windows, sets the number prefixes and seeds the database; the
 * destructor tears the windows down. open() shows the main window and sets w to the invoice or
 * offer window. Every helper that drives controls or reads the current key dereferences w, so
 * open() must run first. The table helpers take their table names from the window's kind, so one
 * test body serves both kinds.
 */
#pragma once
// A program folder with the main window on a visit of a known patient, from which
// the private invoices and offers are opened; a few private procedures, two drugs
// and two institutions; driven by control names with the test dialog service, a
// settable clock, a recording printer and a recording launcher.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "private/privatedocuments.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"
#include "startup/prilagodba.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace privtest {

using Row = std::vector<db::Value>;
using Rows = std::vector<Row>;

// Compared verbatim with the scripted dialog text, so any change in wording or punctuation makes
// the tests that expect it fail.
inline const QString badDate =
    QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");

// The macro must expand to a string literal, because it is joined to the next literal at compile
// time; the result is the golden file's full path.
inline QString golden(const QString& name) { return QStringLiteral(PELKO_TEST_DATA "/private/golden/") + name; }

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array instead of an error, so a missing golden
    // file shows up as a content mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PrivateTest : public ::testing::Test {
protected:
    PrivateTest()
    {
        // The resets run before the practice data is filled below; in the other order resetState
        // would wipe the prefixes again.
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        launcher.install(QStringLiteral("lowriter"));
        // The clock's day matches the visit date 20.09.17 written below and addItemRow's default
        // 2017-09-20, so documents and items created today agree on the date.
        pclock::set(QDateTime(QDate(2017, 9, 20), QTime(9, 0)));
        priv::installPrivateWindows();
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PrivateInvoicePrefix] = "PR-";
        p[core::PracticeData::OfferPrefix] = "PO-";
        // The inserts commit together; writeVisitFields runs after the commit, outside the
        // transaction.
        db::Transaction tx(pelko);
        // The empty rows must exist first, because row 1 is filled below and showMain bookmarks
        // it.
        reception::appendEmptyVisitRows(pelko, 3);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, Ulica, Grad) VALUES (7, 'HORVAT', 'IVAN', 'Ilica 5', 'Zagreb')");
        // The doubled quote stores the code O'K001, so the catalogue holds rows whose code
        // contains a quote or whose name has a non-ASCII letter.
        pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('P00012', 'Pregled', 150), "
                   "('P00020', 'Ispun', 350.25), ('S00003', 'Pregled stranca', 40), ('X00001', 'Šesti znak', 10), "
                   "('O''K001', 'Apostrof', 1)");
        pelko.exec("INSERT INTO Lijekovi (Naziv, Sifra, Jedinica, Oblik, Cijena, Vrsta) VALUES "
                   "('Lidokain', '7081', 'amp.', 'inj. 2%', 4.2, 'L'), ('Kompozit', 'M1001', 'g', 'šprica', 12.5, 'M')");
        // There is no WHERE clause, so every institution row already present takes these names
        // before the second institution, whose short name holds a quote, is added.
        pelko.exec("UPDATE UstanoveRacuni SET KratkiNaziv = 'Firma', Naziv1red = 'Firma d.o.o.', Naziv2red = 'Ilica 9'");
        pelko.exec("INSERT INTO UstanoveRacuni (KratkiNaziv, Naziv1red, Naziv2red, Naziv3red, Naziv4red, Naziv5red) VALUES "
                   "('Sv. Ivan''s', 'Bolnica Sv. Ivan', 'Odjel 2', 'Put 3', '10000 Zagreb', 'HR')");
        tx.commit();
        // ID 7 links visit 1 to the patient row inserted into Popis above; addDocument uses the
        // same patient ID.
        reception::writeVisitFields(pelko, 1,
                                    {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"DatRodj", "01.02.80"}, {"ID", "7"},
                                     {"Datum", "20.09.17"}, {"Dg", "K02.1"}});
    }
    ~PrivateTest() override
    {
        // Windows are destroyed and pending events processed before the clock and state are reset,
        // so deferred deletions still run against the test's state.
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        core::resetState();
    }

    reception::prijem* showMain()
    {
        main = ui::window<reception::prijem>();
        main->showWindow();
        // EXPECT rather than ASSERT: a failed bookmark is reported, but the helper still returns
        // the window.
        EXPECT_TRUE(main->data()->setBookmark(1));
        return main;
    }
    // The window opened from the main window's menu on visit 1.
    priv::PrivateDocuments* open(const priv::DocumentKind& kind)
    {
        showMain();
        testsupport::chooseMenu(main, kind.monthlyList ? "privracun" : "ponudrac");
        // monthlyList selects the invoice menu item and window, otherwise the offer pair; the cast
        // gives both branches of the conditional one pointer type.
        w = kind.monthlyList ? static_cast<priv::PrivateDocuments*>(ui::loadedWindow<priv::privrac>())
                             : ui::loadedWindow<priv::ponuda>();
        // This check is not fatal: on failure w stays null, and the control helpers below would
        // dereference it.
        EXPECT_NE(w, nullptr);
        return w;
    }
    void press(const QString& control) { testsupport::press(w, control); }
    void type(const QString& control, const QString& text) { testsupport::typeInto(w, control, text); }
    void create() { testsupport::pressKey(w, Qt::Key_F1); }
    // Picks a row of a catalogue page by the text of one of its cells, as a double
    // click does.
    void pick(int tab, const QString& cell)
    {
        // The tab index picks the grid and the search column from the parallel arrays, so only
        // tabs 0 to 2 are valid; for tab 1 the cell is looked up in column 2 of DBGrid4.
        w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        const char* grids[] = {"DBGrid3", "DBGrid4", "DBGrid7"};
        const int columns[] = {1, 2, 1};
        testsupport::doubleClickGridRow(w, grids[tab], columns[tab], cell);
    }
    QString documents() const { return QString::fromLatin1(w->kind().documentTable); }
    QString items() const { return QString::fromLatin1(w->kind().itemTable); }
    Rows documentRows() { return pelko.rows("SELECT * FROM " + documents() + " ORDER BY ID"); }
    // Items of a document: date, code, price, quantity.
    Rows itemsOf(const db::Value& id)
    {
        // The table name comes from the kind and is spliced into the SQL, while the document ID is
        // bound as a parameter.
        return pelko.rows("SELECT Datum, Sifra, Cijena, Kol FROM " + items() + " WHERE IDRac = ? ORDER BY ID", {id});
    }
    db::Value field(const db::Value& id, const QString& column)
    {
        return pelko.scalar("SELECT " + column + " FROM " + documents() + " WHERE ID = ?", {id});
    }
    qint64 addDocument(const QString& table, int number, int year, const QString& date, const QString& name = "HORVAT IVAN",
                       const db::Value& amount = {}, int printed = 0)
    {
        // Prefix, patient 7, birth date, diagnosis and Oznaka are fixed. A printed value of 0
        // stores an empty Value in Ispisan, the same as the amount's default; any other number is
        // stored as given.
        pelko.exec("INSERT INTO " + table + " (Broj, Predbroj, IDPac, Datum, PrezimeIme, DatRodj, Dg, Iznos, God, Oznaka, "
                   "Ispisan) VALUES (?, 'PR-', 7, ?, ?, '01.02.80', 'K02.1', ?, ?, 0, ?)",
                   {number, date, name, amount, year, printed == 0 ? db::Value() : db::Value(printed)});
        // Returns the new row's ID, which addItemRow and itemsOf take as IDRac.
        return pelko.lastInsertRowId();
    }
    void addItemRow(const QString& table, qint64 id, const QString& code, double price, double quantity = 1,
                    const QString& date = "2017-09-20")
    {
        pelko.exec("INSERT INTO " + table + " (IDRac, Datum, Sifra, Cijena, Kol) VALUES (?, ?, ?, ?, ?)",
                   {id, date, code, price, quantity});
    }
    db::Value current() const { return w->currentKey(); }
    void copies(const QString& n) { ui::window<startup::prilagodba>()->ctl<QLineEdit>("Text1(1)")->setText(n); }

    // Members are built in declaration order, so folder, dialogs and launcher exist before the
    // database member is constructed, and they are destroyed after it.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    db::Database pelko{"Pelko.mdb"};
    std::shared_ptr<print::RecordingPrinter> printer;
    reception::prijem* main = nullptr;
    priv::PrivateDocuments* w = nullptr;
};

// Both windows, for tests that hold for each.
inline const priv::DocumentKind* const bothKinds[] = {&priv::invoiceKind(), &priv::offerKind()};

}  // namespace privtest
