#pragma once
// The code lists of the prescription and e-referral checks, loaded once at start
// from Lista.mdb. Each list has the capacity the reference data is known to fit;
// a longer table grows its list rather than being cut, and entries after the last
// loaded one are empty.
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <vector>

namespace core {

struct CodeLists {
    static constexpr int countryCapacity = 51;
    static constexpr int narcoticCapacity = 64;
    static constexpr int antibioticCapacity = 261;
    static constexpr int exemptionCapacity = 2361;
    static constexpr int reportTypeCount = 100;  // report-type codes 0 to 99

    using TextPair = std::array<QString, 2>;

    // Three-letter codes of the convention countries, in ascending order.
    std::vector<QString> countryCodes = std::vector<QString>(countryCapacity);
    int countryCount = 0;
    // Column 0 the drug code, column 1 the substance's name.
    std::vector<TextPair> narcoticSubstances = std::vector<TextPair>(narcoticCapacity);
    int narcoticCount = 0;
    // Drug codes, as stored.
    std::vector<db::Value> antibioticCodes = std::vector<db::Value>(antibioticCapacity, db::Value(QString()));
    int antibioticCount = 0;
    // Column 0 the diagnosis code, column 1 the value written into the request.
    std::vector<TextPair> exemptionDiagnoses = std::vector<TextPair>(exemptionCapacity);
    int exemptionCount = 0;
    // Entry k holds k when report type k exists, 0 otherwise.
    std::array<quint8, reportTypeCount> reportTypeFlags{};
};

}  // namespace core
