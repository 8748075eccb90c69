// The six amounts of a prosthetic invoice as one table of invoices: the items, the
// flags, the price list, and what each payer is billed.
#include "invoices/prostheticamounts.h"

#include <gtest/gtest.h>

namespace {

using invoices::AmountResult;
using invoices::PriceRow;
using invoices::ProstheticItemRow;

// A price list in which DM609 costs 100 + 50 and the codes below are priced
// so that each case reads its base directly.
std::vector<PriceRow> prices()
{
    // Returned fresh for each call. DM613 has two rows, the first at 10 + 20 and the second at 40
    // + 60. The exempt case with box "1" expects totals from the second row, and the other DM613
    // cases expect totals from the first. DM615 and DM713 have a non-zero third column.
    return {
        {"DM609", 100, 50, 0},   {"DM610", 200, 100, 0}, {"DM613", 10, 20, 0},  {"DM613", 40, 60, 0},
        {"DM615", 30, 30, 20},   {"DM713", 100, 50, 1},  {"DM800", 1000, 2000, 0},  // DM800: not a capitation code
        {"DM801", 400, 400, 0},  {"DM802", 10000, 10000, 0}, {"DM803", 1000, 1000, 0},
    };
}

// Every flag is left at its default except the patient text, for tests that need only an ordinary,
// group or personal invoice.
invoices::ProstheticInvoiceFlags invoiceOf(const char* patient)
{
    invoices::ProstheticInvoiceFlags f;
    f.patientText = patient;
    return f;
}

// One row of the table. The defaults are those of an ordinary invoice, though every case below
// spells out all its fields. The expect array lists the six amounts in the same order that got is
// read back.
struct Case {
    const char* name;
    std::vector<ProstheticItemRow> items;
    bool exempt = false, over65 = false, supplementary = false;
    const char* category = "O";
    const char* indicator = "";
    const char* box = "";
    // total, technician, capitation, participation, supplementary, basic
    double expect[6];
};

// Further expectations: DM615 with five elements gives 120, while two elements or no count give
// 60. DM713 x 2 expects 379.56, which is not twice its listed 100 + 50.
TEST(ProstheticAmounts, TheCasesOfThePayers)
{
    // Worked numbers: DM800 at 1000 + 2000 gives total 3000 and technician 2000. Base 20000
    // expects participation 2000 where base 3000 expects 1000, and the supplementary flag moves
    // that 1000 from participation to supplementary. With DM610 beside DM800 the totals are 3300
    // and 2100. The 200 shown as capitation outside category H is added to basic (2300) inside H
    // or with indicator 8. Exempt sets participation to 0 and basic to 2100 + 1000 = 3100, even
    // with the supplementary flag set.
    const Case cases[] = {
        {"empty invoice", {}, false, false, false, "O", "", "", {0, 0, 0, 0, 0, 0}},
        {"base 3000", {{"DM800", 1, ""}}, false, false, false, "O", "", "", {3000, 2000, 0, 1000, 0, 2000}},
        {"base 800", {{"DM801", 1, ""}}, false, false, false, "O", "", "", {800, 400, 0, 800, 0, 0}},
        {"base 20000", {{"DM802", 1, ""}}, false, false, false, "O", "", "", {20000, 10000, 0, 2000, 0, 18000}},
        {"over 65, base 2000", {{"DM803", 1, ""}}, false, true, false, "O", "", "", {2000, 1000, 0, 500, 0, 1500}},
        {"supplementary", {{"DM800", 1, ""}}, false, false, true, "O", "", "", {3000, 2000, 0, 0, 1000, 2000}},
        {"DM713 x 2", {{"DM713", 2, "1"}}, false, false, false, "H", "", "", {379.56, 179.56, 0, 379.56, 0, 0}},
        {"DM615 five elements", {{"DM615", 1, "5"}}, false, false, false, "H", "", "", {120, 90, 0, 120, 0, 0}},
        {"DM615 two elements", {{"DM615", 1, "2"}}, false, false, false, "H", "", "", {60, 30, 0, 60, 0, 0}},
        {"DM615 no count", {{"DM615", 1, ""}}, false, false, false, "H", "", "", {60, 30, 0, 60, 0, 0}},
        // DM610 with base 2700 after its capitation share of 200 is left out.
        {"DM610 outside H", {{"DM610", 1, ""}, {"DM800", 1, ""}}, false, false, false, "O", "", "",
         {3300, 2100, 200, 1000, 0, 2100}},
        {"DM610 inside H", {{"DM610", 1, ""}, {"DM800", 1, ""}}, false, false, false, "H", "", "",
         {3300, 2100, 0, 1000, 0, 2300}},
        {"indicator 8", {{"DM610", 1, ""}, {"DM800", 1, ""}}, false, false, false, "O", "8", "",
         {3300, 2100, 0, 1000, 0, 2300}},
        {"exempt", {{"DM610", 1, ""}, {"DM800", 1, ""}}, true, false, true, "O", "", "",
         {3300, 2100, 200, 0, 0, 3100}},
        {"exempt, first DM613 row", {{"DM613", 2, ""}}, true, false, false, "O", "", "", {60, 40, 20, 0, 0, 40}},
        {"exempt, last DM613 row", {{"DM613", 2, "1"}}, true, false, false, "O", "", "1",
         {200, 120, 80, 0, 0, 120}},
        {"not exempt, box ignored", {{"DM613", 2, "1"}}, false, false, false, "O", "", "1",
         {60, 40, 20, 40, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The initialisation is positional, so the flags' fields must stay in the order patient,
        // exempt, over 65, supplementary, category, indicator for each case to mean what it says.
        invoices::ProstheticInvoiceFlags f{"HORVAT IVO", c.exempt, c.over65, c.supplementary, c.category, c.indicator};
        const AmountResult r = invoices::computeProstheticAmounts(f, c.items, prices(), c.box);
        // ASSERT returns from the whole test, so a case that does not compute stops every case
        // after it.
        ASSERT_EQ(r.kind, AmountResult::Kind::Computed);
        const double got[6] = {r.amounts.total,         r.amounts.technician,    r.amounts.capitation,
                               r.amounts.participation, r.amounts.supplementary, r.amounts.basic};
        // The index is streamed so that a failure shows which of the six amounts differs.
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(got[i], c.expect[i]) << i;
    }
}

TEST(ProstheticAmounts, RoundingIsHalfAwayFromZeroOnTheCents)
{
    // 0.125 per unit: 3 units make 0.375, kept as 0.38.
    const std::vector<PriceRow> list{{"DM800", 0.125, 0, 0}};
    // invoiceOf leaves every flag at its default, so only the price and the quantity shape this
    // result.
    const AmountResult r = invoices::computeProstheticAmounts(invoiceOf("X Y"), {{"DM800", 3, ""}}, list, "");
    EXPECT_DOUBLE_EQ(r.amounts.total, 0.38);
    // Participation equals the whole rounded total here, as it does in the small-base cases of the
    // table.
    EXPECT_DOUBLE_EQ(r.amounts.participation, 0.38);
}

TEST(ProstheticAmounts, GroupAndPersonalInvoicesAndMissingPricesAreLeftAlone)
{
    // A group text, a personal text with a colon and OS.RX without one all expect NotProsthetic,
    // even though DM609 has a price.
    for (const char* patient : {"SKUPNI DTP 012017", "OS.R: KOVAČ ANA", "OS.RX"}) {
        const AmountResult r = invoices::computeProstheticAmounts(invoiceOf(patient), {{"DM609", 1, ""}}, prices(), "");
        EXPECT_EQ(r.kind, AmountResult::Kind::NotProsthetic) << patient;
    }
    // DM609 is priced but DM999 is not. missingCode carries the unpriced code, and
    // missingPriceMessage builds the refusal text from such a code.
    const AmountResult r =
        invoices::computeProstheticAmounts(invoiceOf("HORVAT IVO"), {{"DM609", 1, ""}, {"DM999", 1, ""}}, prices(), "");
    EXPECT_EQ(r.kind, AmountResult::Kind::MissingPrice);
    EXPECT_EQ(r.missingCode, "DM999");
    EXPECT_EQ(invoices::missingPriceMessage("DM999"), "Za postupak DM999 nema cijene u cjeniku protetskih radova!");
}

}  // namespace
