#pragma once
// The prescriptions window of a visit in the main window, ready to send an
// e-prescription: a patient with valid data, the drug list, the companion's
// heartbeat, the visit's controls and procedure slots.
#include "core/cases/cases.h"
#include "core/companion/agent.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "receptfixture.h"
#include "support/visitslotsstandin.h"

#include <QFile>
#include <QLabel>

namespace prescriptionstest {

// The main window's visit as its bound controls show it.
class VisitMainWindow : public ui::Window {
public:
    // Each box is a child named after a bound control, so ctl finds it by object name; set and get
    // reach only these six boxes.
    VisitMainWindow() : ui::Window("prijem")
    {
        for (const char* name : {"Label2(3)", "Text6", "Text8(0)", "Text8(1)", "Text5(0)", "Text5(1)"}) {
            auto* box = new QLineEdit(this);
            box->setObjectName(name);
        }
    }
    void set(const QString& name, const QString& v) { ctl<QLineEdit>(name)->setText(v); }
    QString get(const QString& name) const { return ctl<QLineEdit>(name)->text(); }
};

// The visit source's date and one of the patient's dates are the same day, and the heartbeat's age
// is counted back from this moment.
inline const QDateTime sendTime(QDate(2026, 3, 10), QTime(10, 0));
inline const QString toothPrompt =
    "Ako se recept odnosi na pojedini zub upišite oznaku (broj) zuba, ako ne - ostavite prazno!";

class EPrescriptionTest : public ReceptTest {
protected:
    EPrescriptionTest()
    {
        // The clock is pinned before heartbeat runs, so that heartbeat's pclock::now() is
        // sendTime.
        pclock::set(sendTime);
        auto& s = core::state();
        s.practiceData[core::PracticeData::IdentifierRoot] = "ROOT";
        s.practiceData[core::PracticeData::Telephone] = "01 234 567";
        s.messageTypeSuffix = "_NMW";
        // The patient id 15 and the "Label2(3)" value below match, so compose hands over the same
        // patient the record describes.
        patient(15, "123456782");
        main = ui::window<VisitMainWindow>();
        main->set("Label2(3)", "15");
        core::setCurrentVisitSource([] { return core::CurrentVisitParts{"17", "10.03.26"}; });
        core::setCurrentVisitSlots(&visit);
        // The three tables are emptied before they are seeded, so every test starts from the same
        // doctors, diagnoses and a one-drug list.
        db::Database("Lista.mdb")
            .execScript("DELETE FROM Lista; DELETE FROM Doktori; DELETE FROM MKBDijagnoze;"
                        "INSERT INTO MKBDijagnoze (MKB) VALUES ('K04'), ('K05'), ('Z99');"
                        "INSERT INTO Doktori (ime, Sifra) VALUES ('SPECIJALIST', '2401878'), "
                        "('DRUGI', '1000025'), ('TRECI', '0000123');");
        listDrug("J01CA04011", "AMOKSIL", "caps. 16x500 mg");
        heartbeat(5);
    }
    ~EPrescriptionTest() override
    {
        // The visit member is destroyed after this body runs, so its address is cleared from core
        // first; the clock reset comes last, mirroring the constructor.
        core::setCurrentVisitSlots(nullptr);
        core::setCurrentVisitSource(nullptr);
        pclock::reset();
    }

    void patient(qint64 id, const QString& mbo)
    {
        // The record is filled at fixed indexes; only index 0, the id, and index 5, the mbo
        // argument, vary between calls.
        auto& p = core::state().patientData;
        p[0] = id;
        p[1] = "HORVAT";
        p[2] = "ANA";
        p[3] = "07.05.1980";
        p[4] = "Ž";
        p[5] = mbo;
        p[13] = "Ilica 1";
        p[14] = "Zagreb";
        p[15] = "10000";
        p[16] = "098 111 222";
        p[34] = qint64(-1);
        p[35] = "1111111";
        p[36] = "2026-03-10";
        p[37] = "2222222";
    }
    void listDrug(const QString& code, const QString& name, const QString& form)
    {
        db::Database("Lista.mdb")
            .exec("INSERT INTO Lista (Sifra_ATK, Zasticeno_ime_lijeka, Oblik_lijeka) VALUES (?, ?, ?)",
                  {code, name, form});
    }
    // The companion agent's heartbeat, written that many seconds before now.
    void heartbeat(int secondsAgo)
    {
        // The file is written first so that it exists; its modification time is then set back by
        // secondsAgo. ASSERT_TRUE only leaves this helper on failure.
        folder.write(core::heartbeatFileName, "x");
        QFile f(folder.file(core::heartbeatFileName));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(pclock::now().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
    // Opens the window for the visit's patient with a diagnosis and chooses a drug.
    void compose(const QString& drug = "AMOKSIL", const QString& diagnosis = "K04")
    {
        // Order matters: the window must be open before handOver, which takes the patient id from
        // the main window's "Label2(3)" box.
        open();
        w->handOver(main->get("Label2(3)"), diagnosis);
        choose(drug);
    }
    void send() { press("Command4"); }
    std::vector<std::vector<db::Value>> kovra(const QString& sql) { return db::Database("kovradb.mdb").rows(sql); }
    std::vector<std::vector<db::Value>> vuru(const QString& sql) { return db::Database("Vuru.mdb").rows(sql); }
    qint64 countOf(const QString& file, const QString& table)
    {
        // The table name is appended to the SQL as it is given, and the count is read as one
        // scalar.
        return db::Database(file).scalar("SELECT count(*) FROM " + table).toInt();
    }
    // Nothing of an e-prescription was written.
    void expectNothingSent()
    {
        // Every store an e-prescription writes is checked, together with its visible traces: the
        // visit's first code, the main window's counter box and the window's "Label1(9)".
        EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 0);
        EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRVLijekovi"), 0);
        EXPECT_EQ(countOf("kovradb.mdb", "PorukeZaSlanje"), 0);
        EXPECT_EQ(countOf("Vuru.mdb", "HZZORecepti"), 0);
        EXPECT_EQ(countOf("Vuru.mdb", "SlucajIzvjesca"), 0);
        EXPECT_EQ(countOf("Pelko.mdb", "RpPotrosnja"), 0);
        EXPECT_EQ(visit.code[0], "");
        EXPECT_EQ(main->get("Text5(0)"), "");
        EXPECT_FALSE(w->ctl("Label1(9)")->isVisible());
    }

    // Set in the constructor from ui::window; the tests and expectNothingSent read the bound boxes
    // through it.
    VisitMainWindow* main = nullptr;
    // Its address is handed to core::setCurrentVisitSlots, so it must outlive every call that
    // reaches core during the test.
    testsupport::VisitSlotsStandIn visit;
};

}  // namespace prescriptionstest
