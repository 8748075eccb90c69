/*
 * Runs the co-payment window: it lays out an eleven-box entry, seven insurer buttons, a
 * corrections frame and a grid bound to Data1, and adds an options menu. onLoad sets the grid's
 * columns once and chooses the register's record source; each onActivate refreshes the register,
 * stands on its last row and refills the entry from the main window's current visit and the
 * patient's Popis row. upisiSudjelovanje checks the entry, appends one register row and goes back.
 * The finds turn the month box into a half-open date range. Every successful way out ends in
 * showMainWindow.
 */
#include "insurance/sudjelpac.h"

#include "core/companion/kovrareceive.h"
#include "core/state/sharedstate.h"
#include "insurance/copaymententry.h"
#include "insurance/copaymentvisit.h"
#include "insurance/supplementaryinsurers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtext.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace insurance {

namespace {

// The fallback source: every row, sorted by ID. It is used when the table's key is not a single
// INTEGER column named ID, or when the schema cannot be read.
const QString tableSource = QStringLiteral("select * from SudjelovanjePacijenata order by ID");

// The register in the order of its numbers. Where the number is the row's own key,
// as the table is declared, the table's own order is that order: the rows are then
// stepped through by key instead of every key being read and sorted at each opening.
QString registerSource(db::Database& d)
{
    const db::Value keys = d.scalar(QStringLiteral(
        "SELECT count(*) FROM pragma_table_info('SudjelovanjePacijenata') WHERE pk > 0"));
    // Gives Null unless the first key column is named ID and typed INTEGER, compared
    // case-insensitively.
    const db::Value idKey = d.scalar(QStringLiteral(
        "SELECT 1 FROM pragma_table_info('SudjelovanjePacijenata') "
        "WHERE pk = 1 AND upper(name) = 'ID' AND upper(type) = 'INTEGER'"));
    // For example, a two-column key (keys = 2) or an ID declared TEXT (idKey Null) both fall back
    // to the sorted select.
    return keys.toInt() == 1 && !idKey.isNull() ? QStringLiteral("SudjelovanjePacijenata") : tableSource;
}

const QString noNumberText = QStringLiteral(
    "Molim u polje MB upišite matični broj ili broj osigurane osobe ili JMBG pacijenta - ili upišite broj "
    "konvencije u polju Br. konvenc.!");
const QString badNumberText = QStringLiteral("Neispravno upisan MB pacijenta");
const QString badAmountText = QStringLiteral("Neispravno upisan iznos!");
const QString notFoundText = QStringLiteral("Podatak nije pronađen");

// A Null reads as empty text, so callers can test isEmpty without a separate null check.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The patient's number for the entry, from the register's MBO, insured-person
// number and JMBG: the MBO when it has 9 digits, else the insured-person number,
// else (when that is empty) the JMBG; a number of another shape gives nothing.
QString patientNumber(const db::Value& mb, const db::Value& jmbg, const db::Value& insured)
{
    // The MBO is kept only when it has exactly 9 digits; for example, an 8-digit MBO gives way to
    // the insured-person number.
    db::Value taken = mb;
    if (mb.isNull() || !isDigits(mb.toString(), 9)) taken = insured;
    // The JMBG is reached only when the chosen value is Null or empty. A non-empty insured-person
    // number of the wrong shape is kept and then rejected below, with no fall-through to the JMBG.
    if (taken.isNull() || taken.toString().isEmpty()) taken = jmbg;
    const QString s = textOf(taken);
    // Only 9, 11 or 13 digits pass. Example: MBO "12345678" is rejected, the insured-person number
    // is empty, and a 13-digit JMBG is returned; a 12-digit JMBG would give empty text.
    return isDigits(s, 9) || isDigits(s, 11) || isDigits(s, 13) ? s : QString();
}

// The old IsNumeric on a short piece of typed text.
bool isNumeric(const QString& s) { return fmt::parseNumber(s).has_value(); }

// The old Val of a text: the number its leading digits make.
qint64 valueOf(const QString& s) { return db::Value(s).toInt(); }

}  // namespace

