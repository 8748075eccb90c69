/*
 * Drives the e-booking window. It shows the current patient's and practice's data in fourteen
 * Label2 fields, lets the user pick a region from a fixed list, and lets the user pick a procedure
 * from the Kzn catalogue of Lista.mdb. On a button press, Command1_Click gathers the fields into
 * an EBookingFields and runs checkBookingData. It then reads the booking host from the local
 * settings, asks the user to confirm, and for a production booking checks the patient's
 * e-referral. Only then does eBookingAddress build the address, which goes to the browser and is
 * appended to Enarucivanja.pel. onActivate refills the fields each time the window comes forward,
 * and back empties most of them again.
 */
#include "referrals/enarucivanje.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "startup/computersettings.h"
#include "startup/localsettings.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace referrals {

namespace {

// Each entry starts with a three-digit region code that the click handler takes with left(3). The
// first entry's code "000" stands for the whole country and leaves the region field empty.
const char* const regions[] = {"000 Cijela Hrvatska",
                               "004 Bjelovarsko-bilogorska županija",
                               "080 Brodsko-posavska županija",
                               "018 Dubrovačko-neretvanska županija",
                               "065 Istarska županija",
                               "034 Karlovačka županija",
                               "037 Koprivničko-križevačka županija",
                               "040 Krapinsko-zagorska županija",
                               "026 Ličko -senjska županija",
                               "010 Međimurska županija",
                               "060 Osječko-baranjska županija",
                               "079 Požeško-slavonska županija",
                               "072 Primorsko-goranska županija",
                               "078 Sisačko-moslovačka županija",
                               "082 Splitsko-dalmatinska županija",
                               "083 Šibensko-kninska županija",
                               "088 Varaždinska županija",
                               "091 Virovitičko-podravska županija",
                               "090 Vukovarsko-srijemska županija",
                               "100 Zadarska županija",
                               "114 Zagrebačka županija"};

// Captions for the fourteen Label2 fields, in index order. The constructor puts index i in row i %
// 7, in the first caption/value pair of columns for 0–6 and the second for 7–13.
const char* const captions[] = {"Prezime",     "Ime",         "Datum rođ.", "MBO pac.", "Spol",
                                "Poštan. br.", "Regija",      "Šifra post.", "MBO dr.",  "Mjesto",
                                "Ulica",       "K.br.",       "Šifra. ord.", "Tel. (fiksni ili mob.)"};

// True only for exactly nine characters that oldtext::isNumeric accepts and that hold no decimal
// point. For example, "123456789" passes, while "12345.789" and "12345678" do not.
bool nineDigits(const QString& s) { return s.size() == 9 && oldtext::isNumeric(s) && !s.contains('.'); }

// The older VPN client's marker: present while its tunnel is up.
bool olderVpnTunnelUp()
{
    // A marker path from the computer settings wins. Only when it is empty is the default client
    // path mapped through paths::map, and a failed mapping gives an empty string, which counts as
    // no tunnel.
    QString marker = startup::computerSettings().vpnTunnelFile;
    if (marker.isEmpty())
        marker = paths::map(QStringLiteral("C:\\Program Files\\Cisco Systems\\VPN Client\\routechanges.txt"))
                     .value_or(QString());
    return !marker.isEmpty() && QFileInfo::exists(marker);
}

void tell(const QString& text, const QString& title = {}) { ui::msg(text, title); }
// True only when the user answers Ok; any other answer counts as Cancel.
bool okCancel(const QString& text, const QString& title)
{
    return ui::ask(text, ui::Buttons::OkCancel, title) == ui::Answer::Ok;
}

}  // namespace

