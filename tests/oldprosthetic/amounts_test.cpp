// The amounts of an old prosthetic invoice, for the worked examples and the edges
// of the rules: minimum and capped co-payment, the capitation share, exemption,
// the supplementary insurance and the convention indicator.
#include "oldprosthetic/amounts.h"

#include <gtest/gtest.h>

namespace {

using namespace oldprosthetic;

struct Case {
    const char* name;
    double scale;  // the one work's points and material, times this
    int quantity;
    bool exempt, over65, supplementary;
    const char* exemptionCode;
    const char* indicator;
    // total, technician, supplementary, basic, co-payment, capitation
    OldProstheticAmounts expected;
};

TEST(OldProstheticAmounts, WorkedExamplesAndEdges)
{
    // PD 3.00, PT 2.00; the work: 1000 doctor's points, 500 technician's, material
    // 200.00, so T 4200.00, D 3000.00, H 1200.00.
    const Case cases[] = {
        {"plain", 1, 1, false, false, false, "", "", {4200, 1200, 0, 914.29, 1000, 2285.71}},
        {"supplementary", 1, 1, false, false, true, "", "", {4200, 1200, 1000, 914.29, 0, 2285.71}},
        {"over 65: L 840", 1, 1, false, true, false, "", "", {4200, 1200, 0, 960, 840, 2400}},
        {"indicator 8", 1, 1, false, false, false, "", "8", {4200, 1200, 0, 3200, 1000, 0}},
        {"exempt", 1, 1, true, false, false, "", "", {4200, 1200, 0, 2700, 0, 1500}},
        {"exempt over 65", 1, 1, true, true, false, "", "", {4200, 1200, 0, 1950, 0, 2250}},
        {"exempt, code 70", 1, 1, true, false, false, "70", "", {4200, 1200, 0, 1200, 0, 3000}},
        {"exempt over 65, code 56", 1, 1, true, true, false, "56", "", {4200, 1200, 0, 2700, 0, 1500}},
        {"exempt with supplementary: nothing to the supplementary", 1, 1, true, false, true, "", "",
         {4200, 1200, 0, 2700, 0, 1500}},
        {"T 800: all is co-payment", 800.0 / 4200, 1, false, false, false, "", "", {800, 800.0 * 1200 / 4200, 0, 0, 800, 0}},
        {"T 21000: co-payment capped", 5, 1, false, false, false, "", "", {21000, 6000, 0, 6000, 3000, 12000}},
        {"five units are as one five times as large", 1, 5, false, false, false, "", "", {21000, 6000, 0, 6000, 3000, 12000}},
        {"T exactly 5000: L stays 1000", 5000.0 / 4200, 1, false, false, false, "", "",
         {5000, 5000.0 * 1200 / 4200, 0, 5000 - 1000 - 2857.14, 1000, 2857.14}},
        {"no items", 0, 0, false, false, false, "", "", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldProstheticInput in;
        in.doctorPointValue = 3;
        in.technicianPointValue = 2;
        in.exempt = c.exempt;
        in.over65 = c.over65;
        in.supplementary = c.supplementary;
        in.exemptionCode = QString::fromLatin1(c.exemptionCode);
        in.conventionIndicator = QString::fromLatin1(c.indicator);
        if (c.quantity > 0) in.items.push_back({"G001", c.quantity, WorkPrices{1000 * c.scale, 500 * c.scale, 200 * c.scale}});
        const OldProstheticResult r = computeOldProstheticAmounts(in);
        EXPECT_TRUE(r.refusal.isEmpty());
        const OldProstheticAmounts& a = r.amounts;
        const OldProstheticAmounts& e = c.expected;
        EXPECT_NEAR(a.total, e.total, 0.006);
        EXPECT_NEAR(a.technician, e.technician, 0.006);
        EXPECT_NEAR(a.supplementary, e.supplementary, 0.006);
        EXPECT_NEAR(a.basic, e.basic, 0.006);
        EXPECT_NEAR(a.coPayment, e.coPayment, 0.006);
        EXPECT_NEAR(a.capitation, e.capitation, 0.006);
        // The amounts add up while the basic amount is not cut to 0.
        if (a.basic > 0)
            EXPECT_NEAR(a.total, a.basic + a.capitation + a.coPayment + a.supplementary, 0.006);
    }
}

TEST(OldProstheticAmounts, AWorkMissingFromThePriceListIsRefused)
{
    OldProstheticInput in;
    in.doctorPointValue = 3;
    in.items = {{"G001", 1, WorkPrices{1000, 500, 200}}, {"X9", 1, std::nullopt}};
    const OldProstheticResult r = computeOldProstheticAmounts(in);
    EXPECT_EQ(r.refusal, "Za postupak X9 nema cijene u cjeniku protetskih radova!");
}

TEST(OldProstheticAmounts, RoundingIsHalfAwayFromZeroInDoublePrecision)
{
    // 0.125 per unit: single precision and half-to-even would both lose the cent.
    OldProstheticInput in;
    in.doctorPointValue = 1;
    in.technicianPointValue = 0;
    in.exempt = true;
    in.exemptionCode = "70";
    in.items = {{"A", 1, WorkPrices{1000.125, 0, 0}}, {"B", 2, WorkPrices{0.005, 0, 0}}};
    const OldProstheticAmounts a = computeOldProstheticAmounts(in).amounts;
    EXPECT_DOUBLE_EQ(a.total, 1000.14);
    EXPECT_DOUBLE_EQ(a.capitation, 1000.14);
}

}  // namespace
