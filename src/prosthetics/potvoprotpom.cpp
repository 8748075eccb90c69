/*
 * Runs the prosthetic aid certificate window, which has a page for filling in one certificate, a
 * grid of all certificates and a grid of the aids taken over from the insurer. Data4 holds the
 * certificates of Pelko.mdb and is bound to the form's labels, boxes and scheme cells, so the form
 * shows and edits Data4's current row; Data1 holds the price list and Data2 the HZZOProtetika
 * table. Aid-line edits read the widgets into AidLines, change that copy through addAid or
 * emptyLineOfLabel, write back only the changed fields with Data4->setValue, and then recompute
 * the totals. The constructor only builds widgets; onLoad must attach databases, bindings and
 * record sources before any of this works.
 */
#include "prosthetics/potvoprotpom.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "prosthetics/gridwidth.h"
#include "prosthetics/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace prosthetics {

namespace {

// Pelko.mdb serves both the price list (Data1) and the certificates (Data4), and
// createAidCertificate also opens it directly.
const QString pelkoFile = QStringLiteral("Pelko.mdb");
// Ordered by date and then by number, so moveLast in onLoad lands on the latest-dated certificate;
// the same query is reused after a new certificate is created.
const QString allCertificates = QStringLiteral("select * from PotvrdeOPomagalima order by Datum, BrojPotvrde");
const QString jawHint = QStringLiteral("Položaj proteze: D-donja, G-gornja, DG-obje");

QString aidField(int line) { return QStringLiteral("Pom%1").arg(line + 1); }
QString quantityField(int line) { return QStringLiteral("K%1").arg(line + 1); }
QString jawField(int line) { return QStringLiteral("PP%1").arg(line + 1); }
// Scheme cells use two-digit names padded with a zero: cell 7 is R07 and cell 42 is R42.
QString cellField(int cell) { return QStringLiteral("R%1").arg(cell, 2, 10, QLatin1Char('0')); }

QString amountText(double v) { return fmt::number(v, u"0.00"); }

// The legend of the scheme's vocabulary.
const char* const legend[][2] = {
    {"AK", "Akrilatna krunica"},        {"FK", "Fasetirana krunica"},     {"LK", "Lijevana krunica"},
    {"PM", "Puni međučlan"},            {"LN", "Lijevana nadogradnja"},   {"FM", "Fasetirani međučlan"},
    {"X", "Izvađeni zub"},              {"Z", "Zub u protezi"},           {"KV", "Kvačica"},
    {"MFK", "Modificirana fasetirana krunica"}, {"MKJLJ", "Modificirana krunica jednodijelna lijevana"},
};

void tellDatabaseError(const db::Error& e, const QString& what)
{
    // Shows the context first, then a blank line, then the database's own message, all as a
    // warning.
    ui::msg(what + QStringLiteral("\n\n") + e.message(), {}, ui::Icon::Warning);
}

}  // namespace

// The window name given here is the same one that installCertificateWindow registers.
potvoprotpom::potvoprotpom() : ui::Window(QStringLiteral("potvoprotpom"))
{
    setWindowTitle(QStringLiteral("Potvrda o protetskom pomagalu"));
    resize(1340, 690);
    // Only widgets are made here; databases, bindings and record sources wait for onLoad.
    buildForm();
}

