#pragma once
// The annual statistical report for the public-health statistics office: the
// front side (registered patients, patients who came, visits, examinations and
// four groups of procedures by four age groups) and the back side (the year's
// diagnoses K00-K14 by the same age groups).
#include "reports/reporthelpers.h"

#include <QChar>
#include <QDate>
#include <QStringList>
#include <array>
#include <optional>

namespace print {
struct HandOver;
}
namespace core {
class PracticeData;
}

namespace reports {

// The age group of a birth date at a reference date: 0 under 7 years, 1 from 7
// to 19, 2 from 20 to 64, 3 from 65 on, and also when the birth date is not
// before the reference date.
int annualAgeGroup(const QDate& reference, const QDate& birth);

// A cell that is printed only when something was counted in it.
using Cell = std::optional<double>;
using Cells = std::array<Cell, 4>;

struct FrontSide {
    std::array<qint64, 4> registered{}, visited{};
    Cells visits, examinations, fillings, extractions, periodontal, prosthetic;
    // For one sex: the visits of patients whose sex is not recorded, one line each.
    QStringList missingSex;
};

// The procedure group of a code: 0 examinations, 1 fillings (A), 2 extractions (B),
// 3 periodontal and wound treatments (C), 4 prosthetic works (D), -1 none.
int procedureGroup(const QString& code);

// sex: u'Ž' or u'M' for one sex, a null character for all patients. yy: the last
// two digits of the year; today: the reference date of the registered patients.
FrontSide countFrontSide(db::Database& pelko, const QString& yy, QChar sex, const QDate& today);

// The row of a diagnosis on the back side (0 to 16), -1 for none.
int diagnosisRow(const QString& diagnosis);

// 18 rows (the 17 diagnosis rows and their total) by 4 age groups; an empty cell
// stays empty.
using BackSide = std::array<std::array<std::optional<qint64>, 4>, 18>;
BackSide countBackSide(db::Database& pelko, const QString& yy, QChar sex, const QDate& today);

// The print values of the front side; nurse 1 to 5 marks the qualification, any
// other number none. `year` is the four digits typed.
void fillFrontValues(print::HandOver& h, const FrontSide& f, const QString& year, int nurse,
                     const core::PracticeData& practice);

// The back side's figures on the page the layout left open.
void drawBackSide(print::Printer& p, const BackSide& b);

// The lines of Temp.rtx with the visits of patients without a recorded sex.
QStringList missingSexReport(const FrontSide& f);

}  // namespace reports
