// The annual statistical report: the age groups, the front side's print values
// against a table worked out by hand, the back side's diagnoses drawn in their
// cells, and the window godstatizv driven by its controls.
#include "reportsfixture.h"

#include "core/print/engine.h"
#include "core/viewers/viewers.h"
#include "platform/format.h"
#include "reports/annualreport.h"
#include "reports/godstatizv.h"

#include <QLineEdit>
#include <QRadioButton>

namespace reportstest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;

TEST(AnnualAgeGroups, Boundaries)
{
    // Each case sets the birth date c.days before 1 March 2017. 2556 days is the last of group 0
    // and 2557 the first of group 1, 7305/7306 split groups 1 and 2, and 23741/23742 split groups
    // 2 and 3. A birth on the day itself or after it falls in group 3, while one day old is group
    // 0.
    const QDate r(2017, 3, 1);
    const struct {
        int days, group;
    } cases[] = {{2556, 0}, {2557, 1}, {7305, 1}, {7306, 2}, {23741, 2}, {23742, 3}, {0, 3}, {-5, 3}, {1, 0}};
    for (const auto& c : cases) EXPECT_EQ(reports::annualAgeGroup(r, r.addDays(-c.days)), c.group) << c.days;
}

TEST(AnnualGroups, ProceduresAndDiagnoses)
{
    // Codes must be uppercase, so "dm437" gives -1. DM341 also gives -1, since it lies outside
    // every group, while DM329 and DM334 share group 1.
    EXPECT_EQ(reports::procedureGroup("DM002"), 0);
    EXPECT_EQ(reports::procedureGroup("DM329"), 1);
    EXPECT_EQ(reports::procedureGroup("DM334"), 1);
    EXPECT_EQ(reports::procedureGroup("DM341"), -1);
    EXPECT_EQ(reports::procedureGroup("dm437"), -1);
    EXPECT_EQ(reports::procedureGroup("DM456"), 2);
    EXPECT_EQ(reports::procedureGroup("DM458"), 3);
    EXPECT_EQ(reports::procedureGroup("DM608"), 4);
    const struct {
        const char* dg;
        int row;
    } rows[] = {{"K00", 0}, {"K02.1", 2}, {"K05.1", 5}, {"K05.3", 6}, {"K05.6", 7}, {"K05", -1},
                {"K05.10", -1}, {"k02.1", -1}, {"K14.9", 16}, {"K15", -1}};
    // Only exact listed codes get a row: K05 without its subcode, the two-decimal K05.10, the
    // lowercase k02.1 and K15 all give -1.
    for (const auto& c : rows) EXPECT_EQ(reports::diagnosisRow(c.dg), c.row) << c.dg;
}

