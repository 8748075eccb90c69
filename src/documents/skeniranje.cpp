/*
 * Builds the scanning window and wires its actions around the patient's label in Label1. prefix()
 * is the label up to and including its first blank, and it ties files in Nalazi to the patient:
 * listPatientFiles shows the files that begin with it, copyFromDisc saves disc images under it,
 * and scanDocument names new scans from the whole label. readXrayDisc keeps the disc's root and
 * image folder in discRoot_ and discImages_, and the click handlers of File2 and File3 copy from
 * those folders later. File3 lies inside the preview box instead of the layout.
 */
#include "documents/skeniranje.h"

#include "documents/scanfiles.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/scanner.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace documents {

namespace {

// Shown when no optical medium is found or it cannot be read as a folder.
const QString discMessage = QStringLiteral("Greška u čitanju CD-a (CD nije u CD ROM-u ili je neispravan)");

// The list is cleared first, so each call replaces its items instead of adding to them.
void fillList(QListWidget* list, const QStringList& names)
{
    list->clear();
    list->addItems(names);
}

}  // namespace

skeniranje::skeniranje() : ui::Window(QStringLiteral("skeniranje"))
{
    setWindowTitle(QStringLiteral("Skeniranje dokumenata i prikaz slika i nalaza"));
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    // Three buttons, indexes 0 to 2, for 100, 200 and 300 dpi; 100 is the default.
    Option1 = ui::ControlArray<QRadioButton>(this, QStringLiteral("Option1"), 0, 2);
    const char* const dpi[] = {"100", "200", "300"};
    for (int i = 0; i < 3; ++i) Option1[i]->setText(QLatin1String(dpi[i]));
    Option1[0]->setChecked(true);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("SKENIRAJ"));
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("PREGLEDAJ RTG CD"));
    File1 = ui::make<QListWidget>(this, QStringLiteral("File1"));
    File2 = ui::make<QListWidget>(this, QStringLiteral("File2"));
    Picture1 = ui::make<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setMinimumSize(ui::twipsToPixels(5400), ui::twipsToPixels(6000));
    // Parented to Picture1, File3 floats at the preview's top-left corner, and readXrayDisc raises
    // it above the picture.
    File3 = ui::make<QListWidget>(Picture1, QStringLiteral("File3"));
    File3->setGeometry(4, 4, ui::twipsToPixels(3000), ui::twipsToPixels(3000));
    Label2_3 = ui::make<QLabel>(this, QStringLiteral("Label2(3)"));
    Label2_3->setText(QStringLiteral("RTG presnimavate u karton dvoklikom na naziv slike"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Prvi dio naziva skeniranog dokumenta"), this), 0, 0);
    names->addWidget(Label1, 1, 0);
    names->addWidget(new QLabel(QStringLiteral("Drugi dio naziva (proizvoljni opis sken. dok.)"), this), 0, 1);
    names->addWidget(Text1, 1, 1);
    names->setColumnStretch(1, 1);
    root->addLayout(names);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Rezolucija (kvaliteta) skeniranja"), this));
    for (QRadioButton* o : Option1) controls->addWidget(o);
    controls->addStretch();
    controls->addWidget(Command1);
    controls->addWidget(Command2);
    root->addLayout(controls);
    auto* lists = new QHBoxLayout;
    auto* files = new QVBoxLayout;
    files->addWidget(File1, 2);
    files->addWidget(Label2_3);
    files->addWidget(File2, 1);
    lists->addLayout(files, 1);
    lists->addWidget(Picture1, 2);
    root->addLayout(lists, 1);
    resize(ui::twipsToPixels(13000), ui::twipsToPixels(9000));

    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QAction* postsken = ui::addMenuItem(opc, QStringLiteral("postsken"), QStringLiteral("Postavke skenera"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(postsken, &QAction::triggered, this, &skeniranje::scannerSettings);
    connect(povr, &QAction::triggered, this, &skeniranje::back);
    connect(Command1, &QPushButton::clicked, this, &skeniranje::scanDocument);
    connect(Command2, &QPushButton::clicked, this, &skeniranje::readXrayDisc);
    // findingsFolder is relative, so the path is made absolute from the current folder before it
    // goes to the viewer.
    connect(File1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        ui::launcher().openPicture(QDir::current().absoluteFilePath(findingsFolder + u'/' + item->text()));
    });
    // File2 copies on a double click and File3 on a single click, each from the folder remembered
    // by the last readXrayDisc.
    connect(File2, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { copyFromDisc(discRoot_, item->text()); });
    connect(File3, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { copyFromDisc(discImages_, item->text()); });
}

// "1234 Ivo Ivić" gives "1234 ", a label without a blank gives itself whole, and an empty label
// gives an empty prefix.
QString skeniranje::prefix() const
{
    const QString label = Label1->text();
    const qsizetype blank = label.indexOf(u' ');
    return blank < 0 ? label : label.left(blank + 1);
}

void skeniranje::listPatientFiles()
{
    // Without a patient there is no prefix, and no other patient's file shows.
    fillList(File1, prefix().isEmpty() ? QStringList() : imageFiles(findingsFolder, prefix()));
}

// Label1 may name another patient now, so the list is read again and the disc parts stay hidden
// until readXrayDisc shows them.
void skeniranje::onActivate()
{
    listPatientFiles();
    File2->hide();
    File3->hide();
    Label2_3->hide();
}

void skeniranje::scanDocument()
{
    // The disc lists are hidden so the preview of the scan is not covered.
    File2->hide();
    File3->hide();
    Label2_3->hide();
    scan::Scanner& s = scan::scanner();
    // The scanner's state number goes into the message when it cannot be opened.
    if (!s.open()) {
        ui::msg(QStringLiteral("Ne mogu otvoriti skener. Stanje skenera je: ") + QString::number(s.state()));
        return;
    }
    s.setShowDriverDialog(true);
    s.setSwitch(1, true);
    s.setSwitch(2, true);
    s.setNumericSetting(0);
    s.setSwitch(3, true);
    // 300 is checked first, then 200; with neither checked, 100 is used.
    s.setResolution(Option1[2]->isChecked() ? 300 : Option1[1]->isChecked() ? 200 : 100);
    s.setPixelType(2);
    s.setBitDepth(8);
    // The driver's dialog, switched on above, is switched off when a file named skensethideui
    // exists in the current folder.
    if (QFileInfo::exists(QStringLiteral("skensethideui"))) s.setShowDriverDialog(false);
    const std::optional<QImage> image = s.acquire();
    if (image && !image->isNull()) {
        // The preview fills the box's height and keeps the image's proportions.
        const int height = qMax(1, Picture1->contentsRect().height() - 1);
        const int width = qMax(1, int(qint64(image->width()) * height / qMax(1, image->height())));
        Picture1->setPixmap(QPixmap::fromImage(image->scaled(width, height)));
        const QString name = scannedFileName(Label1->text(), pclock::now(), Text1->text());
        QString error;
        if (!QDir().mkpath(findingsFolder)) {
            error = QStringLiteral("mapu %1 nije moguće napraviti").arg(findingsFolder);
        } else {
            // Written under a temporary name and put in place only when complete, so a
            // full disk never leaves half an image.
            QSaveFile file(QDir(findingsFolder).filePath(name));
            // Evaluation stops at the first step that fails, and cancelWriting drops the temporary
            // file so nothing is left in Nalazi.
            if (!file.open(QIODevice::WriteOnly) || !image->save(&file, "JPEG", 90) || !file.commit()) {
                error = file.errorString();
                file.cancelWriting();
            }
        }
        if (!error.isEmpty())
            ui::msg(QStringLiteral("Skenirani dokument nije spremljen u mapu Nalazi (") + error +
                    QStringLiteral("). Provjerite ima li na disku mjesta i pokušajte ponovo."));
    }
    // The window comes back in front of the driver's dialog, and the list is read again even when
    // the scan was cancelled; the scanner is closed last.
    raise();
    activateWindow();
    listPatientFiles();
    s.close();
}

void skeniranje::readXrayDisc()
{
    const std::optional<QString> medium = paths::opticalMedium();
    // The medium must exist and be a readable folder before anything is listed.
    if (!medium || !QFileInfo(*medium).isDir() || !QFileInfo(*medium).isReadable()) {
        ui::msg(discMessage);
        return;
    }
    discRoot_ = *medium;
    // An empty prefix lists every image in the disc's root.
    fillList(File2, imageFiles(discRoot_));
    File2->show();
    Label2_3->show();
    // discImages_ changes only when an image folder is found; otherwise File3 is hidden, so its
    // old items cannot be clicked.
    if (const std::optional<QString> images = discImageFolder(discRoot_)) {
        discImages_ = *images;
        fillList(File3, imageFiles(discImages_));
        File3->show();
        File3->raise();
    } else {
        File3->hide();
    }
}

void skeniranje::copyFromDisc(const QString& folder, const QString& name)
{
    // The text starts at the prefix's blank, so "1234 Ivo Ivić" gives " Ivo Ivić", at most 99
    // characters.
    const QString patient = Label1->text().mid(prefix().size() - 1, 99);
    if (!ui::confirm(QStringLiteral("Želite li pacijentu ") + patient +
                         QStringLiteral(" presnimiti izabranu sliku u karton?"),
                     QStringLiteral("Potvrda presnimavanja slike")))
        return;
    if (const std::optional<QString> error =
            copyReplacing(QDir(folder).filePath(name), findingsFolder, prefix() + name)) {
        ui::msg(QStringLiteral("Sliku nije moguće presnimiti u karton (") + *error + QStringLiteral(")."));
        return;
    }
    listPatientFiles();
}

void skeniranje::scannerSettings()
{
    // An empty result means neither scanner tool was found.
    const QString tool = ui::launcher().findProgram({QStringLiteral("xsane"), QStringLiteral("simple-scan")});
    if (tool.isEmpty()) {
        ui::msg(QStringLiteral("Na ovom računalu nije instaliran program za postavke skenera."));
        return;
    }
    ui::launcher().start(tool);
}

void skeniranje::back()
{
    // The chart is shown again when its window exists, and the preview is cleared so the next
    // opening starts empty.
    if (ui::Window* chart = ui::windowByName(QStringLiteral("karton"))) chart->showWindow();
    Picture1->clear();
    hideWindow();
}

}  // namespace documents