// Creates the controls by name, so the array indexes match those used everywhere else in the
// class: Label2 0–13, Text1 1–2 and Command1 0–1. Nothing is read from the database here; onLoad
// binds the catalogue.
enarucivanje::enarucivanje() : ui::Window(QStringLiteral("enarucivanje"))
{
    setWindowTitle(QStringLiteral("E-naručivanje"));
    Label2 = ui::ControlArray<QLabel>(this, QStringLiteral("Label2"), 0, 13);
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 1, 2);
    Command1 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command1"), 0, 1);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());

    auto* fields = new QGridLayout;
    // Each field takes a caption column and a value column, and the third column of each group
    // stays free. That free column holds Command3 beside the region (row 6) and Command2 beside
    // the procedure (row 0 of the second group).
    for (int i = 0; i < 14; ++i) {
        Label2[i]->setMinimumWidth(160);
        Label2[i]->setFrameShape(QFrame::Panel);
        Label2[i]->setFrameShadow(QFrame::Sunken);
        fields->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i % 7, (i / 7) * 3);
        fields->addWidget(Label2[i], i % 7, (i / 7) * 3 + 1);
    }
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Izbriši"));
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Izbriši"));
    fields->addWidget(Command3, 6, 2);
    fields->addWidget(Command2, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("MKB dg."), this), 7, 0);
    fields->addWidget(Text1[1], 7, 1);
    fields->addWidget(new QLabel(QStringLiteral("Datum nar."), this), 7, 3);
    fields->addWidget(Text1[2], 7, 4);
    Text1[2]->setToolTip(QStringLiteral("u formatu dd.mm.yy"));
    root->addLayout(fields);
    // An empty region searches every region. An empty procedure code turns the action into a
    // review of existing bookings instead of a new booking.
    root->addWidget(new QLabel(QStringLiteral("Ako želite pretragu po cijeloj Hrvatskoj, izbrišite polje Regija"), this));
    root->addWidget(
        new QLabel(QStringLiteral("Za pregled ili brisanje postojećih narudžbi izbrišite polje Šifra post."), this));

    auto* middle = new QHBoxLayout;
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    for (const char* r : regions) List1->addItem(QString::fromUtf8(r));
    List1->setMaximumWidth(300);
    middle->addWidget(List1);
    auto* catalogue = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Pronađi djelatn."), this));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    find->addWidget(Text2);
    catalogue->addLayout(find);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    catalogue->addWidget(DBGrid1, 1);
    middle->addLayout(catalogue, 1);
    root->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    Command1[0]->setText(QStringLiteral("E  -  n a r u č i v a n j e"));
    Command1[1]->setText(QStringLiteral("E  -  n a r u č i v a n j e   ( t e s t )"));
    kl1 = ui::make<ui::LinkLabel>(this, QStringLiteral("kl1"));
    kl1->setText(QStringLiteral("U p u t e"));
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    buttons->addWidget(kl1);
    root->addLayout(buttons);
    resize(1100, 640);

    for (int i = 0; i < 2; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Command2, &QPushButton::clicked, this, [this] { Label2[7]->clear(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Label2[6]->clear(); });
    // A click writes the region's three-digit code into Label2[6]; the "000" entry writes nothing,
    // so the whole country is searched.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString code = item->text().left(3);
        Label2[6]->setText(code == QLatin1String("000") ? QString() : code);
    });
    connect(Text2, &QLineEdit::textChanged, this, &enarucivanje::findActivity);
    // Lets eventFilter catch double clicks on the find box.
    Text2->installEventFilter(this);
    // Six typed digits such as "150324" become "15.03.24", the dd.mm.yy form of the wished date.
    // setText fires this handler again, but the dotted text has eight characters, so the rewrite
    // happens only once.
    connect(Text1[2], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.size() == 6 && oldtext::isNumeric(t) && !t.contains('.') && !t.contains('-'))
            Text1[2]->setText(t.left(2) + QLatin1Char('.') + t.mid(2, 2) + QLatin1Char('.') + t.right(2));
    });
    connect(kl1, &ui::LinkLabel::clicked, this, &enarucivanje::openInstructions);
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &enarucivanje::back);
}

// The repositioned signal is connected before the first refresh. That way the catalogue's loading
// arrives as the first row change, which rowChanged ignores.
void enarucivanje::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Lista.mdb"));
    Data1->setRecordSource(QStringLiteral("Kzn"));
    DBGrid1->setDataControl(Data1);
    connect(Data1, &ui::DataControl::repositioned, this, &enarucivanje::rowChanged);
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, &enarucivanje::takeProcedure);
    connect(DBGrid1, &ui::DataGrid::headClicked, this, &enarucivanje::sortBy);
    Data1->refresh();
    layoutBookingGrid();
}

