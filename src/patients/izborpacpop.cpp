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
#include <QVBoxLayout>

namespace patients {

PELKO_REGISTER_WINDOW(izborpacpop);

namespace {

constexpr int listColumns = 4;

void databaseFailure(const db::Error& e)
{
    ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
}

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
    resize(1200, 600);
}

void izborpacpop::onLoad() { Data1->setDatabaseName(QStringLiteral("Pelko.mdb")); }

void izborpacpop::onActivate()
{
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
        List1->setCurrentRow(0);
        return true;
    }
    return false;
}

void izborpacpop::back()
{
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
    const int height = List1->fontMetrics().height() + 4;
    List1->setGridSize(QSize(std::max(40, (List1->viewport()->width() - 2) / listColumns), height));
}

void izborpacpop::search(const QString& text)
{
    if (text.isEmpty()) return;
    try {
        const Criterion c = namePrefixCriterion(text);
        if (!cacheSized_) {
            // A birth-date search reads every register row; with the register held in
            // this connection's cache, each further keystroke reads it from memory.
            Data1->database().exec(QStringLiteral("PRAGMA cache_size = -32768"));
            cacheSized_ = true;
        }
        result_ = c;
        fillList(c, text.at(0).isDigit());
    } catch (const db::Error& e) {
        databaseFailure(e);
    }
}

void izborpacpop::fillList(const Criterion& c, bool byBirthDate)
{
    // The lines are read in one pass over the result rather than row by row through
    // the cursor, so that a keystroke stays quick with thousands of matches. Each
    // line carries its patient's id, which also leads back to ids of seven digits.
    // A birth date is tested on every row: the rows are read in their stored order and
    // the few found are sorted, rather than every row being fetched in surname order
    // through the surname index.
    const QString from = byBirthDate ? QStringLiteral("Popis NOT INDEXED") : QStringLiteral("Popis");
    const auto rows =
        Data1->database().rows(orderedSelect("ID, Prezime, Ime, " + shownBirthDateSql(), c, from), c.params);
    List1->setUpdatesEnabled(false);
    List1->hide();
    List1->clear();
    for (const auto& r : rows) {
        const qint64 id = r.at(0).toInt();
        auto* item = new QListWidgetItem(chooserLine(r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), id));
        item->setData(Qt::UserRole, id);
        List1->addItem(item);
    }
    List1->show();
    List1->setUpdatesEnabled(true);
    layoutColumns();
}

void izborpacpop::choose(qint64 patientId)
{
    try {
        if (!visitText(QStringLiteral("Label2(0)")).isEmpty()) startNewVisit();
        Text1->clear();
        // The result is positioned on the patient: the search's rows are run again
        // for that one id only.
        bool found = false;
        if (result_) {
            Criterion one{"(" + result_->sql + ") AND ID = ?", result_->params};
            one.params.push_back(db::Value(patientId));
            Data1->setRecordSource(orderedSelect(QStringLiteral("*"), one), one.params);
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
    const RowField row = [this](const QString& column) { return Data1->value(column); };
    const QDate today = pclock::today();
    setVisitText(QStringLiteral("Label2(0)"), row(QStringLiteral("Prezime")).toString());
    setVisitText(QStringLiteral("Label2(1)"), row(QStringLiteral("Ime")).toString());
    setVisitText(QStringLiteral("Text8(0)"), QString());
    setVisitText(QStringLiteral("Text8(1)"), QString());
    const VisitInsurance insurance = visitInsurance(row, today);
    if (!insurance.exemption.isEmpty()) setVisitText(QStringLiteral("Text8(0)"), insurance.exemption);
    if (!insurance.supplementary.isEmpty()) setVisitText(QStringLiteral("Text8(1)"), insurance.supplementary);
    const QDate born = row(QStringLiteral("DatRodj")).toDate();
    if (born.isValid()) setVisitText(QStringLiteral("Label2(2)"), fmt::shortDate(born));
    for (const QString& m : missingDataMessages(row)) ui::msg(m);
    setVisitText(QStringLiteral("Label2(3)"), row(QStringLiteral("ID")).toString());
    setVisitText(QStringLiteral("Text4(0)"), fmt::visitDate(today));
    setVisitText(QStringLiteral("Text4(1)"), pclock::now().time().toString(QStringLiteral("HH:mm:ss")));
    const int warning = warningCode(row);

    if (ui::Window* main = mainWindow()) {
        main->showWindow();
        if (QWidget* diagnosis = ui::find<QWidget>(main, QStringLiteral("Text6"))) diagnosis->setFocus();
    }
    hideWindow();
    if (warning) ui::msg(warningMessage(warning));

    reloadVisitPatient();
    core::queuePatientInfoQuery();
    refreshVisitSlotNames();
}

}  // namespace patients
