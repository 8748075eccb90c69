// The paper prints of the prescriptions window. Each print fills the slots of its
// layout, lets the engine draw it and ends the document (which also brings back
// the printer that was current before a switch to the PDF printer). Only a page
// that reached the printer counts: the visit's counters, the consumption log and
// the white-prescription procedure follow a print that worked.
#include "prescriptions/recept_print.h"

#include "core/companion/positional.h"
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "prescriptions/consumptionlog.h"
#include "prescriptions/dispensedreport.h"
#include "prescriptions/recept.h"
#include "prescriptions/shape.h"
#include "startup/localsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace prescriptions {

namespace {

const QString cross = QString(QChar(0x00D7));  // the mark of a checked prevention box

// The text of a box of another window, whatever kind of box it is.
QString boxText(QWidget* box)
{
    if (!box) return {};
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(box)) return e->toPlainText();
    return box->property("text").toString();
}

// The main window's controls of the current visit.
QWidget* mainControl(const QString& name)
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    return main ? main->findChild<QWidget*>(name) : nullptr;
}

// A counter of the visit (Text5(0) Rp, Text5(1) Rpc) raised by one.
void raiseVisitCounter(int index)
{
    if (QWidget* box = mainControl(ui::indexedName(QStringLiteral("Text5"), index))) {
        const double n = oldtext::val(box->property("text").toString());
        box->setProperty("text", fmt::text(n + 1));
    }
}

// The prescription's diagnosis goes to a visit that has none yet.
void giveVisitDiagnosis(const QString& diagnosis)
{
    QWidget* box = mainControl(QStringLiteral("Text6"));
    if (box && box->property("text").toString().isEmpty() && !diagnosis.isEmpty())
        box->setProperty("text", diagnosis);
}

QString today() { return fmt::shortDate(pclock::today()); }

// The patient's insured-person number split after its third digit.
QString insuredNumber(const core::PatientData& p)
{
    const QString n = p.text(core::PatientData::InsuredNumber);
    return n.left(3) + u' ' + n.mid(3, 8);
}

QString nameLine(const core::PatientData& p) { return p.text(2) + u' ' + p.text(1); }
QString birthLine(const core::PatientData& p) { return printedText(p[3]) + QStringLiteral("  ") + p.text(5); }
QString addressLine(const core::PatientData& p) { return p.text(14) + QStringLiteral("  ") + p.text(13); }

// Ends the document and tells the user when the drawing or the page failed. The
// values of a failed print are dropped, so that none of them shows on the next one.
bool finish(const print::PrintStatus& drawn)
{
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (!drawn) {
        for (db::Value& v : print::handOver().printValues) v = QString();
        print::showFailure(drawn);
        return false;
    }
    if (!ended) {
        print::showFailure(ended);
        return false;
    }
    return true;
}

// The identifier of today's newest e-prescription of the patient and drug that the
// network accepted; empty when there is none.
QString acceptedToday(const QString& mbo, const QString& drugCode)
{
    db::Database kovra(QStringLiteral("kovradb.mdb"));
    return kovra
        .scalar(QStringLiteral(
                    "SELECT ReceptHRV.IdentifikatorRecepta FROM ReceptHRV "
                    "JOIN ReceptHRVLijekovi ON ReceptHRVLijekovi.IdReceptHRV = ReceptHRV.Id "
                    "JOIN PorukeZaSlanje ON PorukeZaSlanje.IdentifikatorPoruke = ReceptHRV.Id "
                    "JOIN StatusPoruka ON StatusPoruka.RequestId = PorukeZaSlanje.RequestId "
                    "WHERE ReceptHRV.IdentifikacijskiBrojPacijenta = ? AND ReceptHRVLijekovi.SifraLijekaSupstance = ? "
                    "AND datetime(ReceptHRV.DatumVrijemePropisivanja) > ? "
                    "AND PorukeZaSlanje.TipPoruke LIKE 'ReceptHRV*' AND StatusPoruka.AckTypeCode = 'Accepted' "
                    "ORDER BY datetime(ReceptHRV.DatumVrijemePropisivanja) DESC, ReceptHRV.Id DESC"),
                {mbo, drugCode, fmt::isoDate(pclock::today()) + QStringLiteral(" 00:00:00")})
        .toString();
}

