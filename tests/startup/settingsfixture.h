/*
 * Prepares each settings test with a program folder, a scripted dialog service and a known
 * practice. The constructor fills the practice and doctor rows in the practice database, installs
 * two recording printers, and then loads the practice data and customisation from those rows.
 * Tests open a window type through open() and read controls by their names. stored() and column()
 * read back what a window wrote to the same database. The destructor clears the windows, the
 * printer hub, the hand-over, the printer selection and the core state in that order, so no test
 * sees another test's windows or printers.
 */
#pragma once
// A program folder with a known practice, a recording printer and the test dialog
// service, for driving the two settings windows by control names.
#include "core/loaders/catalogue_loader.h"
#include "core/loaders/practicedata_loader.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace settingstest {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::pressKey;
using testsupport::typeInto;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        // These rows are filled before the loads below, so the loaded practice data holds these
        // known values.
        pelko.exec("UPDATE OpciUstanova SET NazivUstanove = 'Ordinacija Zubić', AdresaOrdinacije = 'Ilica 1', "
                   "Mjesto = 'Zagreb', OIB = '12345678903', Telefon = '01 2345 678', OznProstora = 'ORD1', "
                   "OznBlagajne = '1', SifraPU = '041', DjelatnostRacun = 'Dentalna medicina'");
        pelko.exec("UPDATE OpciDrSr SET ImeDoktora = 'Ana', PrezimeDoktora = 'Zubić', SifraDoktora = '1234567', "
                   "MBODr = '123456789'");
        hp = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        print::PrinterHub::instance().install({hp, pdf}, 0);
        core::loadPracticeData();
        core::loadCustomisation();
    }
    ~SettingsTest() override
    {
        ui::destroyAllWindows();
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        core::resetState();
    }

    template <class W>
    W* open()
    {
        // ui::window creates or finds the window of that type. The window is shown before it is
        // returned, so a test can drive its controls at once.
        W* w = ui::window<W>();
        w->showWindow();
        return w;
    }
    static QString text(ui::Window* w, const QString& control)
    {
        return w->ctl(control)->property("text").toString();
    }
    static QCheckBox* check(ui::Window* w, const QString& control) { return w->ctl<QCheckBox>(control); }
    // Runs a one-value query on the same database the constructor updated, so a test can check
    // what a window stored.
    db::Value stored(const QString& sql, const db::Params& p = {}) { return pelko.scalar(sql, p); }
    // Collects the first column of each row as text, in the order the query returns the rows.
    QStringList column(const QString& sql)
    {
        QStringList out;
        for (const auto& r : pelko.rows(sql))
            out << r.at(0).toString();
        return out;
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    // This member is constructed after folder and dialogs, because members are built in their
    // declaration order.
    db::Database pelko{"Pelko.mdb"};
    std::shared_ptr<print::RecordingPrinter> hp, pdf;
};

}  // namespace settingstest
