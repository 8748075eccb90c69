#pragma once
// The built-in PDF printer: it writes each document into a PDF file and, when the
// document ends, shows the file on the screen. The names of the PDF printer
// programs that the practice's documents select ("Bullzip PDF Printer",
// "PDFCreator", "pdfFactory Pro", "PDF995") all select this printer; the settings
// those programs had become its settings (output file, show when done).
#include "platform/print/paintingprinter.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPdfWriter;

namespace print {

class PdfPrinter : public PaintingPrinter {
public:
    // The device name under which the printer is listed.
    static QString builtInName();
    // The further names that select it.
    static const QStringList& otherNames();

    PdfPrinter();
    ~PdfPrinter() override;

    bool answersTo(const QString& name) const override;

    // The file of the next documents; relative names are relative to the program
    // folder, missing folders are made. Empty (the default): every document gets a
    // new file in the system's temporary folder.
    void setOutputFile(const QString& path) { outputFile_ = path; }
    const QString& outputFile() const { return outputFile_; }
    // Show the file when the document ends (default true).
    void setShowWhenDone(bool show) { showWhenDone_ = show; }
    bool showWhenDone() const { return showWhenDone_; }
    // The file written by the last document that ended; empty before.
    const QString& lastFile() const { return lastFile_; }

    // How a finished file is shown. The default opens it with the desktop's PDF
    // viewer; the program's launcher or a test may put another in its place.
    using Viewer = std::function<void(const QString& file)>;
    static void setViewer(Viewer viewer);
    // The default way: the file through the program's launcher; when nothing can
    // show it, the user is told where the printout lies, so that it is not lost.
    static void showThroughLauncher(const QString& file);

protected:
    QPagedPaintDevice* openDevice() override;
    QString closeDevice(bool ok) override;
    void discardDevice() override;

private:
    QString outputFile_;
    bool showWhenDone_ = true;
    QString currentFile_;
    QString lastFile_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace print
