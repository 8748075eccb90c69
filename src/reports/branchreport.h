#pragma once
// The monthly page of one older catalogue's points and amounts per insurer branch
// office and per insurance category of the patients (items "po ispostavama i
// kategorijama"), with the list of visits whose patient lacks an office or a
// category.
#include "reports/procedurereport.h"

#include <QStringList>

namespace reports {

struct OfficeRow {
    QString key;  // the office code as the register stores it, or "Nepoznato"
    double points = 0;
};
struct CategoryRow {
    QString key;  // the category as stored, or "J" for the patients without one
    qint64 count = 0;
    double points = 0;
};

struct BranchMonth {
    // In the order of first appearance, "Nepoznato" last.
    std::vector<OfficeRow> offices;
    // Sorted by key in character order; the row of the patients without a
    // category keeps its place among equal keys as the exchange sort leaves it.
    std::vector<CategoryRow> categories;
    // One line per visit: "Br.   surname first name birth date".
    QStringList missingOffice, missingCategory;
};

// Counts the month's insured visits (monthKey "mm.yy") in the catalogue of the index.
// A visit whose patient is not in the register counts nowhere.
BranchMonth countBranchMonth(db::Database& pelko, int index, const QString& monthKey);

// The key as the office column shows it: a code of digits as three digits ("1" and
// "001" both show 001), anything else as it is.
QString shownOfficeCode(const QString& key);

// An amount in kuna of some points: points × point value, cut (not rounded) to cents.
double pointsAmount(double points, double pointValue);

// The lines of Temp.rtx; empty when no visit lacks an office or a category.
QStringList missingListLines(const BranchMonth& m);

// The click of "po ispostavama i kategorijama" with the catalogue's index.
void printBranchReport(int index);

}  // namespace reports
