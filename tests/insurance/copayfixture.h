#pragma once
// A program folder with the main window on a visit of a known patient, from which
// the co-payment window is opened; driven by control names with the test dialog
// service and a settable clock.
#include "reception/popisrows.h"
#include "core/state/sharedstate.h"
#include "insurance/sudjelpac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace copaytest {

using Fields = std::vector<std::pair<QString, db::Value>>;
using Rows = std::vector<std::vector<db::Value>>;

class CoPaymentTest : public ::testing::Test {
protected:
    CoPaymentTest()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2017, 8, 31), QTime(10, 0)));
        insurance::installCoPaymentWindow();
        db::Transaction tx(pelko);
        reception::appendEmptyVisitRows(pelko, 5);
        tx.commit();
    }
    ~CoPaymentTest() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        core::resetState();
    }

    // A register row by column names; its ID.
    qint64 addPatient(const Fields& fields) { return receptiontest::addPatient(pelko, fields); }
    // Visit row 1 of the register: the patient, the date and the procedure slots.
    void visit(const QString& id, const QString& date, const QStringList& codes = {})
    {
        Fields f{{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"ID", id}, {"Datum", date}};
        for (int k = 0; k < codes.size(); ++k) f.push_back({reception::prijem::codeField(k), codes[k]});
        reception::writeVisitFields(pelko, 1, f);
    }
    // The main window on visit 1, then the co-payment window opened from it.
    insurance::sudjelpac* open(const QString& oib = "12345678903")
    {
        main = ui::window<reception::prijem>();
        main->showWindow();
        EXPECT_TRUE(main->data()->setBookmark(1));
        core::state().patientData[core::PatientData::Oib] = oib;
        w = ui::window<insurance::sudjelpac>();
        ui::openFrom(main, w);
        return w;
    }
    QString box(int i) const { return w->ctl<QLineEdit>("Text1", i)->text(); }
    QStringList boxes() const
    {
        QStringList out;
        for (int i = 0; i <= 10; ++i) out << box(i);
        return out;
    }
    void type(const QString& control, const QString& text) { testsupport::typeInto(w, control, text); }
    Rows stored() { return pelko.rows("SELECT * FROM SudjelovanjePacijenata ORDER BY ID"); }
    // A stored co-payment by columns 1 to 13 (the ID is the database's).
    qint64 addCoPayment(const QString& isoDate, const QString& surname, const QString& mb = "123456789",
                        const QString& card = {}, const db::Value& amount = 10)
    {
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, Prezime, Ime, MB, BrojKonvencije, SifraDZO, "
                   "BrojIskDopOs, Iznos, Postupak, OIB) VALUES (7, ?, ?, 'ANA', ?, '', '', ?, ?, 'OA001', '')",
                   {isoDate, surname, mb, card, amount});
        return pelko.lastInsertRowId();
    }
    qint64 currentId() const { return w->data()->value(QStringLiteral("ID")).toInt(); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    db::Database pelko{"Pelko.mdb"};
    reception::prijem* main = nullptr;
    insurance::sudjelpac* w = nullptr;
};

}  // namespace copaytest
