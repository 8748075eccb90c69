/*
 * Prints to a CUPS queue: each document is painted through a QPrinter into a PDF file, which is
 * then submitted as one job with a fixed paper size and no scaling. Built with a file name
 * instead, the printer writes the PDF there and does not submit it. The page geometry comes from
 * the queue's least margins, probed once per paper size and cached in margins_; setInfo empties
 * the cache. openDevice, then closeDevice or discardDevice bracket one document and share
 * spoolFile_. A failure is turned into a message, shown to the user and returned.
 */
#include "platform/print/systemprinter.h"

#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <cups/cups.h>
#include <utility>

namespace print {

namespace {

// The system's print queue takes the document as one PDF job.
QString newSpoolFile()
{
    // The process id and a running count give each job its own file name in the temporary folder,
    // both within one run and between runs at the same time.
    static int sequence = 0;
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("pelko-posao-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(++sequence));
}

// A portrait sheet's margins as they lie on the sheet turned to landscape: a
// landscape page is turned a quarter counter-clockwise onto the sheet, so its
// top lies along the sheet's left edge.
QMarginsF turnedToLandscape(const QMarginsF& m)
{
    // For example, portrait margins left 5, top 4, right 6, bottom 7 become left 7, top 5, right
    // 4, bottom 6 on the turned page.
    return QMarginsF(m.bottom(), m.left(), m.top(), m.right());
}

bool printSystemAnswers()
{
    // Opens a connection only to learn whether the print server responds, waiting up to 10000 ms,
    // and closes it at once.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

bool queueExists(const QString& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    cupsFreeDests(1, dest);
    return true;
}

QString failureText(const QString& printer, const QString& reason)
{
    return QStringLiteral("Ispis na pisač \"%1\" nije uspio: %2").arg(printer, reason);
}

}  // namespace

SystemPrinter::SystemPrinter(const QPrinterInfo& info) : PaintingPrinter(info.printerName()), info_(info) {}

SystemPrinter::SystemPrinter(const QString& deviceName, const QString& pdfFile, const QMarginsF& printableMargins)
    : PaintingPrinter(deviceName), outputFile_(pdfFile), fixedMargins_(printableMargins)
{
}

SystemPrinter::~SystemPrinter()
{
    // A document still being drawn is ended here, so its pages go out rather than being lost.
    endDoc();
}

void SystemPrinter::setInfo(const QPrinterInfo& info)
{
    info_ = info;
    // Cached margins belonged to the old queue info.
    margins_.clear();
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
    // With no queue info, or a queue that lists no sizes, A4 and A5 are both taken.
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

QMarginsF SystemPrinter::printableMargins(int paper) const
{
    // A file printer uses the margins it was given and never probes.
    if (fixedMargins_)
        return *fixedMargins_;
    const auto known = margins_.find(paper);
    if (known != margins_.end())
        return known->second;
    // The queue's driver knows where its printer can put ink; Qt hands that on
    // as the least margins of a page layout on that printer.
    QMarginsF m;
    if (!info_.isNull()) {
        // The probe is always portrait; pageLayout turns the margins itself for landscape. With no
        // info, zero margins are cached.
        QPrinter probe(info_, QPrinter::HighResolution);
        probe.setPageOrientation(QPageLayout::Portrait);
        probe.setPageSize(qtPageSize(paper));
        QPageLayout l = probe.pageLayout();
        l.setUnits(QPageLayout::Millimeter);
        m = l.minimumMargins();
    }
    margins_[paper] = m;
    return m;
}

QPageLayout SystemPrinter::pageLayout() const
{
    const bool turned = orientation() == landscape;
    const QMarginsF portraitMargins = printableMargins(paperSize());
    const QMarginsF m = turned ? turnedToLandscape(portraitMargins) : portraitMargins;
    // The margins serve as both margins and least margins, so the paint rectangle is the printable
    // area; A4 portrait with 5 mm all round gives 200 × 287.
    return QPageLayout(qtPageSize(paperSize()), turned ? QPageLayout::Landscape : QPageLayout::Portrait, m,
                       QPageLayout::Millimeter, m);
}

double SystemPrinter::pageWidth() const
{
    return pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double SystemPrinter::pageHeight() const
{
    return pageLayout().paintRect(QPageLayout::Millimeter).height();
}

QPagedPaintDevice* SystemPrinter::openDevice()
{
    // With an output file set, the PDF goes there and is later kept rather than submitted.
    spoolFile_ = outputFile_.isEmpty() ? newSpoolFile() : outputFile_;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(spoolFile_);
    printer_->setDocName(documentName());
    printer_->setCreator(QStringLiteral("Pelko"));
    // Not full page: painting starts at the margin, matching the printable-area coordinates of the
    // drawing operations.
    printer_->setFullPage(false);
    printer_->setPageLayout(pageLayout());
    return printer_.get();
}

QString SystemPrinter::closeDevice(bool ok)
{
    printer_.reset();
    const QString pdf = std::exchange(spoolFile_, QString());
    QString failure;
    // Only a spool file that exists after a successful paint is submitted.
    if (!ok || pdf.isEmpty() || !QFile::exists(pdf))
        failure = failureText(deviceName(), QStringLiteral("stranice nije moguće pripremiti za ispis."));
    else if (outputFile_.isEmpty())
        failure = submit(pdf);
    // A spool file is removed whether the job went out or not; a named output file stays.
    if (outputFile_.isEmpty() && !pdf.isEmpty())
        QFile::remove(pdf);
    // The user is told here; Printer::endDoc only stores the text.
    if (!failure.isEmpty())
        ui::msg(failure);
    return failure;
}

void SystemPrinter::discardDevice()
{
    printer_.reset();
    const QString pdf = std::exchange(spoolFile_, QString());
    if (!pdf.isEmpty())
        QFile::remove(pdf);
}

QString SystemPrinter::submit(const QString& pdf)
{
    // The page was drawn for the printer's printable area at its real size:
    // scaled to fit, the values would miss the boxes of a pre-printed form.
    cups_option_t* options = nullptr;
    int count = 0;
    // The media follows the paper code, and scaling is turned off so the page prints at its drawn
    // size.
    count = cupsAddOption("media", paperSize() == paperA5 ? "A5" : "A4", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    const QString title = documentName().isEmpty() ? QStringLiteral("Pelko") : documentName();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, deviceName().toUtf8().constData(),
                                   QFile::encodeName(pdf).constData(), title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    // A job id above 0 means the queue took the job.
    if (job > 0)
        return {};
    const ipp_status_t error = cupsLastError();
    const QString detail = QString::fromUtf8(cupsLastErrorString());
    // The causes are tried in turn: a queue refusing jobs, then a server that does not answer,
    // then a missing queue; anything else reports the CUPS error text.
    if (error == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        return failureText(deviceName(), QStringLiteral("pisač ne prima poslove ispisa."));
    if (!printSystemAnswers())
        return failureText(deviceName(), QStringLiteral("sustav ispisa nije dostupan."));
    if (error == IPP_STATUS_ERROR_NOT_FOUND || !queueExists(deviceName()))
        return failureText(deviceName(), QStringLiteral("pisač više nije instaliran u sustavu."));
    return failureText(deviceName(), QStringLiteral("sustav ispisa je odbio posao (%1).").arg(detail));
}

}  // namespace print
