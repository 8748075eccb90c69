/*
 * Fixture for tests of the prescriptions window. The constructor installs the prescription
 * windows, add() writes drug rows into Pelko.mdb, and open() shows the recept window and keeps it
 * in w. Every control helper reads or drives that window by control name, so open() must run
 * before any of them, because w starts as null. Members are built in declaration order, so folder
 * and dialogs exist before pelko is constructed on Pelko.mdb. Teardown destroys all windows first
 * and only then resets the shared state.
 */
#pragma once
// A program folder with a small drug table and the prescriptions window opened on
// it, driven by control names.
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/registry.h"
#include "prescriptions/install.h"
#include "prescriptions/recept.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace prescriptionstest {

// A window that stands in for an opener (the main window, the chart).
class StandIn : public ui::Window {
public:
    explicit StandIn(const QString& name) : ui::Window(name) {}
};
// Each subclass only fixes the window name ("prijem" or "karton"), so a test can put an opener of
// that name in place.
class MainStandIn : public StandIn {
public:
    MainStandIn() : StandIn("prijem") {}
};
class ChartStandIn : public StandIn {
public:
    ChartStandIn() : StandIn("karton") {}
};

// The defaults make a complete row, so a test sets only what it checks. brPak, r1 and the two
// indications are db::Value, so a test can store a value that is not text.
struct Drug {
    QString name{};
    QString form = "tbl. 20x1";
    db::Value brPak = QString("1");
    QString signature = "3x1";
    QString sifra{};
    QString rp = "R";
    QString boja = "P";
    db::Value r1 = QString("1");
    QString group{};
    double unitPrice = 1;
    QString generic{};
    QString shortage{};
    db::Value indication1{}, indication2{};
};

class ReceptTest : public ::testing::Test {
protected:
    ReceptTest() { prescriptions::installPrescriptionWindows(); }
    // Windows are destroyed before the state is reset, so no window outlives the state it was
    // built on.
    ~ReceptTest() override
    {
        ui::destroyAllWindows();
        core::resetState();
    }

    // An empty sifra is replaced by the first ten characters of the name. For example, "AMOKSIL"
    // stays "AMOKSIL", and "AMOKSILIN 500" becomes "AMOKSILIN ". Returns the id of the inserted
    // row.
    qint64 add(const Drug& d)
    {
        pelko.exec("INSERT INTO Recepti (NazivLijeka, Oblik, BrPak, Signatura, Sifra, Rp, Boja, R1, "
                   "SifraIstovrsneSkupine, JedCij, GenerickoIme, Defektura, Indikacija1, Indikacija2) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {d.name, d.form, d.brPak, d.signature, d.sifra.isEmpty() ? d.name.left(10) : d.sifra, d.rp,
                    d.boja, d.r1, d.group, d.unitPrice, d.generic, d.shortage, d.indication1, d.indication2});
        return pelko.lastInsertRowId();
    }

    prescriptions::recept* open()
    {
        w = ui::window<prescriptions::recept>();
        w->showWindow();
        return w;
    }
    ui::FlexGrid* grid(const QString& name = "msf") const { return w->ctl<ui::FlexGrid>(name); }
    QString text(const QString& control) const { return w->ctl(control)->property("text").toString(); }
    QString plain(const QString& control) const { return w->ctl<QPlainTextEdit>(control)->toPlainText(); }
    QColor marker() const { return w->ctl("Shape1")->property("fillColor").value<QColor>(); }
    void type(const QString& control, const QString& t) { testsupport::typeInto(w, control, t); }
    void press(const QString& control) { testsupport::press(w, control); }
    void key(int k) { testsupport::pressKey(w, k); }
    int tab() const { return w->ctl<QTabWidget>("SSTab1")->currentIndex(); }
    void showTab(int t) { w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(t); }
    // The drug-grid row that shows a drug name; -1 when none does.
    int rowOf(const QString& name, const QString& gridName = "msf", int column = 2) const
    {
        ui::FlexGrid* g = grid(gridName);
        // The scan starts at row 1, so row 0 is never matched. The first matching row wins.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, column) == name) return r;
        return -1;
    }
    // Clicks column 2 of the row that rowOf finds, so the name must be shown in the grid.
    void choose(const QString& name) { grid()->clickCell(rowOf(name), 2); }

    // Declared before pelko, so the folder is in place when the database member is constructed.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    db::Database pelko{"Pelko.mdb"};
    prescriptions::recept* w = nullptr;
};

}  // namespace prescriptionstest
