// The monthly report file for the insurer's portal ("Mjesečno izvješće za portal"):
// the month box, the check of the visits (and the card taken from the register),
// the records against a file worked out by hand, the refusals that write no file,
// the older file kept under its stamp, and the hand-over to the portal window.
#include "reportsfixture.h"

#include "core/companion/agent.h"
#include "platform/codec.h"
#include "portal/handover.h"
#include "portal/razmjenaportal.h"
#include "reception/startduties.h"

#include <QDir>
#include <QLabel>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace reportstest {
namespace {

using testsupport::chooseMenu;

// run() queues each month answer against this prompt, so the month box is expected to show exactly
// this text.
const QString prompt = QStringLiteral("Za koji mjesec želite kreirati izvješće za portal?");
const QString badMonth = QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mmgggg)!");
const QString noVisits = QStringLiteral("U izabranom mjesecu nema evidentiranih posjeta!");
// The name expected in the archive is the practice code set in the constructor, then "_mjizv_",
// then the month as typed. For example, 123456789 and 052017 give this value.
const QString fileName = QStringLiteral("123456789_mjizv_052017.unl");

class PortalReport : public ReportsTest {
protected:
    // The practice, office and doctor codes set here feed both the file name and its header. The
    // clock on 10 June 2017 makes 052017 the month the box offers.
    PortalReport()
    {
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeCode] = QString("123456789");
        pd[core::PracticeData::DoctorCode] = QString("7654321");
        pd[core::PracticeData::OfficeCode] = QString("051");
        pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 0)));
        portal::installPortal();
        // The companion's agent is alive, so the portal window opens without a word.
        folder.write(core::heartbeatFileName, "1");
    }

    // Adds a register row with the first name fixed to ANA. The convention number and indicator
    // are for patients without MB. The card and its validity date are what the check may copy into
    // a visit. Empty defaults bind as empty values.
    void person(qint64 id, const QString& surname, const QString& mbo, const QString& convention = {},
                const QString& indicator = {}, const db::Value& card = {}, const db::Value& validTo = {})
    {
        // The placeholders bind in the order of the column list, so the value list must keep that
        // order.
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB, BrojKonvencije, IndikatorKonvencije, BrojIskDop, "
                   "IskDopVrijediDo) VALUES (?, ?, 'ANA', ?, ?, ?, ?, ?)",
                   {id, surname, mbo, convention, indicator, card, validTo});
    }
    // An insured visit of the patient: the diagnosis, then the other fields by name.
    qint64 insured(const QString& day, qint64 patient, const QString& dg, const reception::FieldValues& more = {})
    {
        // The surname is "P" followed by the patient id, which is why messages name patient 2 as
        // "ANA P2". The diagnosis is always given, even when empty or null.
        reception::FieldValues f{{"Datum", day}, {"ID", QString::number(patient)}, {"Prezime", "P" + QString::number(patient)},
                                 {"Ime", "ANA"}, {"Dg", dg}};
        // Extra fields are appended after the base fields, not merged. Callers pass only fields
        // the base list lacks.
        f.insert(f.end(), more.begin(), more.end());
        return visit(f);
    }
    // Orders of a day: travel orders, ambulance transports, aid certificates.
    void orders(const QString& isoDay, int travel, int transport, int certificates)
    {
        // Each call adds the given number of rows for one day. An ISO date is used here, unlike
        // the dd.MM.yy dates of visits.
        for (int i = 0; i < travel; ++i) pelko.exec("INSERT INTO PutniNalog (Sfp, Datum) VALUES (1, ?)", {isoDay});
        for (int i = 0; i < transport; ++i)
            pelko.exec("INSERT INTO SanitPrijevoz (IDPac, Datum) VALUES (1, ?)", {isoDay});
        for (int i = 0; i < certificates; ++i)
            pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac, Datum) VALUES (1, ?)", {isoDay});
    }
    // Every argument is a db::Value, so a null code, date or quantity can be stored to drive the
    // group-procedure faults.
    void group(const db::Value& code, const db::Value& isoDay, const db::Value& quantity)
    {
        pelko.exec("INSERT INTO SkupniPostupci (DTP, Datum, Kolicina) VALUES (?, ?, ?)", {code, isoDay, quantity});
    }

    // Opens the main window only once. The answer and the optional Ok message are queued before
    // the menu is chosen, because the boxes they answer appear while chooseMenu runs.
    void run(const QString& answer, const QString& message = {})
    {
        if (!main) openMain();
        dialogs.input(answer, prompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, "mjizvport");
    }
    // The folder path ends in a slash, so a name can be appended directly. An empty name yields
    // the folder itself.
    QString archive(const QString& name = {}) const { return folder.file("Arhiva/HZZO/") + name; }
    // Hidden files are listed too, so a dot-file left behind by a failed write would show up.
    QStringList archived() const { return QDir(archive()).entryList(QDir::Files | QDir::Hidden); }

    // The month of the file worked out by hand.
    void fixtureMonth()
    {
        person(1, "HORVAT", "111111111");
        person(2, "KOVAC", "222222222");
        person(3, "BABIC", "333333333");
        person(4, "MARIC", "444444444");
        person(5, "JURIC", "555555555");
        // The convention patients have no MB. Their indicators "10" and "2" are the two cases the
        // 2 May and 8 May visits rely on.
        person(6, "NOVAK", "", "DE12345", "10");
        person(7, "KNEZ", "", "AT9876", "10");
        person(8, "VUKOVIC", "", "IT5555", "2");
        person(10, "PERIC", "101010101");
        // The exemption value shared by most visits of the month. It lets them pass the payment
        // check.
        const reception::FieldValues exempt{{"Oslobodjen", "55"}};
        // a is taken by value, so each call returns a fresh list and the shared exemption list
        // stays unchanged.
        auto with = [](reception::FieldValues a, const reception::FieldValues& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // 2 May: one code in two slots, a code outside DM###, a co-payment of 10, a
        // card of eight digits, a patient missing from the register and a convention
        // indicator that gives no record; travel orders, a transport, a certificate.
        insured("02.05.17", 1, "K02.1",
                with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}, {"D01", "DM020"}, {"Kd01", "2"}, {"D02", "DM010"},
                              {"Kd02", "3"}, {"D03", "X1234"}, {"Kd03", "1"}, {"Rp", "1"}, {"UpSKZ", "1"}}));
        // This visit has no exemption and no card. It passes only through the co-payment of 10
        // added on the same day just below.
        insured("02.05.17", 2, "K04",
                {{"D00", "DM030"}, {"Kd00", "1"}, {"D01", "DM040"}, {"Kd01", "1"}, {"D02", "DM060"}, {"Kd02", "1"},
                 {"Rp", "2"}, {"Rpc", "1"}});
        coPayment(2, "2017-05-02", 10.0, db::Value());
        insured("02.05.17", 3, "K05.2", {{"Dopunsko", "12345678"}, {"D00", "DM010"}, {"Kd00", "1"}, {"UpBol", "1"}});
        // Patient 9 has no row in the register.
        insured("02.05.17", 9, "K02", {{"Oslobodjen", "50"}, {"D00", "DM010"}, {"Kd00", "1"}});
        // Patient 8 carries convention indicator "2".
        insured("02.05.17", 8, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}}));
        // Adds two travel orders, one transport and one certificate on 2 May.
        orders("2017-05-02", 2, 1, 1);
        // 3 May: every counter empty. 4 May: orders without a visit.
        insured("03.05.17", 4, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}}));
        // These orders fall on a day with no visit, so that day's counts come from orders alone.
        orders("2017-05-04", 1, 1, 1);
        // 5 May: prosthetic visits with cards of 8 digits, 10, 13 and 16 characters,
        // and without a card.
        insured("05.05.17", 5, "K08.1",
                {{"Dopunsko", "87654321"}, {"D00", "DM510"}, {"Kd00", "1"}, {"D01", "DM010"}, {"Kd01", "1"},
                 {"Rp", "1"}});
        // The card has 10 characters. The next visits have 13 characters with letters, then 16
        // digits, then no card but an exemption.
        insured("05.05.17", 10, "K08", {{"Dopunsko", "1234567890"}, {"D00", "DM520"}, {"Kd00", "1"}});
        insured("05.05.17", 1, "K08", {{"Dopunsko", "ABC1234567890"}, {"D00", "DM530"}, {"Kd00", "1"}});
        insured("05.05.17", 2, "K08", {{"Dopunsko", "1234567890123456"}, {"D00", "DM540"}, {"Kd00", "1"}});
        insured("05.05.17", 3, "K08", with(exempt, {{"D00", "DM550"}, {"Kd00", "2"}}));
        // 8 May: a card of four characters, of 19 digits and of another length (the
        // insurer of the last co-payment row), two convention patients with one code,
        // and one patient with one code in two visits.
        insured("08.05.17", 4, "K02", {{"Dopunsko", "ABCD"}, {"D00", "DM010"}, {"Kd00", "1"}});
        insured("08.05.17", 5, "K02", {{"Dopunsko", "1234567890123456789"}, {"D00", "DM010"}, {"Kd00", "1"}});
        insured("08.05.17", 10, "K02", {{"Dopunsko", "ABC123456"}, {"D00", "DM010"}, {"Kd00", "1"}});
        // Patient 10 gets two co-payment rows on the same day with different SifraDZO values. Both
        // are inserted in one statement, so their order is fixed.
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, MB, SifraDZO, DopOs) VALUES "
                   "(10, '2017-05-08', '101010101', '11111111', 10), (10, '2017-05-08', '101010101', '22222222', 10)");
        coPayment(4, "2017-05-08", 10.0, db::Value());
        insured("08.05.17", 6, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}}));
        insured("08.05.17", 7, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}}));
        // Patient 4's second visit of 8 May repeats DM010 and adds DM020.
        insured("08.05.17", 4, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}, {"D01", "DM020"}, {"Kd01", "1"}}));
        // The last day with visits; a private visit and one of another month, neither
        // checked nor counted; co-payments of other months.
        insured("31.05.17", 1, "K02", with(exempt, {{"D00", "DM010"}, {"Kd00", "1"}}));
        // The private visit has no diagnosis. It would fail the check if it were checked.
        visit({{"Datum", "10.05.17"}, {"ID", "1"}, {"Privatni", -1}, {"D00", "DM010"}, {"Kd00", "1"}});
        visit({{"Datum", "30.04.17"}, {"ID", "1"}, {"D00", "DM010"}, {"Kd00", "1"}});
        // These co-payments fall on 28 April and 1 June, outside May.
        coPayment(1, "2017-04-28", 10.0, db::Value());
        coPayment(1, "2017-06-01", 10.0, 10.0);
        // Group procedures, one of another month and one of 2016.
        group("DM101", "2017-05-20", 3);
        group("DM102", "2017-05-06", 1);
        group("DM103", "2017-06-01", 1);
        group("DM104", "2016-05-03", 1);
    }
};

