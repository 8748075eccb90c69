#pragma once
// The action links of the main window: choosing the patient by card, the
// patient's general data, chart, prescriptions, specialist e-referral and
// co-payment, the visit's counters of prescriptions and referrals, and the links
// that run a menu item of the window.
//
// A link that opens another window finds it by name; while no window of that name
// exists (and no menu item, for the links that run one) the link stays hidden.
#include <QObject>
#include <QString>

class QBoxLayout;
class QLineEdit;

namespace ui {
class LinkLabel;
class Window;
}  // namespace ui

namespace reception {

class prijem;

class PrijemLinks : public QObject {
    Q_OBJECT
public:
    PrijemLinks(prijem& w, QBoxLayout* top);

    // F1, F4 and F12 press their links; false for other keys.
    bool key(int key);

    // The windows the openers look for.
    static constexpr const char* prescriptionWindow = "recept";
    static constexpr const char* chartWindow = "karton";
    static constexpr const char* referralWindow = "skzuputn";
    static constexpr const char* copaymentWindow = "sudjelpac";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ui::LinkLabel* link(int n, const QString& caption, QWidget* parent);
    // Hides the links whose window or menu item does not exist.
    void showAvailable();
    void raiseCounter(int k);
    void cardReader();
    void generalData();
    void prescriptions();
    void chart();
    void specialistReferral();
    void copayment();
    void runMenuItem(const char* item);

    prijem& w_;
};

}  // namespace reception
