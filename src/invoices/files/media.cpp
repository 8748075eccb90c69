/*
 * Carries a finished insurer file to the medium the user chooses: a diskette, a CD, a typed folder
 * or the portal. chooseExportMedium asks which, offering 3 by default, and exportMediumOf turns
 * the answer into an ExportMedium. Each copy function shows its own message to the user on failure
 * and returns false. For the portal, the file is copied into Arhiva/Digpotpis under its
 * signed-copy name. The invoices are then printed on the built-in PDF printer into a twin beside
 * that copy, after which the earlier printer and the PDF settings are restored.
 */
#include "invoices/files/media.h"

#include "core/print/engine.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/files/pdfsettings.h"
#include "platform/burner.h"
#include "platform/paths.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace invoices::files {

namespace {

// Copies the file over whatever the target holds, as the old file copy did.
bool copyOver(const QString& from, const QString& to)
{
    // The target is removed first because QFile::copy does not overwrite; a target that exists but
    // cannot be removed fails the copy.
    if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
    return QFile::copy(from, to);
}

QString practiceSlot(int slot) { return core::state().practiceData[slot].toString(); }

}  // namespace

QString chooseExportMedium()
{
    return ui::inputBox(QStringLiteral("Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu disketu)\r\n"
                                       "2. Snimiti fajl na CD (ubacite prazni CD)\r\n"
                                       "3. Digitalni potpis --> portal\r\n"
                                       "4. Snimiti fajl na proizvoljnu adresu"),
                        QStringLiteral("Izbor medija"), QStringLiteral("3"));
}

ExportMedium exportMediumOf(const QString& answer)
{
    if (answer == u"1") return ExportMedium::Diskette;
    if (answer == u"2") return ExportMedium::Cd;
    // Only "1" and "2" are matched as text; 3 and 4 are read through oldtext::val, so any answer
    // that val reads as 3 or 4 matches too. Every other answer gives None.
    const double v = oldtext::val(answer);
    if (v == 4) return ExportMedium::TypedFolder;
    if (v == 3) return ExportMedium::Portal;
    return ExportMedium::None;
}

bool copyInsurerFileToDiskette(const QString& folder, const QString& name)
{
    // An unmapped drive and a failed copy give the same message to the user.
    const std::optional<QString> target = paths::mapForWriting(QStringLiteral("a:\\") + name);
    if (!target || !copyOver(QDir(folder).filePath(name), *target)) {
        ui::msg(QStringLiteral("Disketa nije prisutna ili je neispravna!"));
        return false;
    }
    return true;
}

bool burnInsurerFileToCd(const QString& path, bool /*checkComponent*/)
{
    std::unique_ptr<burner::CdBurner> cd = burner::newBurner();
    cd->addFile(path);
    QString why;
    if (!cd->startBurn(&why)) {
        // The file stays where its export wrote it (Arhiva/HZZO, Arhiva/PROT, Arhiva/ZZR).
        QString folder = QFileInfo(path).path();
        const QString program = QDir(paths::programFolder()).absolutePath();
        // A folder under the program folder is shown relative to it: P/Arhiva/HZZO under program
        // folder P shows as Arhiva/HZZO. Any other folder is shown whole.
        if (QFileInfo(folder).isAbsolute() && folder.startsWith(program + u'/')) folder = folder.mid(program.size() + 1);
        ui::msg(QStringLiteral("Snimanje CD-a nije pokrenuto: ") + why + QStringLiteral(". Fajl je spremljen u mapi ") +
                    folder + QStringLiteral(" programa."),
                {}, ui::Icon::Warning);
        return false;
    }
    return true;
}

