// The consumption log of prescriptions: one row per patient, day, drug, package and
// signature, with its dictionaries, written from what the prescriptions window shows.
#include "receptfixture.h"

#include "platform/clock.h"
#include "prescriptions/consumptionlog.h"

#include <QCheckBox>

namespace prescriptionstest {
namespace {

class ConsumptionLog : public ReceptTest {
protected:
    ConsumptionLog()
    {
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        main = ui::window<MainStandIn>();
        visitDiagnosis = new QLineEdit(main);
        visitDiagnosis->setObjectName("Text6");
        add({.name = "AMOKSIL", .signature = "3x1", .sifra = "J01CA04011"});
        add({.name = "NULA", .sifra = "0000000000"});
        open();
        w->handOver("12", "K04");
        choose("AMOKSIL");
    }
    ~ConsumptionLog() override { pclock::reset(); }

    void log() { prescriptions::logPrescriptionConsumption(*w); }
    std::vector<std::vector<db::Value>> logRows()
    {
        return pelko.rows("SELECT Sfp, Datum, s.SifraLijeka, p.Pakiranje, p.Brp, g.Signatura, Prevencija, "
                          "PreporukaDrSifra, Dg, Rezerva8, Oznaka FROM RpPotrosnja r "
                          "JOIN RpSifraLijeka s ON s.ID = r.SifraLijeka JOIN RpPakiranje p ON p.ID = r.Pakiranje "
                          "JOIN RpSignatura g ON g.ID = r.Signatura ORDER BY r.ID");
    }
    qint64 count(const QString& table) { return pelko.scalar("SELECT count(*) FROM " + table).toInt(); }

    ui::Window* main = nullptr;
    QLineEdit* visitDiagnosis = nullptr;
};

TEST_F(ConsumptionLog, OneRowPerPatientDayDrugPackageAndSignature)
{
    log();
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 12);
    EXPECT_EQ(rows[0][1].toString(), "2026-03-10");
    EXPECT_EQ(rows[0][2].toString(), "J01CA04011");
    EXPECT_EQ(rows[0][3].toString(), "Orig. pak. I");  // the whole quantity line
    EXPECT_EQ(rows[0][4].toDouble(), 1.0);
    EXPECT_EQ(rows[0][5].toString(), "3x1");  // "S. " dropped
    EXPECT_EQ(rows[0][6].toString(), "");
    EXPECT_EQ(rows[0][8].toString(), "K04");
    EXPECT_TRUE(rows[0][9].isNull());
    EXPECT_EQ(rows[0][10].toInt(), 0);

    // The same again, also with another prevention mark, specialist and diagnosis.
    w->ctl<QCheckBox>("Check1(0)")->setChecked(true);
    type("Text1(5)", "2401878");
    log();
    EXPECT_EQ(logRows().size(), 1u);

    // Another signature: a second row and a second signature entry.
    type("Text1(2)", "S. 2x1");
    log();
    EXPECT_EQ(logRows().size(), 2u);
    EXPECT_EQ(count("RpSignatura"), 2);
    EXPECT_EQ(count("RpSifraLijeka"), 1);

    // Another number of packages reuses the package of the same text unchanged.
    type("Text1(4)", "3");
    type("Text1(1)", "Orig. pak. I");
    type("Text1(2)", "S. 1x1");
    log();
    rows = logRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(count("RpPakiranje"), 1);
    EXPECT_EQ(rows[2][4].toDouble(), 1.0);

    // The next day is a new row.
    pclock::set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
    log();
    EXPECT_EQ(logRows().size(), 4u);
}

TEST_F(ConsumptionLog, MarksSpecialistAndTextsWithApostrophes)
{
    const struct {
        bool prim, sek;
        QString specialist, prevention, stored;
    } cases[] = {{true, true, "123456789", "P", "12345678"},
                 {false, true, "", "S", ""},
                 {false, false, "2401878", "", "2401878"}};
    int n = 0;
    for (const auto& c : cases) {
        w->ctl<QCheckBox>("Check1(0)")->setChecked(c.prim);
        w->ctl<QCheckBox>("Check1(1)")->setChecked(c.sek);
        type("Text1(5)", c.specialist);
        type("Text1(2)", QString("S. %1x1 nakon jela 'uvečer'").arg(++n));
        log();
        log();  // found again: an apostrophe is an ordinary character
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), size_t(n));
        EXPECT_EQ(rows.back()[5].toString(), QString("%1x1 nakon jela 'uvečer'").arg(n));
        EXPECT_EQ(rows.back()[6].toString(), c.prevention);
        EXPECT_EQ(rows.back()[7].toString(), c.stored);
    }
}

TEST_F(ConsumptionLog, NoDrugWritesNothingAndTheVisitKeepsItsDiagnosis)
{
    // A drug line of one blank, or the drug code of ten zeros: nothing, not even the
    // visit's diagnosis.
    type("Text1(0)", " ");
    log();
    choose("NULA");
    log();
    EXPECT_EQ(count("RpPotrosnja") + count("RpSifraLijeka") + count("RpPakiranje") + count("RpSignatura"), 0);
    EXPECT_EQ(visitDiagnosis->text(), "");

    // A visit without a diagnosis takes the prescription's; one with a diagnosis keeps it.
    choose("AMOKSIL");
    log();
    EXPECT_EQ(visitDiagnosis->text(), "K04");
    type("Text4", "K05");
    type("Text1(2)", "S. 4x1");
    log();
    EXPECT_EQ(visitDiagnosis->text(), "K04");
    EXPECT_EQ(count("RpPotrosnja"), 2);
}

TEST_F(ConsumptionLog, TheWindowsPatientNamesTheRowAndItsDuplicates)
{
    // The main window shows another patient: the row and its duplicate test both use
    // the window's patient.
    log();
    w->handOver("13", "K04");
    log();
    log();
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toInt(), 12);
    EXPECT_EQ(rows[1][0].toInt(), 13);
}

}  // namespace
}  // namespace prescriptionstest
