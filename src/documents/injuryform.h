#pragma once
// The injury report: the record number's form, the print values of the insurer's
// layout (occupational diseases and injuries at work) and the full form page of
// traffic accidents and fights ("strprozbo").
#include "documents/formpage.h"
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <optional>

namespace documents {

// The four kinds of report, in the order of the window's options.
enum class InjuryKind { OccupationalDisease = 0, WorkInjury = 1, Traffic = 2, Fight = 3 };

// A record number "ddmm/gg": four digits, a slash and two digits, nothing more.
bool injuryRecordNumberAccepted(const QString& typed);

// What the window holds at print time: its nineteen boxes and the chosen way of
// injury (0 to 4, -1 when none is chosen).
struct InjuryInput {
    std::array<QString, 19> text;
    InjuryKind kind = InjuryKind::Traffic;
    int way = -1;
};

// The print values of the insurer's layout "PrijavaOZZRObrazac" (slots 0 to 120,
// the unused ones empty), from the current patient and the practice.
std::array<db::Value, 121> injuryReportValues(const InjuryInput& in, const QString& premisesMark);

// The centre's height (mm) of the circle around the chosen way on the insurer's
// layout; none for "b)" and for no choice.
std::optional<double> injuryWayCircleY(int way);

// The empty page of traffic accidents and fights, and the page filled for a print.
FormPage injuryReportPage();
FormPage filledInjuryReportPage(const InjuryInput& in);

}  // namespace documents
