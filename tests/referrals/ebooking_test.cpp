// The national e-booking: the address handed to the browser, the checks before it,
// the e-referral a booking needs, and the log of opened addresses.
#include "referrals/booking.h"
#include "referrals/ebooking.h"
#include "referrals/enarucivanje.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

using referrals::EBookingFields;

// A complete set of fields for the address tests. The street keeps the trailing space that
// splitStreet leaves, and the phones are in the forms the address must rewrite.
EBookingFields sample()
{
    EBookingFields f;
    f.surname = "HORVAT";
    f.firstName = "ANA";
    f.birth = "04.05.1970";
    f.mbo = "123456789";
    f.sex = "z";
    f.postalCode = "10000";
    f.doctorMbo = "987654321";
    f.place = "Zagreb";
    f.street = "Ilica ";
    f.houseNumber = "12";
    f.practiceCode = "123456789";
    f.phone = "11234567";
    f.diagnosis = "K02.1";
    f.practicePhone = "01/2345-678";
    f.officeCode = "100";
    return f;
}

const QString base = "https://booking.example:32859/narucivanje";

// The baseline case: with no procedure the path is preglednarudzbi with empty regija and kzn, and
// the landline gains +385. The practice phone loses its separators and leading 0, so 01/2345-678
// becomes %2B38512345678.
TEST(EBookingAddress, TheAddressOfEachCase)
{
    const QDate today(2017, 6, 1);
    EXPECT_EQ(referrals::eBookingAddress(base, sample(), today),
              base + "/preglednarudzbi?regija=&kzn=&p_mbo=123456789&p_ime=ANA&p_prezime=HORVAT&p_spol=z&trazenidatum="
                     "&mbzdr=987654321&p_datumrodjenja=04.05.1970&p_postanski_br=10000&p_naziv_mjesta=Zagreb"
                     "&p_ulica=Ilica%20&p_kbr=12&p_tel_fiksni=%2B38511234567&p_tel_ordinacija=%2B38512345678"
                     "&mkb10=K02.1&uputnica_id=&uputnica_tip=&ordinacija_sifra=123456789");
    struct Case {
        const char* name;
        std::function<void(EBookingFields&)> change;
        QString expected;  // a part of the address
    };
    // A four-digit procedure chooses the booking path with region and code filled; a three-digit
    // one keeps the review path with kzn empty. A two-digit year becomes 20yy unless that day lies
    // after today, in which case it becomes 19yy: 05.03.17 gives 2017 but 05.07.17 gives 1917. Six
    // practice-phone digits take an area code chosen by the office code, and office 114 leaves the
    // phone empty.
    const std::vector<Case> cases = {
        {"a booking", [](EBookingFields& f) { f.procedure = "1002"; f.region = "082"; f.referralId = "U1"; f.referralType = "A1"; },
         "/narucivanje?regija=082&kzn=1002&"},
        {"a code of three digits is a review", [](EBookingFields& f) { f.procedure = "100"; }, "/preglednarudzbi?regija=&kzn=&"},
        {"the referral", [](EBookingFields& f) { f.referralId = "U1"; f.referralType = "A1"; }, "&uputnica_id=U1&uputnica_tip=A1&"},
        {"two-digit year of this century", [](EBookingFields& f) { f.birth = "05.03.16"; }, "&p_datumrodjenja=05.03.2016&"},
        {"two-digit year after today", [](EBookingFields& f) { f.birth = "05.03.17"; }, "&p_datumrodjenja=05.03.2017&"},
        {"two-digit year later this year", [](EBookingFields& f) { f.birth = "05.07.17"; }, "&p_datumrodjenja=05.07.1917&"},
        {"a wished date", [](EBookingFields& f) { f.wishedDate = "15.06.17"; }, "&trazenidatum=15.06.2017&"},
        {"a mobile phone", [](EBookingFields& f) { f.phone = "912345678"; }, "&p_tel_mobilni=%2B385912345678&"},
        {"a ten-digit practice phone", [](EBookingFields& f) { f.practicePhone = "091 123 4567"; }, "&p_tel_ordinacija=%2B385911234567&"},
        {"six digits in Zadar", [](EBookingFields& f) { f.practicePhone = "123456"; }, "&p_tel_ordinacija=%2B38523123456&"},
        {"six digits in an office without prefix", [](EBookingFields& f) { f.practicePhone = "123456"; f.officeCode = "114"; }, "&p_tel_ordinacija=&"},
        {"Croatian letters and an apostrophe", [](EBookingFields& f) { f.surname = "ĐURIĆ D'ŠIMA"; },
         "&p_prezime=%C4%90URI%C4%86%20D%27%C5%A0IMA&"},
        {"signs outside letters", [](EBookingFields& f) { f.place = "a[b]^`\\c@"; }, "&p_naziv_mjesta=a%5Bb%5D%5E%60%5Cc%40&"},
    };
    for (const Case& c : cases) {
        EBookingFields f = sample();
        c.change(f);
        const QString address = referrals::eBookingAddress(base, f, today);
        EXPECT_TRUE(address.contains(c.expected)) << c.name << ": " << qPrintable(address);
        // Every character of every address is ASCII, so other letters go out as percent-encoded
        // UTF-8 bytes, as in the Đ, Ć and Š case.
        for (QChar ch : address) EXPECT_LT(ch.unicode(), 128) << c.name;
    }
    // The register's one address text split into street and number.
    EXPECT_EQ(referrals::splitStreet("Ilica 12"), (std::pair<QString, QString>{"Ilica ", "12"}));
    EXPECT_EQ(referrals::splitStreet("Put"), (std::pair<QString, QString>{"Put", "0"}));
    EXPECT_EQ(referrals::splitStreet("Vukovarska ulica"), (std::pair<QString, QString>{"Vukovarska ulica", "0"}));
    EXPECT_EQ(referrals::splitStreet("Savska 144a"), (std::pair<QString, QString>{"Savska ", "144a"}));
}

