/*
 * Computes the amounts of a prosthetic invoice: total, technician's part, capitation,
 * participation or supplementary insurance, and what the basic insurance pays. The database
 * overload reads the invoice's items and the whole price list, both in ID order, and passes them
 * to the second overload, which does the arithmetic. missingPriceMessage gives the text for a
 * MissingPrice result, which stops the computation at the first item whose code has no price row.
 */
#include "invoices/prostheticamounts.h"

#include "invoices/invoiceregister.h"
#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/format.h"

#include <algorithm>

namespace invoices {

namespace {

constexpr double surcharge = 79.56;  // the additional element of DM713 and DM714, once per item
constexpr double minimum = 1000;
constexpr double minimumOver65 = 500;
constexpr double maximum = 2000;
// Participation is this share of the base, kept between the lowest amount (1000, or 500 over 65)
// and maximum, and a base below the lowest amount is charged whole.
constexpr double rate = 0.20;

// The codes whose doctor's part counts toward capitation, except for category H patients.
bool paidInCapitation(const QString& code)
{
    static const QStringList codes{"DM609", "DM610", "DM611", "DM612", "DM613",
                                   "DM614", "DM615", "DM616", "DM713", "DM714"};
    return codes.contains(code);
}

double numberOf(const QString& text) { return db::Value(text).toDouble(); }

}  // namespace

AmountResult computeProstheticAmounts(db::Database& pelko, qint64 invoiceId, const ProstheticInvoiceFlags& flags,
                                      const QString& elementBox)
{
    const auto textOf = [](const db::Value& v) { return v.isNull() ? QString() : v.toString(); };
    std::vector<ProstheticItemRow> items;
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Sifra, Kol, BrElem FROM ProtSkupRacuni2 WHERE IDRac = ? "
                                                   "ORDER BY ID"),
                                    {invoiceId}))
        items.push_back({textOf(r[0]).trimmed(), int(r[1].toInt()), textOf(r[2])});
    std::vector<PriceRow> prices;
    for (const auto& r : pelko.rows(
             QStringLiteral("SELECT DTP, CijenaDr, CijenaTehn, CijenaDL022 FROM ProtRadDTPN ORDER BY ID")))
        prices.push_back({textOf(r[0]).trimmed(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()});
    return computeProstheticAmounts(flags, items, prices, elementBox);
}

QString missingPriceMessage(const QString& code)
{
    return QStringLiteral("Za postupak %1 nema cijene u cjeniku protetskih radova!").arg(code);
}

AmountResult computeProstheticAmounts(const ProstheticInvoiceFlags& flags, const std::vector<ProstheticItemRow>& items,
                                      const std::vector<PriceRow>& prices, const QString& elementBox)
{
    AmountResult result;
    // Any kind that invoiceKind reports other than Prosthetic returns NotProsthetic with all
    // amounts zero.
    if (invoiceKind(flags.patientText, 10, 4) != InvoiceKind::Prosthetic) {
        result.kind = AmountResult::Kind::NotProsthetic;
        return result;
    }
    const bool lastRowRule = flags.exempt && numberOf(elementBox) > 0;
    double total = 0, technician = 0, capitation = 0;
    for (const ProstheticItemRow& item : items) {
        const PriceRow* price = nullptr;
        const bool repair = item.code == QLatin1String("DM613") || item.code == QLatin1String("DM614");
        // The first price row of a code is normally used; for DM613 and DM614 under lastRowRule
        // the loop goes on and the last matching row is taken.
        for (const PriceRow& p : prices) {
            if (p.code != item.code)
                continue;
            price = &p;
            if (!(lastRowRule && repair))
                break;
        }
        // The first item without a price ends the computation, and the sums of earlier items are
        // dropped.
        if (!price) {
            result.kind = AmountResult::Kind::MissingPrice;
            result.missingCode = item.code;
            return result;
        }
        const double quantity = item.quantity;
        double amount = (price->doctor + price->technician) * quantity;
        // The surcharge is added once per item whatever the quantity, and it also counts in the
        // technician's part.
        if (item.code == QLatin1String("DM713") || item.code == QLatin1String("DM714")) {
            amount += surcharge;
            technician += surcharge;
        }
        if ((item.code == QLatin1String("DM615") || item.code == QLatin1String("DM616")) &&
            !item.elements.trimmed().isEmpty() && numberOf(item.elements) >= 3) {
            // Each element beyond two adds the per-element price: 5 elements at 50 add 150, and
            // fewer than 3 add nothing.
            const double extra = price->perElement * (numberOf(item.elements) - 2);
            amount += extra;
            technician += extra;
        }
        // The doctor's part and each item's amount are rounded per item, and the total is rounded
        // again after the loop.
        const double doctorPart = fmt::round2(price->doctor * quantity);
        total += fmt::round2(amount);
        technician += price->technician * quantity;
        if (paidInCapitation(item.code) && flags.category != QLatin1String("H"))
            capitation += doctorPart;
    }
    total = fmt::round2(total);
    capitation = fmt::round2(capitation);
    ProstheticAmounts& a = result.amounts;
    a.technician = fmt::round2(technician);
    a.total = total;
    if (!flags.exempt) {
        const double lowest = flags.over65 ? minimumOver65 : minimum;
        const double base = fmt::round2(total - capitation);
        // With a total of 6000, no capitation and a patient under 65, the base is 6000 and 20%
        // gives 1200; a base of 700 stays 700, and 20000 gives 4000, capped to 2000.
        double participation = base < lowest ? base : std::clamp(rate * base, lowest, maximum);
        participation = fmt::round2(participation);
        // The same amount goes into exactly one of supplementary and participation, chosen by the
        // flag.
        if (flags.supplementary)
            a.supplementary = participation;
        else
            a.participation = participation;
        // Indicator "8" drops capitation from both the stored amount and the basic amount.
        if (flags.indicator == QLatin1String("8"))
            capitation = 0;
        a.capitation = capitation;
        // The basic amount never goes below zero: 6000 − 1200 − 0 gives 4800.
        a.basic = std::max(0.0, fmt::round2(total - participation - capitation));
    } else {
        // Nothing is billed to the supplementary insurer for an exempt patient.
        if (flags.indicator == QLatin1String("8"))
            capitation = 0;
        a.capitation = capitation;
        a.basic = std::max(0.0, fmt::round2(total - capitation));
    }
    return result;
}

}  // namespace invoices