void potvoprotpom::buildForm()
{
    auto* root = new QVBoxLayout(this);
    QMenuBar* bar = menuBar();
    root->setMenuBar(bar);
    QAction* backItem = bar->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    // back saves the current row before leaving, and the window stays open if that save fails.
    connect(backItem, &QAction::triggered, this, &potvoprotpom::back);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data4 = new ui::DataControl(this, QStringLiteral("Data4"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ID pacijenta:"), this));
    Label5 = ui::make<QLabel>(this, QStringLiteral("Label5"));
    top->addWidget(Label5);
    top->addStretch(1);
    root->addLayout(top);

    // The order of these tabs must match the NewTab, ListTab and TakenTab indices that onActivate
    // and tabChanged use.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1->addTab(buildNewPage(), QStringLiteral("Kreiranje nove potvrde"));
    SSTab1->addTab(buildListPage(), QStringLiteral("Pregled svih potvrda"));
    SSTab1->addTab(buildTakenPage(), QStringLiteral("Preuzeta prot. pom."));
    root->addWidget(SSTab1, 1);
    connect(SSTab1, &QTabWidget::currentChanged, this, &potvoprotpom::tabChanged);
}

QWidget* potvoprotpom::buildNewPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* upper = new QHBoxLayout;
    outer->addLayout(upper);

    // The certificate: number, patient, aid lines and totals.
    auto* left = new QGridLayout;
    upper->addLayout(left);
    int row = 0;
    left->addWidget(new QLabel(QStringLiteral("Broj potvrde"), page), row, 0);
    Label2 = ui::make<QLabel>(page, QStringLiteral("Label2"));
    Label2->setMinimumWidth(130);
    left->addWidget(Label2, row++, 1, 1, 4);
    left->addWidget(new QLabel(QStringLiteral("Ime i prezime"), page), row, 0);
    Label3 = ui::make<QLabel>(page, QStringLiteral("Label3"));
    left->addWidget(Label3, row++, 1, 1, 4);
    // Label4 holds 15 labels: the code and quantity pairs of the aid lines at 2*line and 2*line+1,
    // and the three totals at indices 12 to 14.
    for (int i = 0; i < 15; ++i) Label4[i] = ui::make<QLabel>(page, ui::indexedName(QStringLiteral("Label4"), i));
    for (int line = 0; line < aidLineCount; ++line) {
        // The line repairLine is captioned for an aid repair; every other line is numbered from 1.
        const QString caption = line == repairLine ? QStringLiteral("Popravak pom.")
                                                   : QStringLiteral("Pomagalo %1").arg(line + 1);
        left->addWidget(new QLabel(caption, page), row, 0);
        QLabel* code = Label4[2 * line];
        QLabel* quantity = Label4[2 * line + 1];
        code->setMinimumWidth(60);
        code->setFrameShape(QFrame::Panel);
        code->setFrameShadow(QFrame::Sunken);
        code->setToolTip(QStringLiteral("Dvoklik mišem za poništenje"));
        quantity->setMinimumWidth(24);
        quantity->setToolTip(QStringLiteral("Dvoklik mišem za poništenje"));
        // From the keyboard: Tab to the line's code and Delete empties the line.
        code->setFocusPolicy(Qt::TabFocus);
        code->setStyleSheet(QStringLiteral("QLabel:focus { background-color: #cce8ff; }"));
        left->addWidget(code, row, 1);
        left->addWidget(new QLabel(QStringLiteral("×"), page), row, 2);
        left->addWidget(quantity, row, 3);
        Text2[line] = ui::make<QLineEdit>(page, ui::indexedName(QStringLiteral("Text2"), line));
        // The jaw box takes at most two characters, and jawKey lets only G and D be typed, giving
        // D, G or DG.
        Text2[line]->setMaxLength(2);
        Text2[line]->setFixedWidth(36);
        Text2[line]->setToolTip(jawHint);
        Text2[line]->setStyleSheet(QStringLiteral("background-color: #ffff99"));
        Text2[line]->installEventFilter(this);
        left->addWidget(Text2[line], row++, 4);
    }
    auto* elementsRow = new QHBoxLayout;
    elementsRow->addWidget(new QLabel(QStringLiteral("Br. elem."), page));
    Text3 = ui::make<QLineEdit>(page, QStringLiteral("Text3"));
    Text3->setMaxLength(2);
    Text3->setFixedWidth(36);
    // Text3 holds the element count; elementsKey refuses typing in it unless the sixth aid line
    // holds 93081.
    Text3->setToolTip(QStringLiteral("Ukupan broj elemenata (za 93081)"));
    Text3->installEventFilter(this);
    elementsRow->addWidget(Text3);
    elementsRow->addStretch(1);
    left->addLayout(elementsRow, row++, 1, 1, 4);
    const char* totalCaptions[3] = {"Ukupno cijena pomagala", "Ukupno cijena materijala", "Ukupno pomagala + mater."};
    for (int t = 0; t < 3; ++t) {
        left->addWidget(new QLabel(QString::fromUtf8(totalCaptions[t]), page), row, 0, 1, 2);
        Label4[12 + t]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        left->addWidget(Label4[12 + t], row++, 2, 1, 3);
    }
    // Every Label4 is watched: a double-click passes its index, 0 to 14, to emptyAidLine, and
    // Delete on a code label does the same.
    for (QLabel* l : Label4) l->installEventFilter(this);
    left->setRowStretch(row, 1);

    // The diagnoses and the insurer's fields.
    auto* fields = new QGridLayout;
    upper->addLayout(fields);
    const char* captions[8] = {"Dg. 1", "Dg. 2", "Dg. 3", "Dg. opis", "Šifra specijalista", "Datum", "Šifra oslobađanja",
                               "MB ili Br. osig. os."};
    row = 0;
    for (int i = 0; i < 8; ++i) {
        // Text1 indices 0 to 7 follow these captions and must match the field list bound in
        // onLoad, from Dg1 through MB.
        Text1[i] = ui::make<QLineEdit>(page, ui::indexedName(QStringLiteral("Text1"), i));
        fields->addWidget(new QLabel(QString::fromUtf8(captions[i]), page), row, 0);
        fields->addWidget(Text1[i], row++, 1, 1, 2);
    }
    Text1[3]->setMinimumWidth(260);
    Text1[5]->setToolTip(QStringLiteral("Kod storniranja treba ostaviti datum kreiranja potvrde"));
    // Leaving the first diagnosis box triggers lookUpDiagnosis.
    Text1[0]->installEventFilter(this);
    Check1 = ui::make<QCheckBox>(page, QStringLiteral("Check1"), QStringLiteral("> 65 g."));
    fields->addWidget(Check1, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Prometne, tučnjave, ozlj. na radu i prof. bol."), page), row++, 0, 1, 3);
    Combo1 = ui::make<QComboBox>(page, QStringLiteral("Combo1"));
    Combo1->addItems({QString(), QStringLiteral("OR"), QStringLiteral("PB"), QStringLiteral("Evid. prij."),
                      QStringLiteral("Prometna"), QStringLiteral("Tučnjava")});
    Combo1->setToolTip(QStringLiteral("Vrsta prijave"));
    fields->addWidget(Combo1, row, 0, 1, 2);
    Text10 = ui::make<QLineEdit>(page, QStringLiteral("Text10"));
    Text10->setToolTip(QStringLiteral("Broj evidencije/prijave"));
    fields->addWidget(Text10, row++, 2);
    Check2 = ui::make<QCheckBox>(page, QStringLiteral("Check2"),
                                 QStringLiteral("Ne ispisuj obračun na stražnjoj strani potvrde"));
    fields->addWidget(Check2, row++, 0, 1, 3);
    fields->setRowStretch(row, 1);

    // The price list and the actions.
    auto* right = new QVBoxLayout;
    upper->addLayout(right, 1);
    DBGrid1 = ui::make<ui::DataGrid>(page, QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumHeight(150);
    right->addWidget(DBGrid1, 1);
    // Both this button and a double-click in the price list add the picked row through
    // addPickedAid.
    auto* Command2 = ui::make<QPushButton>(page, QStringLiteral("Command2"), QStringLiteral("Dodaj pomagalo"));
    right->addWidget(Command2);
    auto* links = new QGridLayout;
    auto link = [page](const QString& name, const QString& caption) {
        return ui::make<ui::LinkLabel>(page, name, caption);
    };
    auto* kl10 = link(QStringLiteral("kl1(0)"), QStringLiteral("Kreiraj novu potvrdu"));
    auto* kl11 = link(QStringLiteral("kl1(1)"), QStringLiteral("Ispis potvrde"));
    auto* kl50 = link(QStringLiteral("kl5(0)"), QStringLiteral("Pošalji potvrdu na portal"));
    auto* kl51 = link(QStringLiteral("kl5(1)"), QStringLiteral("Storniraj već poslanu potvrdu"));
    links->addWidget(kl10, 0, 0);
    links->addWidget(kl11, 0, 1);
    links->addWidget(kl50, 1, 0);
    links->addWidget(kl51, 1, 1);
    right->addLayout(links);
    auto* pictures = new QHBoxLayout;
    auto* Picture1 = ui::make<QLabel>(page, QStringLiteral("Picture1"));
    // The pictures are shown from generated images; certificatePicture reads them back from these
    // labels by name.
    Picture1->setPixmap(QPixmap::fromImage(insurerCaptionPicture()));
    auto* Picture2 = ui::make<QLabel>(page, QStringLiteral("Picture2"));
    Picture2->setPixmap(QPixmap::fromImage(plainMarkPicture()));
    pictures->addWidget(Picture1);
    pictures->addWidget(Picture2);
    pictures->addStretch(1);
    right->addLayout(pictures);

    // The tooth scheme and its legend.
    auto* lower = new QHBoxLayout;
    outer->addLayout(lower);
    auto* schemeBox = new QGroupBox(QStringLiteral("SHEMA PREDLOŽENIH DENTALNO-PROTETSKIH POSTUPAKA"), page);
    auto* scheme = new QGridLayout(schemeBox);
    scheme->setHorizontalSpacing(2);
    scheme->setVerticalSpacing(2);
    const char* rowCaptions[4] = {"Potrebni rad", "Status", "Status", "Potrebni rad"};
    // Cell rows 0 to 3 go to grid rows 0, 1, 3 and 4, leaving row 2 for the tooth numbers between
    // the two status rows.
    const int gridRowOfCellRow[4] = {0, 1, 3, 4};
    for (int r = 0; r < 4; ++r)
        scheme->addWidget(new QLabel(QString::fromUtf8(rowCaptions[r]), schemeBox), gridRowOfCellRow[r], 0);
    for (int k = 0; k < 16; ++k) {
        // Each column k shows two tooth numbers: toothOfCell(k) above and toothOfCell(32 + k)
        // below.
        auto* upperTooth = ui::make<QLabel>(schemeBox, ui::indexedName(QStringLiteral("Label1"), 30 + k),
                                            QString::number(toothOfCell(k)));
        auto* lowerTooth = ui::make<QLabel>(schemeBox, ui::indexedName(QStringLiteral("Label1"), 46 + k),
                                            QString::number(toothOfCell(32 + k)));
        upperTooth->setAlignment(Qt::AlignCenter);
        lowerTooth->setAlignment(Qt::AlignCenter);
        auto* teeth = new QVBoxLayout;
        teeth->setSpacing(0);
        teeth->addWidget(upperTooth);
        teeth->addWidget(lowerTooth);
        scheme->addLayout(teeth, 2, k + 1);
    }
    for (int c = 0; c < schemeCellCount; ++c) {
        zb[c] = ui::make<QLineEdit>(schemeBox, ui::indexedName(QStringLiteral("zb"), c));
        // cellLength sets each cell's limit; the hint below gives 6 characters for needed work and
        // 3 for status.
        zb[c]->setMaxLength(cellLength(c));
        zb[c]->setFixedWidth(52);
        zb[c]->installEventFilter(this);
        // Cell c sits in cell row c / 16 and column c % 16 + 1: for example, cell 37 is in cell
        // row 2, which is shown in grid row 3, column 6.
        scheme->addWidget(zb[c], gridRowOfCellRow[c / 16], c % 16 + 1);
    }
    auto* hint = new QLabel(QStringLiteral("Maksimalan broj znakova: za potrebni rad: 6, za status: 3"), schemeBox);
    scheme->addWidget(hint, 5, 0, 1, 17);
    lower->addWidget(schemeBox);
    auto* legendBox = new QGroupBox(QStringLiteral("Legenda"), page);
    auto* legendGrid = new QGridLayout(legendBox);
    legendGrid->setVerticalSpacing(0);
    for (int i = 0; i < int(std::size(legend)); ++i) {
        legendGrid->addWidget(new QLabel(QString::fromUtf8(legend[i][0]), legendBox), i, 0);
        legendGrid->addWidget(new QLabel(QString::fromUtf8(legend[i][1]), legendBox), i, 1);
    }
    lower->addWidget(legendBox);
    lower->addStretch(1);

    connect(Command2, &QPushButton::clicked, this, &potvoprotpom::addPickedAid);
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, &potvoprotpom::addPickedAid);
    connect(kl10, &ui::LinkLabel::clicked, this, &potvoprotpom::createAidCertificate);
    connect(kl11, &ui::LinkLabel::clicked, this, &potvoprotpom::printCertificate);
    // The argument tells the send link (0) apart from the cancel link (1).
    connect(kl50, &ui::LinkLabel::clicked, this, [this] { sendAidCertificate(0); });
    connect(kl51, &ui::LinkLabel::clicked, this, [this] { sendAidCertificate(1); });
    // The totals depend on the element count, so every edit of Text3 recomputes them.
    connect(Text3, &QLineEdit::textChanged, this, [this] { refreshAidTotals(); });
    return page;
}

QWidget* potvoprotpom::buildListPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    DBGrid4 = ui::make<ui::DataGrid>(page, QStringLiteral("DBGrid4"));
    layout->addWidget(DBGrid4, 1);
    auto* links = new QHBoxLayout;
    auto* kl4 = ui::make<ui::LinkLabel>(page, QStringLiteral("kl4"), QStringLiteral("Omogući promjenu podataka u tablici"));
    auto* kl2 = ui::make<ui::LinkLabel>(page, QStringLiteral("kl2"), QStringLiteral("Brisanje potvrde"));
    links->addWidget(kl4);
    links->addStretch(1);
    links->addWidget(kl2);
    layout->addLayout(links);
    // Editing in the certificate grid is turned off in onLoad, and in this window only this link
    // turns it on.
    connect(kl4, &ui::LinkLabel::clicked, this, [this] { DBGrid4->setAllowUpdate(true); });
    // No certificate is deleted here: the link only shows a message telling the user to create a
    // new certificate instead.
    connect(kl2, &ui::LinkLabel::clicked, this, [] {
        ui::msg(QStringLiteral("Od 15.05.14 više nije dozvoljeno brisanje potvrda! Kreirajte novu potvrdu s novim brojem "
                               "a ova potvrda neka ostane bez obzira što nije realizirana!"));
    });
    return page;
}

QWidget* potvoprotpom::buildTakenPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    DBGrid2 = ui::make<ui::DataGrid>(page, QStringLiteral("DBGrid2"));
    layout->addWidget(DBGrid2, 1);
    connect(DBGrid2, &ui::DataGrid::headClicked, this, &potvoprotpom::sortInsurerAids);
    return page;
}

