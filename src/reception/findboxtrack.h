#pragma once
// Reading a health-insurance card swiped into the main window's find box. The
// reader types one track of the card like a keyboard; this takes the text apart
// into the card's fields. The find box has rules of its own (separator, layouts,
// letter table, trimming of names), apart from the general-data window's reader.
#include <QString>
#include <array>

namespace reception {

// The four ways a card's track is laid out.
enum class CardTrackLayout {
    PersonalNumberTrack,  // "%", separator at 3; 13-digit JMBG (or blanks) at 4-16
    MboTrack,             // "%", separator at 3 and 8; MBO at 9-17
    Separator11Track,     // "%", separator at 11
    DateFirstTrack,       // digit at 3, separator at 8; birth date ddmmyy at 2-7
};

// Slots of the card record.
enum CardSlot {
    slotFirstName = 0,
    slotSurname = 1,
    slotPostCode = 2,
    slotStreet = 3,
    slotHouseNumber = 4,
    slotCategory = 5,
    slotInsuranceBasis = 6,
    slotBranchOffice = 7,
    slotInsuredNumber = 8,
    slotObligationNumber = 9,
    slotValidity = 10,
    slotMbo = 11,
    slotPersonalNumber = 12,
    slotHolderMark = 13,
    slotSex = 14,
};

struct FindBoxTrack {
    // A badly read card: nothing else of the reading holds.
    bool rejected = true;
    CardTrackLayout layout = CardTrackLayout::PersonalNumberTrack;
    // Every slot is empty unless the layout fills it.
    std::array<QString, 15> CardFields;
    // "dd.mm.yy"; only for Separator11Track and DateFirstTrack.
    QString cardBirthDate;
    // The track with the national letters put back and upper-cased; the box shows it.
    QString normalised;
};

// Reads the find box's text. A text that is not a health-card track, a
// supplementary-insurance card, and a track that its layout cannot be cut from
// (too few separators, more than ten, longer than 255 characters, an empty
// separator) are rejected.
FindBoxTrack readFindBoxTrack(const QString& text);

}  // namespace reception
