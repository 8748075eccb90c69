#include "patients/cardtrack.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace patients {

const QString badHealthCardMessage = QStringLiteral("Neispravno učitana zdravstvena iskaznica!");
const QString badSupplementaryCardMessage = QStringLiteral("Neispravno učitana iskaznica dopunskog osiguranja!");

namespace {

// Positions are counted from 1, as the card's layouts give them.
QString at(const QString& s, int pos) { return oldtext::charAt(s, pos); }
using oldtext::mid;

// "ddmmyy" written as "dd.mm.yy".
QString dottedDate(const QString& s, int from)
{
    return mid(s, from, 2) + '.' + mid(s, from + 2, 2) + '.' + mid(s, from + 4, 2);
}

bool allOf(const QString& s, int length, bool (*test)(QChar))
{
    if (s.size() != length) return false;
    for (QChar c : s)
        if (!test(c)) return false;
    return true;
}

QChar translated(QChar c)
{
    switch (c.unicode()) {
    case u'đ':
    case u'Đ': return u'Ć';
    case u'š': return u'Š';
    case u'Ž': return u'Đ';
    case u'&':
    case u'^': return u'Č';
    case u'[': return u'Š';
    case u']': return u'Ć';
    case u'y':
    case u'Y': return u'Z';
    case u'\'': return u'-';
    case u'"': return u'Ž';
    case u'ž': return u'Đ';
    default: return c;
    }
}

// What each layout needs of the track: the last fixed position it reads and the
// number of separators that close its last variable field.
struct LayoutNeeds {
    int length;
    int boundaries;
};

LayoutNeeds needsOf(HealthCardLayout l)
{
    switch (l) {
    case HealthCardLayout::One:
    case HealthCardLayout::Two: return {113, 7};
    case HealthCardLayout::Three: return {114, 8};
    case HealthCardLayout::Four: return {98, 0};
    case HealthCardLayout::None: break;
    }
    return {0, 0};
}

CardReading refused(const QString& message)
{
    CardReading r;
    r.message = message;
    return r;
}

}  // namespace

QString CardReading::value(const QString& column) const
{
    for (const CardField& f : fields)
        if (f.column == column) return f.text;
    return {};
}

HealthCardLayout healthCardLayout(const QString& track)
{
    if (!track.startsWith('%') || track.size() < 3) return HealthCardLayout::None;
    const QChar sep = track.at(2);
    if (track.size() >= 11 && track.at(10) == sep) return HealthCardLayout::Four;
    if (track.size() >= 8 && track.at(7) == sep) return HealthCardLayout::Three;
    const QString jmbg = mid(track, 4, 13);
    if (allOf(jmbg, 13, [](QChar c) { return c >= u'0' && c <= u'9'; })) return HealthCardLayout::One;
    if (allOf(jmbg, 13, [](QChar c) { return c == u' '; })) return HealthCardLayout::Two;
    return HealthCardLayout::None;
}

QString translateHealthCardTrack(const QString& track)
{
    QString t = track;
    for (int i = 0; i < t.size(); ++i) {
        QChar c = t.at(i);
        const int pos = i + 1;
        if (pos >= 12 && pos <= 72) c = translated(c);
        // One character at a time: a letter whose capital is longer (ß) stays, so
        // that every later position keeps its place.
        const QChar up = c.toUpper();
        t[i] = up;
    }
    return t;
}

CardReading readHealthCard(const QString& track, const QString& surname, const QString& firstName)
{
    CardReading r;
    if (track.isEmpty()) return r;
    if (!track.startsWith('%')) return refused(badHealthCardMessage);
    const HealthCardLayout layout = healthCardLayout(track);
    if (layout == HealthCardLayout::None) return refused(badHealthCardMessage);
    const LayoutNeeds needs = needsOf(layout);
    if (track.size() < needs.length) return refused(badHealthCardMessage);

    // Field boundaries: every place of the separator in the whole track, before
    // the letters are translated; at most ten, each within the first 255 places.
    const QChar sep = track.at(2);
    std::vector<int> b;
    for (int i = 0; i < track.size() && i < 255 && b.size() < 10; ++i)
        if (track.at(i) == sep) b.push_back(i + 1);
    if (int(b.size()) < needs.boundaries) return refused(badHealthCardMessage);

    const QString t = translateHealthCardTrack(track);
    auto between = [&](int from, int to) { return t.mid(b[size_t(from)], b[size_t(to)] - b[size_t(from)] - 1); };

    if (layout == HealthCardLayout::Four) {
        r.fields.push_back({"MB", mid(t, 2, 9)});
        r.fields.push_back({"IskaznicaVrijediDo", "25." + mid(t, 93, 2) + '.' + mid(t, 97, 2)});
        return r;
    }

    // Layout 3 has one more variable field before the names and carries every
    // fixed field one place later.
    const int k = layout == HealthCardLayout::Three ? 1 : 0;
    const QString cardSurname = between(2 + k, 3 + k).trimmed();
    const QString cardFirstName = between(1 + k, 2 + k);
    if (surname != cardSurname)
        return refused("Prezime pacijenta s iskaznice: " + cardSurname + " razlikuje se od polja Prezime: " + surname);
    if (firstName != cardFirstName)
        return refused("Ime pacijenta s iskaznice: " + cardFirstName + " razlikuje se od polja Ime: " + firstName);

    r.fields.push_back({"Nositelj", at(t, 2)});
    if (layout == HealthCardLayout::One) {
        r.fields.push_back({"JMBG", mid(t, 4, 13)});
        // The JMBG's tenth digit is 5 to 9 for a woman.
        const QChar c = t.at(12);
        r.fields.push_back({"Spol", c >= u'5' && c <= u'9' ? QStringLiteral("Ž") : QStringLiteral("M")});
    }
    if (layout == HealthCardLayout::Three) r.fields.push_back({"MB", mid(t, 9, 9)});
    r.fields.push_back({"KatOsig", mid(t, 72 + k, 1)});
    r.fields.push_back({"OsnovaOsiguranja", mid(t, 74 + k, 3)});
    r.fields.push_back({"SifraIspostave", mid(t, 80 + k, 3)});
    r.fields.push_back({"BrojOsigOsobe", mid(t, 84 + k, 11)});
    r.fields.push_back({"BrojObveze", mid(t, 96 + k, 11)});
    r.fields.push_back({"IskaznicaVrijediDo", dottedDate(t, 108 + k)});
    r.fields.push_back({"Posta", between(3 + k, 4 + k)});
    r.fields.push_back({"Ulica", (between(4 + k, 5 + k).trimmed() + ' ' + between(5 + k, 6 + k)).trimmed()});
    r.lookUpPlace = true;
    return r;
}

CardReading readSupplementaryCard(const QString& track, const QDate& today)
{
    CardReading r;
    if (track.isEmpty()) return r;
    // The card number and its validity end at position 111; a shorter swipe was
    // not read whole.
    if (!track.startsWith('%') || mid(track, 67, 2) != QLatin1String("PC") || track.size() < 111)
        return refused(badSupplementaryCardMessage);
    r.fields.push_back({"BrojIskDop", mid(track, 85, 8)});
    const QString validTo = mid(track, 106, 6);
    r.fields.push_back({"IskDopVrijediDo", validTo == QLatin1String("999999")
                                               ? fmt::formatDate(today.addDays(365), u"dd.MM.yy")
                                               : dottedDate(track, 106)});
    r.fields.push_back({"Dopunsko", "-1"});
    return r;
}

}  // namespace patients
