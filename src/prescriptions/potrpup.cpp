/*
 * Lists a patient's consumption from Pelko.mdb in one grid with three views. Drug prescriptions
 * and magistral prescriptions both come from RpPotrosnja and are told apart by Pakiranje 99999;
 * referrals come from Uputnice. The patient ID is read from the hidden Label1, and each
 * activation, and each change of Label1 while the window is visible, reopens the prescriptions
 * view. viewSql gives a view's query and layoutOf its column widths, alignment, grid width and
 * text colour; showView applies both and disables the shown view's menu item. A double-click opens
 * the line in recept or magrp, and Opcije deletes it after a confirmation.
 */
#include "prescriptions/potrpup.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cmath>

namespace prescriptions {

namespace {

// One grid column's width in twips and whether its cells are centred.
struct Column {
    int twips;
    bool centred = false;
};

// The column entries follow the query's columns one for one (10 for prescriptions, 7 for
// magistral, 8 for referrals), so an index here is also an index into the row.
struct ViewLayout {
    const char* caption;
    // Object name of the view's menu action, which showView finds and disables while the view is
    // shown.
    const char* menuItem;
    std::vector<Column> columns;  // the last one is the hidden ID
    // Fixed grid width: the prescriptions columns add up to 14700 twips, 740 less than 15440.
    int gridTwips;
    QColor text;
};

// The window's dark blue, which is also the grid's background under light text.
const QColor windowColour(0, 0, 64);

// The pale green text of the magistral view stands on the window's dark blue;
// on the grid's usual white it could not be read.
bool lightText(const QColor& c) { return c.lightness() > 160; }

// Any view value not listed falls back to the prescriptions layout.
const ViewLayout& layoutOf(potrpup::View v)
{
    static const ViewLayout prescriptions{"Recepti",
                                          "rcp",
                                          {{1250}, {2700}, {3300}, {400, true}, {3000}, {1200}, {850, true}, {700}, {1300}, {0}},
                                          15440,
                                          QColor(0, 0, 128)};
    static const ViewLayout magistral{"Magistralni recepti",
                                      "magisrp",
                                      {{1200}, {3000}, {1200}, {1200, true}, {850}, {1300}, {0}},
                                      9460,
                                      QColor(240, 255, 240)};
    static const ViewLayout referrals{"Uputnice",
                                      "uptn",
                                      {{1250}, {450, true}, {950}, {2950}, {3650}, {700}, {4720}, {0}},
                                      15440,
                                      QColor(0, 128, 0)};
    switch (v) {
    case potrpup::View::Magistral:
        return magistral;
    case potrpup::View::Referrals:
        return referrals;
    default:
        return prescriptions;
    }
}

}  // namespace

// Each query takes one parameter, the patient ID, and is ordered by date and then by ID, so the
// last row is the latest line. The inner joins leave out any line whose joined row is missing.
QString potrpup::viewSql(View v)
{
    switch (v) {
    case View::Magistral:
        return QStringLiteral(
            "SELECT RpPotrosnja.Datum, Magistralni.Naziv, Magistralni.Sifra, RpPotrosnja.Prevencija, RpPotrosnja.Dg, "
            "RpPotrosnja.PreporukaDrSifra, RpPotrosnja.ID FROM RpPotrosnja "
            "INNER JOIN Magistralni ON RpPotrosnja.SifraLijeka = Magistralni.ID "
            "WHERE RpPotrosnja.Sfp = ? AND RpPotrosnja.Pakiranje = 99999 "
            "ORDER BY RpPotrosnja.Datum, RpPotrosnja.ID");
    case View::Referrals:
        return QStringLiteral(
            "SELECT Uputnice.Datum, VrstaUputnice.Vrsta, Uputnice.SifraDjel, Uputnice.Djelatnost, Uputnice.Ustanova, "
            "Uputnice.Dg, Uputnice.TraziSe, Uputnice.ID FROM Uputnice "
            "INNER JOIN VrstaUputnice ON VrstaUputnice.Broj = Uputnice.VrUp "
            "WHERE Uputnice.SifPac = ? ORDER BY Uputnice.Datum, Uputnice.ID");
    default:
        return QStringLiteral(
            "SELECT RpPotrosnja.Datum, Recepti.NazivLijeka, Recepti.Oblik, RpPakiranje.Brp, RpSignatura.Signatura, "
            "RpSifraLijeka.SifraLijeka, RpPotrosnja.Prevencija, RpPotrosnja.Dg, RpPotrosnja.PreporukaDrSifra, "
            "RpPotrosnja.ID FROM RpPotrosnja "
            "INNER JOIN RpSifraLijeka ON RpPotrosnja.SifraLijeka = RpSifraLijeka.ID "
            "INNER JOIN Recepti ON Recepti.Sifra = RpSifraLijeka.SifraLijeka "
            "INNER JOIN RpPakiranje ON RpPotrosnja.Pakiranje = RpPakiranje.ID "
            "INNER JOIN RpSignatura ON RpPotrosnja.Signatura = RpSignatura.ID "
            "WHERE RpPotrosnja.Sfp = ? AND RpPotrosnja.Pakiranje <> 99999 "
            "ORDER BY RpPotrosnja.Datum, RpPotrosnja.ID");
    }
}

potrpup::potrpup() : ui::Window(QStringLiteral("potrpup"))
{
    setWindowTitle(QStringLiteral("Pregled potrošnje recepata i uputnica"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1100, 600);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    // Hidden box holding the patient ID as text, read by patientId and openLine.
    Label1 = ui::make<QLineEdit>(this, QStringLiteral("Label1"));
    Label1->hide();
    caption_ = new QLabel(this);
    caption_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    root->addWidget(caption_);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    // Left-aligned; layoutView fixes its width for each view.
    root->addWidget(DBGrid1, 1, Qt::AlignLeft);

    QMenuBar* bar = menuBar();
    // The menus keep the usual colours: dark text on the dark blue could not be read.
    {
        // Copies the application's menu-bar colours for four roles in all three colour groups, so
        // the bar does not take the window's palette.
        const QPalette usual = QApplication::palette(bar);
        QPalette own = bar->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole r : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
                own.setColor(g, r, usual.color(g, r));
        bar->setPalette(own);
        bar->setAutoFillBackground(true);
    }
    // Gives each action the object name that layoutOf lists, so showView can find it with
    // findChild.
    auto item = [&](const char* name, const char* caption) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(item("rcp", "    Recepti    "), &QAction::triggered, this,
            [this] { guarded([this] { showView(View::Prescriptions); }); });
    connect(item("magisrp", "    Magistr. rp.    "), &QAction::triggered, this,
            [this] { guarded([this] { showView(View::Magistral); }); });
    connect(item("uptn", "    Uputnice    "), &QAction::triggered, this,
            [this] { guarded([this] { showView(View::Referrals); }); });
    QMenu* opc = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("brisizev"), QStringLiteral("Brisanje iz evidencije")),
            &QAction::triggered, this, [this] { guarded([this] { deleteLine(); }); });
    connect(item("povr", "    Povratak    "), &QAction::triggered, this, [this] { back(); });

    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { openLine(); }); });
    // A patient handed over after the window was shown gets his own lines at once.
    connect(Label1, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) guarded([this] { showView(View::Prescriptions); });
    });
}

