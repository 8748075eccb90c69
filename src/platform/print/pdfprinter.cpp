/*
 * Writes the built-in PDF printer's documents to files and shows each finished file through a
 * viewer. openDevice picks the file (the set output file or a new temporary one) and makes a
 * 1200-dpi QPdfWriter on it. closeDevice releases the writer and reports a file that was not
 * written; otherwise it keeps the file as the last one and hands it to the viewer. discardDevice
 * deletes the file. The viewer is one process-wide callable that setViewer replaces.
 */
#include "platform/print/pdfprinter.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QUrl>

namespace print {

namespace {

PdfPrinter::Viewer& viewer()
{
    // The PDF is shown through the program's launcher, so tests see it as a call.
    static PdfPrinter::Viewer v = [](const QString& file) { PdfPrinter::showThroughLauncher(file); };
    return v;
}

QString newTemporaryFile()
{
    static int sequence = 0;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The time to the second, the process id and a per-process counter together keep two prints in
    // one second, or from two running copies, from sharing a name.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("pelko-ispis-%1-%2-%3.pdf")
                      .arg(stamp)
                      .arg(QCoreApplication::applicationPid())
                      .arg(++sequence));
}

}  // namespace

QString PdfPrinter::builtInName()
{
    return QStringLiteral("Ispis u PDF");
}

const QStringList& PdfPrinter::otherNames()
{
    // Names of other PDF printers that this printer also answers to.
    static const QStringList names{QStringLiteral("Bullzip PDF Printer"), QStringLiteral("PDFCreator"),
                                   QStringLiteral("pdfFactory Pro"), QStringLiteral("PDF995")};
    return names;
}

PdfPrinter::PdfPrinter() : PaintingPrinter(builtInName()) {}

PdfPrinter::~PdfPrinter()
{
    // A document left open is written but not shown.
    showWhenDone_ = false;
    endDoc();
}

bool PdfPrinter::answersTo(const QString& name) const
{
    return Printer::answersTo(name) || otherNames().contains(name);
}

void PdfPrinter::showThroughLauncher(const QString& file)
{
    // When no program opens the file, the user is still told where it was saved.
    if (ui::launcher().openDocument(file)) return;
    ui::msg(QStringLiteral("Ispis je spremljen u datoteku:\n") + QDir::toNativeSeparators(file) +
                QStringLiteral("\n\nDatoteku nije moguće prikazati jer na računalu nije pronađen program za "
                               "prikaz PDF datoteka. Otvorite je ručno ili instalirajte preglednik PDF datoteka."),
            QStringLiteral("Ispis u PDF"), ui::Icon::Warning);
}

void PdfPrinter::setViewer(Viewer v)
{
    viewer() = std::move(v);
}

QPagedPaintDevice* PdfPrinter::openDevice()
{
    currentFile_ = outputFile_.isEmpty() ? newTemporaryFile() : QFileInfo(outputFile_).absoluteFilePath();
    // The parent folder is made first, so an output file set in a missing folder can still be
    // written.
    QDir().mkpath(QFileInfo(currentFile_).absolutePath());
    writer_ = std::make_unique<QPdfWriter>(currentFile_);
    writer_->setResolution(1200);
    writer_->setCreator(QStringLiteral("Pelko"));
    writer_->setTitle(documentName());
    writer_->setPageLayout(pageLayout());
    return writer_.get();
}

QString PdfPrinter::closeDevice(bool ok)
{
    writer_.reset();
    // Failure covers a painter that did not end well, no file chosen, or nothing at the path. The
    // message is both shown and returned, so the caller does not treat the pages as printed.
    if (!ok || currentFile_.isEmpty() || !QFileInfo::exists(currentFile_)) {
        // A page that could not be written must not pass for printed.
        const QString message =
            currentFile_.isEmpty()
                ? QStringLiteral("Ispis u PDF nije uspio: datoteku nije moguće otvoriti.")
                : QStringLiteral("Ispis u PDF nije uspio: datoteku ") + QDir::toNativeSeparators(currentFile_) +
                      QStringLiteral(" nije moguće zapisati.");
        ui::msg(message);
        currentFile_.clear();
        return message;
    }
    lastFile_ = currentFile_;
    currentFile_.clear();
    // An empty viewer, or showWhenDone_ false, leaves the file written but not shown.
    if (showWhenDone_ && viewer())
        viewer()(lastFile_);
    return {};
}

void PdfPrinter::discardDevice()
{
    writer_.reset();
    // A partly written file is removed, so nothing of a dropped document stays on disk.
    if (!currentFile_.isEmpty())
        QFile::remove(currentFile_);
    currentFile_.clear();
}

}  // namespace print
