/*
 * Window that lists the Ladice rows dated after core::drawersLastDayBefore. It shows the sum of
 * unbilled items and the doctor's prosthetic amount for the month of eight days ago, and its menu
 * commands change those rows. activate refills the drawers, requeries the grid and recomputes both
 * amounts. Each command that changes data opens its own Pelko.mdb connection inside guarded, then
 * calls activate so the grid and labels show the result. Four commands first demand the
 * administrator password typed in Text1: deleting returned items, excluding, marking paid and
 * unlocking the grid. back writes a pending grid edit, relocks the grid, clears the password and
 * returns to the invoice window.
 */
#include "invoices/ladica.h"

#include "core/adminpassword.h"
#include "core/drawers/drawers.h"
#include "core/viewers/viewers.h"
#include "invoices/drawerstore.h"
#include "invoices/invoiceregister.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

namespace invoices {

namespace {

const QString pelkoFile = QStringLiteral("Pelko.mdb");

// Runs a step; a database that cannot be used is told in Croatian, naming the file.
bool guarded(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(pelkoFile, e), {}, ui::Icon::Warning);
    }
    return false;
}

// Shown word-wrapped in Label1(2), and read with fromUtf8 because it holds Croatian letters.
const char* ruleText =
    "Izmjena pravila od 01.01.2014: Kad kreirate skupni račun, kreirate ga na iznos koji piše u koloni "
    "MoguciMjesecniDTP (Info o glavarini) umanjen za iznos protetike (doktorski dio), dakle ne uvećavate ga za "
    "10-20% kao u 2013. godini (u protivnom bi vam svi DTP-i iznad limita propali jer HZZO više ne vraća višak "
    "DTP-a). Ako imate manjak iz prethodnih mjeseci (koji se može vidjeti u koloni Ladica (Info o glavarini) kao "
    "pozitivan broj - onda skupnom računu možete pridodati i taj iznos.";

}  // namespace

