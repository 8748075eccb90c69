/*
 * Holds the tooth rules behind the chart: numbering and kind of each of the 32 slots, the 18 tools
 * and what each does to a tooth, and the packed text form of one chart. StatusModel indexes the
 * initial chart at positions 0..31 and the current chart at 32..63, with a description string per
 * position. applyTool edits one position, pack turns one chart into packedLength characters, and
 * unpack rebuilds states and descriptions from such a string. Both directions share the
 * 47-bit-per-tooth layout built in toothBits.
 */
#include "chart/toothstate.h"

#include <bitset>

namespace chart {

// Slots 0..7 give 18 down to 11, 8..15 give 21..28, 16..23 give 48 down to 41, and 24..31 give
// 31..38.
int toothNumber(int i)
{
    if (i < 8) return 18 - i;
    if (i < 16) return 13 + i;
    if (i < 24) return 64 - i;
    return 7 + i;
}

ToothKind toothKind(int toothSlot)
{
    switch (toothNumber(toothSlot) % 10) {
    case 1:
    case 2: return ToothKind::Incisor;
    case 3: return ToothKind::Canine;
    case 4:
    case 5: return ToothKind::Premolar;
    default: return ToothKind::Molar;
    }
}

bool isUpperTooth(int toothSlot) { return toothSlot < 16; }

int rootCount(int toothSlot)
{
    const int n = toothNumber(toothSlot);
    switch (toothKind(toothSlot)) {
    // Upper molars get three roots, lower molars two, premolars 14 and 24 two, and every other
    // tooth one.
    case ToothKind::Molar: return isUpperTooth(toothSlot) ? 3 : 2;
    case ToothKind::Premolar: return (n == 14 || n == 24) ? 2 : 1;
    default: return 1;
    }
}

const std::array<Tool, toolCount>& tools()
{
    // The array index is the tool number k used by applyTool and toolPicture; the third field is
    // either a colour or -1.
    static const std::array<Tool, toolCount> t = {{
        {"ZDRAVI ZUB", "Zdravi zub", -1},
        {"KOMP ISPUN ", "Kompozitni ispun", 0x84C621},
        {"AMALG ISPUN ", "Amalgamski ispun", 0x009442},
        {"KARIJES", "Karijes", 0xFF0000},
        {"EX", "Izvađen zub", -1},
        {"NEMA ZUBA ", "Zub nije nikao", -1},
        {"DEVITAL ZUB ", "Devitalizirani zub", 0xC3C3C2},
        {"PUNJ. KANALA", "Punjenje kanala", -1},
        {"APIKO TOMIJA", "Apikotomija", -1},
        {"GAN- GRENA", "Gangrena", -1},
        {"PUL- PITIS", "Pulpitis", -1},
        {"MEĐU- ČLAN ", "Međučlan ili zub u protezi", -1},
        {"FRAK- TURA ", "Fraktura", -1},
        {"TREPA- NACIJA ", "Trepanacija", -1},
        {"IMPLAN- TAT ", "Implantat", -1},
        {"KRU- NICA ", "Krunica", -1},
        {"KOLČIĆ", "Kolčić", -1},
        {"NADOG- RADNJA", "Nadogradnja", -1},
    }};
    return t;
}

const std::array<int, toolCount>& toolBarOrder()
{
    // The tool bar's order: each tool number 0..17 appears once.
    static const std::array<int, toolCount> order = {0, 6, 5, 4, 1, 2, 3, 7, 9, 10, 14, 8, 16, 13, 15, 17, 12, 11};
    return order;
}

void StatusModel::reset()
{
    pos_.fill(ToothState{});
    for (auto& d : desc_)
        d.clear();
}

namespace {

void removeTooth(ToothState& t, Surface centre)
{
    // Crown, root, apex and trepanation are wiped as well, leaving only the centre symbol;
    // surfaces 1..4 become None.
    t = ToothState{};
    t.drawing = false;
    t.surface = {centre, Surface::None, Surface::None, Surface::None, Surface::None};
}

}  // namespace

void StatusModel::applyTool(int k, int position, int surface)
{
    // surface goes through at(), so a surface outside 0..4 throws std::out_of_range for tools
    // 1..3.
    ToothState& t = at(position);
    switch (k) {
    case 0: t = ToothState{}; break;
    case 1: t.surface.at(size_t(surface)) = Surface::Composite; break;
    case 2: t.surface.at(size_t(surface)) = Surface::Amalgam; break;
    case 3: t.surface.at(size_t(surface)) = Surface::Caries; break;
    case 4: removeTooth(t, Surface::Ex); break;
    case 5: removeTooth(t, Surface::NoTooth); break;
    case 6:
        // Fillings and caries stay; only healthy or empty surfaces turn devital, and the drawing
        // comes back.
        for (Surface& s : t.surface)
            if (s == Surface::Healthy || s == Surface::None)
                s = Surface::Devital;
        t.drawing = true;
        break;
    // All root tools share one field, so a later one replaces the earlier: an implant after a
    // canal filling leaves only the implant.
    case 7: t.root = Root::CanalFilling; break;
    case 8: t.apex = true; break;
    case 9: t.root = Root::Gangrene; break;
    case 10: t.root = Root::Pulpitis; break;
    case 11: removeTooth(t, Surface::Pontic); break;
    case 12: t.surface[Centre] = Surface::Fracture; break;
    case 13: t.trepanation = true; break;
    case 14: t.root = Root::Implant; break;
    case 15: t.crown = Crown::Crown; break;
    case 16: t.root = Root::Post; break;
    case 17: t.crown = Crown::Buildup; break;
    default: break;
    }
}

void StatusModel::copyInitialToCurrent()
{
    // Descriptions are not copied.
    for (int i = 0; i < toothCount; ++i)
        pos_[size_t(toothCount + i)] = pos_[size_t(i)];
}

// The 47 bits of one tooth, bit 1 first. Bits 40 to 47 stay 0.
namespace {

constexpr int groupBits = 47;
constexpr int chartBits = packedLength * 6;  // 1506: 32 groups and two spare bits

const Surface surfaceStates[5] = {Surface::Healthy, Surface::Composite, Surface::Amalgam, Surface::Caries,
                                  Surface::Devital};

std::bitset<groupBits + 1> toothBits(const ToothState& t)
{
    std::bitset<groupBits + 1> b;  // index 1..47
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 5; ++k)
            b[size_t(1 + 5 * s + k)] = t.surface[size_t(s)] == surfaceStates[k];
    b[26] = t.surface[Centre] == Surface::NoTooth;
    b[27] = t.surface[Centre] == Surface::Ex;
    b[28] = t.root == Root::CanalFilling;
    b[29] = t.apex;
    b[30] = t.root == Root::Gangrene;
    b[31] = t.root == Root::Pulpitis;
    b[32] = t.surface[Centre] == Surface::Pontic;
    // The bit is inverted, so all-zero bits mean the drawing is shown.
    b[33] = !t.drawing;
    b[34] = t.surface[Centre] == Surface::Fracture;
    b[35] = t.trepanation;
    b[36] = t.root == Root::Implant;
    b[37] = t.crown == Crown::Crown;
    b[38] = t.root == Root::Post;
    b[39] = t.crown == Crown::Buildup;
    return b;
}

void hideDrawing(ToothState& t)
{
    t.drawing = false;
    for (int s = 1; s < 5; ++s)
        t.surface[size_t(s)] = Surface::None;
}

}  // namespace

