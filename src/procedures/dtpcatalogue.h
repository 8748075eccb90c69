#pragma once
// The fixed catalogue of the DTP picker: eleven lists of procedure codes under
// three tabs, each list with its caption, its colour and the age band that the
// insurer allows for its procedures. The names of the items come from the loaded
// DTP catalogue, except for the procedures whose names the picker itself fixes.
#include "core/state/dtptable.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace procedures::dtp {

// Who may receive the procedures of a list, by age in whole days.
enum class AgeBand {
    Anyone,
    Under18,  // 0 to 6574 days
    Under6,   // 0 to 2191 days
    Adult,    // 6575 days and more
};

struct PickerList {
    int tab;  // 0 "0. razina", 1 "I. razina", 2 "Protetika"
    QString caption;
    AgeBand band;
    QColor colour;
    QStringList codes;  // in display order
};

constexpr int listCount = 11;
const std::vector<PickerList>& pickerLists();
const QStringList& tabCaptions();

// The name the picker shows for a code: its own fixed name, otherwise the name of
// the code in the loaded catalogue, otherwise nothing.
QString itemName(const QString& code, const core::DtpTable& table);
// "DM002", a tab and the name.
QString itemText(const QString& code, const core::DtpTable& table);

// Whether an age in days lies in the band; ages before birth lie in no band.
bool allowedAt(AgeBand band, qint64 ageDays);
// The message that refuses a procedure of the band.
QString bandMessage(AgeBand band);

}  // namespace procedures::dtp