// The window's name is the same one installCoPaymentWindow registers, which is how the main window
// finds it.
sudjelpac::sudjelpac() : ui::Window(QStringLiteral("sudjelpac"))
{
    setWindowTitle(QStringLiteral("Sudjelovanje pacijenata"));
    resize(1060, 700);
    buildForm();
    buildMenus();
}

void sudjelpac::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());

    // The entry.
    auto* entry = new QGridLayout;
    root->addLayout(entry);
    // Indexes 0 through 10 give eleven boxes; the boxes table below and fillEntry use all of them.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 10);
    struct Box {
        int index;
        const char* caption;
        const char* tip;
    };
    const Box boxes[] = {
        {0, "Prezime", nullptr},
        {1, "Ime", nullptr},
        {2, "MB", "MB ili JMBG ili Br. osig. osobe"},
        {3, "Br. konvenc.", "Broj bolesničkog lista ili europske kartice"},
        {4, "Šifra DZO",
         "Šifra dopunskog osiguravatelja (HZZO=03580261, Croatia=01808435, UNIQA=01446452, Triglav=00253359)"},
        {5, "Br. isk. DO", nullptr},
        {6, "Iznos", nullptr},
        {7, "Postupak", nullptr},
        {8, "Datum", nullptr},
        {9, "Aut. kod:", nullptr},
        {10, "OIB:", nullptr},
    };
    // Two rows: the patient and the insurer, then the amount, the visit and the codes.
    for (const Box& b : boxes) {
        QLineEdit* box = Text1[b.index];
        auto* caption = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label1"), b.index),
                                         QString::fromUtf8(b.caption));
        caption->setBuddy(box);
        if (b.tip) box->setToolTip(QString::fromUtf8(b.tip));
        // Boxes 0–5 take row 0 for captions and row 1 for boxes; boxes 6–10 take rows 2 and 3. For
        // example, index 8 (Datum) puts its caption at (2,2) and its box at (3,2).
        const int row = b.index < 6 ? 0 : 2;
        const int column = b.index < 6 ? b.index : b.index - 6;
        entry->addWidget(caption, row, column);
        entry->addWidget(box, row + 1, column);
    }
    Text1[0]->setMinimumWidth(ui::twipsToPixels(2000));
    Text1[1]->setMinimumWidth(ui::twipsToPixels(1600));
    // Reformats the date box as it is typed. setText fires textChanged again, and the inequality
    // test ends that re-entry once the text no longer changes.
    connect(Text1[8], &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString dated = fmt::withDatePoints(t);
        if (dated != t) Text1[8]->setText(dated);
    });

    // Label2 and Label4 hold ids and stay hidden. Label2 receives the visit's patient id in
    // fillEntry, and upisiSudjelovanje reads it back as IDPac.
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    Label2->hide();
    Label4 = ui::make<QLabel>(this, QStringLiteral("Label4"));
    Label4->hide();
    Check1 = ui::make<QCheckBox>(this, QStringLiteral("Check1"));
    // Check1 starts disabled; back also clears it.
    Check1->setEnabled(false);
    entry->addWidget(Check1, 3, 5);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("UPIŠI SUDJELOVANJE"));
    // The store button spans columns 3–5 of row 4, below the second row of boxes.
    entry->addWidget(Command1, 4, 3, 1, 3);
    connect(Command1, &QPushButton::clicked, this, &sudjelpac::upisiSudjelovanje);

    // The supplementary insurers.
    auto* insurers = new QHBoxLayout;
    root->addLayout(insurers);
    insurers->addWidget(ui::make<QLabel>(this, QStringLiteral("Label1(11)"),
                                         QStringLiteral("Provjera police za vanjske osiguravatelje")));
    // Seven buttons, indexes 0–6, each captioned from insurerOfButton. provjeraPolice receives the
    // index of the button that was clicked.
    Command3 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command3"), 0, 6);
    for (int i = 0; i <= 6; ++i) {
        Command3[i]->setText(insurerOfButton(i)->caption);
        insurers->addWidget(Command3[i]);
    }
    Command3.connectAll(&QPushButton::clicked, this, [this](int index, bool) { provjeraPolice(index); });
    Command4 = ui::make<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Autorizacija"));
    // Authorization starts disabled; back disables it again.
    Command4->setEnabled(false);
    connect(Command4, &QPushButton::clicked, this, &sudjelpac::autorizacija);
    insurers->addWidget(Command4);
    insurers->addStretch(1);
    Label3 = ui::make<QLabel>(this, QStringLiteral("Label3"));
    // The insurers' status line is drawn in blue through its palette.
    QPalette blue = Label3->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label3->setPalette(blue);
    root->addWidget(Label3);

    // Corrections.
    auto* lower = new QHBoxLayout;
    root->addLayout(lower);
    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("ISPRAVCI"));
    auto* frame = new QGridLayout(Frame1);
    // Text2[0] is the month/year box the finds read, and Text2[1] is the record number for
    // pronadjiSlog.
    Text2 = ui::ControlArray<QLineEdit>(Frame1, QStringLiteral("Text2"), 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("Mj./god."), Frame1), 0, 0);
    frame->addWidget(Text2[0], 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("Slog br."), Frame1), 1, 0);
    frame->addWidget(Text2[1], 1, 1);
    Command2 = ui::make<QPushButton>(Frame1, QStringLiteral("Command2"), QStringLiteral("Pronađi br. sloga"));
    frame->addWidget(Command2, 2, 0, 1, 2);
    // The index of the clicked link tells pronadjiPogresan what to search: 0 searches MB, 1
    // searches BrojIskDopOs.
    k2 = ui::ControlArray<ui::LinkLabel>(Frame1, QStringLiteral("k2"), 0, 1);
    k2[0]->setText(QStringLiteral("Pronađi MB"));
    k2[1]->setText(QStringLiteral("Pronađi br. dop. os."));
    frame->addWidget(k2[0], 3, 0, 1, 2);
    frame->addWidget(k2[1], 4, 0, 1, 2);
    lower->addWidget(Frame1);
    connect(Command2, &QPushButton::clicked, this, &sudjelpac::pronadjiSlog);
    k2.connectAll(&ui::LinkLabel::clicked, this, [this](int index) { pronadjiPogresan(index); });

    auto* links = new QVBoxLayout;
    KELink = ui::make<ui::LinkLabel>(this, QStringLiteral("KELink"));
    KELink->setText(QStringLiteral("Brisanje sudjelovanja"));
    KELink2 = ui::make<ui::LinkLabel>(this, QStringLiteral("KELink2"));
    KELink2->setText(QStringLiteral("Pomoć"));
    links->addWidget(KELink);
    links->addWidget(KELink2);
    links->addStretch(1);
    lower->addLayout(links);
    lower->addStretch(1);
    connect(KELink, &ui::LinkLabel::clicked, this, &sudjelpac::brisanje);
    connect(KELink2, &ui::LinkLabel::clicked, this, &sudjelpac::pomoc);

    // Data1 has no database or source yet; onLoad supplies both before the grid is bound to it.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"));
    Timer3 = new ui::Timer(this, QStringLiteral("Timer3"));
    // All three timers poll every 7 seconds and start stopped. back stops Timer1 and Timer2.
    for (ui::Timer* t : {Timer1, Timer2, Timer3}) {
        t->setInterval(7000);
        t->setEnabled(false);
    }
    connect(Timer1, &ui::Timer::timeout, this, &sudjelpac::provjerapolice);
    connect(Timer2, &ui::Timer::timeout, this, &sudjelpac::provjerautoriz);
    connect(Timer3, &ui::Timer::timeout, this, &sudjelpac::provjerastorno);
}

