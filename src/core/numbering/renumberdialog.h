#pragma once
// The questions of "Promjena broja računa", the same in every register of numbered
// documents: whether to change the number at all, the new number, the business
// year. Each register reads the typed number by its own rules.
#include "core/numbering/numbering.h"

#include <QString>
#include <functional>
#include <optional>

namespace core {

struct NewNumber {
    qint64 number = 0;
    int year = 0;
};

struct RenumberQuestions {
    QString number, year;  // the document's present number and year, as the question shows them
    // The number as typed; nothing for a number the register does not take.
    std::function<std::optional<qint64>(const QString& typed)> readNumber = {};
    bool emptyNumberStops = true;  // an empty (or cancelled) number box ends without a word
    // The year as typed; 0 when it is no year at all.
    std::function<int(const QString& typed)> readYear = {};
    bool emptyYearStops = false;  // an empty (or cancelled) year box ends without a word
};

// Asks the three questions; nothing when the user cancels or when a typed number or
// year is refused (after the message saying so). The year must be a business year
// (from the first business year up to next year).
std::optional<NewNumber> askNewNumber(const RenumberQuestions& q);

// Gives the row the new number as renumberRow does, and tells the user when the
// number is taken.
Renumbering renumberAndTell(db::Database& d, const NumberSequence& s, const db::Value& id, const NewNumber& n,
                            const std::function<void()>& alongside = {});

}  // namespace core
