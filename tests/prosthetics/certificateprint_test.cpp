// The values of the certificate's two pages and its bill, from plain values.
#include "prosthetics/certificateprint.h"

#include <gtest/gtest.h>

namespace {

using namespace prosthetics;

const QDate today(2026, 3, 10);

// A row's two price parts add up to its unit price, e.g. 1200 + 800 = 2000 for 52342. The 40
// points of 52342 feed the bill. Only 93081 has a per-element price, 45, and ID 17 matters for the
// bill.
const std::vector<CatalogueRow> catalogue = {
    {1, "52342", "DEMO Djelomična akrilatna proteza", 40, 1200, 800, std::nullopt},
    {10, " 93080", "DEMO Popravak s mrežicom", 7, 60, 40.44, std::nullopt},
    {11, "93081", "DEMO Dodavanje elemenata", 9, 150, 100, 45.0},
    {17, "56001", "DEMO Nadoknada izvan ugovora", 30, 700, 500, std::nullopt},
};

CertificateOnScreen certificate()
{
    CertificateOnScreen c;
    c.lines[0] = {"52342", "1", "G"};
    c.dg1 = "K08.1";
    c.number = "30261407000016";
    c.patient = "ANA HORVAT";
    c.dateShown = "10.03.2026";
    c.exemption = "55";
    return c;
}

PatientRow patientRow()
{
    PatientRow p;
    // The row is filled with empty strings first, so every index not set below reads as empty.
    p.fill(db::Value(QString()));
    p[1] = "HORVAT";
    p[2] = "ANA";
    p[3] = "1970-04-02";
    p[4] = "Ž";
    p[5] = "123456789";
    p[10] = "AO";
    p[13] = "Korzo 5";
    p[14] = "Rijeka";
    // Index 25 is the card flag, 26 its number and 27 its valid-until date; with today's date, the
    // number is printed in slot 59.
    p[25] = db::Value(true);
    p[26] = "DOP-77";
    p[27] = "2026-03-10";
    p[28] = "AUT";
    p[29] = "K-1";
    p[31] = "98765432109";
    return p;
}

core::PracticeData practice()
{
    core::PracticeData pr;
    // Slot 71 joins name, address and telephone with an empty line between each. Slot 0 takes
    // OfficeCity, and slot 1 takes OfficeCode, two blanks and OfficeName.
    pr[core::PracticeData::PracticeName] = QString("Ordinacija DEMO");
    pr[core::PracticeData::PracticeAddress] = QString("Korzo 1");
    pr[core::PracticeData::Telephone] = QString("051 111 222");
    pr[core::PracticeData::Place] = QString("Rijeka");
    pr[core::PracticeData::OfficeCode] = QString("026");
    pr[core::PracticeData::OfficeName] = QString("Rijeka");
    pr[core::PracticeData::OfficeCity] = QString("RIJEKA");
    pr[core::PracticeData::PracticeCode] = QString("302614070");
    pr[core::PracticeData::PointValue] = 10.0;
    return pr;
}

TEST(FrontPageChecks, RefuseInOrderWithTheirMessages)
{
    struct Case {
        const char* name;
        void (*change)(CertificateOnScreen&);
        QString message;
    };
    const QString badDg = "Neispravno upisana Dg. 1";
    // The missing aid is refused first, before the empty Dg1 is looked at. The cases accept K08,
    // K08.1 and k08 and refuse K8, K08.12, K0812 and an empty Dg1. 93081 and an elements count
    // each require the other.
    const Case cases[] = {
        {"no aid", [](CertificateOnScreen& c) { c.lines = {}; c.dg1 = ""; },
         "Molim izaberite barem jedno protetsko pomagalo!"},
        {"K08", [](CertificateOnScreen& c) { c.dg1 = "K08"; }, ""},
        {"K08.1", [](CertificateOnScreen& c) { c.dg1 = "K08.1"; }, ""},
        {"k08", [](CertificateOnScreen& c) { c.dg1 = "k08"; }, ""},
        {"K8", [](CertificateOnScreen& c) { c.dg1 = "K8"; }, badDg},
        {"K08.12", [](CertificateOnScreen& c) { c.dg1 = "K08.12"; }, badDg},
        {"K0812", [](CertificateOnScreen& c) { c.dg1 = "K0812"; }, badDg},
        {"empty", [](CertificateOnScreen& c) { c.dg1 = ""; }, badDg},
        {"93081 without elements", [](CertificateOnScreen& c) { c.lines[5] = {"93081", "1", "G"}; },
         "Molim za postupak 93081 upišite broj elemenata!"},
        {"elements without 93081", [](CertificateOnScreen& c) { c.elements = "3"; },
         "Broj elemenata se upisuje samo za postupak 93081!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CertificateOnScreen c = certificate();
        k.change(c);
        EXPECT_EQ(frontPageRefusal(c), k.message);
    }
}

TEST(FrontPageValues, SpecialistToSevenDigits)
{
    // Shorter codes are padded with zeros on the left, and longer ones keep their last seven
    // digits, so "12345678" gives "2345678"; an empty code stays empty.
    EXPECT_EQ(sevenDigitSpecialist("471"), "0000471");
    EXPECT_EQ(sevenDigitSpecialist("1234567"), "1234567");
    EXPECT_EQ(sevenDigitSpecialist("12345678"), "2345678");
    EXPECT_EQ(sevenDigitSpecialist(""), "");
}

TEST(FrontPageValues, SlotBySlot)
{
    CertificateOnScreen c = certificate();
    c.specialist = "0000471";
    c.dg2 = "K05";
    // 150 characters are spread over slots 13, 55 and 56 as 67, 67 and 16.
    c.dgText = QString(67, u'a') + QString(67, u'b') + QString(16, u'c');
    c.reportKind = "PB";
    c.reportNumber = "PB-9";
    c.lines[1] = {"99999", "2", "D"};  // missing from the price list
    c.lines[5] = {"93081", "1", "DG"};
    c.elements = "3";
    c.totalAids = "2.295,00";
    c.totalMaterial = "0,00";
    c.totalAll = "2.295,00";
    // "7654321" is the doctor code, printed in slot 9.
    const PrintSlots v = frontPageValues(c, patientRow(), catalogue, practice(), "7654321", today);
    const std::map<int, QString> expected = {
        {0, "RIJEKA"}, {1, "026  Rijeka"}, {2, "02.04.1970"}, {3, "ANA HORVAT"}, {4, "98765432109"},
        {5, "Rijeka Korzo 5"}, {6, "55"}, {8, "302614070"}, {9, "7654321"}, {10, "Ž"}, {11, "AO"},
        {13, QString(67, u'a')}, {55, QString(67, u'b')}, {56, QString(16, u'c')}, {14, "K08.1"}, {57, "K05"},
        {16, "DEMO Djelomična akrilatna proteza"}, {17, "52342"}, {18, "1"}, {91, "2000,00"}, {101, "2000,00"},
        {21, ""}, {22, "99999"}, {23, "2"}, {92, "0,00"}, {102, "0,00"},
        {41, "DEMO Dodavanje elemenata (3 elem.)"}, {42, "93081"}, {52, "1"}, {96, "295,00"}, {106, "295,00"},
        {45, "0000471"}, {46, "30261407000016"}, {47, "Rijeka,  10.03.2026"}, {59, "DOP-77"}, {64, "O"},
        {65, "PB-9"}, {71, "Ordinacija DEMO\r\n\r\nKorzo 1\r\n\r\n051 111 222"}, {97, "0,00"}, {98, "2.295,00"},
        {107, "2.295,00"}, {108, "123456789"},
    };
    // Every slot from 0 to 120 is checked, so a value written to a slot not listed also fails.
    for (int slot = 0; slot <= 120; ++slot) {
        SCOPED_TRACE(slot);
        const auto it = expected.find(slot);
        EXPECT_EQ(v[size_t(slot)].toString(), it == expected.end() ? QString() : it->second);
    }
}

TEST(FrontPageValues, ConditionalSlots)
{
    // const, so each case changes the copies made below it.
    const CertificateOnScreen c = certificate();
    struct Case {
        const char* name;
        void (*change)(PatientRow&, CertificateOnScreen&);
        std::map<int, QString> want;
    };
    // Convention H prints the patient's indices 28 and 29 in slots 12 and 51. Slot 59 stays empty
    // when the card's date is past or unreadable, or its flag is off. Each report kind puts O in
    // its own slot and the number in 62 or 65; with no kind nothing is printed, the number
    // included. " 93080" prints without its blank as 100.44 + 79.56 = 180,00, and two elements
    // bill none extra.
    const Case cases[] = {
        {"convention H", [](PatientRow& p, CertificateOnScreen&) { p[10] = "H"; }, {{12, "AUT"}, {51, "K-1"}}},
        {"card valid until yesterday", [](PatientRow& p, CertificateOnScreen&) { p[27] = "2026-03-09"; }, {{59, ""}}},
        {"card no date", [](PatientRow& p, CertificateOnScreen&) { p[27] = "nikad"; }, {{59, ""}}},
        {"card flag off", [](PatientRow& p, CertificateOnScreen&) { p[25] = db::Value(false); }, {{59, ""}}},
        {"Prometna", [](PatientRow&, CertificateOnScreen& k) { k.reportKind = "Prometna"; k.reportNumber = "7"; },
         {{60, "O"}, {62, "7"}, {63, ""}, {65, ""}}},
        {"Tučnjava", [](PatientRow&, CertificateOnScreen& k) { k.reportKind = "Tučnjava"; k.reportNumber = "7"; },
         {{61, "O"}, {62, "7"}}},
        {"OR", [](PatientRow&, CertificateOnScreen& k) { k.reportKind = "OR"; k.reportNumber = "7"; },
         {{63, "O"}, {65, "7"}}},
        {"Evid. prij.", [](PatientRow&, CertificateOnScreen& k) { k.reportKind = "Evid. prij."; k.reportNumber = "7"; },
         {{63, "O"}, {65, "7"}}},
        {"no kind", [](PatientRow&, CertificateOnScreen& k) { k.reportNumber = "7"; },
         {{60, ""}, {61, ""}, {62, ""}, {63, ""}, {64, ""}, {65, ""}}},
        {" 93080 adds the surcharge", [](PatientRow&, CertificateOnScreen& k) { k.lines[5] = {" 93080", "1", "G"}; },
         {{42, "93080"}, {96, "180,00"}, {106, "180,00"}, {41, "DEMO Popravak s mrežicom"}}},
        {"93081 with two elements", [](PatientRow&, CertificateOnScreen& k) {
             k.lines[5] = {"93081", "1", "G"};
             k.elements = "2";
         },
         {{96, "250,00"}, {41, "DEMO Dodavanje elemenata (2 elem.)"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PatientRow p = patientRow();
        CertificateOnScreen cc = c;
        k.change(p, cc);
        // The doctor code "1" plays no part in the slots checked here.
        const PrintSlots v = frontPageValues(cc, p, catalogue, practice(), "1", today);
        for (const auto& [slot, text] : k.want) EXPECT_EQ(v[size_t(slot)].toString(), text) << slot;
    }
}

TEST(Drawing, SchemeCellsAndJawMarks)
{
    // Only the ends of rows are checked: cells 0 to 7 span 15 to 79, cells 8 to 15 span 80 to 144,
    // and cells 16, 40 and 63 sit at heights 211.6, 231.1 and 237.6.
    EXPECT_DOUBLE_EQ(schemeCellPlace(0).left, 15);
    EXPECT_DOUBLE_EQ(schemeCellPlace(7).right, 79);
    EXPECT_DOUBLE_EQ(schemeCellPlace(8).left, 80);
    EXPECT_DOUBLE_EQ(schemeCellPlace(15).right, 144);
    EXPECT_DOUBLE_EQ(schemeCellPlace(16).y, 211.6);
    EXPECT_DOUBLE_EQ(schemeCellPlace(40).y, 231.1);
    EXPECT_DOUBLE_EQ(schemeCellPlace(63).y, 237.6);
    AidLines l;
    l[1].jaw = "DG";
    l[2].jaw = "g";
    l[5].jaw = "D";
    const auto marks = jawMarks(l);
    ASSERT_EQ(marks.size(), 3u);
    // The first two marks share the height 153.5 and differ in x, 119.3 against 125.0; the repair
    // line's mark sits lower, at 181.5.
    EXPECT_DOUBLE_EQ(marks[0].x, 119.3);
    EXPECT_DOUBLE_EQ(marks[0].y, 153.5);
    EXPECT_DOUBLE_EQ(marks[1].x, 125.0);
    EXPECT_DOUBLE_EQ(marks[1].y, 153.5);
    EXPECT_DOUBLE_EQ(marks[2].y, 181.5);
}

TEST(BackPage, PlaceNamesInHalvesAndDates)
{
    PrintSlots v;
    v.fill(db::Value(QString()));
    // A 120-character name in slot 16 is split over slots 60 and 61 at 90 characters; slot 62,
    // which would hold a third part, stays empty.
    v[16] = QString(90, u'x') + QString(30, u'y');
    v[41] = "Popravak (3 elem.)";
    CertificateOnScreen c = certificate();
    c.lines[5] = {"93081", "1", "G"};
    // backPageValues gets no date, so slots 72 and 77 come from the certificate's dateShown. Slot
    // 47 is overwritten with the Place and a comma.
    backPageValues(v, c, practice());
    EXPECT_EQ(v[47].toString(), "Rijeka,");
    EXPECT_EQ(v[60].toString(), QString(90, u'x'));
    EXPECT_EQ(v[61].toString(), QString(30, u'y'));
    EXPECT_EQ(v[62].toString(), "");
    // With 93081 on the repair line, slot 70 copies the repair name from slot 41, the element
    // count included.
    EXPECT_EQ(v[70].toString(), "Popravak (3 elem.)");
    EXPECT_EQ(v[72].toString(), "10.03.2026");
    EXPECT_EQ(v[73].toString(), "");
    EXPECT_EQ(v[77].toString(), "10.03.2026");
}

TEST(Bill, SplitsTheTotal)
{
    // One aid of 40 points at a point value of 10: D = 400 per piece.
    struct Case {
        const char* name;
        QString total;
        QString exemption;
        bool over65;
        db::Value birth;
        QString quantity;
        QString code;
        std::array<QString, 7> want;  // 78 to 84
        // Defaults to 10, so only the two rounding cases need to give it.
        double pointValue = 10;
    };
    // Born in 1970, an adult on the fixed day. A birth 6000 days back, or the text 05.06.16 read
    // as 2016, counts as a child, and no birth date counts as an adult.
    const db::Value adult = QDate(1970, 1, 1);
    // Slots 83 and 84 carry these two labels whenever a capitation is printed.
    const QString paid = "Plaćeno u glavarini", due = "Za naplatu";
    // Slot 78 is T, slot 80 is T minus slot 79, and slot 82 is slot 80 minus slot 81, as 4000 −
    // 1000 = 3000 and 3000 − 300 = 2700. With an exemption or a child, slot 79 is 0,00. With an
    // exemption, the tick raises slot 81 from 200 to 300.
    const Case cases[] = {
        {"T 4000: P = C", "4000,00", "", false, adult, "1", "52342",
         {"4000,00", "1000,00", "3000,00", "300,00", "2700,00", paid, due}},
        {"T 6000: P = 20 %", "6000,00", "", false, adult, "1", "52342",
         {"6000,00", "1200,00", "4800,00", "320,00", "4480,00", paid, due}},
        {"T 800: all paid by the patient", "800,00", "", false, adult, "1", "52342",
         {"800,00", "800,00", "0,00", "0,00", "0,00", paid, due}},
        {"T equal to C", "1000,00", "", false, adult, "1", "52342",
         {"1000,00", "1000,00", "0,00", "0,00", "0,00", paid, due}},
        {"over 65, T 2000", "2000,00", "", true, adult, "1", "52342",
         {"2000,00", "500,00", "1500,00", "300,00", "1200,00", paid, due}},
        {"exemption with the tick", "4000,00", "55", true, adult, "1", "52342",
         {"4000,00", "0,00", "4000,00", "300,00", "3700,00", paid, due}},
        {"exemption without the tick", "4000,00", "55", false, adult, "1", "52342",
         {"4000,00", "0,00", "4000,00", "200,00", "3800,00", paid, due}},
        {"6000 days old is a child", "4000,00", "", false, QDate(today.addDays(-6000)), "1", "52342",
         {"4000,00", "0,00", "4000,00", "200,00", "3800,00", paid, due}},
        {"born in 2016 is a child", "4000,00", "", false, "05.06.16", "1", "52342",
         {"4000,00", "0,00", "4000,00", "200,00", "3800,00", paid, due}},
        {"no birth date is no child", "4000,00", "", false, db::Value(), "1", "52342",
         {"4000,00", "1000,00", "3000,00", "300,00", "2700,00", paid, due}},
        {"q 2.5 gives 2", "4000,00", "55", false, adult, "2.5", "52342",
         {"4000,00", "0,00", "4000,00", "400,00", "3600,00", paid, due}},
        {"q 3.5 gives 4", "4000,00", "55", false, adult, "3.5", "52342",
         {"4000,00", "0,00", "4000,00", "800,00", "3200,00", paid, due}},
        {"an aid with ID 17 leaves the capitation off", "4000,00", "", false, adult, "1", "56001",
         {"4000,00", "1000,00", "3000,00", "", "", "", ""}},
        // Half a cent of the capitation goes up.
        {"D 2,01 with an exemption", "3000,00", "55", false, adult, "1", "52342",
         {"3000,00", "0,00", "3000,00", "1,01", "2998,99", paid, due}, 0.05025},
        {"D 4,02 over 65 with an exemption", "2500,00", "55", true, adult, "1", "52342",
         {"2500,00", "0,00", "2500,00", "3,02", "2496,98", paid, due}, 0.1005},
    };
    // A fractional quantity is rounded half to even: 2.5 gives 2 × 200 = 400 and 3.5 gives 4 × 200
    // = 800 in slot 81. With 40 × 0.05025 = 2,01 per piece, half of it, 1.005, goes up to 1,01.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PrintSlots v;
        // Filled with empty strings, so slots that billValues leaves untouched read as empty; the
        // ID 17 case relies on this for slots 81 to 84.
        v.fill(db::Value(QString()));
        BillInput in;
        in.lines[0] = {k.code, k.quantity, "G"};
        in.totalAll = k.total;
        in.exemption = k.exemption;
        in.over65 = k.over65;
        in.birth = k.birth;
        in.pointValue = k.pointValue;
        in.today = today;
        billValues(v, in, catalogue);
        for (int s = 0; s < 7; ++s) EXPECT_EQ(v[size_t(78 + s)].toString(), k.want[size_t(s)]) << 78 + s;
    }
}

}  // namespace
