#pragma once
// A rich-text view: text added piece by piece at the insertion point, each piece in
// the colour, font, size, weight and alignment set before it, shown as formatted
// text; the same content can be saved as RTF for the outside word processor.
#include <QTextEdit>

namespace ui {

class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);

    // The formatting of the text inserted next.
    void setSelColor(const QColor& c);
    void setSelFontName(const QString& family);
    void setSelFontSize(double points);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelAlignment(Qt::Alignment a);
    // Inserts text at the insertion point; a line end (CR LF, LF or CR) starts a new
    // paragraph.
    void insertText(const QString& text);
    // The insertion point, in characters from the start (paragraph ends count one).
    int selStart() const;
    void setSelStart(int pos);
    void moveToEnd();
    void clearAll();
    // The plain text with CR LF line ends.
    QString text() const;

    // The content as RTF (Windows-1250 code page, other characters as escapes).
    QByteArray rtf() const;
    // Writes the content as an RTF file, overwriting an older one; false on failure.
    bool saveRtf(const QString& path) const;

private:
    QTextCharFormat next_;
};

}  // namespace ui
