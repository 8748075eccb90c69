/*
 * Records group procedures in the SkupniPostupci table of Pelko.mdb, one row per code and day with
 * a quantity. Each of the seven links raises the quantity of its code on the date typed in the
 * date box, or adds a row with quantity 1 when that code has none on that day. The second link
 * deletes the grid's current row after a confirmation. onLoad opens the data control on the table,
 * and the grid shows it; back() stores a raised quantity that is still pending before it leaves.
 */
#include "procedures/skupnipostupci.h"

#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace procedures {

namespace {

// Each link is captioned with its code, two blanks and the procedure's name; the
// first five characters are the code that is recorded.
const char* const links[] = {
    "DM019  Obrada i izdavanje godišnjih izvješća u dentalnoj zdravstvenoj zaštiti (polivalentna)",
    "DM103  Savjetovanje s odgajateljima, učiteljima",
    "DM104  Stomatološko odgojno predavanje - malena skupina (do 20 ljudi)",
    "DM106  Stomatološki odgojni rad s malenim skupinama",
    "DM107  Obrada i analiza oralnog stanja skupina, temeljnih prevencijskih skupina do 100 osoba",
    "DM108  Za svakih daljnih 50 osoba",
    "DM464  Sudjelovanje u radu peer grupe",
};

}  // namespace

skupnipostupci::skupnipostupci() : ui::Window(QStringLiteral("skupnipostupci"))
{
    setWindowTitle(QStringLiteral("Skupni postupci"));
    resize(900, 620);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Datum"), this), 0, 0);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setMaximumWidth(100);
    top->addWidget(Text1, 0, 1);
    top->addWidget(ui::make<QLabel>(this, QStringLiteral("Label1"),
                                    QStringLiteral("Prije evidencije možete promjeniti datum ako želite.")),
                   0, 2);
    root->addLayout(top);
    // Seven links, matching the seven captions in links; each click passes its index, so
    // recordProcedure reads that link's caption back.
    for (int i = 0; i < 7; ++i) {
        al1[size_t(i)] = ui::make<ui::LinkLabel>(this, ui::indexedName(QStringLiteral("al1"), i), QString::fromUtf8(links[i]));
        root->addWidget(al1[size_t(i)]);
        connect(al1[size_t(i)], &ui::LinkLabel::clicked, this, [this, i] { recordProcedure(i); });
    }
    al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Brisanje DTP-a iz evid."));
    root->addWidget(al2);
    connect(al2, &ui::LinkLabel::clicked, this, &skupnipostupci::deleteCurrent);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);
    root->addWidget(ui::make<QLabel>(
        this, QStringLiteral("Label2"),
        QStringLiteral("Skupni postupci iz ove evidencije se automatski upisuju u mjesečno izvješće za portal")));
    auto* note = ui::make<QLabel>(this, QStringLiteral("Label3"),
                                  QStringLiteral("Napomena: DM018  Obrada i  izdavanje mjesečnih izvješća u dentalnoj "
                                                 "zdravstvenoj zaštiti se ne evidentira posebno nego ga program "
                                                 "automatski dodaje kod svakog mjesečnog izvješća"));
    note->setWordWrap(true);
    root->addWidget(note);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &skupnipostupci::back);
}

void skupnipostupci::onLoad()
{
    // The date of the first opening stays for the rest of the run, unless the user
    // changes it.
    Text1->setText(fmt::visitDate(pclock::today()));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    // Ordered by date and entry, so the grid lists the rows by day and findLast finds the last
    // matching row in this order.
    Data1->setRecordSource(QStringLiteral("select * from SkupniPostupci order by Datum, ID"));
    DBGrid1->setDataControl(Data1);
    try {
        Data1->refresh();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    // Column 0 is the counter ID; columns 1 to 3 are DTP, Datum and Kolicina, in the table's
    // declared order.
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnWidthTwips(1, 1000);
    DBGrid1->setColumnWidthTwips(2, 1000);
    DBGrid1->setColumnWidthTwips(3, 600);
    DBGrid1->setColumnAlignment(3, Qt::AlignCenter);
}

void skupnipostupci::recordProcedure(int link)
{
    // The typed text is checked before anything is looked up, so an invalid date leaves the table
    // untouched.
    const QDate day = fmt::typedDate(Text1->text());
    if (!day.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum!"));
        return;
    }
    const QString caption = al1[size_t(link)]->text();
    // For example, the first link's caption gives DM019, and that is what is stored in DTP.
    const QString code = caption.left(5);
    try {
        QString message;
        // Only one row per code and day is kept: a second click on DM103 for 12.03.24 finds the
        // row with quantity 1 and makes it 2 instead of adding another row.
        if (Data1->findLast(QStringLiteral("DTP = ? AND Datum = ?"), {code, fmt::isoDate(day)})) {
            // The raised quantity waits in the current row until the row changes or
            // the window is left.
            const qint64 quantity = Data1->value(QStringLiteral("Kolicina")).toInt() + 1;
            Data1->setValue(QStringLiteral("Kolicina"), quantity);
            message = QStringLiteral("Promjenjena je količina skupnom postupku ");
        } else {
            // A refused new row or a failed save ends the click without a message, so nothing is
            // reported as recorded.
            if (!Data1->addNew()) return;
            Data1->setValue(QStringLiteral("DTP"), code);
            Data1->setValue(QStringLiteral("Datum"), fmt::isoDate(day));
            Data1->setValue(QStringLiteral("Kolicina"), 1);
            // The new row stays current, wherever its date sorts it.
            if (!Data1->updateRecord()) return;
            message = QStringLiteral("Upisan je skupni postupak ");
        }
        // The quantity is read back from the current row, so it shows the raised value or the new
        // 1.
        ui::msg(message + caption + QStringLiteral("; datum: ") + Text1->text() + QStringLiteral("; količina: ") +
                Data1->value(QStringLiteral("Kolicina")).toString());
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void skupnipostupci::deleteCurrent()
{
    // With no open source or no current row, there is nothing to name in the question.
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const QString question = QStringLiteral("Želite li izbrisati postupak ") + Data1->value(QStringLiteral("DTP")).toString() +
                             QStringLiteral(" od ") + fmt::shortDate(Data1->value(QStringLiteral("Datum")).toDate()) +
                             QStringLiteral("?");
    if (ui::ask(question, ui::Buttons::OkCancel, QStringLiteral("Potvrda brisanja")) != ui::Answer::Ok) return;
    try {
        // After a deletion the last row becomes current, when any rows remain.
        if (Data1->deleteCurrent() && Data1->hasRow()) Data1->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void skupnipostupci::back()
{
    // If storing the pending row fails, the window stays open with the row as it is.
    if (Data1->isOpen() && !Data1->updateRecord()) return;
    ui::Window::back();
}

}  // namespace procedures
