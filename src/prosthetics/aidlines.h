#pragma once
// The six aid lines of a certificate and the rules on them: where a picked aid
// goes, emptying a line, the totals from the price list, and the check of the lines
// against their jaws, quantities and the tooth scheme. Plain values in, plain
// values out: the certificate window reads its controls into these and writes the
// results back.
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace prosthetics {

// One aid line: the aid code as the price list holds it (a repair code may carry a
// leading blank), its quantity as digits, and its jaw ("D", "G" or "DG").
struct AidLine {
    QString code;
    QString quantity;
    QString jaw;
};
inline constexpr int aidLineCount = 6;
// Lines 0 to 4 are aids, line 5 the repair line.
inline constexpr int repairLine = 5;
using AidLines = std::array<AidLine, aidLineCount>;

// The 64 cells of the tooth scheme: 0-15 work on the upper teeth, 16-31 their
// status, 32-47 the status of the lower teeth, 48-63 the work on them.
inline constexpr int schemeCellCount = 64;
using SchemeCells = std::array<QString, schemeCellCount>;
// The tooth of each cell, as the window's captions and the upload file name it.
int toothOfCell(int cell);
// The length a cell takes: 7 for work cells, 3 for status cells.
int cellLength(int cell);

// The codes that go to the repair line first. A code is always compared whole, a
// leading blank included.
bool isRepairCode(const QString& code);

// Puts a picked aid into the lines: a repair code from the repair line down, any
// other from line 1 up; a line that holds the code counts one more, the first empty
// line takes it with quantity 1. Returns the line written, or nothing when all six
// lines hold other codes.
std::optional<int> addAid(AidLines& lines, const QString& code);

// A double click on label i of the lines (0 to 11: the code and quantity labels in
// pairs) empties that line's code, quantity and jaw; the repair line also loses its
// number of elements. Returns the line emptied; nothing for a label past 11.
std::optional<int> emptyLineOfLabel(AidLines& lines, QString& elements, int label);

// A row of the price list ProtRad2N as the totals and the printout use it.
struct CatalogueRow {
    qint64 id = 0;
    QString code;
    QString name;
    double points = 0;  // the doctor's work on the aid
    double price1 = 0;  // the two parts of the unit price
    double price2 = 0;
    std::optional<double> elementPrice;  // each element beyond the second of 93081
    double unitPrice() const { return price1 + price2; }
};
using CatalogueLookup = std::function<std::optional<CatalogueRow>(const QString& code)>;

// The amount of the aid lines: the unit price times the quantity of every line; the
// elements beyond the second of a repair 93081; 79,56 once for the repair " 93080".
// A code missing from the price list adds nothing.
double aidTotal(const AidLines& lines, const QString& elements, const CatalogueLookup& lookup);
// The number of elements beyond the second that 93081 on the repair line bills.
int extraElements(const AidLines& lines, const QString& elements);
inline constexpr double repairSurcharge = 79.56;

// The check of the lines before a certificate is printed or sent.
struct SchemeCheck {
    bool valid = false;
    // What the user is told; empty for the one failure that says nothing (no line
    // asked for the scheme, and the repair-only case did not apply).
    QString message;
};
SchemeCheck checkAidScheme(const AidLines& lines, const SchemeCells& cells);

}  // namespace prosthetics
