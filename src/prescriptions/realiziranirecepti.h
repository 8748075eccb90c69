#pragma once
// The current patient's e-prescriptions as they went to the network: one line per
// drug line, and for the selected prescription whether it was sent and answered
// and, once accepted, what pharmacies dispensed on it. The status is read again
// every 5 seconds while the window is shown. From here the doctor cancels an
// accepted prescription that no pharmacy has dispensed, within 10 days of its
// prescribing day. Opened from the prescriptions window, which it goes back to;
// its close button goes back and unloads it.
#include "platform/ui/window.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace db {
class Database;
}

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
class Timer;
}  // namespace ui

namespace prescriptions {

class realiziranirecepti : public ui::Window {
    Q_OBJECT
public:
    realiziranirecepti();
    ~realiziranirecepti() override;

    // The status of the list's current prescription: the labels, and the dispensing
    // grid with its fields when the network accepted it.
    void showPrescriptionStatus();
    // The cancellation of the current prescription (menu "Storniranje recepta").
    void cancelPrescription();
    // The back action: the poll stops and the prescriptions window shows.
    void back() override;

    ui::DataControl* list() const { return Data1; }
    ui::DataControl* dispensings() const { return Data2; }

    static const QColor red, blue, green;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool onCloseRequest() override;

private:
    void buildForm();
    void buildList();
    void layoutList();
    void layoutDispensings();
    void showDispensings(const QString& prescription);
    void openCancelledList();
    void setStatus(int label, const QString& text, const QColor& colour);
    // Runs f; a database error is told once until the next activation.
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    std::array<QLabel*, 4> Label1{};
    ui::LinkLabel* al1 = nullptr;
    ui::Timer* Timer1 = nullptr;
    QString shownDispensings_;  // the prescription whose dispensings Data2 holds
    bool errorTold_ = false;
};

// The patient's e-prescriptions with a cancellation requested or confirmed: the day
// of prescribing, the drug and the state. Opened from the dispensed e-prescriptions,
// which it goes back to.
class storniranirecepti : public ui::Window {
    Q_OBJECT
public:
    storniranirecepti();
    ~storniranirecepti() override;
    void back() override;
    ui::DataControl* list() const { return Data1; }

protected:
    void onActivate() override;

private:
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

// Makes both windows known by name.
void installDispensedPrescriptions();

}  // namespace prescriptions
