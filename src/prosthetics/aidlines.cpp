/*
 * Applies the aid-line rules as plain functions over the six AidLine values and the 64 scheme
 * cells. addAid and emptyLineOfLabel change the lines in place, and aidTotal prices them through a
 * lookup the caller gives. checkAidScheme runs its tests in a fixed order and returns at the first
 * failure with its message.
 */
#include "prosthetics/aidlines.h"

#include "platform/text/oldtext.h"

namespace prosthetics {

namespace {

bool isRepairOnlyCode(const QString& code)
{
    return code == QLatin1String("93014") || code == QLatin1String(" 93014");
}

}  // namespace

// Cell 0 gives 18, cell 7 gives 11, cell 8 gives 21 and cell 15 gives 28; the lower rows run the
// same way from quadrants 4 and 3, so cell 48 gives 48.
int toothOfCell(int cell)
{
    const int k = cell % 16;
    const bool upper = cell < 32;
    // Left to right as the chart shows them: the right side from the back tooth to
    // the front, then the left side from the front to the back.
    const int quadrantLeft = upper ? 1 : 4;
    const int quadrantRight = upper ? 2 : 3;
    return k < 8 ? quadrantLeft * 10 + (8 - k) : quadrantRight * 10 + (k - 7);
}

int cellLength(int cell) { return (cell < 16 || cell >= 48) ? 7 : 3; }

bool isRepairCode(const QString& code)
{
    static const char* const codes[] = {"93014", " 93014", "93080", " 93080", "93081"};
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

std::optional<int> addAid(AidLines& lines, const QString& code)
{
    const bool repair = isRepairCode(code);
    for (int step = 0; step < aidLineCount; ++step) {
        const int i = repair ? aidLineCount - 1 - step : step;
        AidLine& line = lines[size_t(i)];
        if (line.code == code) {
            line.quantity = QString::number(qint64(oldtext::val(line.quantity)) + 1);
            return i;
        }
        if (line.code.isEmpty()) {
            line.code = code;
            line.quantity = QStringLiteral("1");
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> emptyLineOfLabel(AidLines& lines, QString& elements, int label)
{
    if (label < 0 || label > 2 * aidLineCount - 1) return std::nullopt;
    const int i = label / 2;
    lines[size_t(i)] = AidLine{};
    if (i == repairLine) elements.clear();
    return i;
}

int extraElements(const AidLines& lines, const QString& elements)
{
    if (lines[repairLine].code != QLatin1String("93081")) return 0;
    const int n = int(oldtext::val(elements));
    // Five elements bill 3 extra; two or fewer bill none.
    return n >= 3 ? n - 2 : 0;
}

double aidTotal(const AidLines& lines, const QString& elements, const CatalogueLookup& lookup)
{
    double amount = 0;
    for (const AidLine& line : lines) {
        if (line.code.isEmpty()) continue;
        if (const auto row = lookup(line.code)) amount += row->unitPrice() * oldtext::val(line.quantity);
    }
    if (const int extra = extraElements(lines, elements); extra > 0)
        if (const auto row = lookup(lines[repairLine].code); row && row->elementPrice)
            amount += *row->elementPrice * extra;
    // Only the blank-led " 93080" takes the surcharge; "93080" without the blank does not.
    if (lines[repairLine].code == QLatin1String(" 93080")) amount += repairSurcharge;
    return amount;
}

SchemeCheck checkAidScheme(const AidLines& lines, const SchemeCells& cells)
{
    SchemeCheck r;
    for (const AidLine& line : lines) {
        const qsizetype n = line.code.size();
        if ((n == 5 || n == 6) && line.jaw != QLatin1String("D") && line.jaw != QLatin1String("G") &&
            line.jaw != QLatin1String("DG")) {
            r.message = QStringLiteral("Molim u žutim poljima označite položaj proteze: D (donja), G (gornja), DG (obje)");
            return r;
        }
        if (line.jaw == QLatin1String("DG") && line.quantity == QLatin1String("1")) {
            r.message = QStringLiteral("Količina ") + line.quantity + QStringLiteral(" ne odgovara šifri ") + line.jaw;
            return r;
        }
    }
    bool anyWork = false;
    for (int c = 0; c < schemeCellCount; ++c)
        if ((c < 16 || c >= 48) && !cells[size_t(c)].isEmpty()) anyWork = true;
    for (const AidLine& line : lines) {
        // Any filled line other than 93014 and 93010 fails the check when the scheme has no work,
        // and makes the result valid when it has.
        if (line.code.isEmpty() || isRepairOnlyCode(line.code) || line.code == QLatin1String("93010")) continue;
        if (!anyWork) {
            r.message = QStringLiteral("Molim najprije upišite shemu predloženih dentalno-protetskih postupaka!");
            return r;
        }
        r.valid = true;
    }
    bool aidsEmpty = true;
    for (int i = 0; i < repairLine; ++i) aidsEmpty = aidsEmpty && lines[size_t(i)].code.isEmpty();
    if (isRepairOnlyCode(lines[repairLine].code) && aidsEmpty) r.valid = true;
    for (const AidLine& line : lines) {
        if (line.code.isEmpty()) continue;
        // The limit is one per jaw letter for codes starting with 9 or a blank and two per letter
        // otherwise, so "DG" allows 2 or 4; going over it turns an earlier valid result to false.
        const bool single = line.code.startsWith(u'9') || line.code.startsWith(u' ');
        const int limit = int(line.jaw.size()) * (single ? 1 : 2);
        if (oldtext::val(line.quantity) > limit) {
            r.valid = false;
            r.message = QStringLiteral("Maksimalna količina za protetski postupak ") + line.code + QStringLiteral(" za ") +
                        line.jaw + QStringLiteral(" čeljust je ") + QString::number(limit);
            return r;
        }
    }
    return r;
}

}  // namespace prosthetics
