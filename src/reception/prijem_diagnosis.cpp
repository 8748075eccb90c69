// The diagnosis box of the main window and its pick list of dental ICD-10 codes.
#include "reception/diagnosis.h"
#include "reception/prijem.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>

namespace reception {

namespace {
// Leaving the box corrects the code; a double click empties it.
class DiagnosisBoxFilter : public QObject {
public:
    // The filter is a child of the box, so it is deleted with the box.
    explicit DiagnosisBoxFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Events of any other object pass through untouched.
        if (watched != box_) return false;
        if (e->type() == QEvent::FocusOut) {
            // Another window or a menu taking the focus is not leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const QString corrected = diagnosisOnLeaving(box_->text());
                // Only a changed code is written back, and writing it also fires textChanged and
                // the while-typing correction.
                if (corrected != box_->text()) box_->setText(corrected);
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            box_->clear();
            // Returning true consumes the double click, so the box's own double-click handling
            // does not run.
            return true;
        }
        return false;
    }

private:
    QLineEdit* box_;
};
}  // namespace

void prijem::buildDiagnosisEntry(QGridLayout* visitPanel, int row, int column, QBoxLayout* middle)
{
    QWidget* parent = Text6->parentWidget();
    al2_21 = ui::make<ui::LinkLabel>(parent, QStringLiteral("al2(21)"), QStringLiteral("Dg."));
    al2_21->setToolTip(QStringLiteral("Kliknite za prikaz i izbor dg."));
    visitPanel->addWidget(al2_21, row, column);

    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data2->setDatabaseName(QStringLiteral("Lista.mdb"));
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    DBGrid2->hide();
    middle->addWidget(DBGrid2, 2);

    // Writing the corrected text fires this slot again. The repetition stops once
    // diagnosisWhileTyping returns its input unchanged, and the cursor is put after the last
    // character.
    connect(Text6, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString typed = diagnosisWhileTyping(text);
        if (typed == text) return;
        Text6->setText(typed);
        Text6->setCursorPosition(int(typed.size()));
    });
    Text6->installEventFilter(new DiagnosisBoxFilter(Text6));
    // The label toggles the list: hidden becomes shown, shown becomes hidden.
    connect(al2_21, &ui::LinkLabel::clicked, this, [this] { DBGrid2->setVisible(DBGrid2->isHidden()); });
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, [this] { takeDiagnosisFromList(); });
}

void prijem::openDiagnosisList()
{
    // Data2 gets its record source here. Only after this call does the grid show rows.
    Data2->setRecordSource(QString::fromLatin1(diagnosisListSource));
    Data2->refresh();
    DBGrid2->setDataControl(Data2);
    // Widths are in twips for the first four columns. A column that the source does not have is
    // skipped.
    const std::pair<int, int> widths[] = {{0, 600}, {1, 2800}, {2, 1500}, {3, 1500}};
    for (const auto& [c, w] : widths)
        if (c < DBGrid2->columnCount()) DBGrid2->setColumnWidthTwips(c, w);
}

void prijem::takeDiagnosisFromList()
{
    // Does nothing without an open list and a current row. Column 0 holds the code, and setting it
    // runs the box's typing correction.
    if (!Data2->isOpen() || !Data2->hasRow()) return;
    Text6->setText(Data2->value(0).toString());
    DBGrid2->hide();
}

}  // namespace reception
