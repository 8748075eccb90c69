// The lookups beside the drug grid: drugs of the chosen drug's same-drug group,
// every drug by generic name, and the recommending specialist by name.
#include "platform/db/database.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/timer.h"
#include "prescriptions/recept.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace prescriptions {

namespace {
// Widths in twips for the same-group grid, indexed by column; a width of 0 goes to each column
// listed as 0.
const int sameGroupWidths[] = {380, 0, 3300, 3300, 660, 2000, 800, 800, 1200, 400, 600, 0,
                               0,   0, 0,    560,  0,   0,    0,   0,   560,  0,   0};
const int genericWidths[] = {380, 3850, 3850, 3850, 700, 700, 0, 1200, 0, 0};

// Sets a width for every column the grid has. Columns past the table get 0: sameGroupWidths has 23
// entries, so a 25-column grid gets 0 for columns 23 and 24.
void setWidths(ui::FlexGrid* grid, const int* widths, int count)
{
    for (int c = 0; c < grid->cols(); ++c) grid->setColWidthTwips(c, c < count ? widths[c] : 0);
}
}  // namespace

void recept::showSameGroupDrugs()
{
    // Row 0 is the header, and column 17 must exist to read the group code from the chosen drug.
    if (msf->row() < 1 || msf->cols() <= 17) return;
    const QString group = msf->textMatrix(msf->row(), 17);
    Data7->setRecordSource(QStringLiteral("Select * from Recepti where SifraIstovrsneSkupine = ? "
                                          "order by JedCij, NazivLijeka"),
                           {group});
    Data7->refresh();
    // The layout comes after refresh, because setWidths walks the columns the new query produced.
    layoutSameGroupGrid();
    if (msf2->rows() > 1) {
        // selecting_ stays true only while the first row is selected here, so handlers that test
        // it, as takeGenericNameDrug does, ignore this move.
        selecting_ = true;
        msf2->setRow(1);
        msf2->setColSel(2);
        selecting_ = false;
    }
}

void recept::layoutSameGroupGrid()
{
    setWidths(msf2, sameGroupWidths, int(std::size(sameGroupWidths)));
    for (int c : {6, 7})  // the price and the co-payment
        if (c < msf2->cols()) msf2->setColFormat(c, QStringLiteral("#,##0.00"));
    // Redrawing is held off while the rows are coloured and switched back on afterwards.
    msf2->setUpdatesEnabled(false);
    colourRows(msf2, 10, 19, -1);
    msf2->setUpdatesEnabled(true);
}

void recept::acceptSameGroupDrug()
{
    if (msf2->row() < 1 || msf2->cols() < 2) return;
    // The identity is taken whole: row numbers grow past what 16 bits hold.
    const qint64 id = qint64(oldtext::val(msf2->textMatrix(msf2->row(), 1)));
    Data1->findFirst(QStringLiteral("ID = ?"), {id});
    // r is the drug grid's line whose column 1 value equals id; takeDrugRow runs only for r > 0,
    // but the tab switches back to the grid either way.
    const int r = drugLineOfFind(1, [id](const QString& text) { return qint64(oldtext::val(text)) == id; });
    if (r > 0) takeDrugRow(r);
    SSTab1->setCurrentIndex(0);
}

void recept::loadGenericNameList()
{
    // The price and the co-payment as money, set before the lines are read.
    for (int c : {4, 5}) msf3->setColFormat(c, QStringLiteral("#,##0.00"));
    Data8->setRecordSource(QStringLiteral("Select GenerickoIme, NazivLijeka, Oblik, Cijena, Doplata, Rp, Sifra, Boja, "
                                          "Defektura from Recepti order by GenerickoIme, NazivLijeka"));
    Data8->refresh();
    // Marks the generic list as read.
    genericListLoaded = true;
    layoutGenericNameGrid();
}

void recept::layoutGenericNameGrid()
{
    setWidths(msf3, genericWidths, int(std::size(genericWidths)));
    for (int c : {4, 5})  // the price and the co-payment
        if (c < msf3->cols()) msf3->setColFormat(c, QStringLiteral("#,##0.00"));
    msf3->setUpdatesEnabled(false);
    colourRows(msf3, 6, 8, 9);
    msf3->setUpdatesEnabled(true);
}

void recept::findGenericName()
{
    const QString typed = Text2->text();
    if (!isValidPattern(typed)) return;
    // Searches from row 1 downward, and the first row whose column 1 begins with the typed pattern
    // wins. A grid of one column is never searched.
    for (int r = 1; r < msf3->rows() && msf3->cols() > 1; ++r)
        if (beginsWithPattern(msf3->textMatrix(r, 1), typed)) {
            selectGridRow(msf3, r);
            return;
        }
}

void recept::takeGenericNameDrug()
{
    // Ignores the selection changes that showSameGroupDrugs makes itself.
    if (selecting_) return;
    SSTab1->setCurrentIndex(0);
    if (msf3->row() < 1 || msf3->cols() <= 7) return;
    const QString code = msf3->textMatrix(msf3->row(), 7);
    Data1->findFirst(QStringLiteral("Sifra = ?"), {code});
    // Matches column 8 against the code from column 7 as exact text.
    const int r = drugLineOfFind(8, [&code](const QString& text) { return text == code; });
    if (r > 0) takeDrugRow(r);
    // Timer2 is stopped even when no drug line matched.
    Timer2->setEnabled(false);
}

void recept::specialistChanged()
{
    const QString typed = Text1[5]->text();
    if (typed.isEmpty()) {
        List2->clear();
        List2->hide();
        return;
    }
    // Text that reads as a nonzero number is taken as it stands, and no lookup is made.
    if (oldtext::val(typed) != 0) return;
    // Without Lista.mdb the earlier entries stay in List2, because clearing happens only after
    // this check.
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) return;
    List2->clear();
    if (!isValidPattern(typed)) return;
    db::Database lista(QStringLiteral("Lista.mdb"));
    // The trailing '*' makes a prefix match. Each item is column 0, three spaces, then column 1;
    // rows with fewer than two columns are skipped.
    for (const auto& r : lista.rows(QStringLiteral("select * from Doktori where ime like ?"), {typed + u'*'}))
        if (r.size() > 1) List2->addItem(r[0].toString() + QStringLiteral("   ") + r[1].toString());
    if (List2->count() > 0) {
        List2->show();
        List2->raise();
    }
}

void recept::specialistChosen()
{
    QListWidgetItem* item = List2->currentItem();
    if (!item) return;
    const QString entry = item->text();
    // Keeps the entry's last seven characters: "Name   1234567" leaves "1234567".
    Text1[5]->setText(entry.right(7));
    List2->hide();
}

}  // namespace prescriptions
