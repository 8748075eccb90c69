#pragma once
// Small helpers of the printing tests: running the PDF and barcode tools of the
// system (poppler-utils, zbar-tools) on what a printer wrote.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace printtest {

// Runs a program and returns what it wrote to its standard output; empty when it
// could not run.
inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page size of a PDF's first page in points, as pdfinfo reports it.
inline QSizeF pdfPageSize(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(info);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

inline QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // millimetres from the page's top-left corner
};

// The words of a PDF's text layer with their boxes (pdftotext -bbox).
inline std::vector<Word> pdfWords(const QString& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    constexpr double mmPerPt = 25.4 / 72.0;
    std::vector<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt,
                       m.captured(3).toDouble() * mmPerPt, m.captured(4).toDouble() * mmPerPt});
    }
    return out;
}

inline const Word* findWord(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Renders the first page of a PDF to a PNG at a resolution; returns the PNG's
// path (empty on failure).
inline QString renderPng(const QString& pdf, int dpi)
{
    const QString base = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    return base + QStringLiteral(".png");
}

// The texts of the barcodes zbarimg finds in a picture ("CODE-128:" taken off).
inline QStringList decodeBarcodes(const QString& png)
{
    const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png});
    QStringList found;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        found << (colon >= 0 ? line.mid(colon + 1) : line);
    }
    return found;
}

}  // namespace printtest