void sudjelpac::buildMenus()
{
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    // items and handlers are parallel arrays: a null name becomes a separator. The loop is bounded
    // by handlers.size(), so both must keep the same length, nine.
    const char* items[][2] = {{"przakont", "Pregled sudjelovanja za kontrolore"},
                              {"prsudpodan", "Pregled sudjelovanja po danu"},
                              {"prsudpomj", "Pregled sudjelovanja po mjesecu"},
                              {nullptr, nullptr},
                              {"krerek", "Upload sudjelovanja na HZZO portal"},
                              {nullptr, nullptr},
                              {"krfisprs", "Kreiranja fajla s ispravlj. sudj."},
                              {nullptr, nullptr},
                              {"stornaut", "Storniranje autorizacije"}};
    const std::vector<void (sudjelpac::*)()> handlers{&sudjelpac::przakont, &sudjelpac::prsudpodan,
                                                    &sudjelpac::prsudpomj, nullptr, &sudjelpac::krerek, nullptr,
                                                    &sudjelpac::krfisprs, nullptr, &sudjelpac::stornaut};
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (!items[i][0]) {
            options->addSeparator();
            continue;
        }
        QAction* a = ui::addMenuItem(options, QLatin1String(items[i][0]), QString::fromUtf8(items[i][1]));
        connect(a, &QAction::triggered, this, handlers[i]);
    }
    // Povratak is a top-level action on the menu bar rather than a menu item.
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &sudjelpac::back);
}

