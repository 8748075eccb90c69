// The controls of the general-data window, their captions, widths and bindings.
#include "patients/popis.h"

#include "platform/ui/controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace patients {

namespace {

// One box of the Text1 array: its register column, the caption beside it, the
// number of characters it admits (0: no limit), multi-line notes and centred text.
struct BoxDef {
    // Slot of this box in text1_ and the number in its control name. The numbers skip 42 and 44,
    // so a box's place in the table is not always its index.
    int index;
    const char* column;
    const char* caption;
    int maxLength;
    bool multiLine;
    bool centred;
};

// The table's order is the order in which buildForm creates the boxes and bindFields binds them.
// Lookups scan by index rather than by position. Positions 0 to 41 match indices 0 to 41, but
// index 43 sits at position 42. A maxLength of 0 leaves the control's own limit in place.
const BoxDef boxes[] = {
    {0, "Prezime", "Prezime", 0, false, false},
    {1, "Ime", "Ime", 0, false, false},
    {2, "DatRodj", "Datum rođenja", 0, false, false},
    {3, "ID", "ID", 0, false, true},
    {4, "Spol", "Spol", 1, false, true},
    {5, "MB", "MBO", 9, false, false},
    {6, "OIB", "OIB", 13, false, false},
    {7, "BrojOsigOsobe", "Br. osig. osobe", 11, false, false},
    {8, "BrojObveze", "Br. obveze", 11, false, false},
    {9, "SifraIspostave", "Šifra ispostave", 3, false, false},
    {10, "KatOsig", "Kat. osig.", 0, false, true},
    {11, "StatusOstalo", "Ostalo", 20, false, false},
    {12, "Nositelj", "Nositelj/član", 0, false, true},
    {13, "Ulica", "Ulica i kućni broj", 0, false, false},
    {14, "Grad", "Mjesto", 0, false, false},
    {15, "Posta", "Pošta", 5, false, false},
    {16, "Telefon", "Telefon", 0, false, false},
    {17, "Fax", "Fax", 0, false, false},
    {18, "Mobitel", "Mobitel", 0, false, false},
    {19, "Mail", "E-mail", 0, false, false},
    {20, "IskaznicaVrijediDo", "Zdr. isk. vrijedi do:", 0, false, false},
    {21, "SifraOslob", "Šifra oslob.", 2, false, true},
    {22, "BrojIskOsl", "Broj iskaznice oslobađanja", 0, false, false},
    {23, "IskOslVrijediDo", "Iskaznica oslob. vrijedi do", 0, false, false},
    {24, "BrojIskDop", "Broj isk. dopunskog", 0, false, false},
    {25, "IskDopVrijediDo", "Dopunsko vrijedi do", 0, false, false},
    {26, "DrzavaKonvencije", "Država", 0, false, false},
    {27, "BrojKonvencije", "Broj konvencije", 0, false, false},
    {28, "IndikatorKonvencije", "Indikator", 0, false, true},
    {29, "Zanimanje", "Zanimanje", 0, false, false},
    {30, "RadnoMjesto", "Radno mjesto", 0, false, false},
    {31, "TvrtkaZaposlenja", "Tvrtka zaposlenja", 0, false, false},
    {32, "Titula", "Titula", 0, false, false},
    {33, "Nadimak", "Nadimak", 0, false, false},
    {34, "DjevojackoPrezime", "Djevojačko prezime", 0, false, false},
    {35, "BrojKartona", "Broj kartona", 0, false, false},
    {36, "DatumUpisa", "Datum upisa", 0, false, false},
    {37, "Alergije", "Alergije i preosjetljivost", 768, true, false},
    {38, "InfektivneBolesti", "Infektivne bolesti", 255, true, false},
    {39, "Anamneza", "Anamneza i status", 255, true, false},
    {40, "Biljeske", "Bilješke", 255, true, false},
    {41, "JMBG", "JMBG", 13, false, false},
    {43, "TerapijaOpca", "Opća terapija", 255, true, false},
    {45, "OsnovaOsiguranja", "Osnova osig.", 3, false, false},
    {46, "ImeOca", "Ime oca", 0, false, false},
};

// One box of the Check1 array: its slot in check1_ and the number in its control name, the
// register column it is bound to, and its caption.
struct CheckDef {
    int index;
    const char* column;
    const char* caption;
};

// The indices run 0 to 19 without gaps, so position equals index here. columnOf still matches on
// the index field.
const CheckDef checks[] = {
    {0, "Neprijeporan", "Neprijeporan (priznat od HZZO)"},
    {1, "Privatni", "Privatni"},
    {2, "OslobSudj", "Oslobođen sudjelovanja"},
    {3, "Dopunsko", "Dopunsko"},
    {4, "DonatorOrgana", "Donator organa"},
    {5, "DDK", "DDK"},
    {6, "Hepatitis", "Hepatitis"},
    {7, "AIDS", "AIDS"},
    {8, "Tlak", "Povišen tlak"},
    {9, "Diabetes", "Dijabetes"},
    {10, "Aritmija", "Aritmija"},
    {11, "Infarkt", "Infarkt"},
    {12, "VitiumCordis", "Bolest srca"},
    {13, "Herpes", "Herpes"},
    {14, "Klaustrofobija", "Klaustrofobija"},
    {15, "Nekontaktibilnost", "Nekontaktibilnost"},
    {16, "Strani", "Upisan kod drugog dr."},
    {17, "Alarm", "Alarm"},
    {18, "Umro", "Umro"},
    {19, "Ispisan", "Ispisan"},
};

// The other bound controls.
const std::pair<const char*, const char*> others[] = {
    {"Text2", "IzabraniDr"},        {"Text3", "IzabraniDent"}, {"Text25", "DatumProvjere"},
    {"Text4(0)", "FiksTel"},         {"Text4(1)", "MobTel"},    {"Check2(0)", "PolicaAktivna"},
    {"Combo1", "DopOsiguravatelj"},
};

// Linear search by index. It returns nullptr for any index with no entry, such as 42, 44 or
// anything above 46. addBox and the notes loop dereference the result, so they may only be given
// indices listed in boxes.
const BoxDef* boxDef(int index)
{
    for (const BoxDef& b : boxes)
        if (b.index == index) return &b;
    return nullptr;
}

}  // namespace

