// The customisation window.
#include "startup/prilagodba.h"

#include "core/adminpassword.h"
#include "core/companion/kovrareceive.h"
#include "core/loaders/catalogue_loader.h"
#include "core/print/handover.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "startup/livesettings.h"
#include "startup/localsettings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace startup {

PELKO_REGISTER_WINDOW(prilagodba);

namespace {

// The print engine reads the PDF switch of this window at every print.
[[maybe_unused]] const bool pdfSwitchInstalled = [] {
    // Runs once during static initialisation. The reader calls pdfOutput(), which reads Check1(2)
    // of this window live, so the PDF switch takes effect at the next print without saving the
    // row.
    print::setPdfSwitchReader([] { return pdfOutput(); });
    return true;
}();

// One labelled box: its index in the control array, the column of table Prilagodba it binds to,
// and its caption.
struct Box {
    int index;
    const char* field;
    const char* label;
};
// Order here is layout order. Text1(3) is listed after Text1(4), so the main-institution row comes
// last on the form but keeps index 3.
constexpr Box textBoxes[] = {
    {0, "BrojOsobni", "Broj kopija osobnog računa"},
    {1, "BrojPrivatni", "Broj kopija privatnog računa"},
    {2, "BrojZZR", "Broj kopija računa ZZR"},
    {4, "BrojProtetski", "Broj kopija protetskog računa"},
    {3, "GlavnaUstanova", "Naziv glavne ustanove za uputnice"},
};
// The offsets in millimetres: Text3(0) to Text3(8) for the first computer,
// Text3(9) to Text3(17) for the second, form by form.
constexpr Box offsetBoxes[] = {
    {0, "CrvRpLD", "Crveni i plavi rp. lijevo - desno"},
    {1, "CrvRpGD", "Crveni i plavi rp. gore - dolje"},
    {2, "BijRpLD", "Bijeli recept lijevo desno"},
    {3, "BijRpGD", "Bijeli recept gore - dolje"},
    {4, "CrvUpLD", "Crvena uputnica lijevo - desno"},
    {5, "CrvUpGD", "Crvena uputnica gore - dolje"},
    {6, "BijUppLD", "Bijela uputnica lijevo - desno"},
    {7, "BijUpGD", "Bijela uputnica gore - dolje"},
    {8, "PutnalLD", "Putni nalog lijevo - desno"},
};
// Rows per computer. The second computer's boxes start at Text3(9), so both arrays stay sized from
// this one constant.
constexpr int offsetsPerComputer = 9;

const QString passwordTitle = QStringLiteral("Zaporka");

}  // namespace

// The form must be built before binding, because bindFields uses the control arrays that buildForm
// creates. The data source is connected later, in onLoad or onActivate.
prilagodba::prilagodba() : ui::Window(QStringLiteral("prilagodba"))
{
    buildForm();
    bindFields();
}

prilagodba::~prilagodba() = default;

