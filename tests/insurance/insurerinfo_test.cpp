// The insurer's answer on a patient: what the answer window shows, and what leaving
// it writes into the register.
#include "insurance/hzzoinfopac.h"
#include "insurance/insurerinfo.h"
#include "platform/clock.h"
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"

#include <QColor>

namespace {

using insurance::InsurerAnswerValues;
using insurance::StyledRun;

// These are the colours the answer runs use: red for missing data and errors, green for
// supplementary insurance, navy for a regional office and purple for a veteran.
const QColor red(255, 0, 0), green(0, 128, 0), navy(0, 0, 128), purple(128, 0, 128);

class InsurerInfo : public receptiontest::PrijemTest {
protected:
    // The clock is fixed at 09:00 on today. The answers are stamped 08:30 on a given day, so an
    // answer dated today counts as earlier on the same day.
    InsurerInfo() { pclock::set(QDateTime(today, QTime(9, 0))); }
    ~InsurerInfo() override { pclock::reset(); }

    // The birth date is given as dd.MM.yyyy, while the answers store yyyy-MM-dd. Reading the
    // answer has to convert between the two forms.
    void patient(const QString& surname, const QString& first, const QString& birth, const QString& mbo)
    {
        auto& p = core::state().patientData;
        p[core::PatientData::Surname] = surname;
        p[core::PatientData::FirstName] = first;
        p[core::PatientData::BirthDate] = birth;
        p[core::PatientData::Mbo] = mbo;
    }
    // An answer row; returns its Id.
    qint64 answer(const QDate& day, const QString& mbo, const QString& policy = {}, bool veteran = false,
                  const QString& first = "ANA", const QString& surname = "HORVAT", const QString& born = "1970-05-04")
    {
        // A veteran is stored as -1 and anyone else as 0. With no policy, DopunskoOd and
        // DopunskoDo stay NULL; with a policy they run from 2026-01-01 to 2031-12-31.
        kovra.exec("INSERT INTO HZZO_O_InfoOPacijentu (DatumUpita, ImePacijenta, PrezimePacijenta, DatumRodjenja, "
                   "HrvatskiBranitelj, MBOsiguraneOsobe, OIB, Ulica, KucniBroj, PostanskiBroj, SifraNaselja, "
                   "BrojPoliceDopunsko, DopunskoOd, DopunskoDo) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {QDateTime(day, QTime(8, 30)), first, surname, born, veteran ? -1 : 0, mbo, "12345678901",
                    "ILICA", "5", "10000", "123", policy, policy.isEmpty() ? db::Value() : db::Value("2026-01-01"),
                    policy.isEmpty() ? db::Value() : db::Value("2031-12-31")});
        return kovra.lastInsertRowId();
    }
    void basic(qint64 id, const QString& number, const QString& office, const QString& category, const QString& basis)
    {
        // Every basic row is the policy holder "N" and is valid until 2027-01-31. Only the number,
        // office, category and basis vary between tests.
        kovra.exec("INSERT INTO HZZO_O_InfoOPacijentuOsnovno (IdOdgovora, NositeljClan, OsnovaOsiguranja, "
                   "BrojOsiguraneOsobe, VrijediDo, SifraPodrucnogUreda, KategorijaOsiguranja) VALUES (?,?,?,?,?,?,?)",
                   {id, "N", basis, number, "2027-01-31", office, category});
    }
    void doctor(qint64 id, const QString& kind, const QString& code, const QString& office = {})
    {
        // office defaults to an empty string. The tests show that a doctor with an empty office
        // gets no "Regionalni ured" line.
        kovra.exec("INSERT INTO HZZO_O_InfoOPacijentuLijecnici (IdOdgovora, VrstaLijecnika, SifraLijecnika, "
                   "SifraPodrucnogUreda) VALUES (?,?,?,?)",
                   {id, kind, code, office});
    }
    // Reads the stored answer for the fixture's patient as of today. The result holds both the
    // styled runs and the values kept for the register.
    insurance::InsurerInfoDisplay show() { return insurance::readInsurerInfo(core::state().patientData, today); }
    // A run matches only if its text, colour and boldness all match. The font size is not
    // compared.
    static bool hasRun(const insurance::InsurerInfoDisplay& d, const QString& text, const QColor& color, bool bold)
    {
        for (const StyledRun& r : d.runs)
            if (r.text == text && r.color == color && r.bold == bold) return true;
        return false;
    }

