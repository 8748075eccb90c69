#pragma once
// Reading a card swipe in the patient's general data. The magnetic card reader
// types one track of the card like a keyboard; these functions take that text
// apart into the register fields it carries. Nothing is written here: the result
// names the boxes to fill, in the order they are filled.
#include <QDate>
#include <QString>
#include <vector>

namespace patients {

// One box of the general-data window, named by its register column, and its text.
struct CardField {
    QString column;
    QString text;
};

struct CardReading {
    // Non-empty: the swipe is refused with this message and no box changes.
    QString message;
    // The boxes to fill, in order. A yes/no column ("Dopunsko") gets "-1".
    std::vector<CardField> fields;
    // After the fields are written, Grad gets the place of the postal code now
    // in the Posta box.
    bool lookUpPlace = false;
    // Empty swipe (or Cancel): nothing to do, no message.
    bool empty() const { return message.isEmpty() && fields.empty(); }
    // The text a reading gives a column, or a null text when it leaves it alone.
    QString value(const QString& column) const;
};

// The health-insurance card's four track layouts.
enum class HealthCardLayout { None, One, Two, Three, Four };

// The layout of a track ("%" first), from the tests in their fixed order: the
// separator (position 3) also at position 11 (layout 4), also at position 8
// (layout 3), thirteen digits at positions 4-16 (layout 1), thirteen blanks there
// (layout 2). A test on a position past the end of the track does not hold.
HealthCardLayout healthCardLayout(const QString& track);

// The national letters arrive as other characters; positions 12 to 72 are
// translated once each, then the whole track is upper-cased (each character on
// its own, so positions stay where they were).
QString translateHealthCardTrack(const QString& track);

// A health-insurance card swiped for the patient whose surname and first name
// stand in the window; the card must carry exactly these names. A track shorter
// than its layout, or with fewer separators than the layout's fields need, is
// refused like any other badly read card.
CardReading readHealthCard(const QString& track, const QString& surname, const QString& firstName);

// A supplementary-insurance card ("PC" at positions 67-68). A validity of
// "999999" (no end) becomes one year from today.
CardReading readSupplementaryCard(const QString& track, const QDate& today);

extern const QString badHealthCardMessage;
extern const QString badSupplementaryCardMessage;

}  // namespace patients
