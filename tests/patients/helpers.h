#pragma once
// Helpers of the register tests. Card tracks as the reader types them, built position by position (positions
// counted from 1, as the card layouts give them).
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tracks {

// Writes `s` at position `pos`, padding with blanks.
inline QString put(QString t, int pos, const QString& s)
{
    while (t.size() < pos - 1 + s.size()) t += u' ';
    t.replace(pos - 1, s.size(), s);
    return t;
}

struct HealthCard {
    QString holder = "N";
    QChar sep = u'=';
    QString jmbg = "0101975305001";  // layouts 1 and 2 (blanks for layout 2)
    QString mbo = "123456789";       // layout 3
    QString firstName = "ANA";
    QString surname = "HORVAT";
    QString postCode = "10000";
    QString street = "ILICA ";
    QString houseNumber = "12";
    QString category = "1";
    QString basis = "A01";
    QString office = "101";
    QString insuredNumber = "10112345678";
    QString obligation = "12345678901";
    QString validTo = "311227";
    bool layout3 = false;
    int length = 113;  // one more for layout 3

    QString text() const
    {
        QString t = QString("%") + holder + sep;
        if (layout3) t += "XYZW" + QString(sep) + mbo;  // separator again at position 8
        else t += jmbg;
        const QStringList vars{firstName, surname, postCode, street, houseNumber};
        t += sep;
        for (const QString& v : vars) t += v + sep;
        const int k = layout3 ? 1 : 0;
        t = put(t, 72 + k, category);
        t = put(t, 74 + k, basis);
        t = put(t, 80 + k, office);
        t = put(t, 84 + k, insuredNumber);
        t = put(t, 96 + k, obligation);
        t = put(t, 108 + k, validTo);
        return t.left(length + k);
    }
};

// Layout 4: the MBO at 2-10, the character of position 3 again at 11, the
// validity's month at 93-94 and year at 97-98.
inline QString layout4(const QString& mbo = "123456789", const QString& month = "06", const QString& year = "27")
{
    QString t = "%" + mbo + mbo.at(1);
    t = put(t, 93, month);
    t = put(t, 97, year);
    return t;
}

inline QString supplementary(const QString& number = "12345678", const QString& validTo = "311225")
{
    QString t = "%";
    t = put(t, 67, "PC");
    t = put(t, 85, number);
    t = put(t, 106, validTo);
    return t;
}

}  // namespace tracks
