#pragma once
// The monthly reports over the older procedure catalogues (conservative,
// prosthetic, preventive, DTP): the day-by-day page of each code's quantities and
// points (items "po postupcima"), and what they share with the page by branch
// office and insurance category: the catalogue, the visit fields of each group,
// the shape of a code and the reading of a quantity.
#include "reports/reporthelpers.h"

#include <QString>
#include <array>
#include <vector>

namespace reports {

// ---- the older catalogues ----------------------------------------------------------

// One of the four groups of ten code and quantity pairs of the visit row, with its
// catalogue and the title its pages print.
struct CatalogueGroup {
    const char* table;   // catalogue table of Pelko.mdb
    int firstColumn;     // position of the first code field; its quantity follows it
    const char* title;
};
// Index 0 conservative, 1 prosthetic, 2 preventive, 3 DTP.
const CatalogueGroup& catalogueGroup(int index);
inline constexpr int groupPairs = 10;

struct CatalogueCode {
    QString code;
    double points = 0;  // of one unit
};
// Every row of the catalogue that carries a code, in stored order.
std::vector<CatalogueCode> readCatalogue(db::Database& pelko, const QString& table);
// The first entry of the code, or -1.
int findCatalogueCode(const std::vector<CatalogueCode>& codes, const QString& code);

// A code field counts when it holds five digits or "PZZ" and two digits.
bool isOldModelCode(const QString& code);
// The quantity of a code: 1 when the field is Null, otherwise the leading number
// of its text rounded to a whole number, halves to the even one ("" and "0" give
// 0, "2.5" gives 2).
double oldModelQuantity(const db::Value& field);

// ---- the report by procedures ------------------------------------------------------

inline constexpr int monthRow = 32;  // the row of the month's totals
inline constexpr int codesPerPage = 35;

// A month of one catalogue, day by day.
struct ProcedureMonth {
    enum Measure { Visits, Quantity, Points, Prescriptions, Referrals, CoPayments, MeasureCount };
    std::vector<CatalogueCode> codes;
    // Per catalogue entry: rows 1 to 31 the quantity of that day, row 32 the
    // month's quantity, row 33 the month's points (unrounded). Row 0 is unused.
    std::vector<std::array<double, 34>> codeDays;
    // Rows 1 to 31 the days, row 32 the month; a visit whose day is not 1 to 31
    // counts in the month only.
    std::array<std::array<double, MeasureCount>, 33> dayTotals{};
    // The entries with a quantity above 0 on some day, in catalogue order.
    std::vector<int> usedCodes() const;
};

// Counts the month's insured visits (monthKey "mm.yy") in the catalogue of the
// index, and the month's co-payments (month and year as numbers).
ProcedureMonth countProcedureMonth(db::Database& pelko, int index, const QString& monthKey, int month, int year);

// The days that get a label: 28 to 31, none for a month outside 1 to 12.
int labelledDays(int month, int twoDigitYear);

// The click of "po postupcima" with the catalogue's index: the month asked for and
// the page (or pages) printed.
void printProcedureReport(int index);

}  // namespace reports
