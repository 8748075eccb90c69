/*
 * Builds the dental laboratory order window, fills its head from the shared practice and patient
 * data, and prints it. buildForm creates the head fields, two columns of items with a quantity box
 * on every row, and the arches picture. onLoad puts in the dentist once, and onActivate refills
 * the patient's fields only when another patient has become current, clearing everything else
 * except the dentist. isp copies every box into fixed slots of the print hand-over, prints the
 * layout document and adds the picture.
 */
#include "prosthetics/zubtnal.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/print/printer.h"
#include "platform/print/printerhub.h"
#include "platform/ui/controls.h"
#include "platform/ui/registry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace prosthetics {

namespace {

// The items of the two columns; an empty caption is a line for an item the user
// types (Text3), numbered in the order of the lines.
const char* const removable[13] = {"  PROTEZNA BAZA",        "  ZUBI",
                                   "  KVAČICE OBIČNE",       "  KVAČICE KOMPLICIRANE",
                                   "  SKELETIRANA BAZA",     "  SKELETIRANI ELEMENTI",
                                   "  ATEČMENI U PROTEZI",   "  PREČKA U PROTEZI",
                                   "  PODLAGANJE",           "  REPARATURA",
                                   nullptr,                  nullptr,
                                   nullptr};
// Both arrays have 13 rows and buildForm walks them in step, so a row index gives the same grid
// row on either side.
const char* const fixed[13] = {"  KRUNICA:",    "  LIJEVANA",   "  FASETIRANA",
                               "  RIČMOND",     "  AKRILATNA",  nullptr,
                               "  MEĐUČLAN",    "  PREČKA INDIVIDUAL. FREZ.",
                               "  ATEČMEN UGRAĐEN", "  TELESKOPSKA KRUNA", nullptr,
                               nullptr,         nullptr};

}  // namespace

// The image is loaded from the resources on each call; the window and the printout both use it.
QImage dentalArchesPicture() { return QImage(QStringLiteral(":/data/images/zubnilukovi.png")); }

zubtnal::zubtnal() : ui::Window(QStringLiteral("zubtnal"))
{
    setWindowTitle(QStringLiteral("Nalog za izradu zubotehničkih radova"));
    resize(900, 680);
    buildForm();
}

void zubtnal::buildForm()
{
    auto* root = new QVBoxLayout(this);
    QMenuBar* bar = menuBar();
    root->setMenuBar(bar);
    QAction* printItem = bar->addAction(QStringLiteral("    Ispis    "));
    printItem->setObjectName(QStringLiteral("isp"));
    connect(printItem, &QAction::triggered, this, &zubtnal::isp);
    QAction* backItem = bar->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, &zubtnal::back);

    auto* head = new QGridLayout;
    root->addLayout(head);
    const char* captions[8] = {"PREZIME I IME", "TELEFON",        "BR. NALOGA",     "ADRESA",
                               "MJESTO ZAPOSLENJA", "STOMATOLOG", "ZUBNI TEHNIČAR", "VRSTA RADA (TRAŽI SE)"};
    // The seven single-line head fields go two to a grid row: field i sits at row i/2 with its
    // label in column 2*(i%2), so i = 5 ("STOMATOLOG") is row 2, label column 2, box column 3.
    for (int i = 0; i < 7; ++i) {
        Text1[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
        head->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i / 2, 2 * (i % 2));
        head->addWidget(Text1[i], i / 2, 2 * (i % 2) + 1);
    }
    // The eighth caption gets a multi-line box on its own row 4, spanning three columns, which is
    // why it is kept outside Text1.
    Text1_7 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1(7)"));
    Text1_7->setMaximumHeight(60);
    head->addWidget(new QLabel(QString::fromUtf8(captions[7]), this), 4, 0);
    head->addWidget(Text1_7, 4, 1, 1, 3);

    auto* columns = new QHBoxLayout;
    root->addLayout(columns);
    // Only the removable column's typed lines are counted here; the fixed column's lines get their
    // numbers from their row.
    int typed = 0;
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(side == 0 ? QStringLiteral("MOBILNA") : QStringLiteral("FIKSNA"), this);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(1);
        grid->addWidget(new QLabel(QStringLiteral("KOM"), box), 0, 1);
        const char* const* items = side == 0 ? removable : fixed;
        for (int row = 0; row < 13; ++row) {
            if (items[row]) {
                grid->addWidget(new QLabel(QString::fromUtf8(items[row]), box), row + 1, 0);
            } else {
                // Lines for typed items: 0-2 under the removable, 3-6 under the fixed work.
                const int n = side == 0 ? typed++ : (row == 5 ? 3 : row - 6);
                Text3[n] = ui::make<QLineEdit>(box, ui::indexedName(QStringLiteral("Text3"), n));
                grid->addWidget(Text3[n], row + 1, 0);
            }
            // Every row, captioned or typed, has its quantity box: removable rows take Text2 0-12
            // and fixed rows 13-25, so fixed row 5 is Text2[18].
            const int q = side * 13 + row;
            Text2[q] = ui::make<QLineEdit>(box, ui::indexedName(QStringLiteral("Text2"), q));
            Text2[q]->setMaximumWidth(50);
            grid->addWidget(Text2[q], row + 1, 1);
        }
        columns->addWidget(box);
    }
    auto* Picture1 = ui::make<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(dentalArchesPicture()));
    root->addWidget(Picture1, 0, Qt::AlignLeft);
}

