/*
 * Builds the e-referral window in which a referral is assembled from choices. An activity, an
 * institution, up to slotCount procedures, a diagnosis, doctors and code-list values are picked
 * from lists. Data1 reads institutions from Lista.mdb; Data2 (activities), Data3 (templates) and
 * Data6 (procedures or DTP codes) read Pelko.mdb. onLoad fills the lists once. Each onActivate
 * keeps or clears the form depending on whether the patient heading changed, opens the activities
 * tab and takes the visit's diagnosis from the "prijem" window. Picking an activity leads on to
 * the procedures tab, and each tab change reloads that tab's list and starts or stops the
 * sent-referral poll. The form goes to the Uputnice log through logReferralEntry and to templates
 * through saveTemplate.
 */
#include "referrals/skzuputn.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "referrals/instructions.h"
#include "referrals/referralcodes.h"
#include "referrals/referrallog.h"
#include "referrals/skznalaz.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace referrals {

namespace {

const QString listaFile = QStringLiteral("Lista.mdb");
const QString pelkoFile = QStringLiteral("Pelko.mdb");
// Most picked first (Broj descending), with the name breaking ties.
const QString allInstitutions = QStringLiteral("select * from Ustanove order by Broj desc, NazivUstanove");
const QString allActivities = QStringLiteral("select * from Djelatnosti order by Broj desc");
const QString allTemplates = QStringLiteral("select * from PredlozakSKZ order by Naziv");
// Looked for in the current directory by openInstructions, and written there when absent.
const QString instructionsFile = QStringLiteral("Noveuputnice.pdf");

// The birth date as the heading shows it: the short date when it is a date.
QString birthText(const db::Value& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

// The text as a Like pattern that finds it anywhere (or at the start) of a name.
QString anywhere(const QString& text) { return u'*' + oldtext::likeLiteral(text) + u'*'; }
QString startingWith(const QString& text) { return oldtext::likeLiteral(text) + u'*'; }

}  // namespace

// ---- combo boxes whose values come from their lists only ----

ReferralCombo::ReferralCombo(QWidget* parent) : QComboBox(parent) { setEditable(false); }

// The signal goes out before the list opens, so a connected slot can check or refill the items
// first.
void ReferralCombo::showPopup()
{
    emit droppingDown();
    QComboBox::showPopup();
}

void ReferralCombo::keyPressEvent(QKeyEvent* e)
{
    // A typed character never picks an item; the keys that open and move in the list stay.
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        e->accept();
        return;
    }
    // Keys without printable text (arrows, F4, Enter) keep their normal combo behaviour.
    QComboBox::keyPressEvent(e);
}

// ---- the window ----

skzuputn::skzuputn() : ui::Window(QStringLiteral("skzuputn"))
{
    setWindowTitle(QStringLiteral("SKZ uputnice"));
    resize(1280, 860);
    buildForm();
    buildMenus();
}

void skzuputn::onLoad()
{
    // Institutions come from Lista.mdb and every other list from Pelko.mdb. The grids block
    // editing, yet pickProcedure still writes Broj through Data6.
    Data1->setDatabaseName(listaFile);
    Data2->setDatabaseName(pelkoFile);
    Data3->setDatabaseName(pelkoFile);
    Data6->setDatabaseName(pelkoFile);
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    DBGrid3->setDataControl(Data3);
    DBGrid6->setDataControl(Data6);
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid6}) g->setAllowUpdate(false);
    requery(Data1, allInstitutions);
    layoutInstitutionGrid();
    // Also marks Data6 as holding procedures rather than DTP codes.
    loadProcedures();
    requery(Data2, allActivities);
    layoutActivityGrid();
    requery(Data3, allTemplates);
    layoutTemplateGrid();
}

