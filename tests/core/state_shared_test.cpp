// The shared state: slot numbers and named accessors agree, a reset starts
// afresh, and the DTP catalogue look-up finds every loaded row.
#include "core/state/sharedstate.h"

#include <gtest/gtest.h>

using core::DtpTable;
using core::PracticeData;

namespace {
DtpTable::Row dtpRow(const QString& code, const QString& name = {})
{
    DtpTable::Row r;
    r.fill(db::Value(QString()));
    r[DtpTable::Code] = code;
    r[DtpTable::Name] = name;
    return r;
}
}  // namespace

TEST(SharedState, SlotsAndNamedAccessorsAreTheSameEntriesAndResetEmptiesThem)
{
    core::resetState();
    core::SharedState& s = core::state();
    s.practiceData[27] = QString("1234567");
    s.practiceData[PracticeData::OfficeCity] = QString("Rijeka");
    s.patientData[28] = QString("AUT");
    s.customisationData[29] = 3;
    EXPECT_EQ(s.practiceData.doctorCode(), "1234567");
    EXPECT_EQ(s.practiceData[40].toString(), "Rijeka");
    EXPECT_EQ(s.patientData.conventionCountry(), "AUT");
    EXPECT_EQ(s.customisationData.prostheticCopies().toInt(), 3);
    EXPECT_THROW(s.practiceData[41], std::out_of_range);
    EXPECT_THROW(s.patientData[40], std::out_of_range);

    s.codeCheckFlag = -1;
    s.kindCounterHex = "0000000A";
    s.dtpTable.append(dtpRow("DM001"));
    core::SharedState* before = &core::state();
    core::resetState();
    EXPECT_EQ(before, &core::state());  // references taken earlier stay valid
    // Everything starts empty: text slots hold empty text (not Null).
    EXPECT_TRUE(s.practiceData[27].isText());
    EXPECT_EQ(s.practiceData.doctorCode(), "");
    EXPECT_EQ(s.codeCheckFlag, 0);
    EXPECT_EQ(s.kindCounterHex, "");
    EXPECT_EQ(s.dtpTable.recordCount(), 0);
    EXPECT_EQ(s.codeLists.countryCodes.size(), 51u);
    EXPECT_EQ(s.periodFrom, QDate(1899, 12, 30));
    EXPECT_EQ(s.procedureLinks.size(), 153u);
}

TEST(DtpTable, LookUpFindsEveryLoadedRowFirstMatchFirst)
{
    DtpTable t;
    for (int r = 1; r <= 186; ++r)
        t.append(dtpRow(QString("DM%1").arg(r, 3, 10, QChar('0')), QString("Naziv %1").arg(r)));
    t.append(dtpRow("DM005", "druga pojava"));  // row 187: a longer catalogue grows
    EXPECT_EQ(t.recordCount(), 187);
    EXPECT_EQ(t.find("DM001"), 1);
    EXPECT_EQ(t.find("DM180"), 180);
    EXPECT_EQ(t.find("DM181"), 181);  // rows 181 to 186 are found too
    EXPECT_EQ(t.find("DM186"), 186);
    EXPECT_EQ(t.find("DM005"), 5);    // the first match wins
    EXPECT_EQ(t.find("dm005"), 0);    // exact comparison
    EXPECT_EQ(t.find(""), 0);         // an empty code never matches an empty row
    EXPECT_EQ(t.find("DM999"), 0);
    EXPECT_EQ(t.name(187), "druga pojava");
    // Row 0 and cells outside the table read as empty text, never crash.
    EXPECT_EQ(t(0, 0).toString(), "");
    EXPECT_TRUE(t(500, 3).isText());
    EXPECT_TRUE(t(1, 9).isText());
    t.clear();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.find("DM001"), 0);
}
