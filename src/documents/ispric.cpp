/*
 * Fills and prints a school excuse note or a medical certificate. Each activation calls fill(),
 * which reads the current patient and the practice from the shared state, plus the birth date
 * shown in the main window "prijem", into the shaded boxes; the user types the rest. Both menu
 * items and both buttons lead to printDocument(). It gathers the boxes into ExcuseTexts, draws
 * them, hands back to the main window and ends the print job. Only when the print status is good
 * are the typed boxes cleared and the visit procedure added. Enter cycles through the three typed
 * note boxes, and Esc goes back.
 */
#include "documents/ispric.h"

#include "core/print/engine.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/ui/registry.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// The main window is looked up by name on every call. Callers test the result for null, so a
// missing window only skips the hand-back.
ui::Window* mainWindow() { return ui::windowByName(QStringLiteral("prijem")); }

// Reads the "text" property of a main-window control found by object name. It gives an empty
// string when the window or the control is missing, which leaves an empty birth part in the
// patient line.
QString mainWindowText(const QString& control)
{
    ui::Window* main = mainWindow();
    QWidget* c = main ? main->findChild<QWidget*>(control) : nullptr;
    return c ? c->property("text").toString() : QString();
}

}  // namespace

ispric::ispric() : ui::Window(QStringLiteral("ispric"))
{
    setWindowTitle(QStringLiteral("Ispričnica i liječnička potvrda"));
    // No close box: the window goes back by its menu or Esc.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setEscRunsBack(false);  // Esc is handled for the whole window in the key preview

    // Text1 holds boxes 0 to 9. Boxes 0, 1, 2, 4 and 9 are filled by fill(), 5 and 7 hold the
    // fixed "od" and "do", and 3, 6 and 8 are typed; only the typed ones are cleared after a good
    // print.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 9);
    // In Text2, boxes 0 to 2 are filled by fill(), 4 is fixed and 3 is typed. The multi-line
    // finding is a separate control named "Text2(5)", so the object names still follow the array's
    // numbering.
    Text2 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text2"), 0, 4);
    Text2_5 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text2(5)"));
    Label1 = ui::ControlArray<QLabel>(this, QStringLiteral("Label1"), 0, 1);
    Command1 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command1"), 0, 1);
    Command1[0]->setText(QStringLiteral("ISPIS ISPRIČNICE"));
    Command1[1]->setText(QStringLiteral("ISPIS LIJEČNIČKE POTVRDE"));
    Text1[5]->setText(QStringLiteral("od"));
    Text1[7]->setText(QStringLiteral("do"));
    Text2[4]->setText(QStringLiteral("te je ustanovljeno"));

    // The boxes the window fills are shaded; the typed ones are white.
    const QString shaded = QStringLiteral("QLineEdit { background-color: #ece9d8; }");
    for (int i : {0, 1, 2, 4, 5, 7, 9}) Text1[i]->setStyleSheet(shaded);
    for (int i : {0, 1, 2, 4}) Text2[i]->setStyleSheet(shaded);
    Text2_5->setTabChangesFocus(true);
    Text2_5->setFixedHeight(ui::twipsToPixels(1800));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    QFont bold = Label1[0]->font();
    bold.setBold(true);
    Label1[0]->setFont(bold);
    Label1[1]->setFont(bold);
    root->addWidget(Label1[0]);

    root->addWidget(Command1[0], 0, Qt::AlignLeft);
    // Row 0 holds the pupil word, the patient line spanning four columns and the "was ill" word.
    // Row 1 is the typed box 3 across all six columns. Row 2 holds "could not attend", od, typed
    // box 6, do and typed box 8. Stretching columns 1, 3 and 5 widens the patient line and the two
    // typed boxes.
    auto* note = new QGridLayout;
    note->addWidget(Text1[0], 0, 0);
    note->addWidget(Text1[1], 0, 1, 1, 4);
    note->addWidget(Text1[2], 0, 5);
    note->addWidget(Text1[3], 1, 0, 1, 6);
    note->addWidget(Text1[4], 2, 0, 1, 2);
    note->addWidget(Text1[5], 2, 2);
    note->addWidget(Text1[6], 2, 3);
    note->addWidget(Text1[7], 2, 4);
    note->addWidget(Text1[8], 2, 5);
    note->setColumnStretch(1, 3);
    note->setColumnStretch(3, 1);
    note->setColumnStretch(5, 1);
    Text1[5]->setMaximumWidth(ui::twipsToPixels(500));
    Text1[7]->setMaximumWidth(ui::twipsToPixels(500));
    root->addLayout(note);

    root->addSpacing(12);
    root->addWidget(Command1[1], 0, Qt::AlignLeft);
    auto* certificate = new QGridLayout;
    certificate->addWidget(Text2[0], 0, 0);
    certificate->addWidget(Text2[1], 0, 1);
    certificate->addWidget(Text2[2], 0, 2);
    certificate->addWidget(Text2[3], 1, 0, 1, 3);
    certificate->addWidget(Text2[4], 2, 0);
    certificate->addWidget(Text2_5, 3, 0, 1, 3);
    certificate->setColumnStretch(1, 3);
    root->addLayout(certificate);

    root->addSpacing(12);
    root->addWidget(Text1[9]);
    root->addWidget(Label1[1], 0, Qt::AlignRight);
    root->addStretch();
    resize(ui::twipsToPixels(11000), ui::twipsToPixels(7400));

    QMenu* isp = ui::addMenu(menuBar(), QStringLiteral("isp"), QStringLiteral("    Ispis    "));
    QAction* note0 = ui::addMenuItem(isp, QStringLiteral("ispsvj(0)"), QStringLiteral("...ispričnice"));
    QAction* note1 = ui::addMenuItem(isp, QStringLiteral("ispsvj(1)"), QStringLiteral("...potvrde"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    // Menu items and buttons call the same method, so both routes print identical documents.
    connect(note0, &QAction::triggered, this, [this] { printDocument(ExcuseDocument::ExcuseNote); });
    connect(note1, &QAction::triggered, this, [this] { printDocument(ExcuseDocument::Certificate); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { printDocument(ExcuseDocument::ExcuseNote); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { printDocument(ExcuseDocument::Certificate); });
    connect(povr, &QAction::triggered, this, &ispric::back);
}

void ispric::onActivate()
{
    // The boxes are refilled before focus goes to Text1[3], the first box the user types in.
    fill();
    Text1[3]->setFocus();
}

// This runs on every activation, so any edits the user made to the shaded boxes are overwritten by
// fresh patient and practice data.
void ispric::fill()
{
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& practice = core::state().practiceData;
    // The line has the form "<first name> <surname>, rođ. <birth>, OIB: <oib>,". The birth part is
    // the text of the main window's Label2(2), not a value taken from the patient data.
    const QString patientLine = pd.firstName() + u' ' + pd.surname() + QStringLiteral(", rođ. ") +
                                mainWindowText(QStringLiteral("Label2(2)")) + QStringLiteral(", OIB: ") +
                                pd.text(core::PatientData::Oib) + u',';
    Text1[1]->setText(patientLine);
    Text2[1]->setText(patientLine);
    Text1[9]->setText(QStringLiteral("U ") + practice.place() + QStringLiteral(", ") +
                      fmt::formatDate(pclock::today(), u"dd.MM.yyyy"));
    Label1[0]->setText(practice.practiceName());
    Label1[1]->setText(practice.doctorFirstName() + u' ' + practice.doctorSurname() +
                       QStringLiteral(", dr. med. dent."));
    // The patient's sex selects the wordings, which fill the fixed words of both documents.
    const ExcuseWords words = excuseWords(pd.sex());
    Text1[0]->setText(words.pupil);
    Text1[2]->setText(words.wasIll);
    Text1[4]->setText(words.couldNotAttend);
    Text2[0]->setText(words.patient);
    Text2[2]->setText(words.wasExamined);
}

// Builds the texts from what the boxes show now, so edits made to shaded boxes are printed as
// well.
void ispric::printDocument(ExcuseDocument document)
{
    // The parts are joined with single spaces, and empty parts are kept. For example, "a", "" and
    // "b" give "a  b" with two spaces.
    auto joined = [](std::initializer_list<QString> parts) { return QStringList(parts).join(QLatin1Char(' ')); };
    ExcuseTexts t;
    t.practiceName = Label1[0]->text();
    t.placeAndDate = Text1[9]->text();
    t.doctor = Label1[1]->text();
    // Only the certificate carries the finding. The note's third line joins "could not attend",
    // od, box 6, do and box 8.
    if (document == ExcuseDocument::Certificate) {
        t.line1 = joined({Text2[0]->text(), Text2[1]->text(), Text2[2]->text()});
        t.line2 = Text2[3]->text();
        t.line3 = Text2[4]->text();
        t.finding = Text2_5->toPlainText();
    } else {
        t.line1 = joined({Text1[0]->text(), Text1[1]->text(), Text1[2]->text()});
        t.line2 = Text1[3]->text();
        t.line3 = joined({Text1[4]->text(), Text1[5]->text(), Text1[6]->text(), Text1[7]->text(), Text1[8]->text()});
    }
    drawExcuseDocument(document, t);

    // The main window is shown and this window hidden before the job is ended, so the hand-back
    // happens whether or not printing succeeds.
    if (ui::Window* main = mainWindow()) main->showWindow();
    hideWindow();
    const print::PrintStatus status = print::endDocumentAndReturn();
    // Bold is switched off on the printer whatever the status.
    print::currentPrinter().setFontBold(false);
    // A document that did not reach the printer is neither billed nor cleared away.
    if (!status) {
        print::showFailure(status);
        return;
    }
    // The filled boxes are not cleared because the next activation rewrites them anyway.
    for (QLineEdit* typed : {Text1[3], Text1[6], Text1[8], Text2[3]}) typed->clear();
    Text2_5->clear();
    // Each successful print adds one visit procedure with these two codes and an empty third
    // argument.
    core::addVisitProcedure(QStringLiteral("DM011"), QStringLiteral("Z02.7"), QString());
}

void ispric::back()
{
    if (ui::Window* main = mainWindow()) main->showWindow();
    hideWindow();
}

// Returning true consumes the key. Focus in Text2 or in the finding gives i < 0, so Enter keeps
// its default behaviour there. Enter in a shaded Text1 box is consumed but moves nothing.
bool ispric::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // Enter in the excuse-note boxes goes round the typed ones and goes no further.
    const int i = Text1.indexOf(focusWidget());
    if (i < 0) return false;
    // The cycle runs from box 3 to box 6, then to box 8, then back to box 3.
    if (i == 3) Text1[6]->setFocus();
    else if (i == 6) Text1[8]->setFocus();
    else if (i == 8) Text1[3]->setFocus();
    return true;
}

}  // namespace documents
