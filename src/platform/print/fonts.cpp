#include "platform/print/fonts.h"

#include "platform/print/code128bars.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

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

const QFontMetricsF& metricsFor(const FontSpec& f)
{
    // A document uses a handful of fonts; their metrics are kept for the run.
    static auto* cache = new QHash<QString, QFontMetricsF*>;
    const QString key = familyFor(f.name) + QLatin1Char('|') + QString::number(pixelSizeFor(f.size))
                        + QLatin1Char('|') + QLatin1Char(f.bold ? 'B' : '-') + QLatin1Char(f.italic ? 'I' : '-');
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->insert(key, new QFontMetricsF(qtFont(f)));
    return **it;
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
    static auto* widths = new QHash<QString, double>;
    const QString key = familyFor(f.name) + QLatin1Char('|') + QString::number(pixelSizeFor(f.size)) +
                        QLatin1Char(f.bold ? 'B' : '-') + QLatin1Char(f.italic ? 'I' : '-') + QLatin1Char('|') + text;
    auto it = widths->constFind(key);
    if (it != widths->constEnd())
        return *it;
    if (widths->size() > 100000)
        widths->clear();
    const double w = metricsFor(f).horizontalAdvance(text) * fontUnitMm(f);
    widths->insert(key, w);
    return w;
}

double lineHeightMm(const FontSpec& f)
{
    if (isBarcodeFace(f.name))
        return f.size * mmPerPoint;
    return metricsFor(f).lineSpacing() * fontUnitMm(f);
}

double ascentMm(const FontSpec& f)
{
    if (isBarcodeFace(f.name))
        return f.size * mmPerPoint;
    return metricsFor(f).ascent() * fontUnitMm(f);
}

}  // namespace print
