/*
 * Collects the data of a new patient's statement and prints it in as many copies as the user asks
 * for. A form holds six captioned rows; typing a two-character code in row 2 fills the reason text
 * of row 3. The print action checks the date, asks for a copy count, and for each copy sets the
 * shared hand-over record, prints the layout with two pictures painted over it and ends the job.
 * It stops at the first failure.
 */
#include "documents/izjnovpac.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "documents/newpatientstatement.h"
#include "platform/print/printerhub.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "prosthetics/potvoprotpom.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace documents {

izjnovpac::izjnovpac() : ui::Window(QStringLiteral("izjnovpac"))
{
    setWindowTitle(QStringLiteral("Izjava za novog pacijenta"));
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* form = new QFormLayout;
    // The captions are in row order. Row 3 is the multi-line reason, so Text1[3] is never created
    // and stays null; the code always reaches that row through Text1_3.
    const char* const captions[] = {"Dosadašnji doktor",           "Adresa ord. dosad. dr.",
                                    "Šifra razloga promjene dr.",  "Naziv razloga promjene dr.",
                                    "Broj ugovorenih osig. os.",   "Datum"};
    for (int i = 0; i < 6; ++i) {
        QWidget* box = nullptr;
        if (i == 3) {
            Text1_3 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1(3)"));
            Text1_3->setTabChangesFocus(true);
            Text1_3->setFixedHeight(ui::twipsToPixels(1100));
            box = Text1_3;
        } else {
            Text1[size_t(i)] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
            box = Text1[size_t(i)];
        }
        form->addRow(QString::fromUtf8(captions[i]), box);
    }
    Text1[5]->setToolTip(QStringLiteral("dd.mm.gg"));
    Text1[5]->setMaximumWidth(ui::twipsToPixels(1200));
    Text1[2]->setMaximumWidth(ui::twipsToPixels(600));
    Text1[4]->setMaximumWidth(ui::twipsToPixels(1200));
    root->addLayout(form);
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    Label2->hide();
    resize(ui::twipsToPixels(9000), ui::twipsToPixels(4200));

    QAction* isp = menuBar()->addAction(QStringLiteral("Ispis izjave"));
    isp->setObjectName(QStringLiteral("isp"));
    connect(isp, &QAction::triggered, this, &izjnovpac::printStatement);
    connect(Text1[2], &QLineEdit::textChanged, this, &izjnovpac::codeChanged);
}

// For example, typing "1" leaves the reason text as it was, and "10" sets the address-change
// reason. A two-character code that is not in the table, such as "02", clears the reason, because
// changeReasonText returns an empty string.
void izjnovpac::codeChanged(const QString& code)
{
    // Only a whole code of two characters sets the reason; while it is being typed
    // or corrected the text stays.
    if (code.size() == 2) Text1_3->setPlainText(changeReasonText(code));
}

void izjnovpac::printStatement()
{
    const QString date = Text1[5]->text();
    // An empty date passes this check. A bad date stops the print before any hand-over field is
    // set.
    if (!statementDateAccepted(date)) {
        ui::msg(QStringLiteral("Neispravno upisan format datuma (mora biti dd.mm.gg - npr. 15.03.09)"));
        return;
    }
    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("Izjava");
    h.printOrientation = 1;
    // The box offers "3" as its answer. An answer that statementCopies rejects gives 0, and then
    // the loop prints nothing and shows no message.
    const int copies = statementCopies(ui::inputBox(QStringLiteral("Koliko kopija izjave želite ispisati?"),
                                                    QStringLiteral("Broj kopija izjave"), QStringLiteral("3")));
    // The typed values are taken once, so every copy prints the same input.
    const StatementInput in{Text1[0]->text(), Text1[2]->text(), Text1_3->toPlainText(), Text1[4]->text(), date};
    for (int copy = 1; copy <= copies; ++copy) {
        h.printDocumentName = QStringLiteral("Izjava");
        h.printOrientation = 1;
        h.printValues = statementValues(in);  // the holder file is read for every copy
        print::PrintStatus status = print::printLayoutDocument();
        if (status) {
            // On the same page, in the engine's millimetres: the insurer's logo and
            // the certification mark.
            print::Printer& p = print::currentPrinter();
            // The pictures are painted only over a layout that printed, and before the document is
            // ended. Positions and sizes are in millimetres.
            p.paintPicture(prosthetics::certificatePicture(1), 157, 9, 31, 12);
            p.paintPicture(prosthetics::certificatePicture(2), 184, 260.3, 15, 13);
        }
        // The document is ended even when the layout failed. The layout's failure takes
        // precedence, and an end failure is reported only when the layout succeeded. Any failure
        // ends the loop, so later copies are not printed.
        const print::PrintStatus ended = print::endDocumentAndReturn();
        if (status) status = ended;
        if (!status) {
            print::showFailure(status);
            return;
        }
    }
}

// Returns to the main window, like the other document windows.
void izjnovpac::back()
{
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace documents