QString StatusModel::pack(int chartIndex) const
{
    // Tooth i fills bits 47i to 47i + 46.
    std::bitset<chartBits> bits;  // bit n of the chart at index n - 1
    for (int i = 0; i < toothCount; ++i) {
        const auto g = toothBits(at(toothCount * chartIndex + i));
        for (int b = 1; b <= groupBits; ++b)
            bits[size_t(groupBits * i + b - 1)] = g[size_t(b)];
    }
    QString out;
    out.reserve(packedLength);
    for (int n = 0; n < packedLength; ++n) {
        int code = 0;
        for (int k = 0; k < 6; ++k)
            code = code * 2 + int(bits[size_t(6 * n + k)]);
        // Adding 1 keeps every code in 1..64, so no character is zero.
        out.append(QChar(code + 1));
    }
    return out;
}

void StatusModel::unpack(int chartIndex, const QString& packed)
{
    std::bitset<chartBits> bits;
    // Extra characters are ignored, and a short string leaves the later teeth with zero bits.
    const int chars = std::min<int>(int(packed.size()), packedLength);
    for (int n = 0; n < chars; ++n) {
        const int code = packed.at(n).unicode();
        if (code < 1 || code > 64)
            continue;  // six zero bits
        const int v = code - 1;
        for (int k = 0; k < 6; ++k)
            bits[size_t(6 * n + k)] = (v >> (5 - k)) & 1;
    }
    static const char* const surfaceWords[5] = {nullptr, " kompozit", " amalgam", " karijes", " devitalizacija"};
    for (int i = 0; i < toothCount; ++i) {
        const int p = toothCount * chartIndex + i;
        ToothState& t = at(p);
        QString& d = desc_[size_t(p)];
        t = ToothState{};
        d.clear();
        auto bit = [&](int b) { return bool(bits[size_t(groupBits * i + b - 1)]); };
        for (int b = 1; b <= 39; ++b) {
            // Bit 33 is read after bits 1..32, so hiding clears any states set by bits 6..25 on
            // surfaces 1..4. The centre set by bit 26, 27 or 32 is kept.
            if (b == 33) {
                if (bit(33))
                    hideDrawing(t);
                else
                    t.drawing = true;
                continue;
            }
            if (!bit(b))
                continue;
            if (b <= 25) {
                const int s = (b - 1) / 5, k = (b - 1) % 5;
                t.surface[size_t(s)] = surfaceStates[k];
                // The description names only the centre's state; a healthy centre adds no word.
                if (s == 0 && surfaceWords[k])
                    d += QString::fromUtf8(surfaceWords[k]);
                continue;
            }
            switch (b) {
            case 26:
            case 27:
                hideDrawing(t);
                t.surface[Centre] = b == 26 ? Surface::NoTooth : Surface::Ex;
                d += b == 26 ? QStringLiteral(" anodontia") : QStringLiteral(" ex");
                break;
            case 28: t.root = Root::CanalFilling; d += QStringLiteral(" punjenje kanala"); break;
            case 29: t.apex = true; d += QStringLiteral(" apikotomija"); break;
            case 30: t.root = Root::Gangrene; d += QStringLiteral(" gangrena"); break;
            case 31: t.root = Root::Pulpitis; d += QStringLiteral(" pulpitis"); break;
            case 32: t.surface[Centre] = Surface::Pontic; d += QString::fromUtf8(" međučlan"); break;
            case 34: t.surface[Centre] = Surface::Fracture; d += QStringLiteral(" fraktura"); break;
            case 35: t.trepanation = true; d += QStringLiteral(" trepanacija"); break;
            case 36: t.root = Root::Implant; d += QStringLiteral(" implantat"); break;
            case 37: t.crown = Crown::Crown; d += QStringLiteral(" krunica"); break;
            case 38: t.root = Root::Post; d += QString::fromUtf8(" kolčić"); break;
            case 39: t.crown = Crown::Buildup; d += QStringLiteral(" nadogradnja"); break;
            default: break;
            }
        }
    }
}

ToothState toolPicture(int k)
{
    // The picture is built on a fresh model at position 0.
    StatusModel m;
    m.applyTool(k, 0, Centre);
    // Filling and caries tools also mark surfaces 1..4, so their picture shows the state on every
    // surface.
    if (k >= 1 && k <= 3)
        for (int s = 1; s < 5; ++s)
            m.applyTool(k, 0, s);
    return m.at(0);
}

}  // namespace chart
