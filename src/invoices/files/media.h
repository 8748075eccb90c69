#pragma once
// Where an insurer file goes once it is written: a diskette, a CD, a folder the
// user types, or the portal, for which the file is kept twice in
// "Arhiva/Digpotpis": a byte copy under the signed file's name and a PDF of the
// same invoices that the user signs.
#include <QString>
#include <QStringList>
#include <functional>

namespace invoices::files {

// The medium box of the personal and prosthetic exports ("Izbor medija", 3 proposed);
// the answer as typed, empty on Cancel.
QString chooseExportMedium();

enum class ExportMedium { None, Diskette, Cd, Portal, TypedFolder };
// "1" and "2" compared as text; 4 and 3 by the answer's leading number, so " 3"
// and "03" choose the portal and " 1" nothing.
ExportMedium exportMediumOf(const QString& answer);

// Copies folder + name to the diskette; "Disketa nije prisutna ili je neispravna!"
// when there is none or the copy fails.
bool copyInsurerFileToDiskette(const QString& folder, const QString& name);
// Hands the file to the CD burner (the staging burner takes its copy at once). The
// burner of this system needs no component, so checkComponent asks nothing.
bool burnInsurerFileToCd(const QString& path, bool checkComponent = false);
// Asks for a folder ("Izbor adrese") and copies folder + name into it. A drive
// ("d:") is its root; a folder is taken with or without its closing separator; an
// answer naming no existing folder is told and nothing is copied. False when
// nothing was copied (also on an empty answer).
bool copyInsurerFileToTypedFolder(const QString& folder, const QString& name);

// "<program folder>/Arhiva/Digpotpis/".
QString portalCopiesFolder();
// The signed copy's name: the regional office's code, "_Rn_", the practice code and
// the insurer file name's last eight characters, then ".p7m".
QString signedCopyName(const QString& insurerFileName);
// True when no signed copy of that name lies in the folder yet; otherwise the user
// is asked to choose another file number (typedSequence as typed) and false.
bool signedCopyFree(const QString& signedCopyName, const QString& typedSequence);
// The PDF twin's name: the signed copy's with ".pdf" in place of its last four
// characters.
QString pdfTwinName(const QString& signedCopyName);

// Points the built-in PDF printer at pdfPath (shown when done) and makes it the
// current printer. True: its settings were changed, and leaving the invoice window
// (or the caller, once its document has ended) puts the defaults back.
bool preparePdfPrinter(const QString& pdfPath);

// The portal pair: the insurer file copied byte for byte to signedCopyPath, then
// every non-empty number of the list printed by printOne into one PDF beside it
// (the signed copy's path ending in ".pdf"), afterPrint run, the printer that was
// current selected again and the PDF printer's defaults put back. False, told in
// Croatian, when the copy could not be made (nothing is printed then) or the PDF
// could not be written.
bool makePortalCopies(const QString& insurerFilePath, const QString& signedCopyPath, const QStringList& numbers,
                      const std::function<void(const QString&)>& printOne,
                      const std::function<void()>& afterPrint = {});

}  // namespace invoices::files
