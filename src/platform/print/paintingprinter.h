#pragma once
// The printers that put ink on a page through Qt's painter: the system's printers
// and the built-in PDF printer. The device is opened at the first drawing of a
// document and closed when the document ends.
#include "platform/print/printer.h"

#include <QPageLayout>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace print {

class PaintingPrinter : public Printer {
public:
    ~PaintingPrinter() override;

protected:
    explicit PaintingPrinter(QString deviceName);

    // The device for a new document, set up with pageLayout(); nullptr when it
    // cannot be opened (the document's drawing is then lost).
    virtual QPagedPaintDevice* openDevice() = 0;
    // Called when the document ends, after the painter has ended; ok is false
    // when the device could not be opened or written. Returns why the pages did
    // not reach the printer (empty when they did), after telling the user.
    virtual QString closeDevice(bool ok) = 0;
    // Called when the document is dropped, after the painter has ended: nothing of
    // it may reach the printer or stay in a file.
    virtual void discardDevice() = 0;
    // The page layout of the current paper and orientation, with margins.
    virtual QPageLayout pageLayout() const;

    void drawText(const TextOp& op) override;
    void drawLine(const LineOp& op) override;
    void drawRect(const RectOp& op) override;
    void drawCircle(const CircleOp& op) override;
    void drawPicture(const PictureOp& op) override;
    void startNewPage() override;
    QString finishDocument() override;
    void discardDocument() override;

private:
    QPainter* painter();
    // The painter on the page to draw on: a page break waiting for its first
    // drawing is made now.
    QPainter* pagePainter();
    double pxPerMm() const { return pxPerMm_; }

    std::unique_ptr<QPainter> painter_;
    QPagedPaintDevice* device_ = nullptr;
    bool failed_ = false;
    int pendingPages_ = 0;
    double pxPerMm_ = 1;
};

QPageSize qtPageSize(int paperCode);

}  // namespace print
