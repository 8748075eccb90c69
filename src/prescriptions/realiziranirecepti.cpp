/*
 * Shows the current patient's e-prescriptions from the companion's kovradb database, each with its
 * sending state and, once accepted, the pharmacy's dispensings of it; a second window lists those
 * with a cancellation requested or confirmed. On activation realiziranirecepti fills DBGrid1
 * through Data1. Every row change, refresh-link click and timer tick reruns
 * showPrescriptionStatus, which reads the queue row and answer, colours the status labels and
 * fills Data2, DBGrid2 and the bound field box. Cancellation passes a chain of checks before
 * core::queueCancellationRequest is called, and guarded reports the first database error of each
 * activation. The two windows hand control to each other and are registered by
 * installDispensedPrescriptions.
 */
#include "prescriptions/realiziranirecepti.h"

#include "core/companion/cancellation.h"
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace prescriptions {

// Status colours: red for not sent or refused, blue while no answer has arrived, green for
// accepted.
const QColor realiziranirecepti::red(255, 0, 0);
const QColor realiziranirecepti::blue(0, 0, 192);
const QColor realiziranirecepti::green(0, 128, 0);

namespace {

// showPrescriptionStatus writes the answer code into Label1[0], and cancelPrescription compares
// that label against this string, so both depend on the same value.
const QString accepted = QStringLiteral("Accepted");
const QString notSent = QStringLiteral("Recept nije poslan");

// The drug's name from the practice's drug table; a code that left the table still
// shows, under its code.
const QString listSql = QStringLiteral(
    "SELECT DISTINCT ReceptHRV.Id, ReceptHRV.IdentifikatorRecepta, ReceptHRV.DatumVrijemePropisivanja, "
    "ReceptHRV.SifraDijagnoze, coalesce(Recepti.NazivLijeka, ReceptHRVLijekovi.SifraLijekaSupstance) AS NazivLijeka, "
    "Recepti.Oblik, ReceptHRVLijekovi.SifraLijekaSupstance, ReceptHRVLijekovi.Kolicina "
    "FROM ReceptHRV JOIN ReceptHRVLijekovi ON ReceptHRVLijekovi.IdReceptHRV = ReceptHRV.Id "
    "LEFT JOIN Pelko.Recepti ON Recepti.Sifra = ReceptHRVLijekovi.SifraLijekaSupstance "
    "WHERE ReceptHRV.IdentifikacijskiBrojPacijenta = ? "
    "ORDER BY ReceptHRV.DatumVrijemePropisivanja, ReceptHRV.Id");

// The LEFT JOIN keeps a dispensing that has no drug lines. The column order must match
// layoutDispensings' widths and the field names bound in buildForm.
const QString dispensingSql = QStringLiteral(
    "SELECT OReceptHRV.IdentifikatorRecepta, OReceptHRV.VrijemeIzdavanjaLijeka, "
    "coalesce(Recepti.NazivLijeka, OReceptHRVLijekovi.SifraLijeka) AS NazivLijeka, OReceptHRVLijekovi.SifraLijeka, "
    "OReceptHRVLijekovi.Kolicina, OReceptHRVLijekovi.NacinUpotrebe, OReceptHRV.InformacijaOIzdavanjuLijeka, "
    "OReceptHRVLijekovi.IdOReceptHRV, OReceptHRV.Napomena "
    "FROM OReceptHRV LEFT JOIN OReceptHRVLijekovi ON OReceptHRVLijekovi.IdOReceptHRV = OReceptHRV.Id "
    "LEFT JOIN Pelko.Recepti ON Recepti.Sifra = OReceptHRVLijekovi.SifraLijeka "
    "WHERE OReceptHRV.IdentifikatorRecepta = ? ORDER BY OReceptHRV.VrijemeIzdavanjaLijeka, OReceptHRV.Id");

// The e-prescription's own queue row: other messages' queue rows can carry the same
// number (their ids come from other counters).
const QString queueRowSql = QStringLiteral(
    "SELECT Exception, RequestId FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ? "
    "AND TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') ORDER BY ID LIMIT 1");

// found stays false when no queue row exists, so an empty exception alone does not tell a missing
// row from an error-free one.
struct QueueRow {
    bool found = false;
    QString exception;
    QString requestId;
};

// Returns the first matching row by ID, or found false. Database errors propagate to the caller.
QueueRow readQueueRow(db::Database& kovradb, const db::Value& prescription)
{
    QueueRow q;
    const auto rows = kovradb.rows(queueRowSql, {prescription});
    if (rows.empty()) return q;
    q.found = true;
    q.exception = rows.front()[0].toString();
    q.requestId = rows.front()[1].toString();
    return q;
}

// The visit that the prescription was written at, from its visit-report links; 0
// when none is left.
qint64 prescriptionVisit(const QString& identifier)
{
    // Without Vuru.mdb the visit is reported as 0 instead of raising an error.
    if (!QFileInfo::exists(QStringLiteral("Vuru.mdb"))) return 0;
    db::Database vuru(QStringLiteral("Vuru.mdb"));
    db::Value v = vuru.scalar(
        QStringLiteral("SELECT IdentifikatorIzvjesca FROM HZZORecepti WHERE IdentifikatorRecepta = ? LIMIT 1"),
        {identifier});
    // Falls back to the report-case table's visit id when no HZZORecepti link names the
    // prescription.
    if (v.isNull())
        v = vuru.scalar(QStringLiteral("SELECT IDPosjete FROM SlucajIzvjesca WHERE IDentIzvjesca = ? LIMIT 1"),
                        {identifier});
    // A null from both lookups gives 0.
    return v.isNull() ? 0 : v.toInt();
}

// Points a data control at kovradb.mdb with Pelko.mdb attached for the drug table;
// false when the companion's database is missing.
bool openKovradb(ui::DataControl* d)
{
    // A control that already has a database is left as it is, so Pelko is attached only once per
    // control.
    if (!d->databaseName().isEmpty()) return true;
    if (!QFileInfo::exists(core::kovraDatabaseName)) return false;
    d->setDatabaseName(core::kovraDatabaseName);
    d->database().attach(QStringLiteral("Pelko.mdb"), QStringLiteral("Pelko"));
    return true;
}

// Both windows show this when the companion's database file is absent.
const QString missingKovradb =
    QStringLiteral("Baza kovradb.mdb nije pronađena u mapi programa. Recepti poslani na Cezih ne mogu se prikazati.");

}  // namespace

realiziranirecepti::realiziranirecepti() : ui::Window(QStringLiteral("realiziranirecepti"))
{
    // The widgets must exist before the connects below, which use DBGrid1, al1 and Timer1.
    buildForm();
    // Three triggers rerun the same status read: moving in the grid, the refresh link and the
    // timer's poll. An answer that arrives while the window is open therefore shows without user
    // action.
    connect(DBGrid1, &ui::DataGrid::rowColChanged, this, [this] { guarded([this] { showPrescriptionStatus(); }); });
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { showPrescriptionStatus(); }); });
    connect(Timer1, &ui::Timer::timeout, this, [this] { guarded([this] { showPrescriptionStatus(); }); });
}