void enarucivanje::layoutBookingGrid()
{
    // Widths for the columns Djelatnost, Postupak, SifraDjelatnosti and SifPost, in that order.
    // They are reapplied after every refresh in onLoad and sortBy.
    const int widths[] = {4000, 4000, 800, 600};
    for (int c = 0; c < 4; ++c) DBGrid1->setColumnWidthTwips(c, widths[c]);
}

void enarucivanje::rowChanged()
{
    // The first change is the catalogue's loading; every later one takes the row.
    if (!rowChangedOnce_) {
        rowChangedOnce_ = true;
        return;
    }
    takeProcedure();
}

void enarucivanje::takeProcedure()
{
    // Column 3 is the booking code SifPost. Without a current row, the procedure field keeps its
    // text.
    if (Data1->hasRow()) Label2[7]->setText(Data1->value(3).toString());
}

void enarucivanje::sortBy(int column)
{
    // Header indexes 0–3 map to these field names, and any other index is ignored. The ORDER BY
    // text therefore comes only from this fixed list and never from user input.
    static const char* const fields[] = {"Djelatnost", "Postupak", "SifraDjelatnosti", "SifPost"};
    if (column < 0 || column > 3) return;
    Data1->setRecordSource(QStringLiteral("SELECT * FROM Kzn ORDER BY ") + QLatin1String(fields[column]));
    Data1->refresh();
    layoutBookingGrid();
}

// Each keystroke moves the catalogue to the first Djelatnost starting with the typed text. The
// appended "*" makes this a prefix match, so "kard" finds the first activity beginning with
// "kard".
void enarucivanje::findActivity(const QString& text)
{
    // The typed text is a bound value; its own wildcard characters match themselves.
    Data1->findFirst(QStringLiteral("Djelatnost LIKE ?"), {oldtext::likeLiteral(text) + QLatin1Char('*')});
}

// Copies the bundled PDF from the resources into the current folder when it is absent, then checks
// again. A failed copy therefore ends in a message rather than an attempt to open a missing file.
void enarucivanje::openInstructions()
{
    const QString file = QDir::current().filePath(QStringLiteral("Enarucivanje.pdf"));
    // The program's own instructions are put into the program folder when missing.
    if (!QFileInfo::exists(file)) QFile::copy(QStringLiteral(":/data/docs/Enarucivanje.pdf"), file);
    if (!QFileInfo::exists(file)) {
        tell(QStringLiteral("Upute za E-naručivanje (Enarucivanje.pdf) nisu pronađene u mapi programa."));
        return;
    }
    ui::launcher().openDocument(file);
}

// Runs each time the window comes forward. The region keeps the code of a selected list entry, the
// procedure is emptied so each visit starts without one, and the diagnosis and wished date stay as
// typed.
void enarucivanje::onActivate()
{
    const core::PatientData& p = core::state().patientData;
    const core::PracticeData& o = core::state().practiceData;
    if (QListWidgetItem* chosen = List1->currentItem(); chosen && List1->currentRow() >= 0 && chosen->isSelected())
        Label2[6]->setText(chosen->text().startsWith(QLatin1String("000")) ? QString() : chosen->text().left(3));
    Label2[7]->clear();
    Label2[8]->setText(o.doctorMbo());
    for (int i = 0; i <= 5; ++i) Label2[i]->clear();
    Label2[0]->setText(p.surname());
    Label2[1]->setText(p.firstName());
    const db::Value birth = p.birthDate();
    // A stored birth date is read by fmt::keptBirthDate against today's date and shown as
    // dd.MM.yyyy. When that gives no valid date, the stored text is shown as it is.
    const QDate born = birth.isNull() ? QDate() : fmt::keptBirthDate(birth.toString(), pclock::today());
    Label2[2]->setText(born.isValid() ? born.toString(QStringLiteral("dd.MM.yyyy")) : birth.toString());
    Label2[3]->setText(p.mbo());
    // The register's "M" and "Ž" become "m" and "z"; any other value leaves the field empty.
    Label2[4]->setText(p.sex() == QLatin1String("M") ? QStringLiteral("m")
                       : p.sex() == QStringLiteral("Ž") ? QStringLiteral("z")
                                                       : QString());
    Label2[5]->setText(p.text(core::PatientData::PostalCode));
    Label2[9]->setText(p.city());
    const auto [street, number] = splitStreet(p.street());
    Label2[10]->setText(street);
    Label2[11]->setText(number);
    Label2[12]->setText(o.text(core::PracticeData::PracticeCode));
    const QString fixed = p.text(core::PatientData::Landline);
    // A landline of more than three characters wins; otherwise the mobile number is shown.
    Label2[13]->setText(fixed.size() > 3 ? fixed : p.text(core::PatientData::Mobile));
}

