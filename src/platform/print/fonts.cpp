#include "platform/print/fonts.h"

#include "platform/print/code128bars.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <vector>

namespace print {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;

// Registers the Liberation faces with the application once, so that they are
// found by family name whatever the platform's font configuration.
void registerFaces()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QDir dir(QStringLiteral("/usr/share/fonts/truetype/liberation"));
    const QStringList files = dir.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files);
    for (const QString& f : files)
        QFontDatabase::addApplicationFont(dir.filePath(f));
}

int pixelSizeFor(double points)
{
    return qMax(1, qRound(points * 100.0));
}

// What is known of one font: its metrics and the widths of the texts measured in it.
struct MeasuredFont {
    QFontMetricsF* metrics = nullptr;
    double lineSpacing = 0;         // in the font's pixels
    double ascent = 0;
    QHash<QString, double> widths;
};

// Every width kept, over all fonts; past the limit they are measured anew.
qsizetype keptWidths = 0;
constexpr qsizetype widthLimit = 100000;

QHash<QString, MeasuredFont*>& measuredFonts()
{
    static auto* fonts = new QHash<QString, MeasuredFont*>;
    return *fonts;
}

// A document uses a handful of fonts, so the fonts asked for are found by their
// name, size and style as given, without making a key; a font not among them is
// looked up by its family, pixel size and style.
MeasuredFont& measuredFont(const FontSpec& f)
{
    struct Asked {
        FontSpec wanted;
        MeasuredFont* font;
    };
    static auto* asked = new std::vector<Asked>;
    static size_t lastHit = 0;
    const auto same = [&f](const FontSpec& g) {
        return f.size == g.size && f.bold == g.bold && f.italic == g.italic && f.name == g.name;
    };
    // Texts come in runs of one font: the font of the last text first.
    if (lastHit < asked->size() && same((*asked)[lastHit].wanted))
        return *(*asked)[lastHit].font;
    for (size_t i = 0; i < asked->size(); ++i)
        if (same((*asked)[i].wanted)) {
            lastHit = i;
            return *(*asked)[i].font;
        }
    const QString key = familyFor(f.name) + QLatin1Char('|') + QString::number(pixelSizeFor(f.size)) +
                        QLatin1Char('|') + QLatin1Char(f.bold ? 'B' : '-') + QLatin1Char(f.italic ? 'I' : '-');
    MeasuredFont*& font = measuredFonts()[key];
    if (!font) {
        font = new MeasuredFont;
        font->metrics = new QFontMetricsF(qtFont(f));
        font->lineSpacing = font->metrics->lineSpacing();
        font->ascent = font->metrics->ascent();
    }
    if (asked->size() >= 32)
        asked->clear();
    asked->push_back({f, font});
    lastHit = asked->size() - 1;
    return *font;
}

}  // namespace

bool isBarcodeFace(const QString& fontName)
{
    return fontName == barcodeFaceName;
}

QString familyFor(const QString& fontName)
{
    // Every text measured asks for its family; a document names only a few fonts.
    thread_local QString lastName, lastFamily;
    if (fontName == lastName && !lastName.isNull())
        return lastFamily;
    const QString n = fontName.trimmed().toLower();
    QString family = QStringLiteral("Liberation Sans");
    if (n.startsWith(QLatin1String("times new roman")))
        family = QStringLiteral("Liberation Serif");
    else if (n.startsWith(QLatin1String("courier new")))
        family = QStringLiteral("Liberation Mono");
    lastName = fontName.isNull() ? QString() : fontName;
    lastFamily = family;
    return family;
}

QFont qtFont(const FontSpec& f)
{
    registerFaces();
    QFont q(familyFor(f.name));
    q.setPixelSize(pixelSizeFor(f.size));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    return q;
}

double fontUnitMm(const FontSpec& f)
{
    return f.size * mmPerPoint / pixelSizeFor(f.size);
}

double textWidthMm(const FontSpec& f, const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (isBarcodeFace(f.name))
        return code128::textModules(text) * code128::moduleMm(f.size);
    // Measuring shapes the text, which is slow next to a look-up; long documents
    // measure the same texts (dates, amounts, names) over and over.
    MeasuredFont& font = measuredFont(f);
    auto it = font.widths.constFind(text);
    if (it == font.widths.constEnd()) {
        if (keptWidths >= widthLimit) {
            for (MeasuredFont* other : std::as_const(measuredFonts()))
                other->widths.clear();
            keptWidths = 0;
        }
        it = font.widths.insert(text, font.metrics->horizontalAdvance(text));
        ++keptWidths;
    }
    return *it * fontUnitMm(f);
}

double lineHeightMm(const FontSpec& f)
{
    if (isBarcodeFace(f.name))
        return f.size * mmPerPoint;
    return measuredFont(f).lineSpacing * fontUnitMm(f);
}

double ascentMm(const FontSpec& f)
{
    if (isBarcodeFace(f.name))
        return f.size * mmPerPoint;
    return measuredFont(f).ascent * fontUnitMm(f);
}

}  // namespace print