realiziranirecepti::~realiziranirecepti() = default;

void realiziranirecepti::buildForm()
{
    setWindowTitle(QStringLiteral("Pregled realiziranih recepata"));
    resize(1150, 760);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    // The timer is enabled only in onActivate and is disabled whenever this window hands off to
    // another.
    Timer1->setInterval(5000);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->setContentsMargins(6, 4, 6, 6);

    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    root->addWidget(DBGrid1, 3);

    auto* status = new QHBoxLayout;
    root->addLayout(status);
    // Index 0 is bold and holds the state. Index 1 wraps and gets stretch 3 for long error texts.
    // setStatus addresses the labels by these indices.
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label1"), i));
        QFont f = Label1[size_t(i)]->font();
        f.setBold(i == 0);
        Label1[size_t(i)]->setFont(f);
        Label1[size_t(i)]->setWordWrap(i == 1);
        status->addWidget(Label1[size_t(i)], i == 1 ? 3 : 1);
    }
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Ponovno provjeri (osvježi)"));
    status->addWidget(al1);

    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    DBGrid2->setDataControl(Data2);
    // Stays hidden until showPrescriptionStatus finds an accepted prescription.
    DBGrid2->hide();
    root->addWidget(DBGrid2, 2);

    // The current dispensing line, field by field.
    auto* box = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Informacije iz ljekarne"));
    root->addWidget(box, 2);
    auto* grid = new QGridLayout(box);
    // Captions paired with Data2 columns. The Jedinica entry has no field, so its box stays
    // unbound and empty.
    const struct {
        const char* caption;
        const char* field;  // empty: no field of the dispensing fills it
    } fields[] = {{"Datum i vrijeme izdavanja lijeka", "VrijemeIzdavanjaLijeka"},
                  {"Naziv izdatog lijeka", "NazivLijeka"},
                  {"Šifra lijeka", "SifraLijeka"},
                  {"Količina", "Kolicina"},
                  {"Način upotrebe", "NacinUpotrebe"},
                  {"Informacija o izdavanju lijeka", "InformacijaOIzdavanjuLijeka"},
                  {"Napomena", "Napomena"},
                  {"Jedinica", ""}};
    for (int i = 0; i < 8; ++i) {
        auto* caption = ui::make<QLabel>(box, ui::indexedName(QStringLiteral("Label2"), i),
                                         QString::fromUtf8(fields[i].caption));
        auto* value = ui::make<QLineEdit>(box, ui::indexedName(QStringLiteral("Text1"), i));
        value->setReadOnly(true);
        value->setFocusPolicy(Qt::NoFocus);
        // Lays out two columns of four caption/value pairs. For example, i=5 puts its caption at
        // row 2, column 1 and its value at row 3, column 1.
        grid->addWidget(caption, (i % 4) * 2, i / 4);
        grid->addWidget(value, (i % 4) * 2 + 1, i / 4);
        if (*fields[i].field) Data2->bind(value, QString::fromLatin1(fields[i].field));
    }

    QMenuBar* bar = menuBar();
    QMenu* options = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("stornrep"), QStringLiteral("Storniranje recepta")),
            &QAction::triggered, this, [this] { guarded([this] { cancelPrescription(); }); });
    connect(ui::addMenuItem(options, QStringLiteral("pregstornrec"), QStringLiteral("Pregled storniranih recepata")),
            &QAction::triggered, this, [this] { guarded([this] { openCancelledList(); }); });
    QAction* povr = bar->addAction(QStringLiteral("   Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

// Only db::Error is caught; other exceptions pass through. Once errorTold_ is set, later database
// errors are dropped silently until onActivate clears it.
void realiziranirecepti::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        // The poll runs every few seconds: a broken database is told once.
        if (errorTold_) return;
        errorTold_ = true;
        ui::msg(QStringLiteral("Greška u bazi podataka: ") + e.message(), {}, ui::Icon::Warning);
    }
}

