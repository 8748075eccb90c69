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

void wrapText(Printer& p, const QString& text, double width)
{
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype n = breakLength(rest);
        if (n > 0) {
            const QString piece = rest.left(n);
            rest.remove(0, n);
            if (p.textWidth(piece) + p.currentX() > width)
                p.print(QString(), true);
            p.print(piece, false);
        } else {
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
        }
        if (leftPage(p))
            break;
    }
}

void printWrappedText(double leftOffset, double x, double width, const QString& text, double fontSize)
{
    Printer& p = currentPrinter();
    p.setScaleLeft(leftOffset - x);
    p.setCurrentX(0);
    p.setFontSize(fontSize);
    wrapText(p, trimRight(text), width);
    p.setScaleLeft(0);
    p.setScaleTop(0);
}

}  // namespace print
