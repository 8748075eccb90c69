#pragma once
// How the co-payment window reads its entry boxes.
#include "platform/format.h"

#include <QDate>
#include <QString>

namespace insurance {

inline bool isDigits(const QString& s, qsizetype length)
{
    if (s.size() != length) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The old pattern "##.##.##": two digits, a point, two digits, a point, two digits.
inline bool isDateShape(const QString& s)
{
    if (s.size() != 8 || s[2] != u'.' || s[5] != u'.') return false;
    return isDigits(s.mid(0, 2), 2) && isDigits(s.mid(3, 2), 2) && isDigits(s.mid(6, 2), 2);
}

// The entry's date: "dd.mm.gg" naming a real day; invalid otherwise.
inline QDate entryDate(const QString& s) { return isDateShape(s) ? fmt::readDate(s, u"dd.MM.yy") : QDate(); }

inline const QString badEntryDateText =
    QStringLiteral("Neispravno upisan datum - mora biti u formatu dd.mm.gg (npr. 31.12.08)!");

}  // namespace insurance