TEST_F(PortalReport, TheFileOfAMonthEqualsTheFileWorkedOutByHand)
{
    fixtureMonth();
    // Before the first run the archive folder does not exist.
    ASSERT_FALSE(QDir(archive()).exists());
    run("052017");
    expectGoldenBytes(fileBytes(archive(fileName)), "mjizvport_052017.unl");
    // A first run leaves exactly one file and no stamped copy.
    EXPECT_EQ(archived(), QStringList{fileName});

    // With the holder's file, its second line is the declarant of the header.
    folder.write("Nositeljordinacijeizjava.txt", codec::toWin1250(u"dr. Željka Čačić\r\n1112223\r\n"));
    // Each rerun moves the clock on by a second. That gives the file being replaced its own stamp
    // instead of a "-2" suffix.
    pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 0, 5)));
    run("052017");
    const QByteArray bytes = fileBytes(archive(fileName));
    // The holder's second line, 1112223, takes the fourth header field. The doctor's code 7654321
    // still appears further on.
    EXPECT_TRUE(bytes.startsWith("00:123456789:1050000:1112223:051:01.05.2017::::::10.06.2017:7654321:2:2:\r\n"));
    // A holder's file of one line falls back to the doctor's code.
    folder.write("Nositeljordinacijeizjava.txt", "samo ime\r\n");
    pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 0, 6)));
    run("052017");
    // With only one line in the holder's file, the fourth field falls back to the doctor's code.
    EXPECT_TRUE(fileBytes(archive(fileName)).startsWith("00:123456789:1050000:7654321:051:"));
}

