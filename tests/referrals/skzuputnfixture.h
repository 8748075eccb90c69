/*
 * Builds the setting each referral-window test runs in: known rows in Pelko.mdb and Lista.mdb, a
 * default patient in the shared state, and a main window registered as "prijem" whose Text6 box
 * carries the visit diagnosis. A test opens the window with open(), which sets Text6 and opens the
 * referral window from the main window; reopen() first leaves through the "povr" menu. Helpers
 * then read controls by name, pick combo items with the mouse, and read slots, criteria and pick
 * counts back from labels and the database. The destructor destroys all windows, flushes events
 * and resets the shared state, so nothing carries into the next test.
 */
#pragma once
// The e-referral window over a program folder with small known lists, opened from a
// stand-in main window that shows the visit's diagnosis box, driven by control names.
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "referrals/referrallog.h"
#include "referrals/skzuputn.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace referralstest {

// The only child is the Text6 line edit, because open() writes the visit diagnosis there before
// the referral window opens.
class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("prijem")
    {
        auto* box = new QLineEdit(this);
        box->setObjectName("Text6");
    }
};

class SkzUputn : public ::testing::Test {
protected:
    SkzUputn()
    {
        // The shared state is reset first so that nothing an earlier test left in it reaches this
        // one.
        core::resetState();
        db::Database pelko("Pelko.mdb");
        // The third column is the pick count Broj. The counts give each list a known most-picked
        // order, for example Zubna protetika with 9 ahead of Oralna kirurgija with 5, and 31010
        // with 7 at the head of the procedures.
        pelko.execScript(
            "DELETE FROM Djelatnosti; DELETE FROM PostupciSKZ; DELETE FROM SKZDTP;"
            "INSERT INTO Djelatnosti VALUES ('1100000', 'Oralna kirurgija', 5);"
            "INSERT INTO Djelatnosti VALUES ('1130000', 'Bolesti ZUBI i endodoncija', 2);"
            "INSERT INTO Djelatnosti VALUES ('1140000', 'Zubna protetika', 9);"
            "INSERT INTO Djelatnosti VALUES ('2200000', 'Radiologija', 1);"
            "INSERT INTO PostupciSKZ VALUES ('22021', 'Ortopantomogram', 3);"
            "INSERT INTO PostupciSKZ VALUES ('31010', 'Kompletna krvna slika', 7);"
            "INSERT INTO PostupciSKZ VALUES ('41010', 'Bris usne šupljine', 0);"
            "INSERT INTO PostupciSKZ VALUES ('51010', 'Patohistološka analiza', 1);"
            "INSERT INTO PostupciSKZ VALUES ('61010', 'Konzilijarni pregled', 2);"
            "INSERT INTO PostupciSKZ VALUES ('71010', 'Biopsija', 0);"
            "INSERT INTO SKZDTP VALUES ('OK101', 'Apikotomija', 0);"
            "INSERT INTO SKZDTP VALUES ('RT401', 'Snimka', 4);");
        // K05.1 has a NULL Latin description, so the lookup that leaves the box alone can be
        // tested. The doctor names mix upper and lower case so the search can be tested.
        db::Database lista("Lista.mdb");
        lista.execScript(
            "DELETE FROM Ustanove; DELETE FROM MKB; DELETE FROM Doktori;"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000001', 'KBC Rijeka', 4);"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000002', 'Zubna poliklinika Split', 1);"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000003', 'KB Dubrava', 8);"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000004', 'Dom zdravlja ZUBATAC', 0);"
            "INSERT INTO MKB VALUES ('K02', 'Zubni karijes', 'Caries dentium', '');"
            "INSERT INTO MKB VALUES ('K02.1', 'Karijes dentina', 'Caries dentini', '');"
            "INSERT INTO MKB VALUES ('K04.0', 'Pulpitis', 'Pulpitis', '');"
            "INSERT INTO MKB VALUES ('K05.1', 'Kronični gingivitis', NULL, '');"
            "INSERT INTO Doktori VALUES ('HORVAT IVAN', '1234567');"
            "INSERT INTO Doktori VALUES ('horvatić marija', '2345671');"
            "INSERT INTO Doktori VALUES ('BABIĆ JOSIP', '4567123');");
        // Patient 1234 is the default; patient() can switch to another one before a reopen.
        patient(1234, "HORVAT", "ANA", "1980-05-07");
    }
    ~SkzUputn() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        core::resetState();
    }

    // Writes slots 0 to 3 of the shared patient data: the id, the surname, the first name and the
    // birth date as yyyy-MM-dd text.
    void patient(qint64 id, const QString& surname, const QString& first, const QString& born)
    {
        auto& p = core::state().patientData;
        p[0] = id;
        p[1] = surname;
        p[2] = first;
        p[3] = born;
    }
    MainWindow* main() { return ui::window<MainWindow>(); }
    referrals::skzuputn* w() { return ui::window<referrals::skzuputn>(); }
    // The main window opens the e-referral window for its visit.
    referrals::skzuputn* open(const QString& visitDiagnosis = {})
    {
        // An empty default diagnosis leaves Text6 empty, and the referral window then keeps
        // whatever was typed into it, as TheVisitDiagnosisReplacesATypedOne shows.
        main()->showWindow();
        main()->ctl<QLineEdit>("Text6")->setText(visitDiagnosis);
        ui::openFrom(main(), w(), 1);
        return w();
    }
    void reopen(const QString& visitDiagnosis = {})
    {
        testsupport::chooseMenu(w(), "povr");
        open(visitDiagnosis);
    }

    // Reads the "text" property, so the same helper works for labels and line edits alike.
    QString text(const QString& control) { return w()->ctl(control)->property("text").toString(); }
    QString request() { return w()->ctl<QPlainTextEdit>("Text3")->toPlainText(); }
    int page() { return w()->ctl<QTabWidget>("SSTab1")->currentIndex(); }
    void showPage(int p) { w()->ctl<QTabWidget>("SSTab1")->setCurrentIndex(p); }
    QComboBox* combo(const QString& name) { return w()->ctl<QComboBox>(name); }
    QStringList items(const QString& name)
    {
        QStringList l;
        for (int i = 0; i < combo(name)->count(); ++i) l << combo(name)->itemText(i);
        return l;
    }
    // The caption of a referral kind in the kinds list, by its code ("C1").
    static QString kindCaption(const QString& code)
    {
        // Matches the code followed by a space, so "C1" finds the caption starting "C1 " and not
        // one starting "C10". An unknown code returns an empty string, and choose() then fails its
        // row check.
        for (const QString& caption : referrals::referralKinds())
            if (caption.startsWith(code + QLatin1Char(' '))) return caption;
        return {};
    }
    // Opens the combo box's list and clicks the item, as the mouse does.
    void choose(const QString& name, const QString& item)
    {
        // Clicking the popup row gives the same signals a user pick gives, which setCurrentIndex
        // would not. ASSERT_GE ends only this helper, not the test that called it.
        QComboBox* c = combo(name);
        const int row = c->findText(item, Qt::MatchExactly);
        ASSERT_GE(row, 0) << item.toStdString();
        c->showPopup();
        QAbstractItemView* view = c->view();
        const QModelIndex index = c->model()->index(row, 0);
        view->scrollTo(index);
        // scrollTo runs first so the row is on screen and its visual rectangle can be clicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        testsupport::processEvents();
    }
    ui::DataGrid* grid(const QString& name) { return w()->ctl<ui::DataGrid>(name); }
    // The texts of one column of a grid, top to bottom.
    QStringList column(const QString& gridName, int col) { return testsupport::gridColumn(w(), gridName, col); }
    // Double-clicks the row whose cell in that column holds the text.
    void doubleClickRow(const QString& gridName, int col, const QString& cell)
    {
        testsupport::doubleClickGridRow(w(), gridName, col, cell);
    }
    void doubleClick(const QString& control)
    {
        QTest::mouseDClick(w()->ctl(control), Qt::LeftButton);
    }
    // Empty slots at the end are dropped but gaps inside are kept, so slots holding 22021, nothing
    // and 41010 read as three entries.
    QStringList slotCodes()
    {
        QStringList l;
        for (int i = 0; i < referrals::skzuputn::slotCount; ++i) l << text(QString("Label2(%1)").arg(i));
        while (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
        return l;
    }
    // All four criterion labels are returned, empty ones included, so a gap shows up in its place.
    QStringList criteria()
    {
        QStringList l;
        for (int i = 0; i < 4; ++i) l << text(QString("Label4(%1)").arg(i));
        return l;
    }
    // The code is bound as a parameter, and the value read back is Broj from PostupciSKZ.
    qint64 picks(const QString& code)
    {
        db::Database pelko("Pelko.mdb");
        return pelko.scalar("SELECT Broj FROM PostupciSKZ WHERE Sifra = ?", {code}).toInt();
    }

    // Members are built before the constructor body runs, so folder and dialogs are ready before
    // Pelko.mdb and Lista.mdb are opened.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
};

}  // namespace referralstest