void realiziranirecepti::onActivate()
{
    // Cleared so that each activation reports its first database error again.
    errorTold_ = false;
    guarded([this] { buildList(); });
    guarded([this] { showPrescriptionStatus(); });
    // Polling starts only after the first list and status have been shown.
    Timer1->setEnabled(true);
}

void realiziranirecepti::buildList()
{
    // Both controls need the companion database. Setting errorTold_ keeps any further database
    // message out of this activation.
    if (!openKovradb(Data1) || !openKovradb(Data2)) {
        errorTold_ = true;
        ui::msg(missingKovradb, {}, ui::Icon::Warning);
        return;
    }
    // The list is keyed by the patient's Mbo from shared state.
    Data1->setRecordSource(listSql, {core::state().patientData[core::PatientData::Mbo]});
    Data1->refresh();
    // Columns exist only after the refresh, so the layout follows it.
    layoutList();
    // The list is ordered by prescribing time ascending, so this selects the newest prescription.
    if (Data1->hasRow()) Data1->moveLast();
}

void realiziranirecepti::layoutList()
{
    // Widths in twips per listSql column. A width of 0 hides Id and identifier. Column 7, the
    // quantity, is centred.
    const int widths[] = {0, 0, 1900, 600, 3000, 2500, 1200, 700};
    for (int c = 0; c < DBGrid1->columnCount() && c < 8; ++c) {
        DBGrid1->setColumnVisible(c, widths[c] > 0);
        if (widths[c] > 0) DBGrid1->setColumnWidthTwips(c, widths[c]);
    }
    if (DBGrid1->columnCount() > 7) DBGrid1->setColumnAlignment(7, Qt::AlignCenter);
}

