#pragma once
// The e-referral window: the doctor composes a specialist e-referral for the current
// patient here (activity, institution, diagnosis, requested procedures, specialists,
// kind and degree of need, prioritisation criteria). The entries stay while the
// window is hidden and are cleared only when it is shown for another patient.
#include "platform/db/value.h"
#include "platform/ui/window.h"

#include <QComboBox>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
class RichTextView;
class Timer;
}  // namespace ui

namespace referrals {

// A combo box of the window: typed characters are discarded (the value comes from
// the list only), and opening its list is announced first.
class ReferralCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ReferralCombo(QWidget* parent = nullptr);
    void showPopup() override;

signals:
    void droppingDown();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class skzuputn : public ui::Window {
    Q_OBJECT
public:
    static constexpr int slotCount = 27;
    // The pages of SSTab1.
    enum Page { ProceduresPage = 0, TemplatesPage, InstitutionsPage, ActivitiesPage, MessagesPage, DoctorsPage };

    skzuputn();

    // Empties the entries of the previous patient.
    void clearReferralForm();
    // Writes the description of the code in Text1(4) from the ICD-10 list into Text1(5);
    // a code without a description leaves it as it is.
    void fillDiagnosisText();
    // Logs the composed referral in Uputnice: one row per patient, day, activity and
    // diagnosis among the rows that e-referrals wrote, rewritten by each later send or
    // print of the day. Database errors go to the caller.
    void logReferralEntry();
    // "Pošalji na Cezih": checks the form and the patient, stopping at the first fault
    // with a message, then writes the e-referral for the companion, its visit links,
    // the log entry and the visit's procedure, and turns to the sent messages.
    void sendReferral();
    // Rebuilds the list of today's sent e-referrals on the page "Pregled poruka".
    void refreshSentReferrals();
    // The code list of the chosen degree of need; empty until a kind is chosen.
    const QString& degreeOfNeedCodeList() const { return degreeOfNeedCodeList_; }

    // The user's actions, as the controls run them.
    void pickActivity();
    void pickInstitution();
    void pickProcedure();
    void saveTemplate();
    void loadTemplate();
    void back() override;

    void layoutInstitutionGrid();
    void layoutActivityGrid();
    void layoutProcedureGrid();
    void layoutDtpGrid();
    void layoutTemplateGrid();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void buildMenus();
    QWidget* buildProceduresPage();
    QWidget* buildTemplatesPage();
    QWidget* buildDoctorsPage();
    QWidget* buildMessagesPage();
    // The poll of the sent e-referrals runs only while their page is shown.
    void pollSentReferrals(int page);

    // Shows a page; its list is reloaded also when it was shown already.
    void showPage(int page);
    void pageChanged(int page);
    void loadProcedures();
    void loadDtpCodes();
    void resortProcedures(int column);
    void searchChanged(const QString& text);
    void diagnosisChanged(const QString& text);
    void doctorSearchChanged(const QString& text);
    void takeDoctor(int box);
    void clearSlots();
    void serviceKindChosen();
    void degreeListOpening();
    void criterionChosen();
    void openInstructions();
    // Runs a list query; a database failure is told to the user (Lista.mdb once per run).
    bool requery(ui::DataControl* data, const QString& source, const db::Params& params = {});
    void listaProblem(const QString& technical);

    QString visitDiagnosis() const;
    bool referralChecksPass(db::Value& tooth);
    void writeReferral(const db::Value& tooth);

    QTabWidget* SSTab1 = nullptr;
    ui::DataControl* Data1 = nullptr;  // institutions, Lista.mdb
    ui::DataControl* Data2 = nullptr;  // activities
    ui::DataControl* Data3 = nullptr;  // templates
    ui::DataControl* Data6 = nullptr;  // procedures or DTP codes
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid6 = nullptr;
    QLineEdit* Text1[10] = {};
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text10 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label1_12 = nullptr;
    QLabel* Label2[slotCount] = {};
    QLabel* Label3[slotCount] = {};
    QLabel* Label4[4] = {};
    ReferralCombo* Combo1_3 = nullptr;
    ReferralCombo* Combo2 = nullptr;
    ReferralCombo* Combo3[2] = {};
    ReferralCombo* Combo4 = nullptr;
    QRadioButton* Option1[3] = {};  // Option1(3) to Option1(5)
    QPushButton* Command1 = nullptr;
    ui::RichTextView* rt1 = nullptr;
    ui::Timer* Timer2 = nullptr;

    QString degreeOfNeedCodeList_;
    bool dtpListShown_ = false;  // the procedure list shows SKZDTP, not PostupciSKZ
    bool listaWarned_ = false;
};

// How a patient is named to the network: by a valid MBO, or else by the foreign
// insurance document (kind from patientData slot 30, number from slot 29). The
// send writes this identifier; every look-up of the patient's e-referrals uses it.
struct ReferralPatientIdentifier {
    QString kind;    // "MBOsiguraneOsobe", "BrojBolesnickogListaINO", "BrojPutovnice", "BrojEuropskeKarteZO"
    QString number;  // the MBO or the document number
    bool hasMbo = false;  // nine digits in slot 5 (the check digit is tested by the send)
};
ReferralPatientIdentifier referralPatientIdentifier();

// Lets the main window open the e-referral window by its name.
void installReferralWindows();

}  // namespace referrals