bool copyInsurerFileToTypedFolder(const QString& folder, const QString& name)
{
    QString answer = ui::inputBox(QStringLiteral("Molim upišite adresu (path) na koju želite snimiti fajl!"),
                                  QStringLiteral("Izbor adrese"));
    // An empty answer returns false with no message and no copy.
    if (answer.isEmpty()) return false;
    // A bare drive such as "d:" becomes "d:\" before it is mapped, so that it names the drive's
    // root.
    if (answer.size() == 2 && answer[1] == u':') answer += u'\\';
    const std::optional<QString> mapped = paths::map(answer);
    if (!mapped || !QFileInfo(*mapped).isDir()) {
        ui::msg(QStringLiteral("Adresa ") + answer + QStringLiteral(" ne postoji! Fajl nije snimljen."), {},
                ui::Icon::Warning);
        return false;
    }
    if (!copyOver(QDir(folder).filePath(name), QDir(*mapped).filePath(name))) {
        ui::msg(QStringLiteral("Fajl se ne može snimiti na adresu ") + answer + QStringLiteral("!"), {},
                ui::Icon::Warning);
        return false;
    }
    return true;
}

QString portalCopiesFolder() { return QDir(paths::programFolder()).filePath(QStringLiteral("Arhiva/Digpotpis/")); }

QString signedCopyName(const QString& insurerFileName)
{
    // For the file "01235113.P15", the last eight characters "5113.P15" follow the office code,
    // "_Rn_" and the practice code, and ".p7m" closes the name.
    return practiceSlot(core::PracticeData::OfficeCode) + QStringLiteral("_Rn_") +
           practiceSlot(core::PracticeData::PracticeCode) + insurerFileName.right(8) + QStringLiteral(".p7m");
}

bool signedCopyFree(const QString& signedCopyName, const QString& typedSequence)
{
    if (!QFileInfo::exists(QDir(portalCopiesFolder()).filePath(signedCopyName))) return true;
    ui::msg(QStringLiteral("Fajl s rednim brojem ") + typedSequence +
            QStringLiteral(" već postoji u arhivi digitalno potpisanih fajlova! Molim izaberite drugi broj fajla!"));
    return false;
}

// The last four characters are replaced, so a name from signedCopyName ending "5113.P15.p7m" gets
// a twin ending "5113.P15.pdf" in the same folder.
QString pdfTwinName(const QString& signedCopyName) { return signedCopyName.chopped(4) + QStringLiteral(".pdf"); }

bool preparePdfPrinter(const QString& pdfPath)
{
    print::PdfPrinter* pdf = print::PrinterHub::instance().pdfPrinter();
    // Without a PDF printer, nothing is changed and the printer already selected stays current.
    if (!pdf) return false;
    pdf->setOutputFile(pdfPath);
    pdf->setShowWhenDone(true);
    print::selectPrinterByName(print::PdfPrinter::builtInName());
    return true;
}

bool makePortalCopies(const QString& insurerFilePath, const QString& signedCopyPath, const QStringList& numbers,
                      const std::function<void(const QString&)>& printOne, const std::function<void()>& afterPrint)
{
    // The folder is created if needed; if either that or the copy fails, nothing is printed.
    if (!paths::ensureFolder(QFileInfo(signedCopyPath).path()) || !copyOver(insurerFilePath, signedCopyPath)) {
        ui::msg(QStringLiteral("Fajl ") + QFileInfo(signedCopyPath).fileName() +
                    QStringLiteral(" se ne može snimiti u mapu Arhiva/Digpotpis!"),
                {}, ui::Icon::Warning);
        return false;
    }
    // The current printer's name is kept so that it can be selected again once the twin is
    // printed.
    const QString before = print::currentPrinterName();
    preparePdfPrinter(pdfTwinName(signedCopyPath));
    // Empty numbers are skipped; endDocumentAndReturn is called once, after the last invoice has
    // been handed to printOne.
    for (const QString& n : numbers)
        if (!n.isEmpty()) printOne(n);
    const print::PrintStatus ended = print::endDocumentAndReturn();
    // afterPrint runs while the PDF printer is still the selected one, before the earlier printer
    // is restored.
    if (afterPrint) afterPrint();
    print::selectPrinterByName(before);
    // Later documents of other windows must not be written over the twin.
    restorePdf995Settings();
    // Any failure is shown only after the printer and settings are restored; the copy in
    // Arhiva/Digpotpis stays even when this returns false.
    print::showFailure(ended);
    return bool(ended);
}

}  // namespace invoices::files