class AnnualReport : public ReportsTest {
protected:
    AnnualReport()
    {
        pclock::set(QDateTime(QDate(2018, 5, 1), QTime(9, 0)));
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeName] = QString(60, u'A') + QString(10, u'B');  // 70 characters
        pd[core::PracticeData::PracticeAddress] = QString("Korzo 5, Rijeka");
        pd[core::PracticeData::PracticeCode] = QString("123456789");
        pd[core::PracticeData::DoctorFirstName] = QString("Ana");
        pd[core::PracticeData::DoctorSurname] = QString("Zubić");
        pd[core::PracticeData::DoctorCode] = QString("7654321");
    }
    void person(qint64 id, const QString& surname, const QString& birthIso, const QString& sex, bool listed)
    {
        // The listed flag is stored as -1 for true and 0 for false.
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, Spol, Neprijeporan) VALUES (?, ?, 'IVA', ?, ?, ?)",
                   {id, surname, birthIso, sex, listed ? -1 : 0});
    }
    qint64 at(qint64 id, const QString& day, const QString& birth, reception::FieldValues more = {})
    {
        // Every visit defaults to surname X and diagnosis K02.1, with the day as dd.MM.yy and the
        // birth date as dd.MM.yyyy. Extra fields are appended after these. The returned id is the
        // visit number later printed in the listing of patients without a sex.
        reception::FieldValues f{{"Datum", day}, {"ID", QString::number(id)}, {"Prezime", "X"}, {"DatRodj", birth},
                                 {"Dg", "K02.1"}};
        f.insert(f.end(), more.begin(), more.end());
        return visit(f);
    }
    // The front side's people: ages at the Part's boundaries, at the visits of 2017
    // and at today, 1 May 2018.
    void frontFixture()
    {
        person(1, "P1", "2010-03-02", "Ž", true);  // 2556 days at the visit, 7 years old by today
        person(2, "P2", "2010-03-01", "M", true);  // 2557
        person(3, "P3", "1997-02-01", "Ž", true);  // 7305 at its first visit, 7425 at the second
        person(4, "P4", "1997-02-28", "M", true);  // 7306
        person(5, "P5", "1952-03-01", "Ž", true);  // 23741
        person(6, "P6", "1952-02-29", "M", false); // 23742, not on the list
        person(7, "P7", "2017-03-01", "Ž", true);  // born on the day of the visit
        at(1, "01.03.17", "02.03.2010",
           {{"D00", "DM437"}, {"D01", "DM437"}, {"Kd01", "2"}, {"D02", "DM437"}, {"Kd02", ""}});
        at(2, "01.03.17", "01.03.2010",
           {{"D00", "DM002"}, {"Kd00", "3"}, {"D01", "DM329"}, {"Kd01", "1"}, {"D02", "DM334"}, {"Kd02", "1"},
            {"D03", "DM341"}, {"Kd03", "1"}});
        at(3, "01.06.17", "01.02.1997", {{"D00", "DM501"}, {"Kd00", "1"}});  // the later visit comes first
        at(3, "01.02.17", "01.02.1997", {{"D00", "DM309"}, {"Kd00", "1"}});
        at(4, "01.03.17", "28.02.1997", {{"D00", "DM204"}});
        at(5, "01.03.17", "01.03.1952");
        at(6, "01.03.17", "29.02.1952");
        at(7, "01.03.17", "01.03.2017");
        at(1, "01.03.16", "02.03.2010", {{"D00", "DM437"}});  // another year
    }
    QStringList values(const print::HandOver& h, int from, int to)
    {
        QStringList out;
        // Both ends are included, and each value is read as a string, so unset values come back
        // empty.
        for (int i = from; i <= to; ++i) out << h.printValues[size_t(i)].toString();
        return out;
    }
    reports::godstatizv* open()
    {
        // Opens the main window and reaches the report through its "godstizv" menu item.
        openMain();
        chooseMenu(main, "godstizv");
        return ui::window<reports::godstatizv>();
    }
};

TEST_F(AnnualReport, FrontSideValues)
{
    frontFixture();
    print::HandOver h;
    // An empty QChar counts both sexes, and the year "17" selects the visits whose dates end in
    // it.
    const reports::FrontSide f = reports::countFrontSide(pelko, "17", QChar(), pclock::today());
    // The 3 passed here puts "1" at value 58, as the nurse's answer 3 does in NurseAnswers.
    reports::fillFrontValues(h, f, "2017", 3, core::state().practiceData);
    // The 70-character practice name is split at 60 characters over values 1 and 2.
    EXPECT_EQ(values(h, 0, 3), (QStringList{"2017", QString(60, u'A'), QString(10, u'B'), "123456789"}));
    EXPECT_EQ(values(h, 6, 7), (QStringList{"Korzo 5, Rijeka", ""}));
    // At today, P7 falls in group 0, P1 and P2 in group 1, P3 and P4 in group 2, and P5 in group
    // 3. P6 is not on the list and is left out.
    EXPECT_EQ(values(h, 12, 15), (QStringList{"1", "2", "2", "1"}));  // registered, at today
    EXPECT_EQ(values(h, 16, 19), (QStringList{"1", "2", "2", "1"}));  // came, 2 in group 3 capped at 1
    // Group 1 holds P2's visit and both of P3's, group 2 those of P4 and P5, and group 3 those of
    // P6 and P7. P1's 2016 visit is not in the year.
    EXPECT_EQ(values(h, 30, 33), (QStringList{"1", "3", "2", "2"}));  // visits
    EXPECT_EQ(values(h, 34, 37), (QStringList{"", "1", "", ""}));     // DM002 × 3 counts once
    EXPECT_EQ(values(h, 38, 41), (QStringList{"3", "2", "", ""}));    // DM437 Null + 2 + ""; DM329, DM334
    EXPECT_EQ(values(h, 42, 45), (QStringList{"", "1", "", ""}));
    EXPECT_EQ(values(h, 46, 49), (QStringList{"", "1", "", ""}));     // P3's later visit in its first group
    EXPECT_EQ(values(h, 50, 53), (QStringList{"", "", "1", ""}));
    // The doctor's name stands at 54 and 61 and the code at 55, with the mark from the 3 at 58.
    EXPECT_EQ(values(h, 54, 61),
              (QStringList{"Ana Zubić", "7654321", "", "", "1", "", "", "Ana Zubić"}));
    // These positions stay blank with no sex filter and the practice data given.
    for (int i : {4, 5, 8, 9, 10, 11, 20, 29, 62, 120}) EXPECT_TRUE(h.printValues[size_t(i)].toString().isEmpty()) << i;

    // The year typed is printed as typed; the visits are those ending in its digits.
    reports::fillFrontValues(h, reports::countFrontSide(pelko, "99", QChar(), pclock::today()), "1999", 0,
                             core::state().practiceData);
    EXPECT_EQ(h.printValues[0].toString(), "1999");
    // No visit ends in "99", so every visit count is blank.
    EXPECT_EQ(values(h, 30, 33), (QStringList{"", "", "", ""}));
}

