/*
 * Decides whether a register row's supplementary card is the national insurer's: the insurer code,
 * trimmed and upper-cased, is on no private list, and the card is empty or eight characters long.
 */
#include "patients/supplementarycard.h"

#include <QStringList>

namespace patients {

bool isNationalSupplementaryCard(const db::Value& cardNumber, const db::Value& insurerCode)
{
    static const QStringList privateInsurers = {"CRO", "TRI", "UNI", "MER", "WIE", "GEN", "ALL"};
    if (privateInsurers.contains(insurerCode.toString().trimmed().toUpper()))
        return false;
    const QString card = cardNumber.toString();
    return card.isEmpty() || card.size() == 8;
}

}  // namespace patients
