#pragma once
// The travel order: the kinds of examination, the city of the insurer's regional
// office, the date's check and the print values of the front side.
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <array>

namespace documents {

// The twelve kinds of examination or treatment, as the list shows them.
const QStringList& examinationKinds();

// The city of the insurer's regional office of a three-digit office code.
QString regionalOfficeCity(const QString& officeCode);

// A date typed "dd.mm.yy" that is a calendar date.
bool travelOrderDateAccepted(const QString& typed);

struct TravelOrderInput {
    std::array<QString, 10> text;  // Text1(0) to Text1(9)
    QString kind;                  // "A1" .. "D2"
};

// The print values of the front side (slots 0 to 120, the unused ones empty).
std::array<db::Value, 121> travelOrderValues(const TravelOrderInput& in);

}  // namespace documents
