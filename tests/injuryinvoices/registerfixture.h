#pragma once
// A program folder with the main window on a visit of a known patient, from which
// the invoice registers are opened; a small catalogue of each kind and two drugs;
// driven by control names with the test dialog service and a settable clock.
#include "core/state/sharedstate.h"
#include "injuryinvoices/install.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/osrac.h"
#include "injuryinvoices/ozljnaradu.h"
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

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace injurytest {

using Fields = std::vector<std::pair<QString, db::Value>>;
using Row = std::vector<db::Value>;
using Rows = std::vector<Row>;

// Texts joined for a readable failure message.
inline std::string joined(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }

inline const QString badDate =
    QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");
inline const QString automaticItem = QStringLiteral(
    "Od 01.11.2008 računi za ozljede na radu imaju samo jednu stavku: 99985 - Obavijest i obrada računa za OR/PB, "
    "koju program automatski upisuje!");
inline const QString copyQuestion = QStringLiteral("Želite li u račun iz posjete prepisati postupke?");

class RegisterTest : public ::testing::Test {
protected:
    RegisterTest()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        injuryinvoices::installInjuryInvoiceWindows();
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PointValue] = 5.45;
        p[core::PracticeData::WorkInjuryInvoicePrefix] = "ZR";
        p[core::PracticeData::PersonalInvoicePrefix] = "OS";
        db::Transaction tx(pelko);
        reception::appendEmptyVisitRows(pelko, 3);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime) VALUES (7, 'HORVAT', 'IVAN')");
        pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Bod, Opis) VALUES ('', 9, 'prazno'), ('91101', 3, 'Ispun'), "
                   "('91404', 3, 'Pregled'), ('O''K1', 2, 'Apostrof'), ('91301', 4, 'Vađenje')");
        pelko.exec("INSERT INTO ProtetikaPostupci (Sifra, Bod, Opis) VALUES ('92101', 12, 'Krunica'), ('91404', 5, 'Drugi')");
        pelko.exec("INSERT INTO PreventivaPostupci (Sifra, Bod, Opis) VALUES ('93101', 2, 'Kamenac')");
        pelko.exec("INSERT INTO Lijekovi (Naziv, Sifra, Jedinica, Oblik, Cijena, Vrsta) VALUES "
                   "('Lidokain', '7081', 'amp.', 'inj.', 4.2, 'L'), ('Kompozit', 'M1001', 'g', 'šprica', 12.5, 'M')");
        tx.commit();
        visit({});
    }
    ~RegisterTest() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        core::resetState();
    }

    // Visit row 1: the patient, the diagnosis and further fields.
    void visit(const Fields& extra, const QString& diagnosis = "S52.1")
    {
        Fields f{{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"DatRodj", "01.02.80"}, {"ID", "7"},
                 {"Datum", "10.03.26"}, {"Dg", diagnosis}};
        f.insert(f.end(), extra.begin(), extra.end());
        reception::writeVisitFields(pelko, 1, f);
        if (main) main->data()->reloadRow();
    }
    reception::prijem* showMain()
    {
        main = ui::window<reception::prijem>();
        main->showWindow();
        EXPECT_TRUE(main->data()->setBookmark(1));
        return main;
    }
    // The register opened from the main window on visit 1.
    template <class W>
    W* open()
    {
        showMain();
        W* r = ui::window<W>();
        ui::openFrom(main, r);
        w = r;
        return r;
    }
    void press(const QString& control) { testsupport::press(w, control); }
    void type(const QString& control, const QString& text) { testsupport::typeInto(w, control, text); }
    // Creates an invoice through F1 (answering the message or question).
    void create(ui::Answer answer = ui::Answer::Ok)
    {
        dialogs.message(answer);
        testsupport::pressKey(w, Qt::Key_F1);
    }
    // Picks a row of a tab's grid by its code, as a double click does.
    void pick(int tab, const QString& code)
    {
        w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        const char* grids[] = {"DBGrid3", "DBGrid6", "DBGrid8", "DBGrid4"};
        testsupport::doubleClickGridRow(w, grids[tab], tab == 3 ? 2 : 1, code);
    }
    // The tables of the register opened last (the work-injury ones before any).
    QString header() const { return w ? QString::fromLatin1(w->kind().headerTable) : QStringLiteral("OZZRacuni"); }
    QString items() const { return w ? QString::fromLatin1(w->kind().itemTable) : QStringLiteral("OZZRacuni2"); }
    Rows headers() { return pelko.rows("SELECT * FROM " + header() + " ORDER BY ID"); }
    // Items of an invoice: date, code, price, quantity, kind, points.
    Rows itemsOf(const db::Value& id)
    {
        return pelko.rows("SELECT Datum, Sifra, Cijena, Kol, PLM, Bod FROM " + items() + " WHERE IDRac = ? ORDER BY 1, 2",
                          {id});
    }
    db::Value total(const db::Value& id)
    {
        return pelko.scalar("SELECT Iznos FROM " + header() + " WHERE ID = ?", {id});
    }
    qint64 addHeader(int number, int year, const QString& name = "HORVAT IVAN", int printed = 0)
    {
        pelko.exec("INSERT INTO " + header() + " (Broj, God, Datum, Pacijent, IDPac, Ispisan) VALUES (?, ?, '01.03.26', ?, 7, ?)",
                   {number, year, name, printed == 0 ? db::Value() : db::Value(printed)});
        return pelko.lastInsertRowId();
    }
    void addItemRow(qint64 id, const QString& code, double price, double qty = 1)
    {
        pelko.exec("INSERT INTO " + items() + " (IDRac, Datum, Sifra, Cijena, Kol, PLM) VALUES (?, '2026-03-01', ?, ?, ?, 'P')",
                   {id, code, price, qty});
    }
    db::Value current() const { return w->currentKey(); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    db::Database pelko{"Pelko.mdb"};
    reception::prijem* main = nullptr;
    injuryinvoices::InvoiceRegister* w = nullptr;
};

}  // namespace injurytest
