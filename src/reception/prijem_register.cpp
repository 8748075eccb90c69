// Moving through the visit register: new visits on the stock of empty rows, the
// previous and next visit, jumps of twenty rows, the surname finder, deletion and
// the grid of visits.
#include "platform/ui/dialogs.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

namespace reception {

void prijem::novpos_Click()
{
    const qint64 before = currentBr();
    try {
        // Another workstation can take the free row between the look-up and the
        // reading of the row: the window stands only on a row that was still free
        // when it was read, so that a new visit is never typed over someone's visit.
        for (int attempt = 0; attempt < maxRowAttempts; ++attempt) {
            const std::optional<qint64> free = freeVisitRow();
            if (!free || !goToVisit(*free)) break;
            if (rowFree_) break;
        }
        if (!rowFree_) throw db::Error(0, QStringLiteral("Nije pronađen slobodan red za novu posjetu."));
    } catch (const db::Error& e) {
        // The window goes back to the visit it showed, or to no visit at all, never
        // to some other visit ready to be typed over.
        if (before == 0 || currentBr() != before) {
            Data1->cancelChanges();
            if (before == 0 || !goToVisit(before)) standOnNoVisit();
        }
        Label1_21->hide();
        QString reason;
        if (e.code() == 13) reason = QStringLiteral("Na disku nema dovoljno slobodnog mjesta.");
        else if (e.isBusy()) reason = QStringLiteral("Baza podataka je predugo zauzeta na drugom računalu.");
        else if (e.code() == 0) reason = e.message();
        QString text = QStringLiteral("Nova posjeta nije otvorena.");
        if (!reason.isEmpty()) text += "\n" + reason;
        if (e.code() != 0) text += QStringLiteral("\n\nTehnički opis: ") + e.message();
        ui::msg(text, {}, ui::Icon::Warning);
    }
    Text3->clear();
    upisznacdtp();
}

void prijem::standOnNoVisit()
{
    Data1->moveLast();
    Data1->moveNext();
}

void prijem::allocateVisitRows()
{
    if (!isVisible()) show();
    Label1_21->show();
    Label1_21->repaint();
    try {
        reception::allocateVisitRows(Data1->database());
    } catch (...) {
        Label1_21->hide();
        throw;
    }
    Label1_21->hide();
}

std::optional<qint64> prijem::freeVisitRow()
{
    db::StatementCache& statements = Data1->statements();
    if (std::optional<qint64> free = firstFreeVisit(statements)) return free;
    allocateVisitRows();
    return firstFreeVisit(statements);
}

bool prijem::goToVisit(qint64 br)
{
    // A row that another workstation appended after the register was read.
    if (!Data1->recordset().hasBookmark(br) && !Data1->refresh()) return false;
    return Data1->setBookmark(br);
}

void prijem::previousVisit()
{
    Text3->clear();
    if (!Data1->hasRow()) {
        Data1->moveLast();
    } else {
        if (currentBr() == 1) return;
        if (Data1->hasPrevious()) Data1->movePrevious();
    }
    Text3->setFocus();
    upisznacdtp();
}

void prijem::nextVisit()
{
    Text3->clear();
    if (!Data1->hasRow() || !Data1->hasNext()) {
        // Past the last row: the stock of empty rows is replenished.
        allocateVisitRows();
        novpos_Click();
        return;
    }
    Data1->moveNext();
    Text3->setFocus();
    upisznacdtp();
}

void prijem::jumpBack()
{
    if (currentBr() < 22) Data1->moveFirst();
    else Data1->move(-20);
    upisznacdtp();
}

void prijem::jumpForward()
{
    if (!Data1->isOpen() || Data1->recordset().isEmpty()) return;
    const qint64 br = currentBr();
    const qint64 lastBr = Data1->lastRowValue(0).toInt();
    if (lastBr > br + 20 && Data1->hasRow()) Data1->move(20);
    else Data1->moveLast();
    upisznacdtp();
}

void prijem::surnameChanged()
{
    const QString typed = Text7->text();
    if (typed.isEmpty()) {
        novpos_Click();
        return;
    }
    const std::optional<qint64> found = findVisitBySurname(Data1->statements(), typed);
    if (!found || !goToVisit(*found)) novpos_Click();
    upisznacdtp();
}

void prijem::surnameEnter()
{
    const QString typed = Text7->text();
    if (typed.isEmpty()) {
        novpos_Click();
        return;
    }
    db::StatementCache& d = Data1->statements();
    std::optional<qint64> found = findVisitBySurname(d, typed, currentBr());
    // After the oldest match the walk continues from the newest.
    if (!found) found = findVisitBySurname(d, typed);
    if (!found || !goToVisit(*found)) novpos_Click();
    upisznacdtp();
}

void prijem::deleteVisit()
{
    if (!Data1->hasRow()) return;
    const QString closedText =
        QStringLiteral("Ne možete brisati posjetu jer je posjeta već zaključena i podaci su poslani na Cezih!");
    if (Check2->isChecked()) {
        ui::msg(closedText);
        return;
    }
    if (!ui::confirm(QStringLiteral("Želite li izbrisati posjetu broj ") + Label1_15->text(),
                     QStringLiteral("Potvrda brisanja posjete")))
        return;
    // The whole row goes back to an empty row, counters and the private flag
    // included, so that the next visit that takes it starts clean; Br stays.
    Data1->cancelChanges();
    const bool blanked = blankVisitRow(Data1->database(), currentBr());
    Data1->reloadRow();
    Text3->clear();
    upisznacdtp();
    // Another workstation closed the visit in the meantime.
    if (!blanked) ui::msg(closedText);
}

void prijem::toggleVisitGrid()
{
    if (DBGrid1->isVisible()) {
        DBGrid1->hide();
        return;
    }
    DBGrid1->show();
    if (QWidget* dg = ui::find<QWidget>(this, QStringLiteral("DBGrid2"))) dg->hide();
}

void prijem::hideGrids()
{
    DBGrid1->hide();
    if (QWidget* dg = ui::find<QWidget>(this, QStringLiteral("DBGrid2"))) dg->hide();
}

}  // namespace reception