void potvoprotpom::onLoad()
{
    // Data1 and Data4 share Pelko.mdb; Data2 reads the separate HZZOProtetika.mdb.
    Data1->setDatabaseName(pelkoFile);
    Data4->setDatabaseName(pelkoFile);
    Data2->setDatabaseName(QStringLiteral("HZZOProtetika.mdb"));
    DBGrid1->setDataControl(Data1);
    DBGrid4->setDataControl(Data4);
    DBGrid2->setDataControl(Data2);
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid4}) g->setAllowUpdate(false);

    // The bindings tie each widget to a field of Data4's current row, which is why aid lines are
    // changed through Data4->setValue rather than by setting widget text.
    Data4->bind(Label2, QStringLiteral("BrojPotvrde"));
    Data4->bind(Label3, QStringLiteral("Pacijent"));
    Data4->bind(Label5, QStringLiteral("IDPac"));
    for (int line = 0; line < aidLineCount; ++line) {
        Data4->bind(Label4[2 * line], aidField(line));
        Data4->bind(Label4[2 * line + 1], quantityField(line));
        Data4->bind(Text2[line], jawField(line));
    }
    const char* textFields[8] = {"Dg1", "Dg2", "Dg3", "DgOpis", "Specijalist", "Datum", "SifraOslobadjanja", "MB"};
    for (int i = 0; i < 8; ++i) Data4->bind(Text1[i], QString::fromLatin1(textFields[i]));
    Data4->bind(Check1, QStringLiteral("ViseOd65"));
    Data4->bind(Combo1, QStringLiteral("ORPB"));
    Data4->bind(Text10, QStringLiteral("BrojEvid"));
    Data4->bind(Text3, QStringLiteral("BrElem"));
    for (int c = 0; c < schemeCellCount; ++c) Data4->bind(zb[c], cellField(c));

    try {
        // A grid's columns exist only after its refresh, so each layout call follows its own
        // refresh.
        Data1->setRecordSource(QStringLiteral("select * from ProtRad2N order by ID"));
        Data1->refresh();
        layoutAidPicker();
        Data4->setRecordSource(allCertificates);
        Data4->refresh();
        // With no certificates there is no current row; emptyAidLine, addPickedAid,
        // lookUpDiagnosis and back each check hasRow first.
        if (Data4->hasRow()) Data4->moveLast();
        layoutCertificateListGrid();
    } catch (const db::Error& e) {
        tellDatabaseError(e, QStringLiteral("Potvrde nije moguće učitati iz baze Pelko.mdb."));
    }
    // The barcode of the printout is drawn as bars: there is no font to register.
}

