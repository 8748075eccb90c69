#pragma once
// A printer of the system (a CUPS queue). The coordinates start at the top-left
// corner of the queue's printable area, and the page it reports is that area: a
// value lands in its box on a pre-printed form whatever margins the printer
// has. Each document is drawn through Qt into a PDF and handed to the queue as
// one job titled with the document's name; a job the queue refuses (it rejects
// jobs, it was removed, the print system cannot be reached) is told to the user,
// naming the printer, and the document ends as failed.
#include "platform/print/paintingprinter.h"

#include <QMarginsF>
#include <QPrinterInfo>
#include <map>
#include <memory>
#include <optional>

class QPrinter;

namespace print {

class SystemPrinter : public PaintingPrinter {
public:
    explicit SystemPrinter(const QPrinterInfo& info);
    // A system printer whose pages go into a PDF file instead of a print queue
    // (to try this backend where no printer is installed), with the printable
    // margins (millimetres, portrait) such a printer would have.
    SystemPrinter(const QString& deviceName, const QString& pdfFile, const QMarginsF& printableMargins = {});
    ~SystemPrinter() override;

    double pageWidth() const override;
    double pageHeight() const override;

    // The queue as the system described it when the printer list was read.
    void setInfo(const QPrinterInfo& info);

    // The installed printers in the system's order, and the system's default
    // printer's name (empty when none). Each call asks the print system again.
    static QList<QPrinterInfo> installed();
    static QString defaultName();

protected:
    bool acceptsPaper(int code) const override;
    QPageLayout pageLayout() const override;
    QPagedPaintDevice* openDevice() override;
    QString closeDevice(bool ok) override;
    void discardDevice() override;

private:
    // The queue's unprintable margins on a portrait sheet of the paper, in mm.
    QMarginsF printableMargins(int paper) const;
    QString submit(const QString& pdf);

    QPrinterInfo info_;
    QString outputFile_;                     // the file variant's PDF
    std::optional<QMarginsF> fixedMargins_;  // the file variant's margins
    mutable std::map<int, QMarginsF> margins_;
    std::unique_ptr<QPrinter> printer_;
    QString spoolFile_;
};

}  // namespace print
