#pragma once
// The record of what one patient was prescribed and referred to: the consumption
// log's ordinary and magistral prescriptions and the referral log, in three views
// of one grid. A line opens the prescriptions window or the magistral window
// prefilled with its drug and diagnosis, and can be struck from the record. The
// patient's id comes in the hidden Label1; the window goes back to the chart.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace prescriptions {

class potrpup : public ui::Window {
    Q_OBJECT
public:
    enum class View { Prescriptions, Magistral, Referrals };

    potrpup();

    void showView(View v);
    View view() const { return view_; }
    // The caption of the grid, which names the view.
    QString gridCaption() const;
    // A double-click on a line.
    void openLine();
    // brisizev: strikes the current line from its log.
    void deleteLine();
    void back() override;

    // The selection of a view for a patient id (tests and the benchmark).
    static QString viewSql(View v);

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void layoutView();
    qint64 patientId() const;
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* Label1 = nullptr;  // hidden: the patient's id
    View view_ = View::Prescriptions;
};

}  // namespace prescriptions
