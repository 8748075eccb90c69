/*
 * A test backend: each draw hook stores its operation in ops_ with the page it was drawn on.
 * Ending and dropping documents update counters and the list of titles. format turns one operation
 * into a line of the text listing, and lines() does so for all of them. page_ goes back to 1
 * whenever a document ends or is dropped, and clear() empties everything recorded.
 */
#include "platform/print/recordingprinter.h"

#include "platform/ui/dialogs.h"

#include <utility>

namespace print {

namespace {

QString mm(double v)
{
    // Two decimals, with "-0.00" rewritten so that, for example, -0.004 and 0.004 both list as
    // 0.00.
    QString s = QString::number(v, 'f', 2);
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

QString style(const FontSpec& f)
{
    if (f.bold && f.italic)
        return QStringLiteral("bolditalic");
    if (f.bold)
        return QStringLiteral("bold");
    if (f.italic)
        return QStringLiteral("italic");
    return QStringLiteral("plain");
}

}  // namespace

RecordingPrinter::RecordingPrinter(QString deviceName) : Printer(std::move(deviceName)) {}

bool RecordingPrinter::acceptsPaper(int code) const
{
    // A refused code makes setPaperSize return false and keep the previous paper, as a real queue
    // would.
    return Printer::acceptsPaper(code) && !refused_.contains(code);
}

RecordedOp& RecordingPrinter::record(RecordedOp::Kind kind)
{
    // The returned reference lives only until the next emplace, so each caller fills it at once;
    // the operation takes the page current at that moment.
    RecordedOp& op = ops_.emplace_back();
    op.kind = kind;
    op.page = page_;
    return op;
}

void RecordingPrinter::drawText(const TextOp& op) { record(RecordedOp::Kind::Text).text = op; }
void RecordingPrinter::drawLine(const LineOp& op) { record(RecordedOp::Kind::Line).line = op; }
void RecordingPrinter::drawRect(const RectOp& op) { record(RecordedOp::Kind::Rect).rect = op; }

void RecordingPrinter::drawCircle(const CircleOp& op) { record(RecordedOp::Kind::Circle).circle = op; }

void RecordingPrinter::drawPicture(const PictureOp& op) { record(RecordedOp::Kind::Picture).picture = op; }

void RecordingPrinter::startNewPage()
{
    // The "page" operation carries the number of the page it ends.
    record(RecordedOp::Kind::NewPage);
    ++page_;
}

QString RecordingPrinter::finishDocument()
{
    record(RecordedOp::Kind::EndDoc);
    page_ = 1;
    ++ended_;
    // documentName() is still set here because Printer::endDoc clears it only after this returns.
    names_ << documentName();
    // The message is used up, so only the next document fails; it is shown to the user like a
    // system printer's failure.
    const QString failure = std::exchange(nextFailure_, QString());
    if (!failure.isEmpty())
        ui::msg(failure);
    return failure;
}

void RecordingPrinter::discardDocument()
{
    record(RecordedOp::Kind::Abandon);
    page_ = 1;
    ++abandoned_;
}

std::vector<TextOp> RecordingPrinter::texts() const
{
    std::vector<TextOp> out;
    for (const RecordedOp& op : ops_)
        if (op.kind == RecordedOp::Kind::Text)
            out.push_back(op.text);
    return out;
}

QString RecordingPrinter::format(const RecordedOp& op)
{
    switch (op.kind) {
    case RecordedOp::Kind::Text: {
        const TextOp& t = op.text;
        QString s = QStringLiteral("text %1 %2 \"%3\" %4 %5 \"%6\"")
                        .arg(mm(t.x), mm(t.y), t.font.name, QString::number(t.font.size), style(t.font), t.text);
        // A colour is added only when it is not black, so ordinary texts list without one, while
        // lines always show theirs.
        if (t.colour != QColor(Qt::black))
            s += QLatin1Char(' ') + t.colour.name();
        return s;
    }
    case RecordedOp::Kind::Line: {
        const LineOp& l = op.line;
        return QStringLiteral("line %1 %2 %3 %4 %5 %6")
            .arg(mm(l.x1), mm(l.y1), mm(l.x2), mm(l.y2), QString::number(l.widthDots), l.colour.name());
    }
    case RecordedOp::Kind::Rect: {
        const RectOp& r = op.rect;
        QString s = QStringLiteral("rect %1 %2 %3 %4 %5 %6")
                        .arg(mm(r.x1), mm(r.y1), mm(r.x2), mm(r.y2), QString::number(r.widthDots), r.lineColour.name());
        if (r.filled)
            s += QStringLiteral(" fill ") + r.fillColour.name();
        return s;
    }
    case RecordedOp::Kind::Circle: {
        const CircleOp& c = op.circle;
        return QStringLiteral("circle %1 %2 %3 %4 %5")
            .arg(mm(c.x), mm(c.y), mm(c.radius), QString::number(c.widthDots), c.colour.name());
    }
    case RecordedOp::Kind::Picture: {
        const PictureOp& p = op.picture;
        return QStringLiteral("picture %1 %2 %3 %4 %5x%6")
            .arg(mm(p.x), mm(p.y), mm(p.width), mm(p.height), QString::number(p.image.width()),
                 QString::number(p.image.height()));
    }
    case RecordedOp::Kind::NewPage:
        return QStringLiteral("page");
    case RecordedOp::Kind::EndDoc:
        return QStringLiteral("end");
    case RecordedOp::Kind::Abandon:
        return QStringLiteral("abandon");
    }
    // Reached only by a Kind value outside the listed ones.
    return {};
}

QStringList RecordingPrinter::lines() const
{
    QStringList out;
    for (const RecordedOp& op : ops_)
        out << format(op);
    return out;
}

void RecordingPrinter::clear()
{
    // The refused sizes and a pending failure survive clear().
    ops_.clear();
    page_ = 1;
    ended_ = 0;
    abandoned_ = 0;
    names_.clear();
}

}  // namespace print
