#pragma once
// A grid bound to a data control. Its columns are the fields of the recordset, laid
// out by index: visible, width in twips, alignment, heading, locked. The grid's
// current row is the data control's current row; rows are read only as they come
// into view, so a grid over 200,000 visits opens at once. Cells can be edited where
// the grid allows updates and the column is not locked; the edit goes into the data
// control's current row and is written when the row changes.
//
// A column is never narrower than its heading or the values it shows (the first rows,
// the rows in view and the current one): a width set in twips is the least it gets.
// A column hidden, or set to width 0, stays as it is.
//
// A long list in an order of its own shows its first rows before it is counted;
// the grid learns its length as a lazily filled list does: when it is scrolled or
// walked to the last row known, or the data control moves past it.
//
// While the grid is hidden (hide(), not a window that is not shown) its model shows
// no rows and follows nothing, so that it costs no work per move and holds nothing
// per row.
#include "platform/ui/datacontrol.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace ui {

class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataGridModel(DataControl* data, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The rows not yet counted: all of them are counted and shown.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setHeading(int column, const QString& text);
    void setAlignment(int column, Qt::Alignment a);
    void setLocked(int column, bool locked);
    // A number pattern for the column's numbers on screen ("0.00" shows 12,50); the
    // cell's text for editing stays the plain number.
    void setFormat(int column, const QString& pattern);
    void setAllowUpdate(bool on) { allowUpdate_ = on; }
    bool allowUpdate() const { return allowUpdate_; }
    // A line under the rows where a new row is typed; it becomes a row of the
    // recordset when the line is left with something typed in it.
    void setAllowAddNew(bool on);
    bool allowAddNew() const { return allowAddNew_; }
    // The index of the new-row line, -1 when there is none.
    int newRowLine() const;
    QString cellText(int row, int column) const;
    // The texts the grid shows in the row's cells of those columns, the row read once.
    std::vector<QString> shownTexts(int row, const std::vector<int>& columns) const;
    // While a pass over the cells runs (one painting, one measuring) nothing changes
    // the rows, so the current row is read once for the pass instead of once a cell.
    void beginPass() const { ++passes_; }
    void endPass() const
    {
        if (--passes_ == 0) currentRead_ = false;
    }
    // A long list stood on far from its first rows (its last row, a row found in
    // the middle) is not counted to show it: the grid then holds a window of the rows
    // around the current one, known by their keys, and reads more on either side as
    // it is scrolled or walked there. Once the window reaches the first row its lines
    // are the rows' positions again.
    bool windowed() const { return windowed_; }
    bool reachesTop() const { return !windowed_ || atTop_; }
    bool reachesBottom() const { return !windowed_ || atBottom_; }
    // The line of the data control's current row (the new-row line while a new row
    // is typed); -1 with none. A row the grid does not show is shown: the rows up to
    // it when they are few, otherwise a window around it.
    int lineOfCurrent();
    // The key of a line of a windowed grid.
    db::Bookmark keyOfLine(int line) const { return wkeys_.at(size_t(line)); }
    // The line a position shows on; -1 when it is not known without counting.
    int lineOfPosition(int position) const;
    // The position of a line, when it is known without counting: every line of a
    // list shown whole; the lines of a window placed from the first row, from the
    // last row of a counted list, or around a row whose position is known.
    std::optional<int> positionOfLine(int line) const;
    // The current row's position when it is known without counting.
    std::optional<int> currentPosition() const;
    // The text a line shows in a column, unformatted (a cell's text for editing).
    QString lineText(int line, int column) const;
    // A windowed grid reads more rows before its first line: the lines added.
    int extendTop();
    // A hidden grid's model shows no rows and does not follow the data control.
    void setActive(bool on);
    bool active() const { return active_; }
    // Rows are being added to or removed from the view.
    bool reshaping() const { return reshaping_; }

signals:
    // The rows not yet counted were counted and shown.
    void rowsLearnt();

private:
    // The rows the view shows: those known without counting, unless a new row can
    // be typed under the last one.
    int shownRows() const;
    // A list shown before it is counted: when the window counts the rows itself right
    // after the refresh (a caption with the count), the grid shows them all once that
    // step is done.
    void catchUpLater();
    void reset();
    void centreOn(db::Bookmark key);
    int extendBottom();
    // More rows read after the last line (down) or before the first: the lines added.
    int extend(bool down);
    int lineOfKey(db::Bookmark key) const;
    // The position of a window's first line, when it is known without counting.
    std::optional<int> windowBase() const;
    // The values of a line (a window's line by its key).
    const std::vector<db::Value>& lineValues(int line) const;
    // The rows were read again: the view keeps its place; only a change in the
    // number of rows is announced as rows added or removed.
    void rowsReread();
    void rowWritten(int position);
    void fieldChanged(int field);
    const std::vector<db::Value>& row(int r) const;
    // The current row's values, with the edits not yet written: read by `read` once
    // per painting pass.
    const std::vector<db::Value>& currentValues(const std::function<std::vector<db::Value>()>& read) const;
    // The shown text of a cell of a row already read (not the new-row line).
    QString shownText(const std::vector<db::Value>& values, int r, int c) const;
    mutable std::vector<db::Value> current_;
    mutable int passes_ = 0;
    mutable bool currentRead_ = false;

    DataControl* data_;
    bool active_ = false;
    bool reshaping_ = false;
    int rows_ = 0;  // the rows and columns the view knows of
    int cols_ = 0;
    bool allowUpdate_ = false;
    bool allowAddNew_ = false;
    QHash<int, QString> headings_;
    QHash<int, Qt::Alignment> alignments_;
    QSet<int> locked_;
    QHash<int, QString> formats_;
    mutable QHash<int, std::vector<db::Value>> cache_;
    // ---- the window of rows known by their keys ----
    bool windowed_ = false;
    bool atTop_ = true, atBottom_ = true;
    std::vector<db::Bookmark> wkeys_;
    mutable QHash<db::Bookmark, int> lineOf_;
    mutable bool linesValid_ = false;
    mutable std::optional<int> base_;  // the position of the first line, once known
    mutable QHash<db::Bookmark, std::vector<db::Value>> keyCache_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    // Binds the grid to a data control (before or after its first refresh).
    void setDataControl(DataControl* data);
    DataControl* dataControl() const { return data_; }
    DataGridModel* gridModel() const { return model_; }

    // Columns by index (0-based, as the recordset's fields).
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const { return !isColumnHidden(column); }
    void setColumnWidthTwips(int column, int twips);
    // Every column back to its set width, widened to its heading and the values in
    // view once the change under way is complete (one measuring for a list that
    // shows another selection of rows).
    void restoreColumnWidths() { applyLayout(); }
    void setColumnAlignment(int column, Qt::Alignment a);
    void setColumnHeading(int column, const QString& text);
    void setColumnLocked(int column, bool locked);
    void setColumnFormat(int column, const QString& pattern);
    void setAllowUpdate(bool on);
    // A new row can be typed on a line under the last one (written when the line is left).
    void setAllowAddNew(bool on);
    int columnCount() const;

    // The current cell (row as the data control's position; -1 with none). The
    // position of a row found far down a long list, or of the last row of a list
    // never counted, is counted: a handler of the user's moves asks for what it
    // needs instead (currentText(), the signal's sameRow).
    int row() const;
    int col() const { return currentIndex().column(); }
    QString text(int row, int column) const { return model_ ? model_->cellText(row, column) : QString(); }
    // The text of the current cell (empty with none), as text(row(), col()) gives it.
    QString currentText() const;

    // What a user does, also for tests: click a cell, click a column heading,
    // double-click a cell.
    void clickCell(int row, int column);
    void clickHeading(int column);
    void doubleClickCell(int row, int column);

signals:
    void gridClicked();
    void headClicked(int column);
    // The user moved the current cell. lastRow is the row before as a position
    // where the grid knows it without counting, -1 where it does not (a window of
    // rows around a row found far down a long list, or around the last row of a
    // list never counted); where it knows it, lastRow == row() exactly when the row
    // stayed. sameRow tells in every case, without any position, whether the cell
    // stayed in its row. lastCol is the column before.
    void rowColChanged(int lastRow, int lastCol, bool sameRow);
    void gridDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void activate();
    void followDataControl();
    // The grid's new current line is another row than the data control's (a list
    // shown whole).
    bool leavesRow(const QModelIndex& current, const QModelIndex& previous) const;
    // Reads the rows before a windowed grid's first line, the lines in view staying put.
    void extendTopInPlace();
    void applyLayout();
    // Widens the column (every column: -1) to its heading and the values in view.
    void widenToText(int column = -1);
    // The grid lines of the part of the view repainted.
    void drawGridLines(const QRegion& region);

    DataControl* data_ = nullptr;
    DataGridModel* model_ = nullptr;
    bool following_ = false;
    QHash<int, bool> visible_;
    QHash<int, int> widthTwips_;
    QHash<int, QString> headings_;
    QHash<int, Qt::Alignment> alignments_;
    QHash<int, bool> locked_;
    QHash<int, QString> formats_;
    bool allowUpdate_ = false;
    bool allowAddNew_ = false;
    // The width of each text measured in the grid's font, and of each heading, kept
    // from one measuring to the next: flags, codes, dates and places repeat from row
    // to row and list to list, and the headings stay.
    struct Measured {
        QHash<QString, int> advances;
        QHash<QString, int> headings;
        QFont font, headingFont;
    };
    Measured measured_;
};

}  // namespace ui
