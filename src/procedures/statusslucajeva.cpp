/*
 * Lists the case behind each procedure line of the main window's visit and has the user set each
 * case's status before the visit closes. Activation resets the rows, refuses a visit whose first
 * slot is empty, opens a case for every filled slot and reads back the newest matching case from
 * Slucajevi into the first free row. closeVisit checks the chosen statuses, writes them in one
 * transaction, then returns to the main window and has it close the visit; back and the refusal
 * clear the main record's CezihKrajPregleda field instead.
 */
#include "procedures/statusslucajeva.h"

#include "core/cases/cases.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "procedures/slucaj.h"
#include "reception/prijem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace procedures {

namespace {

// These are the only statuses closeVisit accepts; clearRows puts them back into every combo,
// dropping any other text a case brought in.
const QStringList fiveStatuses = {
    QStringLiteral("1 - U obradi"),
    QStringLiteral("2 - Utvrđen akutni slučaj"),
    QStringLiteral("3 - Utvrđen kronični i aktivni slučaj"),
    QStringLiteral("4 - Utvrđen kronični slučaj u remisiji"),
    QStringLiteral("5 - Utvrđen i riješen slučaj"),
};

reception::prijem* mainWindow() { return ui::window<reception::prijem>(); }

void clearClosedMark()
{
    reception::prijem* main = mainWindow();
    // Nothing is written when the main data is not open or has no current row.
    if (main->data()->isOpen() && main->data()->hasRow())
        main->data()->setValue(QStringLiteral("CezihKrajPregleda"), false);
}

void showDatabaseError(const db::Error& e)
{
    ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
}

}  // namespace

statusslucajeva::statusslucajeva() : ui::Window(QStringLiteral("statusslucajeva"))
{
    setWindowTitle(QStringLiteral("Status slučajeva"));
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    root->addLayout(grid);
    const char* heads[] = {"  Datum", "  Identifikator slučaja", "Dg.", "Zub", "  Status slučajeva"};
    // Headings go in columns 1 to 5 of grid row 0; column 0 holds the row numbers, and case row i
    // sits in grid row i + 1.
    for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), this), 0, c + 1);
    Label1 = ui::ControlArray<QLabel>(this, QStringLiteral("Label1"), 0, rows - 1);
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, rows - 1);
    Text2 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text2"), 0, rows - 1);
    Text3 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text3"), 0, rows - 1);
    Text4 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text4"), 0, rows - 1);
    Combo1 = ui::ControlArray<QComboBox>(this, QStringLiteral("Combo1"), 0, rows - 1);
    for (int i = 0; i < rows; ++i) {
        Label1[i]->setText(QString::number(i + 1));
        Text1[i]->setMaximumWidth(90);
        Text2[i]->setMinimumWidth(260);
        Text3[i]->setMaximumWidth(70);
        Text4[i]->setMaximumWidth(40);
        // The rows name the cases whose statuses are stored: they are read, not typed.
        for (QLineEdit* cell : {Text1[i], Text2[i], Text3[i], Text4[i]}) cell->setReadOnly(true);
        // A status comes only from the list or from the case.
        Combo1[i]->setEditable(false);
        Combo1[i]->setMinimumWidth(280);
        grid->addWidget(Label1[i], i + 1, 0);
        grid->addWidget(Text1[i], i + 1, 1);
        grid->addWidget(Text2[i], i + 1, 2);
        grid->addWidget(Text3[i], i + 1, 3);
        grid->addWidget(Text4[i], i + 1, 4);
        grid->addWidget(Combo1[i], i + 1, 5);
    }
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("ZAKLJUČI POSJETU"));
    root->addWidget(Command1);
    QAction* leave = menuBar()->addAction(QStringLiteral("    Odustani    "));
    leave->setObjectName(QStringLiteral("odust"));
    connect(leave, &QAction::triggered, this, &statusslucajeva::back);
    connect(Command1, &QPushButton::clicked, this, &statusslucajeva::closeVisit);
}

void statusslucajeva::clearRows()
{
    for (int i = 0; i < rows; ++i) {
        for (QLineEdit* cell : {Text1[i], Text2[i], Text3[i], Text4[i]}) cell->clear();
        Combo1[i]->clear();
        Combo1[i]->addItems(fiveStatuses);
        // Index -1 leaves no status chosen and currentText empty; closeVisit does not write such a
        // row, and its check stops there.
        Combo1[i]->setCurrentIndex(-1);
    }
}

void statusslucajeva::onActivate()
{
    clearRows();
    reception::prijem* main = mainWindow();
    // Slot 0 alone decides whether the visit has any procedure line; with it empty the window goes
    // straight back.
    if (main->slotCode(0).isEmpty()) {
        ui::msg(QStringLiteral("Molim označite bar jedan postupak u posjeti!"));
        clearClosedMark();
        returnToMain();
        return;
    }
    try {
        listCases();
    } catch (const db::Error& e) {
        showDatabaseError(e);
    }
}

