#include "patients/generaldataprint.h"

#include "core/print/wrap.h"
#include "core/state/sharedstate.h"
#include "platform/print/printerhub.h"

#include <utility>

namespace patients {

namespace {

// The page is laid out on a scale whose origin lies 10 mm inside the printable
// area's corner.
constexpr double margin = -10;
constexpr double ruleEnd = 190;

// Label lines: a caption and the column of its box.
constexpr std::pair<const char*, const char*> contactLines[] = {
    {"Ulica", "Ulica"},
    {"Mjesto", "Grad"},
    {"Telefon", "Telefon"},
    {"Fax", "Fax"},
    {"Mobitel", "Mobitel"},
    {"E-mail", "Mail"},
    {"Zanimanje", "Zanimanje"},
    {"Radno mjesto", "RadnoMjesto"},
    {"Tvrtka zaposlenja", "TvrtkaZaposlenja"},
    {"Titula", "Titula"},
    {"Nadimak", "Nadimak"},
    {"Djevojačko prezime", "DjevojackoPrezime"},
    {"Ime oca", "ImeOca"},
};
constexpr std::pair<const char*, const char*> insuranceLines[] = {
    {"Datum upisa", "DatumUpisa"},     {"MBO", "MB"},
    {"OIB", "OIB"},                    {"Br. osig. osobe", "BrojOsigOsobe"},
    {"Šifra ispostave", "SifraIspostave"}, {"Kateg. osig.", "KatOsig"},
};
// Fixed lines of ticked boxes: the column and the line.
constexpr std::pair<const char*, const char*> statusLines[] = {
    {"Neprijeporan", "Status pacijenta: Neprijeporan (priznat)"},
    {"Privatni", "Status pacijenta: Privatni pacijent"},
    {"Strani", "Status pacijenta: Upisan kod drugog dr. dent. med."},
    {"Ispisan", "Status pacijenta: Ispisan"},
    {"Umro", "Status pacijenta: Exitus"},
};
constexpr std::pair<const char*, const char*> diseaseLines[] = {
    {"Hepatitis", "Opće i infektivne bolesti: Hepatitis"},
    {"AIDS", "Opće i infektivne bolesti: AIDS"},
    {"Tlak", "Opće i infektivne bolesti: Povišen tlak"},
    {"Diabetes", "Opće i infektivne bolesti: Dijabetes"},
    {"Aritmija", "Opće i infektivne bolesti: Aritmija"},
    {"Infarkt", "Opće i infektivne bolesti: Infarkt"},
    {"VitiumCordis", "Opće i infektivne bolesti: Bolest srca"},
    {"Herpes", "Opće i infektivne bolesti: Herpes"},
    {"Klaustrofobija", "Opće i infektivne bolesti: Klaustrofobija"},
    // The line as the practices have always had it printed.
    {"Nekontaktibilnost", "Opće i infektivne bolesti: Nekontaktibilnos"},
};
constexpr std::pair<const char*, const char*> notes[] = {
    {"Alergije i preosjetljivost: ", "Alergije"},
    {"Infektivne bolesti: ", "InfektivneBolesti"},
    {"Opća terapija: ", "TerapijaOpca"},
    {"Anamneza i status: ", "Anamneza"},
    {"Bilješke: ", "Biljeske"},
};

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

void printGeneralData(const BoxReader& box)
{
    print::Printer& p = print::currentPrinter();
    const core::PracticeData& practice = core::state().practiceData;
    auto slot = [&](int i) { return practice[i].toString(); };
    auto labelLine = [&](const char* caption, const char* column) {
        const QString text = box(u(column));
        if (!text.isEmpty()) p.print(u(caption) + QStringLiteral(": ") + text);
    };
    auto ticked = [&](const char* column) { return box(u(column)) == QLatin1String("-1"); };

    p.setPaperSize(print::paperA4);
    p.setFillStyle(print::FillStyle::Transparent);
    p.setFontName(QStringLiteral("Arial CE"));
    p.setOrientation(print::portrait);
    p.setForeColour(print::windowTextColour());
    p.setScaleLeft(margin);
    p.setScaleTop(margin);
    p.setFontBold(true);
    p.setCurrentX(0);
    p.setCurrentY(0);

    // The heading, in the printer's current size.
    p.print(slot(core::PracticeData::PracticeName));
    p.print(slot(core::PracticeData::DoctorFirstName) + u' ' + slot(core::PracticeData::DoctorSurname) +
            QStringLiteral(", dr. med. dent."));
    p.print(QStringLiteral("Šifra ustanove:  ") + slot(core::PracticeData::PracticeCode));
    // Slot 4 is the practice's own text for this line (the place, as most practices fill it).
    p.print(QStringLiteral("Adresa:  ") + slot(4) + u' ' +
            slot(core::PracticeData::Street) + u' ' + slot(core::PracticeData::HouseNumber));
    p.print(QStringLiteral("Telefon:  ") + slot(core::PracticeData::Telephone));
    for (int i = 0; i < 3; ++i) p.print(QString());

    // The title between two rules, centred on the middle of the rules.
    p.setFontSize(11);
    p.line(0, p.currentY(), ruleEnd, p.currentY());
    const QString title = QStringLiteral("Prilog kartonu: Opći podaci pacijenta");
    p.setCurrentX(ruleEnd / 2 - p.textWidth(title) / 2);
    p.print(title);
    p.line(0, p.currentY(), ruleEnd, p.currentY());

    p.setFontSize(10);
    p.print(QString());
    p.print(box(QStringLiteral("Ime")) + u' ' + box(QStringLiteral("Prezime")) + QStringLiteral(",  ") +
            box(QStringLiteral("DatRodj")));

    p.setFontSize(9);
    for (const auto& [caption, column] : contactLines) labelLine(caption, column);
    p.print(QString());
    p.setFontBold(false);
    for (const auto& [caption, column] : insuranceLines) labelLine(caption, column);
    for (const auto& [column, line] : statusLines)
        if (ticked(column)) p.print(u(line));
    labelLine("Status pacijenta", "StatusOstalo");
    for (const auto& [column, line] : diseaseLines)
        if (ticked(column)) p.print(u(line));

    // The notes wrap within the rules. The wrapping leaves the scale's origin at the
    // printable area's corner; the print position stays where it is on the page, so
    // the page's own origin is simply set again after each note.
    for (const auto& [caption, column] : notes) {
        const QString text = box(u(column));
        if (text.isEmpty()) continue;
        print::printWrappedText(-margin, 2 * -margin, ruleEnd, u(caption) + text, 9);
        p.setScaleLeft(margin);
        p.setScaleTop(margin);
        p.setCurrentX(0);
        if (QLatin1String(column) != QLatin1String("Biljeske")) p.print(QString());
    }
    p.endDoc();
}

}  // namespace patients
