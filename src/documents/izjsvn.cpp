/*
 * Prints a statement from a foreign patient's health-insurance card. The place-and-date line is
 * filled at construction and refreshed on activation once the day has changed. Each activation
 * also copies the country mark, the names, the birth date and the card number from the
 * general-data window "popis". Printing upper-cases all ten boxes, picks the country's page layout
 * from box 0, and prints the filled page under that layout's name; an unknown mark prints nothing.
 * Enter moves through the boxes in a ring, F12 prints and Esc returns to "popis".
 */
#include "documents/izjsvn.h"

#include "core/state/sharedstate.h"
#include "documents/ehicform.h"
#include "documents/formpage.h"
#include "patients/popis.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui/registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace documents {

namespace {

// qobject_cast returns null when the window of that name is not a patients::popis, so every caller
// tests the result.
patients::popis* generalData() { return qobject_cast<patients::popis*>(ui::windowByName(QStringLiteral("popis"))); }

}  // namespace

izjsvn::izjsvn() : ui::Window(QStringLiteral("izjsvn"))
{
    setWindowTitle(QStringLiteral("Izjava o podacima iz Europske kartice zdravstvenog osiguranja"));
    // No close box: the window goes back by its menu or Esc.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setEscRunsBack(false);

    // The boxes are numbered in caption order, from the country mark (0) to the place line (9).
    t = ui::ControlArray<QLineEdit>(this, QStringLiteral("t"), 0, 9);
    Check1 = ui::ControlArray<QCheckBox>(this, QStringLiteral("Check1"), 0, 1);
    Check1[0]->setText(QStringLiteral("Europska kartica zdravstvenog osiguranja"));
    Check1[1]->setText(QStringLiteral("Certifikat"));
    Label1_9 = ui::make<QLabel>(this, QStringLiteral("Label1(9)"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->addWidget(new QLabel(QStringLiteral("Dokaz o osiguranju"), this));
    root->addWidget(Check1[0]);
    root->addWidget(Check1[1]);
    auto* grid = new QGridLayout;
    const char* const captions[] = {"Oznaka države",      "Prezime",       "Ime",
                                    "Datum rođenja",      "Identif. broj osobe", "Identif. broj nositelja",
                                    "Ime nositelja",      "Identif. broj kartice", "Vrijedi do",
                                    "U"};
    // Row 7 puts Label1_9 in front of the card-number box in a nested horizontal layout; every
    // other row has a single box.
    for (int i = 0; i < 10; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i, 0);
        if (i == 7) {
            auto* card = new QHBoxLayout;
            card->addWidget(Label1_9);
            card->addWidget(t[7], 1);
            grid->addLayout(card, i, 1);
        } else {
            grid->addWidget(t[i], i, 1);
        }
    }
    t[0]->setMaximumWidth(ui::twipsToPixels(900));
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    root->addStretch();
    resize(ui::twipsToPixels(8400), ui::twipsToPixels(5400));

    QAction* isp = menuBar()->addAction(QStringLiteral("    Ispis (F12)    "));
    isp->setObjectName(QStringLiteral("isp"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(isp, &QAction::triggered, this, &izjsvn::printStatement);
    connect(povr, &QAction::triggered, this, &izjsvn::back);

    // This is filled once here, so t(9) has text before the first activation, and onActivate has a
    // stored day to compare against.
    fillPlaceAndDate();
}

void izjsvn::fillPlaceAndDate()
{
    // The stored day is what onActivate compares with the current day to decide whether to refill
    // t(9).
    placeAndDateDay_ = pclock::today();
    t[9]->setText(core::state().practiceData.place() + QStringLiteral(", ") +
                  fmt::formatDate(placeAndDateDay_, u"dd.MM.yy"));
}

void izjsvn::onActivate()
{
    // A statement is dated on the day it is made, also when the program was left
    // open since an earlier day.
    if (pclock::today() != placeAndDateDay_) fillPlaceAndDate();
    // Without the popis window the boxes keep their earlier contents. Boxes 4, 5, 6 and 8 are
    // never filled here and are left for typing; focus goes to t[4], the first of them.
    if (patients::popis* p = generalData()) {
        t[0]->setText(p->boxText(QStringLiteral("DrzavaKonvencije")));
        t[1]->setText(p->boxText(QStringLiteral("Prezime")));
        t[2]->setText(p->boxText(QStringLiteral("Ime")));
        t[3]->setText(p->boxText(QStringLiteral("DatRodj")));
        // The stored card number passes through ehicCardNumber before it is shown.
        t[7]->setText(ehicCardNumber(p->boxText(QStringLiteral("BrojKonvencije"))));
    }
    t[4]->setFocus();
}

void izjsvn::printStatement()
{
    std::array<QString, 10> boxes;
    for (int i = 0; i < 10; ++i) {
        // The upper-cased text is written back, so the window shows exactly what is printed.
        t[i]->setText(t[i]->text().toUpper());
        boxes[size_t(i)] = t[i]->text();
    }
    const int layout = ehicLayoutIndex(boxes[0]);
    // A negative index means the country mark has no layout; the method returns without any
    // message.
    if (layout < 0) return;
    printFormPage(filledEhicStatementPage(layout, boxes, Check1[0]->isChecked(), Check1[1]->isChecked()),
                  ehicLayoutName(layout));
}

// Goes back to the general-data window, not to the main window.
void izjsvn::back()
{
    if (ui::Window* p = generalData()) p->showWindow();
    hideWindow();
}

bool izjsvn::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    if (e->key() == Qt::Key_F12) {
        printStatement();
        return true;
    }
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    const int i = t.indexOf(focusWidget());
    if (i < 0) return false;
    // The ring wraps around: Enter in t[9] gives (9 + 1) % 10 = 0, so focus returns to t[0].
    t[(i + 1) % 10]->setFocus();
    return true;
}

}  // namespace documents
