#pragma once
// The printout of a private invoice or offer: the layout "PrivatniRacun" through
// the print engine, then the item lines, a rule and the total drawn on the same
// page; one print job per copy.
#include <QString>

namespace priv {

class PrivateDocuments;

// Prints the window's current document in the number of copies the customisation
// sets. The document counts as printed once a copy reached the printer.
void printCurrentDocument(PrivateDocuments& w);

// Splits a procedure name that is wider than the item line leaves (82 mm): its
// characters go onto the first line until it is wider than 81 mm, the one that makes
// it wider included; the rest goes onto the second. A narrower name stays whole
// (second empty). widthOf measures a text in millimetres.
struct SplitName {
    QString first, second;
};
template <class Width>
SplitName splitLongName(const QString& name, Width widthOf)
{
    if (widthOf(name) <= 82) return {name, {}};
    qsizetype n = 0;
    while (n < name.size() && widthOf(name.left(n)) <= 81) ++n;
    return {name.left(n), name.mid(n)};
}

}  // namespace priv
