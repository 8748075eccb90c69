/*
 * Turns prescription values into what the window shows and searches with. latinWords and
 * latinWordsForText read one shared table of words. listMarkerColour picks one of the three list
 * colours, and listOfColour maps a colour back to its list by exact match, so the two stay in step
 * only through those constants. isValidPattern guards both beginsWithPattern and the callers of
 * beginsWithCriterion. beginsWithCriterion turns the literal head of the typed text into an index
 * range and keeps the whole text as a LIKE check.
 */
#include "prescriptions/druglist.h"

#include "platform/text/oldtext.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace prescriptions {

namespace {
// Index 0 and index 1 both hold "I", so a count of packages indexes the table directly.
const char* const words[] = {"I",         "I",          "II (duas)", "III (tres)",  "IV (quattour)", "V (quinque)",
                             "VI (sex)",  "VII (septem)", "VIII (octem)", "IX (novem)", "X (decem)"};
}

QString latinWords(double packages)
{
    // Fractions fail the floor test: 2.5 floors to 2, which differs from 2.5, so it gives no
    // words.
    if (packages < 0 || packages > 10 || std::floor(packages) != packages) return {};
    return QString::fromLatin1(words[int(packages)]);
}

QString latinWordsForText(const QString& brPak)
{
    if (brPak.isEmpty()) return QStringLiteral("I");
    // Only an exact text matches, so "02" or " 2" gives no words.
    for (int n = 0; n <= 10; ++n)
        if (brPak == QString::number(n)) return QString::fromLatin1(words[n]);
    return {};
}

QColor listMarkerColour(const QString& rp, const QString& boja)
{
    if (rp.isEmpty()) return privateColour;
    // Any colour letter other than "Z" or "P", the empty one included, falls to the supplementary
    // colour.
    return boja == u"Z" || boja == u"P" ? basicListColour : supplementaryListColour;
}

DrugList listOfColour(const QColor& c)
{
    if (c == basicListColour) return DrugList::Basic;
    if (c == supplementaryListColour) return DrugList::Supplementary;
    return DrugList::Private;
}

QColor drugRowColour(const QString& rp, const QString& boja)
{
    // A list mark that does not begin with "R" ignores the colour letter.
    if (!rp.startsWith(u'R')) return QApplication::palette().color(QPalette::ButtonText);
    if (boja == u"P") return QColor(0, 0, 192);
    if (boja == u"Z") return QColor(0, 128, 0);
    if (boja == u"C") return QColor(255, 0, 0);
    if (boja == u"N") return QColor(255, 128, 0);
    return {};
}

// Only tracks whether a set is open: a "]" outside a set is ignored and a "[" inside one does not
// nest, so "ab[c" fails and "a]b" passes.
bool isValidPattern(const QString& typed)
{
    bool open = false;
    for (QChar c : typed) {
        if (!open && c == u'[') open = true;
        else if (open && c == u']') open = false;
    }
    return !open;
}

bool beginsWithPattern(const QString& name, const QString& typed)
{
    return isValidPattern(typed) && oldtext::like(name.toLower(), QString(typed.toLower() + u'*'));
}

BeginsWith beginsWithCriterion(const QString& field, const QString& typed)
{
    const QString pattern = typed + u'*';
    qsizetype literal = 0;
    while (literal < typed.size() && !oldtext::isLikeWildcard(typed.at(literal))) ++literal;
    // There is no literal head when the text is empty or starts with a wildcard, and then only
    // LIKE is used; an empty text gives "*" and matches every row.
    if (literal == 0) return {field + QStringLiteral(" LIKE ?"), {pattern}};
    // The Croatian order compares letter by letter, case aside: every text that
    // begins with the prefix lies between it and it followed by the highest character.
    const QString prefix = typed.left(literal);
    // U+10FFFF is the highest code point, so the upper bound sorts after every text that starts
    // with the prefix. For "ASP?N" the prefix is "ASP" and the range runs from "ASP" to "ASP" plus
    // that character.
    const char32_t highest = 0x10FFFF;
    return {field + QStringLiteral(" >= ? AND ") + field + QStringLiteral(" <= ? AND ") + field + QStringLiteral(" LIKE ?"),
            {prefix, prefix + QString::fromUcs4(&highest, 1), pattern}};
}

}  // namespace prescriptions
