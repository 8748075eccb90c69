/*
 * A folder's *.mdb files are listed in File1, the chosen file's tables and views in List1, and the
 * chosen table or view in the editable grid DBGrid1 through Data1. onActivate resets the folder to
 * the program folder and lists its files. A file click opens the file with db::Database only to
 * collect names into List1 and views_. A table click or a header click builds a SELECT in sourceOf
 * and hands it to showSource, which points Data1 at the file and the query. file_, table_ and
 * views_ carry the choice between these steps. Label2 shows the counts and Label1 the current
 * cell's text.
 */
#include "startup/pregbaz.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace startup {

pregbaz::pregbaz() : ui::Window(QStringLiteral("pregbaz"))
{
    setWindowTitle(QStringLiteral("Pregled i servis baza"));
    resize(1000, 640);
    auto* grid = new QGridLayout(this);
    // Putting the menu bar on the grid layout keeps it above every widget of the window.
    grid->setMenuBar(menuBar());
    File1 = ui::make<QListWidget>(this, QStringLiteral("File1"));
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    File1->setMaximumWidth(220);
    List1->setMaximumWidth(220);
    grid->addWidget(File1, 0, 0);
    grid->addWidget(List1, 1, 0);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(DBGrid1, 0, 1, 2, 1);
    grid->addWidget(Label1, 2, 1);
    grid->setColumnStretch(1, 1);

    DBGrid1->setDataControl(Data1);
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setAllowAddNew(true);

    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("promdir"), QStringLiteral("Promjeni direktorij")),
            &QAction::triggered, this, &pregbaz::changeFolder);
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &pregbaz::back);

    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { chooseFile(i->text()); });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { chooseTable(i->text()); });
    connect(DBGrid1, &ui::DataGrid::headClicked, this, &pregbaz::sortByColumn);
    connect(DBGrid1, &ui::DataGrid::rowColChanged, this, &pregbaz::showCurrentCell);
    // A row typed on the grid's new-row line counts once it is written.
    connect(Data1, &ui::DataControl::rowsChanged, this, &pregbaz::showCount);
}

void pregbaz::onActivate()
{
    // Every show starts from the program folder again.
    folder_ = QDir::currentPath();
    listFiles();
}

// Consumes Delete (returns true) only when the grid has focus and its current row is selected
// whole. Otherwise it returns false, so Delete still works inside a cell editor or elsewhere.
bool pregbaz::onKeyPreview(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Delete || focusWidget() != DBGrid1) return false;
    QItemSelectionModel* sel = DBGrid1->selectionModel();
    if (!sel || !sel->isRowSelected(DBGrid1->currentIndex().row(), {})) return false;
    deleteSelectedRow();
    return true;
}

void pregbaz::deleteSelectedRow()
{
    // Nothing to delete without an open source or a current row.
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    try {
        // A false result leaves the counts and the cell label as they were.
        if (!Data1->deleteCurrent()) return;
        showCount();
        showCurrentCell();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Redak nije izbrisan.\n\n") + e.message(), {}, ui::Icon::Warning);
    }
}

void pregbaz::listFiles()
{
    File1->clear();
    const QDir dir(folder_);
    // The program's databases keep their old extension whatever case it was given.
    File1->addItems(dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::CaseSensitive | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase));
}

void pregbaz::changeFolder()
{
    // An empty or blank input cancels. A relative path is taken from the current folder, so typing
    // "Baze" lists the Baze folder below it. A folder that does not exist leaves the listed one
    // unchanged.
    const QString typed = ui::inputBox(QStringLiteral("Upišite novi direktorij")).trimmed();
    if (typed.isEmpty()) return;
    const QString folder = QDir(QDir::currentPath()).absoluteFilePath(QDir::fromNativeSeparators(typed));
    if (!QFileInfo(folder).isDir()) {
        ui::msg(QStringLiteral("Direktorij %1 ne postoji.").arg(typed));
        return;
    }
    folder_ = folder;
    listFiles();
    // The old file's table names no longer belong to the listed folder.
    List1->clear();
}

void pregbaz::chooseFile(const QString& fileName)
{
    const QString path = QDir(folder_).filePath(fileName);
    List1->clear();
    // Cleared before the open, so a file that fails to open leaves neither old table names nor old
    // view names.
    views_.clear();
    try {
        db::Database d(path);
        QStringList names;
        // The engine's own tables stay hidden: the old engine's "MS" tables and
        // SQLite's internal ones.
        for (const QString& t : d.tables())
            if (!t.startsWith(QLatin1String("MS")) && !t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                names << t;
        // Views follow the tables in List1, in the order they were created. views_ keeps them
        // apart so sourceOf can tell a view from a table.
        for (const auto& row : d.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid")))
            views_ << row[0].toString();
        List1->addItems(names + views_);
        file_ = fileName;
    } catch (const db::Error& e) {
        // With file_ empty, chooseTable ignores clicks until a file opens.
        file_.clear();
        ui::msg(QStringLiteral("Datoteka %1 nije baza podataka ili je oštećena.\n\n%2").arg(fileName, e.message()),
                {}, ui::Icon::Warning);
    }
}

QString pregbaz::sourceOf(const QString& name, const QString& orderBy) const
{
    // For example, name Lijekovi with orderBy Cijena gives "SELECT * FROM" the quoted Lijekovi,
    // then " ORDER BY" the quoted Cijena. Every name goes through db::quoteName.
    const QString order = orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + db::quoteName(orderBy);
    // A view is read as a query (its rows cannot be written back); a table stays
    // editable, also when sorted.
    if (views_.contains(name))
        return QStringLiteral("SELECT ") + db::quoteName(name) + QStringLiteral(".* FROM ") + db::quoteName(name) + order;
    return QStringLiteral("SELECT * FROM ") + db::quoteName(name) + order;
}

void pregbaz::chooseTable(const QString& name)
{
    if (file_.isEmpty()) return;
    table_ = name;
    showSource(sourceOf(name));
}

void pregbaz::sortByColumn(int column)
{
    // A header click outside the source's fields, or before any table is shown, changes nothing.
    if (table_.isEmpty() || !Data1->isOpen() || column < 0 || column >= Data1->fieldCount()) return;
    showSource(sourceOf(table_, Data1->fieldName(column)));
}

void pregbaz::showSource(const QString& source)
{
    try {
        // The file and the query are set again on every call, because both choosing and sorting
        // come through here.
        Data1->setDatabaseName(QDir(folder_).filePath(file_));
        Data1->setRecordSource(source);
        if (!Data1->refresh()) return;
        // Moving to the last row when there is one.
        if (Data1->hasRow()) Data1->moveLast();
        showCount();
        showCurrentCell();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Tablica ili upit %1 ne može se prikazati.\n\n%2").arg(table_, e.message()), {},
                ui::Icon::Warning);
    }
}

void pregbaz::showCount()
{
    Label2->setText(QString::number(Data1->rowCount()) + QStringLiteral("  /  ") +
                    QString::number(Data1->fieldCount() - 1));
}

void pregbaz::back()
{
    // If the current row cannot be written, the window stays open, so the edits are not lost.
    if (Data1->isOpen() && !Data1->updateRecord()) return;
    ui::Window::back();
}

void pregbaz::showCurrentCell()
{
    Label1->setText(DBGrid1->currentText());
}

}  // namespace startup
