#pragma once
// The paper-referral window: the doctor writes a referral for the patient whose
// chart is open and prints it on the insurer's referral form or as a white
// referral on plain paper; every print is logged. The lists of activities,
// institutions and procedures learn the practice's habits through their pick
// counters, and sets of procedures can be kept as named templates. The window is
// hidden, never unloaded, so a referral stays until another patient's chart opens it.
#include "platform/db/value.h"
#include "platform/ui/window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace referrals {

class uputnica : public ui::Window {
    Q_OBJECT
public:
    enum Tab { ListTab = 0, ProceduresTab = 1, TemplatesTab = 2 };

    uputnica();

    void back() override;

public slots:
    // Empties the referral: Text1(0) to Text1(6) and Text3. The institution code,
    // the kind, the examination mark and "Bez datuma" stay.
    void bris();
    // Looks the diagnosis code of Text1(4) up and writes its description.
    void Trazidg();

public:
    // The user's actions, as the controls and menus run them.
    void printForm();
    void printWhite(bool laboratory);
    void showActivities();
    void showInstitutions();
    void pick();
    void saveTemplate();
    void allowProcedureChanges();
    void allowListChanges();
    void allowTemplateChanges();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void buildMenus();
    bool requery(ui::DataControl* data, const QString& source, const db::Params& params = {});
    bool raisePickCount(ui::DataControl* data, int column);
    void layoutListGrid(bool activities);
    void layoutLowerGrids();
    void loadProcedures(int option);
    void kindChanged();
    void pickListRow();
    void pickProcedure();
    void pickTemplate();
    void appendRequest(const QString& text);
    void searchChanged(const QString& text);
    void diagnosisChanged(const QString& text);
    void deleteRow(ui::DataGrid* grid, ui::DataControl* data);
    bool activitiesShown() const;
    QString procedureTable() const;
    int procedureOption() const;

    QTabWidget* SSTab1 = nullptr;
    ui::DataControl* Data1 = nullptr;  // activities or institutions
    ui::DataControl* Data2 = nullptr;  // procedures
    ui::DataControl* Data3 = nullptr;  // templates
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QLineEdit* Text1[8] = {};
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QComboBox* combo1 = nullptr;
    QRadioButton* Option1[3] = {};
    QRadioButton* Option2[3] = {};
    QCheckBox* Check1 = nullptr;
    QLabel* Label9 = nullptr;

    bool listsEditable_ = false;
    bool proceduresEditable_ = false;
    bool templatesEditable_ = false;
    bool lookingUp_ = false;
    bool listaWarned_ = false;
};

// Registers the paper-referral and laboratory-referral windows by name.
void installPaperReferralWindows();

}  // namespace referrals
