// Tab "Provjera poruka": today's e-prescriptions of the patient with the network's
// answers, and the links that change the chosen drug's offered packages and
// signature.
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/keptconnection.h"
#include "platform/print/fonts.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/richtext.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept.h"

#include <QFileInfo>

namespace prescriptions {

namespace {

const QColor accepted(0, 128, 0);
const QColor refused(255, 0, 0);
const QColor cancellationAsked(0, 0, 255);
const QColor pending(0, 0, 0);

struct Sent {
    qint64 id = 0;
    QString time;  // the prescribing moment as the list shows it
    QString name, form;
};

struct Line {
    QColor colour;
    QString text;
};

}  // namespace

void EPrescriptionSender::refreshSentPrescriptions()
{
    const QString mbo = core::state().patientData.mbo();
    std::vector<Line> answered, waiting;
    if (!mbo.trimmed().isEmpty() && QFileInfo::exists(core::kovraDatabaseName)) {
        // The list is polled while its tab shows: both files stay open between looks.
        db::KeptConnection& kovradb = db::KeptConnection::of(core::kovraDatabaseName);
        const bool withDrugs = QFileInfo::exists(QStringLiteral("Pelko.mdb"));
        // Every e-prescription of the patient sent after today's midnight.
        const auto rows = kovradb.rows(
            QStringLiteral("SELECT DISTINCT r.Id, r.DatumVrijemePropisivanja, l.SifraLijekaSupstance "
                           "FROM ReceptHRV r JOIN ReceptHRVLijekovi l ON l.IdReceptHRV = r.Id "
                           "WHERE r.IdentifikacijskiBrojPacijenta = ? AND r.DatumVrijemePropisivanja > ? "
                           "ORDER BY r.DatumVrijemePropisivanja, r.Id"),
            {mbo, db::Value(QDateTime(pclock::today(), QTime(0, 0)))});
        for (const auto& r : rows) {
            Sent p;
            p.id = r[0].toInt();
            p.time = r[1].toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            // The drug's name and form from the practice's drug table; a drug that has
            // left it shows by its code.
            std::vector<std::vector<db::Value>> drug;
            if (withDrugs)
                drug = db::KeptConnection::of(QStringLiteral("Pelko.mdb"))
                           .rows(QStringLiteral("SELECT NazivLijeka, Oblik FROM Recepti WHERE Sifra = ? ORDER BY ID LIMIT 1"),
                                 {r[2]});
            p.name = drug.empty() || drug[0][0].isNull() ? r[2].toString() : drug[0][0].toString();
            p.form = drug.empty() ? QString() : drug[0][1].toString();
            const QString head = p.time + QStringLiteral("  ") + p.name + QStringLiteral("  ") + p.form;

            const auto queued = kovradb.rows(
                QStringLiteral("SELECT Exception, RequestId FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ? "
                               "AND TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') ORDER BY ID LIMIT 1"),
                {p.id});
            const QString exception = queued.empty() ? QString() : queued[0][0].toString();
            const QString requestId = queued.empty() ? QString() : queued[0][1].toString();
            if (!exception.isEmpty()) {
                // Failed at the companion: it will not be answered.
                answered.push_back({refused, head + QStringLiteral(" - Greška ") + exception.simplified()});
                continue;
            }
            const auto answers =
                requestId.isEmpty()
                    ? std::vector<std::vector<db::Value>>{}
                    : kovradb.rows(QStringLiteral("SELECT AckTypeCode, ReasonText FROM StatusPoruka "
                                                  "WHERE RequestId = ? ORDER BY ID"),
                                   {requestId});
            if (answers.empty()) {
                waiting.push_back({pending, head});
                continue;
            }
            for (const auto& a : answers) {
                if (a[0].toString() == QLatin1String("Accepted")) {
                    answered.push_back({accepted, head + QStringLiteral(" - Accepted ")});
                    const QString indent = QString(19, u' ') + p.name + QStringLiteral("  ") + p.form;
                    if (!kovradb.scalar(QStringLiteral("SELECT 1 FROM Storno WHERE IdentifikatorPoruke = ? LIMIT 1"),
                                        {requestId})
                             .isNull())
                        answered.push_back({cancellationAsked, indent + QStringLiteral(" - Zatraženo storniranje")});
                    if (!kovradb.scalar(QStringLiteral("SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = ? LIMIT 1"),
                                        {requestId})
                             .isNull())
                        answered.push_back({refused, indent + QStringLiteral(" - Storniranje potvrđeno")});
                } else {
                    answered.push_back({refused, head + QStringLiteral(" - Greška ") + core::errorText(a[1].toString())});
                }
            }
        }
    }

    ui::RichTextView* rt1 = w.rt1;
    rt1->clearAll();
    const QString mono = print::familyFor(QStringLiteral("Courier New CE"));
    QFont font(mono);
    font.setPointSizeF(10);
    rt1->setFont(font);
    rt1->setSelFontName(mono);
    rt1->setSelFontSize(10);
    for (const auto* part : {&answered, &waiting}) {
        for (const Line& l : *part) {
            rt1->setSelColor(l.colour);
            rt1->insertText(l.text + QStringLiteral("\r\n"));
        }
    }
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
