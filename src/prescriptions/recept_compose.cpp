// Choosing the drug and composing the prescription lines from its stored defaults:
// the drug line, the quantity line with the count in Latin words, the signature, the
// indications, the list marker and the agency's warning link.
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/richtext.h"
#include "platform/ui/timer.h"
#include "prescriptions/druglist.h"
#include "prescriptions/recept.h"
#include "prescriptions/shape.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

namespace prescriptions {

namespace {
// Recepti by position.
enum Field {
    // These are positions in a row of Data1's select * on Recepti, read by the field lambda in
    // msf_RowColChange and by showDrugInformation.
    fId = 0,
    fName = 1,
    fForm = 2,
    fBrPak = 3,
    fSignature = 4,
    fSifra = 7,
    fRp = 9,
    fIndication1 = 11,
    fIndication2 = 12,
    fBoja = 18,
};

// A whole number below 1e15 prints without decimals, so 2.0 gives "2". Anything else, such as 2.5,
// goes through fmt::text.
QString numberText(double n)
{
    return n == std::floor(n) && std::abs(n) < 1e15 ? QString::number(qint64(n)) : fmt::text(n);
}
}  // namespace

// The result is empty when Data2 is closed, has no current row, or has fewer than two fields.
// Otherwise it is field 1, the column DBGrid2 shows wide.
QString recept::packageFormText() const
{
    if (!Data2->isOpen() || !Data2->hasRow() || Data2->fieldCount() < 2) return {};
    return Data2->value(1).toString();
}

void recept::drugGridRowChanged()
{
    if (selecting_ || composing_) return;
    // A row already composed is not composed again: a count or signature changed by
    // hand stays while the same drug stays chosen.
    if (msf->row() == composedRow_) return;
    msf_RowColChange();
}

// composedForm_ is updated before anything else, so repeated signals for the same position do
// nothing. Nothing is composed while no drug row has been composed and the grid stands on its
// heading. A recomposition rewrites the drug's lines, including any counts or signatures changed
// by hand.
void recept::packageFormMoved()
{
    if (!Data2->isOpen()) return;
    const int pos = Data2->position();
    if (pos == composedForm_) return;
    composedForm_ = pos;
    if (composedRow_ < 0 && msf->row() < 1) return;
    msf_RowColChange();
}

// Row 0 is the heading, and column 1 holds the drug's ID. The Done guard clears composing_ on
// every exit, including a thrown db::Error. When the ID is not found, composedRow_ stays
// unchanged, so a later move to that row tries again.
void recept::msf_RowColChange()
{
    if (!drugGridReady || composing_) return;
    const int r = msf->row();
    if (r < 1 || !msf->hasLine(r) || msf->cols() < 2) return;
    composing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{composing_};

    const QString id = msf->textMatrix(r, 1);
    if (!Data1->findFirst(QStringLiteral("ID = ?"), {id.toLongLong()})) return;
    composedRow_ = r;
    composedForm_ = Data2->isOpen() ? Data2->position() : -1;
    // selecting_ keeps the row-change signal from setColSel from reaching drugGridRowChanged while
    // the selection widens to column 2.
    selecting_ = true;
    msf->setColSel(2);
    selecting_ = false;
    text5->hide();

    auto field = [this](int f) { return f < Data1->fieldCount() ? Data1->value(f).toString() : QString(); };
    Text1[0]->setText(field(fName) + u' ' + field(fForm));
    const QString brPak = field(fBrPak);
    // A count that reads as 0 becomes 1. When the count text differs from before, setting Text1[4]
    // runs rebuildQuantityLine through textChanged, and that writes Text1[1] again from the
    // number.
    double n = oldtext::val(brPak);
    if (n == 0) n = 1;
    Text1[1]->setText(packageFormText() + u' ' + latinWordsForText(brPak));
    Text1[2]->setText(QStringLiteral("S. ") + field(fSignature));
    Text1[4]->setText(numberText(n));

    // Each of fields 11 and 12 that holds text adds that number's indication, with a CRLF before
    // the second. An unknown number adds empty text.
    QString indications;
    if (!field(fIndication1).isEmpty()) indications = indicationTexts.value(int(oldtext::val(field(fIndication1))));
    if (!field(fIndication2).isEmpty())
        indications += QStringLiteral("\r\n") + indicationTexts.value(int(oldtext::val(field(fIndication2))));
    Text8->setPlainText(indications);
    if (!indications.isEmpty()) Text8->moveCursor(QTextCursor::End);
    Text1[3]->clear();

    // The list marker takes its colour from the drug's Rp and Boja fields, and chosenDrugList and
    // listMarkerColour read it back from there.
    Shape1->setFillColor(prescriptions::listMarkerColour(field(fRp), field(fBoja)));

    // The link starts hidden and shows with the first letter whose code equals the drug's field 7.
    // When no letter matches, it stays hidden.
    al4->hide();
    const QString sifra = field(fSifra);
    for (const AgencyLetter& l : agencyLetters)
        if (l.sifra == sifra) {
            al4->setToolTip(l.warning);
            al4->setTargetUrl(l.address);
            al4->show();
            break;
        }
}

void recept::rebuildQuantityLine()
{
    Text1[1]->setText(packageFormText() + u' ' + latinWords(oldtext::val(Text1[4]->text())));
}

// Index 0 is the "+" button and index 1 is "-". For example, "3" with "+" gives "4", and "1" with
// "-" gives 0, which becomes 1.
void recept::countButton(int index)
{
    double n = oldtext::val(Text1[4]->text()) + (index == 0 ? 1 : -1);
    if (n == 0) n = 1;
    Text1[4]->setText(numberText(n));
    rebuildQuantityLine();
}

// An empty field becomes "2", a value of 6 is left as it is, and any other value goes up by one:
// "5" gives "6".
void recept::repetitionsButton()
{
    const QString t = Text9->text();
    const double n = oldtext::val(t);
    if (n == 6) return;
    Text9->setText(t.isEmpty() ? QStringLiteral("2") : numberText(n + 1));
}

// selecting_ is set while the row, column and top row change, so the grids' row-change handlers
// neither compose nor reselect.
void recept::selectGridRow(ui::FlexGrid* grid, int r)
{
    selecting_ = true;
    grid->setRow(r);
    grid->setCol(0);
    grid->setColSel(2);
    grid->setTopRow(r);
    selecting_ = false;
}

// Composing is skipped when r is the row last composed, so hand edits on that drug stay.
void recept::takeDrugRow(int r)
{
    selectGridRow(msf, r);
    if (r != composedRow_) msf_RowColChange();
}

// On the generic-names tab the typed text searches that list instead. A drug search stands Data1
// on the first name beginning with the text, and column 2 of the grid is checked against the same
// pattern. The search always returns to tab 0 and stops the poll.
void recept::findDrug()
{
    if (SSTab1->currentIndex() == 3) {
        findGenericName();
        return;
    }
    const QString typed = Text2->text();
    if (isValidPattern(typed) && Data1->isOpen()) {
        // The grid shows the data control's rows in its order, so the first drug of
        // the grid whose name begins with the text is the row the find stands on:
        // a keystroke reads the names' index, not every line of the grid.
        const BeginsWith find = beginsWithCriterion(QStringLiteral("NazivLijeka"), typed);
        if (Data1->findFirst(find.criterion, find.params)) {
            const int found = drugLineOfFind(
                2, [&typed](const QString& name) { return beginsWithPattern(name, typed); });
            if (found > 0) takeDrugRow(found);
        }
    }
    SSTab1->setCurrentIndex(0);
    Timer2->setEnabled(false);
}

// Only text matching ?## is upper-cased. Setting it fires textChanged again, but the second pass
// finds it already upper-case and stops. The cursor goes back to the end because setText moves it.
void recept::diagnosisChanged()
{
    const QString t = Text4->text();
    if (!oldtext::like(t, u"?##")) return;
    const QString upper = t.toUpper();
    if (upper != t) {
        Text4->setText(upper);
        Text4->setCursorPosition(upper.size());
    }
}

// The drug's field 7 is looked up as Sifra_ATK in Lista to get a generic name, and then every
// Lista row of that name is listed. A row whose column 2 starts with R shows "(Rp)". It is red
// with the surcharge from column 14 when column 9 is "1", and navy with "Bez d." otherwise. Other
// rows stay black.
void recept::showDrugInformation()
{
    if (!Data1->isOpen() || !Data1->hasRow() || Data1->fieldCount() <= fSifra) return;
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) {
        ui::msg(QStringLiteral("Baza Lista.mdb nije pronađena u mapi programa."), {}, ui::Icon::Warning);
        return;
    }
    db::Database lista(QStringLiteral("Lista.mdb"));
    const auto first = lista.rows(
        QStringLiteral("SELECT Genericko_ime FROM Lista WHERE Sifra_ATK = ? ORDER BY rowid LIMIT 1"),
        {Data1->value(fSifra).toString()});
    if (first.empty()) {
        ui::msg(QStringLiteral("Lijek nije pronađen u Listi lijekova"));
        return;
    }
    const db::Value generic = first[0][0];
    const auto rows = lista.rows(QStringLiteral("SELECT * FROM Lista WHERE Genericko_ime = ? ORDER BY rowid"),
                                 {generic.toString()});
    text5->clearAll();
    text5->raise();
    text5->insertText(QStringLiteral("\r\n"));
    text5->setSelColor(QColor(0, 128, 0));
    text5->insertText(QStringLiteral("Generičko ime: ") + generic.toString() + QStringLiteral("\r\n"));
    const QColor red(255, 0, 0), navy(0, 0, 128), purple(128, 0, 128), plain(0, 0, 0);
    auto f = [](const std::vector<db::Value>& r, int i) { return i < int(r.size()) ? r[size_t(i)] : db::Value(); };
    for (const auto& r : rows) {
        const QString mark = f(r, 2).toString();
        const bool onList = mark.startsWith(u'R');
        QString surcharge;
        QColor colour = plain;
        if (onList && f(r, 9).toString() == u"1") {
            surcharge = QStringLiteral(" Dopl.= ") + fmt::text(f(r, 14).toDouble());
            colour = red;
        } else if (onList) {
            surcharge = QStringLiteral(" Bez d. ");
            colour = navy;
        }
        text5->setSelColor(colour);
        text5->insertText(f(r, 0).toString() + QStringLiteral(" - ") + f(r, 4).toString() + QStringLiteral(" - "));
        if (!f(r, 5).toString().isEmpty()) {
            text5->setSelColor(purple);
            text5->insertText(f(r, 5).toString());
        }
        if (onList) {
            text5->setSelColor(red);
            text5->insertText(QStringLiteral(" (Rp) "));
        }
        text5->setSelColor(colour);
        text5->insertText(QStringLiteral(" - C=") + fmt::number(f(r, 7).toDouble(), u"0.00") + QStringLiteral(" kn") +
                          surcharge + QStringLiteral("\r\n"));
    }
    text5->show();
    text5->raise();
}

