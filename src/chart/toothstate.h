#pragma once
// The graphic dental status of one patient as plain data: two charts (initial and
// current) of 32 teeth, 64 positions in all, each position with ten slots that
// hold one state each. The window draws and edits this model; the row of table
// Status keeps each chart as a packed text of 251 characters.
//
// Position p = 32 * chart + tooth slot; tooth slots run 18..11, 21..28 (upper
// row, left to right), 48..41, 31..38 (lower row).
#include <QString>
#include <array>
#include <cstdint>

namespace chart {

// What a surface slot holds. The first five are the surface states of every
// surface; the last four are only ever held by the centre surface.
enum class Surface : std::uint8_t { None, Healthy, Composite, Amalgam, Caries, Devital, NoTooth, Ex, Pontic, Fracture };
enum class Root : std::uint8_t { None, CanalFilling, Gangrene, Pulpitis, Implant, Post };
enum class Crown : std::uint8_t { None, Crown, Buildup };

// Surfaces of the cross, in the order of their image arrays zb0..zb4.
enum SurfaceSlot { Centre = 0, Upper = 1, Right = 2, Lower = 3, Left = 4 };

struct ToothState {
    std::array<Surface, 5> surface{Surface::Healthy, Surface::Healthy, Surface::Healthy, Surface::Healthy,
                                   Surface::Healthy};
    Root root = Root::None;
    bool apex = false;         // apicotomy
    bool trepanation = false;
    Crown crown = Crown::None;
    bool drawing = true;  // the tooth's drawing is shown

    bool operator==(const ToothState&) const = default;
};

inline constexpr int positionCount = 64;
inline constexpr int toothCount = 32;
inline constexpr int toolCount = 18;
// Length of one packed chart, in characters.
inline constexpr int packedLength = 251;

// The tooth number of a tooth slot (0..31): 18, 17 .. 11, 21 .. 28, 48 .. 41, 31 .. 38.
int toothNumber(int toothSlot);
// The kind of tooth, from its number's last digit: 1-2 incisor, 3 canine, 4-5
// premolar, 6-8 molar.
enum class ToothKind { Incisor, Canine, Premolar, Molar };
ToothKind toothKind(int toothSlot);
bool isUpperTooth(int toothSlot);
// How many roots the drawing of that tooth shows.
int rootCount(int toothSlot);

// The tools of the tool bar, by index (Command1(k)).
struct Tool {
    const char* label;    // caption under the button
    const char* tooltip;
    int backColour;       // RGB of the button, -1 for the default
};
const std::array<Tool, toolCount>& tools();
// The tool bar's order of the tools, left to right.
const std::array<int, toolCount>& toolBarOrder();

class StatusModel {
public:
    StatusModel() { reset(); }

    // Every position healthy, drawn, without marks; descriptions empty.
    void reset();

    const ToothState& at(int position) const { return pos_.at(size_t(position)); }
    ToothState& at(int position) { return pos_.at(size_t(position)); }
    const QString& description(int position) const { return desc_.at(size_t(position)); }

    // Applies tool k to position p, the surface clicked being s (a click on the
    // drawing counts as the centre). Tools 1-3 set the clicked surface; the others
    // act on the whole position.
    void applyTool(int k, int position, int surface);
    // The current chart becomes a copy of the initial one, slot by slot.
    void copyInitialToCurrent();

    // One chart (0 initial, 1 current) as its packed text of 251 characters.
    QString pack(int chartIndex) const;
    // Fills one chart from a packed text, rebuilding its descriptions. A Null or
    // short text reads as zero bits where it ends; a character outside codes 1-64
    // reads as six zero bits.
    void unpack(int chartIndex, const QString& packed);

private:
    std::array<ToothState, positionCount> pos_;
    std::array<QString, positionCount> desc_;
};

// A state applied by a tool to a healthy tooth: the picture of the tool's button.
ToothState toolPicture(int k);

}  // namespace chart