// Only the dentist is set here, and onActivate never clears Text1[5], so the name stays the same
// for every patient.
void zubtnal::onLoad()
{
    const core::PracticeData& p = core::state().practiceData;
    Text1[5]->setText(p.text(core::PracticeData::DoctorFirstName) + u' ' + p.text(core::PracticeData::DoctorSurname));
}

void zubtnal::onActivate()
{
    const core::PatientData& pd = core::state().patientData;
    const QString name = pd.surname() + u' ' + pd.firstName();
    // The order typed for this patient stays as it was.
    if (Text1[0]->text() == name) return;
    // For a different patient every typed field is cleared first, and then the name and address
    // are taken from the patient data.
    for (int i = 0; i < 7; ++i)
        if (i != 5) Text1[i]->clear();
    Text1_7->clear();
    for (QLineEdit* t : Text2) t->clear();
    for (QLineEdit* t : Text3) t->clear();
    Text1[0]->setText(name);
    Text1[3]->setText(pd.street() + u' ' + pd.city());
    // The order number is copied from the text of the reception window's Label1(15), but only when
    // that window is loaded and has this control; otherwise the box stays empty.
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem")))
        if (QWidget* visit = ui::find<QWidget>(main, QStringLiteral("Label1(15)")))
            Text1[2]->setText(visit->property("text").toString());
}

void zubtnal::back()
{
    // The reception window is shown, when one by that name exists, before this window hides
    // itself.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

void zubtnal::isp()
{
    print::HandOver& h = print::handOver();
    // The hand-over slots are 0-6 for the head fields, 7 for the practice name, 8-14 for the typed
    // item lines, 15-40 for the quantities (removable, then fixed) and 41 for the kind of work.
    for (int i = 0; i < 7; ++i) h.printValues[size_t(i)] = Text1[i]->text();
    h.printValues[7] = core::state().practiceData.text(core::PracticeData::PracticeName);
    for (int i = 0; i < 7; ++i) h.printValues[size_t(8 + i)] = Text3[i]->text();
    for (int i = 0; i < 26; ++i) h.printValues[size_t(15 + i)] = Text2[i]->text();
    h.printValues[41] = Text1_7->toPlainText();
    h.printDocumentName = QStringLiteral("ZubotehNalog");
    h.printOrientation = 1;
    // The picture is painted onto the current printer only after the layout was drawn, but the
    // document is ended either way.
    const print::PrintStatus drawn = print::printLayoutDocument();
    if (drawn) print::currentPrinter().paintPicture(dentalArchesPicture(), 9.5, 88);
    const print::PrintStatus ended = print::endDocumentAndReturn();
    // Only one failure is shown: the drawing's when it failed, otherwise the ending's.
    if (!drawn) print::showFailure(drawn);
    else if (!ended) print::showFailure(ended);
}

}  // namespace prosthetics
