#pragma once
// The patient's general data: one row of the register Popis, shown and edited
// through controls bound to the row. Its data control Data1 is also the program's
// shared cursor on the register: other windows position it on a patient
// (findFirst "ID = ?") and read the patient's fields through it, also while the
// window is hidden; a move always writes this window's pending edits first.
//
// An opener positions Data1, sets the opener code (chooserReturnCode) and shows
// the window over itself. Leaving (menu "Povratak", Esc, the close button) checks
// and normalises the typed data, saves the row, shows the opener named by the
// code, refreshes the main window's current visit when it shows the same patient,
// and hides the window.
#include "platform/ui/datacontrol.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>

namespace patients {

class popis : public ui::Window {
    Q_OBJECT
public:
    popis();
    ~popis() override;

    // The shared cursor on the register.
    ui::DataControl* Data1() const { return data1_; }

    // Positions the shared cursor on a patient. A patient that another workstation
    // added since the cursor was opened is found too (the cursor is run again).
    bool findPatient(qint64 patientId);

    // The opening protocol in one call: positions Data1 on the patient, sets the
    // opener code and shows the window over the opener. False when no row has the id
    // (the window is then shown on the row it stood on).
    static bool openOn(qint64 patientId, quint8 openerCode);

    // The leave procedure (menu "Povratak", Esc, the close button).
    void back() override;

    // The card reader's menu items.
    void readHealthCard();
    void readSupplementaryCard();

    // The options: the page for the paper chart, the customer for the
    // fiscalisation program, the online check of the supplementary card.
    void printGeneralDataPage();
    void exportToFiscalProgram();
    void checkSupplementaryCardOnline();

    // The register column a control of this window is bound to, and back.
    static QString columnOf(const QString& controlName);
    QWidget* boxOf(const QString& column) const;
    QString boxText(const QString& column) const;
    void setBoxText(const QString& column, const QString& text);

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    // Building (popis_form.cpp).
    void buildForm();
    void buildMenus();
    void bindFields();
    QLineEdit* lineBox(int index);

    // Behaviour (popis.cpp).
    void showOpener();
    void refreshCurrentVisit();
    void openEhicStatement();
    bool filterTextKey(int index, QKeyEvent* e);
    void bindShortDate(QLineEdit* box, const QString& column);
    void limitLength(QPlainTextEdit* box, int maxLength);

    ui::DataControl* data1_ = nullptr;
    std::map<int, QWidget*> text1_;     // Text1(i): line edits, the notes multi-line
    std::map<int, QCheckBox*> check1_;  // Check1(i)
    QCheckBox* check2_ = nullptr;       // Check2(0)
    QLineEdit* text2_ = nullptr;        // chosen general-medicine doctor
    QLineEdit* text3_ = nullptr;        // chosen dental doctor
    QLineEdit* text25_ = nullptr;       // date of the last policy check
    QLineEdit* text4_[2] = {};          // telephones for e-booking
    QComboBox* combo1_ = nullptr;       // supplementary insurer
    ui::LinkLabel* al1_ = nullptr;
    QAction* ucpod_[2] = {};
    QAction* povr_ = nullptr;
    QMenu* options_ = nullptr;
    bool showingDate_ = false;
};

}  // namespace patients