void potvoprotpom::onActivate()
{
    // Each activation starts on the new-certificate page with fresh totals.
    SSTab1->setCurrentIndex(NewTab);
    refreshAidTotals();
}

void potvoprotpom::back()
{
    // If the current row cannot be saved, the window stays open; otherwise the main window named
    // prijem is shown, if it is found, and this one is hidden.
    if (Data4->isOpen() && Data4->hasRow() && !Data4->updateRecord()) return;
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

// ---- tabs and grids ----

void potvoprotpom::tabChanged(int tab)
{
    switch (tab) {
    case NewTab:
        refreshAidTotals();
        break;
    case ListTab:
        // Pending edits of the form are saved so that the list shows them.
        if (Data4->isOpen()) Data4->updateRecord();
        DBGrid4->viewport()->update();
        break;
    case TakenTab:
        try {
            // The insurer table is reloaded every time its tab is shown, in surname, first name
            // and date order, which also drops any order chosen by a header click.
            Data2->setRecordSource(QStringLiteral("select * from HZZOProtetika order by Prezime, Ime, Datum"));
            Data2->refresh();
            layoutInsurerAidsGrid();
        } catch (const db::Error& e) {
            tellDatabaseError(e, QStringLiteral("Preuzeta pomagala nije moguće učitati iz baze HZZOProtetika.mdb."));
        }
        break;
    default:
        break;
    }
}

void potvoprotpom::layoutAidPicker()
{
    // Only columns 1 and 2 of the price list stay visible; columns 0 and 3 to 8 are hidden.
    DBGrid1->setColumnVisible(0, false);
    setColumnWidthAtLeast(DBGrid1, 1, 600, QStringLiteral(" 93080"));
    DBGrid1->setColumnWidthTwips(2, 3000);
    for (int c = 3; c <= 8; ++c) DBGrid1->setColumnVisible(c, false);
}

void potvoprotpom::layoutCertificateListGrid()
{
    DBGrid4->setColumnVisible(0, false);
    DBGrid4->setColumnVisible(1, false);
    // The sample widths keep a full certificate number and date visible even when the twip width
    // is too narrow for the font.
    setColumnWidthAtLeast(DBGrid4, 2, 1400, QStringLiteral("30261407000016"));
    setColumnWidthAtLeast(DBGrid4, 3, 400, QStringLiteral("God"));
    DBGrid4->setColumnAlignment(3, Qt::AlignCenter);
    setColumnWidthAtLeast(DBGrid4, 4, 900, QStringLiteral("00.00.0000"));
    DBGrid4->setColumnWidthTwips(5, 2400);
    for (int c = 6; c <= 17; ++c) {
        // Columns 6 to 17 alternate: even columns get a code's width, and odd columns get a
        // quantity's width and are centred.
        const bool code = c % 2 == 0;
        setColumnWidthAtLeast(DBGrid4, c, code ? 600 : 300, code ? QStringLiteral(" 93080") : QStringLiteral("K6"));
        if (!code) DBGrid4->setColumnAlignment(c, Qt::AlignCenter);
    }
    for (int c = 18; c <= 20; ++c) setColumnWidthAtLeast(DBGrid4, c, 600, QStringLiteral("K08.1"));
    DBGrid4->setColumnWidthTwips(21, 2130);
}

void potvoprotpom::layoutInsurerAidsGrid()
{
    DBGrid2->setColumnVisible(0, false);
    // widths[c - 1] is column c's width in twips; column 0 stays hidden.
    const int widths[8] = {3000, 3000, 1500, 1500, 1500, 1000, 1500, 1300};
    for (int c = 1; c <= 8; ++c) DBGrid2->setColumnWidthTwips(c, widths[c - 1]);
}

void potvoprotpom::sortInsurerAids(int column)
{
    // A click outside the table's fields, or before Data2 is open, is ignored.
    if (!Data2->isOpen() || column < 0 || column >= Data2->fieldCount()) return;
    const QString caption = DBGrid2->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Only a caption that names a column of the table becomes part of the order.
    QString name;
    // The header caption is matched against the field names without regard to case, and the
    // field's own spelling is what gets quoted by db::quoteName.
    for (int i = 0; i < Data2->fieldCount(); ++i)
        if (oldtext::equalsCi(Data2->fieldName(i), caption)) name = Data2->fieldName(i);
    if (name.isEmpty()) return;
    QString order = db::quoteName(name);
    // Surname sorts with first name as a second key, and date sorts newest first; any other field
    // sorts ascending on its own.
    if (name == QLatin1String("Prezime")) order += QStringLiteral(", Ime");
    if (name == QLatin1String("Datum")) order += QStringLiteral(" Desc");
    try {
        Data2->setRecordSource(QStringLiteral("select * from HZZOProtetika order by ") + order);
        Data2->refresh();
        layoutInsurerAidsGrid();
    } catch (const db::Error& e) {
        tellDatabaseError(e, QStringLiteral("Preuzeta pomagala nije moguće poredati."));
    }
}

// ---- aid lines ----

AidLines potvoprotpom::aidLines() const
{
    AidLines lines;
    for (int i = 0; i < aidLineCount; ++i)
        lines[size_t(i)] = {Label4[2 * i]->text(), Label4[2 * i + 1]->text(), Text2[i]->text()};
    return lines;
}

SchemeCells potvoprotpom::schemeCells() const
{
    SchemeCells cells;
    for (int c = 0; c < schemeCellCount; ++c) cells[size_t(c)] = zb[c]->text();
    return cells;
}

void potvoprotpom::setAidLines(const AidLines& lines)
{
    for (int i = 0; i < aidLineCount; ++i) {
        const AidLine& l = lines[size_t(i)];
        // Only fields whose value differs are written, so unchanged lines do not touch the record.
        if (Label4[2 * i]->text() != l.code) Data4->setValue(aidField(i), l.code);
        if (Label4[2 * i + 1]->text() != l.quantity) Data4->setValue(quantityField(i), l.quantity);
        if (Text2[i]->text() != l.jaw) Data4->setValue(jawField(i), l.jaw);
    }
}

void potvoprotpom::addPickedAid()
{
    // Adding needs both a picked price-list row and a current certificate; column 1 of the price
    // list supplies the code, and if addAid returns false the record is left untouched.
    if (Data1->isOpen() && Data1->hasRow() && Data4->isOpen() && Data4->hasRow()) {
        AidLines lines = aidLines();
        if (addAid(lines, Data1->value(1).toString())) setAidLines(lines);
    }
    // The totals are refreshed even when nothing was added.
    refreshAidTotals();
}

void potvoprotpom::emptyAidLine(int label)
{
    if (!Data4->isOpen() || !Data4->hasRow()) return;
    AidLines lines = aidLines();
    QString elements = Text3->text();
    // emptyLineOfLabel may refuse the label index; it may also change the element count, which is
    // written back only when it differs.
    if (!emptyLineOfLabel(lines, elements, label)) return;
    setAidLines(lines);
    if (elements != Text3->text()) Data4->setValue(QStringLiteral("BrElem"), elements);
    refreshAidTotals();
}

std::vector<CatalogueRow> potvoprotpom::catalogue() const
{
    try {
        // Both databases are Pelko.mdb, so the price list loads from whichever control is open; it
        // is read anew at each refresh.
        db::Database& d = Data1->isOpen() ? Data1->database() : Data4->database();
        return loadCatalogue(d);
    } catch (const db::Error&) {
        // The totals show 0 without the price list; the list's own load told the user.
    }
    return {};
}

void potvoprotpom::refreshAidTotals()
{
    // The totals are zeroed first, so a closed or failing database leaves zeros rather than the
    // amounts of the previous certificate.
    for (int t = 12; t <= 14; ++t) Label4[t]->setText(amountText(0));
    if (!Data4->isOpen() && !Data1->isOpen()) return;
    const std::vector<CatalogueRow> list = catalogue();
    const double amount = aidTotal(aidLines(), Text3->text(), lookupIn(list));
    // The aid total goes to both the aid total (12) and the grand total (14); the materials total
    // (13) keeps its zero.
    Label4[12]->setText(amountText(amount));
    Label4[14]->setText(amountText(amount));
}

bool potvoprotpom::checkAidScheme()
{
    const SchemeCheck r = prosthetics::checkAidScheme(aidLines(), schemeCells());
    // The outcome is kept in aidSchemeValid_; a message is shown only when the check fails and the
    // check supplies one.
    aidSchemeValid_ = r.valid;
    if (!r.valid && !r.message.isEmpty()) ui::msg(r.message);
    return r.valid;
}

// ---- keys and mouse ----

bool potvoprotpom::eventFilter(QObject* watched, QEvent* e)
{
    // A double-click on any Label4, the totals included, is consumed and handed to emptyAidLine.
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 15; ++i)
            if (watched == Label4[i]) {
                emptyAidLine(i);
                return true;
            }
    }
    // Focus-out is not consumed here; after the lookup it still reaches the base handler.
    if (e->type() == QEvent::FocusOut && watched == Text1[0]) lookUpDiagnosis();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Delete empties a line only from the six code labels, at indices 0, 2, ..., 10.
        if (k->key() == Qt::Key_Delete)
            for (int i = 0; i < 12; i += 2)
                if (watched == Label4[i]) {
                    emptyAidLine(i);
                    return true;
                }
        for (QLineEdit* jaw : Text2)
            if (watched == jaw) return jawKey(jaw, k);
        if (watched == Text3) return elementsKey(k);
        // Scheme cells are recognised by the zb name prefix they were given in buildNewPage, not
        // by their pointers.
        if (qobject_cast<QLineEdit*>(watched) && watched->objectName().startsWith(QLatin1String("zb(")))
            return schemeKey(watched, k);
    }
    return ui::Window::eventFilter(watched, e);
}

