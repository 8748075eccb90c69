/*
 * Holds the fixed list of supplementary insurers and the lookups over it: by the window's button
 * index, by insurer code, from a code to its short code, and guesses of the insurer from a card
 * number's length. Each entry pairs a name, a code, a button index, a second name and a
 * three-letter short code. The national insurer has button -1 and empty texts, so no button
 * reaches it and shortCodeOf gives it an empty text. The register's guess takes ranges of lengths,
 * while the entry's guess takes only exact ones.
 */
#include "insurance/supplementaryinsurers.h"

namespace insurance {

namespace {

const QString triglav = QStringLiteral("00253359");
const QString uniqa = QStringLiteral("01446452");
const QString croatia = QStringLiteral("01808435");

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

const std::vector<SupplementaryInsurer>& supplementaryInsurers()
{
    // Built once on the first call. The lookups return pointers into this list, which lives as
    // long as the program.
    static const std::vector<SupplementaryInsurer> all{
        {QStringLiteral("HZZO"), nationalSupplementaryCode, -1, {}, {}},
        {QStringLiteral("Croatia"), croatia, 0, QStringLiteral("Croatia"), QStringLiteral("CRO")},
        {QStringLiteral("Triglav"), triglav, 1, QStringLiteral("Triglav"), QStringLiteral("TRI")},
        {QStringLiteral("UNIQA"), uniqa, 2, QStringLiteral("Uniqua"), QStringLiteral("UNI")},
        {QStringLiteral("Merkur"), QStringLiteral("01165011"), 3, QStringLiteral("Merkur"), QStringLiteral("MER")},
        {QStringLiteral("Wiener"), QStringLiteral("01159941"), 4, QStringLiteral("Wiener"), QStringLiteral("WIE")},
        {QStringLiteral("Generali"), QStringLiteral("01251961"), 5, QStringLiteral("Generali"),
         QStringLiteral("GEN")},
        {QStringLiteral("Allianz"), QStringLiteral("03796795"), 6, QStringLiteral("Allianz"), QStringLiteral("ALL")},
    };
    return all;
}

const SupplementaryInsurer* insurerOfButton(int button)
{
    if (button < 0) return nullptr;
    for (const SupplementaryInsurer& i : supplementaryInsurers())
        if (i.button == button) return &i;
    return nullptr;
}

const SupplementaryInsurer* insurerOfCode(const QString& code)
{
    for (const SupplementaryInsurer& i : supplementaryInsurers())
        if (i.code == code) return &i;
    return nullptr;
}

QString shortCodeOf(const QString& code)
{
    const SupplementaryInsurer* i = insurerOfCode(code);
    return i ? i->shortCode : QString();
}

QString insurerByRegisterCard(const QString& card)
{
    const qsizetype n = card.size();
    // An 8-character card maps to the national code only when it is all digits. Lengths 9 to 11
    // give triglav, 12 to 15 give uniqa, and 16 or more give croatia; shorter cards give an empty
    // text.
    if (n == 8) return allDigits(card) ? nationalSupplementaryCode : QString();
    if (n >= 9 && n <= 11) return triglav;
    if (n >= 12 && n <= 15) return uniqa;
    if (n >= 16) return croatia;
    return {};
}

std::optional<QString> insurerByEntryCard(const QString& card)
{
    // Only exact lengths match. A length of 13 gives uniqa, as the register's rule does, but a
    // length of 10, which the register reads as triglav, gives nothing here.
    switch (card.size()) {
    case 8: return nationalSupplementaryCode;
    case 9: return triglav;
    case 13: return uniqa;
    case 19: return croatia;
    default: return std::nullopt;
    }
}

}  // namespace insurance
