// The tooth state model of the graphic dental status and its packed text of 251
// characters, checked bit for bit.
#include "chart/toothstate.h"

#include <gtest/gtest.h>

namespace {

using namespace chart;

std::vector<int> codes(const QString& s)
{
    std::vector<int> out;
    for (QChar c : s)
        out.push_back(c.unicode());
    return out;
}

// Bit n (1-based) of a packed chart.
bool bitOf(const QString& packed, int n)
{
    const int v = packed.at((n - 1) / 6).unicode() - 1;
    return (v >> (5 - (n - 1) % 6)) & 1;
}

// The set bits of one tooth group (1..47).
std::vector<int> groupBits(const QString& packed, int toothSlot)
{
    std::vector<int> out;
    for (int b = 1; b <= 47; ++b)
        if (bitOf(packed, 47 * toothSlot + b))
            out.push_back(b);
    return out;
}

// A packed text with the given bits (1-based, over the whole chart) set.
QString withBits(std::initializer_list<int> bits)
{
    std::vector<int> v(packedLength, 0);
    for (int n : bits)
        v[size_t((n - 1) / 6)] |= 1 << (5 - (n - 1) % 6);
    QString s;
    for (int x : v)
        s.append(QChar(x + 1));
    return s;
}

TEST(StatusModel, TheToothSlotsFollowTheChartOrder)
{
    const int expected[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                            48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(toothNumber(i), expected[i]) << i;
    EXPECT_EQ(rootCount(0), 3);   // 18
    EXPECT_EQ(rootCount(4), 2);   // 14
    EXPECT_EQ(rootCount(5), 1);   // 13
    EXPECT_EQ(rootCount(18), 2);  // 46
    EXPECT_EQ(rootCount(20), 1);  // 44
}

TEST(StatusModel, AHealthyChartPacksToTheKnownCodes)
{
    StatusModel m;
    for (int c = 0; c < 2; ++c) {
        const QString packed = m.pack(c);
        ASSERT_EQ(packed.size(), 251);
        const auto v = codes(packed);
        EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 8), (std::vector<int>{34, 3, 5, 9, 1, 1, 1, 2}));
        EXPECT_EQ(std::vector<int>(v.end() - 5, v.end()), (std::vector<int>{17, 1, 1, 1, 1}));
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(groupBits(packed, i), (std::vector<int>{1, 6, 11, 16, 21})) << i;
    }
}

TEST(StatusModel, AnExtractedToothHasBits27And33AndComesBackWithItsDescription)
{
    StatusModel m;
    m.applyTool(4, 32 + 5, Centre);  // tooth 13 of the current chart
    const QString packed = m.pack(1);
    EXPECT_EQ(groupBits(packed, 5), (std::vector<int>{27, 33}));
    EXPECT_EQ(groupBits(packed, 6), (std::vector<int>{1, 6, 11, 16, 21}));

    StatusModel back;
    back.unpack(1, packed);
    const ToothState& t = back.at(37);
    EXPECT_EQ(t.surface[Centre], Surface::Ex);
    EXPECT_FALSE(t.drawing);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(t.surface[size_t(s)], Surface::None);
    EXPECT_EQ(back.description(37), " ex");
    EXPECT_EQ(back.description(36), "");
}

TEST(StatusModel, DescriptionsAreJoinedInBitOrder)
{
    StatusModel m;
    // Set in another order than the bits: crown first, then canal, then the centre.
    m.applyTool(15, 3, Centre);
    m.applyTool(7, 3, Centre);
    m.applyTool(1, 3, Centre);
    m.applyTool(1, 3, Upper);  // a side surface carries no description
    StatusModel back;
    back.unpack(0, m.pack(0));
    EXPECT_EQ(back.description(3), QString(" kompozit punjenje kanala krunica"));
    EXPECT_EQ(back.at(3), m.at(3));
}

