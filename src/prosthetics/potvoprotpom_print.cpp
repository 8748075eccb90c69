// "Ispis potvrde": both sides of the certificate on one sheet, the certificate's
// procedure on the visit and its report in the patient's case.
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "insurance/copaymentfile.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/print/printer.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "prosthetics/pictures.h"
#include "prosthetics/potvoprotpom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace prosthetics {

namespace {

// Shown as the last message of every run of printCertificate that gets past its checks, whether or
// not either page was printed.
const QString reminderText =
    QStringLiteral("Molim nemojte zaboraviti poslati potvrdu na portal (kliknite na Pošalji potvrdu na portal!)");

// The visit open in the main window, and whether it is the certificate patient's:
// only then do the certificate's procedure and case report go onto it.
struct OpenVisit {
    // Read from the label Label1(15) of the window named prijem; stays 0 when that window is not
    // loaded, as patientId does with Label2(3).
    qint64 number = 0;
    qint64 patientId = 0;
};
// Reads the two labels through their text property, so any widget type under those names serves; a
// missing label hands an empty text to oldtext::val.
OpenVisit openVisit()
{
    OpenVisit v;
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"))) {
        auto label = [main](const char* name) {
            QWidget* c = ui::find<QWidget>(main, QLatin1String(name));
            return c ? c->property("text").toString() : QString();
        };
        v.number = qint64(oldtext::val(label("Label1(15)")));
        v.patientId = qint64(oldtext::val(label("Label2(3)")));
    }
    return v;
}

// Ends the document whatever the drawing gave, then shows at most one failure, the drawing's
// before the ending's; true only when both succeeded.
bool endAndTell(const print::PrintStatus& drawn)
{
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (!drawn) {
        print::showFailure(drawn);
        return false;
    }
    if (!ended) {
        print::showFailure(ended);
        return false;
    }
    return true;
}

}  // namespace

// Takes the fields as the window shows them: Text1[0..6] give the diagnoses, their text,
// specialist, date and exemption, and Label4[12..14] the three totals.
CertificateOnScreen potvoprotpom::onScreen() const
{
    CertificateOnScreen c;
    c.lines = aidLines();
    c.elements = Text3->text();
    c.dg1 = Text1[0]->text();
    c.dg2 = Text1[1]->text();
    c.dg3 = Text1[2]->text();
    c.dgText = Text1[3]->text();
    c.specialist = Text1[4]->text();
    c.dateShown = Text1[5]->text();
    c.exemption = Text1[6]->text();
    c.reportKind = Combo1->currentText();
    c.reportNumber = Text10->text();
    c.number = Label2->text();
    c.patient = Label3->text();
    c.over65 = Check1->isChecked();
    c.totalAids = Label4[12]->text();
    c.totalMaterial = Label4[13]->text();
    c.totalAll = Label4[14]->text();
    c.cells = schemeCells();
    return c;
}

