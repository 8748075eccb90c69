/*
 * The window where a patient is picked from the register by typing a surname or a birth date. Each
 * keystroke replaces the ChooserSearch and shows its first page. Further pages are read when
 * scrolling or moving the current line brings the end of the list near. A click takes the line's
 * patient id and reloads that row through the data control, under the search's criterion plus the
 * id. It then fills the main visit window's boxes from the row and returns there.
 */
#include "patients/izborpacpop.h"

#include "core/companion/requests.h"
#include "patients/choice.h"
#include "patients/mainvisit.h"
#include "patients/register.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace patients {

PELKO_REGISTER_WINDOW(izborpacpop);

namespace {

// layoutColumns divides the viewport's width by this to size each column.
constexpr int listColumns = 4;
// Lines read at a time: more than the list shows at once.
constexpr int linesPerRead = chooserPageLines;

void databaseFailure(const db::Error& e)
{
    ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
}

// The order is the chooser's own: surname, name, then birth date.
QString orderedSelect(const QString& columns, const Criterion& c, const QString& from = QStringLiteral("Popis"))
{
    return "SELECT " + columns + " FROM " + from + " WHERE " + c.sql + " ORDER BY Prezime, Ime, DatRodj";
}

}  // namespace

izborpacpop::izborpacpop() : ui::Window(QStringLiteral("izborpacpop"))
{
    setWindowTitle(QStringLiteral("Izbor pacijenta iz Popisa"));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));

    auto* root = new QVBoxLayout(this);
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("PRONAĐI PREZIME ILI DATUM ROĐENJA"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setMaximumWidth(320);
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    // Lines flow down the first column, then on into the next, four columns wide.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setUniformItemSizes(true);
    List1->setTextElideMode(Qt::ElideRight);
    root->addWidget(Label1);
    root->addWidget(Text1);
    root->addWidget(List1, 1);

    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, &izborpacpop::back);
    connect(Text1, &QLineEdit::textChanged, this, &izborpacpop::search);
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toLongLong()); });
    // The list fills as it is scrolled (the lines flow sideways) or moved through.
    connect(List1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillMore(); });
    connect(List1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillMore(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { fillMore(); });
    resize(1200, 600);
}

void izborpacpop::onLoad() { Data1->setDatabaseName(QStringLiteral("Pelko.mdb")); }

void izborpacpop::onActivate()
{
    // Clearing fires textChanged, but search ignores empty text, so the old list stays until
    // something is typed.
    Text1->clear();
    Text1->setFocus();
}

bool izborpacpop::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    // From the search box the arrows go on into the found lines, the first one
    // current; there the arrows move and Enter chooses, as a click does.
    if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && focusWidget() == Text1 && List1->count() > 0) {
        List1->setFocus(Qt::OtherFocusReason);
        // Making row 0 current fires currentRowChanged, which runs fillMore; it reads more only
        // when near the end.
        List1->setCurrentRow(0);
        return true;
    }
    return false;
}

void izborpacpop::back()
{
    // mainWindow may give none; this window hides either way.
    if (ui::Window* main = mainWindow()) main->showWindow();
    hideWindow();
}

void izborpacpop::resizeEvent(QResizeEvent* e)
{
    ui::Window::resizeEvent(e);
    layoutColumns();
}

void izborpacpop::layoutColumns()
{
    // Example: a 1000-pixel viewport gives columns of (1000 - 2) / 4 = 249 pixels, each line one
    // font height plus 4 pixels tall.
    const int height = List1->fontMetrics().height() + 4;
    List1->setGridSize(QSize(std::max(40, (List1->viewport()->width() - 2) / listColumns), height));
}

void izborpacpop::search(const QString& text)
{
    // An empty box keeps the previous list and result_; ChooserSearch needs non-empty text.
    if (text.isEmpty()) return;
    try {
        // result_ keeps the criterion so that choose can later read the chosen row under the same
        // condition.
        result_ = namePrefixCriterion(text);
        fillList(text);
    } catch (const db::Error& e) {
        databaseFailure(e);
    }
}

void izborpacpop::fillList(const QString& text)
{
    // Only the first lines are read; the rest follow as the list is scrolled. Each
    // line carries its patient's id, which also leads back to ids of seven digits.
    lines_.reset();
    // Because lines_ was reset before clearing, scroll signals fired by clear reach fillMore with
    // no search and return at once. The list stays hidden, with updates off, until the first page
    // is in.
    List1->setUpdatesEnabled(false);
    List1->hide();
    List1->clear();
    lines_ = std::make_unique<ChooserSearch>(Data1->database(), text);
    fillMore();
    List1->show();
    List1->setUpdatesEnabled(true);
    // The column width depends on the viewport, so the grid is set again once the list is shown
    // with its lines.
    layoutColumns();
}

