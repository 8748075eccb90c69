#pragma once
// The insured person's statement on the first choice or the change of the chosen
// dental doctor ("Izjava"): the reasons of a change, the date's form and the print
// values of one copy.
#include "platform/db/value.h"

#include <QString>
#include <array>

namespace documents {

// The text of a two-character reason code; empty for a code without one.
QString changeReasonText(const QString& code);

// An empty date or a real calendar date written "dd.mm.gg".
bool statementDateAccepted(const QString& typed);

// What the user typed into the statement window.
struct StatementInput {
    QString formerDoctor;
    QString reasonCode;
    QString reasonText;
    QString contractedPersons;
    QString date;  // "dd.mm.gg" or empty
};

// The print values of one copy (slots 0 to 120; the unused ones empty), from the
// current patient, the practice and the holder file read now.
std::array<db::Value, 121> statementValues(const StatementInput& in);

// The number of copies an answer of the copies box asks for: its numeric value
// ("2,5" gives 2); none for an empty, negative or non-numeric answer.
int statementCopies(const QString& answer);

}  // namespace documents
