/*
 * Lets the user pick invoice PDFs from an archive folder and write them to a CD, each with its
 * .p7m companion. The left list shows the archive's "*_Rn_*.pdf" files and is refreshed at load
 * and at each activation. Files reach the right list by selection, by double-click or by a typed
 * four-digit number, and a name already there is refused. burn checks that every chosen PDF and
 * its .p7m exist before it prepares the burner, so a missing file stops the burn before anything
 * is added.
 */
#include "startup/snimanjeracunadz.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace startup {

namespace {

const char* const help =
    "Fajlove za snimanje na CD možete odabrati na dva načina\n\n"
    "1. Dvoklikom na fajl na lijevoj listi ili klikom na 'Prebaci fajl iz lijeve u desnu listu' (prethodno "
    "označite fajl u lijevoj listi)\n\n"
    "2. Upisom rednog broja fajla i klikom na 'Prebaci po broju fajla'\n\n"
    "Nakon što provjerite popis fajlova u desnoj listi, kliknite na 'SNIMI NA CD' te nastavite po uobičajenoj "
    "proceduri za snimanje CD-a\n\n"
    "Fajlove snimaju samo ordinacije u Domovima zdravlja i eventualno ordinacije kojima knjigovođe to traže.";

// The file number of an invoice copy "<office>_Rn_<practice><number>.P<yy>.pdf":
// the four digits before ".P".
QString fileNumberOf(const QString& name)
{
    // Greedy ".*" makes the capture the last four digits before the final ".x.pdf". For example,
    // "DZ_Rn_0420123.P24.pdf" gives "0123". A name that does not fit the pattern gives an empty
    // string, which never equals a four-digit number.
    static const QRegularExpression re(QStringLiteral("_Rn_.*(\\d{4})\\.[^.]*\\.pdf$"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString inArchive(const QString& name) { return snimanjeracunadz::archiveFolder() + u'/' + name; }

}  // namespace

snimanjeracunadz::snimanjeracunadz() : ui::Window(QStringLiteral("snimanjeracunadz"))
{
    setWindowTitle(QStringLiteral("Snimanje CD-a za Dom zdravlja (ili za knjigovodstvo)"));
    resize(900, 560);
    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar());
    grid->addWidget(new QLabel(QStringLiteral("Izbor iz prikaza svih računa"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Popis brojeva fajlova za snimanje"), this), 0, 2);
    File1 = ui::make<QListWidget>(this, QStringLiteral("File1"));
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    grid->addWidget(File1, 1, 0, 6, 1);
    grid->addWidget(List1, 1, 2, 4, 1);
    Command1[0] = ui::make<QPushButton>(this, QStringLiteral("Command1(0)"),
                                        QStringLiteral("Prebaci fajl iz lijeve u desnu listu >>>"));
    grid->addWidget(Command1[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Broj fajla"), this), 2, 1);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    grid->addWidget(Text1, 3, 1);
    Command1[1] = ui::make<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("Prebaci po broju fajla >>>"));
    grid->addWidget(Command1[1], 4, 1);
    al4[0] = ui::make<ui::LinkLabel>(this, QStringLiteral("al4(0)"), QStringLiteral("Izbriši označeni broj -->"));
    al4[1] = ui::make<ui::LinkLabel>(this, QStringLiteral("al4(1)"), QStringLiteral("Izbriši sve brojeve -->"));
    grid->addWidget(al4[0], 5, 1);
    grid->addWidget(al4[1], 6, 1);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("SNIMI NA CD"));
    grid->addWidget(Command2, 5, 2);
    auto* helpLabel = ui::make<QLabel>(this, QStringLiteral("Label3"), QString::fromUtf8(help));
    helpLabel->setWordWrap(true);
    grid->addWidget(helpLabel, 7, 0, 1, 3);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &snimanjeracunadz::back);
    connect(Command1[0], &QPushButton::clicked, this, &snimanjeracunadz::addSelected);
    connect(File1, &QListWidget::itemDoubleClicked, this, &snimanjeracunadz::addSelected);
    connect(Command1[1], &QPushButton::clicked, this, &snimanjeracunadz::addByNumber);
    connect(al4[0], &ui::LinkLabel::clicked, this, &snimanjeracunadz::removeSelected);
    connect(al4[1], &ui::LinkLabel::clicked, this, &snimanjeracunadz::removeAll);
    connect(Command2, &QPushButton::clicked, this, &snimanjeracunadz::burn);
}

void snimanjeracunadz::onLoad() { listArchive(); }

void snimanjeracunadz::onActivate()
{
    listArchive();
    // Selects the last row, which is the last name in case-insensitive order, so the selection
    // check in addSelected passes at once.
    if (File1->count() > 0) File1->setCurrentRow(File1->count() - 1);
}

void snimanjeracunadz::listArchive()
{
    File1->clear();
    // The name filter is case-sensitive, while sorting ignores case.
    File1->addItems(QDir(archiveFolder()).entryList({QStringLiteral("*_Rn_*.pdf")}, QDir::Files | QDir::CaseSensitive,
                                                    QDir::Name | QDir::IgnoreCase));
}

void snimanjeracunadz::append(const QString& name)
{
    // An exact text comparison, so the same file cannot be written twice in one burn.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->text() == name) {
            ui::msg(QStringLiteral("Fajl ") + name + QStringLiteral(" je već upisan!"));
            return;
        }
    List1->addItem(name);
}

void snimanjeracunadz::addSelected()
{
    QListWidgetItem* item = File1->currentItem();
    // A list can have a current item that is not selected, and that case is refused as well.
    if (!item || !item->isSelected()) {
        ui::msg(QStringLiteral("Molim najprije označite fajl u lijevoj tablici!"));
        return;
    }
    append(item->text());
}

void snimanjeracunadz::addByNumber()
{
    const QString typed = Text1->text().trimmed();
    if (typed.isEmpty()) {
        ui::msg(QStringLiteral("Upišite broj fajla!"));
        return;
    }
    bool ok = false;
    const int number = typed.toInt(&ok);
    if (!ok) {
        ui::msg(QStringLiteral("Neispravan broj fajla!"));
        return;
    }
    // The typed number is the file's four-digit number, compared whole: 5 is 0005,
    // never 0015 or 0125.
    const QString wanted = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    // Only the first file with that number, in list order, is added.
    for (int i = 0; i < File1->count(); ++i) {
        const QString name = File1->item(i)->text();
        if (fileNumberOf(name) == wanted) {
            append(name);
            return;
        }
    }
    ui::msg(QStringLiteral("Fajl broj ") + typed + QStringLiteral(" nije pronađen!"));
}

void snimanjeracunadz::removeSelected()
{
    QListWidgetItem* item = List1->currentItem();
    // Does nothing when no row is selected.
    if (item && item->isSelected()) delete List1->takeItem(List1->row(item));
}

void snimanjeracunadz::removeAll() { List1->clear(); }

void snimanjeracunadz::burn()
{
    if (List1->count() == 0) {
        ui::msg(QStringLiteral("Nije izabran nijedan fajl!"));
        return;
    }
    // A fresh burner is made for each press of the button.
    burner_ = burner::newBurner();
    QStringList names;
    for (int i = 0; i < List1->count(); ++i) names << List1->item(i)->text();
    for (const QString& n : names) {
        if (!QFileInfo::exists(inArchive(n))) {
            ui::msg(QStringLiteral("Fajl ") + n + QStringLiteral(" ne postoji u arhivi!"));
            return;
        }
        // Example: "a_Rn_0001.P24.pdf" loses ".pdf" and becomes "a_Rn_0001.P24.p7m".
        const QString copy = n.left(n.size() - 4) + QStringLiteral(".p7m");
        if (!QFileInfo::exists(inArchive(copy))) {
            ui::msg(QStringLiteral("Fajl ") + copy + QStringLiteral(" ne postoji u arhivi!"));
            return;
        }
    }
    // Files are added in pairs, PDF then .p7m, in the right list's order.
    burner_->prepare();
    for (const QString& n : names) {
        burner_->addFile(inArchive(n));
        burner_->addFile(inArchive(n.left(n.size() - 4) + QStringLiteral(".p7m")));
    }
    QString error;
    // Only a failure to start is reported, with the burner's own error text. A successful start
    // shows nothing here.
    if (!burner_->startBurn(&error))
        ui::msg(QStringLiteral("Snimanje CD-a nije pokrenuto.\n\n") + error, {}, ui::Icon::Warning);
}

}  // namespace startup