    // Today is 2026-12-12. The supplementary validity cases below are set one day either side of
    // it.
    const QDate today{2026, 12, 12};
    db::Database kovra{"kovradb.mdb"};
    db::Database lista{"Lista.mdb"};
};

TEST_F(InsurerInfo, AWholeAnswerIsShownInItsColoursAndItsValuesKept)
{
    patient("HORVAT", "ANA", "04.05.1970", "123456789");
    // The dentist table is emptied so that only dentist 1111111 has a name. Its name, IVA KOS, is
    // the only one added after a dentist code.
    lista.exec("DELETE FROM Stomatolozi");
    lista.exec("INSERT INTO Stomatolozi VALUES ('1111111', 'IVA', 'KOS')");
    const qint64 id = answer(today, "123456789", "7654321", true);
    basic(id, "100/11111111", "101", "A1", "00302");
    basic(id, "200/22222222", "202", "B2", "00212");
    doctor(id, "GP", "9000001");
    doctor(id, "DEN", "1111111", "300");
    doctor(id, "DEN", "2222222", "600");
    doctor(id, "DEN", "3333333");
    doctor(id, "GYN", "4444444");
    doctor(id, "PED", "5555555");
    doctor(id, "ORL", "6666666");

    // Both basic rows are shown, but the kept values take the last one, 200/22222222. Of the
    // doctors, the ORL one is left out entirely. Office 300 prints Rijeka, 600 prints Nepoznato,
    // and the dentist with no office gets no office line.
    const auto d = show();
    const QString t = d.plainText();
    EXPECT_TRUE(t.startsWith("Pacijent:  ANA HORVAT  1970-05-04\r\n\r\nMBO:  123456789\r\nOIB:  12345678901\r\n"
                             "Adresa:  ILICA 5\r\nPoštanski broj:  10000\r\nŠifra naselja:  123\r\n\r\n"))
        << qPrintable(t);
    // The label run is black, not bold and size 10. The run after it, the name, is size 12.
    EXPECT_EQ(d.runs[0], (StyledRun{"Pacijent:  ", 10, false, Qt::black}));
    EXPECT_EQ(d.runs[1].size, 12);
    EXPECT_TRUE(hasRun(d, "Dopunsko broj:  7654321", green, true));
    EXPECT_TRUE(hasRun(d, "2031-12-31\r\n\r\n", green, true));
    EXPECT_EQ(t.count("Osnovno osiguranje:  \r\n"), 2);
    EXPECT_TRUE(t.contains("Broj osigurane osobe:  200/22222222    Vrijedi do:  2027-01-31\r\nNositelj/član:  N"
                           "      Šifra područnog ureda:  202      Kategorija osiguranja:  B2"
                           "      Osnova osiguranja:  00212\r\n\r\n"));
    EXPECT_TRUE(t.contains("Izabrani liječnik opće medicine:  9000001\r\n"
                           "Izabrani stomatolog:  1111111   IVA  KOS\r\nRegionalni ured:  Rijeka\r\n"
                           "Izabrani stomatolog:  2222222\r\nRegionalni ured:  Nepoznato\r\n"
                           "Izabrani stomatolog:  3333333\r\n"
                           "Izabrani ginekolog:  4444444\r\nIzabrani pedijatar:  5555555\r\n"
                           "\r\nHRVATSKI BRANITELJ\r\n"));
    EXPECT_FALSE(t.contains("6666666"));
    EXPECT_TRUE(hasRun(d, "\r\nHRVATSKI BRANITELJ\r\n", purple, true));

    const InsurerAnswerValues& v = d.values;
    EXPECT_TRUE(v.answerShown);
    EXPECT_TRUE(v.veteran);
    // The slot numbers follow the answer: 0 first name, 1 surname, 2 MBO, 3 OIB, 5 policy, 6 its
    // end and 14 its start. Slots 7 to 10 hold the last basic row's values. Slot 11 takes the last
    // dentist (3333333), not the first, and slot 12 takes the GP.
    const std::vector<std::pair<int, QString>> kept = {
        {0, "ANA"}, {1, "HORVAT"}, {2, "123456789"}, {3, "12345678901"}, {5, "7654321"}, {6, "2031-12-31"},
        {7, "200/22222222"}, {8, "202"}, {9, "B2"}, {10, "00212"}, {11, "3333333"}, {12, "9000001"}, {14, "2026-01-01"}};
    for (const auto& [slot, value] : kept) EXPECT_EQ(v.slot[size_t(slot)], value) << "slot " << slot;
}