TEST_F(PortalReport, TheMonthBox)
{
    person(1, "HORVAT", "111111111");
    insured("03.05.17", 1, "K02", {{"Oslobodjen", "55"}});
    // An empty answer only shows the box; it is used to read the box's title and offered text.
    run("");
    EXPECT_EQ(dialogs.shown().back().title, "Upišite mjesec!");
    // 10 June 2017 less 20 days is 21 May, so the offered month is 052017.
    EXPECT_EQ(dialogs.shown().back().defaultText, "052017");  // 20 days back
    // Each of these fails the format: a dot, five characters, seven characters, and a space.
    for (const char* bad : {"5.2017", "05201", "0520177", "05 017"}) run(bad, badMonth);
    // Month 13, month 00 and May 2016 pass the format but find no visits.
    for (const char* none : {"132017", "052016", "002017"}) run(none, noVisits);
    // A refused month creates no archive folder and opens no portal window.
    EXPECT_FALSE(QDir(archive()).exists());
    EXPECT_EQ(ui::loadedWindow<portal::razmjenaportal>(), nullptr);
}

TEST_F(PortalReport, TheCheckStopsAtTheFirstFailingVisitAndShowsIt)
{
    person(1, "HORVAT", "111111111");
    const qint64 good = insured("02.05.17", 1, "K02", {{"Oslobodjen", "55"}});
    const qint64 br = insured("04.05.17", 1, "K02");
    // A passing visit after the failing one shows that the check stops at the first failure.
    insured("05.05.17", 1, "K02", {{"Oslobodjen", "55"}});
    const QString named = QString("ANA P1 u posjeti broj %1 od 04.05.17").arg(br);
    const QString noCoPayment = "Pacijent " + named +
                                ", nije oslobođen sudjelovanja, nije upisan broj dopunskog niti je evidentiran u "
                                "plaćanju sudjelovanja! Molim ispravite!";
    // The same-day co-payment is 5, not 10. The co-payment of 10 is on another day. Neither lets
    // the visit pass.
    coPayment(1, "2017-05-04", 5.0, db::Value());  // not 10
    coPayment(1, "2017-05-03", 10.0, db::Value());  // another day
    const struct {
        reception::FieldValues fields;
        QString message;
    } cases[] = {
        {{{"Dg", db::Value()}}, "Pacijentu " + named + ", nije upisana dg. Molim ispravite!"},
        {{{"Dg", "K0"}}, "Pacijentu " + named + " je upisana neispravna dg. Molim ispravite!"},
        {{{"Dg", "K02.12"}}, "Pacijentu " + named + " je upisana neispravna dg. Molim ispravite!"},
        {{}, noCoPayment},
        {{{"Oslobodjen", "5"}}, noCoPayment},
        {{{"Dopunsko", "123"}}, noCoPayment},
        {{{"Dopunsko", "ABCD"}}, {}},  // four characters pass here
        {{{"Oslobodjen", "01"}}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        // Each case starts from a diagnosis of K02 with neither exemption nor card. Only its own
        // fields are then written.
        reception::writeVisitFields(pelko, br, {{"Dg", "K02"}, {"Oslobodjen", db::Value()}, {"Dopunsko", db::Value()}});
        reception::writeVisitFields(pelko, br, k.fields);
        if (!main) openMain();
        // The cursor is put on the passing visit, so the check at 531 proves the run moved it to
        // the failing one.
        main->data()->findFirst("Br = ?", {good});
        run("052017", k.message);
        EXPECT_EQ(QFile::exists(archive(fileName)), k.message.isEmpty());
        if (!k.message.isEmpty()) EXPECT_EQ(main->currentBr(), br);
        // Removing the file keeps the next case's existence check tied to its own run.
        QFile::remove(archive(fileName));
    }
}

TEST_F(PortalReport, ACardValidInTheRegisterIsSavedIntoTheVisit)
{
    // The card is valid until 4 May, the day of the visit. It still counts on that last day.
    person(1, "HORVAT", "111111111", {}, {}, "11223344", "2017-05-04");
    person(2, "KOVAC", "222222222", {}, {}, "1234567", "2018-01-01");  // seven characters are too few
    // This card expired on 3 May, one day before the visit.
    person(3, "BABIC", "333333333", {}, {}, "55667788", "2017-05-03");  // no longer valid
    const qint64 first = insured("04.05.17", 1, "K02", {{"D00", "DM010"}, {"Kd00", "1"}});
    const qint64 second = insured("04.05.17", 2, "K02");
    const qint64 third = insured("04.05.17", 3, "K02");
    run("052017", QString("Pacijent ANA P2 u posjeti broj %1 od 04.05.17, nije oslobođen sudjelovanja, nije upisan "
                          "broj dopunskog niti je evidentiran u plaćanju sudjelovanja! Molim ispravite!")
                      .arg(second));
    EXPECT_EQ(main->currentBr(), second);
    // The first visit received the register's card even though the run stopped at the second
    // visit.
    EXPECT_EQ(pelko.scalar("SELECT Dopunsko FROM Pelko WHERE Br = ?", {first}).toString(), "11223344");
    // No file is written when any visit fails.
    EXPECT_FALSE(QFile::exists(archive(fileName)));

    // The register corrected: the first visit passes by its saved card.
    pelko.exec("UPDATE Popis SET BrojIskDop = '11223344', IskDopVrijediDo = NULL WHERE ID = 1");
    // The second patient's card now has eight digits, which is enough to be copied in.
    pelko.exec("UPDATE Popis SET BrojIskDop = '12345678' WHERE ID = 2");
    run("052017", QString("Pacijent ANA P3 u posjeti broj %1 od 04.05.17, nije oslobođen sudjelovanja, nije upisan "
                          "broj dopunskog niti je evidentiran u plaćanju sudjelovanja! Molim ispravite!")
                      .arg(third));
    EXPECT_EQ(pelko.scalar("SELECT Dopunsko FROM Pelko WHERE Br = ?", {second}).toString(), "12345678");
    pelko.exec("UPDATE Pelko SET Oslobodjen = '55' WHERE Br = ?", {third});
    run("052017");
    // The record carries the card that was copied into the visit.
    EXPECT_TRUE(fileBytes(archive(fileName))
                    .contains("08:04.05.2017:111111111:::K02:DM010:1::0.00:11223344:0:0:03580261:\r\n"));
}

TEST_F(PortalReport, WhatWouldShiftOrLoseARecordWritesNoFile)
{
    person(1, "HORVAT", "111111111");
    person(2, "NOVAK", "", "DE12345", "10");
    const qint64 br = insured("04.05.17", 1, "K02", {{"Oslobodjen", "55"}, {"D00", "DM010"}, {"Kd00", "1"}});
    // A January visit outside the month marks where the cursor rests. It stays there for
    // group-procedure faults.
    const qint64 other = visit({{"Datum", "01.01.17"}});
    const QString named = QString("Posjeta broj %1 od 04.05.17").arg(br);
    // Builds the message for a field holding a colon or a line break.
    auto shifts = [&](const char* field) {
        return named + ": polje \"" + field +
               "\" sadrži dvotočku ili prijelom retka, koje izvješće za portal ne smije sadržavati. Molim ispravite!";
    };
    auto change = [&](const QString& sets) { pelko.exec("UPDATE Pelko SET " + sets + " WHERE Br = ?", {br}); };
    // The message names the group row by number, which the reset at 602-604 keeps at 1.
    const QString groupFault = "Skupni postupak broj 1 nema upisanu šifru, datum ili količinu. Molim ispravite!";
    const struct {
        std::function<void()> change;
        QString message;
        bool showsVisit;
    } cases[] = {
        {[&] { change("Kd00 = '1:2'"); }, shifts("količina"), true},
        {[&] { change("Kd00 = NULL"); }, named + ": postupak DM010 nema upisanu količinu. Molim ispravite!", true},
        {[&] { change("Kd00 = ' '"); }, named + ": postupak DM010 nema upisanu količinu. Molim ispravite!", true},
        {[&] { change("Oslobodjen = NULL, Dopunsko = '1234\r\n5678'"); }, shifts("broj dopunskog"), true},
        {[&] {
             // The visit is moved to the convention patient, whose number is then given a colon.
             change("ID = '2'");
             pelko.exec("UPDATE Popis SET BrojKonvencije = 'DE:12345' WHERE ID = 2");
         },
         shifts("broj konvencije"), true},
        {[&] { change("D00 = NULL, D01 = 'DM010', Kd01 = '1'"); },
         named + ": upisani su postupci, a prvo mjesto postupka je prazno. Molim ispravite!", true},
        {[&] { change("Datum = 'x4.05.17'"); },
         QString("Posjeta broj %1 od x4.05.17: datum posjete ne počinje danom od 01 do 31. Molim ispravite!").arg(br),
         true},
        {[&] { group("", "2017-05-09", 1); }, groupFault, false},
        {[&] { group("DM101", "2017-05-09", db::Value()); }, groupFault, false},
        {[&] { group("DM101", db::Value(), 1); }, QString(), false},  // no date: not of the month
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        // SQLite keeps sqlite_sequence only when some table uses AUTOINCREMENT. Clearing its row
        // makes the next group row number 1 again.
        pelko.exec("DELETE FROM SkupniPostupci");
        if (!pelko.scalar("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'").isNull())
            pelko.exec("DELETE FROM sqlite_sequence WHERE name = 'SkupniPostupci'");
        // The visit is put back in its passing state before each case changes one thing.
        pelko.exec("UPDATE Pelko SET Datum = '04.05.17', ID = '1', Oslobodjen = '55', Dopunsko = NULL, D00 = 'DM010', "
                   "Kd00 = '1', D01 = NULL, Kd01 = NULL WHERE Br = ?",
                   {br});
        pelko.exec("UPDATE Popis SET BrojKonvencije = 'DE12345' WHERE ID = 2");
        QFile::remove(archive(fileName));
        if (!main) openMain();
        // The cursor is placed on the January visit. showsVisit then tells whether the run moved
        // it.
        main->data()->findFirst("Br = ?", {other});
        // A row with no date is not taken as part of May, so that last case writes the file.
        k.change();
        run("052017", k.message);
        EXPECT_EQ(QFile::exists(archive(fileName)), k.message.isEmpty());
        EXPECT_EQ(main->currentBr(), k.showsVisit ? br : other);
    }
}

TEST_F(PortalReport, EveryVisitIsCheckedPastAFaultOfTheRecords)
{
    person(1, "HORVAT", "111111111");
    person(2, "KOVAC", "222222222", {}, {}, "11223344", "2017-12-31");
    // The first visit's procedure lacks its quantity; the visits after it are read on.
    const qint64 noQuantity = insured("04.05.17", 1, "K02", {{"Oslobodjen", "55"}, {"D00", "DM010"}});
    const qint64 takesCard = insured("05.05.17", 2, "K02");
    const qint64 unpaid = insured("06.05.17", 1, "K02");
    const qint64 badDay = insured("07.05.17", 1, "K02", {{"Oslobodjen", "55"}});
    // The unpaid visit of 6 May is reported, not the earlier missing quantity. The card was still
    // copied into the visit of 5 May.
    run("052017", QString("Pacijent ANA P1 u posjeti broj %1 od 06.05.17, nije oslobođen sudjelovanja, nije upisan "
                          "broj dopunskog niti je evidentiran u plaćanju sudjelovanja! Molim ispravite!")
                      .arg(unpaid));
    EXPECT_EQ(main->currentBr(), unpaid);
    EXPECT_EQ(pelko.scalar("SELECT Dopunsko FROM Pelko WHERE Br = ?", {takesCard}).toString(), "11223344");

    // With every visit passing, a later visit's date outranks the earlier procedure.
    pelko.exec("UPDATE Pelko SET Oslobodjen = '55' WHERE Br = ?", {unpaid});
    pelko.exec("UPDATE Pelko SET Datum = 'x7.05.17' WHERE Br = ?", {badDay});
    // With every visit passing, the bad date of 7 May is reported before the missing quantity of 4
    // May.
    run("052017",
        QString("Posjeta broj %1 od x7.05.17: datum posjete ne počinje danom od 01 do 31. Molim ispravite!").arg(badDay));
    EXPECT_EQ(main->currentBr(), badDay);
    pelko.exec("UPDATE Pelko SET Datum = '07.05.17' WHERE Br = ?", {badDay});
    // Only once the date is repaired does the quantity fault surface.
    run("052017",
        QString("Posjeta broj %1 od 04.05.17: postupak DM010 nema upisanu količinu. Molim ispravite!").arg(noQuantity));
    EXPECT_EQ(main->currentBr(), noQuantity);
    EXPECT_FALSE(QFile::exists(archive(fileName)));
}

TEST_F(PortalReport, AnOlderFileIsKeptUnderItsStampAndNeverOverwritten)
{
    person(1, "HORVAT", "111111111");
    const qint64 br = insured("04.05.17", 1, "K02", {{"Oslobodjen", "55"}, {"D00", "DM010"}, {"Kd00", "1"}});
    pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 30, 15)));
    // The clock is fixed at 09:30:15 so the stamp can be predicted.
    run("052017");
    const QByteArray first = fileBytes(archive(fileName));
    reception::writeVisitFields(pelko, br, {{"Kd00", "2"}});
    // The second run keeps the first file under the month plus the clock: 10.06.17 09:30:15 gives
    // 100617093015.
    run("052017");
    const QByteArray second = fileBytes(archive(fileName));
    reception::writeVisitFields(pelko, br, {{"Kd00", "3"}});
    // A third run in the same second adds "-2" rather than overwrite the stamped file.
    run("052017");  // in the same second
    EXPECT_EQ(archived(), (QStringList{fileName, "123456789_mjizv_052017100617093015-2.unl",
                                       "123456789_mjizv_052017100617093015.unl"}));
    EXPECT_EQ(fileBytes(archive("123456789_mjizv_052017100617093015.unl")), first);
    EXPECT_EQ(fileBytes(archive("123456789_mjizv_052017100617093015-2.unl")), second);
    EXPECT_TRUE(fileBytes(archive(fileName)).contains(":DM010:3:"));

    // A full disk: the file may grow to no more than 4 bytes.
    reception::writeVisitFields(pelko, br, {{"Kd00", "4"}});
    // A new minute gives a stamp that differs from the earlier ones.
    pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 31)));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4;
    // SIGXFSZ is ignored, so passing the 4-byte limit fails the write instead of ending the
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    if (!main) openMain();
    dialogs.input("052017", prompt);
    // This Ok answer carries no expected text. The message is checked afterwards instead.
    dialogs.message();
    chooseMenu(main, "mjizvport");
    // The limit and the handler are restored before any assertion or later write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(dialogs.messages().back().startsWith("Izvješće za portal nije zapisano. Fajl " + fileName +
                                                     " se ne može zapisati"))
        << qPrintable(dialogs.messages().back());
    // A failed write leaves the previous file whole.
    EXPECT_TRUE(fileBytes(archive(fileName)).contains(":DM010:3:"));
    // No temporary dot-file survives the failed write.
    for (const QString& name : archived()) EXPECT_FALSE(name.startsWith('.')) << qPrintable(name);
}