void skzuputn::onActivate()
{
    const core::PatientData& pd = core::state().patientData;
    // Name and birth date serve as the patient's identity: the same heading keeps a half-built
    // referral, and a different one clears it.
    const QString heading = pd.firstName() + u' ' + pd.surname() + QStringLiteral("  ") + birthText(pd.birthDate());
    if (heading != Label1_12->text()) {
        clearReferralForm();
        Label1_12->setText(heading);
    }
    Text2->setFocus(Qt::OtherFocusReason);
    // Goes through showPage, so the activities list is reloaded even when that tab is already
    // open.
    showPage(ActivitiesPage);
    layoutTemplateGrid();
    const QString diagnosis = visitDiagnosis();
    // With no diagnosis in the visit window, whatever the box holds is left alone.
    if (diagnosis.isEmpty()) return;
    Text1[4]->setText(diagnosis);
    // The description is looked up again when the box did not keep the diagnosis exactly as set,
    // or when no description is shown yet.
    if (Text1[4]->text() != diagnosis || Text1[5]->text().isEmpty()) fillDiagnosisText();
}

QString skzuputn::visitDiagnosis() const
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    auto* box = main ? main->findChild<QLineEdit*>(QStringLiteral("Text6")) : nullptr;
    // Empty when the "prijem" window is not loaded or has no Text6 box.
    return box ? box->text() : QString();
}

void skzuputn::clearReferralForm()
{
    clearSlots();
    for (QLineEdit* box : Text1)
        if (box != Text1[9]) box->clear();
    Text10->clear();
    // Index -1 leaves each combo with no item chosen.
    for (ReferralCombo* c : {Combo1_3, Combo2, Combo3[0], Combo4}) c->setCurrentIndex(-1);
    // The degrees belong to the kind: without a kind there are none to offer.
    Combo3[1]->clear();
    degreeOfNeedCodeList_.clear();
    for (QLabel* l : Label4) l->clear();
    // Restores the default choice among the option buttons.
    Option1[1]->setChecked(true);
}

void skzuputn::clearSlots()
{
    // Each slot is a pair: Label2 holds the code and Label3 the name.
    for (int i = 0; i < slotCount; ++i) {
        Label2[i]->clear();
        Label3[i]->clear();
    }
    Text3->clear();
}

