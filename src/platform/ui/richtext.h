#pragma once
// A rich-text view: text added piece by piece at the insertion point, each piece in
// the colour, font, size, weight and alignment set before it, shown as formatted
// text; the same content can be saved as RTF for the outside word processor.
#include <QTextEdit>

#include <optional>
#include <vector>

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

    // A piece of text in its colour; a line end inside (CR LF, LF or CR) starts a new
    // paragraph.
    struct Piece {
        QString text;
        QColor colour;
        bool operator==(const Piece&) const = default;
    };
    // Empties the view and writes the pieces in that font, as clearAll, setSelFontName,
    // setSelFontSize and then setSelColor + insertText for each piece would, laid out
    // once. A view that still shows exactly what the same call wrote last is left as
    // it is (a list polled every few seconds keeps its scroll position and selection,
    // and costs nothing, while nothing changed).
    void showPieces(const QString& family, double points, const std::vector<Piece>& pieces);
    // The plain text with CR LF line ends.
    QString text() const;

    // The content as RTF (Windows-1250 code page, other characters as escapes).
    QByteArray rtf() const;
    // Writes the content as an RTF file, overwriting an older one; false on failure.
    bool saveRtf(const QString& path) const;

private:
    QTextCharFormat next_;
    // What showPieces wrote last; forgotten at any change of the document.
    struct Shown {
        const QTextDocument* document = nullptr;
        QString family;
        double points = 0;
        std::vector<Piece> pieces;
    };
    std::optional<Shown> shown_;
};

}  // namespace ui
