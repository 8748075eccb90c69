// The action links of the main window and the visit's counters.
#include "reception/prijem_links.h"

#include "core/state/sharedstate.h"
#include "patients/popis.h"
#include "patients/registerlists.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>

namespace reception {

namespace {
// The find box's colour while it has the focus (the old colour number 14413787).
const QColor findBoxFocusColour(219, 239, 219);

// Writes a text into a control of another window, whatever kind of control it is.
void setControlText(ui::Window* w, const QString& control, const QString& text)
{
    // The property is set by name, so any control with a text property works. A control that is
    // not found is skipped.
    if (QWidget* c = ui::find<QWidget>(w, control)) c->setProperty("text", text);
}
QString controlText(ui::Window* w, const QString& control)
{
    // A control that is not found reads as an empty string.
    QWidget* c = ui::find<QWidget>(w, control);
    return c ? c->property("text").toString() : QString();
}

// The links that open a window by name, and the links that run a menu item.
const struct {
    int link;
    const char* window;
} windowLinks[] = {{9, PrijemLinks::prescriptionWindow},
                   {11, PrijemLinks::chartWindow},
                   {20, PrijemLinks::copaymentWindow},
                   {23, PrijemLinks::referralWindow}};
const struct {
    int link;
    const char* item;
} menuLinks[] = {{12, "osracun"}, {19, "protetsrn"}, {24, "infopac"}};
}  // namespace

// ---- the two checks every opener runs ----

bool prijem::checkPatient()
{
    // A patient counts as chosen when the surname label is not empty.
    if (!Label2[0]->text().isEmpty()) return true;
    ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
    return false;
}

bool prijem::checkRegister()
{
    // The ID label's text is turned into a number and looked up in the patient list window; the
    // check fails when no patient is found.
    const auto id = qint64(oldtext::val(Label2[3]->text()));
    if (ui::window<patients::popis>()->findPatient(id)) return true;
    ui::msg(QStringLiteral("Pacijent nije pronađen u Popisu!"));
    return false;
}

// ---- the links ----

PrijemLinks::PrijemLinks(prijem& w, QBoxLayout* top) : QObject(&w), w_(w)
{
    auto* panel = new QFrame(&w);
    panel->setObjectName(QStringLiteral("actionLinks"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(2);
    int row = 0;
    // Two-column grid: a link that reaches column 1 ends its row. Full-width links take a row
    // each, and pairs placed at (0, 1) and (1, 1) share one row, as Rp Plavi and Rp Crveni do.
    auto place = [&](ui::LinkLabel* l, int column = 0, int span = 2) {
        g->addWidget(l, row, column, 1, span);
        if (column + span >= 2) ++row;
    };
    place(link(0, QStringLiteral("Izbor pacijenta pomoću magnetskog čitača"), panel));
    place(link(3, QStringLiteral("Opći podaci pacijenta (F4)"), panel));
    place(link(11, QStringLiteral("Karton pacijenta (F1)"), panel));
    place(link(9, QStringLiteral("Ispis recepta (F12)"), panel));
    place(link(23, QStringLiteral("Ispis SKZ uputnice"), panel));
    place(link(20, QStringLiteral("Sudjelovanje"), panel));
    place(link(12, QStringLiteral("Osobni račun"), panel));
    place(link(19, QStringLiteral("Protetski račun (F3)"), panel));
    place(link(24, QStringLiteral("Informacije o pacijentu"), panel));
    place(link(22, QStringLiteral("DTP"), panel));
    place(link(4, QStringLiteral("Rp Plavi"), panel), 0, 1);
    place(link(5, QStringLiteral("Rp Crveni"), panel), 1, 1);
    place(link(6, QStringLiteral("Up. SKZ"), panel), 0, 1);
    place(link(13, QStringLiteral("Up. boln."), panel), 1, 1);
    // The empty row after the last link takes the spare height, so the links stay together at the
    // top.
    g->setRowStretch(row, 1);
    top->addWidget(panel, 1);

    // f is a pointer to a member function of PrijemLinks, called on this inside guarded.
    auto onClick = [this](int n, auto f) {
        connect(w_.ctl<ui::LinkLabel>(QStringLiteral("al2"), n), &ui::LinkLabel::clicked, this,
                [this, f] { w_.guarded([this, f] { (this->*f)(); }); });
    };
    onClick(0, &PrijemLinks::cardReader);
    onClick(3, &PrijemLinks::generalData);
    onClick(9, &PrijemLinks::prescriptions);
    onClick(11, &PrijemLinks::chart);
    onClick(20, &PrijemLinks::copayment);
    onClick(23, &PrijemLinks::specialistReferral);
    // Counter link k raises Text5[k]: link 4 the Rp box and link 13 the UpBol box.
    const int counterLinks[] = {4, 5, 6, 13};
    for (int k = 0; k < 4; ++k)
        connect(w_.ctl<ui::LinkLabel>(QStringLiteral("al2"), counterLinks[k]), &ui::LinkLabel::clicked, this,
                [this, k] { raiseCounter(k); });
    for (const auto& m : menuLinks) {
        // item points to a string literal, so it stays valid for the connection's lifetime.
        const char* item = m.item;
        connect(w_.ctl<ui::LinkLabel>(QStringLiteral("al2"), m.link), &ui::LinkLabel::clicked, this,
                [this, item] { runMenuItem(item); });
    }

    for (int k = 0; k < 4; ++k) w_.Text5[k]->installEventFilter(this);
    w_.Text3->installEventFilter(this);
    // Runs again each time the window is activated, so the links follow windows and menu items as
    // they are found.
    connect(&w_, &ui::Window::activated, this, &PrijemLinks::showAvailable);
    showAvailable();
}

ui::LinkLabel* PrijemLinks::link(int n, const QString& caption, QWidget* parent)
{
    return ui::make<ui::LinkLabel>(parent, ui::indexedName(QStringLiteral("al2"), n), caption);
}

void PrijemLinks::showAvailable()
{
    for (const auto& l : windowLinks)
        w_.ctl(QStringLiteral("al2"), l.link)->setVisible(ui::windowKnown(QLatin1String(l.window)));
    for (const auto& m : menuLinks) {
        const QAction* item = w_.findMenuItem(QLatin1String(m.item));
        w_.ctl(QStringLiteral("al2"), m.link)->setVisible(item && item->isVisible());
    }
}

bool PrijemLinks::key(int key)
{
    // F1 is the chart link (11), F4 general data (3) and F12 prescriptions (9).
    int n = -1;
    switch (key) {
    case Qt::Key_F1:
        n = 11;
        break;
    case Qt::Key_F4:
        n = 3;
        break;
    case Qt::Key_F12:
        n = 9;
        break;
    default:
        return false;
    }
    auto* l = w_.ctl<ui::LinkLabel>(QStringLiteral("al2"), n);
    // The key is reported as handled even when its link is hidden, so nothing else acts on it.
    if (!l->isHidden()) l->click();
    return true;
}

bool PrijemLinks::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        // watched is compared with each counter box; k is −1 for any other object.
        if (const int k = w_.Text5.indexOf(watched); k >= 0) {
            w_.Text5[k]->clear();
            return true;
        }
        if (watched == w_.Text3) {
            w_.guarded([this] { w_.openPatientChooser(); });
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && watched == w_.Text3) {
        QPalette pal = w_.Text3->palette();
        pal.setColor(QPalette::Base, findBoxFocusColour);
        w_.Text3->setPalette(pal);
    }
    // Returns false for focus events too, so the box still gets its normal focus handling.
    return false;
}

void PrijemLinks::raiseCounter(int k)
{
    QLineEdit* counter = w_.Text5[k];
    // The box's text is taken as a number and written back one higher: "3" becomes "4".
    counter->setText(fmt::text(oldtext::val(counter->text()) + 1));
}

void PrijemLinks::cardReader()
{
    // Clears the card box and gives it the focus, so the reader's input goes into it.
    w_.Text3->clear();
    w_.Text3->setFocus(Qt::OtherFocusReason);
}

void PrijemLinks::generalData()
{
    if (!w_.checkPatient() || !w_.checkRegister()) return;
    // Set before the patient list is shown; the general-data opener uses 2, while the prescription
    // and referral openers use 1.
    core::state().chooserReturnCode = 2;
    ui::window<patients::popis>()->showWindow();
}

void PrijemLinks::prescriptions()
{
    ui::Window* recept = ui::windowByName(QLatin1String(prescriptionWindow));
    // Nothing happens when the window is not found or a check fails; otherwise the patient's data
    // are loaded before the window is shown.
    if (!recept || !w_.checkPatient() || !w_.checkRegister()) return;
    w_.ucitpodpac();
    recept->setOpener(&w_, 1);
    recept->showWindow();
    setControlText(recept, QStringLiteral("Label2"), w_.Label2[3]->text());
    setControlText(recept, QStringLiteral("Text4"), w_.Text6->text());
    w_.hideWindow();
    core::state().chooserReturnCode = 1;
}

void PrijemLinks::chart()
{
    ui::Window* karton = ui::windowByName(QLatin1String(chartWindow));
    if (!karton) return;
    w_.ucitpodpac();
    if (!w_.checkPatient() || !w_.checkRegister()) return;
    // The diagnosis is copied only into an empty chart box, so a diagnosis already there is kept.
    if (controlText(karton, QStringLiteral("Text6(0)")).isEmpty())
        setControlText(karton, QStringLiteral("Text6(0)"), w_.Text6->text());
    karton->setOpener(&w_);
    karton->showWindow();
    w_.hideWindow();
}

void PrijemLinks::specialistReferral()
{
    ui::Window* referral = ui::windowByName(QLatin1String(referralWindow));
    if (!referral || !w_.checkPatient() || !w_.checkRegister()) return;
    w_.ucitpodpac();
    referral->setOpener(&w_, 1);
    referral->showWindow();
    w_.hideWindow();
    core::state().chooserReturnCode = 1;
}

void PrijemLinks::copayment()
{
    ui::Window* copay = ui::windowByName(QLatin1String(copaymentWindow));
    if (!copay) return;
    w_.ucitpodpac();
    if (!w_.checkPatient()) return;
    const QDate today = pclock::today();
    // With an unreadable birth date, the age question is skipped.
    const QDate born = patients::birthDateAnswer(w_.Label2[2]->text(), today);
    if (born.isValid()) {
        const qint64 age = fmt::ageInDays(born, today);
        // The age is counted in days. Only an age above 0 and below 6574 days, the range the
        // message calls under 18, asks the question; answering no stops the opening.
        if (age > 0 && age < 6574 &&
            !ui::confirm(QStringLiteral("Pacijent je mlađi od 18 god. i oslobođen je sudjelovanja!\n"
                                        "Želite li ipak ući u evidenciju sudjelovanja?"),
                         QStringLiteral("Pacijent je mlađi od 18 godina")))
            return;
    }
    const QString exemption = core::state().patientData.exemptionCode();
    // A second question is asked when the exemption code matches the pattern "##".
    if (oldtext::like(exemption, u"##") &&
        !ui::confirm(QStringLiteral("Pacijent je oslobođen sudjelovanja po članu ") + exemption +
                         QStringLiteral("\nŽelite li ipak ući u evidenciju sudjelovanja?"),
                     QStringLiteral("Pacijent je oslobođen sudjelovanja")))
        return;
    // The visit must be stored before the co-payment window opens; when storing fails, nothing
    // opens.
    if (!w_.storeVisit()) return;
    copay->setOpener(&w_);
    copay->showWindow();
    w_.ucitpodpac();
    w_.hideWindow();
}

void PrijemLinks::runMenuItem(const char* item)
{
    // Only a menu item that exists and is visible is triggered.
    if (auto* a = w_.findMenuItem(QLatin1String(item)); a && a->isVisible()) a->trigger();
}

}  // namespace reception