TEST_F(InsurerInfo, NoSupplementaryNoBasicAndEachRegionalOffice)
{
    patient("HORVAT", "ANA", "04.05.1970", "123456789");
    const qint64 id = answer(today, "123456789");
    const std::vector<std::pair<QString, QString>> offices = {
        {"200", "OSijek"}, {"300", "Rijeka"}, {"400", "Split"}, {"500", "Zagreb"}, {"600", "Nepoznato"}};
    for (const auto& o : offices) doctor(id, "DEN", "1", o.first);
    doctor(id, "DEN", "2", "");
    const auto d = show();
    EXPECT_TRUE(hasRun(d, "NEMA DOPUNSKO\r\n\r\n", red, true));
    EXPECT_TRUE(hasRun(d, "NEMA OSNOVNO OSIGURANJE\r\n\r\n", red, true));
    for (const auto& o : offices) EXPECT_TRUE(hasRun(d, o.second + "\r\n", navy, true)) << qPrintable(o.first);
    // The dentist with an empty office is added last, so the text ends on its code line with no
    // office line after it.
    EXPECT_TRUE(d.plainText().endsWith("Izabrani stomatolog:  2\r\n"));
    EXPECT_TRUE(d.values.slot[5].isEmpty());
    EXPECT_TRUE(d.values.slot[7].isEmpty());
    EXPECT_FALSE(d.values.veteran);
}

TEST_F(InsurerInfo, WhichAnswerIsShown)
{
    // An MBO of eight digits is no MBO: the names and the birth date are searched.
    patient("HORVAT", "ANA", "04.05.1970", "12345678");
    answer(today, "999999999", {}, false, "ANA", "HORVAT", "1970-05-04");
    EXPECT_TRUE(show().values.answerShown);

    // A birth date read into the future is the 1900s one.
    kovra.exec("DELETE FROM HZZO_O_InfoOPacijentu");
    // On 2026-12-12, the date 15.03.2029 lies in the future. It is read as 1929-03-15, which is
    // how the answer is stored.
    patient("KOS", "IVO", "15.03.2029", "");
    answer(today, "", {}, false, "IVO", "KOS", "1929-03-15");
    EXPECT_TRUE(show().values.answerShown);

    // Of two answers of today the last is shown; an answer of yesterday never.
    kovra.exec("DELETE FROM HZZO_O_InfoOPacijentu");
    patient("HORVAT", "ANA", "04.05.1970", "123456789");
    // Both answers are from today, and the later inserted one (DRUGI) is shown. An answer dated
    // yesterday is never shown, and a bold red no-data message is shown instead.
    answer(today, "123456789", {}, false, "ANA", "PRVI");
    answer(today, "123456789", {}, false, "ANA", "DRUGI");
    EXPECT_TRUE(show().plainText().startsWith("Pacijent:  ANA DRUGI"));
    kovra.exec("DELETE FROM HZZO_O_InfoOPacijentu");
    answer(today.addDays(-1), "123456789");
    const auto none = show();
    EXPECT_FALSE(none.values.answerShown);
    EXPECT_TRUE(none.plainText().startsWith("Nema podataka za traženog pacijenta!\r\nNakon par sekundi"));
    EXPECT_TRUE(none.runs[0].bold);
    EXPECT_EQ(none.runs[0].color, red);
}

TEST_F(InsurerInfo, AFailedRequestShowsTheCompanionsErrorAlone)
{
    // The request was queued with the corrected birth date: it is found by that date.
    patient("KOS", "IVO", "15.03.2029", "");
    // The request is matched by names and the corrected birth date 1929-03-15. The queue row is
    // found through IdentifikatorPoruke 77. When Exception is set, its text becomes the only run,
    // in bold red.
    kovra.exec("INSERT INTO HZZOInfoOPacijentu (Id, ImePacijenta, PrezimePacijenta, DatumRodjenja) "
               "VALUES (77, 'IVO', 'KOS', ?)",
               {QDate(1929, 3, 15)});
    kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Exception) "
               "VALUES (77, 'HZZOInfoOPacijentu', 77, 'Osoba nije pronađena#Greska')");
    auto d = show();
    ASSERT_EQ(d.runs.size(), 1u);
    EXPECT_EQ(d.runs[0], (StyledRun{"Osoba nije pronađena#Greska", 10, true, red}));
    EXPECT_FALSE(d.values.answerShown);

    // A request still waiting keeps the no-data message; so does no request at all.
    kovra.exec("UPDATE PorukeZaSlanje SET Exception = NULL");
    EXPECT_TRUE(show().plainText().startsWith("Nema podataka"));
    kovra.exec("DELETE FROM HZZOInfoOPacijentu");
    EXPECT_TRUE(show().plainText().startsWith("Nema podataka"));

    // Without both names and a birth date nothing is searched.
    patient("KOS", "", "15.03.2029", "123456789");
    d = show();
    EXPECT_EQ(d.plainText(), "Pacijentu nije upisan MBO niti datum rođenja!\r\nNe postoje podaci za traženje!");
    EXPECT_FALSE(d.values.answerShown);
}