// Reads the labels in index order, the two text boxes, and the practice's phone and office code.
// practicePhoneMissing tells a Null phone apart from an empty one.
EBookingFields enarucivanje::fields() const
{
    const core::PracticeData& o = core::state().practiceData;
    EBookingFields f;
    f.surname = Label2[0]->text();
    f.firstName = Label2[1]->text();
    f.birth = Label2[2]->text();
    f.mbo = Label2[3]->text();
    f.sex = Label2[4]->text();
    f.postalCode = Label2[5]->text();
    f.region = Label2[6]->text();
    f.procedure = Label2[7]->text();
    f.doctorMbo = Label2[8]->text();
    f.place = Label2[9]->text();
    f.street = Label2[10]->text();
    f.houseNumber = Label2[11]->text();
    f.practiceCode = Label2[12]->text();
    f.phone = Label2[13]->text();
    f.diagnosis = Text1[1]->text();
    f.wishedDate = Text1[2]->text();
    f.practicePhoneMissing = o[core::PracticeData::Telephone].isNull();
    f.practicePhone = o.text(core::PracticeData::Telephone);
    f.officeCode = o.text(core::PracticeData::OfficeCode);
    return f;
}

// Index 0 targets the production host and index 1 the test host. The steps run in a fixed order:
// repair the doctor's MBO, upper-case the diagnosis, check the data, read the host, confirm, check
// the e-referral (production bookings only), then open and log the address. Any failing step shows
// a message and returns before anything is opened.
void enarucivanje::Command1_Click(int index)
{
    const bool production = index == 0;
    // The doctor's MBO of the practice data stands in for a wrong one in the window.
    if (!nineDigits(Label2[8]->text()) && nineDigits(core::state().practiceData.doctorMbo()))
        Label2[8]->setText(core::state().practiceData.doctorMbo());
    // The box itself is upper-cased before fields() reads it, so the user sees exactly what is
    // sent.
    Text1[1]->setText(Text1[1]->text().toUpper());
    EBookingFields f = fields();
    // The VPN counts as ready when the shared state flags the AnyConnect client or the older
    // client's tunnel marker exists. checkBookingData looks at this only for production.
    const bool vpnReady = core::state().anyConnectPresent || olderVpnTunnelUp();
    if (const auto failure = checkBookingData(f, production, vpnReady)) {
        tell(*failure);
        return;
    }
    // The host is read from the settings key of the chosen environment and trimmed. An empty value
    // stops here with a message naming the Postavke.ini key to fill in.
    const QString host =
        startup::localSetting(QString::fromLatin1(production ? startup::settingkey::eBookingHost
                                                             : startup::settingkey::eBookingTestHost))
            .trimmed();
    if (host.isEmpty()) {
        tell(QStringLiteral("Adresa E-naručivanja nije upisana u postavkama programa (datoteka Postavke.ini, "
                            "[Poveznice] %1=). Ništa nije otvoreno.")
                 .arg(production ? QStringLiteral("ENarucivanje") : QStringLiteral("ENarucivanjeTest")));
        return;
    }

    // An empty procedure means a review of existing bookings rather than a booking. This changes
    // the confirmation text and skips the referral check.
    const bool booking = !f.procedure.isEmpty();
    QStringList lines{QStringLiteral("Izabrali ste:")};
    if (booking) {
        // The procedure's name is taken from column 1 of the catalogue's current row.
        lines << QStringLiteral("naručivanje pacijenta") << f.firstName + QLatin1Char(' ') + f.surname
              << QStringLiteral("za postupak") << (Data1->hasRow() ? Data1->value(1).toString() : QString())
              << (f.region.isEmpty() ? QStringLiteral("bez specifikacije regije") : QStringLiteral("u regiji ") + f.region)
              << (f.wishedDate.isEmpty() ? QStringLiteral("u prvi slobodni termin")
                                         : QStringLiteral("u prvi slobodni termin poslije datuma: ") + f.wishedDate);
    } else {
        lines << QStringLiteral("pregled ili brisanje već postojećih narudžbi za pacijenta ")
              << f.firstName + QLatin1Char(' ') + f.surname;
    }
    lines << QString() << QStringLiteral("Želite li nastaviti?");
    // Cancel ends the action with nothing opened or logged.
    if (!okCancel(lines.join(QStringLiteral("\r\n")), QStringLiteral("Potvrda podataka"))) return;

    // A test run asks for a second confirmation and never checks referrals. A production review
    // skips both.
    if (!production) {
        if (!okCancel(QStringLiteral("Izabrali ste testnu okolinu - služi samo za vježbu!\r\nŽelite li nastaviti?"),
                      QStringLiteral("Testna narudžba")))
            return;
    } else if (booking) {
        // The referral check reads the database, so a db::Error stops the booking with a message.
        try {
            // The procedure's activity, from the catalogue row of its booking code.
            QString activity;
            // When the booking code is not in the catalogue, the activity stays empty and
            // checkReferral is asked with an empty activity.
            if (Data1->findFirst(QStringLiteral("SifPost = ?"), {f.procedure})) activity = Data1->value(2).toString();
            const ReferralCheck r = checkReferral(f.mbo, activity, pclock::today());
            // None, NotSent, NotAccepted and Cancelled stop the booking after their messages are
            // shown. Old asks the user. Ok, or an Old the user confirms, passes the referral's id
            // and type into the address.
            switch (r.outcome) {
            case ReferralCheck::None:
                tell(r.messages.value(0), QStringLiteral("Ne postoji uputnica!"));
                return;
            case ReferralCheck::NotSent:
            case ReferralCheck::NotAccepted:
            case ReferralCheck::Cancelled:
                for (const QString& m : r.messages) tell(m);
                return;
            case ReferralCheck::Old:
                if (!okCancel(QStringLiteral("Datum kreiranja posljednje uputnice za ovog pacijenta i djelatnost %1 je "
                                             "stariji od 50 dana!\r\nAko se ova narudžba odnosi na tu uputnicu "
                                             "kliknite OK, a ako ne - kliknite na Cancel")
                                  .arg(r.activity),
                              QStringLiteral("Provjera uputnice")))
                    return;
                break;
            case ReferralCheck::Ok:
                break;
            }
            f.referralId = r.id;
            f.referralType = r.type;
        } catch (const db::Error& e) {
            tell(QStringLiteral("Uputnice se ne mogu provjeriti: ") + e.message());
            return;
        }
    }

    // Production uses https with the path narucivanje; the test run uses http with the path test,
    // on the same port.
    const QString base = production ? QStringLiteral("https://%1:32859/narucivanje").arg(host)
                                    : QStringLiteral("http://%1:32859/test").arg(host);
    const QString address = eBookingAddress(base, f, pclock::today());
    ui::launcher().openUrl(address);
    // The log line is appended only after the address has gone to the launcher. A failed open or
    // write is reported, but the address is already open.
    QFile log(QDir::current().filePath(QStringLiteral("Enarucivanja.pel")));
    if (!log.open(QIODevice::Append) || log.write(bookingLogLine(pclock::now(), address).toUtf8()) < 0)
        tell(QStringLiteral("Zapis u Enarucivanja.pel nije uspio: ") + log.errorString());
}

bool enarucivanje::eventFilter(QObject* watched, QEvent* e)
{
    // A double click empties the find box.
    if (watched == Text2 && e->type() == QEvent::MouseButtonDblClick) {
        Text2->clear();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// Labels 6 (region), 8 (doctor's MBO) and 12 (practice code) are kept. onActivate refills 8 and 12
// anyway, so only the region carries over to the next visit. Afterwards the "prijem" window is
// shown if it exists.
void enarucivanje::back()
{
    for (int i : {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 13}) Label2[i]->clear();
    Text1[1]->clear();
    Text1[2]->clear();
    hideWindow();
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
}

}  // namespace referrals
