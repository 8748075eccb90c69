#include "documents/excusenote.h"

#include "core/print/wrap.h"
#include "platform/print/printerhub.h"

namespace documents {

namespace {
constexpr double left = 20;
constexpr double textSize = 12;
constexpr double findingWidth = 165;
// A finding longer than the page goes on on the next page this far from its top.
constexpr double continuationTop = 20;
}  // namespace

ExcuseWords excuseWords(const QString& sex)
{
    if (sex == u"Ž")
        return {QStringLiteral("Učenica"), QStringLiteral("bolovala je od"),
                QStringLiteral("te zbog toga nije mogla polaziti nastavu"), QStringLiteral("Pacijentica"),
                QStringLiteral("pregledana je zbog")};
    return {QStringLiteral("Učenik"), QStringLiteral("bolovao je od"),
            QStringLiteral("te zbog toga nije mogao polaziti nastavu"), QStringLiteral("Pacijent"),
            QStringLiteral("pregledan je zbog")};
}

void drawExcuseDocument(ExcuseDocument document, const ExcuseTexts& t)
{
    print::Printer& p = print::currentPrinter();
    p.setPaperSize(print::paperA4);  // a printer that refuses A4 keeps its own paper
    p.setFontName(QStringLiteral("Times New Roman CE"));
    p.setForeColour(print::windowTextColour());
    p.setOrientation(print::portrait);
    p.setScaleLeft(0);
    p.setScaleTop(0);
    p.setFontItalic(false);
    // A text item: afterwards the position is at the left of the next line.
    auto item = [&p](double x, double y, const QString& text, double size, bool bold) {
        p.setFontSize(size);
        p.setFontBold(bold);
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.print(text, true);
    };
    const bool certificate = document == ExcuseDocument::Certificate;
    item(left, 20, t.practiceName, textSize, true);
    p.line(left, 19, 184, 19);
    p.line(left, 26, 184, 26);
    if (certificate)
        item(73.5, 40, QStringLiteral("LIJEČNIČKA POTVRDA"), 14, true);
    else
        item(87, 40, QStringLiteral("ISPRIČNICA"), 14, true);
    item(left, 60, t.line1, textSize, false);
    item(left, 65, t.line2, textSize, false);
    item(left, 70, t.line3, textSize, false);
    if (certificate) {
        p.setFontBold(false);
        print::printWrappedText(0, left, findingWidth, t.finding, textSize, continuationTop);
    }
    item(left, p.currentY() + 8, t.placeAndDate, textSize, true);
    item(120, p.currentY() + 4, t.doctor, textSize, true);
}

}  // namespace documents
