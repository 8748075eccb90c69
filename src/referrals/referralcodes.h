#pragma once
// The fixed code lists of an e-referral: the kinds of health service with their
// degrees of need, the prioritisation criteria and the kinds of registration.
#include <QString>
#include <QStringList>

namespace referrals {

// The four kinds of health service, in list order.
const QStringList& serviceKinds();
// The degrees of need offered for a kind, told by the 22nd character of its item
// ("p", "k", "d", "t"); empty for any other text. codeList receives the name of the
// kind's code list (left as it was for an unknown kind).
QStringList degreesOfNeed(const QString& serviceKindItem, QString* codeList = nullptr);

// The numbers "1" to "11" of the prioritisation criteria, and the code of one
// ("5" gives "PKN005").
QStringList criterionNumbers();
QString criterionCode(const QString& number);
// The eleven criteria one per line: the number padded to four characters, the code,
// three blanks and the meaning.
QString criteriaDescription();

// The kinds of registration, the empty one first.
const QStringList& registrationKinds();

}  // namespace referrals