TEST_F(InsurerInfo, AMissingCompanionDatabaseIsToldAndNothingIsWritten)
{
    patient("HORVAT", "ANA", "04.05.1970", "123456789");
    // With the companion database deleted, the reading error is shown after the prefix.
    // answerShown stays false, so leaving the window writes nothing.
    QFile::remove("kovradb.mdb");
    const auto d = show();
    EXPECT_TRUE(d.plainText().startsWith("Podaci HZZO-a o pacijentu ne mogu se pročitati: ")) << qPrintable(d.plainText());
    EXPECT_FALSE(d.values.answerShown);
}

// The register update on leaving: one row per case, checked field by field.
struct UpdateCase {
    const char* name;
    // These Popis fields are written on the new patient before the update. Fields that are not
    // listed keep addPatient's defaults.
    std::vector<std::pair<QString, db::Value>> stored;  // register fields before
    // Each pair is a slot index and the text put into the answer values. Slots that are not listed
    // stay empty.
    std::vector<std::pair<int, QString>> answered;      // answer values
    bool veteran;
    // Only these fields are read back and compared. Any other field the update writes is not
    // checked in that case.
    std::vector<std::pair<QString, db::Value>> expected;  // register fields after
};

TEST_F(InsurerInfo, LeavingWritesTheAnswerIntoTheRegister)
{
    // A NULL value, used where the update must leave a date empty rather than store an empty
    // string.
    const db::Value null;
    const QString doctor = "7777777";
    // Rules for the supplementary card. A 13-character card number is kept. An 8-character one is
    // cleared, Dopunsko is set to 0 and its end date to NULL. A 10-character one with insurer TRI
    // is kept. An answered number is zero-filled to eight ("7654321" becomes "07654321"). Dopunsko
    // is -1 only if the start is on or before today and the end on or after today. With today
    // 2026-12-12, an end of 12-12 is valid, an end of 12-11 has expired, and a start of 12-13 is
    // not yet valid.
    const std::vector<UpdateCase> cases = {
        {"another insurer's 13-character card stays",
         {{"BrojIskDop", "1234567890123"}, {"Dopunsko", -1}, {"IskDopVrijediDo", "2027-01-01"}},
         {{11, "1111111"}, {12, "2222222"}}, false,
         {{"BrojIskDop", "1234567890123"}, {"Dopunsko", -1}, {"IskDopVrijediDo", "2027-01-01"},
          {"PolicaAktivna", 0}, {"IzabraniDent", "1111111"}, {"IzabraniDr", "2222222"},
          {"DatumProvjere", "2026-12-12"}}},
        {"the insurer's own 8-character card is cleared",
         {{"BrojIskDop", "12345678"}, {"Dopunsko", -1}, {"IskDopVrijediDo", "2027-01-01"}}, {}, false,
         {{"BrojIskDop", ""}, {"Dopunsko", 0}, {"IskDopVrijediDo", null}, {"IzabraniDent", ""}}},
        {"a 10-character card of Triglav stays",
         {{"BrojIskDop", "1234567890"}, {"DopOsiguravatelj", "TRI"}, {"Dopunsko", -1}}, {}, false,
         {{"BrojIskDop", "1234567890"}, {"Dopunsko", -1}}},
        {"valid today: number zero-filled, last day stored as a date",
         {}, {{5, "7654321"}, {6, "2026-12-12"}, {14, "2026-01-01"}}, false,
         {{"BrojIskDop", "07654321"}, {"IskDopVrijediDo", "2026-12-12"}, {"Dopunsko", -1}}},
        {"valid until 2031", {}, {{5, "12345678"}, {6, "2031-05-31"}, {14, "2026-01-01"}}, false,
         {{"IskDopVrijediDo", "2031-05-31"}, {"Dopunsko", -1}}},
        {"expired", {}, {{5, "12345678"}, {6, "2026-12-11"}, {14, "2026-01-01"}}, false,
         {{"BrojIskDop", "12345678"}, {"Dopunsko", 0}}},
        {"not yet valid", {}, {{5, "12345678"}, {6, "2027-12-31"}, {14, "2026-12-13"}}, false,
         {{"Dopunsko", 0}}},
        {"insured number 123/12345678", {{"BrojOsigOsobe", "99999999999"}}, {{7, "123/12345678"}}, false,
         {{"BrojOsigOsobe", "12312345678"}, {"PolicaAktivna", -1}}},
        {"insured number 1/123", {{"BrojOsigOsobe", "99999999999"}}, {{7, "1/123"}}, false,
         {{"BrojOsigOsobe", "00100000123"}, {"PolicaAktivna", -1}}},
        {"insured number /5", {{"BrojOsigOsobe", "99999999999"}}, {{7, "/5"}}, false,
         {{"BrojOsigOsobe", "99999999999"}, {"PolicaAktivna", -1}}},
        {"insured number 5", {{"BrojOsigOsobe", "99999999999"}}, {{7, "5"}}, false,
         {{"BrojOsigOsobe", "99999999999"}, {"PolicaAktivna", -1}}},
        {"no basic insurance keeps office, category and basis",
         {{"SifraIspostave", "101"}, {"KatOsig", "A1"}, {"OsnovaOsiguranja", "111"}, {"PolicaAktivna", -1}}, {},
         false, {{"SifraIspostave", "101"}, {"KatOsig", "A1"}, {"OsnovaOsiguranja", "111"}, {"PolicaAktivna", 0}}},
        {"basis 302", {{"Dopunsko", -1}, {"BrojIskDop", "1234567890123"}},
         {{8, "5"}, {9, "A2"}, {10, "00302"}}, false,
         {{"SifraIspostave", "005"}, {"KatOsig", "A2"}, {"OsnovaOsiguranja", "302"}, {"OslobSudj", -1},
          {"SifraOslob", "52"}, {"Dopunsko", 0}}},
        {"basis 212", {}, {{10, "212"}}, false, {{"OslobSudj", -1}, {"SifraOslob", "70"}, {"Dopunsko", 0}}},
        {"a veteran gets 56 whatever the basis", {{"Dopunsko", -1}, {"BrojIskDop", "1234567890123"}},
         {{10, "302"}}, true, {{"OslobSudj", -1}, {"SifraOslob", "56"}, {"Dopunsko", 0}}},
        {"the practice's doctor chosen: undisputed", {{"Neprijeporan", 0}}, {{11, doctor}}, false,
         {{"Neprijeporan", -1}}},
        {"another doctor: the mark stays", {{"Neprijeporan", -1}}, {{11, "1111111"}}, false, {{"Neprijeporan", -1}}},
        {"no doctor: the mark stays clear", {{"Neprijeporan", 0}}, {}, false, {{"Neprijeporan", 0}}},
        {"the OIB is written when answered", {{"OIB", "11111111111"}}, {{3, "22222222222"}}, false,
         {{"OIB", "22222222222"}}},
    };
    // Neprijeporan becomes -1 only when the answered dentist in slot 11 equals this practice
    // doctor code. Another dentist or no dentist leaves the stored mark as it was.
    core::state().practiceData[core::PracticeData::DoctorCode] = doctor;
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same name and MBO as the answer, so the update recognises the
        // patient as the same person.
        std::vector<std::pair<QString, db::Value>> fields = {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"MB", "123456789"}};
        fields.insert(fields.end(), c.stored.begin(), c.stored.end());
        const qint64 id = receptiontest::addPatient(pelko, fields);
        InsurerAnswerValues v;
        v.answerShown = true;
        v.veteran = c.veteran;
        v.slot[0] = "ANA";
        v.slot[1] = "HORVAT";
        v.slot[2] = "123456789";
        // Insured numbers are split on "/". "123/12345678" gives 123 and 12345678, which join into
        // 11 digits. "1/123" is zero-filled to 001 and 00000123. "/5" and "5" leave the stored
        // number. A basis such as "00302" is stored without leading zeros as 302 and gives
        // exemption code 52. Basis 212 gives 70, and a veteran gets 56 whatever the basis. An
        // office of "5" is zero-filled to "005".
        for (const auto& [slot, value] : c.answered) v.slot[size_t(slot)] = value;
        // Every case in this table must report a write. The cases that leave a field unchanged
        // still write the rest, such as PolicaAktivna and DatumProvjere.
        EXPECT_TRUE(insurance::updateRegisterFromInsurerInfo(id, v, doctor, today));
        for (const auto& [field, value] : c.expected) {
            // The value is compared both as text and by nullness, so an empty string and a NULL
            // are told apart.
            const db::Value got = pelko.scalar("SELECT " + field + " FROM Popis WHERE ID = ?", {id});
            EXPECT_EQ(got.toString(), value.toString()) << qPrintable(field);
            EXPECT_EQ(got.isNull(), value.isNull()) << qPrintable(field);
        }
    }
}