// The name and the header carry the practice's, the office's and the doctor's codes:
// without them nothing is written or handed to the portal, and each missing one is named.
TEST_F(PortalReport, MissingCodesOfThePracticeWriteNoFile)
{
    person(1, "HORVAT", "111111111");
    insured("04.05.17", 1, "K02", {{"Oslobodjen", "55"}, {"D00", "DM010"}, {"Kd00", "1"}});
    auto& pd = core::state().practiceData;
    pd[core::PracticeData::PracticeCode] = QString();
    // A blank office code counts as missing, just like an empty one.
    pd[core::PracticeData::OfficeCode] = QString("  ");
    // Both missing codes are named in one message.
    run("052017", "Nije upisana šifra ordinacije (šifra ustanove).\nNije upisana šifra područnog ureda HZZO-a."
                  "\nUpišite ih u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za HZZO nije napravljen.");
    pd[core::PracticeData::PracticeCode] = QString("123456789");
    pd[core::PracticeData::OfficeCode] = QString("051");
    pd[core::PracticeData::DoctorCode] = QString();
    run("052017", "Nije upisana šifra liječnika.\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za HZZO nije "
                  "napravljen.");
    // The folder may exist, but it must stay empty.
    EXPECT_FALSE(QDir(archive()).exists() && !archived().isEmpty());
    EXPECT_EQ(ui::loadedWindow<portal::razmjenaportal>(), nullptr);
}

