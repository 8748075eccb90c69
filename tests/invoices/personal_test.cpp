// Personal invoices of convention patients through the invoice window: creation
// from the current visit with its checks, the items from the DTP catalogue or the
// visit's slots, their deletion, and the totals per kind in the register row.
#include "invoicefixture.h"
#include "invoices/invoicecolumns.h"
#include "platform/format.h"

namespace invoicestest {
namespace {

using testsupport::press;
using testsupport::typeInto;

class PersonalTest : public InvoiceWindowTest {
protected:
    PersonalTest()
    {
        // The visit's procedure slots and date beside the stand-in's patient labels.
        ui::Window* main = ui::windowByName("prijem");
        for (int i = 0; i < 32; ++i)
            ui::make<QLabel>(main, QString("Lb1(%1)").arg(i));
        ui::make<QLineEdit>(main, "Text4(0)");
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM DTP");
        for (const auto& [code, name, amount] : {std::tuple{"TST01", "Pregled", 10.0}, {"TST02", "Plomba", 5.5},
                                                 {"TST03", "Vađenje", 12.5}})
            lista.exec("INSERT INTO DTP (Sifra, Naziv, Iznos) VALUES (?, ?, ?)", {code, name, amount});
        conventionPatient();
    }

    // Sets again every field that a refusal case changes, so each case in the refusal test starts
    // from the same valid patient.
    void conventionPatient()
    {
        core::PatientData& p = core::state().patientData;
        p[core::PatientData::Surname] = QString("MÜLLER");
        p[core::PatientData::FirstName] = QString("HANS");
        p[core::PatientData::InsuranceCategory] = QString("H");
        p[core::PatientData::ConventionCountry] = QString("DEU");
        p[core::PatientData::ConventionNumber] = QString("EU123");
        p[core::PatientData::ConventionIndicator] = QString("1");
        p[core::PatientData::Mbo] = QString("123456789");
        p[core::PatientData::InsuredNumber] = QString("");
        p[core::PatientData::Street] = QString("Ilica 1");
        p[core::PatientData::City] = QString("Zagreb");
        visit("K02.1");
    }
    void visit(const QString& dg, const QStringList& codes = {}, const QStringList& quantities = {})
    {
        ui::Window* main = ui::windowByName("prijem");
        // Label2(3) is read as the patient's register ID; the created header's IDPac of 17 comes
        // from here.
        main->ctl("Label2(3)")->setProperty("text", "17");
        main->ctl("Text6")->setProperty("text", dg);
        // Slots 0–15 hold the codes and 16–31 their quantities. Codes or quantities not given are
        // left empty.
        for (int i = 0; i < 16; ++i) {
            main->ctl(QString("Lb1(%1)").arg(i))->setProperty("text", codes.value(i));
            main->ctl(QString("Lb1(%1)").arg(i + 16))->setProperty("text", quantities.value(i));
        }
    }
    // Creates through the window with the date box as given; the copy question,
    // when it comes, gets `copy`.
    void create(const QString& dateBox, ui::Answer copy = ui::Answer::Cancel)
    {
        typeInto(w, "Text21", dateBox);
        // The copy question is queued but asked only when it comes; creation answers nothing else
        // when every check passes.
        dialogs.message(copy, "Želite li u račun iz posjete prepisati postupke?");
        press(w, "Command23");
    }
    // A creation that is refused with that message.
    void refused(const QString& dateBox, const QString& message)
    {
        typeInto(w, "Text21", dateBox);
        dialogs.message(ui::Answer::Ok, message);
        press(w, "Command23");
    }
    db::Value created(const QString& column)
    {
        // The newest header, by ID, is the one the last creation wrote.
        return pelko.scalar("SELECT " + column + " FROM ProtSkupRacuni ORDER BY ID DESC LIMIT 1");
    }
    qint64 invoices() { return count("SELECT count(*) FROM ProtSkupRacuni"); }
    // Chooses the catalogue row of that code and adds it with the button.
    void add(const QString& code)
    {
        // The catalogue row is found by its code in column 1. The ASSERT stops this helper only,
        // so a missing code gives a failure and no click.
        const int row = int(testsupport::gridColumn(w, "DBGrid4", 1).indexOf(code));
        ASSERT_GE(row, 0) << qPrintable(code);
        w->DBGrid4->clickCell(row, 1);
        press(w, "Command22");
    }
    QStringList items(qint64 id)
    {
        QStringList out;
        // Each item reads as code x quantity, date, price, mark and type, for example "TST01x3
        // 2017-03-05 10 P1".
        for (const auto& r : pelko.rows("SELECT Sifra, Kol, Datum, Cijena, OznakaStavke, Tip FROM ProtSkupRacuni3 "
                                        "WHERE IDRac = ? ORDER BY ID",
                                        {id}))
            out << QString("%1x%2 %3 %4 %5%6")
                       .arg(r[0].toString(), fmt::text(r[1].toDouble()), r[2].toString(), fmt::text(r[3].toDouble()),
                            r[4].toString(), r[5].toString());
        return out;
    }
    // The window in personal mode, as the main window's menu opens it.
    void openPersonal()
    {
        open();
        testsupport::chooseMenu(w, "osobnirac");
    }
    std::pair<double, double> totals(qint64 id)
    {
        const auto r = pelko.rows("SELECT IznosUkupno, IznosGlavarina FROM ProtSkupRacuni WHERE ID = ?", {id});
        return {r.at(0).at(0).toDouble(), r.at(0).at(1).toDouble()};
    }
};

TEST_F(PersonalTest, CreationWritesTheHeaderFromTheVisitThePatientAndThePractice)
{
    for (int n = 1; n <= 7; ++n)
        invoice(2017, n, "PROTETSKI " + QString::number(n));
    invoice(2016, 30, "OS.R: STARI RAČUN");
    openPersonal();
    for (const char* shown : {"Command23", "Command22", "DBGrid4", "DBGrid5", "Text21", "al21", "Frame5"})
        EXPECT_TRUE(w->ctl(shown)->isVisibleTo(w)) << shown;
    create("");
    EXPECT_EQ(dialogs.messages().size(), 1);
    // The number comes after the seven prosthetic invoices of 2017; the 2016 personal invoice does
    // not count.
    EXPECT_EQ(created("Broj").toInt(), 8);  // after the prosthetic invoices of the year
    EXPECT_EQ(created("God").toInt(), 2017);
    EXPECT_EQ(created("Pacijent").toString(), "OS.R: MÜLLER HANS");
    EXPECT_EQ(created("Datum").toString(), "07.03.17");  // an empty box is today
    EXPECT_EQ(created("Dg").toString(), "K02.1");
    EXPECT_EQ(created("DrzavaKonvencije").toString(), "DEU");
    EXPECT_EQ(created("BrojKonvencije").toString(), "EU123");
    EXPECT_EQ(created("IndikatorKonvencije").toString(), "1");
    EXPECT_EQ(created("IDPac").toInt(), 17);
    // 8, then 1 and 2, then the two-digit year of the created invoice.
    EXPECT_EQ(created("BrojOsobnogR").toString(), "8/1/2/17");
    EXPECT_EQ(created("PrezimePac").toString(), "MÜLLER");
    EXPECT_EQ(created("ImePac").toString(), "HANS");
    // The street and the city are joined by one space.
    EXPECT_EQ(created("AdresaPac").toString(), "Ilica 1 Zagreb");
    EXPECT_EQ(totals(created("ID").toInt()), std::make_pair(0.0, 0.0));  // Cancel: no items, totals 0 and 0
    EXPECT_EQ(currentId(), created("ID").toInt());

    create("01.09.13");
    EXPECT_EQ(created("Datum").toString(), "01.09.13");
    // The next creation takes the next number, whatever date was typed.
    EXPECT_EQ(created("Broj").toInt(), 9);
}

TEST_F(PersonalTest, AnInvoiceDatedInDecemberAndMadeInJanuaryBelongsToTheNewYear)
{
    pclock::set(QDateTime(QDate(2018, 1, 2), QTime(9, 0)));
    invoice(2017, 40, "PROTETSKI");
    invoice(2018, 1, "PROTETSKI");
    openPersonal();
    create("28.12.17");
    EXPECT_EQ(created("Datum").toString(), "28.12.17");
    // The year and the number follow the clock's 2018, not the December date. 2017's invoice 40 is
    // ignored, so the number is 2, after 2018's 1.
    EXPECT_EQ(created("God").toInt(), 2018);
    EXPECT_EQ(created("Broj").toInt(), 2);
    EXPECT_EQ(created("BrojOsobnogR").toString(), "2/1/2/18");
}

TEST_F(PersonalTest, RefusalsWriteNothing)
{
    openPersonal();
    const QString dateMessage = "Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.13)";
    const QString dgMessage = "Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!";
    // Each case changes one thing on a valid patient and visit. Either a mistyped date or the
    // diagnosis or convention data named in the message stops creation.
    const struct {
        const char* dateBox;
        const char* dg;
        std::function<void(core::PatientData&)> patient;
        QString message;
    } cases[] = {
        {"1.9.13", "K02", {}, dateMessage},
        {"01.09.2013", "K02", {}, dateMessage},
        {"31.02.13", "K02", {}, dateMessage},  // no such day
        {"", "K02.11", {}, dgMessage},
        {"", "k02", {}, dgMessage},  // the letter must be a capital
        {"", "K0", {}, dgMessage},
        {"", "", {}, dgMessage},
        {"", "K02", [](core::PatientData& p) { p[core::PatientData::InsuranceCategory] = QString("h"); },
         "Pacijent nije konvencija (nije H kategorija)!"},
        {"", "K02", [](core::PatientData& p) { p[core::PatientData::ConventionCountry] = QString("DE"); },
         "Neispravno upisana država konvencije!"},
        {"", "K02", [](core::PatientData& p) { p[core::PatientData::ConventionNumber] = QString("E1"); },
         "Neispravno upisan broj konvencije!"},
        {"", "K02", [](core::PatientData& p) { p[core::PatientData::ConventionIndicator] = QString(""); },
         "Neispravno upisan indikator konvencije!"},
        {"", "K02", [](core::PatientData& p) { p[core::PatientData::ConventionIndicator] = QString("12"); },
         "Neispravno upisan indikator konvencije!"},
    };
    // The patient is reset on every pass so that changes from earlier cases do not pile up.
    for (const auto& c : cases) {
        conventionPatient();
        visit(c.dg);
        if (c.patient)
            c.patient(core::state().patientData);
        refused(c.dateBox, c.message);
        EXPECT_EQ(invoices(), 0) << c.dateBox << " " << c.dg;
    }
    // The diagnoses that pass, and a convention number of any length from three.
    conventionPatient();
    core::state().patientData[core::PatientData::ConventionNumber] = QString("ABC");
    visit("K02");
    create("");
    EXPECT_EQ(invoices(), 1);
}

TEST_F(PersonalTest, TheInsuredPersonIsNamedByMboOrElseByTheInsuredNumber)
{
    openPersonal();
    const struct {
        const char* mbo;
        const char* insured;
        const char* c69;
        const char* c53;
        const char* c54;  // nullptr: not written
    } cases[] = {
        {"123456789", "12345678901", "123456789", nullptr, nullptr},
        {"", "12345678901", nullptr, "123", "45678901"},
        {"12345678", "1234567890", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        core::state().patientData[core::PatientData::Mbo] = QString(c.mbo);
        core::state().patientData[core::PatientData::InsuredNumber] = QString(c.insured);
        // Each case creates a new invoice, and its columns are read from the newest header.
        create("");
        const auto expect = [&](const char* column, const char* value) {
            const db::Value v = created(column);
            if (value)
                EXPECT_EQ(v.toString(), value) << column << " " << c.mbo;
            else
                EXPECT_TRUE(v.isNull()) << column << " " << c.mbo;
        };
        expect("MBO", c.c69);
        expect("BrOsigDio1", c.c53);
        expect("BrOsigDio2", c.c54);
    }
}

TEST_F(PersonalTest, TheVisitsProceduresAreCopiedAndCodesOutsideTheCatalogueAreNamed)
{
    openPersonal();
    // The first slot is empty and is skipped. TST01 with 1 and tst01 with 2 make one item of 3,
    // and TST02 with an empty quantity gets 0.
    visit("K02", {"", "TST01", "tst01", "TST02", "NEMA1", "O'X", "TST03"}, {"", "1", "2", "", "1", "1", "1"});
    typeInto(w, "Text21", "05.03.17");
    dialogs.message(ui::Answer::Ok, "Želite li u račun iz posjete prepisati postupke?");
    dialogs.message(ui::Answer::Ok, "Postupci kojih nema u DTP šifrarniku nisu prepisani: NEMA1, O'X");
    press(w, "Command23");
    const qint64 id = created("ID").toInt();
    // One code in two slots is one item; an empty quantity is 0; nothing stands in
    // for the missing codes.
    EXPECT_EQ(items(id), (QStringList{"TST01x3 2017-03-05 10 P1", "TST02x0 2017-03-05 5,5 P1",
                                      "TST03x1 2017-03-05 12,5 P1"}));
    // The total is 3 × 10 + 0 × 5,5 + 1 × 12,5 = 42,5. Nothing goes to capitation.
    EXPECT_EQ(totals(id), std::make_pair(42.5, 0.0));
    // The window shows the total with two decimals.
    EXPECT_EQ(box("Text1(13)")->text(), "42,50");
}

TEST_F(PersonalTest, ItemsMergeByCodeAndDateAndTheTotalsFollowByKind)
{
    openPersonal();
    create("05.03.17");
    const qint64 id = currentId();
    add("TST01");
    add("TST01");
    add("TST02");
    // The second add of TST01 on the same date raises its quantity and makes no new row. The total
    // is 2 × 10 + 5,5 = 25,5.
    EXPECT_EQ(items(id), (QStringList{"TST01x2 2017-03-05 10 P1", "TST02x1 2017-03-05 5,5 P1"}));
    EXPECT_EQ(totals(id), std::make_pair(25.5, 0.0));
    typeInto(w, "Text21", "06.03.17");
    // A double click also adds the item. Another date makes a new row, and the total becomes 35,5.
    w->DBGrid4->doubleClickCell(0, 1);  // TST01 again, on another day
    EXPECT_EQ(items(id).size(), 3);
    EXPECT_EQ(totals(id), std::make_pair(35.5, 0.0));

    // A drug item counts into the capitation total; a later price change touches
    // neither the items nor the totals.
    pelko.exec("INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, Tip) "
               "VALUES (?, '2017-03-05', 'L1', 7.25, 2, 'P', 2)",
               {id});
    db::Database("Lista.mdb").exec("UPDATE DTP SET Iznos = 99 WHERE Sifra = 'TST02'");
    add("TST03");
    // The total is 35,5 + 12,5 = 48, and the capitation total is the drug's 2 × 7,25 = 14,5.
    EXPECT_EQ(totals(id), std::make_pair(48.0, 14.5));
    EXPECT_EQ(pelko.scalar("SELECT Cijena FROM ProtSkupRacuni3 WHERE Sifra = 'TST02'").toDouble(), 5.5);
}

TEST_F(PersonalTest, AddingIsRefusedOnOtherKindsAndWithoutAValidDate)
{
    const qint64 prosthetic = invoice(2017, 1, "HORVAT IVO");
    const qint64 group = invoice(2017, 2, "SKUPNI DTP 022017");
    pelko.exec("UPDATE ProtSkupRacuni SET IznosUkupno = 77 WHERE ID IN (?, ?)", {prosthetic, group});
    openPersonal();
    // The chosen header decides the kind, and a non-personal invoice refuses the add before any
    // item or total changes.
    for (qint64 id : {prosthetic, group}) {
        w->Data1->findFirst("ID = ?", {id});
        dialogs.message(ui::Answer::Ok, "Ne možete dodati DTP u račun koji nije osobni račun!");
        add("TST01");
        EXPECT_EQ(totals(id).first, 77);
    }
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni3"), 0);

    create("05.03.17");
    // Adding checks the date box on its own: a day that does not exist, an empty box, and single
    // digits are all refused.
    for (const char* box : {"31.02.13", "", "5.3.17"}) {
        typeInto(w, "Text21", box);
        dialogs.message(ui::Answer::Ok, "Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");
        add("TST01");
    }
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni3"), 0);
}

TEST_F(PersonalTest, DeletingAnItemAsksFirstWhetherAPrintedInvoiceMayChange)
{
    openPersonal();
    create("05.03.17");
    const qint64 id = currentId();
    add("TST01");
    add("TST02");
    // The item asked about is TST02, the one the grid stands on after the last add.
    const QString question = "Želite li izbrisati stavku TST02 iz računa br. 1 za pacijenta OS.R: MÜLLER HANS";
    // Unprinted: only the deletion question; Cancel keeps the item.
    dialogs.message(ui::Answer::Cancel, question);
    press(w, "al21");
    EXPECT_EQ(items(id).size(), 2);

    pelko.exec("UPDATE ProtSkupRacuni SET Ispis = -1 WHERE ID = ?", {id});
    // The row is read again so that the window sees the new Ispis value.
    w->Data1->reloadRow();
    // With a printed invoice, Cancel at the first question ends the deletion before the deletion
    // question is asked.
    dialogs.message(ui::Answer::Cancel, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    press(w, "al21");
    dialogs.message(ui::Answer::Ok, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    dialogs.message(ui::Answer::Ok, question);
    press(w, "al21");
    EXPECT_EQ(items(id), QStringList{"TST01x1 2017-03-05 10 P1"});
    EXPECT_EQ(totals(id), std::make_pair(10.0, 0.0));

    // The last item goes: both totals 0; then an empty list deletes nothing.
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok);
    press(w, "al21");
    EXPECT_EQ(totals(id), std::make_pair(0.0, 0.0));
    press(w, "al21");
    // Both queued answers were taken by the last deletion, and the press on the empty list asked
    // nothing.
    EXPECT_EQ(dialogs.pending(), 0);
}

}  // namespace
}  // namespace invoicestest
