/*
 * Four radio buttons pick a source: the first removable medium for the diskette or the CD, or one
 * of two archive folders under the program folder. chooseSource clears the view, finds that
 * source's folder, lists its files in File1 and only then stores the folder in folder_. chooseFile
 * reads the clicked file from folder_ and shows it as plain text in rt1. After a failed pick,
 * folder_ stays empty, so file clicks do nothing until a source is listed again.
 */
#include "startup/pregdiskcd.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/richtext.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>

namespace startup {

namespace {
// The order must match the Source values 0 to 3, since the loop index is both the caption index
// and the value passed to chooseSource.
const char* const captions[] = {"Disketa", "CD", "Arhiva protetika", "Arhiva sudjelovanje"};
const QString disketteError = QStringLiteral("Greška u čitanju diskete (disketa nije u disketnoj jedinici ili je neispravna)");
const QString cdError = QStringLiteral("Greška u čitanju CD-a (CD nije u CD-ROMu ili je neispravan)");
}  // namespace

pregdiskcd::pregdiskcd() : ui::Window(QStringLiteral("pregdiskcd"))
{
    setWindowTitle(QStringLiteral("Pregled sadržaja diskete, CD-a ili arhive"));
    resize(900, 600);
    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar());
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = ui::make<QRadioButton>(this, ui::indexedName(QStringLiteral("Option1"), i),
                                                    QString::fromUtf8(captions[i]));
        options->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseSource(i); });
    }
    options->addStretch();
    grid->addLayout(options, 0, 0, 1, 2);
    File1 = ui::make<QListWidget>(this, QStringLiteral("File1"));
    File1->setMaximumWidth(260);
    File1->hide();
    rt1 = ui::make<ui::RichTextView>(this, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    grid->addWidget(File1, 1, 0);
    grid->addWidget(rt1, 1, 1);
    grid->setColumnStretch(1, 1);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { chooseFile(i->text()); });

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &pregdiskcd::back);
}

// Everything is reset first, so a source that fails leaves an empty, hidden list. setChecked is
// needed because callers may pass a source without clicking its button.
void pregdiskcd::chooseSource(int source)
{
    rt1->clear();
    File1->hide();
    File1->clear();
    folder_.clear();
    Option1[size_t(source)]->setChecked(true);

    QString folder;
    // The diskette and the CD read the same medium. Only the error text differs.
    if (source == Diskette || source == Cd) {
        // The diskette and the CD are the first removable medium of this computer.
        const auto medium = paths::removableMedium();
        if (!medium || !QDir(*medium).isReadable()) {
            ui::msg(source == Diskette ? disketteError : cdError);
            return;
        }
        folder = *medium;
    } else {
        // ProstheticArchive gives the program folder plus Arhiva/PROT. The co-payment archive, the
        // only other source reaching this branch, gives Arhiva/HZZO.
        const QString sub = source == ProstheticArchive ? QStringLiteral("Arhiva/PROT") : QStringLiteral("Arhiva/HZZO");
        folder = QDir(paths::programFolder()).filePath(sub);
        if (!QDir(folder).exists()) {
            ui::msg(QStringLiteral("Mapa %1 ne postoji: u njoj još nema arhiviranih datoteka.").arg(sub));
            return;
        }
    }
    folder_ = folder;
    // Only files are listed, by name regardless of case.
    File1->addItems(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    File1->show();
}

void pregdiskcd::chooseFile(const QString& fileName)
{
    if (folder_.isEmpty()) return;
    QFile f(QDir(folder_).filePath(fileName));
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msg(QStringLiteral("Datoteka %1 ne može se pročitati.").arg(fileName), {}, ui::Icon::Warning);
        return;
    }
    // The insurer's files are Windows-1250 text.
    rt1->setPlainText(codec::fromWin1250(f.readAll()));
}

void pregdiskcd::back()
{
    // Clearing the text means the next visit does not show the last file read.
    rt1->clear();
    ui::Window::back();
}

}  // namespace startup
