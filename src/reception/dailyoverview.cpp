/*
 * Reads one day's network answers and writes them as coloured text. overviewDay turns the user's
 * answer into the day. readDailyOverview runs three queries against kovradb with Pelko.mdb
 * attached as "Pelko" and builds numbered lines for each section. showDailyOverview then writes
 * headings and lines into a rich-text box, pairing each section with overviewHeadings by index.
 */
#include "reception/dailyoverview.h"

#include "core/companion/queue.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "platform/ui/richtext.h"

#include <QColor>
#include <QRegularExpression>

namespace reception {

namespace {

// A date or date-time field as the overview shows it; the text of any other value.
QString shown(const db::Value& v)
{
    // A null field shows as nothing, and a value that converts to a valid date-time is written in
    // the network date-time format.
    if (v.isNull()) return {};
    const QDateTime t = v.toDateTime();
    if (t.isValid()) return fmt::networkDateTime(t);
    return v.toString();
}

OverviewLine line(int number, const QStringList& fields, const QString& last, const db::Value& ack,
                  const db::Value& reason)
{
    // A line counts as accepted only when the acknowledgement is exactly "Accepted"; any other
    // value, null included, shows the reason through core::errorText. Number 3 with fields "a b"
    // and last "c" gives "3. a b: c - Accepted".
    OverviewLine l;
    l.accepted = ack.toString() == QLatin1String("Accepted");
    QString text = QString::number(number) + QStringLiteral(". ") + fields.join(QLatin1Char(' '));
    // The ": last" part is added unless last is a null string; the prescription and report
    // sections pass QString() to leave it out.
    if (!last.isNull()) text += QStringLiteral(": ") + last;
    l.text = text + QStringLiteral(" - ") + (l.accepted ? QStringLiteral("Accepted") : core::errorText(reason.toString()));
    return l;
}

}  // namespace

QDate overviewDay(const QString& answer, const QDate& today)
{
    QString t = answer;
    static const QRegularExpression two(QStringLiteral("^\\d{2}$")), six(QStringLiteral("^\\d{6}$"));
    // Two digits take today's month and year, so "15" becomes "15.MM.yy"; six digits are then
    // split into dd.mm.yy.
    if (two.match(t).hasMatch())
        t += QLatin1Char('.') + fmt::formatDate(today, u"MM") + QLatin1Char('.') + fmt::formatDate(today, u"yy");
    if (six.match(t).hasMatch()) t = t.left(2) + QLatin1Char('.') + t.mid(2, 2) + QLatin1Char('.') + t.right(2);
    // An answer one character longer than dd.mm.yy or dd.mm.yyyy loses its last character before
    // fmt::typedDate reads it.
    if (t.size() == 9) t = t.left(8);
    if (t.size() == 11) t = t.left(10);
    return fmt::typedDate(t);
}

DailyOverview readDailyOverview(const QDate& day)
{
    DailyOverview out;
    db::Database kovradb(core::kovraDatabaseName, db::Database::Mode::Existing);
    kovradb.attach(QStringLiteral("Pelko.mdb"), QStringLiteral("Pelko"));
    // The day is bounded by its own midnight and the next one; the prescription and report queries
    // compare their date-times against these two.
    const QDateTime from(day, QTime(0, 0)), to(day.addDays(1), QTime(0, 0));

    int n = 0;
    // There is one row, and so one line, for each drug of each prescription, joined to its queue
    // row and status answer. The line shows the time, surname, first name, drug name and form.
    for (const auto& r : kovradb.rows(
             QStringLiteral("SELECT ReceptHRV.DatumVrijemePropisivanja, ReceptHRV.PrezimePacijenta, "
                            "ReceptHRV.ImePacijenta, Recepti.NazivLijeka, Recepti.Oblik, StatusPoruka.AckTypeCode, "
                            "StatusPoruka.ReasonText FROM ReceptHRV, ReceptHRVLijekovi, PorukeZaSlanje, StatusPoruka, "
                            "Pelko.Recepti AS Recepti WHERE ReceptHRV.DatumVrijemePropisivanja > ? AND "
                            "ReceptHRV.DatumVrijemePropisivanja < ? AND ReceptHRV.Id = ReceptHRVLijekovi.IdReceptHRV "
                            "AND ReceptHRVLijekovi.SifraLijekaSupstance = Recepti.Sifra AND "
                            "PorukeZaSlanje.IdentifikatorPoruke = ReceptHRV.Id AND PorukeZaSlanje.TipPoruke IN "
                            "('ReceptHRV', 'ReceptHRV_NMW') AND PorukeZaSlanje.RequestId = StatusPoruka.RequestId "
                            "ORDER BY ReceptHRV.DatumVrijemePropisivanja, ReceptHRVLijekovi.Id"),
             {from, to}))
        out.sections[0].push_back(line(++n, {shown(r[0]), shown(r[1]), shown(r[2]), shown(r[3]), shown(r[4])},
                                       QString(), r[5], r[6]));
    // Numbering starts again at 1 in each section.
    n = 0;
    // The issue date is matched against both the plain day and its midnight. The line shows the
    // date, the patient and the activity's name from Pelko, with the procedure name after the
    // colon, one line per referred procedure.
    for (const auto& r : kovradb.rows(
             QStringLiteral("SELECT SKZZIBOLUputnica.DatumIzdavanja, SKZZIBOLUputnica.Prezime, SKZZIBOLUputnica.Ime, "
                            "SKZZIBOLUputnica.Djelatnost, Djelatnosti.Djelatnost, "
                            "SKZZIBOLUputnicaPostupci.NazivPostupka, StatusPoruka.AckTypeCode, StatusPoruka.ReasonText "
                            "FROM SKZZIBOLUputnica, SKZZIBOLUputnicaPostupci, PorukeZaSlanje, StatusPoruka, "
                            "Pelko.Djelatnosti AS Djelatnosti WHERE SKZZIBOLUputnica.DatumIzdavanja IN (?, ?) AND "
                            "SKZZIBOLUputnica.Id = SKZZIBOLUputnicaPostupci.IdentifikatorUputnice AND "
                            "SKZZIBOLUputnica.Djelatnost = Djelatnosti.SifraDjelatnosti AND "
                            "PorukeZaSlanje.IdentifikatorPoruke = SKZZIBOLUputnica.Id AND "
                            "PorukeZaSlanje.TipPoruke IN ('SKZZIBOLUputnica', 'SKZZIBOLUputnica_NMW') AND "
                            "PorukeZaSlanje.RequestId = StatusPoruka.RequestId "
                            "ORDER BY SKZZIBOLUputnica.Id, SKZZIBOLUputnicaPostupci.ID"),
             {day, from}))
        out.sections[1].push_back(
            line(++n, {shown(r[0]), shown(r[1]), shown(r[2]), shown(r[4])}, r[5].toString(), r[6], r[7]));
    n = 0;
    // Reports take their answer from PrimljenePoruke rather than StatusPoruka.
    for (const auto& r : kovradb.rows(
             QStringLiteral("SELECT StomEncounterReport.DatumVrijemePosjeta, StomEncounterReport.Prezime, "
                            "StomEncounterReport.Ime, PrimljenePoruke.AckTypeCode, PrimljenePoruke.ReasonText "
                            "FROM StomEncounterReport, PorukeZaSlanje, PrimljenePoruke WHERE "
                            "StomEncounterReport.Id = PorukeZaSlanje.IdentifikatorPoruke AND "
                            "PorukeZaSlanje.TipPoruke IN ('StomIzvjesceOPosjetu', 'StomIzvjesceOPosjetu_NMW') AND "
                            "PorukeZaSlanje.RequestId = PrimljenePoruke.RequestId AND "
                            "StomEncounterReport.DatumVrijemePosjeta >= ? AND StomEncounterReport.DatumVrijemePosjeta < ? "
                            "ORDER BY StomEncounterReport.Id"),
             {from, to}))
        out.sections[2].push_back(line(++n, {shown(r[0]), shown(r[1]), shown(r[2])}, QString(), r[3], r[4]));
    return out;
}

void showDailyOverview(ui::RichTextView* box, const DailyOverview& overview)
{
    // The font, size, weight and colour of the selection are set before each insert, so the
    // inserted text takes them.
    box->clearAll();
    box->setSelFontName(print::familyFor(QStringLiteral("Courier New CE")));
    box->setSelFontSize(10);
    for (int s = 0; s < 3; ++s) {
        box->setSelBold(true);
        box->setSelColor(QColor(0, 0, 128));
        // Every heading except the first is preceded by an empty line, and all lines end with CR
        // LF.
        box->insertText((s == 0 ? QString() : QStringLiteral("\r\n")) + overviewHeadings[size_t(s)] +
                        QStringLiteral("\r\n"));
        for (const OverviewLine& l : overview.sections[size_t(s)]) {
            box->setSelBold(false);
            // Accepted lines are green and the others red.
            box->setSelColor(l.accepted ? QColor(0, 128, 0) : QColor(255, 0, 0));
            box->insertText(l.text + QStringLiteral("\r\n"));
        }
    }
}

}  // namespace reception