// Maps an object name to its register column. For example, "Text1(37)" splits into base Text1 and
// index 37, giving "Alergije". A Text1 or Check1 name whose index has no entry falls through to
// the exact, case-sensitive match against others, as does "Text4(0)", which yields "FiksTel". When
// nothing matches, the result is an empty string.
QString popis::columnOf(const QString& controlName)
{
    const ui::ControlName n = ui::splitName(controlName);
    if (n.base == QLatin1String("Text1") && n.index) {
        if (const BoxDef* b = boxDef(*n.index)) return QString::fromUtf8(b->column);
    } else if (n.base == QLatin1String("Check1") && n.index) {
        for (const CheckDef& c : checks)
            if (c.index == *n.index) return QString::fromUtf8(c.column);
    }
    for (const auto& [name, column] : others)
        if (controlName == QLatin1String(name)) return QString::fromUtf8(column);
    return {};
}

// The reverse of columnOf, matching column names case-insensitively. It searches boxes, then
// checks, then others, and the first match wins. Controls in others are found by object name, so
// this depends on the names buildForm gave them. It returns nullptr when no table has the column.
QWidget* popis::boxOf(const QString& column) const
{
    for (const BoxDef& b : boxes)
        if (column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0) return text1_.at(b.index);
    for (const CheckDef& c : checks)
        if (column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0) return check1_.at(c.index);
    for (const auto& [name, col] : others)
        if (column.compare(QLatin1String(col), Qt::CaseInsensitive) == 0) return findChild<QWidget*>(name);
    return nullptr;
}

// qobject_cast yields nullptr for the multi-line slots 37 to 40 and 43, which hold QPlainTextEdit.
// Callers use it only for single-line indices such as 3, 23 and 25.
QLineEdit* popis::lineBox(int index) { return qobject_cast<QLineEdit*>(text1_.at(index)); }

