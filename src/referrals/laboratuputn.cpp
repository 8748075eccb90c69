/*
 * Builds the laboratory-referral window: a form on the left and, on the right, an institution grid
 * and a test-catalogue grid, both fed from Lista.mdb. onLoad binds the grids and runs the first
 * queries, the search box narrows the institution list, and onActivate copies the diagnosis from
 * the loaded "uputnica" window. A double-click on a test adds one to its counter in column 4,
 * appends its name to the request text and puts its code in the first free place. A double-click
 * on a place's code empties that place.
 */
#include "referrals/laboratuputn.h"

#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace referrals {

namespace {

const QString listaFile = QStringLiteral("Lista.mdb");
const QString allInstitutions = QStringLiteral("select * from Ustanove order by Broj desc, NazivUstanove");
const QString allTests = QStringLiteral("select * from LaboratorijskePretrage order by Broj Desc");

}  // namespace

laboratuputn::laboratuputn() : ui::Window(QStringLiteral("laboratuputn"))
{
    setWindowTitle(QStringLiteral("Laboratorijske uputnice"));
    resize(1250, 820);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    auto* form = new QGridLayout;
    body->addLayout(form, 0);
    // Only indices 2 to 6 are created. Text1[0] and Text1[1] stay null, so code must not use them.
    for (int i = 2; i <= 6; ++i) Text1[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
    const struct {
        int box;
        const char* caption;
    } boxes[] = {{2, "Šifra ustanove"}, {3, "Naziv ustanove"}, {4, "Dg. (MKB)"}, {5, "Dg. - tekstualni opis "},
                 {6, "Napomena"}};
    int row = 0;
    for (const auto& b : boxes) {
        form->addWidget(new QLabel(QString::fromUtf8(b.caption), this), row, 0);
        form->addWidget(Text1[b.box], row++, 1);
    }
    form->addWidget(new QLabel(QStringLiteral("Molim traži se"), this), row, 0);
    Text3 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text3"));
    Text3->setMaximumHeight(110);
    form->addWidget(Text3, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Izabrani postupci"), this), row++, 0, 1, 2);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* placesBox = new QWidget(scroll);
    auto* places = new QGridLayout(placesBox);
    places->setVerticalSpacing(1);
    // Each place pairs a code label (Label2) with a name label (Label3). The event filter on
    // Label2 lets eventFilter send a double-click to freePlace.
    for (int i = 0; i < placeCount; ++i) {
        Label2[i] = ui::make<QLabel>(placesBox, ui::indexedName(QStringLiteral("Label2"), i));
        Label3[i] = ui::make<QLabel>(placesBox, ui::indexedName(QStringLiteral("Label3"), i));
        Label2[i]->setMinimumWidth(60);
        Label2[i]->setFrameShape(QFrame::Panel);
        Label2[i]->setFrameShadow(QFrame::Sunken);
        Label2[i]->installEventFilter(this);
        places->addWidget(Label2[i], i, 0);
        places->addWidget(Label3[i], i, 1);
    }
    places->setColumnStretch(1, 1);
    scroll->setWidget(placesBox);
    form->addWidget(scroll, row++, 0, 1, 2);
    // row was already advanced past the scroll area, so row - 1 is the scroll area's row. That row
    // takes all the extra height.
    form->setRowStretch(row - 1, 1);

    auto* lists = new QVBoxLayout;
    body->addLayout(lists, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Pronađi ustanovu"), this));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    searchRow->addWidget(Text2, 1);
    lists->addLayout(searchRow);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data6 = new ui::DataControl(this, QStringLiteral("Data6"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid6 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid6"));
    lists->addWidget(DBGrid1, 1);
    lists->addWidget(new QLabel(QStringLiteral("Laboratorijske pretrage"), this));
    lists->addWidget(DBGrid6, 2);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &laboratuputn::back);
    connect(Text2, &QLineEdit::textChanged, this, &laboratuputn::searchChanged);
    connect(DBGrid6, &ui::DataGrid::gridDoubleClicked, this, &laboratuputn::pickTest);
}

// Both controls use Lista.mdb. A failed query only shows the warning from requery, so the window
// still opens. layoutGrids runs after the queries because it sets the widths of the columns they
// produce; searchChanged repeats it after each new query.
void laboratuputn::onLoad()
{
    Data1->setDatabaseName(listaFile);
    Data6->setDatabaseName(listaFile);
    DBGrid1->setDataControl(Data1);
    DBGrid6->setDataControl(Data6);
    DBGrid1->setAllowUpdate(false);
    // The catalogue's counters are written by the picks only.
    DBGrid6->setAllowUpdate(false);
    requery(Data1, allInstitutions);
    requery(Data6, allTests);
    layoutGrids();
}

// Runs every time the window is activated, so changes made in the paper-referral window since the
// last visit appear here. If that window is not loaded, the two diagnosis boxes keep their current
// text.
void laboratuputn::onActivate()
{
    // The diagnosis of the paper referral, as it stands now.
    if (ui::Window* paper = ui::loadedWindow(QStringLiteral("uputnica"))) {
        Text1[4]->setText(paper->ctl<QLineEdit>(QStringLiteral("Text1(4)"))->text());
        Text1[5]->setText(paper->ctl<QLineEdit>(QStringLiteral("Text1(5)"))->text());
    }
}

// Only a double-click on one of the 27 code labels is consumed here. Every other event goes to the
// base window.
bool laboratuputn::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < placeCount; ++i) {
            if (watched == Label2[i]) {
                freePlace(i);
                return true;
            }
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void laboratuputn::back()
{
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

// Returns the result of refresh. A db::Error turns into false and shows a warning only the first
// time, because listaWarned_ is never reset for this window.
bool laboratuputn::requery(ui::DataControl* data, const QString& source, const std::vector<db::Value>& params)
{
    try {
        data->setRecordSource(source, params);
        return data->refresh();
    } catch (const db::Error& e) {
        if (!listaWarned_) {
            listaWarned_ = true;
            ui::msg(QStringLiteral("Baza Lista.mdb nije dostupna ili joj nedostaje popis ustanova ili laboratorijskih "
                                   "pretraga. Uputnicu i dalje možete pisati.\n\n") +
                        e.message(),
                    {}, ui::Icon::Warning);
        }
    }
    return false;
}

// Column 0 is hidden in both grids and widths are given in twips. In the catalogue, pickTest reads
// column 1 as the code, column 2 as the name and column 4 as the counter, so those indices must
// stay in line with the query.
void laboratuputn::layoutGrids()
{
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnWidthTwips(1, 1000);
    DBGrid1->setColumnWidthTwips(2, 7400);
    QPalette pal = DBGrid1->palette();
    pal.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xFF));
    DBGrid1->setPalette(pal);
    DBGrid6->setColumnVisible(0, false);
    DBGrid6->setColumnWidthTwips(1, 800);
    DBGrid6->setColumnLocked(1, true);
    DBGrid6->setColumnWidthTwips(2, 4050);
    DBGrid6->setColumnWidthTwips(3, 4350);
    DBGrid6->setColumnWidthTwips(4, 500);
}

// The box text is escaped with likeLiteral and wrapped in '*' wildcards. For example, typing "dom"
// searches for names containing "dom"; an empty box gives "**".
void laboratuputn::searchChanged(const QString& text)
{
    requery(Data1, QStringLiteral("select * from Ustanove WHERE NazivUstanove like ? order by Broj desc, NazivUstanove"),
            {u'*' + oldtext::likeLiteral(text) + u'*'});
    layoutGrids();
}

void laboratuputn::pickTest()
{
    // With no open catalogue or no current row, nothing changes.
    if (!Data6->isOpen() || !Data6->hasRow()) return;
    try {
        // The counter is written first. If updateRecord fails or throws, the pick is dropped
        // completely and neither the request text nor the places change.
        Data6->setValue(4, Data6->value(4).toInt() + 1);
        if (!Data6->updateRecord()) return;
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    const QString code = Data6->value(1).toString();
    const QString name = Data6->value(2).toString();
    const QString request = Text3->toPlainText();
    // Names are joined with ", ". For example, a request "A" followed by picking test "B" becomes
    // "A, B", and the cursor moves to the end of the text.
    Text3->setPlainText(request.isEmpty() ? name : request + QStringLiteral(", ") + name);
    Text3->moveCursor(QTextCursor::End);
    // A test without a code goes only into the request text.
    if (code.isEmpty()) return;
    // The code goes into the lowest empty place. When all 27 places are full, it is placed
    // nowhere, although its name was already added to the text.
    for (int i = 0; i < placeCount; ++i) {
        if (Label2[i]->text().isEmpty()) {
            Label2[i]->setText(code);
            Label3[i]->setText(name);
            return;
        }
    }
}

// Only the place is cleared: the name stays in the request text and the catalogue counter is not
// lowered.
void laboratuputn::freePlace(int i)
{
    Label2[i]->clear();
    Label3[i]->clear();
}

}  // namespace referrals
