/*
 * Prints the stored group DTP invoice, writes its insurer file and hands the file on.
 * finishGroupInvoice sets the order. For the portal choice it remembers the current printer and
 * points a PDF printer at the run's PDF name. Then it prints the invoice through the SkupniDTP
 * layout, with drawGroupDtpInvoice filling in the rows, and writes the insurer file. After that it
 * either copies the file whole under the signed-copy name or offers a medium, and restores the
 * printer. Last comes the covering letter. Any failure after the printout stops there and tells
 * the user how to reuse the stored header and marks.
 */
#include "invoices/groupinvoiceprint.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/files/pdfsettings.h"
#include "invoices/groupinvoicefile.h"
#include "invoices/prostheticprint.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace invoices {

namespace {

// Every copies prompt is capped at this number, however many copies are typed.
constexpr int mostCopies = 3;

QString doctorName(const core::PracticeData& practice) { return practice.text(25) + u' ' + practice.text(26); }

// The identifier as the form shows it: the MBO as it is, the insured-person number
// split after its third character.
QString printedIdentifier(const QString& id)
{
    // Any identifier that is not nine characters long shows its first three characters, a slash
    // and its last eight, so "12345678901" prints as "123/45678901".
    return id.size() == 9 ? id : id.left(3) + u'/' + id.right(8);
}

// Writes on the current printer line. at() starts text at x, right() ends it at x by subtracting
// the measured width, and check() begins a new page when the line has run low.
class Page {
public:
    explicit Page(print::Printer& p) : p_(p) {}
    void at(double x, const QString& text, bool lineEnd)
    {
        p_.setCurrentX(x);
        p_.print(text, lineEnd);
    }
    void right(double x, const QString& text, bool lineEnd)
    {
        p_.setCurrentX(x - p_.textWidth(text));
        p_.print(text, lineEnd);
    }
    void rule(double x1, double x2) { p_.line(x1, p_.currentY(), x2, p_.currentY()); }
    void down(double mm) { p_.setCurrentY(p_.currentY() + mm); }
    void size(double points) { p_.setFontSize(points); }
    void check()
    {
        // Once the line is past 272, a new page begins and writing resumes 7 from its top.
        if (p_.currentY() > 272) {
            p_.newPage();
            p_.setCurrentY(7);
        }
    }

private:
    print::Printer& p_;
};

// A typed number above mostCopies is cut down to it.
int copiesOf(const QString& answer) { return qMin(copiesAsked(answer), mostCopies); }

// Copies the file under a temporary name and renames it into place, so that no half
// copy ever stands under the target's name.
bool copyWhole(const QString& from, const QString& to)
{
    // A .part file left by an earlier failed attempt is removed first, because QFile::copy will
    // not overwrite an existing file.
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target is removed first. If it
    // cannot be removed, the partial copy is deleted and the old target stays untouched.
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Shown after the file step fails. It names the month mark that reuses the stored header row and
// the marked items on a rerun.
void tellKeptRun(const GroupInvoiceRun& run, const QString& what)
{
    ui::msg(what + QStringLiteral("\n\nZaglavlje računa i označene stavke iz ladice ostaju spremljeni: ponovite izradu "
                                  "skupnog računa s istom oznakom mjeseca (") +
                run.monthMark + QStringLiteral(") i oni će se ponovno upotrijebiti."),
            {}, ui::Icon::Warning);
}

}  // namespace

void drawGroupDtpInvoice(print::Printer& p, const GroupInvoiceRun& run, const core::PracticeData& practice)
{
    Page page(p);
    p.setFontSize(8);
    p.setFontItalic(false);
    p.setFontBold(false);
    // The item rows start at 96.5, below the part of the form the layout document has already
    // drawn.
    p.setCurrentY(96.5);
    p.setFontSize(9);
    int k = 0;
    for (const GroupInvoiceItem& i : run.items) {
        page.check();
        page.at(7, QString::number(++k), false);
        page.at(18.5, fmt::visitDate(i.date), false);
        page.at(36.5, printedIdentifier(i.identifier), false);
        // A long name is cut where the code's column begins.
        QString name = i.name;
        // The name loses one character at a time until it fits 61.5, so text starting at 57 ends
        // by 118.5, before the code at 120.
        while (!name.isEmpty() && p.textWidth(name) > 61.5)
            name.chop(1);
        page.at(57, name, false);
        page.at(120, i.code, false);
        page.at(144.5, fmt::text(i.quantity), false);
        // The price and the amount are right-aligned, ending at 172 and 192.
        page.right(172, fmt::number(i.price, u"0.00"), false);
        page.right(192, fmt::number(fmt::round2(i.quantity * i.price), u"0.00"), true);
    }
    page.rule(7, 195);
    page.check();
    page.down(1);
    page.at(148, QStringLiteral("UKUPNI IZNOS:"), false);
    page.right(192, fmt::amount(run.total), true);

    page.down(7);
    page.check();
    // The footer starts no higher than 240, so a short list still leaves the signatures low on the
    // page. A long list pushes them down, or onto a new page through check().
    if (p.currentY() < 240) p.setCurrentY(240);

    page.size(7);
    page.at(7, QStringLiteral("Datum izdavanja računa:"), false);
    page.at(91, QStringLiteral("Datum dospjeća:"), false);
    // The line moves up 0.8 after the 7-point captions, before the 10-point dates are printed
    // beside them.
    page.down(-0.8);
    page.size(10);
    page.at(42, fmt::shortDate(run.settlementDate), false);
    // The due date is the settlement date plus 60 days, so a settlement on 31.01. in a non-leap
    // year falls due on 01.04.
    page.at(116, fmt::shortDate(run.settlementDate.addDays(60)), true);

    page.down(8);
    page.check();
    // The rule is drawn first, then the line moves up 4 so that the name is printed above it.
    page.rule(13, 75);
    page.down(-4);
    page.size(10);
    page.at(15, doctorName(practice), true);
    page.size(7);
    page.at(16, QStringLiteral("Ime, prezime i potpis osobe koja je izvršila obračun"), true);

    page.down(6);
    page.check();
    page.at(94, QStringLiteral("M.P."), true);
    page.check();

    page.rule(13, 75);
    page.down(-4);
    page.size(10);
    page.at(15, doctorName(practice), false);
    page.size(8);
    page.at(121, QStringLiteral("IZNOS ZA NAPLATU"), true);
    page.size(8);
    page.at(121, QStringLiteral("OD OSNOVNOG OSIG. HZZO-a:"), false);
    page.size(7);
    page.down(0.7);
    page.at(22, QStringLiteral("Ime, prezime i potpis odgovorne osobe"), true);

    page.rule(165, 195);
    page.down(-5);
    page.size(12);
    page.right(192, fmt::amount(run.total), true);

    page.down(2.5);
    page.size(7);
    page.at(10,
            QStringLiteral("Porez na dodanu vrijednost nije zaračunat u skladu s člankom 39., stavak 1 Zakona o porezu "
                           "na dodanu vrijednost."),
            true);
    page.check();
    page.size(6);
    page.at(10, QStringLiteral("HZZO, Direkcija, Zagreb   OsRnPZZ_O_s_5.xls v.1.4 10/01/2017"), true);
    page.check();
}

void printGroupDtpInvoice(const GroupInvoiceRun& run, const core::PracticeData& practice)
{
    int copies = 1;
    // The portal choice prints exactly one copy, to the PDF printer that finishGroupInvoice set
    // up. Otherwise the user is asked for a number of copies.
    if (run.choice != QLatin1String("2"))
        copies = copiesOf(ui::inputBox(QStringLiteral("Broj kopija skupnog računa?"),
                                       QStringLiteral("Upišite željeni broj kopija!"), QStringLiteral("1")));
    for (int c = 0; c < copies; ++c) {
        // The hand-over values are filled again for every copy before printLayoutDocument prints
        // the SkupniDTP layout. The number text goes into slots 0 and 14.
        print::HandOver& h = print::handOver();
        h.printValues[0] = run.numberText;
        h.printValues[1] = QStringLiteral("1050000");
        h.printValues[2] = practice.text(0);
        h.printValues[3] = practice.text(13);
        h.printValues[4] = doctorName(practice);
        h.printValues[5] = practice.text(13);
        h.printValues[6] = practice.text(8) + QStringLiteral("  ") + practice.text(7);
        h.printValues[7] = practice.text(9);
        h.printValues[8] = practice.text(1);
        h.printValues[9] = practice.text(24);
        h.printValues[10] = practice.text(3);
        h.printValues[11] = practice.text(27);
        h.printValues[12] = practice.text(2);
        h.printValues[13] = QStringLiteral("00");
        h.printValues[14] = run.numberText;
        h.printDocumentName = QStringLiteral("SkupniDTP");
        h.printOrientation = 1;
        const print::PrintStatus drawn = print::printLayoutDocument();
        if (drawn) drawGroupDtpInvoice(print::currentPrinter(), run, practice);
        const print::PrintStatus ended = print::endDocumentAndReturn();
        if (!drawn || !ended) {
            // The loop stops at the first failure. The status shown is the layout's if that
            // failed, otherwise the ending's.
            print::showFailure(drawn ? ended : drawn);
            return;
        }
    }
}

void copyGroupInvoiceToMedium(const QString& folder, const QString& name)
{
    const QString answer = ui::inputBox(QStringLiteral("Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu "
                                                       "disketu)\r\n2. Snimiti fajl na CD (ubacite prazni CD)\r\n"
                                                       "3. Snimiti fajl na proizvoljnu adresu"),
                                        QStringLiteral("Izbor medija"), QStringLiteral("1"));
    // The answer is read as a number, and any value other than 1, 2 or 3 copies nothing.
    const double medium = oldtext::val(answer);
    if (medium == 1)
        files::copyInsurerFileToDiskette(folder, name);
    else if (medium == 2)
        files::burnInsurerFileToCd(QDir(folder).absoluteFilePath(name), true);
    else if (medium == 3)
        files::copyInsurerFileToTypedFolder(folder, name);
}

void printGroupCoveringLetter(const GroupInvoiceRun& run, const core::PracticeData& practice)
{
    const bool bookkeeping = run.choice == QLatin1String("2");
    QString prompt = QStringLiteral("Ako želite ispisati popratni dopis za knjigovodstvo, upišite broj primjeraka!");
    if (bookkeeping)
        prompt += QStringLiteral("\r\n\r\n(Ne zaboravite poslati digitalno potpisani račun na portal: "
                                 "Opcije-Digitalni potpis i slanje računa na portal)");
    const int copies =
        copiesOf(ui::inputBox(prompt, QStringLiteral("Broj primjeraka popratnog dopisa za knjigovodstvo"),
                              QStringLiteral("1")));
    const QString date = fmt::shortDate(run.settlementDate);
    // The list begins with one empty line for the bookkeeping letter and two otherwise, which
    // leaves space below the title.
    QStringList lines(bookkeeping ? 1 : 2);
    lines << practice.text(0)
          << practice.text(4) + QStringLiteral("  ") + practice.text(34) + u' ' + practice.text(35)
          << QStringLiteral("Žiro račun ili IBAN zdr. ustanove: ") + practice.text(2) << QString()
          << (bookkeeping ? QStringLiteral("Fajl formiran: ") : QStringLiteral("Magnetski medij formiran: ")) + date
          << (bookkeeping ? QStringLiteral("Oznaka fajla: ") : QStringLiteral("Oznaka magnetskog medija: ")) +
                 run.fileName
          << QStringLiteral("Ukupni broj računa: 1")
          << QStringLiteral("Redni broj računa: ") + run.numberText
          << QStringLiteral("Ukupni iznos: ") + fmt::amount(run.total);
    for (int c = 0; c < copies; ++c) {
        print::Printer& p = print::currentPrinter();
        // The letter is printed against an origin shifted by -10 on both axes, so that x 0 and y
        // 10 fall near the page's edge.
        p.setScaleLeft(-10);
        p.setScaleTop(-10);
        p.setFontSize(11);
        p.setFontBold(false);
        p.setFontItalic(false);
        p.setCurrentX(60);
        p.setCurrentY(10);
        p.print(bookkeeping ? QStringLiteral("Popratni dopis za knjigovodstvo")
                            : QStringLiteral("Popratni dopis uz skupni račun za DTP"));
        for (const QString& line : lines) {
            p.setCurrentX(0);
            p.print(line);
        }
        // Later documents start from the page's own origin again.
        p.setScaleLeft(0);
        p.setScaleTop(0);
        const print::PrintStatus ended = print::endDocumentAndReturn();
        if (!ended) {
            print::showFailure(ended);
            return;
        }
    }
}

void finishGroupInvoice(const GroupInvoiceRun& run, const core::PracticeData& practice)
{
    const bool portal = run.choice == QLatin1String("2");
    const QString signedPath = QDir(files::portalCopiesFolder()).filePath(run.signedCopyName);
    QString before;
    if (portal) {
        before = print::currentPrinterName();
        paths::ensureFolder(files::portalCopiesFolder());
        // The earlier printer's name is kept so that backToPrinter can select it again. The PDF
        // printer is prepared before printing, so the invoice printout goes to run.pdfName in the
        // portal folder.
        files::preparePdfPrinter(QDir(files::portalCopiesFolder()).filePath(run.pdfName));
    }
    printGroupDtpInvoice(run, practice);
    // Called on every path after the file step. For the CD choice it does nothing, since the
    // printer was never changed.
    const auto backToPrinter = [&] {
        if (!portal) return;
        print::selectPrinterByName(before);
        files::restorePdf995Settings();
    };

    QString why;
    // The file is written only after the printout. If writing fails, the printed invoice, the
    // header row and the marks all remain.
    const QString path = writeGroupDtpInvoiceFile(run, practice, &why);
    if (path.isEmpty()) {
        backToPrinter();
        tellKeptRun(run, QStringLiteral("Fajl ") + run.fileName + QStringLiteral(" za HZZO nije snimljen: ") + why);
        return;
    }
    if (portal) {
        // The copy replaces any earlier signed copy only once the new one is complete. The printer
        // is restored whether or not the copy succeeds.
        const bool copied = copyWhole(path, signedPath);
        backToPrinter();
        if (!copied) {
            tellKeptRun(run, QStringLiteral("Fajl ") + run.signedCopyName +
                                 QStringLiteral(" se ne može snimiti u mapu Arhiva/Digpotpis!"));
            return;
        }
    } else {
        copyGroupInvoiceToMedium(files::insurerFilesFolder(), run.fileName);
    }
    // The covering letter is reached only when the file was written and handed on, because each
    // failure above returns first.
    printGroupCoveringLetter(run, practice);
}

}  // namespace invoices