void sudjelpac::onLoad()
{
    // The grid's layout, set once. The key and date columns are wide enough for a
    // six-digit key and a date with a four-digit year.
    const int widths[] = {800, 600, 1150, 2200, 2100, 1300, 1400, 1000, 1800, 800, 800, 900};
    // Twelve widths in twips, one per grid column in source order.
    for (int c = 0; c < 12; ++c) DBGrid1->setColumnWidthTwips(c, widths[c]);
    DBGrid1->setColumnAlignment(0, Qt::AlignHCenter);
    DBGrid1->setColumnFormat(9, QStringLiteral("0.00"));
    DBGrid1->setColumnFormat(10, QStringLiteral("0.00"));
    DBGrid1->setColumnLocked(0, true);
    DBGrid1->setColumnLocked(1, true);
    // The grid allows editing in place, apart from the locked columns 0 and 1.
    DBGrid1->setAllowUpdate(true);

    // The month box proposes the month of 25 days ago: up to the 25th the month
    // before is still being corrected.
    Text2[0]->setText(fmt::formatDate(pclock::today().addDays(-25), u"MM/yyyy"));

    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    QString source = tableSource;
    // If the schema query throws, source stays the sorted select; the failure then shows when the
    // data control opens.
    try {
        source = registerSource(Data1->database());
    } catch (const db::Error&) {
        // The opening reports what cannot be read.
    }
    Data1->setRecordSource(source);
    DBGrid1->setDataControl(Data1);
}