TEST_F(AnnualReport, NurseAnswers)
{
    frontFixture();
    auto* w = open();
    ASSERT_TRUE(w->isVisible());
    const struct {
        const char* answer;
        int marked;  // the value set to "1", 0 for none
    } cases[] = {{"3", 58}, {"0", 0}, {"6", 0}, {"x", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::typeInto(w, "Text1", "2017");
        // The nurse's answer is queued before the press that asks for it. Each round clears the
        // printer, so only that round's print is checked.
        dialogs.input(c.answer);
        printer->clear();
        press(w, "Command1(0)");
        ASSERT_EQ(printer->documentsEnded(), 1);
        EXPECT_EQ(printer->documentNames(), QStringList{"GodStatIzv1"});
        const QString title = dialogs.shown().back().title;
        EXPECT_EQ(title, "Pelko");
        // The marks stand in the boxes at 15-20 mm, the third at 182 mm.
        QStringList marks;
        for (const auto& t : printer->texts())
            if (t.text == "1" && t.x < 21) marks << QString::number(t.y, 'f', 1);
        // Only the answer 3 sets a mark; 0, 6, a letter and an empty answer leave the form without
        // one.
        EXPECT_EQ(marks, c.marked ? QStringList{"182.0"} : QStringList{});
    }
}

TEST_F(AnnualReport, YearChecksAndBlankForms)
{
    auto* w = open();
    EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), "2018");  // 100 days before 1 May 2018
    for (const char* year : {"17", "20a7", ""})
        for (const char* button : {"Command1(0)", "Command1(1)"}) {
            testsupport::typeInto(w, "Text1", year);
            // Each invalid year (two digits, a letter, or empty) is refused by either print button
            // with this message, so nothing reaches the printer.
            dialogs.message(ui::Answer::Ok, "Neispravno upisana godina izvješća, moraju biti 4 broja!");
            press(w, button);
        }
    EXPECT_TRUE(printer->ops().empty());
    testsupport::typeInto(w, "Text1", "20a7");
    // The blank-form buttons print without checking the year, even with "20a7" typed. With all
    // patients chosen, no "Spol" line appears.
    press(w, "Command1(2)");
    press(w, "Command1(3)");
    EXPECT_EQ(printer->documentNames(), (QStringList{"GodStatIzv1", "GodStatIzv2"}));
    for (const auto& t : printer->texts()) EXPECT_FALSE(t.text.startsWith("Spol")) << t.text.toStdString();

    // One sex on a blank form: "Spol: " without a letter.
    press(w, "Option3(0)");
    printer->clear();
    press(w, "Command1(3)");
    int spol = 0;
    // Counts exact "Spol: " texts, so a text with a sex letter after it would not be counted.
    for (const auto& t : printer->texts()) spol += t.text == "Spol: ";
    EXPECT_EQ(spol, 1);
}

