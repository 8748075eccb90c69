/*
 * Shows read-only but selectable formatted text. The formatting setters change next_, the
 * character format that insertText and showPieces write with, while alignment goes straight onto
 * the current paragraph. showPieces rebuilds the whole document in one edit block and records what
 * it wrote in shown_. The contentsChange connection clears that record, so only an identical
 * repeat call on an unchanged document is skipped. rtf walks paragraphs and fragments into
 * rtf::Writer, and saveRtf writes those bytes.
 */
#include "platform/ui/richtext.h"

#include "platform/rtf.h"
#include "platform/textfile.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

namespace {

// Writes text at the cursor in that format; each line end starts a paragraph.
void insertLines(QTextCursor& c, const QString& text, const QTextCharFormat& format)
{
    QString t = text;
    // CR LF is replaced first so that it counts as one line end, not two: "a\r\nb\rc" becomes
    // "a\nb\nc", three lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QStringList lines = t.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Each line after the first opens a paragraph, so "a\n" gives "a" and then an empty
        // paragraph, and an empty line adds a paragraph but no text.
        if (i > 0)
            c.insertBlock(c.blockFormat(), format);
        if (!lines[i].isEmpty())
            c.insertText(lines[i], format);
    }
}

}  // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    next_ = currentCharFormat();
    // Any change of the text (or of a piece's format) makes the next showPieces write.
    connect(document(), &QTextDocument::contentsChange, this, [this] { shown_.reset(); });
}

void RichTextView::setSelColor(const QColor& c) { next_.setForeground(c); }
void RichTextView::setSelFontName(const QString& family) { next_.setFontFamilies({family}); }
void RichTextView::setSelFontSize(double points) { next_.setFontPointSize(points); }
void RichTextView::setSelBold(bool on) { next_.setFontWeight(on ? QFont::Bold : QFont::Normal); }
void RichTextView::setSelItalic(bool on) { next_.setFontItalic(on); }

void RichTextView::setSelAlignment(Qt::Alignment a)
{
    QTextCursor c = textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setAlignment(a);
    c.setBlockFormat(f);
    setTextCursor(c);
}

void RichTextView::insertText(const QString& text)
{
    QTextCursor c = textCursor();
    insertLines(c, text, next_);
    setTextCursor(c);
}

void RichTextView::showPieces(const QString& family, double points, const std::vector<Piece>& pieces)
{
    if (shown_ && document() == shown_->document && shown_->family == family && shown_->points == points &&
        shown_->pieces == pieces)
        return;
    // clearAll resets next_, so bold or italic set earlier does not carry into the pieces; only
    // family, size and each piece's colour apply.
    clearAll();
    setSelFontName(family);
    setSelFontSize(points);
    QTextCursor c = textCursor();
    // One edit: the document is laid out once for all the pieces.
    c.beginEditBlock();
    for (const Piece& p : pieces) {
        next_.setForeground(p.colour);
        insertLines(c, p.text, next_);
    }
    c.endEditBlock();
    setTextCursor(c);
    // The record is stored after the edit block closes, since contentsChange fired by the writing
    // itself would have cleared it.
    shown_ = Shown{document(), family, points, pieces};
}

int RichTextView::selStart() const { return textCursor().position(); }

void RichTextView::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    // characterCount includes the final paragraph end, so "ab" counts 3 and valid positions are 0
    // to 2; any other value is clamped into that range.
    c.setPosition(qBound(0, pos, document()->characterCount() - 1));
    setTextCursor(c);
}

void RichTextView::moveToEnd() { moveCursor(QTextCursor::End); }

void RichTextView::clearAll()
{
    clear();
    next_ = QTextCharFormat();
}

// Paragraphs come out of toPlainText separated by '\n'.
QString RichTextView::text() const { return toPlainText().replace('\n', "\r\n"); }

QByteArray RichTextView::rtf() const
{
    const QTextDocument& doc = *document();
    const QString defaultFamily = doc.defaultFont().family();
    // pointSizeF is not positive when the font is sized in pixels; 10 points is used then.
    const double defaultSize = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 10;
    rtf::Writer w(defaultFamily, defaultSize);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        w.align(b.blockFormat().alignment());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // A fragment with no foreground brush uses the default colour and is written as black.
            const QColor color = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
            w.font(families.isEmpty() ? defaultFamily : families.first())
                .size(f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize)
                .bold(f.fontWeight() >= QFont::Bold)
                .italic(f.fontItalic())
                .color(color);
            QString text = frag.text();
            text.replace(QChar::LineSeparator, '\n');
            w.text(text);
        }
        // A paragraph break goes only between paragraphs, never after the last one.
        if (b.next().isValid())
            w.paragraph();
    }
    return w.document();
}

bool RichTextView::saveRtf(const QString& path) const { return textfile::writeBytes(path, rtf()); }

}  // namespace ui