// Each test starts from a pinned clock and a reset shared state, filled so that every check
// passes, with the VPN flag on. The settings file names both hosts, and installBooking runs after
// it is written.
class EBooking : public ::testing::Test {
public:
    EBooking()
    {
        pclock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 11, 12)));
        core::resetState();
        auto& p = core::state().patientData;
        p[core::PatientData::Surname] = "HORVAT";
        p[core::PatientData::FirstName] = "ANA";
        p[core::PatientData::BirthDate] = "1970-05-04";
        p[core::PatientData::Mbo] = "123456789";
        p[core::PatientData::Sex] = "Ž";
        p[core::PatientData::PostalCode] = "10000";
        p[core::PatientData::City] = "Zagreb";
        p[core::PatientData::Street] = "Ilica 12";
        p[core::PatientData::Landline] = "11234567";
        auto& o = core::state().practiceData;
        o[core::PracticeData::DoctorMbo] = "987654321";
        o[core::PracticeData::PracticeCode] = "123456789";
        o[core::PracticeData::Telephone] = "01/2345-678";
        o[core::PracticeData::OfficeCode] = "100";
        core::state().anyConnectPresent = true;
        // The tests expect addresses from these hosts to carry port 32859, with https for the live
        // host and http for the test host.
        folder.write("Postavke.ini", "[Poveznice]\nENarucivanje=booking.example\nENarucivanjeTest=test.example\n");
        referrals::installBooking();
    }
    ~EBooking() override
    {
        // Windows are destroyed before the state they read is reset.
        ui::destroyAllWindows();
        core::resetState();
        pclock::reset();
    }
    referrals::enarucivanje* open()
    {
        // The window is looked up by name on each call, and the diagnosis is typed in lower case;
        // the address later carries it as K02.1.
        w = static_cast<referrals::enarucivanje*>(ui::windowByName("enarucivanje"));
        w->showWindow();
        testsupport::typeInto(w, "Text1(1)", "k02.1");
        return w;
    }
    // Typing into Text2 picks the procedure, which the booking tests confirm by reading 1002 from
    // Label2(7).
    void chooseOralSurgery() { testsupport::typeInto(w, "Text2", "Oralna"); }
    QString label(int i) { return w->ctl<QLabel>("Label2", i)->text(); }
    // An e-referral of the patient for oral surgery, sent and answered as given.
    void referral(int id, const QDate& issued, const char* requestId, const char* ack)
    {
        // Always a type A1 referral for activity 1100000 and this patient. A null requestId leaves
        // RequestId NULL (not sent). A null ack writes no StatusPoruka row, while an empty ack
        // writes one with a NULL code.
        kovra.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, DatumIzdavanja, "
                   "IdentifikacijskiBroj, MedicinskaDjelatnostUpucivanja) VALUES (?, ?, 'A1', ?, '123456789', '1100000')",
                   {id, QString("UP%1").arg(id), QDateTime(issued, QTime(9, 0))});
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, RequestId) VALUES (?, "
                   "'SKZZIBOLUputnica2', ?, ?)",
                   {id + 1000, id, requestId ? db::Value(requestId) : db::Value()});
        if (ack) kovra.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, ?)",
                            {requestId, *ack ? db::Value(ack) : db::Value()});
    }
    QString log()
    {
        // Reads the whole log as UTF-8, or returns an empty text when the file does not exist.
        QFile f(folder.file("Enarucivanja.pel"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    db::Database kovra{"kovradb.mdb"};
    // Stays null until open() has run.
    referrals::enarucivanje* w = nullptr;
};

TEST_F(EBooking, TheFieldsAndAReviewThroughTheWindow)
{
    open();
    // The labels show the state reformatted: the ISO birth date as dotted day.month.year, Ž as z,
    // and the street split the way splitStreet splits it.
    EXPECT_EQ(label(0), "HORVAT");
    EXPECT_EQ(label(2), "04.05.1970");
    EXPECT_EQ(label(4), "z");
    EXPECT_EQ(label(10), "Ilica ");
    EXPECT_EQ(label(11), "12");
    EXPECT_EQ(label(13), "11234567");
    // Six typed digits are dotted in the box and sent with a four-digit year.
    testsupport::typeInto(w, "Text1(2)", "150127");
    EXPECT_EQ(w->ctl<QLineEdit>("Text1", 2)->text(), "15.01.27");
    // The confirmation names the review and the patient; OK lets the single launch go ahead.
    dialogs.message(ui::Answer::Ok, "Izabrali ste:\r\npregled ili brisanje već postojećih narudžbi za pacijenta "
                                    "\r\nANA HORVAT\r\n\r\nŽelite li nastaviti?");
    testsupport::press(w, "Command1(0)");
    ASSERT_EQ(launcher.calls().size(), 1u);
    const QString address = launcher.last().target;
    EXPECT_TRUE(address.startsWith("https://booking.example:32859/narucivanje/preglednarudzbi?regija=&kzn=&"));
    EXPECT_TRUE(address.contains("&trazenidatum=15.01.2027&") && address.contains("&mkb10=K02.1&"));
    // The log line is the pinned clock as twelve digits (two each, year to second), a space, the
    // address without scheme, host and port, and CRLF.
    EXPECT_EQ(log(), "261212101112 " + address.mid(QString("https://booking.example:32859/").size()) + "\r\n");
    EXPECT_TRUE(log().startsWith("261212101112 narucivanje/preglednarudzbi?"));

    // Back empties the patient's fields and keeps the region; the main window is absent here.
    w->ctl<QListWidget>("List1")->setCurrentRow(14);
    // The click puts the region code into Label2(6). After Escape, that label keeps the code while
    // the patient labels and the diagnosis box are emptied.
    testsupport::clickListEntry(w, "List1", "082 Splitsko-dalmatinska županija");
    EXPECT_EQ(label(6), "082");
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(label(0), "");
    EXPECT_EQ(label(6), "082");
    EXPECT_EQ(w->ctl<QLineEdit>("Text1", 1)->text(), "");
}

// Each check spoils one value, presses the live button and expects a message starting with the
// given text and no launch. The state is restored before the next check.
TEST_F(EBooking, EachCheckStopsWithItsMessage)
{
    struct Check {
        std::function<void(EBooking&)> spoil;
        const char* message;  // start of the message
    };
    const std::vector<Check> checks = {
        {[](EBooking&) { core::state().anyConnectPresent = false; }, "Na ovom računalu nije pokrenut VPN client"},
        {[](EBooking&) { core::state().patientData[core::PatientData::Mbo] = "12345678"; }, "Neispravan matični broj pacijenta!"},
        {[](EBooking&) { core::state().practiceData[core::PracticeData::DoctorMbo] = "98765"; }, "Neispravan matični broj doktora!"},
        {[](EBooking&) { core::state().patientData[core::PatientData::Surname] = ""; }, "Nije upisano prezime pacijenta!"},
        {[](EBooking&) { core::state().patientData[core::PatientData::FirstName] = ""; }, "Nije upisano ime pacijenta!"},
        {[](EBooking&) { core::state().patientData[core::PatientData::BirthDate] = ""; }, "Neispravan datum rođenja pacijenta!"},
        {[](EBooking& t) { testsupport::typeInto(t.w, "Text1(1)", ""); }, "Molim upišite dijagnozu!"},
        {[](EBooking& t) { testsupport::typeInto(t.w, "Text1(1)", "K02.12"); }, "Neispravna MKB dg.!"},
        {[](EBooking& t) { testsupport::typeInto(t.w, "Text1(2)", "1.1.27"); }, "Neispravan datum naručivanja!"},
        {[](EBooking&) { core::state().patientData[core::PatientData::PostalCode] = "1000"; }, "Neispravan poštanski broj."},
        {[](EBooking&) { core::state().patientData[core::PatientData::City] = ""; }, "Molim u općim podacima pacijenta upišite mjesto"},
        {[](EBooking&) { core::state().patientData[core::PatientData::Landline] = "1234567"; }, "Molim u općim podacima pacijenta upišite ispravan"},
        {[](EBooking&) { core::state().patientData[core::PatientData::Landline] = "01234567"; }, "Neispravno upisan fiksni ili mobilni"},
        {[](EBooking&) { core::state().practiceData[core::PracticeData::Telephone] = db::Value(); }, "Nije upisan telefon ordinacije"},
        {[](EBooking&) { core::state().practiceData[core::PracticeData::Telephone] = "12345"; }, "Neispravno upisan telefon ordinacije u općim"},
        {[](EBooking&) { core::state().practiceData[core::PracticeData::Telephone] = "1-2-3-4"; }, "Neispravno upisan telefon ordinacije! Molim"},
    };
    for (const Check& c : checks) {
        EBooking* self = this;
        auto& p = core::state().patientData;
        auto& o = core::state().practiceData;
        // Copies of both data sets and of the VPN flag, restored after each check so only one
        // value is wrong at a time.
        const auto keepP = p;
        const auto keepO = o;
        const bool keepVpn = core::state().anyConnectPresent;
        c.spoil(*self);
        open();
        if (std::string(c.message).rfind("Molim upišite", 0) == 0 || std::string(c.message).rfind("Neispravna MKB", 0) == 0 ||
            std::string(c.message).rfind("Neispravan datum nar", 0) == 0)
            c.spoil(*self);  // typed after the window filled its own
        // Scripts one dialog without a fixed text, so whatever message the check shows is taken
        // and read back below.
        dialogs.message();
        testsupport::press(w, "Command1(0)");
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().last().startsWith(QString::fromUtf8(c.message)))
            << c.message << " / " << qPrintable(dialogs.messages().last());
        EXPECT_TRUE(launcher.empty());
        // back() resets the window before the next check reopens it.
        w->back();
        p = keepP;
        o = keepO;
        core::state().anyConnectPresent = keepVpn;
    }
    // No check got far enough to write the log.
    EXPECT_EQ(log(), "");
}

TEST_F(EBooking, TheEReferralABookingNeeds)
{
    // messages lists what follows the confirmation; an empty list means no further dialog and one
    // launch.
    struct Case {
        const char* name;
        std::function<void(EBooking&)> setup;
        QStringList messages;  // after the confirmation; empty: the booking goes on
        bool opened;
    };
    // The same day as the pinned clock, so the issue-date ages are counted from it.
    const QDate today(2026, 12, 12);
    const std::vector<Case> cases = {
        {"none", [](EBooking&) {}, {"Ne postoji uputnica koja odgovara ovoj narudžbi.\r\nNe možete naručivati bez izdane uputnice!"}, false},
        {"accepted, 50 days old", [&](EBooking& t) { t.referral(1, today.addDays(-50), "R1", "Accepted"); }, {}, true},
        {"not sent", [&](EBooking& t) { t.referral(1, today, nullptr, nullptr); },
         {"Uputnica nije poslana na Cezih, ne možete naručiti pacijenta!", "Uputnica nije poslana kao e-uputnica - ne možete naručivati!"}, false},
        {"no acknowledgement", [&](EBooking& t) { t.referral(1, today, "R1", nullptr); },
         {"Uputnica nije poslana kao e-uputnica - ne možete naručivati!"}, false},
        {"an empty acknowledgement", [&](EBooking& t) { t.referral(1, today, "R1", ""); },
         {"Uputnica nije zaprimljena na Cezih - ne možete e-naručivati!"}, false},
        {"the newest refused, an older accepted",
         [&](EBooking& t) { t.referral(1, today.addDays(-5), "R1", "Accepted"); t.referral(2, today, "R2", "Rejected"); },
         {"Uputnica nije zaprimljena na Cezih - ne možete e-naručivati!"}, false},
        {"cancelled", [&](EBooking& t) {
             t.referral(1, today, "R1", "Accepted");
             t.kovra.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (9, 'R1')");
         }, {"Uputnica je stornirana - ne možete e-naručivati!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four tables are emptied so each case sees only the rows its setup adds.
        kovra.exec("DELETE FROM SKZZIBOLUputnica2");
        kovra.exec("DELETE FROM PorukeZaSlanje");
        kovra.exec("DELETE FROM StatusPoruka");
        kovra.exec("DELETE FROM Storno");
        c.setup(*this);
        open();
        chooseOralSurgery();
        // The review in the first window test opened with no referral at all, so each case books
        // with a procedure to reach the referral checks.
        ASSERT_EQ(label(7), "1002");
        const size_t before = launcher.calls().size();
        // The confirmation comes first, then each expected message in order, all answered OK.
        dialogs.message(ui::Answer::Ok);  // the confirmation
        for (int i = 0; i < c.messages.size(); ++i) dialogs.message(ui::Answer::Ok, c.messages[i]);
        testsupport::press(w, "Command1(0)");
        // Only cases marked opened launch anything. The accepted case carries UP1 and type A1,
        // while a newer refusal blocks the booking even though an older referral was accepted.
        EXPECT_EQ(launcher.calls().size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_TRUE(launcher.last().target.contains("&kzn=1002&"));
            EXPECT_TRUE(launcher.last().target.contains("&uputnica_id=UP1&uputnica_tip=A1&"));
        }
        w->back();
    }

    // 51 days old: asked; Cancel ends, OK books.
    kovra.exec("DELETE FROM SKZZIBOLUputnica2");
    kovra.exec("DELETE FROM PorukeZaSlanje");
    kovra.exec("DELETE FROM StatusPoruka");
    kovra.exec("DELETE FROM Storno");
    // An accepted referral one day past the 50 that opened without asking.
    referral(1, today.addDays(-51), "R1", "Accepted");
    for (ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Ok}) {
        open();
        chooseOralSurgery();
        const size_t before = launcher.calls().size();
        dialogs.message(ui::Answer::Ok);
        dialogs.message(answer);
        testsupport::press(w, "Command1(0)");
        // The question after the confirmation carries this title; Cancel launches nothing and OK
        // launches once.
        EXPECT_EQ(dialogs.shown().back().title, "Provjera uputnice");
        EXPECT_EQ(launcher.calls().size(), before + (answer == ui::Answer::Ok ? 1 : 0));
        w->back();
    }
}

// Cancel at the confirmation launches nothing.
TEST_F(EBooking, CancelTheTestEndpointAndNoAddress)
{
    open();
    chooseOralSurgery();
    dialogs.message(ui::Answer::Cancel);  // the confirmation
    testsupport::press(w, "Command1(0)");
    EXPECT_TRUE(launcher.empty());

    // The test endpoint: no VPN and no e-referral needed, its own question, the values encoded.
    core::state().anyConnectPresent = false;
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Cancel, "Izabrali ste testnu okolinu - služi samo za vježbu!\r\nŽelite li nastaviti?");
    testsupport::press(w, "Command1(1)");
    EXPECT_TRUE(launcher.empty());
    // OK to both questions launches once, with kzn 1002 although no referral exists, over http to
    // the test host's /test path. The log is written as for the live host.
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok);
    testsupport::press(w, "Command1(1)");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_TRUE(launcher.last().target.startsWith("http://test.example:32859/test?regija=&kzn=1002&"));
    EXPECT_TRUE(launcher.last().target.contains("&p_ulica=Ilica%20&"));
    EXPECT_TRUE(log().startsWith("261212101112 test?regija="));

    // No address set: told, nothing opened or logged.
    folder.write("Postavke.ini", "");
    dialogs.message();
    testsupport::press(w, "Command1(1)");
    EXPECT_TRUE(dialogs.messages().last().startsWith("Adresa E-naručivanja nije upisana"));
    EXPECT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(log().count("\r\n"), 1);
}

}  // namespace

