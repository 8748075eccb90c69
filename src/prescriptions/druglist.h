#pragma once
// The rules of the prescription window that need no window: the Latin words of a
// number of packages, the colours of the insurer's lists, and the find patterns.
#include <QColor>
#include <QString>
#include <vector>

#include "platform/db/value.h"

namespace prescriptions {

// The Latin words of a number of packages: 0 and 1 give "I", 2 to 10 their words,
// any other number (fractions and negatives too) none.
QString latinWords(double packages);
// The same looked up by the stored text of the offered number: the empty text, "0"
// and "1" give "I", "2" to "10" their words, any other text none.
QString latinWordsForText(const QString& brPak);

// The insurer's list a chosen drug belongs to, as the list marker's fill colour
// tells it.
enum class DrugList { Basic, Supplementary, Private };
inline const QColor basicListColour{0, 0, 192};
inline const QColor supplementaryListColour{255, 0, 0};
inline const QColor privateColour{208, 208, 208};
// The marker's colour for a drug: blue for "Z" and "P", otherwise red; grey when
// the list mark Rp is empty, whatever the colour letter.
QColor listMarkerColour(const QString& rp, const QString& boja);
DrugList listOfColour(const QColor& c);

// The text colour of a drug's row in the drug lists: by the colour letter when the
// list mark begins with "R" (an invalid colour for a letter that names no colour:
// the row keeps its colour); the button-text colour otherwise.
QColor drugRowColour(const QString& rp, const QString& boja);
inline const QColor shortageBackground{224, 224, 224};

// A typed find text as the pattern of names that begin with it ("*" any run, "?"
// one character, "#" one digit, brackets a set). A text whose brackets do not close
// is no pattern: it matches nothing.
bool isValidPattern(const QString& typed);
// Whether a name begins with the typed text, both lower-cased.
bool beginsWithPattern(const QString& name, const QString& typed);

// The condition that finds the rows whose field begins with what was typed (the
// old engine's wildcards allowed): the range of the field's index that holds every
// text beginning with the typed text's literal part, and the pattern that confirms
// each row of it. Its values bind the condition's markers.
struct BeginsWith {
    QString criterion;
    std::vector<db::Value> params;
};
BeginsWith beginsWithCriterion(const QString& field, const QString& typed);

}  // namespace prescriptions