namespace {
// The character a key types; nothing for keys that type none (arrows, Tab ...).
std::optional<QChar> typedChar(QKeyEvent* e)
{
    // Backspace becomes character 8, so callers can treat it apart from typed text; text of more
    // than one character, or control text such as Enter's, gives nothing.
    if (e->key() == Qt::Key_Backspace) return QChar(8);
    const QString t = e->text();
    if (t.size() != 1 || t.at(0).category() == QChar::Other_Control) return std::nullopt;
    return t.at(0);
}
}  // namespace

bool potvoprotpom::jawKey(QLineEdit* box, QKeyEvent* e)
{
    const auto c = typedChar(e);
    // Keys that type nothing, and Backspace, go on to the box; any other typed character is
    // swallowed, and only G or D is inserted, upper-cased, so g inserts G and x inserts nothing.
    if (!c || *c == QChar(8)) return false;
    const QChar up = c->toUpper();
    if (up == u'G' || up == u'D') box->insert(QString(up));
    return true;
}

bool potvoprotpom::elementsKey(QKeyEvent* e)
{
    const auto c = typedChar(e);
    if (!c) return false;
    // Label4[10] is the code of the sixth aid line; without 93081 there, every typing key,
    // Backspace included, is refused with a message.
    if (Label4[10]->text() != QLatin1String("93081")) {
        ui::msg(QStringLiteral("Broj elemenata se upisuje samo za postupak 93081!"));
        return true;
    }
    if (*c == QChar(8)) return false;
    // Returning true swallows the key, so '5' reaches the box and 'a' does not; the > '9' test
    // also rejects non-ASCII digits that isDigit accepts.
    return !c->isDigit() || c->unicode() > '9';
}

