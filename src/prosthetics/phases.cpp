/*
 * Holds the fixed list of nine phases, splits a list item back into its code and text, decides
 * when a fixed-work phase needs a question first, and builds the certificate overview as plain
 * lines.
 */
#include "prosthetics/phases.h"

#include "platform/text/oldtext.h"

#include <vector>

namespace prosthetics {

QStringList phaseItems()
{
    static const char* const items[][2] = {
        {"D0001", "Anatomski otisak"},
        {"D0002", "Funkcijski otisak s ind. žlicom za protezu. "},
        {"D0003", "Određivanje vertikalne i horizontalne relacije"},
        {"D0004", "Izbor boje i oblika zuba"},
        {"D0005", "Kontrola postave zuba proteze"},
        {"D0006", "Naputak o uporabi proteze - pomagalo završeno"},
        {"D0007", "Brušenje"},
        {"D0008", "Uzimanje otisaka"},
        {"D0009", "Cementiranje"},
    };
    QStringList out;
    // Each item is the code, a tab and the text, e.g. "D0004\tIzbor boje i oblika zuba";
    // phaseOfItem and asksBeforeAdding rely on that shape.
    for (const auto& i : items) out << QString::fromUtf8(i[0]) + u'\t' + QString::fromUtf8(i[1]);
    return out;
}

PhaseEntry phaseOfItem(const QString& item)
{
    // The code is the first five characters, trimmed; the text is read from position 7, past the
    // tab, for up to 99 characters.
    return {item.left(5).trimmed(), oldtext::mid(item, 7, 99).trimmed()};
}

bool asksBeforeAdding(const QString& item, const std::array<QString, 6>& aidCodes)
{
    // Position 5 is the code's last digit: D0006 gives 6 and never asks, while D0007 gives 7 and
    // goes on to the aid check.
    if (oldtext::val(oldtext::mid(item, 5, 1)) <= 6) return false;
    // Any one aid line holding 52342 or 52344 is enough to skip the question.
    for (const QString& code : aidCodes)
        if (code == QLatin1String("52342") || code == QLatin1String("52344")) return false;
    return true;
}

QString fixedWorkQuestion(const QString& item)
{
    return QStringLiteral("Izabrali ste postupak ") + item +
           QStringLiteral(" a u protetskim radovima nemate šifru 52342 ili 52344. Želite li ipak nastaviti?");
}

QStringList phaseOverview(const OverviewCertificate& c, const std::vector<OverviewPhase>& phases)
{
    QStringList out;
    out << c.practiceName << QString();
    out << QStringLiteral("Pregled faza protetskog rada za pacijenta") << c.patient + QStringLiteral(", MBO: ") + c.mb;
    out << QString() << QString();
    out << QStringLiteral("Broj potvrde o pomagalu: ") + c.number;
    out << QString();
    out << QStringLiteral("Protetski radovi");
    // Aid lines with an empty code are left out; the others read e.g. "93080 × 2".
    for (size_t i = 0; i < c.codes.size(); ++i)
        if (!c.codes[i].isEmpty()) out << c.codes[i] + QStringLiteral(" × ") + c.quantities[i];
    out << QString() << QString();
    // Without phases, the heading is left out as well.
    if (!phases.empty()) {
        out << QStringLiteral("Faze protetskih radova");
        for (const OverviewPhase& p : phases) out << p.date + QStringLiteral("  ") + p.code + QStringLiteral("  ") + p.text;
    }
    return out;
}

}  // namespace prosthetics
