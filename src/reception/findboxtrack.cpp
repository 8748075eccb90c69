/*
 * Turns a card track typed into the find box into a FindBoxTrack. The separator and the layout are
 * picked from the raw text. The text is then normalised, the position of every separator in it
 * collected, and the fields cut either between separators or at fixed positions. Each early return
 * leaves rejected true.
 */
#include "reception/findboxtrack.h"

#include "platform/text/oldtext.h"

#include <vector>

namespace reception {

namespace {

// Positions are counted from 1, as the card's layouts give them.
QString at(const QString& s, int pos) { return oldtext::charAt(s, pos); }
using oldtext::mid;

bool isSeparator(const QString& c) { return c == u")" || c == u"="; }

bool isDigit(const QString& c) { return c.size() == 1 && c.at(0) >= u'0' && c.at(0) <= u'9'; }

// The reader sends the national letters as other characters.
QChar nationalLetter(QChar c)
{
    switch (c.unicode()) {
    case u'đ':
    case u'Đ':
    case u']': return u'Ć';
    case u'š': return u'Š';
    case u'Ž': return u'Đ';
    case u'&': return u'Č';
    case u'y':
    case u'Y': return u'Z';
    case u'\'': return u'-';
    case u'"': return u'Ž';
    case u'ž': return u'Đ';
    case u'^': return u'Č';
    case u'@': return u'Ž';
    case u'[': return u'Š';
    case u'\\': return u'Đ';
    default: return c;
    }
}

// Maps letters only at zero-based indexes 11 to 71, then upper-cases the whole text, mapped
// characters included.
QString normalise(const QString& text)
{
    QString t = text;
    for (int i = 11; i < 72 && i < t.size(); ++i) t[i] = nationalLetter(t.at(i));
    // One character at a time, so that every position keeps its place.
    for (int i = 0; i < t.size(); ++i) t[i] = t.at(i).toUpper();
    return t;
}

// "ddmmyy" as "dd.mm.yy".
QString dotted(const QString& s) { return s.left(2) + '.' + s.mid(2, 2) + '.' + s.right(2); }

constexpr int maxTrackLength = 255;
constexpr int maxSeparators = 10;

}  // namespace

FindBoxTrack readFindBoxTrack(const QString& text)
{
    FindBoxTrack r;
    if (text.size() > maxTrackLength) return r;

    // The separator is the first ')' or '=' in positions 1 to 20; failing that, it is whatever
    // stands at position 11, which is empty for a short text.
    QString sep;
    for (int pos = 1; pos <= 20 && sep.isEmpty(); ++pos)
        if (isSeparator(at(text, pos))) sep = at(text, pos);
    if (sep.isEmpty()) sep = at(text, 11);

    CardTrackLayout layout;
    // A digit at 3 with the separator at 8 is enough for DateFirstTrack; any other track must
    // start with '%', have a separator at 3 or 11 and not carry "PC" at 67-68.
    if (at(text, 8) == sep && isDigit(at(text, 3))) {
        layout = CardTrackLayout::DateFirstTrack;
    } else {
        if (at(text, 1) != u"%" || !(isSeparator(at(text, 3)) || isSeparator(at(text, 11))) ||
            mid(text, 67, 2) == u"PC")
            return r;
        layout = at(text, 8) == sep ? CardTrackLayout::MboTrack : CardTrackLayout::PersonalNumberTrack;
        // Checked last, so a track with the separator at both 8 and 11 gives Separator11Track, not
        // MboTrack.
        if (at(text, 11) == sep) layout = CardTrackLayout::Separator11Track;
    }
    // A short typed text can give an empty separator; nothing can be cut from it.
    if (sep.isEmpty()) return r;

    const QString t = normalise(text);
    // b holds one-based positions, so separators at 3 and 9 make between over them the five
    // characters at 4 to 8.
    std::vector<int> b;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i) == sep.at(0)) b.push_back(i + 1);
    // MboTrack has one separator more before the names: s shifts each separator index and each
    // fixed position by one, and raises the need from 7 separators to 8; the other two layouts
    // need 4.
    const int s = layout == CardTrackLayout::MboTrack ? 1 : 0;
    const bool fixedFields = layout == CardTrackLayout::PersonalNumberTrack || layout == CardTrackLayout::MboTrack;
    const int needed = fixedFields ? s + 7 : 4;
    if (int(b.size()) < needed || int(b.size()) > maxSeparators) return r;

    auto between = [&](int i, int j) { return t.mid(b[size_t(i)], b[size_t(j)] - b[size_t(i)] - 1); };
    auto& f = r.CardFields;
    switch (layout) {
    case CardTrackLayout::PersonalNumberTrack:
    case CardTrackLayout::MboTrack: {
        f[slotFirstName] = between(s + 1, s + 2);
        f[slotSurname] = between(s + 2, s + 3);
        f[slotPostCode] = t.mid(b[size_t(s + 3)], 5);
        f[slotStreet] = between(s + 4, s + 5).trimmed();
        f[slotHouseNumber] = between(s + 5, s + 6);
        f[slotCategory] = mid(t, 72 + s, 1);
        f[slotInsuranceBasis] = mid(t, 74 + s, 3);
        f[slotBranchOffice] = mid(t, 80 + s, 3);
        f[slotInsuredNumber] = mid(t, 84 + s, 11);
        f[slotObligationNumber] = mid(t, 96 + s, 11);
        f[slotValidity] = mid(t, 108 + s, 6);
        f[slotHolderMark] = at(t, 2);
        if (layout == CardTrackLayout::MboTrack) {
            f[slotMbo] = mid(t, 9, 9);
        } else {
            // A JMBG with a blank or any non-digit leaves both the personal number and the sex
            // empty.
            const QString jmbg = mid(t, 4, 13);
            bool digits = jmbg.size() == 13;
            for (QChar c : jmbg) digits = digits && c >= u'0' && c <= u'9';
            if (digits) {
                f[slotPersonalNumber] = jmbg;
                // The JMBG's tenth digit is 5 to 9 for a woman.
                f[slotSex] = jmbg.at(9) < u'5' ? QStringLiteral("M") : QStringLiteral("Ž");
            }
        }
        break;
    }
    case CardTrackLayout::Separator11Track:
        f[slotFirstName] = between(0, 1);
        f[slotSurname] = between(1, 2).trimmed();
        f[slotMbo] = mid(t, 9, 9);
        // Text between the third and fourth separators, e.g. "150380" becomes "15.03.80".
        r.cardBirthDate = dotted(between(2, 3));
        break;
    case CardTrackLayout::DateFirstTrack:
        f[slotFirstName] = between(1, 2);
        f[slotSurname] = between(2, 3).trimmed();
        f[slotMbo] = mid(t, 9, 9);
        r.cardBirthDate = dotted(mid(t, 2, 6));
        break;
    }
    r.rejected = false;
    r.layout = layout;
    r.normalised = t;
    return r;
}

}  // namespace reception