TEST_F(PortalReport, TheFileIsHandedToThePortalWindow)
{
    // The clipboard replacement lets the test read the path that the hand-over copies.
    testsupport::MemoryClipboard clipboard;
    person(1, "HORVAT", "111111111");
    insured("04.05.17", 1, "K02", {{"Oslobodjen", "55"}, {"D00", "DM010"}, {"Kd00", "1"}});
    // Before the file is made, the reminder for the previous month is listed first.
    EXPECT_EQ(reception::monthStartReminders(QDate(2017, 6, 5), "123456789", true).first(),
              "Molim pošaljite mjesečno izvješće za prethodni mjesec na portal!");
    run("052017");
    auto* portalWindow = ui::loadedWindow<portal::razmjenaportal>();
    ASSERT_NE(portalWindow, nullptr);
    EXPECT_TRUE(portalWindow->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 0)->text(), fileName);
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 1)->text(), archive());
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label2", 2)->text(), "Izvješće za portal");
    EXPECT_EQ(portalWindow->gdrp(), 1);
    // The clipboard holds the full path of the new file.
    EXPECT_EQ(clipboard.text(), archive(fileName));
    // Command4 closes the portal window, while the main window stays visible.
    testsupport::press(portalWindow, "Command4");
    EXPECT_FALSE(portalWindow->isVisible());
    EXPECT_TRUE(main->isVisible());
    // The reminder of the next month no longer asks for this one.
    for (const QString& r : reception::monthStartReminders(QDate(2017, 6, 5), "123456789", true))
        EXPECT_NE(r, "Molim pošaljite mjesečno izvješće za prethodni mjesec na portal!");
}

}  // namespace
}  // namespace reportstest