bool potvoprotpom::schemeKey(QObject* cell, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    for (int c = 0; c < schemeCellCount; ++c)
        if (zb[c] == cell) {
            // The modulo wraps Enter in the last cell back to the first cell.
            zb[(c + 1) % schemeCellCount]->setFocus(Qt::TabFocusReason);
            break;
        }
    return true;
}

void potvoprotpom::lookUpDiagnosis()
{
    if (!Data4->isOpen() || !Data4->hasRow()) return;
    // The code is stored upper-cased before the lookup, so k08.1 becomes K08.1; an empty code
    // stops right after that.
    const QString code = Text1[0]->text().toUpper();
    if (code != Text1[0]->text()) Data4->setValue(QStringLiteral("Dg1"), code);
    if (code.isEmpty()) return;
    try {
        db::Database lista(QStringLiteral("Lista.mdb"), db::Database::Mode::ReadOnly);
        // The first matching row of MKB in Lista.mdb, opened read-only, gives its third column as
        // the description.
        const auto rows = lista.rows(QStringLiteral("select * from MKB where Sifra = ? limit 1"), {code});
        if (!rows.empty() && rows.front().size() > 2)
            Data4->setValue(QStringLiteral("DgOpis"), rows.front().at(2));
    } catch (const db::Error&) {
        // Without the ICD-10 list the description is typed by hand.
    }
}