void sudjelpac::onActivate()
{
    // The register as it stands now (other workstations add rows too), on its last row.
    try {
        // moveLast runs only after a successful refresh on a non-empty register, so an empty
        // register leaves no current row.
        if (Data1->refresh() && Data1->hasRow()) Data1->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    // The entry is refilled even when the refresh failed.
    fillEntry();
}

void sudjelpac::fillEntry()
{
    // Clearing all eleven boxes first keeps a previous patient's values from surviving when no
    // Popis row is found.
    for (QLineEdit* box : Text1) box->clear();
    const CoPaymentVisit visit = currentCoPaymentVisit();
    Label2->setText(visit.patientId);
    Text1[0]->setText(visit.surname);
    Text1[1]->setText(visit.firstName);
    const QString oib = core::state().patientData.oib();
    // The OIB is taken only with exactly 11 digits; other shapes leave box 10 empty.
    if (isDigits(oib, 11)) Text1[10]->setText(oib);

    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const auto rows = pelko.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"), {valueOf(Label2->text())});
        if (!rows.empty()) {
            const std::vector<db::Value>& r = rows.front();
            // A row shorter than the index asked for reads as Null instead of going out of range.
            auto field = [&r](size_t i) { return i < r.size() ? r[i] : db::Value(); };
            Text1[2]->setText(patientNumber(field(5), field(6), field(7)));
            // The convention number is filled only when no usable patient number was found.
            if (Text1[2]->text().isEmpty() && !field(29).isNull()) Text1[3]->setText(field(29).toString());
            const QDate validTo = field(27).toDate();
            // The supplementary card and insurer are filled only when the flag is set and the
            // valid-to date is today or later. For example, a valid-to date of yesterday leaves
            // boxes 4 and 5 empty.
            if (field(25).toBool() && validTo.isValid() && pclock::today() <= validTo) {
                const QString card = textOf(field(26));
                Text1[5]->setText(card);
                Text1[4]->setText(insurerByRegisterCard(card));
            }
            // The default amount of 10 is set only when the patient's row was found.
            Text1[6]->setText(QStringLiteral("10"));
            // The first non-empty procedure code of the visit is taken; later codes are ignored.
            for (const QString& code : visit.procedureCodes) {
                if (!code.isEmpty()) {
                    Text1[7]->setText(code);
                    break;
                }
            }
        }
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    // The visit's date is used when it has a date shape; otherwise today's date in the visit
    // format.
    Text1[8]->setText(isDateShape(visit.date) ? visit.date : fmt::visitDate(pclock::today()));
}

void sudjelpac::upisiSudjelovanje()
{
    // Checks run in this order: a number or convention, a valid date, the number's length, the
    // amount, then the authorization question. The first failure shows its message and stores
    // nothing.
    const QString number = Text1[2]->text();
    const QString convention = Text1[3]->text();
    if (number.isEmpty() && convention.isEmpty()) {
        ui::msg(noNumberText);
        return;
    }
    const QDate day = entryDate(Text1[8]->text());
    if (!day.isValid()) {
        ui::msg(badEntryDateText);
        return;
    }
    // With a convention number, the MB length is not checked. Without one, a 10-digit MB is
    // refused.
    if (convention.isEmpty() && number.size() != 13 && number.size() != 11 && number.size() != 9) {
        ui::msg(badNumberText);
        return;
    }
    const std::optional<double> amount = fmt::parseNumber(Text1[6]->text());
    if (!amount) {
        ui::msg(badAmountText);
        return;
    }
    // A card number longer than 8 characters with no authorization code asks for confirmation;
    // declining returns without storing.
    if (Text1[9]->text().isEmpty() && Text1[5]->text().size() > 8 &&
        !ui::confirm(QStringLiteral("Dopunsko Croatie i Unique je potrebno autorizirati!\n"
                                    "Želite li ipak upisati sudjelovanje bez autorizacije?"),
                     QStringLiteral("Autroizacija dopunskog")))
        return;

    // A card number longer than 7 characters replaces the insurer code with the one derived from
    // the card, when one is found; otherwise the typed code stays.
    if (Text1[5]->text().size() > 7)
        if (const std::optional<QString> code = insurerByEntryCard(Text1[5]->text())) Text1[4]->setText(*code);
    try {
        // Opens the register if needed; a failed open stores nothing and keeps the window.
        if (!Data1->isOpen() && !Data1->refresh()) return;
        if (!Data1->addNew()) return;
        Data1->setValue(QStringLiteral("IDPac"), valueOf(Label2->text()));
        Data1->setValue(QStringLiteral("Datum"), db::Value(day));
        Data1->setValue(QStringLiteral("Prezime"), Text1[0]->text());
        const char* columns[] = {"Ime", "MB", "BrojKonvencije", "SifraDZO", "BrojIskDopOs"};
        // Boxes 1–5 map in order to Ime, MB, BrojKonvencije, SifraDZO and BrojIskDopOs.
        for (int i = 0; i < 5; ++i) Data1->setValue(QLatin1String(columns[i]), Text1[i + 1]->text());
        // The amount goes to Iznos when there is no supplementary card number, and to DopOs when
        // there is one.
        Data1->setValue(Text1[5]->text().isEmpty() ? QStringLiteral("Iznos") : QStringLiteral("DopOs"), *amount);
        Data1->setValue(QStringLiteral("Postupak"), Text1[7]->text());
        Data1->setValue(QStringLiteral("OIB"), Text1[10]->text());
        // The authorization code is stored only when it is longer than 2 characters.
        if (Text1[9]->text().size() > 2) Data1->setValue(QStringLiteral("Autorizacija"), Text1[9]->text());
        // A refused write cancels the new row, so the data control does not stay in add mode; the
        // window stays open.
        if (!Data1->updateRecord()) {
            Data1->cancelChanges();
            return;
        }
    } catch (const db::Error& e) {
        // The thrown case also cancels the pending row before reporting.
        Data1->cancelChanges();
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // Only a stored row returns to the main window.
    showMainWindow();
}

std::optional<sudjelpac::Month> sudjelpac::typedMonth() const
{
    const QString t = Text2[0]->text();
    // Example: "03/2024" gives first "03" and last "24", so Month{3, 24}; a four-digit year is
    // read only by its last two digits.
    const QString first = t.left(2), last = t.right(2);
    if (!isNumeric(first) || !isNumeric(last)) return std::nullopt;
    return Month{int(valueOf(first)), int(valueOf(last))};
}

QString sudjelpac::monthCriterion() { return QStringLiteral("Datum >= ? AND Datum < ?"); }

db::Params sudjelpac::monthParams(const Month& m)
{
    // The two-digit year is widened to a full year by oldtext::fullYear before the date is built.
    const int year = oldtext::fullYear(m.year2);
    const QDate first(year, m.month, 1);
    if (!first.isValid()) return {QString(), QString()};  // matches nothing
    // A half-open range: for March 2024 it is "2024-03-01" up to, but not including, "2024-04-01".
    return {fmt::isoDate(first), fmt::isoDate(first.addMonths(1))};
}

db::Value sudjelpac::monthFirstNumber(const Month& m)
{
    const db::Params range = monthParams(m);
    const QDate from = QDate::fromString(range[0].toString(), Qt::ISODate);
    const QDate to = QDate::fromString(range[1].toString(), Qt::ISODate);
    // An invalid range, such as month 13, falls back to a single min query with empty values.
    if (!from.isValid() || !to.isValid())
        return Data1->database().scalar(
            QStringLiteral("SELECT min(ID) FROM SudjelovanjePacijenata WHERE ") + monthCriterion(), range);
    // Day by day: the rows of a plain date are one step of the date index each, and
    // only dates written with more after them (a time) are read one by one; the
    // month's rows are not read in turn.
    db::StatementCache& cache = Data1->statements();
    std::optional<qint64> lowest;
    // Keeps the smallest ID seen across all queries; reset frees the cached statement for the next
    // day's binding.
    const auto take = [&](db::Statement& st) {
        if (st.step() && !st.column(0).isNull()) {
            const qint64 id = st.column(0).toInt();
            if (!lowest || id < *lowest) lowest = id;
        }
        st.reset();
    };
    // One pass per day: a 31-day month runs 62 queries, each answered by an index step.
    for (QDate day = from; day < to; day = day.addDays(1)) {
        const QString date = fmt::isoDate(day);
        db::Statement& plain = cache.get(QStringLiteral("SELECT min(ID) FROM SudjelovanjePacijenata WHERE Datum = ?"));
        plain.bindAll({date});
        take(plain);
        db::Statement& longer =
            cache.get(QStringLiteral("SELECT min(ID) FROM SudjelovanjePacijenata WHERE Datum > ? AND Datum < ?"));
        // Catches dates stored with a time after them: their text sorts above the bare date and
        // below the next day's.
        longer.bindAll({date, fmt::isoDate(day.addDays(1))});
        take(longer);
    }
    // Null when no day of the month has a row.
    return lowest ? db::Value(*lowest) : db::Value();
}

void sudjelpac::pronadjiSlog()
{
    const std::optional<Month> month = typedMonth();
    if (!month) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec/godina (mora biti u formatu 00/0000)"));
        return;
    }
    if (!isNumeric(Text2[1]->text())) {
        ui::msg(QStringLiteral("Neispravno upisan broj sloga!"));
        return;
    }
    // The number is read after trimming; valueOf takes its leading digits.
    const qint64 record = valueOf(Text2[1]->text().trimmed());
    try {
        if (!Data1->isOpen() && !Data1->refresh()) return;
        // With no current row and no rows at all there is nothing to move through.
        if (!Data1->hasRow() && Data1->rowCount() == 0) return;
        // The row stood on is kept by its key: nothing is counted to find the record.
        const std::optional<db::Bookmark> before =
            Data1->hasRow() ? std::optional<db::Bookmark>(Data1->recordset().bookmark()) : std::nullopt;
        // The month's first row in the register's order is its lowest number, read
        // through the index on the date (a find in the register's order would read
        // every row before the month).
        const db::Value first = monthFirstNumber(*month);
        // A failed find for the month's first number, for example because the month is empty,
        // moves to the last row only when the data control reports no match.
        if (!Data1->findFirst(QStringLiteral("ID = ?"), {first})) {
            if (Data1->noMatch()) Data1->moveLast();
            return;
        }
        // Record 1 is the month's first row; a number past the register's end leaves
        // the grid where it stood.
        if (record > 1) {
            // Record n moves n−1 rows past the month's first row; for example, record 5 moves 4. A
            // count beyond int, or a row that does not exist, restores the earlier bookmark.
            if (record - 1 > std::numeric_limits<int>::max() || !Data1->hasRowAt(int(record - 1))) {
                if (before) Data1->setBookmark(*before);
                return;
            }
            Data1->move(int(record - 1));
        } else if (record < 1) {
            // Record 0 or below moves backwards, clamped at minus the row count; for example,
            // record 0 moves one row back.
            Data1->move(int(qMax<qint64>(record - 1, -qint64(Data1->rowCount()))));
        }
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void sudjelpac::pronadjiPogresan(int index)
{
    const QString monthText = Text2[0]->text();
    const QString answer =
        index == 0
            ? ui::inputBox(QStringLiteral("Želite li pronaći MB ili br. osig. osobe ili JMBG u ") + monthText +
                               QStringLiteral(" mjesecu, molim upišite MB, ili br. osig. osobe ili JMBG s liste "
                                              "pogrešaka i kliknite na OK"),
                           QStringLiteral("Pronalaženje pogrešnog MB ili br. osig. os. ili JMBG-a"))
            : ui::inputBox(QStringLiteral("Želite li pronaći broj dopunskog osig. u ") + monthText +
                               QStringLiteral(" mjesecu, molim upišite br. dop. osig s liste pogrešaka i kliknite "
                                              "na OK"),
                           QStringLiteral("Pronalaženje pogrešnog broja dopunskog osiguranja"));
    // An empty answer, including a cancelled box, does nothing.
    if (answer.isEmpty()) return;
    try {
        if (!Data1->isOpen() && !Data1->refresh()) return;
        const std::optional<Month> month = typedMonth();
        bool found = false;
        if (month) {
            // The answer is appended after the two month values, matching the third placeholder of
            // the extended criterion.
            db::Params params = monthParams(*month);
            params.push_back(answer);
            // findLast stands on the month's last matching row.
            found = Data1->findLast(monthCriterion() + (index == 0 ? QStringLiteral(" AND MB = ?")
                                                                   : QStringLiteral(" AND BrojIskDopOs = ?")),
                                    params);
        }
        // An unreadable month counts as not found: the grid moves to the last row, if there is
        // one, and the message is shown.
        if (!found) {
            if (Data1->hasRow() || Data1->rowCount() > 0) Data1->moveLast();
            ui::msg(notFoundText);
        }
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void sudjelpac::brisanje()
{
    // Deletion needs an open register with a current row.
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    auto shown = [this](const char* field) {
        const int i = Data1->fieldIndex(QLatin1String(field));
        // Values are formatted by field type, as the grid would show them, for the confirmation
        // question.
        return ui::displayText(Data1->value(i), Data1->fieldType(i));
    };
    const QString question = QStringLiteral("Želite li izbrisati sudjelovanje za pacijenta ") + shown("Ime") + u' ' +
                             shown("Prezime") + QStringLiteral(" od ") + shown("Datum") + u'?';
    if (!ui::confirm(question, QStringLiteral("Potvrda brisanja sudjelovanja"))) return;
    try {
        // After a delete, the grid moves to the last row if any rows remain.
        if (Data1->deleteCurrent() && Data1->rowCount() > 0) Data1->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void sudjelpac::pomoc()
{
    // The help file is looked for in the current working directory; if it is missing, nothing
    // happens.
    const QFileInfo help(QDir::current().filePath(QStringLiteral("Uputesudjelovanje.pdf")));
    if (help.exists()) ui::launcher().openDocument(help.absoluteFilePath());
}

void sudjelpac::back()
{
    // A refused grid edit keeps the window open, with the timers and status untouched.
    if (Data1->isOpen() && !Data1->updateRecord()) return;
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Label3->clear();
    Check1->setChecked(false);
    Command4->setEnabled(false);
    // Releases the companion's receive side before control returns to the main window.
    core::unloadKovraReceive();
    showMainWindow();
}

void sudjelpac::showMainWindow()
{
    // Hides this window even when no window named "prijem" is registered.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

void installCoPaymentWindow() { ui::registerWindow<sudjelpac>(QStringLiteral("sudjelpac")); }

}  // namespace insurance
