/*
 * Builds an RTF document in memory: formatting and text calls append control words to a body
 * buffer and return the writer for chaining, while fonts and colours go into tables by index.
 * document() joins the header, both tables and the body, and save() writes those bytes. The body
 * only uses indexes that fontIndex and colorIndex handed out.
 */
#include "platform/rtf.h"

#include "platform/codec.h"
#include "platform/textfile.h"

#include <cmath>

namespace {

// The Central European fonts of the old program are drawn with the metric-compatible
// Liberation families.
struct FontFace {
    QString family;
    const char* kind;
};
FontFace face(const QString& name)
{
    if (name.compare(u"Arial CE", Qt::CaseInsensitive) == 0) return {QStringLiteral("Liberation Sans"), "swiss"};
    if (name.compare(u"Times New Roman CE", Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Serif"), "roman"};
    if (name.compare(u"Courier New CE", Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Mono"), "modern"};
    return {name, "nil"};
}

// Text of the document: ASCII as is with \ { } escaped, everything else as \uN
// followed by its Windows-1250 byte (or "?") for readers without Unicode.
QByteArray escaped(QStringView s)
{
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\r') {
            // A CR followed by LF is skipped, so "\r\n" gives one paragraph mark.
            if (i + 1 < s.size() && s[i + 1] == u'\n') continue;
            out += "\\par\n";
        } else if (c == u'\n') {
            out += "\\par\n";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c >= 0x80) {
            out += "\\u" + QByteArray::number(qint16(c));
            // A surrogate pair is two escapes; its fallback is one "?" after the pair.
            if (QChar::isHighSurrogate(c)) {
                out += ' ';
                continue;
            }
            const QByteArray b = QChar::isLowSurrogate(c) ? QByteArray("?") : codec::toWin1250(s.sliced(i, 1));
            // Only a single byte at 0x80 or above becomes a \'hh fallback, e.g. \'9a; any other
            // result gives "?".
            if (b.size() == 1 && uchar(b[0]) >= 0x80)
                out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            else
                out += '?';
        }
    }
    return out;
}

}  // namespace

namespace rtf {

Writer::Writer(const QString& font, double points)
{
    fontIndex(font);
    colors_ << QColor(Qt::black);
    size(points);
}

int Writer::fontIndex(const QString& name)
{
    // Fonts drawn with the same family share one entry, e.g. "Arial CE" and "Liberation Sans"; the
    // name registered first stays.
    const QString family = face(name).family;
    for (int i = 0; i < fonts_.size(); ++i)
        if (face(fonts_[i]).family == family) return i;
    fonts_ << name;
    return int(fonts_.size()) - 1;
}

int Writer::colorIndex(const QColor& c)
{
    const QColor rgb = c.toRgb();
    for (int i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == rgb.rgb()) return i + 1;
    colors_ << rgb;
    return int(colors_.size());
}

Writer& Writer::font(const QString& name)
{
    body_ += "\\f" + QByteArray::number(fontIndex(name)) + ' ';
    return *this;
}

Writer& Writer::size(double points)
{
    // Sizes outside what a reader draws (and not-a-number) are held to 1..1638 points.
    constexpr double smallest = 1, largest = 1638;
    // Written as !(>=) so that NaN, which fails every comparison, becomes 1 too.
    if (!(points >= smallest)) points = smallest;
    if (points > largest) points = largest;
    // RTF sizes are in half-points: 12 pt gives \fs24, and 10.3 pt rounds to \fs21.
    body_ += "\\fs" + QByteArray::number(qRound(points * 2)) + ' ';
    return *this;
}

Writer& Writer::bold(bool on)
{
    body_ += on ? "\\b " : "\\b0 ";
    return *this;
}

Writer& Writer::italic(bool on)
{
    body_ += on ? "\\i " : "\\i0 ";
    return *this;
}

Writer& Writer::color(const QColor& c)
{
    body_ += "\\cf" + QByteArray::number(colorIndex(c)) + ' ';
    return *this;
}

Writer& Writer::align(Qt::Alignment a)
{
    // Centre is tested first, so AlignCenter, or HCenter together with Right, gives centred text.
    body_ += (a & Qt::AlignHCenter) ? "\\qc " : (a & Qt::AlignRight) ? "\\qr " : "\\ql ";
    return *this;
}

Writer& Writer::text(QStringView s)
{
    body_ += escaped(s);
    return *this;
}

Writer& Writer::paragraph()
{
    body_ += "\\par\n";
    return *this;
}

QByteArray Writer::document() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        const FontFace f = face(fonts_[i]);
        out += "{\\f" + QByteArray::number(i) + "\\f" + f.kind + "\\fcharset238 " + escaped(f.family) + ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors_)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    // \pard\plain reset formatting before the body, so only the body's commands apply, starting
    // with the constructor's size.
    out += "}\n\\pard\\plain\\f0 ";
    out += body_;
    out += "\n}\n";
    return out;
}

bool Writer::save(const QString& path, QString* error) const { return textfile::writeBytes(path, document(), error); }

}  // namespace rtf
