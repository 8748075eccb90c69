// The co-payment window's overviews by day and month and its report for the
// insurer's inspectors: the period asked, the checks, the temporary report byte for
// byte, and the editor started.
#include "copayfixture.h"

#include "platform/format.h"
#include "support/recordinglauncher.h"

#include <QAbstractItemModel>
#include <QFile>

namespace copaytest {
namespace {

using testsupport::chooseMenu;

// The folder comes from the PELKO_TEST_DATA macro, pasted as a string literal in front of
// insurance/golden/, so it is fixed when the tests are built.
QString golden(const QString& name) { return QStringLiteral(PELKO_TEST_DATA "/insurance/golden/") + name; }

// Compares a file of the program folder with a golden file; PELKO_UPDATE_GOLDEN=1
// writes the golden file from it instead.
void expectGolden(const QString& written, const QString& goldenName)
{
    QFile got(written);
    // ASSERT_TRUE in a void helper returns from the helper only, so a missing report ends this
    // comparison but the calling test goes on.
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray bytes = got.readAll();
    // In update mode the golden file is rewritten first and then read back below, so the
    // comparison passes and only the rewritten file shows what changed.
    if (qEnvironmentVariableIsSet("PELKO_UPDATE_GOLDEN")) {
        // The writer lives only in this block, so its bytes are written out and the file closed
        // before it is opened again for reading.
        QFile out(golden(goldenName));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QFile want(golden(goldenName));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << goldenName.toStdString();
    // Both sides are compared as std::string byte for byte, CR LF endings included, so gtest
    // prints the two texts when they differ.
    EXPECT_EQ(bytes.toStdString(), want.readAll().toStdString()) << goldenName.toStdString();
}

// A line laid out by hand: each item padded to where the next one starts.
QString line(std::initializer_list<std::pair<int, QString>> items)
{
    QString out;
    // Columns count from 1: the text so far is padded to column - 1 and the item appended;
    // leftJustified does not cut, so an item that overruns the next column is followed with no
    // gap. Example {1,"1."},{4,"ANA HORVAT"},{40,"17,50"}: "1." is padded to 3, the name runs to
    // column 13, 26 spaces follow and "17,50" starts at column 40.
    for (const auto& [column, text] : items) out = out.leftJustified(column - 1, u' ') + text;
    return out;
}

// Adds the report launcher and a visit row for the main window; the inspectors' tests build on it.
class CoPaymentReports : public CoPaymentTest {
protected:
    CoPaymentReports()
    {
        // Every report test expects one call to "lowriter" with Temp.rtx as its only argument; the
        // launcher records the calls for them.
        launcher.install("lowriter");
        // Row 1 gets an empty patient ID and the day before the clock's date; open() puts the main
        // window on it.
        visit("", "30.08.17");
    }
    void addRow(qint64 id, const QString& isoDate, const QString& surname, const QString& name, const db::Value& amount,
                const db::Value& supplementary = {})
    {
        // Unlike addCoPayment it sets the ID, so rows can be inserted out of ID order, and DopOs;
        // a default-constructed value is passed where no amount is given.
        pelko.exec("INSERT INTO SudjelovanjePacijenata (ID, IDPac, Datum, Prezime, Ime, MB, Iznos, DopOs) "
                   "VALUES (?, 7, ?, ?, ?, '123456789', ?, ?)",
                   {id, isoDate, surname, name, amount, supplementary});
    }
    // The overviews' fixture: both sections, a row with both amounts, one with the
    // supplementary amount only, names on either side of the amount's column, rows
    // of one day out of entry order, a row of another month.
    void overviewRows()
    {
        // ID 20 is inserted first and ID 5 second on the same day, so the golden file fixes which
        // order the day's rows are listed in.
        addRow(20, "2017-03-01", "ZORIĆ", "ŽELJKA", 10);
        addRow(5, "2017-03-01", "HORVAT", "ANA", 12.5);
        addRow(6, "2017-03-01", "KOVAČEVIĆ-PETROVIĆ-ŠIMUNOVIĆ", "ANTONELA", 15);  // 37 characters with the name
        addRow(7, "2017-03-01", "BABIĆ", "IVO", 15, 10);                           // both amounts
        addRow(8, "2017-03-01", "MARIĆ", "LUKA", {}, 15);                           // supplementary only
        addRow(9, "2017-03-01", "NULA", "NIKOLA", 0);                               // no amount: not listed
        addRow(10, "2017-03-01", "HORVAT-KOVAČIĆ-JURIĆ-BOŽIĆEVA", "MARIJA", 10);   // 36: fits the day
        addRow(3, "2017-03-02", "PERIĆ-KOVAČEVIĆ-MARKOVIĆKA", "DOROTEA", 10);      // 34: fits the month
        addRow(2, "2017-03-02", "PERIĆ-KOVAČEVIĆ-MARKOVIĆKA", "DORA-ANA", 10);     // 35: does not
        // The April row must stay out of both the 01.03.17 day overview and the 03.2017 month
        // overview.
        addRow(4, "2017-04-01", "TRAVANJ", "TOMO", 10);
    }
    void answerMenu(const QString& item, const QString& answer)
    {
        // The answer is queued before the menu is chosen because the input box comes up while
        // chooseMenu runs; an answer never asked for remains in dialogs.pending().
        dialogs.input(answer);
        chooseMenu(w, item);
    }
    QByteArray tempReport() const
    {
        QFile f(folder.file("Temp.rtx"));
        // A missing file gives an empty array, so a report that was not written compares unequal
        // to "staro" or to the first report instead of failing on open.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList tempLines() const
    {
        // Lines end in CR LF, so the split leaves an empty string after the last one: "a\r\nb\r\n"
        // gives a, b and "", and the empty one is dropped so back() is the last line of text.
        QStringList lines = QString::fromUtf8(tempReport()).split("\r\n");
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    testsupport::RecordingLauncher launcher;
};

// ---- the overviews ----

TEST_F(CoPaymentReports, DayOverviewMatchesItsGoldenFileAndOpensInTheEditor)
{
    overviewRows();
    open();
    answerMenu("prsudpodan", "01.03.17");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Za koji datum želite dnevno izvješće?");
    EXPECT_EQ(dialogs.shown()[0].title, "Upišite datum!");
    // The offered date is the clock's 31.08.17 from the fixture, not the 30.08.17 of the visit
    // row.
    EXPECT_EQ(dialogs.shown()[0].defaultText, "31.08.17");
    expectGolden(folder.file("Temp.rtx"), "copay_day.rtx");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{folder.file("Temp.rtx")});
    // The co-payment window stays open after the report is handed to the editor.
    EXPECT_TRUE(w->isVisible());

    // The six digits of the day and the day followed by a point list the same day.
    const QByteArray first = tempReport();
    for (const char* typed : {"010317", "01.03.17."}) {
        // The old report is removed first, so equal bytes prove each typed form wrote a new report
        // and that it is the same day's.
        QFile::remove(folder.file("Temp.rtx"));
        answerMenu("prsudpodan", typed);
        EXPECT_EQ(tempReport(), first) << typed;
    }
}

TEST_F(CoPaymentReports, MonthOverviewMatchesItsGoldenFile)
{
    overviewRows();
    open();
    answerMenu("prsudpomj", "03.2017");
    EXPECT_EQ(dialogs.shown()[0].text, "Za koji mjesec želite dnevno izvješće?");
    EXPECT_EQ(dialogs.shown()[0].title, "Upišite mjesec!");
    expectGolden(folder.file("Temp.rtx"), "copay_month.rtx");
}

TEST_F(CoPaymentReports, LineHundredPushesTheNameToTheNextLine)
{
    // IDs 101 to 200, each 10, so the total is 100 × 10 = 1000,00.
    for (int i = 1; i <= 100; ++i) addRow(100 + i, "2017-05-10", "PREZIME", QString("IME%1").arg(i), 10);
    open();
    answerMenu("prsudpodan", "10.05.17");
    const QStringList lines = tempLines();
    // Heading, blank, 99 lines, then line 100 on two lines.
    EXPECT_EQ(lines[2], line({{1, "1."}, {4, "IME1 PREZIME"}, {40, "10,00"}}));
    EXPECT_EQ(lines[100], line({{1, "99."}, {4, "IME99 PREZIME"}, {40, "10,00"}}));
    // "100." fills columns 1 to 4, where the name would start, so the number stands alone and the
    // name and amount go to the next line.
    EXPECT_EQ(lines[101], "100.");
    EXPECT_EQ(lines[102], line({{4, "IME100 PREZIME"}, {40, "10,00"}}));
    // Item 100 takes indexes 101 and 102, which puts the total at 104.
    EXPECT_EQ(lines[104], "Ukupno sudjelovanje: 1000,00 kn");
}

TEST_F(CoPaymentReports, PeriodsTypedWrongAreRefusedAndEmptyPeriodsLeaveTheReport)
{
    overviewRows();
    open();
    // Each case below must leave this old report as it is, and the launcher must never be called.
    folder.write("Temp.rtx", "staro");
    struct Case {
        const char* item;
        const char* typed;
        const char* message;  // nullptr: nothing shown
    };
    // The day needs two digits each for day, month and year and must be a real date; a six-digit
    // answer counts as that date, so "020217" is named 02.02.17 in the message. Month 13 passes
    // the mm.gggg check and only finds no rows; an empty answer shows nothing.
    const Case cases[] = {
        {"prsudpodan", "1.3.17", "Neispravno upisan datum!"},
        {"prsudpodan", "31.02.17", "Neispravno upisan datum!"},
        {"prsudpodan", "01.03.2017", "Neispravno upisan datum!"},
        {"prsudpodan", "02.02.17", "Nema evidentiranih sudjelovanja za 02.02.17"},
        {"prsudpodan", "020217", "Nema evidentiranih sudjelovanja za 02.02.17"},
        {"prsudpomj", "3.2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"prsudpomj", "03/2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"prsudpomj", "13.2017", "Nema evidentiranih sudjelovanja za 13.2017"},
        {"prsudpomj", "02.2017", "Nema evidentiranih sudjelovanja za 02.2017"},
        {"przakont", "3.2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"przakont", "13.2017", "Nema evidentiranih sudjelovanja za 13.2017"},
        {"prsudpodan", "", nullptr},
        {"przakont", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.typed);
        dialogs.input(c.typed);
        // The message is queued only when one is expected, and pending() must then be zero, so
        // each expected box has to be shown and take its answer.
        if (c.message) dialogs.message(ui::Answer::Ok, QString::fromUtf8(c.message));
        chooseMenu(w, c.item);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(tempReport(), "staro");
    }
    EXPECT_TRUE(launcher.calls().empty());
}

TEST_F(CoPaymentReports, TheMonthOfferedTurnsOnTheSixth)
{
    open();
    // Before the sixth of the month both month menus offer the previous month (5 March gives
    // 02.2017); from the sixth on, the current one (03.2017).
    for (const auto& [day, offered] : {std::pair{5, "02.2017"}, std::pair{6, "03.2017"}}) {
        pclock::set(QDateTime(QDate(2017, 3, day), QTime(9, 0)));
        for (const char* item : {"prsudpomj", "przakont"}) {
            // The input is cancelled, so no report is made and only the offered text is checked.
            dialogs.inputCancel();
            chooseMenu(w, item);
            EXPECT_EQ(dialogs.shown().back().defaultText, offered) << item << " " << day;
        }
    }
    // The last prompt is the inspectors' report one on 6 March; its text differs from the month
    // overview's.
    EXPECT_EQ(dialogs.shown().back().text, "Za koji mjesec želite izvješće?");
    EXPECT_EQ(dialogs.shown().back().title, "Upišite mjesec!");
}

TEST_F(CoPaymentReports, AnAmountEditedInTheGridIsInTheReport)
{
    addRow(1, "2017-03-01", "HORVAT", "ANA", 10);
    open();
    QAbstractItemModel* m = w->grid()->model();
    // The cell is clicked before its data is set, and "17,50" is given with the decimal comma the
    // report prints; no separate save step is taken before the report.
    w->grid()->clickCell(0, 9);
    ASSERT_TRUE(m->setData(m->index(0, 9), "17,50", Qt::EditRole));
    answerMenu("prsudpodan", "01.03.17");
    // The stored 10 is not listed: the line and the total both show the edited 17,50.
    EXPECT_EQ(tempLines()[2], line({{1, "1."}, {4, "ANA HORVAT"}, {40, "17,50"}}));
    EXPECT_EQ(tempLines()[4], "Ukupno sudjelovanje: 17,50 kn");
}

// ---- the report for inspectors ----

class InspectorsReportTest : public CoPaymentReports {
protected:
    InspectorsReportTest()
    {
        db::Transaction tx(pelko);
        // Forty more empty rows give addVisit room from row 2 on, beyond the fixture's five.
        reception::appendEmptyVisitRows(pelko, 40);
        tx.commit();
        auto& p = core::state().practiceData;
        // These fields fill the six header lines that the golden test checks at indexes 0 to 5.
        p[core::PracticeData::PracticeName] = "Ordinacija dentalne medicine Ana Šimić";
        p[core::PracticeData::PracticeAddress] = "Ilica 12, Zagreb";
        p[core::PracticeData::Telephone] = "01 4567 890";
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::DoctorFirstName] = "Ana";
        p[core::PracticeData::DoctorSurname] = "Šimić";
        p[core::PracticeData::DoctorCode] = "7654321";
    }
    struct Visit {
        // The same dd.mm.yy text is expected in the report's column 70.
        QString date;  // "dd.mm.yy"
        QString patientId;
        QString name;
        // This date, not the register's DatRodj, is printed in column 28; the age grounds follow
        // the register.
        QString birth = "01.01.1980";
        QString exemption = {};
        QString card = {};
        bool isPrivate = false;
    };
    // A visit in the next free row (row 1 is the main window's).
    void addVisit(const Visit& v)
    {
        // Rows are taken in turn from 2 on; the surname is always PACIJENT, so names print as
        // "<name> PACIJENT", and a private visit is stored as -1.
        reception::writeVisitFields(pelko, nextBr_++,
                                    {{"Datum", v.date},
                                     {"ID", v.patientId},
                                     {"Prezime", "PACIJENT"},
                                     {"Ime", v.name},
                                     {"DatRodj", v.birth},
                                     {"Oslobodjen", v.exemption},
                                     {"Dopunsko", v.card},
                                     {"Privatni", v.isPrivate ? -1 : 0}});
    }
    // Ties a co-payment to a register patient and an ISO date; DopOs is the amount charged to the
    // supplementary insurer.
    void addPaid(qint64 patient, const QString& isoDate, const db::Value& amount, const db::Value& supplementary = {})
    {
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, Prezime, Ime, Iznos, DopOs) "
                   "VALUES (?, ?, 'PACIJENT', 'X', ?, ?)",
                   {patient, isoDate, amount, supplementary});
    }
    QStringList report(const QString& month)
    {
        open();
        answerMenu("przakont", month);
        return tempLines();
    }
    qint64 nextBr_ = 2;
};

// Every ground, each with a visit, a register row and maybe a co-payment; the
// visit's line as the inspectors read it.
TEST_F(InspectorsReportTest, GroundsAndAmountsLineByLine)
{
    // The same day twice: as a QDate for the age arithmetic and as dd.mm.yy for the visit rows.
    const QDate visitDay(2017, 3, 14);
    const QString v = "14.03.17";
    struct Case {
        const char* what;
        Fields patient;          // register row (ID given)
        Visit visit;
        db::Value paid;          // Iznos of a co-payment on the visit day; Null: none
        db::Value supplementary; // DopOs of that co-payment
        QStringList expected;    // the visit's line(s)
    };
    const QString adult = "1980-01-01";
    const std::vector<Case> cases{
        {"collected", {{"ID", 1}, {"DatRodj", adult}}, {v, "1", "ANA"}, 10, {},
         {line({{1, "1."}, {7, "ANA PACIJENT"}, {28, "01.01.1980"}, {66, " 10 "}, {70, v}})}},
        {"visit exemption of two digits", {{"ID", 2}, {"DatRodj", adult}}, {v, "2", "BORNA", "01.01.1980", "55"}, {}, {},
         {line({{1, "2."}, {7, "BORNA PACIJENT"}, {28, "01.01.1980"}, {46, "Čl. 55"}, {70, v}})}},
        {"visit exemption of one digit is none", {{"ID", 3}, {"DatRodj", adult}},
         {v, "3", "CVIJETA", "01.01.1980", "5"}, {}, {},
         {line({{1, "3."}, {7, "CVIJETA PACIJENT"}, {28, "01.01.1980"}, {66, "##"}, {70, v}})}},
        {"6574 days old", {{"ID", 4}, {"DatRodj", fmt::isoDate(visitDay.addDays(-6574))}}, {v, "4", "DINO"}, {}, {},
         {line({{1, "4."}, {7, "DINO PACIJENT"}, {28, "01.01.1980"}, {46, "Čl. 70"}, {70, v}})}},
        {"6575 days old", {{"ID", 5}, {"DatRodj", fmt::isoDate(visitDay.addDays(-6575))}}, {v, "5", "EMA"}, {}, {},
         {line({{1, "5."}, {7, "EMA PACIJENT"}, {28, "01.01.1980"}, {66, "##"}, {70, v}})}},
        {"born on the visit day", {{"ID", 6}, {"DatRodj", fmt::isoDate(visitDay)}}, {v, "6", "FRAN"}, {}, {},
         {line({{1, "6."}, {7, "FRAN PACIJENT"}, {28, "01.01.1980"}, {66, "##"}, {70, v}})}},
        {"register exemption", {{"ID", 7}, {"DatRodj", adult}, {"OslobSudj", -1}, {"SifraOslob", "36"}},
         {v, "7", "GORAN"}, {}, {},
         {line({{1, "7."}, {7, "GORAN PACIJENT"}, {28, "01.01.1980"}, {46, "Čl. 36"}, {70, v}})}},
        {"visit's supplementary card", {{"ID", 8}, {"DatRodj", adult}}, {v, "8", "HANA", "01.01.1980", "", "12345678"},
         {}, {}, {line({{1, "8."}, {7, "HANA PACIJENT"}, {28, "01.01.1980"}, {46, "DZO: 12345678"}, {70, v}})}},
        {"register card valid to the visit day",
         {{"ID", 9}, {"DatRodj", adult}, {"Dopunsko", -1}, {"BrojIskDop", "87654321"}, {"IskDopVrijediDo", "2017-03-14"}},
         {v, "9", "IVA"}, {}, {},
         {line({{1, "9."}, {7, "IVA PACIJENT"}, {28, "01.01.1980"}, {46, "DZO: 87654321"}, {70, v}})}},
        {"register card valid to the day before",
         {{"ID", 10}, {"DatRodj", adult}, {"Dopunsko", -1}, {"BrojIskDop", "87654321"}, {"IskDopVrijediDo", "2017-03-13"}},
         {v, "10", "JAKOV"}, {}, {},
         {line({{1, "10."}, {7, "JAKOV PACIJENT"}, {28, "01.01.1980"}, {66, "##"}, {70, v}})}},
        {"a co-payment of 9 and one charged to the supplementary insurer are not collected",
         {{"ID", 11}, {"DatRodj", adult}}, {v, "11", "KARLO"}, 9, 15,
         {line({{1, "11."}, {7, "KARLO PACIJENT"}, {28, "01.01.1980"}, {66, "##"}, {70, v}})}},
        {"ground of 21 characters", {{"ID", 12}, {"DatRodj", adult}},
         {v, "12", "LANA", "01.01.1980", "", "1234567890123456"}, {}, {},
         {line({{1, "12."}, {7, "LANA PACIJENT"}, {28, "01.01.1980"}, {46, "DZO: 1234567890123456"}}),
          line({{66, ""}, {70, v}})}},
        {"three-digit amount", {{"ID", 13}, {"DatRodj", adult}}, {v, "13", "MARKO"}, 100, {},
         {line({{1, "13."}, {7, "MARKO PACIJENT"}, {28, "01.01.1980"}, {66, " 100 "}}), line({{70, v}})}},
        {"fractional amount, name cut to 20", {{"ID", 14}, {"DatRodj", adult}}, {v, "14", "NIKOLINA-MAGDALENA"},
         12.5, {},
         {line({{1, "14."}, {7, "NIKOLINA-MAGDALENA P"}, {28, "01.01.1980"}, {66, " 12,50 "}}), line({{70, v}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables and clears every visit row but row 1, which the main
        // window uses.
        pelko.exec("DELETE FROM Popis");
        pelko.exec("DELETE FROM SudjelovanjePacijenata");
        pelko.exec("UPDATE Pelko SET Datum = '', ID = '', Prezime = '' WHERE Br > 1");
        nextBr_ = 2;
        addPatient(c.patient);
        // The running number counts every insured visit of the month: empty rows
        // before this one give it its number.
        const int number = c.visit.patientId.toInt();
        // Patient 999 has no register row, so these fillers are not listed but still take numbers:
        // for patient ID "4", rows 2 to 4 are fillers and the case at row 5 prints as "4.".
        for (int k = 1; k < number; ++k) addVisit({"01.03.17", "999", "NEMA"});
        addVisit(c.visit);
        // A co-payment is added only if either amount is given, for the register row's ID, which
        // is the first field of each case.
        if (!c.paid.isNull() || !c.supplementary.isNull())
            addPaid(c.patient.front().second.toInt(), fmt::isoDate(visitDay), c.paid, c.supplementary);
        const QStringList lines = report("03.2017");
        // The visit's line starts at index 15, and at least two more lines must follow the
        // expected ones.
        ASSERT_GE(lines.size(), 17 + c.expected.size());
        EXPECT_EQ(lines.mid(15, c.expected.size()), c.expected);
    }
}

TEST_F(InspectorsReportTest, TheWholeReportMatchesItsGoldenFile)
{
    addPatient({{"ID", 1}, {"DatRodj", "1980-01-01"}});
    addPatient({{"ID", 2}, {"DatRodj", "1975-06-30"}});
    addPatient({{"ID", 3}, {"DatRodj", "2010-05-05"}});
    // Day order first, then the visit number; private visits and visits without a
    // register patient are left out (the latter keep their number).
    addVisit({"15.03.17", "2", "BORNA", "30.06.1975"});
    addVisit({"02.03.17", "1", "ANA"});
    addVisit({"02.03.17", "1", "ANA"});  // the same co-payment on two visits of one day
    // No register row has ID 999 and the next row has no ID, so neither is listed, though both
    // keep their numbers.
    addVisit({"02.03.17", "999", "NEPOZNATI"});
    addVisit({"02.03.17", "", "BEZ ID"});
    // A private visit is left out, and so is the 10 paid on that day.
    addVisit({"03.03.17", "1", "ANA", "01.01.1980", "", "", true});
    addVisit({"03.03.17", "3", "CVITA", "05.05.2010"});
    addVisit({"20.03.17", "2", "BORNA", "30.06.1975"});
    // An April visit, outside the March report.
    addVisit({"20.04.17", "1", "ANA"});
    addPaid(1, "2017-03-02", 12.5);
    addPaid(1, "2017-03-03", 10);  // the private visit's: nowhere shown
    addPaid(2, "2017-03-20", 1234);
    const QStringList lines = report("03.2017");
    expectGolden(folder.file("Temp.rtx"), "copay_inspectors.rtx");
    EXPECT_EQ(lines.mid(0, 6),
              QStringList({line({{1, "Naziv ordinacije:"}, {25, "Ordinacija dentalne medicine Ana Šimić"}}),
                           line({{1, "Ime i prezime doktora:"}, {25, "Ana Šimić"}}),
                           line({{1, "Adresa:"}, {25, "Ilica 12, Zagreb"}}),
                           line({{1, "Telefon:"}, {25, "01 4567 890"}}),
                           line({{1, "Šifra ustanove:"}, {25, "123456789"}}),
                           line({{1, "Šifra liječnika:"}, {25, "7654321"}})}));
    EXPECT_EQ(lines[9], line({{14, "Svi pacijenti u posjeti u 03. mjesecu 2017. godine"}}));
    // 12,50 collected once though shown twice, and 1.234 in full.
    EXPECT_EQ(lines[lines.size() - 2], "Ukupni iznos naplaćenog sudjelovanja: 1.246,50 kn");
    // BORNA's visit of 15.03 has no co-payment, exemption or card, so it is marked ## and this
    // note closes the report.
    EXPECT_EQ(lines.back(), "Oznakom ## označeni su pacijenti kojima nije naplaćeno sudjelovanje!");
    // One report means one call to the editor.
    EXPECT_EQ(launcher.calls().size(), 1u);
}

TEST_F(InspectorsReportTest, NoClosingNoteWhenEveryVisitIsAccountedFor)
{
    addPatient({{"ID", 1}, {"DatRodj", "1980-01-01"}});
    addVisit({"20.04.17", "1", "ANA"});
    addPaid(1, "2017-04-20", 10);
    const QStringList lines = report("04.2017");
    EXPECT_EQ(lines.back(), "Ukupni iznos naplaćenog sudjelovanja: 10,00 kn");
    // With the only visit paid, the report ends at the total, with no ## note.
    EXPECT_EQ(lines[15], line({{1, "1."}, {7, "ANA PACIJENT"}, {28, "01.01.1980"}, {66, " 10 "}, {70, "20.04.17"}}));
}

TEST_F(InspectorsReportTest, AMonthAfter2029FindsItsCoPayments)
{
    pclock::set(QDateTime(QDate(2030, 4, 8), QTime(9, 0)));
    addPatient({{"ID", 1}, {"DatRodj", "1980-01-01"}});
    addVisit({"14.03.30", "1", "ANA"});
    addPaid(1, "2030-03-14", 10);
    // Both rows have day, month and the two-digit year 30; only the 2030 row is counted, so the
    // total is 10,00 and not 30,00.
    addPaid(1, "1930-03-14", 20);  // a century earlier: not this month
    const QStringList lines = report("03.2030");
    EXPECT_EQ(lines[9], line({{14, "Svi pacijenti u posjeti u 03. mjesecu 2030. godine"}}));
    EXPECT_EQ(lines[15], line({{1, "1."}, {7, "ANA PACIJENT"}, {28, "01.01.1980"}, {66, " 10 "}, {70, "14.03.30"}}));
    EXPECT_EQ(lines.back(), "Ukupni iznos naplaćenog sudjelovanja: 10,00 kn");
}

}  // namespace
}  // namespace copaytest
