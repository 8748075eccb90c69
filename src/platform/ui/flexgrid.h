#pragma once
// An unbound grid: rows and columns of texts, each cell with its own fore and back
// colour. Rows and columns are counted as the windows count them, the fixed rows
// and columns included (row 0 is the heading row when there is one fixed row).
// It can also show a data control's rows as a snapshot: fixed row 0 with the field
// names, fixed column 0 empty, field k in column k + 1, data rows from row 1. Such a
// grid reads its lines a page at a time when they are first shown or asked for, so a
// list of many thousand lines costs, at its opening, the lines on the screen.
#include "platform/ui/datacontrol.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QTableView>
#include <functional>

namespace ui {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    struct Cell {
        QString text;
        QColor fore, back;  // invalid: the grid's own colours
    };
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    // A paged list whose length was not known at its load learns it here.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && bool(length_); }
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void resize(int rows, int cols);
    void setFixed(int rows, int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    Cell& cell(int r, int c);
    const Cell* cellAt(int r, int c) const;
    void changed(int r0, int c0, int r1, int c1);
    // Replaces everything at once (a snapshot of a data control).
    void load(std::vector<std::vector<Cell>> cells, int cols);
    // Replaces everything by a heading row and rows - 1 lines that read(first, count)
    // fills through line() when one of them is first needed, a page at a time. With
    // length, rows are only the lines known so far: length() gives the whole
    // list's rows when something needs them (fetchMore).
    using PageReader = std::function<void(int first, int count)>;
    void loadPaged(std::vector<Cell> heading, int rows, int cols, PageReader read, std::function<int()> length = {});
    // The cells of line r as they are being read (no page is read for it).
    std::vector<Cell>& line(int r);
    // The lines read so far, as ranges [first, first + count) of rows.
    std::vector<std::pair<int, int>> readRanges() const;
    void setColumnAlignment(int c, Qt::Alignment a) { alignments_[c] = a; }

    // A page is a fifth of the rows a query read in pages copies at its open, so the
    // lines measured for the columns' widths never ask for the rest of the query.
    static constexpr int pageRows = db::Recordset::firstRows / 5;
    static_assert(db::Recordset::firstRows % pageRows == 0);

private:
    // Reads the page of row r unless it was read.
    void ensureRead(int r) const;
    int rows_ = 0, cols_ = 0;
    int fixedRows_ = 1, fixedCols_ = 1;
    std::vector<std::vector<Cell>> cells_;  // created on first write of a row
    // Paged: rows 1 .. pagedRows_ - 1 are read in pages of pageRows lines.
    PageReader read_;
    std::function<int()> length_;  // set while the list's length is not known
    int pagedRows_ = 0;
    mutable std::vector<bool> pageRead_;
    QHash<int, Qt::Alignment> alignments_;
};

// A column is never narrower than the texts of its cells (a width set in twips is the
// least it gets); a column set to width 0 stays hidden.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    void setRows(int rows);
    // All the rows: a long list shown from a data control learns its length here
    // when it was not known at its load.
    int rows() const;
    // Whether row r exists; the length is learnt only for a row past the lines known.
    bool hasLine(int r) const { return r >= 0 && (r < model_->rowCount() || r < rows()); }
    void setCols(int cols);
    int cols() const { return model_->columnCount(); }
    void setFixedRows(int n);
    void setFixedCols(int n);
    int fixedRows() const { return model_->fixedRows(); }
    int fixedCols() const { return model_->fixedCols(); }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    void setCellForeColor(int row, int col, const QColor& c);
    void setCellBackColor(int row, int col, const QColor& c);
    QColor cellForeColor(int row, int col) const;
    QColor cellBackColor(int row, int col) const;
    // The colours of every cell from (row, col) to (rowSel, colSel), as the old
    // grid's fill style "repeat" paints a selection.
    void fillColors(int row, int col, int rowSel, int colSel, const QColor& fore, const QColor& back);

    void setColWidthTwips(int col, int twips);
    // A number pattern for the numbers of a column shown from a data control ("#,##0.00"
    // shows 21,50); the column's fixed heading stays the field's name.
    void setColFormat(int col, const QString& pattern);
    void setColAlignment(int col, Qt::Alignment a);

    // The current cell and the selection's other corner.
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setRow(int r);
    void setCol(int c);
    void setRowSel(int r);
    void setColSel(int c);
    int topRow() const;
    void setTopRow(int r);

    // Shows the rows of a data control, read again whenever it is refreshed.
    void setDataControl(DataControl* data);
    void reloadFromData();
    // The colours of a line from its cells (index = column): fore and back for its
    // cells from column 1 on, an invalid colour leaving the cells' own. Applied to
    // the lines read so far and to every line when it is read.
    using LineColours = std::function<void(const std::vector<FlexGridModel::Cell>& line, QColor& fore, QColor& back)>;
    void setLineColours(LineColours colours);

    void clickCell(int row, int col);
    void doubleClickCell(int row, int col);

signals:
    void gridClicked();
    void rowColChanged();
    void gridDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // A key that may reach the end of a list whose length is not known yet learns it
    // first, so that Ctrl+End, Page Down and Down go on to its true end.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void moveTo(int r, int c);
    void showSelection();
    void widenToText(int col, const QString& text);
    void widenToCells(int col);
    QSet<int> zeroWidth_;
    // The widest text of a column's first lines, by column, until its texts change.
    static constexpr int measuredRows = 500;
    QHash<int, int> cellsWidth_;
    QHash<int, QString> formats_;
    QString shownValue(const db::Value& v, int field) const;
    void readLines(int first, int count);
    void colourLine(int r);
    LineColours colours_;

    FlexGridModel* model_;
    DataControl* data_ = nullptr;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool moving_ = false;
};

}  // namespace ui
