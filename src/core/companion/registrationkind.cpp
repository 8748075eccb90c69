/*
 * Translates a list item into its registration-kind code by exact, case-sensitive comparison; any
 * other item, including an empty one, gives an empty text.
 */
#include "core/companion/registrationkind.h"

namespace core {

QString registrationKindCode(const QString& item)
{
    if (item == QLatin1String("OR")) return QStringLiteral("EV_BR_OR");
    if (item == QLatin1String("PB")) return QStringLiteral("EV_BR_PB");
    if (item == QLatin1String("Evid. prij.")) return QStringLiteral("LI_BR_EV_PRIJAVE");
    if (item == QLatin1String("Prometna")) return QStringLiteral("PN");
    if (item == u"Tučnjava") return QStringLiteral("TJO");
    return {};
}

}  // namespace core
