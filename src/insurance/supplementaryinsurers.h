#pragma once
// The supplementary insurers: the national insurer's own supplementary insurance
// and the seven private insurers, each with its 8-digit code; the private ones also
// have a button on the co-payment window and a three-letter code kept in the patient
// register (DopOsiguravatelj).
//
// Two rules guess the insurer from the length of a card number:
// - the register rule (used when the co-payment window fills its entry from the
//   patient's register row): eight digits, 9 to 11, 12 to 15, 16 or more characters;
// - the entry rule (used when a co-payment is stored): exactly 8, 9, 13 or 19
//   characters, and only for cards longer than 7 characters.
#include <QString>
#include <optional>
#include <vector>

namespace insurance {

struct SupplementaryInsurer {
    QString name;         // "Croatia"
    QString code;         // "01808435"
    int button = -1;      // index of its Command3 button on the co-payment window; -1 none
    QString caption;      // the button's caption
    QString shortCode;    // three-letter code in the register; empty for the national insurer
};

// Every supplementary insurer, the national one first, then the buttons in order.
const std::vector<SupplementaryInsurer>& supplementaryInsurers();

// The national insurer's supplementary insurance.
inline const QString nationalSupplementaryCode = QStringLiteral("03580261");

// The insurer of a button (0 to 6); nullptr for any other index.
const SupplementaryInsurer* insurerOfButton(int button);
// The insurer of an 8-digit code; nullptr when no insurer has it.
const SupplementaryInsurer* insurerOfCode(const QString& code);
// The three-letter code of the insurer with that 8-digit code ("CRO"); empty for the
// national insurer and for unknown codes.
QString shortCodeOf(const QString& code);

// The register rule: the insurer's code for a card number read from the register;
// empty when the length names no insurer (the code box stays empty).
QString insurerByRegisterCard(const QString& card);
// The entry rule: the insurer's code for a card typed at entry; nothing when the
// rule does not apply (the code box keeps what it holds).
std::optional<QString> insurerByEntryCard(const QString& card);

}  // namespace insurance
