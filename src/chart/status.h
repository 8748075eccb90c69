#pragma once
// The graphic dental status of one patient: an initial and a current chart of the
// 32 permanent teeth, edited with 18 tools and kept in one row of table Status.
//
// The chart window opens it over itself with showFor(); the window loads the
// patient's stored row then, and whenever it is shown again after it was hidden.
// Coming back to it from the chart window underneath keeps the unsaved edits.
#include "chart/toothstate.h"
#include "platform/ui/window.h"

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace ui {
class DataControl;
}

namespace chart {

// One chart of the window, painted from the model; a click on a surface or on a
// tooth drawing reaches the window as a position and a surface.
class ChartView : public QWidget {
    Q_OBJECT
public:
    ChartView(QWidget* parent, const StatusModel& model, int chartIndex);

    int chartIndex() const { return chart_; }
    // Where a surface (0 centre .. 4 left) or the drawing of tooth slot i lies in
    // this widget's coordinates.
    QPoint surfacePos(int toothSlot, int surface) const;
    QPoint drawingPos(int toothSlot) const;
    // The widget rectangle of a design rectangle, and back.
    QRectF toWidget(const QRectF& design) const;
    QPointF toDesign(QPointF widgetPoint) const;

signals:
    void toothClicked(int position, int surface);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    double scale() const;
    QPointF origin() const;

    const StatusModel& model_;
    int chart_;
};

class status : public ui::Window {
    Q_OBJECT
public:
    status();

    // The chart window's opening: the caption "Status pacijenta: " + surname + " " +
    // first name, the patient id into Label2, then the window is shown and loads the
    // patient's row.
    void showFor(const QString& surname, const QString& firstName, const QString& patientId);

    const StatusModel& model() const { return model_; }
    ChartView* chartView(int chartIndex) const { return views_.at(size_t(chartIndex)); }
    // The chosen tool: the lowest k whose frame shows; -1 when none does.
    int chosenTool() const;
    // The tooltip of a position's centre surface.
    QString centreToolTip(int position) const;

    // The user's actions, as the buttons and menus run them.
    void chooseTool(int k);
    void clickTooth(int position, int surface);
    void copyInitialToCurrent();
    void save();
    void cancel();
    void askSaveOnLeave();
    // Esc and the close button ask whether to save.
    void back() override { askSaveOnLeave(); }

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void load();
    void repaintCharts();

    StatusModel model_;
    std::array<ChartView*, 2> views_{};
    std::array<QToolButton*, toolCount> Command1{};
    std::array<QFrame*, toolCount> Shape1{};
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::DataControl* Data1 = nullptr;
    bool needLoad_ = true;
    std::optional<QString> loadedFor_;
};

}  // namespace chart