void statusslucajeva::listCases()
{
    reception::prijem* main = mainWindow();
    // Cases are opened for every filled slot before any of them is read back, with an empty tooth
    // passed as a null value.
    for (int k = 0; k < 16; ++k) {
        if (main->slotCode(k).isEmpty()) continue;
        const QString tooth = main->slotTooth(k);
        core::openCaseForVisit(main->slotDiagnosis(k), QString(), tooth.isEmpty() ? db::Value() : db::Value(tooth));
    }
    const qint64 patient = qint64(oldtext::val(main->data()->value(QStringLiteral("ID")).toString()));
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int k = 0; k < 16; ++k) {
        if (main->slotCode(k).isEmpty()) continue;
        const QString tooth = main->slotTooth(k);
        QString sql = QStringLiteral("SELECT Datum, IdentifikatorSlucaja, OsnDg, Zub, StatusSlucaja FROM Slucajevi "
                                     "WHERE IDPac = ? AND OsnDg = ? AND ");
        db::Params params{patient, main->slotDiagnosis(k)};
        // An empty tooth is matched with IS NULL, since = against a null never matches in SQL.
        if (tooth.isEmpty()) {
            sql += QStringLiteral("Zub IS NULL");
        } else {
            sql += QStringLiteral("Zub = ?");
            params.push_back(tooth);
        }
        const auto found = pelko.rows(sql + QStringLiteral(" ORDER BY ID DESC LIMIT 1"), params);
        if (found.empty()) continue;
        const auto& c = found.front();
        const QString id = c[1].toString();
        // Rows fill in order, so the scan meets every used row before the first free one. An
        // identifier already listed stops it; otherwise the case takes the first free row. With
        // all 23 rows used by other cases, it is not shown.
        for (int i = 0; i < rows; ++i) {
            if (Text2[i]->text() == id) break;
            if (!Text2[i]->text().isEmpty()) continue;
            const QDate day = c[0].toDate();
            Text1[i]->setText(day.isValid() ? fmt::visitDate(day) : c[0].toString());
            Text2[i]->setText(id);
            Text3[i]->setText(c[2].toString());
            Text4[i]->setText(c[3].toString());
            const QString status = c[4].toString();
            // A stored status outside the five is added as an item so the row shows it; an empty
            // status finds no item and leaves index -1.
            if (!status.isEmpty() && Combo1[i]->findText(status) < 0) Combo1[i]->addItem(status);
            Combo1[i]->setCurrentIndex(Combo1[i]->findText(status));
            break;
        }
    }
}

void statusslucajeva::closeVisit()
{
    // The check stops at the first row without a status; a status outside the five blocks the
    // close until one from the list is picked.
    for (int i = 0; i < rows; ++i) {
        const QString status = Combo1[i]->currentText();
        if (status.isEmpty()) break;
        if (!fiveStatuses.contains(status)) {
            ui::msg(QStringLiteral("Neispravan status kod ") + QString::number(i + 1) +
                    QStringLiteral(". slučaja!\nMolim ispravite - izaberite jednu od ponuđenih 5 mogućnosti "
                                   "(izaberite klikom na strelicu desno od polja)!"));
            return;
        }
    }
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        db::Transaction tx(pelko);
        // Each row with an identifier and a status updates only the highest-ID row of that
        // identifier; the loop ends at the first free row.
        for (int i = 0; i < rows && !Text2[i]->text().isEmpty(); ++i)
            if (!Combo1[i]->currentText().isEmpty())
                    pelko.exec(QStringLiteral("UPDATE Slucajevi SET StatusSlucaja = ? WHERE ID = "
                                          "(SELECT max(ID) FROM Slucajevi WHERE IdentifikatorSlucaja = ?)"),
                           {Combo1[i]->currentText(), Text2[i]->text()});
        tx.commit();
    } catch (const db::Error& e) {
        // On a database error the message is shown, the window stays open and the visit is not
        // closed.
        showDatabaseError(e);
        return;
    }
    // The main window is shown again before it closes the visit.
    returnToMain();
    mainWindow()->krajposjetenakonslucajeva();
}

void statusslucajeva::back()
{
    clearClosedMark();
    returnToMain();
}

void statusslucajeva::returnToMain()
{
    mainWindow()->showWindow();
    hideWindow();
}

void installCaseWindows()
{
    ui::registerWindow<slucaj>(QStringLiteral("slucaj"));
    ui::registerWindow<statusslucajeva>(QStringLiteral("statusslucajeva"));
}

}  // namespace procedures