// Creates every control before the tooltips and the layout, because both read text1_, check1_ and
// the other members directly. bindFields later binds these same controls to data1_, so it must run
// after this.
void popis::buildForm()
{
    setWindowTitle(QStringLiteral("Opći podaci pacijenta"));
    data1_ = new ui::DataControl(this, QStringLiteral("Data1"));

    for (const BoxDef& b : boxes) {
        // The object name that columnOf splits back into base and index.
        const QString name = ui::indexedName(QStringLiteral("Text1"), b.index);
        if (b.multiLine) {
            auto* e = ui::make<QPlainTextEdit>(this, name);
            // Without this, Tab would insert a tab character into the notes instead of moving to
            // the next control.
            e->setTabChangesFocus(true);
            // QPlainTextEdit has no setMaxLength, so the table's limit is handed to limitLength
            // instead.
            limitLength(e, b.maxLength);
            text1_[b.index] = e;
        } else {
            auto* e = ui::make<QLineEdit>(this, name);
            // A table value of 0 skips the call and keeps QLineEdit's default maximum.
            if (b.maxLength > 0) e->setMaxLength(b.maxLength);
            if (b.centred) e->setAlignment(Qt::AlignCenter);
            text1_[b.index] = e;
        }
    }
    // Box 3 holds the ID column, which the user may not edit here.
    lineBox(3)->setReadOnly(true);
    for (const CheckDef& c : checks)
        check1_[c.index] = ui::make<QCheckBox>(this, ui::indexedName(QStringLiteral("Check1"), c.index),
                                               QString::fromUtf8(c.caption));
    check2_ = ui::make<QCheckBox>(this, QStringLiteral("Check2(0)"), QStringLiteral("Aktivna"));
    text2_ = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    text3_ = ui::make<QLineEdit>(this, QStringLiteral("Text3"));
    text25_ = ui::make<QLineEdit>(this, QStringLiteral("Text25"));
    for (int i = 0; i < 2; ++i) {
        text4_[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text4"), i));
        text4_[i]->setToolTip(QStringLiteral("Upisati samo brojeve bez crtica"));
    }
    combo1_ = ui::make<QComboBox>(this, QStringLiteral("Combo1"));
    combo1_->addItems({"HZZO", "CRO", "TRI", "UNI", "MER", "WIE", "GEN", "ALL"});
    // An index of -1 leaves no insurer preselected, so the combo stays blank until the bound
    // record or the user fills it.
    combo1_->setCurrentIndex(-1);
    al1_ = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"),
                                   QStringLiteral("Ispis Izjave za Slovence, Čehe, Mađare i Njemce"));
    // The link label starts hidden, and nothing in this file shows it.
    al1_->setVisible(false);

    // These indices are used directly on text1_; all of them (23, 24, 25, 27, 28) are in boxes.
    text1_[24]->setToolTip(QStringLiteral("Upisuje se 8 znamenkasti broj (HZZO) ili 19 zn. broj (Croatia)"));
    text1_[25]->setToolTip(QStringLiteral("U formatu dd.mm.gg"));
    text1_[23]->setToolTip(QStringLiteral("U formatu dd.mm.gg"));
    text1_[27]->setToolTip(QStringLiteral(
        "Upisuje se broj EU kartice ili bolesničkog lista ili putovnice, a za osobe sa zdr. iskaznicom: osnova "
        "osiguranja"));
    text1_[28]->setToolTip(QStringLiteral(
        "1-Bolesn. list, 3-Strana putovn.,4- Hrv. putovn., 5-Osnova osig. (za pac. koji imaju zdr. isk.), 6-Br. "
        "osig. osobe, 7-Br. izbjegl. kart., 8-Broj Europske kartice (SVN), 10-ID broj osobe sa certifikata"));

    // Layout: the identity boxes on top, the frames below in three columns.
    auto* main = new QVBoxLayout(this);
    // Each caption is a QLabel owned by the window.
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    // Puts the caption in column col and the box in col + 1 of the same row, taking the caption
    // text from the table entry.
    auto addBox = [&](QGridLayout* g, int row, int col, int index) {
        g->addWidget(caption(QString::fromUtf8(boxDef(index)->caption)), row, col);
        g->addWidget(text1_[index], row, col + 1);
    };

    auto* identity = new QGridLayout;
    // Seven boxes of two grid columns each fill columns 0 to 13. For example, box 35 is the sixth,
    // so it lands in columns 10 and 11.
    const int identityBoxes[] = {0, 1, 2, 3, 4, 35, 36};
    int col = 0;
    for (int i : identityBoxes) {
        addBox(identity, 0, col, i);
        col += 2;
    }
    // The second row holds the Alarm check (slot 17) in column 0 and the link label spanning
    // columns 2 to 7.
    identity->addWidget(check1_[17], 1, 0);
    identity->addWidget(al1_, 1, 2, 1, 6);
    main->addLayout(identity);

    // Returns the group box together with a grid installed on it, unpacked below by structured
    // bindings.
    auto frame = [this](const char* title) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        return std::pair{g, new QGridLayout(g)};
    };
    // The frames go into this grid in three columns. The HZZO frame spans rows 0 and 1 of column
    // 0, so the policy frame starts at row 2 beneath it.
    auto* columns = new QGridLayout;
    main->addLayout(columns);

    auto [hzzo, hzzoGrid] = frame("HZZO podaci");
    int row = 0;
    // Post-increment puts the ten boxes in rows 0 to 9.
    for (int i : {41, 45, 5, 6, 7, 8, 9, 10, 12, 20}) addBox(hzzoGrid, row++, 0, i);
    columns->addWidget(hzzo, 0, 0, 2, 1);

    auto [address, addressGrid] = frame("Adresa i telefon");
    row = 0;
    for (int i : {13, 14, 15, 16, 17, 18, 19}) addBox(addressGrid, row++, 0, i);
    columns->addWidget(address, 0, 1);

    auto [booking, bookingGrid] = frame("Telefon za E-naručivanje");
    const char* phoneCaptions[] = {"Fiksni telefon", "Mobilni telefon"};
    // Each phone row has its caption, a fixed "+385(0)" prefix label and the Text4 box in columns
    // 0 to 2. The number itself is typed without the prefix.
    for (int i = 0; i < 2; ++i) {
        bookingGrid->addWidget(caption(QString::fromUtf8(phoneCaptions[i])), i, 0);
        bookingGrid->addWidget(caption(QStringLiteral("+385(0)")), i, 1);
        bookingGrid->addWidget(text4_[i], i, 2);
    }
    columns->addWidget(booking, 1, 1);

    auto [copay, copayGrid] = frame("Sudjelovanje i dopunsko");
    // The two checks span both grid columns, so the caption and box pairs below them line up under
    // them.
    copayGrid->addWidget(check1_[2], 0, 0, 1, 2);
    addBox(copayGrid, 1, 0, 21);
    addBox(copayGrid, 2, 0, 22);
    addBox(copayGrid, 3, 0, 23);
    copayGrid->addWidget(check1_[3], 4, 0, 1, 2);
    copayGrid->addWidget(caption(QStringLiteral("Osiguravatelj")), 5, 0);
    copayGrid->addWidget(combo1_, 5, 1);
    addBox(copayGrid, 6, 0, 24);
    addBox(copayGrid, 7, 0, 25);
    columns->addWidget(copay, 0, 2);

    auto [convention, conventionGrid] = frame("Konvencije");
    addBox(conventionGrid, 0, 0, 26);
    addBox(conventionGrid, 1, 0, 27);
    addBox(conventionGrid, 2, 0, 28);
    columns->addWidget(convention, 1, 2);

    auto [policy, policyGrid] = frame("Status police osiguranja");
    policyGrid->addWidget(caption(QStringLiteral("Datum provj.")), 0, 0);
    policyGrid->addWidget(text25_, 0, 1);
    policyGrid->addWidget(check2_, 0, 2);
    policyGrid->addWidget(caption(QStringLiteral("Dr. opc. med.")), 1, 0);
    policyGrid->addWidget(text2_, 1, 1);
    policyGrid->addWidget(caption(QStringLiteral("Dr. dent.")), 2, 0);
    policyGrid->addWidget(text3_, 2, 1);
    columns->addWidget(policy, 2, 0);

    auto [status, statusGrid] = frame("Status pacijenta");
    row = 0;
    // The five checks take rows 0 to 4, leaving row at 5 for the "Ostalo" box 11.
    for (int i : {0, 1, 16, 18, 19}) statusGrid->addWidget(check1_[i], row++, 0, 1, 2);
    addBox(statusGrid, row, 0, 11);
    columns->addWidget(status, 2, 1);

    auto [donor, donorGrid] = frame("DDK/donator");
    donorGrid->addWidget(check1_[4], 0, 0);
    donorGrid->addWidget(check1_[5], 1, 0);
    columns->addWidget(donor, 2, 2);

    auto [other, otherGrid] = frame("Ostalo");
    addBox(otherGrid, 0, 0, 33);
    addBox(otherGrid, 1, 0, 34);
    addBox(otherGrid, 2, 0, 46);
    columns->addWidget(other, 3, 0);

    auto [work, workGrid] = frame("Zanimanje i zaposlenje");
    // Boxes 29 to 32 land in rows 0 to 3.
    for (int i = 29; i <= 32; ++i) addBox(workGrid, i - 29, 0, i);
    columns->addWidget(work, 3, 1);

    auto [diseases, diseasesGrid] = frame("Opće i infektivne bolesti");
    // Ten checks in two columns of five. (i - 6) % 5 gives the row and (i - 6) / 5 the column, so
    // check 11 goes to row 0 of column 1 and check 15 to row 4 of column 1.
    for (int i = 6; i <= 15; ++i) diseasesGrid->addWidget(check1_[i], (i - 6) % 5, (i - 6) / 5);
    columns->addWidget(diseases, 3, 2);

    auto [notes, notesGrid] = frame("Status, alergije i bilješke");
    col = 0;
    // Captions sit in row 0 and the five boxes under them in row 1, columns 0 to 4.
    for (int i : {37, 38, 39, 40, 43}) {
        notesGrid->addWidget(caption(QString::fromUtf8(boxDef(i)->caption)), 0, col);
        notesGrid->addWidget(text1_[i], 1, col++);
    }
    // The notes frame goes under the three-column grid at full width rather than into the grid.
    main->addWidget(notes);
}

