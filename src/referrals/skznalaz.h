#pragma once
// The findings window: what came back for the current patient's e-referrals. Its
// pages show the e-referrals with their state and procedures (and cancel the chosen
// one), the specialists' findings with their diagnoses as the companion received
// them, the patient's finding files, and every finding file of the practice. It
// writes nothing but the cancellation request. It is opened from the e-referral
// window and goes back to it.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class RichTextView;
}  // namespace ui

namespace referrals {

class skznalaz : public ui::Window {
    Q_OBJECT
public:
    enum Page { ReferralsPage = 0, FindingsPage, PdfPage, AllFilesPage };

    skznalaz();

    void back() override;
    void layoutFindingGrid();
    void layoutDiagnosisGrid();
    void layoutReferralGrid();
    // The list of all finding files, ordered by column 1 (the stamp in the name) or
    // 2 (the patient).
    void listAllFindingFiles(int sortColumn);
    // Draws the state and procedures of the chosen e-referral.
    void showReferralDetails();
    // "Storniraj izabranu uputnicu": checks the chosen e-referral and queues its
    // cancellation.
    void cancelReferral();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void buildForm();
    void pageChanged(int page);
    void showFindings();
    void showDiagnoses();
    void showReferrals();
    void listPatientFiles();
    void openFindingFile(const QString& name);

    QTabWidget* SSTab1 = nullptr;
    ui::DataControl* Data1 = nullptr;  // findings
    ui::DataControl* Data2 = nullptr;  // e-referrals
    ui::DataControl* Data3 = nullptr;  // diagnoses of the current finding
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QLabel* Label1_0 = nullptr;
    QLabel* Label1_9 = nullptr;
    ui::RichTextView* rt2 = nullptr;
    QLineEdit* Text1[6] = {};
    QPlainTextEdit* Text2 = nullptr;
    QListWidget* File1 = nullptr;
    QListWidget* File2 = nullptr;
    QListWidget* List1 = nullptr;
};

void installFindingsWindow();

}  // namespace referrals