TEST(StatusModel, EveryStateRoundTripsOnEverySlot)
{
    // Every state a tool can put into each slot, on a tooth of each chart.
    struct Setting {
        const char* name;
        std::function<void(ToothState&)> set;
    };
    std::vector<Setting> settings;
    // An empty side surface goes with a hidden drawing (the tools never leave one
    // beside a shown drawing); those come below.
    const Surface surfaceStates[] = {Surface::Healthy, Surface::Composite, Surface::Amalgam,
                                     Surface::Caries, Surface::Devital};
    for (int s = 1; s < 5; ++s)
        for (Surface v : surfaceStates)
            settings.push_back({"side", [s, v](ToothState& t) { t.surface[size_t(s)] = v; }});
    for (Surface v : {Surface::Healthy, Surface::Composite, Surface::Amalgam, Surface::Caries, Surface::Devital,
                      Surface::Fracture})
        settings.push_back({"centre", [v](ToothState& t) { t.surface[Centre] = v; }});
    // The centre states that hide the tooth come with their empty sides, as the tools leave them.
    for (Surface v : {Surface::NoTooth, Surface::Ex, Surface::Pontic})
        settings.push_back({"missing", [v](ToothState& t) {
                                t = ToothState{};
                                t.drawing = false;
                                t.surface = {v, Surface::None, Surface::None, Surface::None, Surface::None};
                            }});
    for (Root r : {Root::CanalFilling, Root::Gangrene, Root::Pulpitis, Root::Implant, Root::Post})
        settings.push_back({"root", [r](ToothState& t) { t.root = r; }});
    settings.push_back({"apex", [](ToothState& t) { t.apex = true; }});
    settings.push_back({"trepanation", [](ToothState& t) { t.trepanation = true; }});
    for (Crown c : {Crown::Crown, Crown::Buildup})
        settings.push_back({"crown", [c](ToothState& t) { t.crown = c; }});
    settings.push_back({"hidden drawing", [](ToothState& t) {
                            t.drawing = false;
                            for (int s = 1; s < 5; ++s) t.surface[size_t(s)] = Surface::None;
                        }});

    for (const Setting& setting : settings)
        for (int p = 0; p < 64; ++p) {
            StatusModel m;
            setting.set(m.at(p));
            StatusModel back;
            const int c = p / 32;
            back.unpack(c, m.pack(c));
            ASSERT_EQ(back.at(p), m.at(p)) << setting.name << " at position " << p;
        }
}

TEST(StatusModel, TheSpareBitsAreZeroAfterAPackWhateverTheyHeld)
{
    // Every character at code 64: every bit set.
    StatusModel m;
    m.unpack(0, QString(251, QChar(64)));
    const QString packed = m.pack(0);
    for (int i = 0; i < 32; ++i)
        for (int b = 40; b <= 47; ++b)
            EXPECT_FALSE(bitOf(packed, 47 * i + b)) << i << " " << b;
    EXPECT_FALSE(bitOf(packed, 1505));
    EXPECT_FALSE(bitOf(packed, 1506));
}

TEST(StatusModel, SeveralBitsOfOneSlotShowTheHighestAndDescribeEach)
{
    struct Case {
        std::initializer_list<int> bits;  // within tooth slot 2's group
        QString description;
        std::function<bool(const ToothState&)> check;
    };
    const Case cases[] = {
        {{28, 30, 36}, " punjenje kanala gangrena implantat", [](const ToothState& t) { return t.root == Root::Implant; }},
        {{37, 39}, " krunica nadogradnja", [](const ToothState& t) { return t.crown == Crown::Buildup; }},
        {{1, 2, 4}, " kompozit karijes", [](const ToothState& t) { return t.surface[Centre] == Surface::Caries; }},
        {{2, 27, 32}, QString::fromUtf8(" kompozit ex međučlan"),
         [](const ToothState& t) { return t.surface[Centre] == Surface::Pontic && t.drawing; }},
        {{7, 33}, "", [](const ToothState& t) { return !t.drawing && t.surface[Upper] == Surface::None; }},
    };
    for (const Case& c : cases) {
        std::vector<int> all;
        QString packed;
        {
            std::vector<int> v(packedLength, 0);
            for (int b : c.bits) {
                const int n = 47 * 2 + b;
                v[size_t((n - 1) / 6)] |= 1 << (5 - (n - 1) % 6);
            }
            for (int x : v) packed.append(QChar(x + 1));
        }
        StatusModel m;
        m.unpack(0, packed);
        EXPECT_EQ(m.description(2), c.description);
        EXPECT_TRUE(c.check(m.at(2))) << c.description.toStdString();
    }
}