bool izborpacpop::nearEnd() const
{
    // An empty list always counts as near its end, so the first page is read.
    if (List1->count() == 0) return true;
    // With 256 lines per read, a current row within the last 128 triggers a read. Example: with
    // 256 lines, row 128 does.
    if (List1->currentRow() >= List1->count() - linesPerRead / 2) return true;
    for (const QScrollBar* bar : {List1->horizontalScrollBar(), List1->verticalScrollBar()})
        if (bar->maximum() > 0 && bar->value() >= bar->maximum() - bar->pageStep()) return true;
    return false;
}

void izborpacpop::fillMore()
{
    // filling_ turns away re-entry: adding items can move the scroll bars, and their signals call
    // back here.
    if (filling_ || !lines_ || lines_->atEnd()) return;
    // The first call after fillList always passes, since the list is then empty.
    if (List1->count() > 0 && !nearEnd()) return;
    filling_ = true;
    std::vector<ChooserLine> lines;
    try {
        lines = lines_->next(linesPerRead);
    } catch (const db::Error& e) {
        // After a database error the search is dropped, so scrolling reads nothing more until new
        // text is typed.
        lines_.reset();
        filling_ = false;
        return databaseFailure(e);
    }
    // Only List1's own signals are blocked; the scroll bars still signal, and filling_ turns those
    // calls away.
    const QSignalBlocker quiet(List1);
    for (const ChooserLine& l : lines) {
        auto* item = new QListWidgetItem(chooserLine(l.surname, l.name, l.birth, l.id));
        item->setData(Qt::UserRole, l.id);
        List1->addItem(item);
    }
    filling_ = false;
}

void izborpacpop::choose(qint64 patientId)
{
    try {
        if (!visitText(QStringLiteral("Label2(0)")).isEmpty()) startNewVisit();
        // This fires search with empty text, which does nothing, so result_ still holds the
        // criterion used below.
        Text1->clear();
        // The result is positioned on the patient: the search's rows are run again
        // for that one id only.
        bool found = false;
        if (result_) {
            // The criterion is parenthesised so that an OR inside it cannot bypass the ID test.
            // The id binds after the criterion's own parameters.
            Criterion one{"(" + result_->sql + ") AND ID = ?", result_->params};
            one.params.push_back(db::Value(patientId));
            Data1->setRecordSource(orderedSelect(QStringLiteral("*"), one), one.params);
            // found is true only when the refresh succeeds and the data control lands on that id.
            found = Data1->refresh() && Data1->findFirst(QStringLiteral("ID = ?"), {db::Value(patientId)});
        }
        if (!found) {
            ui::msg(QStringLiteral("Ne možete upisati pacijenta - neispravna šifra pacijenta (nazovite autora)!"));
            return;
        }
        chooseFound();
    } catch (const db::Error& e) {
        databaseFailure(e);
    }
}

void izborpacpop::chooseFound()
{
    // Each lookup reads the data control's current row, which findFirst left on the chosen
    // patient.
    const RowField row = [this](const QString& column) { return Data1->value(column); };
    const QDate today = pclock::today();
    setVisitText(QStringLiteral("Label2(0)"), row(QStringLiteral("Prezime")).toString());
    setVisitText(QStringLiteral("Label2(1)"), row(QStringLiteral("Ime")).toString());
    // Both insurance boxes are emptied first, so a previous patient's code or card number never
    // stays when the new patient has none.
    setVisitText(QStringLiteral("Text8(0)"), QString());
    setVisitText(QStringLiteral("Text8(1)"), QString());
    const VisitInsurance insurance = visitInsurance(row, today);
    if (!insurance.exemption.isEmpty()) setVisitText(QStringLiteral("Text8(0)"), insurance.exemption);
    if (!insurance.supplementary.isEmpty()) setVisitText(QStringLiteral("Text8(1)"), insurance.supplementary);
    const QDate born = row(QStringLiteral("DatRodj")).toDate();
    if (born.isValid()) setVisitText(QStringLiteral("Label2(2)"), fmt::shortDate(born));
    // Each missing item gets its own message box, before the switch to the main window.
    for (const QString& m : missingDataMessages(row)) ui::msg(m);
    setVisitText(QStringLiteral("Label2(3)"), row(QStringLiteral("ID")).toString());
    setVisitText(QStringLiteral("Text4(0)"), fmt::visitDate(today));
    setVisitText(QStringLiteral("Text4(1)"), pclock::now().time().toString(QStringLiteral("HH:mm:ss")));
    // The warning is worked out here but shown only after this window hides.
    const int warning = warningCode(row);

    if (ui::Window* main = mainWindow()) {
        main->showWindow();
        if (QWidget* diagnosis = ui::find<QWidget>(main, QStringLiteral("Text6"))) diagnosis->setFocus();
    }
    hideWindow();
    if (warning) ui::msg(warningMessage(warning));

    // These run only after every visit box holds the new patient.
    reloadVisitPatient();
    core::queuePatientInfoQuery();
    refreshVisitSlotNames();
}

}  // namespace patients