void prilagodba::buildForm()
{
    setWindowTitle(QStringLiteral("Prilagodba programa"));
    data1_ = new ui::DataControl(this, QStringLiteral("Data1"));
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 4);
    // Eighteen boxes, Text3(0) to Text3(17): two computers times nine offsets.
    Text3 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text3"), 0, 2 * offsetsPerComputer - 1);
    Check1 = ui::ControlArray<QCheckBox>(this, QStringLiteral("Check1"), 0, 2);
    Check1[0]->setText(QStringLiteral("Ispis rp. sa \"Necesse est!\""));
    Check1[1]->setText(QStringLiteral("Poravnanje papira po sredini pisača"));
    Check1[2]->setText(QStringLiteral("Ispis u .pdf i prikaz na ekranu"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* invoices = new QGroupBox(QStringLiteral("Računi i ispis"), this);
    auto* form = new QFormLayout(invoices);
    // Rows follow textBoxes order, so the label and the box come from the same entry.
    for (const Box& b : textBoxes)
        form->addRow(new QLabel(QString::fromUtf8(b.label), invoices), Text1[b.index]);
    for (int i = 0; i < 3; ++i)
        form->addRow(Check1[i]);
    top->addWidget(invoices, 1);

    auto* offsets = new QGroupBox(QStringLiteral("Centriranje ispisa na pisaču (mm)"), this);
    auto* g = new QGridLayout(offsets);
    g->addWidget(new QLabel(QStringLiteral("Računalo 1"), offsets), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Računalo 2"), offsets), 0, 2);
    for (const Box& b : offsetBoxes) {
        g->addWidget(new QLabel(QString::fromUtf8(b.label), offsets), b.index + 1, 0);
        for (int computer = 0; computer < 2; ++computer) {
            // Example: BijRpGD has index 3. The second computer's box is Text3(9 + 3) = Text3(12),
            // placed at grid row 4, column 2.
            QLineEdit* box = Text3[computer * offsetsPerComputer + b.index];
            box->setMaximumWidth(70);
            g->addWidget(box, b.index + 1, computer + 1);
        }
    }
    top->addWidget(offsets, 1);

    auto* links = new QHBoxLayout;
    al1 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al1"), 0, 1);
    al1[0]->setText(QStringLiteral("Postavi ili promjeni zaporku za pokretanje programa"));
    al1[1]->setText(QStringLiteral("Bullzip Pdf printer"));
    al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Bit Defender"));
    links->addWidget(al1[0]);
    links->addWidget(al1[1]);
    links->addWidget(al2);
    links->addStretch();
    root->addLayout(links);

    auto* admin = new QHBoxLayout;
    admin->addWidget(new QLabel(QStringLiteral("Admin password"), this));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setMaximumWidth(120);
    admin->addWidget(Text2);
    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Administracija programa"));
    auto* frameLayout = new QHBoxLayout(Frame1);
    Command1 = ui::make<QPushButton>(Frame1, QStringLiteral("Command1"), QStringLiteral("Učitaj certifikat"));
    frameLayout->addWidget(Command1);
    // Hidden until the administrator password is typed into Text2.
    Frame1->hide();
    admin->addWidget(Frame1);
    admin->addStretch();
    root->addLayout(admin);
    root->addStretch();

    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
    connect(al1[0], &ui::LinkLabel::clicked, this, &prilagodba::startupPassword);
    connect(al1[1], &ui::LinkLabel::clicked, this, &prilagodba::pdfPrinter);
    connect(al2, &ui::LinkLabel::clicked, this, &prilagodba::antiRansomware);
    connect(Command1, &QPushButton::clicked, this, &prilagodba::certificateUpdate);
    // The frame shows at the administrator password and stays for the whole run.
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Checked on every keystroke. Once the frame is shown nothing hides it again, even if the
        // text is changed or cleared.
        if (core::isAdministratorPassword(t))
            Frame1->show();
    });
    resize(900, 520);
}

void prilagodba::bindFields()
{
    // Field names come from the same table as the layout, so each box stays paired with its
    // column.
    for (const Box& b : textBoxes)
        data1_->bind(Text1[b.index], QString::fromUtf8(b.field));
    data1_->bind(Check1[0], QStringLiteral("Necesse"));
    data1_->bind(Check1[1], QStringLiteral("Laserski"));
    data1_->bind(Check1[2], QStringLiteral("PdfFormat"));
    for (const Box& b : offsetBoxes) {
        const QString field = QString::fromUtf8(b.field);
        data1_->bind(Text3[b.index], field);
        // Example: CrvRpLD of computer 1 is Text3(0), bound to CrvRpLD. CrvRpLD of computer 2 is
        // Text3(9), bound to CrvRpLD2.
        data1_->bind(Text3[offsetsPerComputer + b.index], field + QLatin1Char('2'));
    }
}