// The magistral window's chosen entry: its composition and its code.
struct MagistralEntry {
    QString composition;
    QString code;
    bool chosen = false;
};

MagistralEntry magistralEntry()
{
    MagistralEntry e;
    ui::Window* m = ui::loadedWindow(QStringLiteral("magrp"));
    if (!m) return e;
    e.composition = boxText(m->findChild<QWidget*>(QStringLiteral("Text2")));
    auto* grid = m->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
    ui::DataControl* data = grid ? grid->dataControl() : nullptr;
    if (data && data->isOpen() && data->hasRow() && data->fieldCount() > 4) {
        e.code = data->value(4).toString();
        e.chosen = !e.code.isEmpty();
    }
    return e;
}

// One consumption row of a magistral print; the entry is added to the catalogue
// under its code when the catalogue does not hold the code.
void logMagistral(const QString& code, const QString& patientId, const QString& prevention, const QString& specialist,
                  const QString& diagnosis)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Transaction tx(pelko);
    db::Value id = pelko.scalar(QStringLiteral("SELECT ID FROM Magistralni WHERE Sifra = ? ORDER BY ID"), {code});
    if (id.isNull()) {
        // The code stands in for the name until the entry is completed.
        pelko.exec(QStringLiteral("INSERT INTO Magistralni (Naziv, Sifra) VALUES (?, ?)"), {code, code});
        id = pelko.lastInsertRowId();
    }
    // Every magistral print is a row of its own: 99999 in place of the package
    // marks it, and its drug is the catalogue entry.
    core::insertByPosition(pelko, QStringLiteral("RpPotrosnja"),
                           {{0, qint64(oldtext::val(patientId))},
                            {1, pclock::today()},
                            {2, id.toInt()},
                            {3, 99999},
                            {4, 0},
                            {5, prevention.isEmpty() ? db::Value() : db::Value(prevention)},
                            {6, specialist},
                            {7, diagnosis},
                            {9, 0}});
    tx.commit();
}

}  // namespace

QString agencySearchAddress(const QString& site)
{
    QString base = site.trimmed();
    if (base.isEmpty()) return {};
    if (!base.contains(QStringLiteral("://"))) base.prepend(QStringLiteral("https://"));
    if (!base.endsWith(u'/')) base += u'/';
    return base + QStringLiteral("?ln=hr&w=lijekovi");
}

void PaperPrints::connectMenus(recept* w)
{
    auto on = [w](const char* item, void (*handler)(recept&)) {
        QAction* a = w->menuItems_.value(QLatin1String(item));
        if (!a) a = w->findChild<QAction*>(QLatin1String(item));
        if (a) QObject::connect(a, &QAction::triggered, w, [w, handler] { w->guarded([w, handler] { handler(*w); }); });
    };
    on("ispi", &PaperPrints::printWhole);
    on("zagl", &PaperPrints::printHeading);
    on("bijrp", &PaperPrints::printWhite);
    on("pregsvihrealrec", &PaperPrints::dispensedReport);
    on("provlijagenczalij", &PaperPrints::agencyCheck);
}

void recept::isprec(int ib1)
{
    guarded([this, ib1] { PaperPrints::printForm(*this, ib1); });
}