void potvoprotpom::printCertificate()
{
    if (!Data4->isOpen() || !Data4->hasRow()) return;
    const qint64 patientId = Data4->value(QStringLiteral("IDPac")).toInt();
    std::optional<PatientRow> patient;
    // Pelko.mdb is opened only for this read; a database error stops printing with a warning.
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        patient = readPatientRow(pelko, patientId);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Podatke pacijenta nije moguće pročitati iz baze Pelko.mdb.\n\n") + e.message(), {},
                ui::Icon::Warning);
        return;
    }
    if (!patient) {
        ui::msg(QStringLiteral("Pacijent s ID = ") + QString::number(patientId) +
                QStringLiteral(" ne postoji u popisu pacijenata. Potvrda nije ispisana."));
        return;
    }
    CertificateOnScreen c = onScreen();
    // A non-empty refusal is the message itself and stops printing before the aid lines are
    // checked.
    if (const QString refusal = frontPageRefusal(c); !refusal.isEmpty()) {
        ui::msg(refusal);
        return;
    }
    // checkAidScheme tells the user its reason, so a false result returns with no further message.
    if (!checkAidScheme()) return;

    // The fields as the certificate prints them, kept with the certificate.
    auto keep = [this](const char* field, const QString& now, const QString& shown) {
        if (now != shown) Data4->setValue(QLatin1String(field), now);
    };
    keep("Specijalist", sevenDigitSpecialist(c.specialist), c.specialist);
    keep("Dg1", c.dg1.toUpper(), c.dg1);
    keep("Dg2", c.dg2.toUpper(), c.dg2);
    keep("Dg3", c.dg3.toUpper(), c.dg3);
    // Only the exemption code 90 is changed, to 70; any other code stays as typed.
    if (c.exemption == QLatin1String("90")) keep("SifraOslobadjanja", QStringLiteral("70"), c.exemption);
    // A failed save stops before anything reaches the printer.
    if (!Data4->updateRecord()) return;
    // Taken again so the pages carry the values just written into the row, which the bound fields
    // now show.
    c = onScreen();

    core::SharedState& s = core::state();
    print::HandOver& h = print::handOver();
    const std::vector<CatalogueRow> list = catalogue();
    // printBackPage adds its values to these, so they are set even when the front page is skipped.
    h.printValues = frontPageValues(c, *patient, list, s.practiceData,
                                    insurance::holderCode(s.practiceData.text(core::PracticeData::DoctorCode)),
                                    pclock::today());

    const OpenVisit visit = openVisit();
    const bool ownVisit = visit.number > 0 && visit.patientId > 0 && visit.patientId == patientId;
    // Declining skips only the front page; the back page is still offered.
    if (ui::confirm(QStringLiteral("Želite li ispisati prvu stranicu ubacite prazan list u pisač!")))
        printFrontPage(c);
    // Element 3 of the patient row is passed as the birth the bill uses.
    printBackPage(c, (*patient)[3]);

    // The case report is saved whether or not a page printed; a database error is shown, but the
    // reminder still follows.
    if (ownVisit) {
        try {
            saveCertificateCaseReport(c.dg1, visit.number, patientId);
        } catch (const db::Error& e) {
            ui::msg(QStringLiteral("Potvrda nije upisana u slučaj pacijenta.\n\n") + e.message(), {},
                    ui::Icon::Warning);
        }
    } else {
        ui::msg(visit.number > 0 && visit.patientId > 0
                    ? QStringLiteral("Postupak DM015 i izvješće u slučaju pacijenta nisu upisani: u glavnom prozoru "
                                     "otvorena je posjeta drugog pacijenta.")
                    : QStringLiteral("Postupak DM015 i izvješće u slučaju pacijenta nisu upisani: u glavnom prozoru "
                                     "nije otvorena posjeta pacijenta."));
    }
    ui::msg(reminderText);
}

// Prints the layout Stopom21 and, only when it drew, adds the scheme cell texts, a circle for each
// jaw mark and the two pictures.
void potvoprotpom::printFrontPage(const CertificateOnScreen& c)
{
    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("Stopom21");
    h.printOrientation = 1;
    const print::PrintStatus drawn = print::printLayoutDocument();
    if (drawn) {
        print::Printer& p = print::currentPrinter();
        p.setFontSize(7);
        for (int cell = 0; cell < schemeCellCount; ++cell) {
            const QString& text = c.cells[size_t(cell)];
            if (text.isEmpty()) continue;
            const SchemeCellPlace place = schemeCellPlace(cell);
            p.setCurrentY(place.y);
            // Centres the text in its cell: with left 20, right 30 and text width 4, x = (20 + 30
            // - 4) / 2 = 23, so the text spans 23 to 27 around the middle 25.
            p.setCurrentX((place.left + place.right - p.textWidth(text)) / 2);
            p.print(text);
        }
        for (const JawMark& m : jawMarks(c.lines)) p.circle(m.x, m.y, jawMarkRadius);
        p.paintPicture(insurerCaptionPicture(), 100, 10, 38.75, 15);
        p.paintPicture(plainMarkPicture(), 180, 251.5, 16, 14);
    }
    // Only a front page that reached the printer counts on the visit.
    if (!endAndTell(drawn)) return;
    // The visit is read again after printing; DM015 with the first diagnosis goes on it only when
    // its patient matches the certificate's IDPac.
    const OpenVisit visit = openVisit();
    if (visit.number > 0 && visit.patientId == Data4->value(QStringLiteral("IDPac")).toInt())
        core::addVisitProcedure(QStringLiteral("DM015"), c.dg1, QString());
}

void potvoprotpom::printBackPage(const CertificateOnScreen& c, const db::Value& birth)
{
    // Declining leaves the back page unprinted and its values unset.
    if (!ui::confirm(QStringLiteral("Molim okrenite list za ispis druge stranice!"))) return;
    core::SharedState& s = core::state();
    print::HandOver& h = print::handOver();
    backPageValues(h.printValues, c, s.practiceData);
    // The bill's values go onto the back page only while Check2 is unchecked.
    if (!Check2->isChecked()) {
        BillInput in;
        in.lines = c.lines;
        in.totalAll = c.totalAll;
        in.exemption = c.exemption;
        in.over65 = c.over65;
        in.birth = birth;
        in.pointValue = s.practiceData[core::PracticeData::PointValue].toDouble();
        in.today = pclock::today();
        billValues(h.printValues, in, catalogue());
    }
    h.printDocumentName = QStringLiteral("Stopom22");
    h.printOrientation = 1;
    // Failures are shown by endAndTell; nothing here depends on its result.
    endAndTell(print::printLayoutDocument());
}

}  // namespace prosthetics
