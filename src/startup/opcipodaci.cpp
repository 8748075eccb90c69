// The practice-data window: its data sources, grids, the new private procedure,
// the institution headings, the fiscal printouts and the way back.
#include "startup/opcipodaci.h"

#include "core/loaders/catalogue_loader.h"
#include "core/loaders/practicedata_loader.h"
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "startup/fiscalact.h"
#include "startup/livesettings.h"

#include <QRegularExpression>

namespace startup {

PELKO_REGISTER_WINDOW(opcipodaci);

namespace {

// The private procedures by the first letter of the code, then in the order they
// were entered. The columns are those of the table (ID, Sifra, Naziv, Cijena), so
// the rows stay editable.
const char* const privateProceduresSource = "select * from PrivatniPostupci order by left(Sifra,1), ID";

// The shared layout of the four procedure catalogue grids (0, 1, 8 and 9): the first column is
// locked, five fixed widths are set in twips, and the third column shows two decimals.
void layoutCatalogue(ui::DataGrid* g)
{
    g->setColumnLocked(0, true);
    const int widths[] = {500, 700, 700, 700, 5450};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidthTwips(c, widths[c]);
    g->setColumnFormat(2, QStringLiteral("0.00"));
}

}  // namespace

opcipodaci::opcipodaci() : ui::Window(QStringLiteral("opcipodaci"))
{
    buildForm();
    buildMenus();
    bindFields();
}

opcipodaci::~opcipodaci() = default;

// Runs f and turns a database error into a critical message, so the caller carries on after it.
// Other exceptions pass through. The caller learns of a failure only through its own state, as
// back does with its saved flag.
void opcipodaci::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

// Sources 1–4 and 6–9 each get a fixed table and are refreshed at once. Source 5 only gets its
// database here, because Form_Initialize sets its ordered query. Everything runs under one guard,
// so the first failing source also stops the later sources and the grid layout.
void opcipodaci::onLoad()
{
    const struct {
        int n;
        const char* source;
    } sources[] = {{1, "OpciDrSr"},          {2, "KonzervativaPostupci"}, {3, "ProtetikaPostupci"},
                   {4, "OpciUstanova"},      {6, "Lijekovi"},             {7, "UstanoveRacuni"},
                   {8, "PreventivaPostupci"}, {9, "DTPPostupci"}};
    guarded([&] {
        for (const auto& s : sources) {
            data(s.n)->setDatabaseName(QStringLiteral("Pelko.mdb"));
            data(s.n)->setRecordSource(QString::fromLatin1(s.source));
            data(s.n)->refresh();
        }
        data(5)->setDatabaseName(QStringLiteral("Pelko.mdb"));
        Form_Initialize();
    });
}

// Runs after the sources are refreshed, because the column indices below refer to columns the
// loaded rows provide.
void opcipodaci::Form_Initialize()
{
    data(5)->setRecordSource(QString::fromLatin1(privateProceduresSource));
    data(5)->refresh();
    for (int g : {0, 1, 8, 9})
        layoutCatalogue(grid(g));
    ui::DataGrid* priv = grid(2);
    // Column 0 of the private grid is the ID, hidden; widths go to Sifra, Naziv and Cijena.
    priv->setColumnVisible(0, false);
    const int privWidths[] = {700, 5200, 700};
    for (int c = 1; c <= 3; ++c)
        priv->setColumnWidthTwips(c, privWidths[c - 1]);
    priv->setColumnFormat(3, QStringLiteral("0.00"));
    ui::DataGrid* drugs = grid(3);
    drugs->setColumnLocked(0, true);
    const int drugWidths[] = {300, 2300, 1100, 800, 1200, 600, 340};
    for (int c = 0; c <= 6; ++c)
        drugs->setColumnWidthTwips(c, drugWidths[c]);
    drugs->setColumnFormat(5, QStringLiteral("0.00"));
    ui::DataGrid* inst = grid(4);
    // Of the institution grid's first seven columns, only column 1 stays visible.
    for (int c = 0; c <= 6; ++c)
        inst->setColumnVisible(c, false);
    inst->setColumnVisible(1, true);
    inst->setColumnWidthTwips(1, 4000);
}

void opcipodaci::unlockGrid(int index)
{
    // Once allowed, changes stay allowed until the program ends.
    grid(index)->setAllowUpdate(true);
}

void opcipodaci::enterPrivateProcedure()
{
    // Exactly five digits and nothing else: 12345 passes, while 1234 or 12a45 do not.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    const QString code = Text2[0]->text();
    if (!fiveDigits.match(code).hasMatch()) {
        ui::msg(QStringLiteral("Neispravno upisana šifra postupka, mora imati 5 brojeva, npr. 12345"), {},
                ui::Icon::Information);
        return;
    }
    const QString name = Text2[1]->text();
    if (name.trimmed().isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite naziv postupka!"), {}, ui::Icon::Information);
        return;
    }
    // A price that cannot be read as a number stops the entry before anything is written.
    const std::optional<double> price = fmt::parseNumber(Text2[2]->text());
    if (!price) {
        ui::msg(QStringLiteral("Neispravno upisana cijena, mora biti u formatu 0,00 npr. 6,25"), {},
                ui::Icon::Information);
        return;
    }
    ui::DataControl* d = data(5);
    // Stored codes carry a P before the digits, so 12345 is looked up and saved as P12345.
    const QString sifra = QStringLiteral("P") + code;
    // Edits waiting in the grid are written before the search, so a code typed
    // there counts too.
    if (!d->updateRecord())
        return;
    // Duplicates are counted in the table itself, not only among the rows the grid holds.
    if (d->database().scalar(QStringLiteral("SELECT count(*) FROM PrivatniPostupci WHERE Sifra = ?"), {sifra})
            .toInt() > 0) {
        ui::msg(QStringLiteral("Postupak ") + code + QStringLiteral(" je već upisan!"), {}, ui::Icon::Information);
        return;
    }
    if (!d->addNew())
        return;
    d->setValue(QStringLiteral("Sifra"), sifra);
    d->setValue(QStringLiteral("Naziv"), name);
    d->setValue(QStringLiteral("Cijena"), *price);
    // A failed write drops the half-made row, so the source does not keep a blank new record.
    if (!d->updateRecord()) {
        d->cancelChanges();
        return;
    }
    ui::msg(QStringLiteral("Postupak je uspješno upisan!"), {}, ui::Icon::Information);
    // The boxes are cleared only after success; on any refusal above, the typed values stay for
    // correction.
    for (QLineEdit* box : Text2)
        box->clear();
}

void opcipodaci::addInstitution()
{
    ui::DataControl* d = data(7);
    if (!d->addNew())
        return;
    // An empty heading is a row too: written at once, so the user types into it.
    d->setValue(QStringLiteral("KratkiNaziv"), QString());
    if (!d->updateRecord()) {
        d->cancelChanges();
        return;
    }
    ui::msg(QStringLiteral("Kreirana je nova ustanova. Molim upišite podatke nove ustanove u gornjim poljima "
                           "(možete upisati do 5 redova naslova ustanove)!"),
            {}, ui::Icon::Information);
}

void opcipodaci::deleteInstitution()
{
    ui::DataControl* d = data(7);
    // Nothing happens when there are no rows or no current row.
    if (d->rowCount() == 0 || !d->hasRow())
        return;
    // At least one institution must remain in the list.
    if (d->rowCount() == 1) {
        ui::msg(QStringLiteral("Ne možete izbrisati posljednju ustanovu - mora biti upisana barem jedna ustanova!"), {},
                ui::Icon::Information);
        return;
    }
    if (!ui::confirm(QStringLiteral("Želite li iz popisa izbrisati ustanovu ") + Text3[0]->text() + QStringLiteral("?"),
                     QStringLiteral("Potvrda brisanja ustanove"), ui::Icon::Question))
        return;
    // After a delete the last row becomes current, provided any rows remain.
    if (d->deleteCurrent() && d->rowCount() > 0)
        d->moveLast();
}

void opcipodaci::printBusinessPremisesAct()
{
    const core::PracticeData& pd = core::state().practiceData;
    print::HandOver& h = print::handOver();

    std::optional<FiscalOffice> office;
    // When the fiscal database is missing, the act prints without a word. When it is unreadable,
    // the user is told why and the act still prints without it.
    const FiscalOfficeRead read = readFiscalOffice();
    if (read.status == FiscalOfficeRead::Status::Read)
        office = read.office;
    else if (read.status == FiscalOfficeRead::Status::Unreadable)
        ui::msg(QStringLiteral("Podaci programa Kasnor se ne mogu pročitati (") + read.problem +
                    QStringLiteral("). Akt se ispisuje bez njih."),
                {}, ui::Icon::Information);
    fillBusinessPremisesAct(h.printValues, pd, office);
    h.printDocumentName = QStringLiteral("AktFisk");
    h.printOrientation = 1;
    print::PrintStatus status = print::printLayoutDocument();
    // The document is ended and handed back whether printing succeeded or not, before the status
    // is looked at.
    print::endDocumentAndReturn();
    if (!status) {
        ui::msg(status.message, {}, ui::Icon::Warning);
        return;
    }

    // The decision is offered only after the act has printed; a failed act returns above.
    if (!ui::confirm(QStringLiteral("Želite li isprintati i Odluku o visini blagajničkog maksimuma i blagajničkog "
                                    "minimuma?"),
                     QStringLiteral("Blagajnički maksimum i minimum"), ui::Icon::Question))
        return;
    // The boxes start with the usual amounts; whatever the user leaves there, empty text included,
    // is printed as typed.
    const QString maximum = ui::inputBox(QStringLiteral("Visina blagajničkog makismuma"),
                                         QStringLiteral("Blagajnički maksimum"), QStringLiteral("10.000,00 kn"));
    const QString minimum = ui::inputBox(QStringLiteral("Visina blagajničkog minimuma"),
                                         QStringLiteral("Blagajnički minimum"), QStringLiteral("200,00 kn"));
    fillCashLimitsDecision(h.printValues, pd, maximum, minimum);
    h.printDocumentName = QStringLiteral("AktFiskBlagMaxMin");
    h.printOrientation = 1;
    status = print::printLayoutDocument();
    print::endDocumentAndReturn();
    if (!status)
        ui::msg(status.message, {}, ui::Icon::Warning);
}

bool opcipodaci::saveAll()
{
    // Every data source, the grids' included: an edit that cannot be written keeps
    // the window open (the user was told why).
    for (auto& [n, d] : data_)
        if (d->isOpen() && !d->updateRecord())
            return false;
    return true;
}

void opcipodaci::back()
{
    bool saved = false;
    // A database error thrown while saving leaves saved false, so the window also stays open then.
    guarded([&] { saved = saveAll(); });
    if (!saved)
        return;
    // The reload makes the procedure buttons and practice data elsewhere reflect the saved rows. A
    // reload error is reported but does not stop the window from being left.
    guarded([] {
        core::loadProcedureButtons();
        core::loadPracticeData();
    });
    if (settingsHooks().institutionsChanged)
        settingsHooks().institutionsChanged();
    // The reception window is shown only when one by that name exists; this window is hidden
    // either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem")))
        main->showWindow();
    hideWindow();
}

// One set of hooks for the process, created on first use.
SettingsHooks& settingsHooks()
{
    static SettingsHooks h;
    return h;
}

// ---- live reads ----

namespace {
QString practiceBox(int index)
{
    // Loads the practice-data window hidden when it is not loaded yet, so the box shows the stored
    // row. Its typed text is returned as is, without trimming.
    return ui::window<opcipodaci>()->ctl<QLineEdit>(QStringLiteral("Text1"), index)->text();
}
}  // namespace

QString invoiceActivityName() { return practiceBox(22); }
QString practiceTelephone() { return practiceBox(23); }
QString premisesMark() { return practiceBox(24); }
QString cashRegisterMark() { return practiceBox(25); }

}  // namespace startup