TEST_F(AnnualReport, DefaultYearAndClosing)
{
    // The default is the year of the day 100 days before today. 10 April 2018 minus 100 days is 31
    // December 2017, while 11 April gives 1 January 2018. In the leap year 2020 the switch comes a
    // day earlier, on 10 April.
    const struct {
        QDate today;
        const char* year;
    } cases[] = {{QDate(2018, 4, 10), "2017"}, {QDate(2018, 4, 11), "2018"}, {QDate(2020, 4, 9), "2019"},
                 {QDate(2020, 4, 10), "2020"}};
    for (const auto& c : cases) {
        pclock::set(QDateTime(c.today, QTime(9, 0)));
        auto* w = open();
        EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), c.year) << c.today.toString().toStdString();
        // The sex option and the typed year are changed so that the checks below show which
        // settings survive.
        press(w, "Option3(1)");
        testsupport::typeInto(w, "Text1", "2001");
        // Coming back from another window of the program puts the default again.
        main->showWindow();
        w->showWindow();
        EXPECT_EQ(w->ctl<QLineEdit>("Text1")->text(), c.year);
        // Closing the window brings the main window back.
        testsupport::closeButton(w);
        testsupport::processEvents();
        EXPECT_TRUE(main->isVisible());
    }
    // Closed, it opens again with its first settings.
    auto* w = open();
    EXPECT_TRUE(w->ctl<QRadioButton>("Option3(2)")->isChecked());
    EXPECT_TRUE(w->ctl<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_FALSE(w->ctl<QWidget>("Frame1")->isEnabled());
}

