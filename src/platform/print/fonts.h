#pragma once
// The fonts that documents name, and their metrics. The documents name the
// Windows faces of the practice's old forms; they are drawn with the
// metric-compatible Liberation faces, so that a text is as wide on paper as the
// layouts expect. "Code 128" is the barcode face: it has no font file, its
// glyphs are drawn as bars from the published symbol patterns (code128bars.h).
#include <QFont>
#include <QString>

namespace print {

struct FontSpec {
    QString name = QStringLiteral("Arial CE");  // the name the documents use
    double size = 10;                           // points
    bool bold = false;
    bool italic = false;
};

// The face name of the barcode font.
inline const QString barcodeFaceName = QStringLiteral("Code 128");
bool isBarcodeFace(const QString& fontName);

// The installed family that draws a document's font name: "Arial CE" and
// "Arial" give Liberation Sans, "Times New Roman CE" Liberation Serif,
// "Courier New CE" Liberation Mono; any other name Liberation Sans.
QString familyFor(const QString& fontName);

// A font for drawing and measuring. Its pixel size is 100 per point, so that the
// metrics read from it scale exactly with the point size; fontUnitMm() tells how
// many millimetres one of its pixels is. No hinting and no kerning: the widths
// are the faces' own advance widths.
QFont qtFont(const FontSpec& f);
double fontUnitMm(const FontSpec& f);

// Metrics in millimetres.
double textWidthMm(const FontSpec& f, const QString& text);
double lineHeightMm(const FontSpec& f);  // the distance from one printed line to the next
double ascentMm(const FontSpec& f);      // from the text's top edge to its baseline

// Millimetres of one printer dot, the unit of line widths (a 600 dpi printer).
inline constexpr double dotMm = 25.4 / 600.0;

}  // namespace print