TEST(StatusModel, NullShortAndForeignTextsReadAsZeroBits)
{
    StatusModel healthy;
    for (const QString& text : {QString(), QString(""), QString("!"), QString(251, QChar(0)), QString(251, QChar(200))}) {
        StatusModel m;
        m.applyTool(4, 0, Centre);  // replaced by the read
        m.unpack(0, text);
        for (int p = 0; p < 32; ++p) {
            EXPECT_EQ(m.at(p), healthy.at(p)) << codes(text).size() << " " << p;
            EXPECT_EQ(m.description(p), "");
        }
    }
    // A short text keeps the bits it has: the first tooth's EX.
    StatusModel m;
    m.unpack(0, withBits({27, 33}).left(6));
    EXPECT_EQ(m.at(0).surface[Centre], Surface::Ex);
    EXPECT_EQ(m.at(1), healthy.at(1));
    // One foreign character in the middle costs only its own six bits.
    QString text = withBits({47 * 3 + 27, 47 * 3 + 33, 47 * 10 + 37});
    text[(47 * 3 + 27 - 1) / 6] = QChar(0x263A);
    m.unpack(0, text);
    EXPECT_EQ(m.at(3).surface[Centre], Surface::Healthy);
    EXPECT_FALSE(m.at(3).drawing);
    EXPECT_EQ(m.at(10).crown, Crown::Crown);
}

TEST(StatusModel, TheToolsFollowTheirTable)
{
    struct Case {
        std::vector<std::pair<int, int>> clicks;  // tool, surface
        std::function<void(ToothState&)> expected;  // applied to a healthy tooth
    };
    const Case cases[] = {
        // Tools 1-3 set only the clicked surface.
        {{{1, Upper}, {2, Left}, {3, Centre}},
         [](ToothState& t) { t.surface[Upper] = Surface::Composite; t.surface[Left] = Surface::Amalgam; t.surface[Centre] = Surface::Caries; }},
        // Tool 6 keeps a filling and turns the rest devital.
        {{{1, Upper}, {6, Right}},
         [](ToothState& t) { t.surface = {Surface::Devital, Surface::Composite, Surface::Devital, Surface::Devital, Surface::Devital}; }},
        // Tool 4 on a crowned tooth with a filled canal, then tool 6.
        {{{15, Centre}, {7, Centre}, {4, Centre}},
         [](ToothState& t) { t.drawing = false; t.surface = {Surface::Ex, Surface::None, Surface::None, Surface::None, Surface::None}; }},
        {{{15, Centre}, {7, Centre}, {4, Centre}, {6, Centre}},
         [](ToothState& t) { t.surface = {Surface::Ex, Surface::Devital, Surface::Devital, Surface::Devital, Surface::Devital}; }},
        // Tool 12 on the left surface puts the fracture on the centre.
        {{{12, Left}}, [](ToothState& t) { t.surface[Centre] = Surface::Fracture; }},
        // One state per slot: the last one wins.
        {{{9, Centre}, {10, Centre}}, [](ToothState& t) { t.root = Root::Pulpitis; }},
        {{{15, Centre}, {17, Centre}}, [](ToothState& t) { t.crown = Crown::Buildup; }},
        // Tool 11: the tooth goes, the centre shows the pontic.
        {{{3, Upper}, {16, Centre}, {11, Upper}},
         [](ToothState& t) { t.drawing = false; t.surface = {Surface::Pontic, Surface::None, Surface::None, Surface::None, Surface::None}; }},
        // Marks on a tooth whose drawing is hidden; a filling on a side of an EX tooth.
        {{{5, Centre}, {15, Centre}, {2, Lower}},
         [](ToothState& t) { t.drawing = false; t.crown = Crown::Crown; t.surface = {Surface::NoTooth, Surface::None, Surface::None, Surface::Amalgam, Surface::None}; }},
        // Tool 0 resets everything.
        {{{4, Centre}, {8, Centre}, {13, Centre}, {14, Centre}, {0, Right}}, [](ToothState&) {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        StatusModel m;
        for (auto [tool, surface] : c.clicks)
            m.applyTool(tool, 40, surface);
        ToothState expected;
        c.expected(expected);
        EXPECT_EQ(m.at(40), expected) << "case " << n++;
        EXPECT_EQ(m.at(8), ToothState{});  // the initial chart's same tooth is untouched
    }
}

}  // namespace