void popis::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* reader = ui::addMenu(bar, QStringLiteral("mnucitac"), QStringLiteral("    Magnetski čitač    "));
    // Both card-reader items are kept in ucpod_ as well as being connected here.
    ucpod_[0] = ui::addMenuItem(reader, QStringLiteral("ucpod(0)"),
                                QStringLiteral("Učitaj podatke sa zdravstvene iskaznice"));
    ucpod_[1] = ui::addMenuItem(reader, QStringLiteral("ucpod(1)"),
                                QStringLiteral("Učitaj podatke s dopunske iskaznice"));
    connect(ucpod_[0], &QAction::triggered, this, &popis::readHealthCard);
    connect(ucpod_[1], &QAction::triggered, this, &popis::readSupplementaryCard);

    options_ = ui::addMenu(bar, QStringLiteral("mnuopcije"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options_, QStringLiteral("proviskdoponl"), QStringLiteral("Provjera iskaznice dopunskog online")),
            &QAction::triggered, this, &popis::checkSupplementaryCardOnline);
    connect(ui::addMenuItem(options_, QStringLiteral("pospoduinf"), QStringLiteral("Pošalji podatke pacijenta u Kasnor")),
            &QAction::triggered, this, &popis::exportToFiscalProgram);
    connect(ui::addMenuItem(options_, QStringLiteral("ispopcpodpac"), QStringLiteral("Ispis općih podataka pacijenta")),
            &QAction::triggered, this, &popis::printGeneralDataPage);

    // Placed straight on the menu bar rather than in a menu, so a single click on the bar entry
    // runs back.
    povr_ = new QAction(QStringLiteral("    Povratak    "), this);
    povr_->setObjectName(QStringLiteral("povr"));
    bar->addAction(povr_);
    connect(povr_, &QAction::triggered, this, &popis::back);
}

// Binds every control in the three tables to data1_ by column name. It reads text1_, check1_ and
// object names, so buildForm must have run first.
void popis::bindFields()
{
    for (const BoxDef& b : boxes) {
        // The two card dates show "dd.mm.yy", the form their checks ask for.
        if (b.index == 23 || b.index == 25)
            bindShortDate(lineBox(b.index), QString::fromUtf8(b.column));
        else
            data1_->bind(text1_[b.index], QString::fromUtf8(b.column));
    }
    for (const CheckDef& c : checks) data1_->bind(check1_[c.index], QString::fromUtf8(c.column));
    // The controls in others are looked up by the object names buildForm gave them.
    for (const auto& [name, column] : others) data1_->bind(findChild<QWidget*>(name), QString::fromUtf8(column));
}

}  // namespace patients