TEST_F(AnnualReport, OneSexListsThePatientsWithoutSex)
{
    frontFixture();
    // P8 is listed with an empty sex, so it counts for neither sex, and its two visits are the
    // ones the listing shows.
    person(8, "BEZSPOLA", "1980-05-07", "", true);
    const qint64 br = at(8, "05.05.17", "07.05.1980");
    const qint64 br2 = at(8, "06.05.17", "07.05.1980");
    print::HandOver h;
    const reports::FrontSide women = reports::countFrontSide(pelko, "17", u'Ž', pclock::today());
    reports::fillFrontValues(h, women, "2017", 0, core::state().practiceData);
    // Ž only: registered P7 (0), P1 (1), P3 (2), P5 (3) (P8 has no sex); came P1 (0),
    // P3 (1), P5 (2), P7 (3).
    EXPECT_EQ(values(h, 12, 15), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(values(h, 16, 19), (QStringList{"1", "1", "1", "1"}));
    // Women's visits: P1 in group 0, both of P3's in group 1, P5 in group 2 and P7 in group 3.
    EXPECT_EQ(values(h, 30, 33), (QStringList{"1", "2", "1", "1"}));

    auto* w = open();
    press(w, "Option3(0)");
    testsupport::typeInto(w, "Text1", "2017");
    // Cancelling the nurse's question still prints the form, which carries "Spol: Ž" once. The
    // listing is written as CRLF lines to Temp.rtx and handed to lowriter.
    dialogs.inputCancel();
    press(w, "Command1(0)");
    const QByteArray expected = QString("Pregled posjeta pacijenata kojima nije upisan spol\r\n\r\n"
                                        "1.  IVA BEZSPOLA 07.05.1980  Posjeta br. %1\r\n"
                                        "2.  IVA BEZSPOLA 07.05.1980  Posjeta br. %2\r\n\r\n")
                                    .arg(br)
                                    .arg(br2)
                                    .toUtf8();
    EXPECT_EQ(fileBytes("Temp.rtx"), expected);
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    int spol = 0;
    for (const auto& t : printer->texts()) spol += t.text == "Spol: Ž";
    EXPECT_EQ(spol, 1);

    // None listed: the heading alone.
    pelko.exec("UPDATE Popis SET Spol = 'M' WHERE ID = 8");
    dialogs.inputCancel();
    press(w, "Command1(0)");
    EXPECT_EQ(fileBytes("Temp.rtx"), QByteArray("Pregled posjeta pacijenata kojima nije upisan spol\r\n\r\n\r\n"));
    // All patients: no file.
    QFile::remove("Temp.rtx");
    press(w, "Option3(2)");
    dialogs.inputCancel();
    press(w, "Command1(0)");
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
}

TEST_F(AnnualReport, BackSideCells)
{
    // P1 turned 7 on 2 March 2017, so its 1 March visit falls in group 0 and later ones in group
    // 1. P2, aged 17, is in group 1.
    person(1, "P1", "2010-03-02", "Ž", true);
    person(2, "P2", "2000-01-01", "M", true);
    // K05.1 with an empty tooth still counts once, while K05 without a subcode is skipped.
    at(1, "01.03.17", "02.03.2010",
       {{"K0P", "K02.1"}, {"K0", "11"}, {"K1P", "K02.1"}, {"K1", "12"}, {"K2P", "K05.1"}, {"K2", ""},
        {"K3P", "K05"}, {"K3", "21"}});
    at(1, "01.04.17", "02.03.2010",
       {{"K0P", "K02.1"}, {"K0", "11"}, {"K1P", "K05.3"}, {"K1", "13"}, {"K3P", "K03"}, {"K3", "14"}});
    // Neither the lowercase code nor the two-decimal K05.10 is counted.
    at(1, "01.05.17", "02.03.2010", {{"K0P", "k02.1"}, {"K0", "15"}, {"K1P", "K05.10"}, {"K1", "16"}});
    at(2, "01.03.17", "01.01.2000", {{"K0P", "K00"}, {"K0", "11"}});
    at(2, "02.03.17", "01.01.2000", {{"Dg", db::Value()}, {"K0P", "K01"}, {"K0", "11"}});  // no diagnosis: not read

    auto* w = open();
    testsupport::typeInto(w, "Text1", "2017");
    press(w, "Command1(1)");
    ASSERT_EQ(printer->documentsEnded(), 1);
    // Row 17 sums the drawn rows. Group 0 gets 3, from K02.1 twice and K05.1. Group 1 gets 2, from
    // P2's K00 and the April K05.3. The April K02.1 on tooth 11 repeats the March key and adds
    // nothing.
    QStringList cells;
    for (const auto& t : printer->texts())
        if (t.font.italic && t.font.size == 11) {
            const double centre = t.x + print::textWidthMm(t.font, t.text) / 2;
            cells << QString("%1 %2 %3").arg(t.y, 0, 'f', 1).arg(centre, 0, 'f', 2).arg(t.text);
        }
    // Row i at 40 + 8i mm, group j centred on 131 + 17.5j mm. P1 turned 7 on 2 March:
    // the April visit's K05.3 counts in group 1.
    EXPECT_EQ(cells, (QStringList{"40.0 148.50 1", "56.0 131.00 2", "80.0 131.00 1", "88.0 148.50 1",
                                  "176.0 131.00 3", "176.0 148.50 2"}));

    press(w, "Option3(0)");  // women only
    printer->clear();
    press(w, "Command1(1)");
    cells.clear();
    for (const auto& t : printer->texts())
        if (t.font.italic && t.font.size == 11) cells << t.text;
    // Women only leaves P1's cells: K02.1 with 2, K05.1 with 1, K05.3 with 1, and the row-17 sums
    // 3 and 1.
    EXPECT_EQ(cells, (QStringList{"2", "1", "1", "3", "1"}));
}

TEST_F(AnnualReport, EveryDistinctKeyCountsOnceBeyondTwentyThousand)
{
    person(1, "P1", "2010-03-02", "Ž", true);
    QString sql = "INSERT INTO Pelko (Datum, ID, Prezime, DatRodj, Dg";
    for (int i = 0; i < 10; ++i) sql += QString(", K%1P, K%1").arg(i);
    // Twenty placeholders take ten diagnosis-tooth pairs per row.
    sql += ") VALUES ('01.03.17', '1', 'X', '02.03.2010', 'K02.1'" + QString(", ?").repeated(20) + ")";
    // All 5,000 inserts go through one transaction and one prepared statement, which is reset
    // before each row is bound again.
    db::Transaction tx(pelko);
    db::Statement st(pelko, sql);
    // 2,500 visits of ten pairs: 25,000 teeth, each visit written twice.
    for (int copy = 0; copy < 2; ++copy)
        for (int v = 0; v < 2500; ++v) {
            st.reset();
            for (int i = 0; i < 10; ++i) {
                // Placeholders are numbered from 1, so pair i binds its code at 1 + 2i and its
                // tooth at 2 + 2i. Teeth run from 0 to 24,999 with no repeats across visits.
                st.bind(1 + 2 * i, QString("K02.1"));
                st.bind(2 + 2 * i, QString::number(v * 10 + i));
            }
            st.step();
        }
    tx.commit();
    const reports::BackSide b = reports::countBackSide(pelko, "17", QChar(), pclock::today());
    // The second copy repeats every key, so both row 2 (K02.1) and row 17 hold 25,000, not 50,000.
    // value_or(-1) turns an empty cell into a failure.
    EXPECT_EQ(b[2][0].value_or(-1), 25000);
    EXPECT_EQ(b[17][0].value_or(-1), 25000);
}

}  // namespace
}  // namespace reportstest