void prilagodba::connectData()
{
    // Any db::Error goes up to the caller, which decides whether to report it.
    data1_->setDatabaseName(QStringLiteral("Pelko.mdb"));
    data1_->setRecordSource(QStringLiteral("Prilagodba"));
    data1_->refresh();
}

void prilagodba::onLoad()
{
    // A live read may load the window at any moment: a database that cannot be
    // read leaves the boxes empty here and is reported when the window is shown.
    try {
        // Swallowed on purpose. onActivate retries the connection when the data source is still
        // closed and reports the failure then.
        connectData();
    } catch (const db::Error&) {
    }
}

void prilagodba::onActivate()
{
    // Once the data source is open, a later activation does not re-read the row, so unsaved edits
    // in the boxes survive.
    if (data1_->isOpen())
        return;
    try {
        connectData();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Prilagodba se ne može učitati:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

// ---- the start-up password ----

void prilagodba::startupPassword()
{
    // Only the exact answers "1", "2" or "3" act. Any other text, spaces or a cancelled box does
    // nothing.
    const QString choice = ui::inputBox(QStringLiteral("Želite (upišite broj):\n1. Postaviti zaporku\n"
                                                       "2. Promjeniti zaporku\n3. Poništiti zaporku"),
                                        QStringLiteral("Izbor postupka"));
    if (choice == QLatin1String("1"))
        setPassword();
    else if (choice == QLatin1String("2"))
        changePassword();
    else if (choice == QLatin1String("3"))
        clearPassword();
}

void prilagodba::setPassword()
{
    // Setting is refused while a password exists; changing or clearing it must be chosen instead.
    if (!core::state().practiceData.startupPassword().isEmpty()) {
        ui::msg(QStringLiteral("Zaporka je već postavljena. Izaberite promjenu ili brisanje zaporke!"), {},
                ui::Icon::Information);
        return;
    }
    if (ui::confirm(QStringLiteral("Želite li postaviti zaporku (lozinku, password) za pokretanje programa?"),
                    QStringLiteral("Postavljanje zaporke"), ui::Icon::Question))
        newPasswordDialog();
}

void prilagodba::changePassword()
{
    if (core::state().practiceData.startupPassword().isEmpty()) {
        ui::msg(QStringLiteral("Zaporka još nije postavljena. Izaberite postavljanje zaporke!"), {},
                ui::Icon::Information);
        return;
    }
    // A change needs the current password first; a wrong one ends the change with a message.
    if (oldPasswordRight())
        newPasswordDialog();
}

void prilagodba::clearPassword()
{
    if (core::state().practiceData.startupPassword().isEmpty()) {
        ui::msg(QStringLiteral("Zaporka još nije postavljena."), {}, ui::Icon::Information);
        return;
    }
    // Clearing stores an empty string. The success message appears only when both the old-password
    // check and the write succeed.
    if (oldPasswordRight() && storePassword(QString()))
        ui::msg(QStringLiteral("Uspješno ste poništili zaporku!"), {}, ui::Icon::Information);
}

bool prilagodba::oldPasswordRight()
{
    // Compared exactly, as the start window compares it.
    const QString old = ui::inputBox(QStringLiteral("Molim upišite staru zaporku!"), QStringLiteral("Stara zaporka"));
    // Case and spaces count, so "abc" does not match "ABC" or "abc ".
    if (old != core::state().practiceData.startupPassword()) {
        ui::msg(QStringLiteral("Neispravna stara zaporka! Postupak se odbija!"), {}, ui::Icon::Information);
        return false;
    }
    return true;
}

void prilagodba::newPasswordDialog()
{
    const QString first = ui::inputBox(QStringLiteral("Molim upišite željenu zaporku!"), passwordTitle);
    // An empty first entry, including a cancelled box, ends quietly, so this dialog never stores
    // an empty password. Clearing goes through clearPassword instead.
    if (first.isEmpty())
        return;
    const QString second = ui::inputBox(QStringLiteral("Molim ponovite željenu zaporku!"), passwordTitle);
    // The start window accepts only the exact text, so the repetition must be it.
    if (first != second) {
        ui::msg(QStringLiteral("Niste upisali istu zaporku! Postupak se odbija!"), {}, ui::Icon::Information);
        return;
    }
    if (storePassword(first))
        ui::msg(QStringLiteral("Uspješno ste postavili zaporku!"), {}, ui::Icon::Information);
}

bool prilagodba::storePassword(const QString& password)
{
    try {
        // The UPDATE has no WHERE, so Zap is written in every row of OpciUstanova.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        pelko.exec(QStringLiteral("UPDATE OpciUstanova SET Zap = ?"), {password});
        // Zero changed rows means there is no practice row. This is thrown like a database error
        // so the caller reports failure instead of success.
        if (pelko.changes() == 0)
            throw db::Error(0, QStringLiteral("u tablici OpciUstanova nema retka s podacima ordinacije."));
        // The window decides from the practice data: they follow the stored value.
        const db::Value stored = pelko.scalar(QStringLiteral("SELECT Zap FROM OpciUstanova LIMIT 1"));
        core::state().practiceData[core::PracticeData::StartupPassword] =
            stored.isNull() ? db::Value(QString()) : db::Value(stored.toString());
        return true;
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Zaporka nije promijenjena: baza Pelko.mdb se ne može mijenjati.\n") + e.message(), {},
                ui::Icon::Warning);
        return false;
    }
}

// ---- links and the administrator's command ----

void prilagodba::pdfPrinter()
{
    // The program's own PDF printer is part of every installation.
    ui::msg(QStringLiteral("Bullzip pdf printer je već instaliran!"), {}, ui::Icon::Information);
}

void prilagodba::antiRansomware()
{
    // The address comes from a local setting. When it is empty, the link does nothing.
    const QString url = localSetting(QString::fromLatin1(settingkey::antiRansomware));
    if (!url.isEmpty())
        ui::launcher().openUrl(url);
}

void prilagodba::certificateUpdate()
{
    const core::PracticeData& pd = core::state().practiceData;
    // Sends "CertificateUpdate|<doctor code>|<MBO>" to the companion. No reply is awaited here.
    core::posaljikovra(QStringLiteral("CertificateUpdate|") + pd.doctorCode() + QLatin1Char('|') + pd.doctorMbo());
}

void prilagodba::back()
{
    // If the row is open and saving fails, the window stays and nothing is reloaded. If the row
    // never opened, the window leaves without saving.
    if (data1_->isOpen() && !data1_->updateRecord())
        return;
    try {
        // Reloads the customisation data so other parts see the saved values. A failure is
        // reported, but the window still goes back.
        core::loadCustomisation();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
    // Shows the prijem window when one is registered, then hides this one in either case.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem")))
        main->showWindow();
    hideWindow();
}

// ---- live reads ----

namespace {
// Every live read goes through the registered instance of this window.
prilagodba* customisation() { return ui::window<prilagodba>(); }
// Controls are found by their indexed names, such as "Text1(0)", so these reads return the boxes
// as typed, before any save.
QString boxText(ui::Window* w, const char* name) { return w->ctl<QLineEdit>(QString::fromLatin1(name))->text(); }
bool checked(ui::Window* w, const char* name) { return w->ctl<QCheckBox>(QString::fromLatin1(name))->isChecked(); }
}  // namespace

// The text is returned unparsed, so an empty box gives an empty string.
QString personalInvoiceCopies() { return boxText(customisation(), "Text1(0)"); }
QString privateInvoiceCopies() { return boxText(customisation(), "Text1(1)"); }
QString workInjuryInvoiceCopies() { return boxText(customisation(), "Text1(2)"); }
bool paperCentred() { return checked(customisation(), "Check1(1)"); }
bool pdfOutput() { return checked(customisation(), "Check1(2)"); }

}  // namespace startup
