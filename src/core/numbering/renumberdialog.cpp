/*
 * Asks in dialogs for a document's new number and year, then applies them with renumberRow and
 * reports a taken number.
 */
#include "core/numbering/renumberdialog.h"

#include "platform/clock.h"
#include "platform/ui/dialogs.h"

namespace core {

std::optional<NewNumber> askNewNumber(const RenumberQuestions& q)
{
    if (!ui::confirm(QStringLiteral("Želite li promjeniti broj računu br. %1 iz %2. godine?").arg(q.number, q.year),
                     QStringLiteral("Promjena broja računu")))
        return std::nullopt;
    const QString typedNumber =
        ui::inputBox(QStringLiteral("Upišite novi broj (bez predbroja)!"), QStringLiteral("Novi broj računa!"));
    // Without emptyNumberStops, an empty box goes on to readNumber, which decides. readNumber and
    // readYear are both called without a check, so both must be set.
    if (q.emptyNumberStops && typedNumber.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> number = q.readNumber(typedNumber);
    if (!number) {
        ui::msg(QStringLiteral("Neispravno upisan broj računa!"));
        return std::nullopt;
    }
    // The year box offers the clock's current year as its text.
    const QString typedYear = ui::inputBox(QStringLiteral("Upišite poslovnu godinu!"),
                                           QStringLiteral("Poslovna godina računa!"),
                                           QString::number(pclock::today().year()));
    if (q.emptyYearStops && typedYear.trimmed().isEmpty())
        return std::nullopt;
    const int year = q.readYear(typedYear);
    // A readYear result of 0 is refused here, since it is below the first business year.
    if (!businessYearAccepted(year)) {
        ui::msg(QStringLiteral("Neispravno upisana godina!"));
        return std::nullopt;
    }
    return NewNumber{*number, year};
}

Renumbering renumberAndTell(db::Database& d, const NumberSequence& s, const db::Value& id, const NewNumber& n,
                            const std::function<void()>& alongside)
{
    const Renumbering result = renumberRow(d, s, id, n.number, n.year, alongside);
    // Only Taken is reported; NoSuchRow goes back to the caller without a message.
    if (result == Renumbering::Taken) ui::msg(numberTakenText(n.number, n.year));
    return result;
}

}  // namespace core
