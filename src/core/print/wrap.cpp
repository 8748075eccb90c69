#include "core/print/wrap.h"

#include "platform/print/printerhub.h"

namespace print {

namespace {

// The length of the first piece of rest up to and with its break character: the
// first blank; when there is none the first "."; then ","; then "!". 0 when rest
// holds none of them.
qsizetype breakLength(const QString& rest)
{
    for (QChar c : {QChar(' '), QChar('.'), QChar(','), QChar('!')}) {
        const qsizetype i = rest.indexOf(c);
        if (i >= 0)
            return i + 1;
    }
    return 0;
}

bool leftPage(const Printer& p)
{
    return p.currentY() - p.scaleTop() > p.pageHeight();
}

}  // namespace

QString trimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

void wrapText(Printer& p, const QString& text, double width, std::optional<double> continueAt)
{
    // A line about to begin below the page's last full line begins the next page.
    auto keepOnPage = [&] {
        if (!continueAt || p.currentY() - p.scaleTop() + p.textHeight() <= p.pageHeight())
            return;
        p.newPage();
        p.setCurrentY(*continueAt + p.scaleTop());
        p.setCurrentX(0);
    };
    QString rest = text;
    bool lineStart = true;
    while (!rest.isEmpty()) {
        const qsizetype n = breakLength(rest);
        if (n > 0) {
            const QString piece = rest.left(n);
            rest.remove(0, n);
            if (p.textWidth(piece) + p.currentX() > width) {
                p.print(QString(), true);
                lineStart = true;
            }
            if (lineStart)
                keepOnPage();
            p.print(piece, false);
            lineStart = false;
        } else {
            if (lineStart)
                keepOnPage();
            QString piece;
            while (p.textWidth(piece) + p.currentX() < width && !rest.isEmpty()) {
                piece += rest.at(0);
                rest.remove(0, 1);
            }
            if (p.textWidth(piece) + p.currentX() > width && !piece.isEmpty()) {
                rest.prepend(piece.back());
                piece.chop(1);
            }
            p.print(piece, true);
            lineStart = true;
        }
        if (!continueAt && leftPage(p))
            break;
    }
}

void printWrappedText(double leftOffset, double x, double width, const QString& text, double fontSize,
                      std::optional<double> continueAt)
{
    Printer& p = currentPrinter();
    p.setScaleLeft(leftOffset - x);
    p.setCurrentX(0);
    p.setFontSize(fontSize);
    wrapText(p, trimRight(text), width, continueAt);
    p.setScaleLeft(0);
    p.setScaleTop(0);
}

}  // namespace print
