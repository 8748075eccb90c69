/*
 * Builds the injury-report window and prints the insurer's report from what is typed in it. The
 * constructor lays out nineteen text boxes (two of them multi-line), four kinds of report in
 * Option1 and five ways of injury in Option2, and wires the menu, F12 and the Command1 button.
 * Clicking a kind proposes a way. Command1 fills the record number, date and place from today.
 * printReport checks the record number and gathers every box and option into an InjuryInput
 * through input and boxText. It then prints a filled form page for the Traffic and Fight kinds,
 * and for the others a layout document with a circle drawn at the chosen way.
 */
#include "documents/prijozljede.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "startup/livesettings.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace documents {

prijozljede::prijozljede() : ui::Window(QStringLiteral("prijozljede"))
{
    setWindowTitle(QStringLiteral("Prijava ozljede, prometne, tučnjave"));
    // Text1(6) and Text1(18) are QPlainTextEdit and all other boxes QLineEdit. The static_casts to
    // QLineEdit in the constructor, fillToday and printReport rely on this split, so making
    // another index multi-line means checking every such cast.
    for (int i = 0; i < 19; ++i) {
        const QString name = ui::indexedName(QStringLiteral("Text1"), i);
        if (i == 6 || i == 18) {
            auto* box = ui::make<QPlainTextEdit>(this, name);
            box->setTabChangesFocus(true);
            box->setFixedHeight(ui::twipsToPixels(i == 6 ? 800 : 640));
            Text1[size_t(i)] = box;
        } else {
            Text1[size_t(i)] = ui::make<QLineEdit>(this, name);
        }
    }
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("..."));
    Command1->setMaximumWidth(ui::twipsToPixels(450));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());

    auto* kinds = new QGroupBox(this);
    auto* kindRow = new QHBoxLayout(kinds);
    // Option1 holds buttons 0..3; the lambda connected at the end passes the clicked index to
    // kindClicked, whose table needs exactly these four.
    Option1 = ui::ControlArray<QRadioButton>(kinds, QStringLiteral("Option1"), 0, 3);
    const char* const kindCaptions[] = {"1. PB - profesionalne bolesti", "2. OR - ozljede na radu",
                                        "3. PN - prometne nesereće", "4. TJO - tjelesne ozljede od druge osobe"};
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(QString::fromUtf8(kindCaptions[i]));
        kindRow->addWidget(Option1[i]);
    }
    // The third kind starts checked, so input finds a kind from the start. setChecked does not
    // emit clicked, so kindClicked is not run and Option2 starts with no way chosen.
    Option1[2]->setChecked(true);
    root->addWidget(kinds);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Broj evidencije prijave"), this), 0, 0);
    auto* number = new QHBoxLayout;
    number->addWidget(Text1[0]);
    number->addWidget(Command1);
    number->addStretch();
    top->addLayout(number, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Osoba je ozlijeđena u"), this), 1, 0);
    top->addWidget(Text1[1], 1, 1);
    top->addWidget(new QLabel(QStringLiteral("dana"), this), 1, 2);
    top->addWidget(Text1[2], 1, 3);
    top->addWidget(new QLabel(QStringLiteral("u"), this), 1, 4);
    top->addWidget(Text1[3], 1, 5);
    top->addWidget(new QLabel(QStringLiteral("sati"), this), 1, 6);
    top->addWidget(new QLabel(QStringLiteral("Datum priznavanja prof. bolesti"), this), 2, 0);
    top->addWidget(Text1[5], 2, 1);
    top->setColumnStretch(1, 2);
    Text1[0]->setMaximumWidth(ui::twipsToPixels(1200));
    Text1[2]->setMaximumWidth(ui::twipsToPixels(1400));
    Text1[3]->setMaximumWidth(ui::twipsToPixels(800));
    root->addLayout(top);

    auto* ways = new QGroupBox(QStringLiteral("Osigurana osoba ozlijeđena je"), this);
    auto* wayGrid = new QGridLayout(ways);
    Option2 = ui::ControlArray<QRadioButton>(ways, QStringLiteral("Option2"), 0, 4);
    const char* const wayCaptions[] = {"a) u prometu", "b) u tučnjavi", "c) na radu", "d) na dolasku / odlasku s posla",
                                       "na drugi način"};
    auto* wayGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        Option2[i]->setText(QString::fromUtf8(wayCaptions[i]));
        wayGroup->addButton(Option2[i], i);
        // Ways 0..2 fill the first grid row, and ways 3 and 4 the first two cells of the second
        // row. For example i = 4 lands at row 1, column 1, which leaves column 2 for Text1(4)
        // beside "na drugi način".
        wayGrid->addWidget(Option2[i], i < 3 ? 0 : 1, i < 3 ? i : i - 3);
    }
    wayGrid->addWidget(Text1[4], 1, 2);
    root->addWidget(ways);

    auto* rest = new QGridLayout;
    int row = 0;
    rest->addWidget(new QLabel(QStringLiteral("Način nastanka ozljede / bolesti"), this), row, 0);
    rest->addWidget(Text1[6], row++, 1, 1, 2);
    rest->addWidget(new QLabel(QStringLiteral("Opis ozljede / bolesti i šifra dijagnoze po MKB"), this), row, 0);
    // Boxes 7, 9, 11 and 13 take the descriptions and 8, 10, 12 and 14 the diagnosis codes, one
    // pair per row; printReport uppercases the code boxes.
    for (int i = 0; i < 4; ++i) {
        rest->addWidget(Text1[size_t(7 + 2 * i)], row, 1);
        rest->addWidget(Text1[size_t(8 + 2 * i)], row++, 2);
        static_cast<QLineEdit*>(Text1[size_t(8 + 2 * i)])->setMaximumWidth(ui::twipsToPixels(1100));
    }
    rest->addWidget(new QLabel(QStringLiteral("Upućen na daljnje liječenje u ustanovu"), this), row, 0);
    rest->addWidget(Text1[15], row++, 1);
    rest->addWidget(new QLabel(QStringLiteral("Šifra ustanove"), this), row, 0);
    rest->addWidget(Text1[16], row++, 1);
    rest->addWidget(new QLabel(QStringLiteral("Ozljedu počinio"), this), row, 0);
    rest->addWidget(Text1[17], row++, 1, 1, 2);
    rest->addWidget(new QLabel(QStringLiteral("Napomena"), this), row, 0);
    rest->addWidget(Text1[18], row++, 1, 1, 2);
    rest->setColumnStretch(1, 1);
    root->addLayout(rest);
    resize(ui::twipsToPixels(11400), ui::twipsToPixels(8400));

    QAction* print = menuBar()->addAction(QStringLiteral("    Ispis (F12)     "));
    print->setObjectName(QStringLiteral("isp"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(print, &QAction::triggered, this, &prijozljede::printReport);
    connect(povr, &QAction::triggered, this, &prijozljede::back);
    connect(Command1, &QPushButton::clicked, this, &prijozljede::fillToday);
    // The index handed to the lambda is the array index 0..3, which kindClicked uses directly into
    // its table.
    Option1.connectAll(&QRadioButton::clicked, this, [this](int index, bool) { kindClicked(index); });
}

QString prijozljede::boxText(int index) const
{
    // index must lie in 0..18. A box that is not a QLineEdit is taken to be one of the two
    // QPlainTextEdit boxes.
    QWidget* box = Text1[size_t(index)];
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

void prijozljede::kindClicked(int index)
{
    // Each kind proposes its usual way of injury; the user may choose another.
    static const int proposed[] = {2, 2, 0, 1};
    // proposed maps kind to way: kinds 0 and 1 propose way 2, kind 2 proposes way 0, and kind 3
    // proposes way 1. For example, clicking the fourth kind checks Option2(1).
    Option2[proposed[index]]->setChecked(true);
}

void prijozljede::fillToday()
{
    const QDate today = pclock::today();
    // The record number is built as ddMM/yy; for example, 25 November 2008 gives 2511/08, the form
    // that printReport's message asks for.
    static_cast<QLineEdit*>(Text1[0])->setText(fmt::formatDate(today, u"ddMM") + u'/' + fmt::formatDate(today, u"yy"));
    static_cast<QLineEdit*>(Text1[2])->setText(fmt::shortDate(today));
    // The place is the practice's place, not anything typed.
    static_cast<QLineEdit*>(Text1[1])->setText(core::state().practiceData.place());
}

InjuryInput prijozljede::input() const
{
    InjuryInput in;
    // When no option in a group is checked, kind or way keep the values InjuryInput starts with.
    // When several are checked, the last checked index wins.
    for (int i = 0; i < 19; ++i) in.text[size_t(i)] = boxText(i);
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked()) in.kind = InjuryKind(i);
    for (int i = 0; i < 5; ++i)
        if (Option2[i]->isChecked()) in.way = i;
    return in;
}

void prijozljede::printReport()
{
    // The number is checked first, so a rejected number leaves the boxes untouched and sends
    // nothing to the printer.
    if (!injuryRecordNumberAccepted(boxText(0))) {
        ui::msg(QStringLiteral("Broj evidencije prijave mora biti napisan u formatu ddmm/gg (npr. 2511/08)!"));
        return;
    }
    // The uppercased codes are written back into the boxes before input reads them, so the window
    // shows what was printed.
    for (int i : {8, 10, 12, 14}) {
        auto* code = static_cast<QLineEdit*>(Text1[size_t(i)]);
        code->setText(code->text().toUpper());
    }
    const InjuryInput in = input();
    // Traffic and Fight reports are printed as a filled form page and return here. The other kinds
    // go through the layout engine with hand-over values.
    if (in.kind == InjuryKind::Traffic || in.kind == InjuryKind::Fight) {
        printFormPage(filledInjuryReportPage(in), QStringLiteral("strprozbo"));
        return;
    }
    print::HandOver& h = print::handOver();
    h.printValues = injuryReportValues(in, startup::premisesMark());
    h.printDocumentName = QStringLiteral("PrijavaOZZRObrazac");
    h.printOrientation = 1;
    print::PrintStatus status = print::printLayoutDocument();
    // The circle is drawn only when the layout printed and injuryWayCircleY yields a position for
    // the chosen way.
    if (status) {
        if (const std::optional<double> y = injuryWayCircleY(in.way)) print::currentPrinter().circle(36.3, *y, 2);
    }
    // endDocumentAndReturn runs even after a failed print. Its status replaces the first one only
    // when the first succeeded, so showFailure reports the earliest failure.
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (status) status = ended;
    if (!status) print::showFailure(status);
}

bool prijozljede::onKeyPreview(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F12) return false;
    printReport();
    return true;
}

void prijozljede::back()
{
    // Shows the prijem window when it is registered, then hides this one either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace documents
