#pragma once
// A printer of the system (CUPS), drawn through Qt's print support. The
// coordinates start at the top-left corner of the printer's printable area.
#include "platform/print/paintingprinter.h"

#include <QPrinterInfo>
#include <memory>

class QPrinter;

namespace print {

class SystemPrinter : public PaintingPrinter {
public:
    explicit SystemPrinter(const QPrinterInfo& info);
    // A system printer whose pages go into a PDF file instead of a print queue
    // (to try this backend where no printer is installed).
    SystemPrinter(const QString& deviceName, const QString& pdfFile);
    ~SystemPrinter() override;

    double pageWidth() const override;
    double pageHeight() const override;

    // The installed printers in the system's order, and the system's default
    // printer's name (empty when none).
    static QList<QPrinterInfo> installed();
    static QString defaultName();

protected:
    bool acceptsPaper(int code) const override;
    QPageLayout pageLayout() const override;
    QPagedPaintDevice* openDevice() override;
    void closeDevice(bool ok) override;

private:
    QRectF printableMm() const;

    QPrinterInfo info_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace print