void skzuputn::back()
{
    Combo2->setCurrentIndex(-1);
    Combo3[0]->setCurrentIndex(-1);
    // The degree list goes with the kind, so that no degree is sent without its code list.
    Combo3[1]->clear();
    degreeOfNeedCodeList_.clear();
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

// ---- lists and pages ----

bool skzuputn::requery(ui::DataControl* data, const QString& source, const db::Params& params)
{
    try {
        data->setRecordSource(source, params);
        // Returns the control's refresh result. A failure returns false and never reaches the
        // caller as an exception.
        return data->refresh();
    } catch (const db::Error& e) {
        // Lista.mdb faults go through the once-only warning, while faults of the Pelko lists show
        // a box every time.
        if (data == Data1)
            listaProblem(e.message());
        else
            ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    return false;
}

void skzuputn::listaProblem(const QString& technical)
{
    // Warns once per window instance; after that, Lista.mdb failures stay silent.
    if (listaWarned_) return;
    listaWarned_ = true;
    ui::msg(QStringLiteral("Baza Lista.mdb nije dostupna ili joj nedostaje tablica (ustanove, dijagnoze, "
                           "liječnici). Uputnicu i dalje možete sastavljati, ali bez tih popisa.\n\n") +
                technical,
            {}, ui::Icon::Warning);
}

void skzuputn::showPage(int page)
{
    // Choosing the tab already shown emits no currentChanged in Qt, so the reload is run directly.
    if (SSTab1->currentIndex() == page)
        pageChanged(page);
    else
        SSTab1->setCurrentIndex(page);  // the page change reloads its list
}

void skzuputn::pageChanged(int page)
{
    // Runs first on every tab change, so only the messages tab keeps the ten-second poll running.
    pollSentReferrals(page);
    switch (page) {
    case ProceduresPage:
        loadProcedures();
        break;
    case InstitutionsPage:
        requery(Data1, QStringLiteral("select * from Ustanove order by Broj desc"));
        layoutInstitutionGrid();
        break;
    case ActivitiesPage:
        requery(Data2, allActivities);
        layoutActivityGrid();
        break;
    default:
        break;
    }
}

void skzuputn::loadProcedures()
{
    // The flag tells resortProcedures which table Data6 holds.
    dtpListShown_ = false;
    requery(Data6, QStringLiteral("select * from PostupciSKZ order by Broj Desc, Sifra"));
    layoutProcedureGrid();
}

void skzuputn::loadDtpCodes()
{
    dtpListShown_ = true;
    requery(Data6, QStringLiteral("select * from SKZDTP order by Broj Desc, DTP"));
    layoutDtpGrid();
}

void skzuputn::resortProcedures(int column)
{
    // Ignored while the list is closed or for a column outside its fields.
    if (!Data6->isOpen() || column < 0 || column >= Data6->fieldCount()) return;
    const QString heading = Data6->fieldName(column);
    // Broj sorts descending and any other column ascending. Column 0 of the procedures gives
    // "order by Sifra", and the Broj column gives "order by Broj Desc".
    const QString key = heading.compare(QStringLiteral("Broj"), Qt::CaseInsensitive) == 0 ? heading + " Desc" : heading;
    if (dtpListShown_) {
        requery(Data6, QStringLiteral("select * from SKZDTP order by ") + key);
        layoutDtpGrid();
    } else {
        requery(Data6, QStringLiteral("select * from PostupciSKZ order by ") + key);
        layoutProcedureGrid();
    }
}

void skzuputn::searchChanged(const QString& text)
{
    // Only the institutions and activities tabs react to the search text; other tabs ignore it.
    if (SSTab1->currentIndex() == InstitutionsPage) {
        requery(Data1, QStringLiteral("select * from Ustanove WHERE NazivUstanove like ? order by Broj desc, NazivUstanove"),
                {anywhere(text)});
        layoutInstitutionGrid();
    } else if (SSTab1->currentIndex() == ActivitiesPage) {
        requery(Data2, QStringLiteral("select * from Djelatnosti WHERE Djelatnost like ? order by Broj desc, Djelatnost"),
                {anywhere(text)});
        layoutActivityGrid();
    }
}

void skzuputn::layoutInstitutionGrid()
{
    // Column 0 is the ID counter; 1 and 2 are the code and name that pickInstitution takes.
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnWidthTwips(1, 1000);
    DBGrid1->setColumnWidthTwips(2, 7400);
    QPalette pal = DBGrid1->palette();
    // A pale blue background.
    pal.setColor(QPalette::Base, QColor(240, 240, 255));
    DBGrid1->setPalette(pal);
}

void skzuputn::layoutActivityGrid()
{
    // Code and name, the two columns that pickActivity copies.
    DBGrid2->setColumnWidthTwips(0, 1150);
    DBGrid2->setColumnWidthTwips(1, 7950);
}

void skzuputn::layoutProcedureGrid()
{
    DBGrid6->setColumnWidthTwips(0, 700);
    DBGrid6->setColumnWidthTwips(1, 4100);
}

void skzuputn::layoutDtpGrid()
{
    layoutProcedureGrid();
    // Column 2 is Broj, narrower in the DTP list.
    DBGrid6->setColumnWidthTwips(2, 500);
}

void skzuputn::layoutTemplateGrid()
{
    // Hides the ID; columns 1 and 2 are the name and the request text.
    DBGrid3->setColumnVisible(0, false);
    DBGrid3->setColumnWidthTwips(1, 1500);
    DBGrid3->setColumnWidthTwips(2, 7300);
}

// ---- pickers ----

void skzuputn::pickActivity()
{
    if (!Data2->isOpen() || !Data2->hasRow()) return;
    // The code goes into Text1[0], which logReferralEntry writes as SifraDjel, and the name into
    // Text1[1].
    Text1[0]->setText(Data2->value(0).toString());
    Text1[1]->setText(Data2->value(1).toString());
    // A chosen activity leads straight on to choosing procedures.
    showPage(ProceduresPage);
}

void skzuputn::pickInstitution()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    // Code and name of the institution; the name in Text1[3] is what the log stores as Ustanova.
    Text1[2]->setText(Data1->value(1).toString());
    Text1[3]->setText(Data1->value(2).toString());
}

void skzuputn::pickProcedure()
{
    if (!Data6->isOpen() || !Data6->hasRow()) return;
    try {
        // Raising the pick count first moves the procedure up in the Broj-descending order next
        // time. If the write fails, nothing is added to the referral.
        Data6->setValue(QStringLiteral("Broj"), Data6->value(QStringLiteral("Broj")).toInt() + 1);
        if (!Data6->updateRecord()) return;
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    const QString code = Data6->value(0).toString();
    const QString name = Data6->value(1).toString();
    const QString request = Text3->toPlainText();
    // Names are joined with ", ": "Ortopantomogram" followed by a pick of "CT čeljusti" gives
    // "Ortopantomogram, CT čeljusti".
    Text3->setPlainText(request.isEmpty() ? name : request + QStringLiteral(", ") + name);
    Text3->moveCursor(QTextCursor::End);
    if (name.isEmpty()) return;
    for (int i = 0; i < slotCount; ++i) {
        // The first slot with neither code nor name is taken. When all slotCount slots are full,
        // the name still joins the request text but no slot changes.
        if (Label2[i]->text().isEmpty() && Label3[i]->text().isEmpty()) {
            Label2[i]->setText(code);
            Label3[i]->setText(name);
            return;
        }
    }
}

void skzuputn::takeDoctor(int box)
{
    QListWidgetItem* line = List2->currentItem();
    if (!line) return;
    // Lines are built by doctorSearchChanged as name, three spaces and code, so the last seven
    // characters give the code. "HORVAT IVAN   1234567" yields "1234567".
    Text1[box]->setText(line->text().right(7));
}

void skzuputn::doctorSearchChanged(const QString& text)
{
    if (text.isEmpty()) {
        List2->clear();
        return;
    }
    std::vector<std::vector<db::Value>> rows;
    try {
        // A new connection is opened on each keystroke. Doctors are matched by the start of the
        // name.
        db::Database lista(listaFile);
        rows = lista.rows(QStringLiteral("select * from Doktori where ime like ?"), {startingWith(text)});
    } catch (const db::Error& e) {
        listaProblem(e.message());
        return;
    }
    // Cleared only after a successful read, so a failed read leaves the previous matches in view.
    List2->clear();
    for (const auto& r : rows)
        List2->addItem(r.at(0).toString() + QStringLiteral("   ") + (r.size() > 1 ? r.at(1).toString() : QString()));
}

// ---- the diagnosis ----

void skzuputn::diagnosisChanged(const QString& text)
{
    // Looks up only whole codes in the Like syntax used here, such as K04 or K04.7; a partial
    // entry like K0 does nothing.
    if (!oldtext::like(text, u"[A-Z]##") && !oldtext::like(text, u"[A-Z]##.#*")) return;
    Text1[4]->setCursorPosition(int(text.size()));
    fillDiagnosisText();
}

void skzuputn::fillDiagnosisText()
{
    try {
        db::Database lista(listaFile);
        const auto rows = lista.rows(QStringLiteral("select * from MKB where Sifra = ?"), {Text1[4]->text()});
        // The description is the third column of the MKB row. An unknown code, or a row without
        // it, leaves the box unchanged.
        if (!rows.empty() && rows.front().size() > 2 && !rows.front().at(2).isNull())
            Text1[5]->setText(rows.front().at(2).toString());
    } catch (const db::Error& e) {
        listaProblem(e.message());
    }
}

// ---- code lists ----

void skzuputn::serviceKindChosen()
{
    Combo3[1]->clear();
    // Also replaces degreeOfNeedCodeList_ through the pointer, so the degree items and their code
    // list always change together.
    const QStringList degrees = degreesOfNeed(Combo3[0]->currentText(), &degreeOfNeedCodeList_);
    Combo3[1]->addItems(degrees);
    // No degree is preselected after the kind changes.
    Combo3[1]->setCurrentIndex(-1);
}

void skzuputn::degreeListOpening()
{
    // Only warns; the list of degrees still opens, empty.
    if (Combo3[0]->currentText().isEmpty())
        ui::msg(QStringLiteral("Molim najprije izaberite Vrstu zdravstvene usluge (gornje polje)!"));
}

void skzuputn::criterionChosen()
{
    const QString code = criterionCode(Combo4->currentText());
    // A criterion already chosen is not added again, wherever it stands.
    bool present = false;
    // The check covers every label, so a code in the third label is found even when the first is
    // empty.
    for (QLabel* l : Label4) present = present || l->text() == code;
    if (!present) {
        for (QLabel* l : Label4) {
            if (l->text().isEmpty()) {
                l->setText(code);
                break;
            }
        }
    }
    // Resetting to no choice lets the next pick of any item, the same one included, register as a
    // change.
    Combo4->setCurrentIndex(-1);
}

void skzuputn::openInstructions()
{
    const QString path = QDir::current().absoluteFilePath(instructionsFile);
    // An existing file is opened as is. The instructions are written out only when the file is
    // missing, and the warning shows only when both fail.
    if (!QFileInfo::exists(path) && !writeReferralInstructions(path)) {
        ui::msg(QStringLiteral("Upute za nove uputnice (datoteka %1) nisu pronađene u mapi programa, a nije ih "
                               "moguće ni zapisati onamo.")
                    .arg(instructionsFile),
                {}, ui::Icon::Warning);
        return;
    }
    ui::launcher().openDocument(path);
}

// ---- the referral log ----

void skzuputn::logReferralEntry()
{
    // Rows written by e-referrals carry the mark 1, so that a paper referral's row of
    // the same day is never taken over.
    constexpr int eReferralMark = 1;
    const core::PatientData& pd = core::state().patientData;
    // The log keys rows by the numeric patient id and today's date.
    const db::Value patient = pd.patientId().toInt();
    const db::Value today(pclock::today());
    // A negative kind number is stored as null; the UPDATE then keeps the row's kind.
    const int kind = referralKindNumber(Combo2->currentIndex());
    const db::Value kindValue = kind >= 0 ? db::Value(kind) : db::Value();
    // The request text is cut to 255 characters before it is written.
    const QString requested = Text3->toPlainText().left(255);
    db::Database pelko(pelkoFile);
    // Errors are not caught here, so they reach the caller; the lookup and the write share one
    // transaction.
    db::Transaction tx(pelko);
    // Matches today's row with the same patient, activity code and diagnosis and the e-referral
    // mark. A second send of the same referral updates the lowest-ID match, while a different
    // diagnosis adds a new row.
    const db::Value id = pelko.scalar(QStringLiteral("SELECT ID FROM Uputnice WHERE SifPac = ? AND Datum = ? AND "
                                                     "SifraDjel = ? AND Dg = ? AND Oznaka = ? ORDER BY ID LIMIT 1"),
                                      {patient, today, Text1[0]->text(), Text1[4]->text(), eReferralMark});
    if (id.isNull()) {
        pelko.exec(QStringLiteral("INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Djelatnost, Ustanova, Dg, DgOpis, "
                                  "TraziSe, VrUp, Napomena, Oznaka) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {patient, today, Text1[0]->text(), Text1[1]->text(), Text1[3]->text(), Text1[4]->text(),
                    Text1[5]->text(), requested, kindValue, Text1[6]->text(), eReferralMark});
    } else {
        // Without a kind chosen the row keeps the kind it has.
        pelko.exec(QStringLiteral("UPDATE Uputnice SET SifPac = ?, Datum = ?, SifraDjel = ?, Djelatnost = ?, "
                                  "Ustanova = ?, Dg = ?, DgOpis = ?, TraziSe = ?, VrUp = COALESCE(?, VrUp), "
                                  "Napomena = ?, Oznaka = ? WHERE ID = ?"),
                   {patient, today, Text1[0]->text(), Text1[1]->text(), Text1[3]->text(), Text1[4]->text(),
                    Text1[5]->text(), requested, kindValue, Text1[6]->text(), eReferralMark, id});
    }
    tx.commit();
}

// ---- templates ----

void skzuputn::saveTemplate()
{
    bool any = false;
    // Only code labels count; a template needs at least one filled slot.
    for (QLabel* l : Label2) any = any || !l->text().isEmpty();
    if (!any) {
        ui::msg(QStringLiteral("Molim najprije izaberite postupke (pretrage)!"));
        return;
    }
    const QString name = ui::inputBox(
        QStringLiteral("Molim upišite naziv predloška!\n(Naziv mora biti asocijativan kako bi vas podsjetio na "
                       "sadržaj predloška)"),
        QStringLiteral("Naziv predloška"));
    // An empty name, as from a cancelled input box, stops without saving.
    if (name.isEmpty()) return;
    try {
        db::Database pelko(pelkoFile);
        db::Transaction tx(pelko);
        // The duplicate check runs inside the same transaction as the inserts, and a duplicate
        // returns before commit.
        if (pelko.scalar(QStringLiteral("SELECT count(*) FROM PredlozakSKZ WHERE Naziv = ?"), {name}).toInt() > 0) {
            ui::msg(QStringLiteral("Naziv ") + name +
                        QStringLiteral(" je već upisan u predlošcima - izaberite neki drugi naziv!"),
                    QStringLiteral("Molim izaberite neki drugi naziv!"));
            return;
        }
        pelko.exec(QStringLiteral("INSERT INTO PredlozakSKZ (Naziv, Tekst) VALUES (?, ?)"),
                   {name, Text3->toPlainText()});
        // The new template's key links each procedure row to it.
        const qint64 key = pelko.lastInsertRowId();
        // Only filled slots are saved, in slot order, so the rising IDs keep that order for
        // loadTemplate.
        for (int i = 0; i < slotCount; ++i) {
            if (Label2[i]->text().isEmpty()) continue;
            pelko.exec(QStringLiteral("INSERT INTO PredlozakSKZ2 (IDPredlozak, Sifra, Naziv) VALUES (?, ?, ?)"),
                       {key, Label2[i]->text(), Label3[i]->text()});
        }
        tx.commit();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Predložak nije spremljen.\n\n") + e.message(), {}, ui::Icon::Warning);
        return;
    }
    ui::msg(QStringLiteral("Kreiran je novi predložak ") + name);
    requery(Data3, allTemplates);
    layoutTemplateGrid();
}

void skzuputn::loadTemplate()
{
    if (!Data3->isOpen() || !Data3->hasRow()) return;
    // Column 0 is the template key and column 2 its request text, as layoutTemplateGrid's columns
    // show.
    const db::Value key = Data3->value(0);
    const QString request = Data3->value(2).toString();
    std::vector<std::vector<db::Value>> rows;
    try {
        db::Database pelko(pelkoFile);
        rows = pelko.rows(QStringLiteral("select * from PredlozakSKZ2 where IDPredlozak = ? order by ID"), {key});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // Cleared only after a successful read, so a failed read leaves the current slots in place.
    clearSlots();
    Text3->setPlainText(request);
    // Rows fill the slots from the first one, so gaps close up: a template saved from slots 0 and
    // 2 loads into slots 0 and 1. Rows beyond slotCount are dropped.
    for (size_t i = 0; i < rows.size() && i < size_t(slotCount); ++i) {
        Label2[i]->setText(rows[i].at(2).toString());
        Label3[i]->setText(rows[i].at(3).toString());
    }
    showPage(ProceduresPage);
}

// ---- events ----

bool skzuputn::eventFilter(QObject* watched, QEvent* e)
{
    // In the diagnosis box, a printable character that changes under toUpper is inserted in upper
    // case, and the original key is swallowed. Capitals, digits and the dot pass through
    // unchanged.
    if (e->type() == QEvent::KeyPress && watched == Text1[4]) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString upper = k->text().toUpper();
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && upper != k->text()) {
            Text1[4]->insert(upper);
            return true;
        }
    }
    // A double-click clears the box or label under the mouse: Text2, a whole slot (code and name
    // together), or one criterion.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == Text2) {
            Text2->clear();
            return true;
        }
        for (int i = 0; i < slotCount; ++i) {
            if (watched == Label2[i]) {
                Label2[i]->clear();
                Label3[i]->clear();
                return true;
            }
        }
        for (QLabel* l : Label4) {
            if (watched == l) {
                l->clear();
                return true;
            }
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void installReferralWindows()
{
    // Registering the referral window also registers the findings window it opens.
    ui::registerWindow<skzuputn>(QStringLiteral("skzuputn"));
    installFindingsWindow();
}

}  // namespace referrals