void potrpup::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void potrpup::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    DBGrid1->setDataControl(Data1);
    // Centres the window on its screen; no query runs here, because the first one comes from
    // onActivate.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

bool potrpup::onKeyPreview(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) return false;
    back();
    return true;
}

void potrpup::onActivate()
{
    // Every activation starts again at the prescriptions view, whichever view was shown last.
    guarded([this] { showView(View::Prescriptions); });
}

qint64 potrpup::patientId() const
{
    // An empty or unreadable label names no patient.
    const double id = oldtext::val(Label1->text());
    // isfinite keeps a NaN or infinite reading out of the cast; a finite one is truncated, so
    // 1234.0 becomes 1234.
    return std::isfinite(id) ? qint64(id) : 0;
}

QString potrpup::gridCaption() const { return caption_->text(); }

void potrpup::showView(View v)
{
    // view_ is set first because layoutView reads it.
    view_ = v;
    Data1->setRecordSource(viewSql(v), {patientId()});
    Data1->refresh();
    // Makes the latest line current.
    if (Data1->rowCount() > 0) Data1->moveLast();
    layoutView();
    // The other two menu items are enabled and the shown view's item is disabled.
    for (View other : {View::Prescriptions, View::Magistral, View::Referrals})
        if (QAction* a = findChild<QAction*>(QLatin1String(layoutOf(other).menuItem))) a->setEnabled(other != v);
}