#include "referrals/skzuputnfixture.h"

namespace {

// Reuses the e-referral fixture, whose open, w and main drive the e-referral window.
class EBookingFromTheEReferral : public referralstest::SkzUputn {};

// The enaruc item is visible on the e-referral window. Choosing it shows the booking window, hides
// the e-referral window, copies Text1(4) into the booking's Text1(1) and fills the patient labels.
// Escape then returns to the main window, not the e-referral window.
TEST_F(EBookingFromTheEReferral, TheItemHandsOverTheDiagnosisAndHidesTheEReferral)
{
    referrals::installBooking();
    open("K02.1");
    QAction* item = w()->findChild<QAction*>("enaruc");
    ASSERT_TRUE(item && item->isVisible());
    testsupport::chooseMenu(w(), "enaruc");
    ui::Window* booking = ui::loadedWindow("enarucivanje");
    ASSERT_TRUE(booking && booking->isVisible());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(booking->ctl<QLineEdit>("Text1(1)")->text(), w()->ctl<QLineEdit>("Text1(4)")->text());
    EXPECT_FALSE(booking->ctl<QLineEdit>("Text1(1)")->text().isEmpty());
    EXPECT_EQ(booking->ctl<QLabel>("Label2(0)")->text(), "HORVAT");
    // Back goes to the main window.
    testsupport::pressKey(booking, Qt::Key_Escape);
    EXPECT_FALSE(booking->isVisible());
    EXPECT_TRUE(main()->isVisible());
}

}  // namespace
