/*
 * Shows one patient's visits in a grid. loadVisits binds the patient's id and the shared id into
 * the query from patientVisitsQuery and refreshes Data1. Then sir1 lays out the columns and makes
 * the last visit current. Escape and the Povratak menu item both run back, which returns to the
 * main window.
 */
#include "patients/posjetepac.h"

#include "patients/mainvisit.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace patients {

PELKO_REGISTER_WINDOW(posjetepac);

QString patientVisitsQuery()
{
    // Visit dates are "dd.mm.yy". The visits run in time order, so that the last row
    // is the latest visit: by the year (two digits placed in their century), the
    // month, the day and the time of day; year() places the two digits in their century.
    const QString parts =
        QStringLiteral("SELECT right(Datum, 2) AS God, mid(Datum, 4, 2) AS Mj, left(Datum, 2) AS Dan, * FROM Pelko ");
    // Both halves select the same columns. UNION ALL keeps every row of both, so a patient id
    // equal to the shared id lists each shared visit twice.
    return QStringLiteral("SELECT * FROM (") + parts + QStringLiteral("WHERE ID = ? UNION ALL ") + parts +
           QStringLiteral("WHERE ID = ?) ORDER BY year(Datum), "
                          "Mj, Dan, Vrijeme");
}

posjetepac::posjetepac() : ui::Window(QStringLiteral("posjetepac"))
{
    setWindowTitle(QStringLiteral("Posjete pacijenta"));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    auto* root = new QVBoxLayout(this);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    // The "×" columns are narrower than a heading would make them.
    DBGrid1->horizontalHeader()->setMinimumSectionSize(1);
    root->addWidget(DBGrid1);
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, &posjetepac::back);
    resize(1100, 600);
}

void posjetepac::sir1()
{
    // Columns 0 to 2 are the God, Mj and Dan that the query puts first; Pelko's own columns start
    // at 3.
    for (int c : {6, 7, 8, 9, 0, 1, 2, 3, 75}) DBGrid1->setColumnVisible(c, false);
    const std::pair<int, int> widths[] = {{4, 750}, {5, 750}, {10, 550}, {11, 350}, {12, 400}, {13, 600}, {14, 550}};
    for (const auto& [c, w] : widths) DBGrid1->setColumnWidthTwips(c, w);
    for (int c = 11; c <= 14; ++c) DBGrid1->setColumnAlignment(c, Qt::AlignCenter);
    // Thirty pairs, from 15/16 to 73/74, each a value column and its narrow × column: p from 15 to
    // 33 is headed Konz, 35 to 53 Prot, and 55 to 73 Prev.
    for (int p = 15; p <= 73; p += 2) {
        DBGrid1->setColumnWidthTwips(p, 550);
        DBGrid1->setColumnWidthTwips(p + 1, 200);
        DBGrid1->setColumnAlignment(p, Qt::AlignCenter);
        DBGrid1->setColumnAlignment(p + 1, Qt::AlignCenter);
        DBGrid1->setColumnHeading(p, p < 34 ? QStringLiteral("Konz") : p < 54 ? QStringLiteral("Prot")
                                                                               : QStringLiteral("Prev"));
        DBGrid1->setColumnHeading(p + 1, QStringLiteral("×"));
    }
    // With no rows or a closed control there is no row to make current.
    if (Data1->isOpen() && Data1->rowCount() > 0) Data1->moveLast();
}

void posjetepac::loadVisits(const QString& patientId, const QString& caption)
{
    try {
        Data1->setRecordSource(patientVisitsQuery(), {patientId, sharedVisitsId});
        Data1->refresh();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
    sir1();
    setWindowTitle(caption);
}

bool posjetepac::onKeyPreview(QKeyEvent* e)
{
    // Only Escape is consumed; returning false passes every other key on.
    if (e->key() != Qt::Key_Escape) return false;
    back();
    return true;
}

void posjetepac::back()
{
    if (ui::Window* main = mainWindow()) main->showWindow();
    hideWindow();
}

}  // namespace patients