// Only columns 1 and 2 of the chosen-drug grid become editable; every other column is locked.
void recept::allowNameChanges()
{
    DBGrid1->setAllowUpdate(true);
    for (int c = 0; c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnLocked(c, c != 1 && c != 2);
}

// Package forms can be edited and added, while column 0 stays locked.
void recept::allowPackageFormChanges()
{
    DBGrid2->setAllowUpdate(true);
    DBGrid2->setAllowAddNew(true);
    DBGrid2->setColumnLocked(0, true);
}

// The find's result is not checked: when it matched nothing, drugLineOfFind sees noMatch and reads
// the codes of column 8 line by line. Only a line that holds the code is taken.
bool recept::chooseDrugByCode(const QString& sifra)
{
    if (!Data1->isOpen()) return false;
    Data1->findFirst(QStringLiteral("Sifra = ?"), {sifra});
    const int r = drugLineOfFind(8, [&sifra](const QString& code) { return code == sifra; });
    if (r < 1) return false;
    takeDrugRow(r);
    return true;
}

int recept::drugLineOfFind(int col, const std::function<bool(const QString&)>& matches) const
{
    if (msf->cols() <= col) return -1;
    // The grid shows Data1's rows in its order, so a find that stood on a drug stood
    // on the line below its position: that line is checked first, and the lines are
    // read one by one only when it is not the drug looked for.
    if (Data1->isOpen() && Data1->hasRow() && !Data1->noMatch()) {
        const int r = Data1->position() + 1;
        if (r >= 1 && msf->hasLine(r) && matches(msf->textMatrix(r, col))) return r;
    }
    for (int r = 1; r < msf->rows(); ++r)
        if (matches(msf->textMatrix(r, col))) return r;
    return -1;
}

}  // namespace prescriptions
