/*
 * Sums the items into a total, a doctor's and a technician's amount, then splits the total into a
 * co-payment or supplementary share, a capitation share and a basic remainder, by one of two
 * branches: a paying patient or an exempt one. A work without a price stops the computation with a
 * refusal.
 */
#include "oldprosthetic/amounts.h"

#include "platform/format.h"

#include <algorithm>

namespace oldprosthetic {

OldProstheticResult computeOldProstheticAmounts(const OldProstheticInput& in)
{
    OldProstheticResult r;
    const double pd = in.doctorPointValue, pt = in.technicianPointValue;
    double total = 0, doctor = 0, technician = 0;
    for (const OldProstheticItem& i : in.items) {
        // The first unpriced item ends the loop, and the returned amounts stay at their zero
        // defaults.
        if (!i.prices) {
            r.refusal = QStringLiteral("Za postupak %1 nema cijene u cjeniku protetskih radova!").arg(i.code);
            return r;
        }
        const WorkPrices& p = *i.prices;
        const double q = i.quantity;
        total += fmt::round2((pd * p.doctorPoints + pt * p.technicianPoints + p.material) * q);
        doctor += fmt::round2(pd * p.doctorPoints * q);
        // The material counts to the technician's amount.
        technician += (p.material + pt * p.technicianPoints) * q;
    }
    OldProstheticAmounts& a = r.amounts;
    const bool convention = in.conventionIndicator == QLatin1String("8");
    if (!in.exempt) {
        double minimum = in.over65 ? 500 : 1000;
        // Example: a total of 10000 and a doctor's amount of 4000 give a minimum of 2000, a
        // capitation of 4000 - 2000 * 0.4 = 3200, a co-payment of 2000 and a basic amount of 10000
        // - 2000 - 3200 = 4800.
        if (0.2 * total > minimum) minimum = fmt::round2(0.2 * total);
        // The capitation share is the doctor's amount less its part of the co-payment
        // before the cap.
        double capitation = total == 0 ? 0 : fmt::round2(doctor - minimum * (doctor / total));
        // This also zeroes a negative share, as when the minimum exceeds the whole total.
        if (capitation < 0.02) capitation = 0;
        total = fmt::round2(total);
        double coPayment = total < minimum ? total : std::max(0.2 * total, minimum);
        coPayment = std::min(coPayment, 3000.0);
        const double paid = fmt::round2(coPayment);
        a.supplementary = in.supplementary ? paid : 0;
        a.coPayment = in.supplementary ? 0 : paid;
        if (convention) capitation = 0;
        a.total = total;
        a.technician = fmt::round2(technician);
        a.capitation = capitation;
        a.basic = std::max(0.0, fmt::round2(total - paid - capitation));
    } else {
        double rate = in.over65 ? 0.75 : 0.5;
        if (in.exemptionCode == QLatin1String("70")) rate = 1;
        // Code 56 sets one half even for a patient over 65, overriding the age rate.
        if (in.exemptionCode == QLatin1String("56")) rate = 0.5;
        double capitation = fmt::round2(rate * doctor);
        if (convention) capitation = 0;
        a.total = fmt::round2(total);
        a.technician = fmt::round2(technician);
        a.capitation = capitation;
        a.coPayment = 0;
        // An exempt patient's supplementary amount is 0: nothing of it is billed.
        a.supplementary = 0;
        a.basic = std::max(0.0, fmt::round2(a.total - capitation));
    }
    return r;
}

}  // namespace oldprosthetic
