#include "platform/print/systemprinter.h"

#include <QPrinter>

namespace print {

SystemPrinter::SystemPrinter(const QPrinterInfo& info)
    : PaintingPrinter(info.printerName()), info_(info), printer_(std::make_unique<QPrinter>(info, QPrinter::HighResolution))
{
    printer_->setFullPage(false);
}

SystemPrinter::SystemPrinter(const QString& deviceName, const QString& pdfFile)
    : PaintingPrinter(deviceName), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfFile);
    printer_->setFullPage(false);
}

SystemPrinter::~SystemPrinter()
{
    endDoc();
}

QList<QPrinterInfo> SystemPrinter::installed()
{
    return QPrinterInfo::availablePrinters();
}

QString SystemPrinter::defaultName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool SystemPrinter::acceptsPaper(int code) const
{
    if (!PaintingPrinter::acceptsPaper(code))
        return false;
    if (info_.isNull())
        return true;
    const QList<QPageSize> sizes = info_.supportedPageSizes();
    if (sizes.isEmpty())
        return true;
    const QPageSize::PageSizeId id = qtPageSize(code).id();
    for (const QPageSize& s : sizes)
        if (s.id() == id)
            return true;
    return false;
}

QPageLayout SystemPrinter::pageLayout() const
{
    QPageLayout l = printer_->pageLayout();
    l.setPageSize(qtPageSize(paperSize()));
    l.setOrientation(orientation() == landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return l;
}

QRectF SystemPrinter::printableMm() const
{
    return pageLayout().paintRect(QPageLayout::Millimeter);
}

double SystemPrinter::pageWidth() const
{
    return printableMm().width();
}

double SystemPrinter::pageHeight() const
{
    return printableMm().height();
}

QPagedPaintDevice* SystemPrinter::openDevice()
{
    printer_->setPageLayout(pageLayout());
    return printer_.get();
}

void SystemPrinter::closeDevice(bool) {}

}  // namespace print
