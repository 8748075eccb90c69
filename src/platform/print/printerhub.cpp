/*
 * Keeps the program-wide printer list as a singleton built on first use: each accessor calls
 * ensure(), which reads the system once. readSystem rebuilds the list. It reuses objects from the
 * previous list by device name so that their settings survive, puts the PDF printer first and
 * picks the current index. gone_ marks a current printer the system dropped; it stays last until
 * makeCurrent chooses another. install and reset serve tests, and installedByTest_ keeps refresh
 * from replacing an installed list.
 */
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
    readSystem({}, nullptr);
}

void PrinterHub::readSystem(std::vector<std::shared_ptr<Printer>> previous, const Printer* keep)
{
    // Moves a matching object out of previous and leaves null there, so each old object is reused
    // once at most; whatever stays in previous was not listed again.
    const auto take = [&previous](const QString& name) -> std::shared_ptr<Printer> {
        for (auto& p : previous)
            if (p && p->deviceName() == name)
                return std::exchange(p, nullptr);
        return nullptr;
    };

    std::vector<std::shared_ptr<Printer>> list;
    std::shared_ptr<Printer> pdf = take(PdfPrinter::builtInName());
    // The PDF printer is always index 0, new or reused.
    list.push_back(pdf ? pdf : std::make_shared<PdfPrinter>());
    const QString defaultName = SystemPrinter::defaultName();
    int defaultIndex = 0;
    bool haveDefault = false;
    for (const QPrinterInfo& info : SystemPrinter::installed()) {
        std::shared_ptr<Printer> p = take(info.printerName());
        // A reused queue gets the fresh info; if nothing matches, or the match is not a
        // SystemPrinter, a new object replaces it and the old settings are lost.
        if (auto* sp = dynamic_cast<SystemPrinter*>(p.get()))
            sp->setInfo(info);
        else
            p = std::make_shared<SystemPrinter>(info);
        list.push_back(p);
        // An empty default name makes the first system queue the default; with no queues, index 0
        // (the PDF printer) stays current.
        if (!haveDefault && (info.printerName() == defaultName || defaultName.isEmpty())) {
            defaultIndex = int(list.size()) - 1;
            haveDefault = true;
        }
    }
    int current = defaultIndex;
    const Printer* gone = nullptr;
    // keep is found by pointer, so a current printer that is still listed keeps being current at
    // its new index.
    if (keep) {
        current = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == keep)
                current = int(i);
        if (current < 0) {
            // The current queue is gone: it stays current, after the others,
            // until another printer is made current.
            for (auto& p : previous)
                if (p.get() == keep)
                    list.push_back(p);
            current = int(list.size()) - 1;
            gone = keep;
        }
    }
    printers_ = std::move(list);
    current_ = current;
    gone_ = gone;
    // A system read always ends any test list.
    installedByTest_ = false;
}

void PrinterHub::refresh()
{
    if (installedByTest_)
        return;
    if (printers_.empty()) {
        ensure();
        return;
    }
    const Printer* keep = printers_.at(size_t(current_)).get();
    readSystem(printers_, keep);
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
    // Choosing the dropped printer itself keeps it. Choosing another removes it; for example, with
    // [pdf, A, B, gone], makeCurrent(1) erases index 3 and the current index stays 1.
    if (gone_ && printers_[size_t(index)].get() != gone_) {
        // A queue that was kept only while it was current leaves the list.
        for (size_t i = 0; i < printers_.size(); ++i) {
            if (printers_[i].get() == gone_) {
                printers_.erase(printers_.begin() + qsizetype(i));
                if (int(i) < current_)
                    --current_;
                break;
            }
        }
        gone_ = nullptr;
    }
    return true;
}

PdfPrinter* PrinterHub::pdfPrinter()
{
    ensure();
    // Gives the first PdfPrinter in the list; a list installed by a test may have none.
    for (const auto& p : printers_)
        if (auto* pdf = dynamic_cast<PdfPrinter*>(p.get()))
            return pdf;
    return nullptr;
}

void PrinterHub::install(std::vector<std::shared_ptr<Printer>> printers, int current)
{
    printers_ = std::move(printers);
    // An out-of-range current is clamped: three printers and current 7 give 2; an empty list gives
    // -1.
    current_ = printers_.empty() ? -1 : qBound(0, current, int(printers_.size()) - 1);
    gone_ = nullptr;
    installedByTest_ = true;
}

void PrinterHub::reset()
{
    printers_.clear();
    current_ = -1;
    gone_ = nullptr;
    installedByTest_ = false;
}

}  // namespace print