// The surname differs, but the MBO matches, so the register row is treated as the same person.
// Nothing is written until answerShown is true. Once it is, the 8-character card is cleared.
TEST_F(InsurerInfo, OnlyTheSamePersonIsWrittenAndOnlyAfterAnAnswer)
{
    const qint64 id = receptiontest::addPatient(
        pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"MB", "123456789"}, {"BrojIskDop", "12345678"}, {"Dopunsko", -1}});
    InsurerAnswerValues v;
    v.slot[0] = "ANA";
    v.slot[1] = "HORVATH";  // spelt otherwise: matched through the MBO
    v.slot[2] = "123456789";
    EXPECT_FALSE(insurance::updateRegisterFromInsurerInfo(id, v, "1", today));  // nothing shown
    EXPECT_EQ(pelko.scalar("SELECT BrojIskDop FROM Popis WHERE ID = ?", {id}).toString(), "12345678");
    v.answerShown = true;
    EXPECT_TRUE(insurance::updateRegisterFromInsurerInfo(id, v, "1", today));
    EXPECT_EQ(pelko.scalar("SELECT BrojIskDop FROM Popis WHERE ID = ?", {id}).toString(), "");

    // Empty values never match an empty register field.
    const qint64 empty = receptiontest::addPatient(pelko, {{"Prezime", ""}, {"Ime", ""}, {"MB", ""}, {"OIB", "1"}});
    InsurerAnswerValues blank;
    blank.answerShown = true;
    blank.slot[3] = "99999999999";
    EXPECT_FALSE(insurance::updateRegisterFromInsurerInfo(empty, blank, "1", today));
    EXPECT_EQ(pelko.scalar("SELECT OIB FROM Popis WHERE ID = ?", {empty}).toString(), "1");
    // An ID that does not exist in Popis returns false.
    EXPECT_FALSE(insurance::updateRegisterFromInsurerInfo(987654321012LL, v, "1", today));
}

