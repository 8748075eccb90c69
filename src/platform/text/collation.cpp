#include "platform/text/collation.h"

#include <QChar>
#include <QString>
#include <array>

namespace collation {

namespace {
constexpr int kLetterBase = 1000;
constexpr int kLetterStep = 4;
constexpr int kTableSize = 0x250;  // Latin-1, Latin Extended-A and -B

struct Table {
    std::array<int, kTableSize> w{};
    Table()
    {
        const QString order = QString::fromUtf8("abcčćdđefghijklmnopqrsštuvwxyzž");
        for (int c = 0; c < kTableSize; ++c) w[c] = c;
        auto letterWeight = [&](QChar lower) -> int {
            int idx = int(order.indexOf(lower));
            return idx < 0 ? -1 : kLetterBase + idx * kLetterStep;
        };
        for (int c = 0; c < kTableSize; ++c) {
            QChar ch{char16_t(c)};
            QChar lower = ch.toLower();
            int lw = letterWeight(lower);
            if (lw >= 0) { w[c] = lw; continue; }
            // Other accented letters: right after their base letter.
            QString nfd = QString(lower).normalized(QString::NormalizationForm_D);
            if (!nfd.isEmpty() && nfd[0] != lower) {
                int bw = letterWeight(nfd[0]);
                if (bw >= 0) { w[c] = bw + 3; continue; }
            }
            if (c >= 'A' && c <= 'Z') w[c] = letterWeight(QChar(char16_t(c + 32)));
            else if (ch.isLetter()) w[c] = 100000 + lower.unicode();
        }
    }
};
const Table& table()
{
    static const Table t;
    return t;
}

inline int weightIn(const Table& t, char32_t c)
{
    if (c < kTableSize) return t.w[c];
    return 100000 + int(QChar::toLower(c));
}
inline int weightFast(char32_t c) { return weightIn(table(), c); }

// Decodes one UTF-8 code point; malformed bytes are taken one by one.
inline char32_t next(const unsigned char*& p, const unsigned char* end)
{
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra && p < end && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}
// The next code point of a UTF-16 text; a lone surrogate stands for itself.
inline char32_t next(QStringView s, qsizetype& i)
{
    const char16_t c = s[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    return c;
}
}  // namespace

int weight(char16_t c) { return weightFast(c); }

// Compares by code points, as the database's collation reads the same texts from
// UTF-8: a character outside the basic plane is one code point, not the two
// surrogates that would put it before U+E000..U+FFFF.
int compare(QStringView a, QStringView b)
{
    const Table& t = table();
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        int wa = weightIn(t, next(a, i)), wb = weightIn(t, next(b, j));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int compareUtf8(const char* a, std::size_t na, const char* b, std::size_t nb)
{
    // The table is looked up once per comparison, not once per character.
    const Table& t = table();
    auto pa = reinterpret_cast<const unsigned char*>(a), ea = pa + na;
    auto pb = reinterpret_cast<const unsigned char*>(b), eb = pb + nb;
    while (pa < ea && pb < eb) {
        int wa = weightIn(t, next(pa, ea)), wb = weightIn(t, next(pb, eb));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return 0;
}

}  // namespace collation