bool PaperPrints::printForm(recept& w, int ib1)
{
    const core::PatientData& p = core::state().patientData;
    const core::PracticeData& practice = core::state().practiceData;
    w.Text4->setText(w.Text4->text().trimmed().toUpper());
    const QString diagnosis = w.Text4->text();

    MagistralEntry magistral;
    if (ib1 == 3) {
        magistral = magistralEntry();
        if (!magistral.chosen) {
            ui::msg(QStringLiteral("Molim najprije izaberite magistralni lijek!"));
            return false;
        }
    }

    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("Rp");
    h.printOrientation = 1;
    auto& v = h.printValues;
    if (!p[core::PatientData::BranchOffice].isNull()) v[0] = p.text(core::PatientData::BranchOffice);
    v[1] = insuredNumber(p);
    v[2] = p.text(10) + u' ' + p.text(11);
    v[3] = p.text(33);
    v[4] = nameLine(p);
    v[5] = birthLine(p);
    v[6] = addressLine(p);
    v[7] = practice.text(core::PracticeData::PracticeCode);
    v[8] = practice.text(core::PracticeData::DoctorCode);
    v[9] = w.Text1[5]->text();
    if (w.Check1[1]->isChecked()) v[11] = cross;
    if (w.Check1[0]->isChecked()) {
        v[10] = cross;
        v[11] = QString();
    }
    v[12] = p.text(10);
    v[13] = p.text(4);
    v[14] = p.text(10) == QLatin1String("H") ? p.text(28) : QStringLiteral("HRV");
    // The form's diagnosis boxes take no full stop: K02.1 prints as "K02 1".
    v[15] = QString(diagnosis).replace(u'.', u' ');
    v[16] = p.text(29);
    if (ib1 == 1 && w.Text1[0]->text() != QLatin1String(" "))
        for (int i = 0; i < 4; ++i) v[size_t(27 + i)] = w.Text1[size_t(i)]->text();
    v[34] = practice.text(core::PracticeData::Place);
    if (!w.Check1[2]->isChecked()) v[35] = today();
    if (p[21].toBool() && !p[22].isNull()) v[36] = p.text(22);
    if (p[25].toBool()) v[37] = QStringLiteral("DO: ") + p.text(26);
    if (ib1 == 3) v[27] = magistral.composition;

    // A magistral prescription names no e-prescription: the drug current in the
    // window has nothing to do with it.
    if (ib1 != 3 && w.Data1->isOpen() && w.Data1->hasRow()) {
        const QString id = acceptedToday(p.mbo(), w.Data1->value(7).toString());
        if (!id.isEmpty()) v[38] = QStringLiteral("E-RECEPT ID(00): ") + id;
    }

    if (!finish(print::printLayoutDocument())) return false;

    if (ib1 == 3) {
        const QString prevention = w.Check1[0]->isChecked()   ? QStringLiteral("P")
                                   : w.Check1[1]->isChecked() ? QStringLiteral("S")
                                                              : QString();
        logMagistral(magistral.code, w.Label2->text(), prevention, w.Text1[5]->text().left(8), diagnosis);
        giveVisitDiagnosis(diagnosis);
    }
    return true;
}

namespace {
// The label "R E C E P T     P O S L A N" stands while a print runs.
struct PrintingLabel {
    explicit PrintingLabel(QLabel* l) : label(l)
    {
        label->show();
        label->repaint();
    }
    ~PrintingLabel()
    {
        label->hide();
        label->repaint();
    }
    QLabel* label;
};
}  // namespace

void PaperPrints::printWhole(recept& w)
{
    const int r = w.msf->row();
    const QString shortage = r >= 1 && w.msf->hasLine(r) && w.msf->cols() > 22 ? w.msf->textMatrix(r, 22) : QString();
    if (!shortage.isEmpty()
        && !ui::confirm(QStringLiteral("Lijeka trenutno nema na tržištu: ") + shortage
                            + QStringLiteral("\r\n\r\nŽelite li ipak nastaviti s propisivanjem lijeka?"),
                        QStringLiteral("Defektura lijeka")))
        return;
    PrintingLabel label(w.Label1_9);
    if (!printForm(w, 1)) return;
    const QColor list = w.Shape1->fillColor();
    if (list == basicListColour)
        raiseVisitCounter(0);
    else if (list == supplementaryListColour)
        raiseVisitCounter(1);
    logPrescriptionConsumption(w);
}