void realiziranirecepti::layoutDispensings()
{
    // Hides the identifier (column 0) and IdOReceptHRV (column 7). The quantity at column 4 is
    // centred.
    const int widths[] = {0, 1750, 3000, 1100, 700, 3000, 2500, 0, 2400};
    for (int c = 0; c < DBGrid2->columnCount() && c < 9; ++c) {
        DBGrid2->setColumnVisible(c, widths[c] > 0);
        if (widths[c] > 0) DBGrid2->setColumnWidthTwips(c, widths[c]);
    }
    if (DBGrid2->columnCount() > 4) DBGrid2->setColumnAlignment(4, Qt::AlignCenter);
}

// label must be 0 to 3, the indices of Label1 created in buildForm.
void realiziranirecepti::setStatus(int label, const QString& text, const QColor& colour)
{
    QLabel* l = Label1[size_t(label)];
    l->setText(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

void realiziranirecepti::showDispensings(const QString& prescription)
{
    // Skips another query for an empty identifier when an empty one is already shown. This saves a
    // query on each timer tick while an unaccepted prescription is selected.
    if (prescription.isEmpty() && shownDispensings_.isEmpty() && Data2->isOpen()) return;
    Data2->setRecordSource(dispensingSql, {prescription});
    Data2->refresh();
    shownDispensings_ = prescription;
}

void realiziranirecepti::showPrescriptionStatus()
{
    // Every call first clears the labels and hides the dispensing grid, so nothing from the
    // previous row lingers.
    for (QLabel* l : Label1) l->clear();
    DBGrid2->hide();
    if (!Data1->isOpen() || !Data1->hasRow()) {
        // Nothing of another prescription stays in the fields.
        if (Data2->isOpen()) showDispensings({});
        return;
    }
    db::Database& kovradb = Data1->database();
    // Column 0, ReceptHRV.Id, is the prescription's message identifier in the queue.
    const QueueRow queue = readQueueRow(kovradb, Data1->value(0));
    bool isAccepted = false;
    // With no queue row, or a row with an exception, the prescription shows as not sent, with the
    // exception as the second label. Otherwise the answer is looked up by RequestId.
    if (!queue.found) {
        setStatus(0, notSent, red);
    } else if (!queue.exception.isEmpty()) {
        setStatus(0, notSent, red);
        setStatus(1, queue.exception, red);
    } else {
        // An empty RequestId skips the query and counts as an unanswered message.
        const auto answer =
            queue.requestId.isEmpty()
                ? std::vector<std::vector<db::Value>>{}
                : kovradb.rows(QStringLiteral("SELECT AckTypeCode, ReasonText FROM StatusPoruka WHERE RequestId = ? "
                                                "ORDER BY ID LIMIT 1"),
                                 {queue.requestId});
        if (answer.empty()) {
            setStatus(0, QStringLiteral("Odgovor na recept još nije zaprimljen"), blue);
        } else {
            const QString code = answer.front()[0].toString();
            const QString reason = answer.front()[1].toString();
            // Green only for the exact accepted code. Any other code shows red, followed by its
            // reason when one is given.
            isAccepted = code == accepted;
            setStatus(0, code, isAccepted ? green : red);
            if (!isAccepted && !reason.isEmpty()) {
                QString text = reason;
                try {
                    // When core::errorText throws db::Error, the raw reason stays as the shown
                    // text.
                    text = core::errorText(reason);
                } catch (const db::Error&) {
                    // Without the drug list's error texts the code itself is shown.
                    if (!errorTold_) {
                        errorTold_ = true;
                        ui::msg(QStringLiteral("Baza Lista.mdb nije pronađena u mapi programa. Opisi grešaka Cezih-a "
                                               "neće se prikazivati."),
                                {}, ui::Icon::Warning);
                    }
                }
                setStatus(1, text, red);
            }
        }
    }
    // Dispensings are shown only for an accepted prescription and are selected by its identifier
    // (column 1), not its Id.
    if (isAccepted) {
        showDispensings(Data1->value(1).toString());
        layoutDispensings();
        DBGrid2->show();
    } else {
        showDispensings({});
    }
}

void realiziranirecepti::cancelPrescription()
{
    // Every refusal is a plain message and returns with nothing changed.
    auto refuse = [](const QString& text) { ui::msg(text); };
    // 1. Only a prescription the network accepted.
    if (Label1[0]->text() != accepted || !Data1->isOpen() || !Data1->hasRow()) {
        refuse(QStringLiteral("Recept se ne može stornirati jer nije ni poslan na Cezih!"));
        return;
    }
    db::Database& kovradb = Data1->database();
    const db::Value prescription = Data1->value(0);
    const QString identifier = Data1->value(1).toString();
    // 2. Dispensed by a pharmacy, whatever drug it gave.
    if (!kovradb.scalar(QStringLiteral("SELECT 1 FROM OReceptHRV WHERE IdentifikatorRecepta = ? LIMIT 1"),
                          {identifier})
             .isNull()) {
        refuse(QStringLiteral("Recept je već realiziran i ne može se stornirati!"));
        return;
    }
    // 3. The network's identifier of the sent prescription.
    QueueRow queue = readQueueRow(kovradb, prescription);
    // Without a RequestId the network's answer cannot be linked, so no request can be built.
    if (!queue.found || queue.requestId.isEmpty()) {
        refuse(QStringLiteral("Trenutno ne možete stornirati izabrani recept!"));
        return;
    }
    // 4. Cancelled already.
    if (core::cancellationConfirmed(kovradb, queue.requestId)) {
        refuse(QStringLiteral("Recept je već storniran!"));
        return;
    }
    // 5. Ten days from the prescribing day; the tenth day still counts.
    const QDate prescribed = Data1->value(2).toDateTime().date();
    if (!prescribed.isValid() || prescribed < pclock::today().addDays(-10)) {
        refuse(QStringLiteral("Istekao je vremenski rok (10 dana) za storniranje recepta!"));
        return;
    }
    // 6.
    QString shown = DBGrid1->text(Data1->position(), 2);
    if (shown.isEmpty()) shown = fmt::networkDateTime(Data1->value(2).toDateTime());
    if (!ui::confirm(QStringLiteral("Želite li stornirati recept ") + Data1->value(4).toString() + u' ' +
                         Data1->value(5).toString() + QStringLiteral(" propisan ") + shown + QStringLiteral(" ?"),
                     QStringLiteral("Potvrda storniranja recepta"), ui::Icon::Question))
        return;
    // 7. The queue row may have gone meanwhile.
    queue = readQueueRow(kovradb, prescription);
    if (!queue.found || queue.requestId.isEmpty()) {
        refuse(QStringLiteral("Recept nije moguće stornirati"));
        return;
    }
    // 8, 9. The request and the links of the prescription's own visit, for every
    // drug line; a request written meanwhile, here or elsewhere, is refused.
    core::CancelledLinks links;
    links.prescriptionId = identifier;
    // Is 0 when Vuru.mdb or the links are missing; the request is still queued.
    links.visit = prescriptionVisit(identifier);
    // Null drug codes are left out and DISTINCT collapses repeats, so each code is listed once.
    for (const auto& r :
         kovradb.rows(QStringLiteral("SELECT DISTINCT SifraLijekaSupstance FROM ReceptHRVLijekovi WHERE IdReceptHRV = ? "
                                       "AND SifraLijekaSupstance IS NOT NULL"),
                        {prescription}))
        links.drugCodes << r[0].toString();
    // Only AlreadyRequested is refused here; every other outcome ends with the sent message.
    if (core::queueCancellationRequest(core::cancelledPrescriptionType, queue.requestId, links) ==
        core::CancellationOutcome::AlreadyRequested) {
        refuse(QStringLiteral("Već ste zatražili storniranje ovog recepta!"));
        return;
    }
    // 10.
    ui::msg(QStringLiteral("Poruka za storniranje recepta je poslana!"));
}

void realiziranirecepti::openCancelledList()
{
    // Polling stops before the window is hidden, so no status query runs while it is hidden.
    Timer1->setEnabled(false);
    auto* list = ui::window<storniranirecepti>();
    list->showWindow();
    hideWindow();
}

void realiziranirecepti::back()
{
    Timer1->setEnabled(false);
    // Shows the window named recept when one exists; this window is hidden either way.
    if (ui::Window* w = ui::windowByName(QStringLiteral("recept"))) w->showWindow();
    hideWindow();
}

// Escape runs the back action and is consumed. Other keys are not handled here.
bool realiziranirecepti::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    return false;
}

bool realiziranirecepti::onCloseRequest()
{
    // The one window that its close button unloads: it is built afresh next time.
    back();
    // Comes after back, so the recept window is shown before this one is unloaded.
    ui::unload(this);
    return true;
}

// ---------------------------------------------------------------------------

storniranirecepti::storniranirecepti() : ui::Window(QStringLiteral("storniranirecepti"))
{
    setWindowTitle(QStringLiteral("Pregled storniranih recepata"));
    resize(900, 500);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    root->addWidget(DBGrid1);
    QAction* povr = menuBar()->addAction(QStringLiteral("   Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

storniranirecepti::~storniranirecepti() = default;

void storniranirecepti::onActivate()
{
    // Unlike the main window, every database error here is reported, on each activation.
    try {
        if (!openKovradb(Data1)) {
            ui::msg(missingKovradb, {}, ui::Icon::Warning);
            return;
        }
        // A prescription counts once per drug line, by its own queue row.
        Data1->setRecordSource(
            QStringLiteral(
                "SELECT DISTINCT ReceptHRV.DatumVrijemePropisivanja AS Propisan, "
                "coalesce(Recepti.NazivLijeka, ReceptHRVLijekovi.SifraLijekaSupstance) AS Lijek, Recepti.Oblik AS Oblik, "
                "CASE WHEN EXISTS (SELECT 1 FROM OStorno WHERE OStorno.IdentifikatorPoruke = q.RequestId) "
                "THEN 'Storniranje potvrđeno' ELSE 'Zatraženo storniranje' END AS Stanje, ReceptHRV.Id "
                "FROM ReceptHRV JOIN ReceptHRVLijekovi ON ReceptHRVLijekovi.IdReceptHRV = ReceptHRV.Id "
                "JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ReceptHRV.Id "
                "AND TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') ORDER BY ID LIMIT 1) "
                "LEFT JOIN Pelko.Recepti ON Recepti.Sifra = ReceptHRVLijekovi.SifraLijekaSupstance "
                "WHERE ReceptHRV.IdentifikacijskiBrojPacijenta = ? AND q.RequestId <> '' AND "
                "(EXISTS (SELECT 1 FROM Storno WHERE Storno.IdentifikatorPoruke = q.RequestId) OR "
                "EXISTS (SELECT 1 FROM OStorno WHERE OStorno.IdentifikatorPoruke = q.RequestId)) "
                "ORDER BY ReceptHRV.DatumVrijemePropisivanja, ReceptHRV.Id"),
            {core::state().patientData[core::PatientData::Mbo]});
        // The selection takes each prescription's first queue row with a non-empty RequestId. It
        // keeps only rows that have a Storno or OStorno entry, and marks the line confirmed when
        // an OStorno entry exists.
        Data1->refresh();
        // Widths in twips and headings for the four shown columns; column 4, ReceptHRV.Id, is
        // hidden.
        const int widths[] = {1900, 3500, 2500, 2200};
        const char* headings[] = {"Datum i vrijeme propisivanja", "Lijek", "Oblik", "Stanje"};
        for (int c = 0; c < 4 && c < DBGrid1->columnCount(); ++c) {
            DBGrid1->setColumnWidthTwips(c, widths[c]);
            DBGrid1->setColumnHeading(c, QString::fromUtf8(headings[c]));
        }
        if (DBGrid1->columnCount() > 4) DBGrid1->setColumnVisible(4, false);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u bazi podataka: ") + e.message(), {}, ui::Icon::Warning);
    }
}

void storniranirecepti::back()
{
    // Goes back to the dispensed-prescriptions window, whose onActivate reloads its list.
    ui::window<realiziranirecepti>()->showWindow();
    hideWindow();
}

void installDispensedPrescriptions()
{
    // Both windows are registered under the names their constructors give them.
    ui::registerWindow<realiziranirecepti>(QStringLiteral("realiziranirecepti"));
    ui::registerWindow<storniranirecepti>(QStringLiteral("storniranirecepti"));
}

}  // namespace prescriptions