// ---- a new certificate ----

CertificatePatient potvoprotpom::currentPatient() const
{
    // The shared patient data gives the defaults; a non-empty patient id on the main window's
    // label overrides both the id and the names.
    const core::PatientData& pd = core::state().patientData;
    CertificatePatient p;
    p.id = pd.patientId().toInt();
    p.surname = pd.surname();
    p.firstName = pd.firstName();
    // The main window's current visit names the patient; its register row was
    // loaded when this window was opened.
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"))) {
        auto label = [main](const char* name) {
            QWidget* c = ui::find<QWidget>(main, QLatin1String(name));
            return c ? c->property("text").toString() : QString();
        };
        const QString id = label("Label2(3)");
        if (!id.isEmpty()) {
            // oldtext::val turns the label's text into a number; a result of 0 or less makes
            // createAidCertificate refuse.
            p.id = qint64(oldtext::val(id));
            p.surname = label("Label2(0)");
            p.firstName = label("Label2(1)");
        }
    }
    p.birth = pd.birthDate();
    p.mbo = pd.mbo();
    p.insuredNumber = pd.insuredNumber();
    p.exemptionCode = pd.exemptionCode();
    return p;
}

void potvoprotpom::createAidCertificate()
{
    const CertificatePatient p = currentPatient();
    if (p.id <= 0) {
        ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
        return;
    }
    const QString who = p.firstName + u' ' + p.surname;
    if (!ui::confirm(QStringLiteral("Želite li kreirati novu potvrdu za pacijenta ") + who + u'?',
                     QStringLiteral("Kreiranje nove potvrde")))
        return;
    // The current row is saved before the record set is reloaded; if the save fails, nothing is
    // created.
    if (Data4->isOpen() && Data4->hasRow() && !Data4->updateRecord()) return;
    const QDate today = pclock::today();
    CreatedCertificate made;
    try {
        db::Database pelko(pelkoFile);
        // Only when the patient already has a certificate does warnsOfEarlierCertificate decide,
        // from that date and today, whether to ask again.
        if (const auto earlier = latestCertificateDate(pelko, p.id);
            earlier && warnsOfEarlierCertificate(*earlier, today)) {
            if (!ui::confirm(QStringLiteral("U protekloj godini već postoji povrda za pacijenta ") + who +
                                 QStringLiteral(" od ") + fmt::visitDate(*earlier) +
                                 QStringLiteral(".\nJeste li sigurni da želite kreirati novu potvrdu?"),
                             QStringLiteral("Druga potvrda unazad 365 dana")))
                return;
        }
        // The practice code from the shared practice data is passed to createCertificate.
        made = createCertificate(pelko, p, core::state().practiceData.text(core::PracticeData::PracticeCode), today);
    } catch (const db::Error& e) {
        tellDatabaseError(e, QStringLiteral("Potvrda nije kreirana."));
        return;
    }
    // A non-empty refusal is shown as a warning, and the list is not reloaded.
    if (!made.refusal.isEmpty()) {
        ui::msg(made.refusal, {}, ui::Icon::Warning);
        return;
    }
    try {
        Data4->setRecordSource(allCertificates);
        Data4->refresh();
        // After the reload, the cursor moves to the new certificate by its ID, so that the form
        // shows it.
        Data4->findFirst(QStringLiteral("ID = ?"), {made.id});
    } catch (const db::Error& e) {
        tellDatabaseError(e, QStringLiteral("Potvrda ") + made.number + QStringLiteral(" je kreirana, ali je popis "
                                                                                         "potvrda nije moguće učitati."));
    }
    refreshAidTotals();
    // Without a birth date, the age warning replaces the portal reminder.
    if (!made.age.birthKnown) {
        ui::msg(QStringLiteral("Nije upisan datum rođenja pacijenta. Provjerite je li pacijent stariji od 65 g!"));
        return;
    }
    ui::msg(QStringLiteral("Molim nemojte zaboraviti poslati potvrdu na portal (kliknite na Pošalji potvrdu na portal!)"));
}

void installCertificateWindow() { ui::registerWindow<potvoprotpom>(QStringLiteral("potvoprotpom")); }

}  // namespace prosthetics

namespace prosthetics {

// which selects Picture1 or Picture2, and a missing label gives a null QImage; reading from the
// labels means the printout uses the same images as the screen.
QImage certificatePicture(int which)
{
    ui::Window* w = ui::window<potvoprotpom>();
    const QLabel* picture = w->findChild<QLabel*>(QStringLiteral("Picture%1").arg(which));
    return picture ? picture->pixmap().toImage() : QImage();
}

}  // namespace prosthetics
