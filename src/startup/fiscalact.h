#pragma once
// The print values of the practice's internal act on the business premises for
// fiscal cash registers ("AktFisk") and of the decision on the cash maximum and
// minimum ("AktFiskBlagMaxMin").
#include "core/state/practicedata.h"
#include "platform/db/value.h"
#include "startup/fiscaldb.h"

#include <array>
#include <optional>

namespace startup {

using PrintValues = std::array<db::Value, 121>;

// The act; office holds the fiscalisation program's data, when it was read.
// Working hours longer than 60 characters go on two lines (slots 4 and 14).
void fillBusinessPremisesAct(PrintValues& v, const core::PracticeData& pd, const std::optional<FiscalOffice>& office);

// The decision, with the maximum and minimum printed as typed.
void fillCashLimitsDecision(PrintValues& v, const core::PracticeData& pd, const QString& maximum,
                            const QString& minimum);

}  // namespace startup
