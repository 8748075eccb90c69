#include "platform/print/printerhub.h"

#include "platform/print/pdfprinter.h"
#include "platform/print/systemprinter.h"

namespace print {

PrinterHub& PrinterHub::instance()
{
    static PrinterHub hub;
    return hub;
}

void PrinterHub::ensure()
{
    if (!printers_.empty())
        return;
    printers_.push_back(std::make_shared<PdfPrinter>());
    current_ = 0;
    const QString defaultName = SystemPrinter::defaultName();
    bool haveDefault = false;
    for (const QPrinterInfo& info : SystemPrinter::installed()) {
        printers_.push_back(std::make_shared<SystemPrinter>(info));
        if (!haveDefault && (info.printerName() == defaultName || defaultName.isEmpty())) {
            current_ = int(printers_.size()) - 1;
            haveDefault = true;
        }
    }
}

const std::vector<std::shared_ptr<Printer>>& PrinterHub::installed()
{
    ensure();
    return printers_;
}

Printer& PrinterHub::current()
{
    ensure();
    return *printers_.at(size_t(current_));
}

int PrinterHub::currentIndex()
{
    ensure();
    return current_;
}

bool PrinterHub::makeCurrent(int index)
{
    ensure();
    if (index < 0 || index >= int(printers_.size()))
        return false;
    current_ = index;
    return true;
}

PdfPrinter* PrinterHub::pdfPrinter()
{
    ensure();
    for (const auto& p : printers_)
        if (auto* pdf = dynamic_cast<PdfPrinter*>(p.get()))
            return pdf;
    return nullptr;
}

void PrinterHub::install(std::vector<std::shared_ptr<Printer>> printers, int current)
{
    printers_ = std::move(printers);
    current_ = printers_.empty() ? -1 : qBound(0, current, int(printers_.size()) - 1);
}

void PrinterHub::reset()
{
    printers_.clear();
    current_ = -1;
}

}  // namespace print

