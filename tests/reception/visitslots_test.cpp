// The procedure slots as plain functions: adding a procedure code to a visit and
// the name and category shown beside a slot.
#include "core/visitslots/visitslots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace core;

namespace {

// Keeps the 16 slots in plain arrays and counts the refreshSlotNames calls, so the tests read what
// addVisitProcedure wrote without a window.
struct FakeSlots : VisitSlots {
    std::array<QString, 16> code, qty, dg, tooth;
    int refreshes = 0;
    QString slotCode(int k) const override { return code[size_t(k)]; }
    QString slotQuantity(int k) const override { return qty[size_t(k)]; }
    QString slotDiagnosis(int k) const override { return dg[size_t(k)]; }
    QString slotTooth(int k) const override { return tooth[size_t(k)]; }
    void setSlotCode(int k, const QString& v) override { code[size_t(k)] = v; }
    void setSlotQuantity(int k, const QString& v) override { qty[size_t(k)] = v; }
    void setSlotDiagnosis(int k, const QString& v) override { dg[size_t(k)] = v; }
    void setSlotTooth(int k, const QString& v) override { tooth[size_t(k)] = v; }
    void refreshSlotNames() override { ++refreshes; }
};

TEST(AddVisitProcedure, CodesCountedOnceKeepQuantityOthersRise)
{
    FakeSlots s;
    addVisitProcedure(s, "DM020", "K02.1", "36");
    EXPECT_EQ(s.code[0], "DM020");
    EXPECT_EQ(s.qty[0], "1");
    EXPECT_EQ(s.dg[0], "K02.1");
    EXPECT_EQ(s.tooth[0], "36");
    // A repeat of DM020 leaves its quantity at 1 and keeps the first diagnosis, K02.1.
    addVisitProcedure(s, "DM020", "K04.0", "11");
    EXPECT_EQ(s.qty[0], "1");
    EXPECT_EQ(s.dg[0], "K02.1");

    // DM022 takes the next empty slot, 1. Its repeat raises the quantity to 2, keeps K05.1 and
    // fills the empty tooth.
    addVisitProcedure(s, "DM022", "K05.1", "");
    addVisitProcedure(s, "DM022", "K08.0", "21");
    EXPECT_EQ(s.code[1], "DM022");
    EXPECT_EQ(s.qty[1], "2");
    EXPECT_EQ(s.dg[1], "K05.1");
    EXPECT_EQ(s.tooth[1], "21");  // the empty tooth is filled by the second call
    EXPECT_TRUE(s.code[2].isEmpty());
    // Names are refreshed once per call: four calls, four refreshes.
    EXPECT_EQ(s.refreshes, 4);
}

TEST(AddVisitProcedure, EmptyDiagnosisOfTheOwnSlotIsFilledAndQuantityCountsFromValue)
{
    FakeSlots s;
    s.code[0] = "DM011";
    // An empty quantity counts as 0, giving "1", and decimals are kept: "2.5" becomes "3.5". The
    // diagnosis is written only while the slot's own is empty.
    s.qty[0] = "";
    addVisitProcedure(s, "DM011", "Z02.7", "");
    EXPECT_EQ(s.qty[0], "1");
    EXPECT_EQ(s.dg[0], "Z02.7");
    s.qty[0] = "2.5";
    addVisitProcedure(s, "DM011", "K00.0", "");
    EXPECT_EQ(s.qty[0], "3.5");
    EXPECT_EQ(s.dg[0], "Z02.7");
}

TEST(AddVisitProcedure, FullSlotsStayUnchangedButNamesAreRefreshed)
{
    FakeSlots s;
    for (int k = 0; k < 16; ++k) {
        s.code[size_t(k)] = QStringLiteral("DM0%1").arg(30 + k);
        s.qty[size_t(k)] = "1";
    }
    // A whole copy, so all 16 slots can be compared after the call.
    const FakeSlots before = s;
    addVisitProcedure(s, "DM020", "K02.1", "");
    EXPECT_EQ(s.code, before.code);
    EXPECT_EQ(s.qty, before.qty);
    EXPECT_EQ(s.dg, before.dg);
    // With no empty slot the code is dropped, yet names still refresh once.
    EXPECT_EQ(s.refreshes, 1);
}

TEST(AddVisitProcedure, ACodeAfterAnEmptySlotIsFoundAndNotWrittenTwice)
{
    struct Case {
        const char* code;
        const char* qtyAfter;  // quantity in the code's own slot after the call
    };
    // The code's own slot 2 is found past the empty slot 1: DM020 stays at 1, DM022 rises to 2,
    // and dg[2], empty before, takes K02.1.
    for (const Case c : {Case{"DM020", "1"}, Case{"DM022", "2"}}) {
        SCOPED_TRACE(c.code);
        FakeSlots s;
        s.code[0] = "DM001";
        s.code[2] = c.code;
        s.qty[2] = "1";
        addVisitProcedure(s, c.code, "K02.1", "11");
        EXPECT_EQ(s.code[1], "");  // the gap stays empty
        EXPECT_EQ(s.qty[2], c.qtyAfter);
        EXPECT_EQ(s.dg[2], "K02.1");
        EXPECT_EQ(std::count(s.code.begin(), s.code.end(), QString(c.code)), 1);
    }
    // A new code still takes the first empty slot, the gap.
    FakeSlots s;
    s.code[0] = "DM001";
    s.code[2] = "DM020";
    addVisitProcedure(s, "DM021", "", "");
    EXPECT_EQ(s.code[1], "DM021");
    EXPECT_EQ(s.code[3], "");
}

TEST(AddVisitProcedure, SharedProcedureWorksOnTheRegisteredVisit)
{
    FakeSlots s;
    // The overload without slots works on the ones registered by setCurrentVisitSlots. Clearing
    // the registration afterwards leaves none for later tests.
    setCurrentVisitSlots(nullptr);
    addVisitProcedure("DM015", "K08.1", "");  // no main window yet: nothing happens
    setCurrentVisitSlots(&s);
    addVisitProcedure("DM015", "K08.1", "");
    setCurrentVisitSlots(nullptr);
    EXPECT_EQ(s.code[0], "DM015");
}

DtpTable catalogue(int fillerRows, const QStringList& codes)
{
    // Filler rows XX000, XX001, … come first, then one "Naziv <code>" row per code, so a code's
    // row number is fillerRows plus its place in codes.
    DtpTable t;
    for (int i = 0; i < fillerRows; ++i) t.append({QStringLiteral("XX%1").arg(i, 3, 10, QChar('0')), "filler"});
    for (const QString& c : codes) t.append({c, "Naziv " + c});
    return t;
}

TEST(DtpSlotLabel, CategoryFollowsTheThirdCharacter)
{
    const DtpTable t = catalogue(0, {"DM001", "DM102", "DM201", "DM301", "DM401", "DM501", "DM601", "DM701",
                                     "DM801", "DM901", "DMA01"});
    struct Case {
        const char* code;
        const char* category;
        QColor colour;
    };
    const QColor konz(0, 0, 128), prev(192, 64, 0), prot(0, 128, 128);
    // By the third character: 1 and 2 give PREV, 5 and 6 give PROT, and 0, 3, 4, 7, 8, 9 and A
    // give KONZ.
    const Case cases[] = {{"DM001", "KONZ", konz}, {"DM102", "PREV", prev}, {"DM201", "PREV", prev},
                          {"DM301", "KONZ", konz}, {"DM401", "KONZ", konz}, {"DM501", "PROT", prot},
                          {"DM601", "PROT", prot}, {"DM701", "KONZ", konz}, {"DM801", "KONZ", konz},
                          {"DM901", "KONZ", konz}, {"DMA01", "KONZ", konz}};
    for (const Case& c : cases) {
        const DtpSlotLabel l = dtpSlotLabel(t, c.code);
        EXPECT_EQ(l.category, c.category) << c.code;
        EXPECT_EQ(l.colour, c.colour) << c.code;
        EXPECT_EQ(l.name, QString("Naziv ") + c.code);
    }
    // The old colour numbers of the three categories.
    EXPECT_EQ(konz.red() + konz.green() * 256 + konz.blue() * 65536, 8388608);
    EXPECT_EQ(prev.red() + prev.green() * 256 + prev.blue() * 65536, 16576);
    EXPECT_EQ(prot.red() + prot.green() * 256 + prot.blue() * 65536, 8421376);
}

TEST(DtpSlotLabel, RowsPast180AreNamedWrongLengthAndUnknownGetNothing)
{
    // Rows 1 to 179 are fillers; DM001 stands in row 180, DM002 in row 181: the
    // catalogue's last rows are named like the others.
    const DtpTable t = catalogue(179, {"DM001", "DM002", "DM00", "DM0011"});
    EXPECT_EQ(dtpSlotLabel(t, "DM001").category, "KONZ");
    EXPECT_EQ(dtpSlotLabel(t, "DM002").category, "KONZ");
    EXPECT_EQ(dtpSlotLabel(t, "DM002").name, "Naziv DM002");
    // DM00 and DM0011 are in the catalogue but one character short or long, and DM999 and the
    // empty code are absent: all four get an empty name and category.
    for (const char* code : {"DM00", "DM0011", "DM999", ""}) {
        const DtpSlotLabel l = dtpSlotLabel(t, code);
        EXPECT_TRUE(l.name.isEmpty()) << code;
        EXPECT_TRUE(l.category.isEmpty()) << code;
    }
}

}  // namespace
