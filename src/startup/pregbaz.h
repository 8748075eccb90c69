#pragma once
// The database viewer: any table or view of any database file of a folder, shown
// in an editable grid, for looking into the practice's files and repairing them
// by hand. The folder is the program folder at every show, or the one typed under
// "Promjeni direktorij" after that.
#include "platform/ui/window.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace startup {

class pregbaz : public ui::Window {
    Q_OBJECT
public:
    pregbaz();

    const QString& folder() const { return folder_; }
    // The file list's click and the table list's click, as the user makes them.
    void chooseFile(const QString& fileName);
    void chooseTable(const QString& name);
    void sortByColumn(int column);
    void changeFolder();

    // A row selected whole in the grid (by its row header) is deleted with the
    // Delete key, as the old grid did; the change goes straight into the file.
    void deleteSelectedRow();

    // Going back leaves the grid's row: its edits, or the new row typed, are written first.
    void back() override;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void listFiles();
    void showSource(const QString& source);
    void showCurrentCell();
    void showCount();
    QString sourceOf(const QString& name, const QString& orderBy = {}) const;

    QListWidget* File1 = nullptr;
    QListWidget* List1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QString folder_;
    QString file_;
    QString table_;
    QStringList views_;
};

}  // namespace startup