TEST_F(InsurerInfo, TheWindowIsOpenedFromTheMainWindowAndLeavingItUpdatesThePatient)
{
    // The answer window is installed before anything opens it through the "infopac" menu.
    insurance::installInsurerInfo();
    const qint64 id = receptiontest::addPatient(
        pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"MB", "123456789"}, {"DatRodj", QDate(1970, 5, 4)}});
    registerOf(1, 2);
    setRow(1, {{"ID", QString::number(id)}});
    const qint64 answerId = answer(today, "123456789");
    basic(answerId, "123/45678901", "123", "AO", "00100");
    open();
    goTo(1);

    // Opening the answer window hides the reception window. Escape returns to it and writes the
    // answer: "123/45678901" becomes BrojOsigOsobe 12345678901, and DatumProvjere becomes today.
    testsupport::chooseMenu(w, "infopac");
    auto* info = ui::loadedWindow<insurance::hzzoinfopac>();
    ASSERT_TRUE(info && info->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(info->ctl("rt1")->property("plainText").toString().startsWith("Pacijent:  ANA HORVAT"));
    testsupport::pressKey(info, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT BrojOsigOsobe FROM Popis WHERE ID = ?", {id}).toString(), "12345678901");
    EXPECT_EQ(pelko.scalar("SELECT DatumProvjere FROM Popis WHERE ID = ?", {id}).toString(), "2026-12-12");

    // On a visit without a patient the window is refused.
    goTo(2);
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    testsupport::chooseMenu(w, "infopac");
    EXPECT_FALSE(info->isVisible());
}

}  // namespace
