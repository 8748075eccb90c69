// Tab "Provjera poruka": today's e-prescriptions of the patient with the network's
// answers, and the links that change the chosen drug's offered packages and
// signature.
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/codelist.h"
#include "platform/db/database.h"
#include "platform/db/keptconnection.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/richtext.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept.h"

#include <QFileInfo>
#include <QHash>

namespace prescriptions {

namespace {

const QColor accepted(0, 128, 0);
const QColor refused(255, 0, 0);
const QColor cancellationAsked(0, 0, 255);
const QColor pending(0, 0, 0);

// Every e-prescription of the patient sent after a moment, one row per drug line
// and answer, in the order the list shows them: by prescribing moment, prescription
// and drug line, each prescription's answers in the order they came. With it the
// first queue row of its message and whether the answer's cancellation was asked
// and confirmed. A prescription failed at the companion, or without a request id
// yet, comes with the answers of its request id all the same: the list shows none.
const QString sentSql = QStringLiteral(
    "SELECT p.Id, p.DatumVrijemePropisivanja, p.Sifra, q.Exception, q.RequestId, a.AckTypeCode, a.ReasonText, "
    "EXISTS (SELECT 1 FROM Storno WHERE IdentifikatorPoruke = q.RequestId), "
    "EXISTS (SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = q.RequestId), a.ID "
    "FROM (SELECT r.Id, r.DatumVrijemePropisivanja, l.SifraLijekaSupstance AS Sifra, min(l.Id) AS Redak "
    "      FROM ReceptHRV r JOIN ReceptHRVLijekovi l ON l.IdReceptHRV = r.Id "
    "      WHERE r.IdentifikacijskiBrojPacijenta = ? AND r.DatumVrijemePropisivanja > ? "
    "      GROUP BY r.Id, r.DatumVrijemePropisivanja, l.SifraLijekaSupstance) p "
    "LEFT JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = p.Id "
    "    AND TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') ORDER BY ID LIMIT 1) "
    "LEFT JOIN StatusPoruka a ON a.RequestId = q.RequestId "
    "ORDER BY p.DatumVrijemePropisivanja, p.Id, p.Redak, a.ID");
// The drugs of the codes listed (a JSON array): for each code by its place in the
// array, the rows of the drug table in their order; the first one names the drug.
const QString drugsSql = QStringLiteral(
    "SELECT j.key, r.NazivLijeka, r.Oblik FROM json_each(?) j JOIN Recepti r ON r.Sifra = j.value "
    "ORDER BY j.key, r.ID");

struct Drug {
    QString name, form;
};

}  // namespace

void EPrescriptionSender::refreshSentPrescriptions()
{
    const QString mbo = core::state().patientData.mbo();
    std::vector<ui::RichTextView::Piece> answered, waiting;
    if (!mbo.trimmed().isEmpty() && QFileInfo::exists(core::kovraDatabaseName)) {
        // The list is polled while its tab shows: both files stay open between looks.
        db::KeptConnection& kovradb = db::KeptConnection::of(core::kovraDatabaseName);
        const bool withDrugs = QFileInfo::exists(QStringLiteral("Pelko.mdb"));
        const auto rows = kovradb.rows(sentSql, {mbo, db::Value(QDateTime(pclock::today(), QTime(0, 0)))});
        // The drug's name and form from the practice's drug table; a drug that has
        // left it shows by its code. Every code is looked up in one reading.
        QHash<QString, Drug> drugs;
        db::CodeList codes;
        for (const auto& r : rows)
            if (codes.add(r[2])) drugs.insert(r[2].toString(), Drug{r[2].toString(), QString()});
        if (withDrugs && !codes.empty())
            codes.forFirstRows(db::KeptConnection::of(QStringLiteral("Pelko.mdb")).rows(drugsSql, {codes.json()}),
                               [&](const QString& code, const std::vector<db::Value>& d) {
                                   Drug& drug = drugs[code];
                                   if (!d[1].isNull()) drug.name = d[1].toString();
                                   drug.form = d[2].toString();
                               });
        for (size_t i = 0; i < rows.size();) {
            // The rows of one drug line of one prescription, one per answer.
            size_t end = i + 1;
            while (end < rows.size() && rows[end][0] == rows[i][0] && rows[end][2] == rows[i][2]) ++end;
            const auto& r = rows[i];
            const Drug& drug = drugs[r[2].toString()];
            const QString time = fmt::networkDateTime(r[1].toDateTime());
            const QString head = time + QStringLiteral("  ") + drug.name + QStringLiteral("  ") + drug.form;
            const QString exception = r[3].toString();
            const QString requestId = r[4].toString();
            if (!exception.isEmpty()) {
                // Failed at the companion: it will not be answered.
                answered.push_back({head + QStringLiteral(" - Greška ") + exception.simplified() + QStringLiteral("\r\n"),
                                    refused});
            } else if (requestId.isEmpty() || r[9].isNull()) {
                waiting.push_back({head + QStringLiteral("\r\n"), pending});
            } else {
                for (size_t a = i; a < end; ++a) {
                    if (rows[a][5].toString() == QLatin1String("Accepted")) {
                        answered.push_back({head + QStringLiteral(" - Accepted \r\n"), accepted});
                        const QString indent = QString(19, u' ') + drug.name + QStringLiteral("  ") + drug.form;
                        if (rows[a][7].toInt() != 0)
                            answered.push_back({indent + QStringLiteral(" - Zatraženo storniranje\r\n"), cancellationAsked});
                        if (rows[a][8].toInt() != 0)
                            answered.push_back({indent + QStringLiteral(" - Storniranje potvrđeno\r\n"), refused});
                    } else {
                        answered.push_back({head + QStringLiteral(" - Greška ") + core::errorText(rows[a][6].toString()) +
                                                QStringLiteral("\r\n"),
                                            refused});
                    }
                }
            }
            i = end;
        }
    }

    ui::RichTextView* rt1 = w.rt1;
    const QString mono = print::familyFor(QStringLiteral("Courier New CE"));
    QFont font(mono);
    font.setPointSizeF(10);
    if (rt1->font() != font) rt1->setFont(font);
    answered.insert(answered.end(), waiting.begin(), waiting.end());
    rt1->showPieces(mono, 10, answered);
}

void EPrescriptionSender::changeOfferedPackages()
{
    ui::FlexGrid* msf = w.msf;
    msf->setColSel(1);
    const int row = msf->row();
    if (row < 1 || !w.Data1->isOpen() || !w.Data1->hasRow()) return;
    const QString answer = ui::inputBox(QStringLiteral("Ponuđeni broj pakiranja:"),
                                        QStringLiteral("Promjena ponuđenog broja pakiranja"), msf->textMatrix(row, 4));
    if (answer.isEmpty()) return;
    if (!oldtext::isNumeric(answer)) {
        ui::msg(QStringLiteral("Mora biti broj!"));
        return;
    }
    msf->setTextMatrix(row, 4, answer);
    w.Data1->setValue(3, answer);
    w.Data1->updateRecord();
}

void EPrescriptionSender::changeSignature()
{
    ui::FlexGrid* msf = w.msf;
    msf->setColSel(1);
    const int row = msf->row();
    if (row < 1 || !w.Data1->isOpen() || !w.Data1->hasRow()) return;
    const QString answer =
        ui::inputBox(QStringLiteral("Signatura:"), QStringLiteral("Promjena signature"), msf->textMatrix(row, 5));
    if (answer.isEmpty()) return;
    msf->setTextMatrix(row, 5, answer);
    w.Data1->setValue(4, answer);
    w.Data1->updateRecord();
}

}  // namespace prescriptions