// The window name matches the one installDrawerWindow registers. Form and menus are built before
// sizing, and the window is centred on the available area of its screen.
ladica::ladica() : ui::Window(QStringLiteral("ladica"))
{
    setWindowTitle(QStringLiteral("Ladice - prikaz DTP-a za skupni račun"));
    buildForm();
    buildMenus();
    resize(1100, 660);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Finds the label by its indexed name. buildForm creates only Label1(1), (2), (4), (8) and (9).
QLabel* ladica::Label1(int index) const { return ctl<QLabel>(QStringLiteral("Label1"), index); }

void ladica::buildForm()
{
    auto* root = new QVBoxLayout(this);
    // The menu bar is placed in the layout here; buildMenus fills it afterwards.
    root->setMenuBar(menuBar());
    root->setContentsMargins(6, 6, 6, 6);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(pelkoFile);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    // The grid starts read-only. Only ompromtab_Click allows edits, and back takes them away
    // again.
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setAllowAddNew(false);
    root->addWidget(DBGrid1, 1);

    auto label = [this](int index, const QString& text) {
        return ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label1"), index), text);
    };
    // Label2 is indexed 1 and 2. Its labels are made selectable by mouse so the amounts can be
    // copied.
    Label2 = ui::ControlArray<QLabel>(this, QStringLiteral("Label2"), 1, 2);
    auto* amounts = new QGridLayout;
    amounts->addWidget(label(1, QStringLiteral("Ukupni iznos nenaplaćenih stavki:")), 0, 0);
    amounts->addWidget(Label2[1], 0, 1);
    amounts->addWidget(label(8, QStringLiteral("Iznos protetike za dr.")), 1, 0);
    amounts->addWidget(Label2[2], 1, 1);
    for (QLabel* l : Label2) {
        l->setMinimumWidth(120);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QLabel* pass = label(9, QStringLiteral("Admin pass."));
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    // Text1 holds the administrator password that passwordGiven checks; back clears it.
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaximumWidth(120);
    pass->setBuddy(Text1);
    amounts->addWidget(pass, 2, 0);
    amounts->addWidget(Text1, 2, 1);
    al1 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al1"), 0, 1);
    al1[0]->setText(QStringLiteral("Info o glavarini"));
    al1[1]->setText(QStringLiteral("HZZO razmjena podataka"));
    amounts->addWidget(al1[0], 3, 0);
    amounts->addWidget(al1[1], 3, 1);

    auto* texts = new QVBoxLayout;
    QLabel* info = label(4, QStringLiteral("Klikom na Info o glavarini možete saznati koliki je maksimalni iznos DTP-a "
                                           "u skupnom računu koji će HZZO platiti."));
    QLabel* rule = label(2, QString::fromUtf8(ruleText));
    for (QLabel* l : {info, rule})
        l->setWordWrap(true);
    texts->addWidget(info);
    texts->addWidget(rule);
    texts->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(amounts);
    bottom->addSpacing(20);
    bottom->addLayout(texts, 1);
    root->addLayout(bottom);

    connect(al1[0], &ui::LinkLabel::clicked, this, [this] { openCapitationInfo(); });
    connect(al1[1], &ui::LinkLabel::clicked, this, [this] { openPortal(); });
}

void ladica::buildMenus()
{
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    // Connects a menu item to a member handler through a pointer, so each item is just a name, a
    // caption and a handler.
    auto item = [this, opc](const char* name, const char* caption, void (ladica::*handler)()) {
        connect(ui::addMenuItem(opc, QString::fromLatin1(name), QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, handler] { (this->*handler)(); });
    };
    item("ucstizpos", "Učitaj stavke iz posjeta po želji korisnika", &ladica::ucstizpos_Click);
    opc->addSeparator();
    item("izbucitst", "Izbriši sve učitane stavke iz vraćenog fajla", &ladica::izbucitst_Click);
    opc->addSeparator();
    item("iskstavizrac", "Isključi stavke iz računa", &ladica::iskstavizrac_Click);
    item("oznstdasupl", "Označi stavke da su plaćene u računu", &ladica::oznstdasupl_Click);
    item("ompromtab", "Omogući promjene u tablici", &ladica::ompromtab_Click);
    opc->addSeparator();
    item("izrizndodat", "Izračunaj iznos do određenog datuma", &ladica::izrizndodat_Click);
    // Povratak is an action on the menu bar itself, not an item of the Opcije menu.
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

void ladica::onActivate() { activate(); }

void ladica::activate()
{
    // A failed fill is told; the drawers are still shown as they are.
    guarded([] { core::fillDrawers(); });
    guarded([this] {
        Data1->setRecordSource(QStringLiteral("SELECT * FROM Ladice WHERE Datum > ? ORDER BY Datum, ID"),
                               {core::drawersLastDayBefore});
        // A failed requery leaves the grid and labels as they were.
        if (!Data1->refresh())
            return;
        // The grid is attached once; later calls only requery.
        if (DBGrid1->dataControl() != Data1)
            DBGrid1->setDataControl(Data1);
        // Widths, visibility and format are applied again after every requery.
        layoutGrid();
        if (!Data1->hasRow())
            return;  // no drawer: the labels keep what they showed
        // Moves to the last row, the latest drawer by Datum, then ID.
        Data1->moveLast();
        db::Database& pelko = Data1->database();
        Label2[1]->setText(fmt::text(cutToCents(unbilledDrawerSum(pelko))));
        // Going eight days back names the previous month only in the first eight days of a month.
        // On 5 March it gives 25 February and the caption "02/...", while on 10 March it gives 2
        // March.
        const QDate lastMonth = pclock::today().addDays(-8);
        Label1(8)->setText(QStringLiteral("Iznos protetike za dr. %1/%2")
                               .arg(lastMonth.month(), 2, 10, QChar('0'))
                               .arg(lastMonth.year()));
        const double doctor = doctorProstheticAmount(pelko, lastMonth.month(), lastMonth.year());
        // Amounts below 1 show as "0", so 0.75 gives "0"; larger amounts go through fmt::round2.
        Label2[2]->setText(doctor >= 1 ? fmt::text(fmt::round2(doctor)) : QStringLiteral("0"));
    });
}

void ladica::layoutGrid()
{
    // Widths are in twips for the first eight columns. A query with fewer columns sets only those
    // it has, and a ninth column is hidden.
    const int widths[] = {600, 600, 1000, 1200, 600, 800, 800, 1200};
    for (int c = 0; c < 8 && c < DBGrid1->columnCount(); ++c) {
        DBGrid1->setColumnVisible(c, true);
        DBGrid1->setColumnWidthTwips(c, widths[c]);
    }
    if (DBGrid1->columnCount() > 8)
        DBGrid1->setColumnVisible(8, false);
    // Column 5 is shown with two decimals.
    DBGrid1->setColumnFormat(5, QStringLiteral("0.00"));
    // The key is the table's own: never typed over, also while the grid is open.
    DBGrid1->setColumnLocked(0, true);
}

bool ladica::passwordGiven()
{
    // A refusal is told here, so callers only return.
    if (core::isAdministratorPassword(Text1->text()))
        return true;
    ui::msg(QStringLiteral("Postupak se odbija jer nije upisan admin password!"));
    return false;
}

void ladica::ucstizpos_Click()
{
    if (!ui::confirm(QStringLiteral("Želite li učitati stavke iz posjeta po želji, npr. ako su vam odbili račun za "
                                    "neko razdoblje, a odbijenih stavki nema u fajlu s odbijenim stavkama!\n"
                                    "Program će zatražiti mjesec i iznos koji želite učitati - učitat će se posljednje "
                                    "stavke iz tog mjeseca (do iznosa kojeg odredite).\n\nŽelite li nastaviti?"),
                     QStringLiteral("Odabir intervala posjeta")))
        return;
    const QString month = ui::inputBox(
        QStringLiteral("Molim upišite mjesec iz kojeg želite učitati stavke (u formatu mmgggg - npr. 052013)"),
        QStringLiteral("Mjesec"));
    // The month must pass isSixDigits before the amount is asked for.
    if (!isSixDigits(month)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec, mora biti u formatu mmgggg"));
        return;
    }
    const std::optional<double> amount = fmt::parseNumber(
        ui::inputBox(QStringLiteral("Molim upišite iznos DTP-a koji želite učitati:"), QStringLiteral("Iznos DTP-a")));
    if (!amount) {
        ui::msg(QStringLiteral("Neispravno upisan iznos!"));
        return;
    }
    // The connection lives only for this step. The window is refreshed and the end is told only
    // when the load succeeded.
    if (!guarded([&] {
            db::Database pelko(pelkoFile);
            loadVisitsByChoice(pelko, month, *amount);
        }))
        return;
    activate();
    ui::msg(QStringLiteral("Postupak učitavanja je završen!"));
}

void ladica::izbucitst_Click()
{
    // The password is checked before the confirmation, so without it the question is never asked.
    if (!passwordGiven())
        return;
    if (!ui::confirm(QStringLiteral("Želite li izbrisati sve vraćene stavke koje ste učitali iz fajla s HZZO portala? "
                                    "(Naknadno ponovno možete učitati te stavke iz vraćenih fajlova)"),
                     QStringLiteral("Potvrda brisanja stavki")))
        return;
    if (!guarded([] {
            db::Database pelko(pelkoFile);
            deleteReturnedItems(pelko);
        }))
        return;
    activate();
    ui::msg(QStringLiteral("Izbrisane su sve učitane stavke iz fajlova skinutih s portala. Molim ponovno učitajte "
                           "stavke iz tih fajlova (dvoklik na naziv fajla)!"));
}

void ladica::iskstavizrac_Click()
{
    if (!passwordGiven())
        return;
    const QString mark = ui::inputBox(
        QStringLiteral("Upišite mjesec i godinu u formatu mmgggg - za koji želite isključiti stavke iz računa:"),
        QStringLiteral("Isključivanje stavki s računa"));
    if (!isSixDigits(mark)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec!"));
        return;
    }
    if (!guarded([&] {
            db::Database pelko(pelkoFile);
            excludeFromInvoice(pelko, mark);
        }))
        return;
    activate();
    ui::msg(QStringLiteral("Stavke su isključene!"));
}

void ladica::oznstdasupl_Click()
{
    if (!passwordGiven())
        return;
    // The period of this question only: a cancelled or mistyped one ends here.
    QDate from, to;
    if (!core::askPeriod(from, to))
        return;
    const QString mark = ui::inputBox(QStringLiteral("Upišite oznaku računa u formatu mmgggg"));
    // The mark is checked with isInvoiceMark, not with isSixDigits as in the other month
    // questions.
    if (!isInvoiceMark(mark)) {
        ui::msg(QStringLiteral("Neispravna oznaka računa!"));
        return;
    }
    if (!guarded([&] {
            db::Database pelko(pelkoFile);
            markPaidInPeriod(pelko, mark, from, to);
        }))
        return;
    activate();
    ui::msg(QStringLiteral("Izabrane stavke su označene oznakom ") + mark);
}

void ladica::ompromtab_Click()
{
    if (!passwordGiven())
        return;
    DBGrid1->setAllowUpdate(true);
    // Edits stay allowed until back; the grid is not requeried here.
    DBGrid1->setColumnLocked(0, true);
}

void ladica::izrizndodat_Click()
{
    const QString answer = ui::inputBox(QStringLiteral("Do kojeg datuma želite prikazati iznos nenaplaćenih stavki?"),
                                        QStringLiteral("Datum"));
    // The text must be exactly dd.mm.yy from start to end, such as "05.03.14". "5.3.14" or a
    // trailing space is refused before parseDate is tried.
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\z"));
    if (!shape.match(answer).hasMatch()) {
        ui::msg(QStringLiteral("Neispravno upisan datum, mora biti u formatu dd.mm.yy"));
        return;
    }
    const QDate day = oldtext::parseDate(answer);
    // A text of the right shape that parseDate cannot turn into a valid date gets its own message.
    if (!day.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum!"));
        return;
    }
    double sum = 0;
    // This command only reads, so it has no password check and no activate afterwards.
    if (!guarded([&] {
            db::Database pelko(pelkoFile);
            sum = unbilledUpTo(pelko, day);
        }))
        return;
    ui::msg(QStringLiteral("Ukupni iznos nenaplaćenih stavki do %1 je %2 kn")
                .arg(fmt::shortDate(day), fmt::text(fmt::round2(sum))));
}

void ladica::openCapitationInfo()
{
    // If no window is registered under that name, nothing happens. gdrp is set before the window
    // is shown.
    if (ui::Window* info = ui::windowByName(QStringLiteral("infoglav"))) {
        info->setProperty("gdrp", 5);
        info->showWindow();
    }
}

void ladica::openPortal()
{
    if (ui::Window* portal = ui::windowByName(QStringLiteral("razmjenaportal"))) {
        portal->setProperty("gdrp", 5);
        portal->showWindow();
    }
}

void ladica::back()
{
    // An edit the grid cannot write is told, and the window stays.
    if (Data1->isOpen() && !Data1->updateRecord())
        return;
    // Editing is switched off and the password cleared, so the next visit needs both again.
    DBGrid1->setAllowUpdate(false);
    Text1->clear();
    // The invoice window is shown before this one hides.
    if (ui::Window* invoices = ui::windowByName(QStringLiteral("protskuprac")))
        invoices->showWindow();
    hideWindow();
}

// Registered under the same name the constructor gives the window.
void installDrawerWindow() { ui::registerWindow<ladica>(QStringLiteral("ladica")); }

}  // namespace invoices
