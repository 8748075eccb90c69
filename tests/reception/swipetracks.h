#pragma once
// Health-card tracks as the card reader types them, in each of the four layouts.
#include <QString>

namespace receptiontest {

// Writes s at position pos (counted from 1), padding with blanks up to it.
inline void placeAt(QString& t, int pos, const QString& s)
{
    if (t.size() < pos - 1) t += QString(pos - 1 - t.size(), ' ');
    t = t.left(pos - 1) + s + t.mid(pos - 1 + s.size());
}

// "%", holder mark, ")", personal number, then the names and address between
// separators, and the insurance fields at their fixed places.
inline QString personalNumberTrack(const QString& first, const QString& surname,
                                   const QString& jmbg = QStringLiteral("1508975330012"),
                                   const QString& insured = QStringLiteral("12345678901"))
{
    QString t = "%N)" + jmbg + ")" + first + ")" + surname + ")10000)ILICA)12)";
    placeAt(t, 72, "1");
    placeAt(t, 74, "101");
    placeAt(t, 80, "033");
    placeAt(t, 84, insured);
    placeAt(t, 96, "98765432109");
    placeAt(t, 108, "311226");
    return t;
}

// The MBO at 9 to 17; everything after it one place later.
inline QString mboTrack(const QString& first, const QString& surname, const QString& mbo = QStringLiteral("123456789"),
                        const QString& insured = QStringLiteral("22233344455"))
{
    QString t = "%C)0000)" + mbo + ")" + first + ")" + surname + ")21000)POLJUD)3A)";
    placeAt(t, 73, "2");
    placeAt(t, 75, "202");
    placeAt(t, 81, "044");
    placeAt(t, 85, insured);
    placeAt(t, 97, "66677788899");
    placeAt(t, 109, "300627");
    return t;
}

// The first separator at 11; names and the birth date "ddmmyy" between separators.
inline QString separator11Track(const QString& first, const QString& surname, const QString& birth)
{
    return "%N12345678=" + first + "=" + surname + "=" + birth + "=";
}

// Birth date "ddmmyy" at 2 to 7, separator at 8, MBO, then the names.
inline QString dateFirstTrack(const QString& first, const QString& surname, const QString& birth,
                              const QString& mbo, QChar lead = u'%')
{
    return QString(lead) + birth + "=" + mbo + "=" + first + "=" + surname + "=";
}

}  // namespace receptiontest
