#pragma once
// The policy status of one insured person: the window asks the insurer, through the
// companion program, for the patient information (insured-person number, chosen
// doctors) and the status of the person's policies, polls and shows the answers,
// counts down to an automatic return, and on leaving writes what has arrived into
// the patient's register row. Its opener hands over the MBO and the patient's
// names (handOver) and shows it; it always returns to the main window.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Timer;
}

namespace insurance {

class statpol : public ui::Window {
    Q_OBJECT
public:
    statpol();

    // What an opener puts into the window before showing it.
    void handOver(const QString& mbo, const QString& surname, const QString& firstName, const QString& birthDate);

    // The user's and the timers' actions.
    void requestPatientInformation();  // Command1
    void requestPolicyStatus();        // Command2
    void pollPatientInformation();     // Timer1
    void pollPolicyStatus();           // Timer2
    void countDown();                  // Timer3
    void leave();
    void clearInfoLabels();
    void clearPolicyLabels();

    qint64 infoRequestId() const { return infoRequestId_; }
    qint64 policyRequestId() const { return policyRequestId_; }

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool onCloseRequest() override;
    void back() override { leave(); }

private:
    void buildForm();
    void dateBoxChanged(int i);
    // Writes the answers that have arrived into the register row of the MBO.
    void writeRegister();

    ui::ControlArray<QLabel> Label1, Label2, Label3;
    QComboBox* Combo1 = nullptr;
    ui::ControlArray<QLineEdit> Text1;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    ui::Timer* Timer1 = nullptr;
    ui::Timer* Timer2 = nullptr;
    ui::Timer* Timer3 = nullptr;

    qint64 infoRequestId_ = 0;
    qint64 policyRequestId_ = 0;
    // Whether an answer (or the insurer's "not found") to the current requests has
    // been read: only those facts go into the register.
    bool infoAnswered_ = false;
    bool policyAnswered_ = false;
};

// Makes the window known by its name to the openers.
void installPolicyStatus();

}  // namespace insurance
