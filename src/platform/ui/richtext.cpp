#include "platform/ui/richtext.h"

#include <QFile>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    next_ = currentCharFormat();
}

void RichTextView::setSelColor(const QColor& c) { next_.setForeground(c); }
void RichTextView::setSelFontName(const QString& family) { next_.setFontFamilies({family}); }
void RichTextView::setSelFontSize(double points) { next_.setFontPointSize(points); }
void RichTextView::setSelBold(bool on) { next_.setFontWeight(on ? QFont::Bold : QFont::Normal); }
void RichTextView::setSelItalic(bool on) { next_.setFontItalic(on); }
void RichTextView::setSelUnderline(bool on) { next_.setFontUnderline(on); }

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
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    const QStringList lines = t.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            c.insertBlock(c.blockFormat(), next_);
        if (!lines[i].isEmpty())
            c.insertText(lines[i], next_);
    }
    setTextCursor(c);
}

int RichTextView::selStart() const { return textCursor().position(); }

void RichTextView::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, pos, document()->characterCount() - 1));
    setTextCursor(c);
}

void RichTextView::moveToEnd() { moveCursor(QTextCursor::End); }

void RichTextView::clearAll()
{
    clear();
    next_ = QTextCharFormat();
}

QString RichTextView::text() const { return toPlainText().replace('\n', "\r\n"); }

QString RichTextView::rtf() const { return documentToRtf(*document()); }

bool RichTextView::saveRtf(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(rtf().toLatin1()) >= 0;
}

namespace {

QString escapeText(const QString& s)
{
    static QStringEncoder cp1250("windows-1250");
    QString out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == '\\' || ch == '{' || ch == '}')
            out += '\\' + QString(ch);
        else if (u == '\t')
            out += "\\tab ";
        else if (u < 0x80)
            out += ch;
        else {
            QByteArray b = cp1250.encode(QString(ch));
            if (cp1250.hasError() || b.size() != 1) {
                cp1250.resetState();
                b = "?";
            }
            out += "\\u" + QString::number(qint16(u)) + "\\'" +
                   QString::number(uchar(b[0]), 16).rightJustified(2, '0');
        }
    }
    return out;
}

}  // namespace

QString documentToRtf(const QTextDocument& doc)
{
    QStringList fonts;
    QList<QColor> colors{QColor(0, 0, 0)};
    auto fontIndex = [&](const QString& family) {
        int i = int(fonts.indexOf(family));
        if (i < 0) {
            fonts << family;
            i = int(fonts.size()) - 1;
        }
        return i;
    };
    auto colorIndex = [&](const QColor& c) {
        int i = int(colors.indexOf(c));
        if (i < 0) {
            colors << c;
            i = int(colors.size()) - 1;
        }
        return i + 1;  // index 0 of the table is "auto"
    };
    const QString defaultFamily = doc.defaultFont().family();
    const double defaultSize = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 10;
    fontIndex(defaultFamily);

    QString body;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        body += "\\pard";
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        body += a & Qt::AlignHCenter ? "\\qc" : a & Qt::AlignRight ? "\\qr" : a & Qt::AlignJustify ? "\\qj" : "\\ql";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            const QString family = fam.isEmpty() ? defaultFamily : fam.first();
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
            const QColor color = f.foreground().style() == Qt::NoBrush ? QColor(0, 0, 0) : f.foreground().color();
            body += "{\\f" + QString::number(fontIndex(family)) + "\\fs" + QString::number(qRound(size * 2)) +
                    "\\cf" + QString::number(colorIndex(color));
            if (f.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            body += ' ' + escapeText(frag.text()) + '}';
        }
        body += "\\par\r\n";
    }

    QString head = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        head += "{\\f" + QString::number(i) + "\\fnil\\fcharset238 " + escapeText(fonts[i]) + ";}";
    head += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        head += "\\red" + QString::number(c.red()) + "\\green" + QString::number(c.green()) + "\\blue" +
                QString::number(c.blue()) + ';';
    head += "}\r\n";
    return head + body + "}\r\n";
}

}  // namespace ui
