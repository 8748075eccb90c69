// The aid lines of a certificate without the window: where a picked aid goes,
// emptying a line, the totals, the scheme check and the certificate number.
#include "prosthetics/aidlines.h"
#include "prosthetics/certificates.h"

#include <gtest/gtest.h>

namespace {

using prosthetics::AidLine;
using prosthetics::AidLines;
using prosthetics::SchemeCells;

// Builds an AidLines with only the listed indices set and every other line left
// default-constructed; a repeated index keeps the later pair. This lets each case state just the
// lines it occupies.
AidLines lines(std::initializer_list<std::pair<int, AidLine>> set)
{
    AidLines l;
    for (const auto& [i, line] : set) l[size_t(i)] = line;
    return l;
}

// Renders the lines in index order, each as "-" for an empty code or as code, "x" and quantity,
// joined by blanks. A code keeps its leading blank, so " 93080" on the last line reads "-
// 93080x1" with two spaces.
QString codes(const AidLines& l)
{
    QStringList out;
    for (const AidLine& a : l) out << (a.code.isEmpty() ? QString("-") : a.code + "x" + a.quantity);
    return out.join(' ');
}

TEST(AddAid, PlacesRepairCodesFromTheRepairLineAndOthersFromTheFirst)
{
    struct Case {
        const char* name;
        AidLines before;
        QString code;
        QString after;
    };
    const AidLines fiveAids = lines({{0, {"52342", "1", ""}}, {1, {"52344", "1", ""}}, {2, {"52310", "1", ""}},
                                     {3, {"53110", "1", ""}}, {4, {"53120", "1", ""}}});
    const AidLines full = lines({{0, {"52342", "1", ""}}, {1, {"52344", "1", ""}}, {2, {"52310", "1", ""}},
                                 {3, {"53110", "1", ""}}, {4, {"53120", "1", ""}}, {5, {"93081", "1", ""}}});
    const Case cases[] = {
        {"repair into the empty repair line", {}, "93081", "- - - - - 93081x1"},
        {"the same repair again counts two", lines({{5, {"93081", "1", ""}}}), "93081", "- - - - - 93081x2"},
        {"a repair code with its blank", {}, " 93080", "- - - - -  93080x1"},
        {"a repair with the repair line taken goes up", lines({{5, {"93081", "1", ""}}}), "93014",
         "- - - - 93014x1 93081x1"},
        {"an aid into the first line", {}, "52342", "52342x1 - - - - -"},
        {"an aid picked twice", lines({{0, {"52342", "1", ""}}}), "52342", "52342x2 - - - - -"},
        {"an aid with lines 1-5 full goes to line 6", fiveAids, "56001",
         "52342x1 52344x1 52310x1 53110x1 53120x1 56001x1"},
        {"a seventh aid changes nothing", full, "56001", "52342x1 52344x1 52310x1 53110x1 53120x1 93081x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, since addAid changes the lines in place.
        AidLines l = c.before;
        const auto written = prosthetics::addAid(l, c.code);
        EXPECT_EQ(codes(l), c.after);
        // The returned value is expected to be empty only when no line could take the aid. That
        // case is recognised by its name, so renaming it changes the expectation.
        EXPECT_EQ(written.has_value(), QString(c.name) != "a seventh aid changes nothing");
    }
}

TEST(EmptyLine, EmptiesTheLineOfEitherLabelAndTheElementsWithTheRepairLine)
{
    const AidLines start = lines({{0, {"52342", "2", "DG"}}, {5, {"93081", "1", "G"}}});
    AidLines l = start;
    QString elements = "4";
    EXPECT_EQ(prosthetics::emptyLineOfLabel(l, elements, 11), 5);  // the repair line's quantity
    EXPECT_EQ(codes(l), "52342x2 - - - - -");
    EXPECT_TRUE(l[5].jaw.isEmpty());
    // Emptying the repair line's label also clears the elements count.
    EXPECT_TRUE(elements.isEmpty());

    // The first call changed both l and elements, so both are reset before each further call.
    l = start;
    elements = "4";
    EXPECT_EQ(prosthetics::emptyLineOfLabel(l, elements, 0), 0);  // a code label
    EXPECT_EQ(codes(l), "- - - - - 93081x1");
    // A code label empties only its own line and leaves the elements text as it was.
    EXPECT_EQ(elements, "4");

    l = start;
    // elements still holds "4" from the reset above. For a total's label nothing is emptied and
    // the returned value is empty.
    EXPECT_FALSE(prosthetics::emptyLineOfLabel(l, elements, 12).has_value());  // a total
    EXPECT_EQ(codes(l), codes(start));
}

TEST(AidTotal, PricesLinesElementsAndTheRepairSurcharge)
{
    // The two price parts of a row add up to its unit price, e.g. 1200 + 800 = 2000 for 52342.
    // Only 93081 has the optional per-element price, 45.
    const std::vector<prosthetics::CatalogueRow> list = {
        {1, "52342", "Proteza", 40, 1200, 800, std::nullopt},
        {10, " 93080", "Popravak s mrežicom", 7, 60, 40.44, std::nullopt},
        {11, "93081", "Dodavanje elemenata", 9, 150, 100, 45.0},
    };
    const auto lookup = prosthetics::lookupIn(list);
    struct Case {
        const char* name;
        AidLines l;
        QString elements;
        double total;
    };
    // Traced from the rows: 2 × 2000 = 4000. 93081 costs 150 + 100 = 250, plus 45 for each element
    // beyond two, so five elements give 250 + 3 × 45 = 385. " 93080" costs 60 + 40.44 = 100.44
    // each, twice, plus a single 79.56.
    const Case cases[] = {
        {"unit price times quantity", lines({{0, {"52342", "2", "DG"}}}), "", 4000},
        {"93081 with two elements bills none beyond", lines({{5, {"93081", "1", "G"}}}), "2", 250},
        {"93081 with five elements bills three more", lines({{5, {"93081", "1", "G"}}}), "5", 250 + 3 * 45},
        {"elements without 93081 bill nothing", lines({{0, {"52342", "1", "G"}}}), "5", 2000},
        {" 93080 adds 79,56 once whatever its quantity", lines({{5, {" 93080", "2", "G"}}}), "",
         2 * 100.44 + 79.56},
        {"a code missing from the price list adds nothing", lines({{0, {"99999", "3", "G"}}}), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The totals are sums of decimal fractions such as 100.44, which a double does not hold
        // exactly, so the check uses a tolerance instead of exact equality.
        EXPECT_NEAR(prosthetics::aidTotal(c.l, c.elements, lookup), c.total, 1e-9);
    }
}

TEST(CheckAidScheme, PassesAndFailsWithItsMessages)
{
    // Three cell sets: none holds nothing, scheme marks work in cell 50, and statusOnly fills only
    // a status cell, which must not count as a scheme.
    SchemeCells none;
    SchemeCells scheme;
    scheme[50] = "AK";     // work on a lower tooth
    SchemeCells statusOnly;
    statusOnly[20] = "X";  // a status cell is no work
    const QString jawMessage = "Molim u žutim poljima označite položaj proteze: D (donja), G (gornja), DG (obje)";
    const QString schemeMessage = "Molim najprije upišite shemu predloženih dentalno-protetskih postupaka!";
    struct Case {
        const char* name;
        AidLines l;
        SchemeCells cells;
        bool valid;
        QString message;
    };
    // Only G, D and DG pass as jaws, and DG with quantity 1 fails. An aid needs work in the scheme
    // unless 93014, with or without its blank, stands alone on the repair line. A lone 93010, or
    // no aid at all, fails with an empty message. The limit message quotes the code without its
    // blank and names the jaw.
    const Case cases[] = {
        {"the jaw GD", lines({{0, {"52342", "2", "GD"}}}), scheme, false, jawMessage},
        {"no jaw", lines({{0, {"52342", "1", ""}}}), scheme, false, jawMessage},
        {"DG with quantity 1", lines({{0, {"52342", "1", "DG"}}}), scheme, false, "Količina 1 ne odgovara šifri DG"},
        {"an aid without a scheme", lines({{0, {"52342", "1", "G"}}}), statusOnly, false, schemeMessage},
        {"an aid with a scheme", lines({{0, {"52342", "2", "DG"}}}), scheme, true, ""},
        {"93014 alone on the repair line needs no scheme", lines({{5, {"93014", "1", "G"}}}), none, true, ""},
        {" 93014 alone too", lines({{5, {" 93014", "1", "D"}}}), none, true, ""},
        {"93010 alone fails without a message", lines({{0, {"93010", "1", "G"}}}), scheme, false, ""},
        {"no aid at all fails without a message", {}, scheme, false, ""},
        {"a 5-code with quantity 3 on DG passes (limit 4)", lines({{0, {"52342", "3", "DG"}}}), scheme, true, ""},
        {"a 9-code with quantity 2 on D names the limit 1", lines({{0, {"93010", "1", "G"}}, {1, {"93080", "2", "D"}}}),
         scheme, false, "Maksimalna količina za protetski postupak 93080 za D čeljust je 1"},
        {"a 5-code with quantity 5 on DG names the limit 4", lines({{0, {"52342", "5", "DG"}}}), scheme, false,
         "Maksimalna količina za protetski postupak 52342 za DG čeljust je 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const prosthetics::SchemeCheck r = prosthetics::checkAidScheme(c.l, c.cells);
        EXPECT_EQ(r.valid, c.valid);
        // valid and message are checked together, so a silent refusal and a pass differ only in
        // valid.
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(AidCertificateNumber, CheckDigitOfTheWorkedExamples)
{
    // The number is the practice code, the serial padded to four digits and one final digit:
    // serial 1 gives 302614070, 0001 and 6.
    EXPECT_EQ(prosthetics::aidCertificateNumber("302614070", 1), "30261407000016");  // remainder 5
    EXPECT_EQ(prosthetics::aidCertificateNumber("302614070", 2), "30261407000020");  // remainder 1 gives 0
    EXPECT_EQ(prosthetics::aidCertificateNumber("302614070", 5), "30261407000055");  // remainder 0 gives 5
    // The largest four-digit serial still gives 9 + 4 + 1 = 14 characters.
    EXPECT_EQ(prosthetics::aidCertificateNumber("302614070", 9999).size(), 14);
}

TEST(SchemeTeeth, CellsFollowTheChart)
{
    // The checked cells are the ends of the chart's rows: cells 0 to 7 run from tooth 18 down to
    // 11, cell 8 starts at 21, cell 31 ends on 28, cell 32 starts the lower rows at 48, and cell
    // 40 is tooth 31.
    EXPECT_EQ(prosthetics::toothOfCell(0), 18);
    EXPECT_EQ(prosthetics::toothOfCell(7), 11);
    EXPECT_EQ(prosthetics::toothOfCell(8), 21);
    EXPECT_EQ(prosthetics::toothOfCell(31), 28);
    EXPECT_EQ(prosthetics::toothOfCell(32), 48);
    EXPECT_EQ(prosthetics::toothOfCell(40), 31);
    EXPECT_EQ(prosthetics::toothOfCell(63), 38);
    // As far as these boundaries show, cells up to 15 take 7 characters, cells 16 to 47 take 3,
    // and cells from 48 take 7 again.
    EXPECT_EQ(prosthetics::cellLength(15), 7);
    EXPECT_EQ(prosthetics::cellLength(16), 3);
    EXPECT_EQ(prosthetics::cellLength(47), 3);
    EXPECT_EQ(prosthetics::cellLength(48), 7);
}

}  // namespace
