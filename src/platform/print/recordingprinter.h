#pragma once
// A printer for tests: it draws nothing and keeps every operation with its page
// coordinates in millimetres, font, colour and text, so that a test can assert
// what was drawn where. lines() gives the operations as text, one line each,
// with coordinates to 0.01 mm, for comparison with an expected listing:
//
//   text 20.00 30.50 "Arial CE" 10 bold "Ime i prezime"
//   line 10.00 20.00 110.00 20.00 1 #000000
//   rect 8.00 7.80 37.00 13.90 1 #ffffff fill #ffffff
//   circle 119.30 146.50 2.20 1 #000000
//   picture 100.00 10.00 38.75 15.00 238x93
//   page
//   end
//   abandon        (a document dropped: nothing of it was printed)
#include "platform/print/printer.h"

#include <QSet>
#include <vector>

namespace print {

struct RecordedOp {
    enum class Kind { Text, Line, Rect, NewPage, EndDoc, Circle, Picture, Abandon };
    Kind kind = Kind::Text;
    TextOp text;
    LineOp line;
    RectOp rect;
    CircleOp circle;
    PictureOp picture;
    int page = 1;  // the page the operation was drawn on (1 = first)
};

class RecordingPrinter : public Printer {
public:
    explicit RecordingPrinter(QString deviceName = QStringLiteral("Probni pisač"));

    // Paper codes this printer refuses (tests of the paper step).
    void refusePaper(int code) { refused_.insert(code); }

    const std::vector<RecordedOp>& ops() const { return ops_; }
    // The text operations only.
    std::vector<TextOp> texts() const;
    // Every operation as a line of text (see above).
    QStringList lines() const;
    // The number of documents ended.
    int documentsEnded() const { return ended_; }
    // The number of documents dropped.
    int documentsAbandoned() const { return abandoned_; }
    // The titles the ended documents had, in order.
    const QStringList& documentNames() const { return names_; }
    // The next document that ends fails with this message, shown to the user as
    // a printer that refused the job shows it.
    void failNextDocument(const QString& message) { nextFailure_ = message; }
    void clear();

    static QString format(const RecordedOp& op);

protected:
    bool acceptsPaper(int code) const override;
    void drawText(const TextOp& op) override;
    void drawLine(const LineOp& op) override;
    void drawRect(const RectOp& op) override;
    void drawCircle(const CircleOp& op) override;
    void drawPicture(const PictureOp& op) override;
    void startNewPage() override;
    QString finishDocument() override;
    void discardDocument() override;

private:
    RecordedOp& record(RecordedOp::Kind kind);  // a new operation on the current page

    std::vector<RecordedOp> ops_;
    QSet<int> refused_;
    int page_ = 1;
    int ended_ = 0;
    int abandoned_ = 0;
    QStringList names_;
    QString nextFailure_;
};

}  // namespace print
