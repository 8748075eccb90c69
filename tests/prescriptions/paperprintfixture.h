#pragma once
// The main window on a visit of a known patient, the prescriptions window opened
// over it with a small drug table, and a recording printer: the paper prints are
// driven by their keys and menu items and checked on the printer, the visit and
// the database.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/registry.h"
#include "prescriptions/install.h"
#include "prescriptions/recept.h"
#include "reception/prijemfixture.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <cmath>

namespace prescriptionstest {

class PaperPrintTest : public receptiontest::PrijemTest {
protected:
    PaperPrintTest()
    {
        prescriptions::installPrescriptionWindows();
        pclock::set(QDateTime(QDate(2024, 3, 14), QTime(10, 30)));
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);

        registerOf(1, 3);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime) VALUES (7, 'HORVAT', 'ANA')");
        pelko.exec("UPDATE Pelko SET ID = '7' WHERE Br = 1");
        open();
        goTo(1);
        mainWindow = w;

        core::PatientData& p = core::state().patientData;
        const std::pair<int, db::Value> patient[] = {
            {0, 7},           {1, "HORVAT"},      {2, "ANA"},         {3, "1980-05-07"},  {4, "Ž"},
            {5, "123456789"}, {7, "12345678901"}, {9, "0101"},        {10, "AO"},         {11, "1"},
            {13, "ILICA 1"},  {14, "ZAGREB"},     {21, true},         {22, "55"},         {25, true},
            {26, "98765432"}, {28, "AUT"},        {29, "C-123"},      {33, "12345678903"},
        };
        for (const auto& [slot, v] : patient) p[slot] = v;
        core::PracticeData& d = core::state().practiceData;
        d[0] = "ORDINACIJA DENTALNE MEDICINE";
        d[1] = "ILICA 10, ZAGREB";
        d[5] = "ZAGREB";
        d[8] = "101";
        d[13] = "123456789";
        d[25] = "IVAN";
        d[26] = "BABIĆ";
        d[27] = "1234567";
    }
    ~PaperPrintTest() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::reset();
    }

    struct Drug {
        QString name;
        QString sifra;
        QString rp = "R";
        QString boja = "P";
        QString shortage{};
    };
    void addDrug(const Drug& d)
    {
        pelko.exec("INSERT INTO Recepti (NazivLijeka, Oblik, BrPak, Signatura, Sifra, Rp, Boja, R1, JedCij, "
                   "Defektura) VALUES (?, 'tbl. 20x1', '1', '3x1', ?, ?, ?, '1', 1, ?)",
                   {d.name, d.sifra, d.rp, d.boja, d.shortage});
    }

    // The prescriptions window for the visit's patient with a diagnosis typed, on
    // a chosen drug.
    prescriptions::recept* openRecept(const QString& diagnosis, const QString& drug)
    {
        rx = ui::window<prescriptions::recept>();
        rx->showWindow();
        rx->handOver("7", diagnosis);
        if (!drug.isEmpty()) {
            auto* g = rx->ctl<ui::FlexGrid>("msf");
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 2) == drug) g->clickCell(r, 2);
        }
        return rx;
    }
    QString rxText(const QString& control) const { return rx->ctl(control)->property("text").toString(); }
    void rxSet(const QString& control, const QString& v) { rx->ctl(control)->setProperty("text", v); }

    // The text drawn where the document's layout row puts a slot ("" when nothing
    // is drawn there). The form "Rp" lies 5 mm further right, as the engine puts it.
    // A word-wrapped row is drawn piece by piece: its first line is joined.
    QString drawn(const QString& doc, int slot) const
    {
        db::Database lista("Lista.mdb");
        const auto rows = lista.rows("SELECT A1, A2, A3 FROM " + db::quoteName(doc)
                                         + " WHERE A1 IN (91, 4) AND A7 = ?",
                                     {QString::number(slot)});
        if (rows.empty()) return "<no row>";
        const bool wrapped = rows[0][0].toInt() == 4;
        const double x = rows[0][1].toDouble() + (doc == "Rp" ? 5 : 0);
        const double y = rows[0][2].toDouble();
        QString text;
        for (const print::TextOp& t : printer->texts()) {
            if (std::abs(t.y - y) >= 0.01) continue;
            if (std::abs(t.x - x) < 0.01)
                text = t.text + text;
            else if (wrapped && t.x > x)
                text += t.text;
        }
        return text;
    }
    // The drug codes and the visit's counters and procedures.
    QString mainText(const QString& control) const { return mainWindow->ctl(control)->property("text").toString(); }
    int procedureQuantity(const QString& code) const
    {
        for (int k = 0; k < 16; ++k)
            if (mainWindow->slotCode(k) == code) return mainWindow->slotQuantity(k).toInt();
        return 0;
    }

    // An e-prescription of the patient's MBO and a drug, prescribed at a moment,
    // with the network's acknowledgement.
    void ePrescription(qint64 id, const QString& identifier, const QString& drug, const QDateTime& at,
                       const QString& ack)
    {
        db::Database kovra("kovradb.mdb");
        kovra.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, IdentifikacijskiBrojPacijenta, "
                   "DatumVrijemePropisivanja) VALUES (?, ?, '123456789', ?)",
                   {id, identifier, at});
        kovra.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES (?, ?, ?)",
                   {id + 1000, id, drug});
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                   "VALUES (?, 'ReceptHRV', ?, 1, ?)",
                   {id + 2000, id, "REQ" + QString::number(id)});
        if (!ack.isEmpty())
            kovra.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, ?)",
                       {"REQ" + QString::number(id), ack});
    }

    std::shared_ptr<print::RecordingPrinter> printer;
    reception::prijem* mainWindow = nullptr;
    prescriptions::recept* rx = nullptr;
};

}  // namespace prescriptionstest