void PaperPrints::printHeading(recept& w)
{
    PrintingLabel label(w.Label1_9);
    printForm(w, 2);
}

void PaperPrints::printWhite(recept& w)
{
    PrintingLabel label(w.Label1_9);
    const core::PatientData& p = core::state().patientData;
    const core::PracticeData& practice = core::state().practiceData;
    w.Text4->setText(w.Text4->text().trimmed().toUpper());

    print::HandOver& h = print::handOver();
    auto& v = h.printValues;
    v[1] = practice.text(core::PracticeData::PracticeCode);
    v[2] = practice.text(core::PracticeData::DoctorCode);
    v[3] = w.Text1[5]->text();
    v[4] = practice.text(core::PracticeData::OfficeCode);
    v[5] = insuredNumber(p);
    v[6] = p.text(33);
    v[7] = nameLine(p);
    v[8] = birthLine(p);
    v[9] = addressLine(p);
    if (w.Check1[1]->isChecked()) v[23] = cross;
    if (w.Check1[0]->isChecked()) {
        v[22] = cross;
        v[23] = QString();
    }
    v[10] = p.text(10);
    v[11] = p.text(4);
    v[12] = p.text(28);
    v[13] = w.Text4->text();
    if (w.Text1[0]->text() != QLatin1String(" "))
        for (int i = 0; i < 4; ++i) v[size_t(30 + i)] = w.Text1[size_t(i)]->text();
    v[24] = practice.text(core::PracticeData::Place);
    if (!w.Check1[2]->isChecked()) v[25] = today();
    h.printDocumentName = QStringLiteral("BijeliRecept");
    h.printOrientation = 1;
    if (!finish(print::printLayoutDocument())) return;
    logPrescriptionConsumption(w);
    core::addVisitProcedure(QStringLiteral("DM021"), w.Text4->text(), QString());
}

void PaperPrints::dispensedReport(recept&)
{
    // Without a period chosen there is nothing to report.
    if (!core::askPeriod()) return;
    const QDate from = core::state().periodFrom;
    const QDate to = core::state().periodTo;
    DispensedReport report;
    {
        db::Database kovra(QStringLiteral("kovradb.mdb"));
        db::Database lista(QStringLiteral("Lista.mdb"));
        report = buildDispensedReport(kovra, lista, from, to, core::state().practiceData);
    }
    if (!core::writeTempReportBytes(QStringLiteral("Temp.rtf"), report.bytes)) return;
    core::openInWordPad(QDir::current().filePath(QStringLiteral("Temp.rtf")));
}

void PaperPrints::agencyCheck(recept& w)
{
    const QString name = w.Data1->isOpen() && w.Data1->hasRow() ? w.Data1->value(1).toString().trimmed() : QString();
    if (name.isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite lijek!"), QStringLiteral("Provjera lijeka - Agencija za lijekove"));
        return;
    }
    const QString address = agencySearchAddress(startup::localSetting(QLatin1String(agencySiteSetting)));
    if (address.isEmpty()) {
        ui::msg(QStringLiteral("Adresa stranice agencije za lijekove nije upisana u postavke programa (datoteka "
                               "Postavke.ini, odjeljak [Poveznice], ključ AgencijaZaLijekove)."),
                QStringLiteral("Provjera lijeka - Agencija za lijekove"));
        return;
    }
    ui::msg(QStringLiteral("Program će se spojiti na stranicu agencije za lijekove gdje možete doznati informacije o "
                           "lijekovima!\r\nZa ključ po kojem ćete pretraživati izaberite Naziv a u polju ispod "
                           "kliknite desnim mišem i paste (zalijepi) pa će se automatski upisati naziv lijeka ")
                + name + QStringLiteral("\r\nNakon toga kliknite na POTRAŽI i izaberite dozu lijeka"),
            QStringLiteral("Provjera lijeka - Agencija za lijekove"));
    ui::launcher().openUrl(address);
    ui::clipboard().setText(name);
}

}  // namespace prescriptions
