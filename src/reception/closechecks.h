#pragma once
// The rules that a visit must meet before it is closed and reported to the
// network: the patient's MBO, the exemption code, the quantities of the procedure
// lines, and the cases that the insurer's dental status of the visit gives.
#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace reception {

enum class MboVerdict { Passes, AllZeros, WrongCheckDigit };
// Only an MBO of exactly nine digits is checked (all zeros, then the modulo-11
// check digit); any other text passes.
MboVerdict checkMbo(const QString& mbo);

// Empty, or two digits from 45 to 79 that are none of 54, 59, 61, 69, 72, 76, 78.
bool isValidExemptionCode(const QString& code);

// One procedure line: its code and its quantity as typed.
struct ProcedureLine {
    QString code;
    QString quantity;
};
struct QuantityExcess {
    QString code;
    double total = 0;
};
// Totals per code from the first line up to the first line without a code; the
// first code (in order of first appearance) whose total is above 4, if any.
std::optional<QuantityExcess> firstExcessQuantity(const std::vector<ProcedureLine>& lines);
// The message for a total above 4.
QString quantityMessage(const QuantityExcess& e);

// The procedure code of the resolved case that a letter of the insurer's dental
// status gives ("K" is "DM901" ... "F" is "DM906"); empty for any other letter.
QString dentalStatusCaseCode(const QString& letter);

// The visit's date as the date box holds it ("dd.mm.yy" or "dd.mm.yyyy");
// invalid for any other text.
QDate visitDay(const QString& text);

// The visit's copy of the birth date ("dd.mm.yy", "dd.mm.yyyy" or ISO), read so that
// a birth date never lies after `today`; invalid when it is no date.
QDate visitBirthDate(const QString& text, const QDate& today);

// Whether the age rule gives the exemption for children: the visit lies after the
// birth date and less than 6575 days after it.
bool isChildOnVisit(const QDate& birth, const QDate& visit);

}  // namespace reception