void potrpup::layoutView()
{
    const ViewLayout& l = layoutOf(view_);
    const int n = DBGrid1->columnCount();
    // Walks as far as both the grid and the layout have columns; only the last layout column is
    // hidden.
    for (int c = 0; c < n && c < int(l.columns.size()); ++c) {
        const bool hidden = c == int(l.columns.size()) - 1;
        // A column already shown is left so: setting its width below measures its texts.
        if (DBGrid1->columnVisible(c) == hidden) DBGrid1->setColumnVisible(c, !hidden);
        if (hidden) continue;
        DBGrid1->setColumnWidthTwips(c, l.columns[size_t(c)].twips);
        DBGrid1->setColumnAlignment(c, l.columns[size_t(c)].centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    caption_->setText(QString::fromUtf8(l.caption));
    DBGrid1->setFixedWidth(ui::twipsToPixels(l.gridTwips));
    // Starting from the application's palette keeps an earlier view's Base from carrying over:
    // after the magistral view's dark blue, referrals get the usual background again.
    QPalette p = QApplication::palette(DBGrid1);
    p.setColor(QPalette::Text, l.text);
    // The magistral view's (240, 255, 240) has lightness 247 and gets the dark blue Base, while
    // (0, 128, 0) has lightness 64 and keeps the usual one.
    if (lightText(l.text)) p.setColor(QPalette::Base, windowColour);
    DBGrid1->setPalette(p);
}

// Opens the current line in recept (prescriptions view) or in magrp (magistral view); in the
// referrals view a double-click does nothing.
void potrpup::openLine()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const QString patient = Label1->text();
    if (view_ == View::Prescriptions) {
        // Column 5 is RpSifraLijeka.SifraLijeka and column 7 is Dg in the prescriptions query.
        const QString code = Data1->value(5).toString();
        ui::Window* rx = ui::windowByName(QStringLiteral("recept"));
        if (!rx) return;
        rx->ctl(QStringLiteral("Label2"))->setProperty("text", patient);
        rx->showWindow();
        // The drug is looked up in recept's Data1 only when that source is open after showing.
        if (auto* drugs = rx->findChild<ui::DataControl*>(QStringLiteral("Data1")); drugs && drugs->isOpen())
            drugs->findFirst(QStringLiteral("Sifra = ?"), {code});
        rx->ctl(QStringLiteral("Text4"))->setProperty("text", Data1->value(7).toString());
        // In recept's msf grid, the first row from 1 on whose column 8 equals the drug code is
        // selected over columns 0–2 and scrolled to the top. The grid is hidden meanwhile and
        // shown again afterwards, and no match leaves its selection unchanged.
        if (auto* grid = rx->findChild<ui::FlexGrid*>(QStringLiteral("msf"))) {
            grid->setVisible(false);
            for (int r = 1; r < grid->rows() && grid->cols() > 8; ++r) {
                if (grid->textMatrix(r, 8) != code) continue;
                grid->setRow(r);
                grid->setCol(0);
                grid->setRowSel(r);
                grid->setColSel(2);
                grid->setTopRow(r);
                break;
            }
            grid->setVisible(true);
        }
        // Reached only when recept exists; the return above leaves this window shown.
        hide();
    } else if (view_ == View::Magistral) {
        // Column 2 is Magistralni.Sifra and column 4 is Dg in the magistral query.
        const QString code = Data1->value(2).toString();
        // An entry without a code cannot be found in the magistral window.
        if (code.isEmpty()) return;
        ui::Window* m = ui::windowByName(QStringLiteral("magrp"));
        if (!m) return;
        // magrp's isp_Click reads this label to load the patient before printing.
        m->ctl(QStringLiteral("Label4"))->setProperty("text", patient);
        m->showWindow();
        if (auto* entries = m->findChild<ui::DataControl*>(QStringLiteral("Data1")); entries && entries->isOpen())
            entries->findFirst(QStringLiteral("Sifra = ?"), {code});
        m->ctl(QStringLiteral("Text3"))->setProperty("text", Data1->value(4).toString());
    }
}

void potrpup::deleteLine()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    // The ID is the last column of every view, the one layoutView hides; a null ID stops here.
    const db::Value id = Data1->value(int(layoutOf(view_).columns.size()) - 1);
    if (id.isNull()) return;
    const QDate day = Data1->value(0).toDate();
    // An invalid date falls back to the column's raw text.
    const QString date = day.isValid() ? fmt::shortDate(day) : Data1->value(0).toString();
    QString question;
    // Both prescription views delete from RpPotrosnja; referrals delete from Uputnice.
    QString table = QStringLiteral("RpPotrosnja");
    switch (view_) {
    case View::Prescriptions:
        question = QStringLiteral("Želite li iz evidencije potrošnje izbrisati lijek ") + Data1->value(1).toString();
        break;
    case View::Magistral:
        question = QStringLiteral("Želite li iz evidencije potrošnje izbrisati magistralni lijek ")
                   + Data1->value(1).toString();
        break;
    case View::Referrals:
        // For referrals the question names column 2, Uputnice.SifraDjel.
        question = QStringLiteral("Želite li iz evidencije potrošnje izbrisati uputnicu za ") + Data1->value(2).toString();
        table = QStringLiteral("Uputnice");
        break;
    }
    question += QStringLiteral(" od ") + date + QStringLiteral(" ?");
    if (!ui::confirm(question, QStringLiteral("Brisanje iz evidencije"))) return;
    {
        // The block ends this connection's scope before showView reopens the view.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        pelko.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID = ?"), {id});
    }
    // Reopens the same view, which moves to its latest line.
    showView(view_);
}

void potrpup::back()
{
    // Shows karton when it exists; this window hides either way.
    if (ui::Window* chart = ui::windowByName(QStringLiteral("karton"))) chart->showWindow();
    hide();
}

}  // namespace prescriptions
