#pragma once
// The main window: the visit register on table Pelko and the current visit, shown
// and edited through controls bound to the current row. Other windows read and
// write those controls by name ("Label2(0)", "Lb1(3)", "Text4(0)") and call the
// public procedures below.
#include "core/visitslots/visitslots.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/window.h"
#include "reception/captionbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

class QBoxLayout;
class QGridLayout;

namespace reception {

struct FindBoxTrack;
struct MenuOpener;
class PrijemLinks;
class OldModelArea;

class prijem : public ui::Window, public core::VisitSlots {
    Q_OBJECT
public:
    prijem();
    ~prijem() override;

    // Makes the first free visit row the current visit; appends a block of empty
    // rows first when there is none.
    void novpos_Click();
    // Loads the current visit's patient into patientData.
    void ucitpodpac();
    // Refreshes the names and categories shown beside the sixteen procedure slots.
    void upisznacdtp();
    // Closes the current visit with its checks, after the case statuses were set.
    void krajposjetenakonslucajeva();

    // The checks an opener runs first: a patient in the visit, and that patient in
    // the register (the register's shared cursor then stands on the patient). Each
    // tells the user when it fails.
    bool checkPatient();
    bool checkRegister();
    // True when the visit has a DTP procedure: the old model's slots 0 to 15 then
    // hold the DTP slots' diagnoses and teeth, not old-model procedures.
    bool hasDtpProcedures() const;

    // Writes the pending edits of the current visit into its row, after the check of
    // the date or time box being typed; false when refused (the user was told).
    // Reports run it first, so that a visit still being edited is counted.
    bool storeVisit();

    // Opens a text file in the light word processor (prijem_service.cpp).
    void writ(const QString& nazfa);
    // Downloads a file of the maker's server into the program folder (prijem_admin.cpp).
    void skidanjefajlapelko(const QString& webfajl, const QString& kompfajl);

    // An item of the menu tree by name; throws when there is none.
    QAction* menuItem(const QString& name) const;
    // The same, or null when there is none.
    QAction* findMenuItem(const QString& name) const;

    ui::DataControl* data() const { return Data1; }
    // The visit number of the current row; 0 with no row.
    qint64 currentBr() const;

    // The procedure slots of the current visit (for addVisitProcedure).
    QString slotCode(int k) const override;
    QString slotQuantity(int k) const override;
    QString slotDiagnosis(int k) const override;
    QString slotTooth(int k) const override;
    void setSlotCode(int k, const QString& v) override;
    void setSlotQuantity(int k, const QString& v) override;
    void setSlotDiagnosis(int k, const QString& v) override;
    void setSlotTooth(int k, const QString& v) override;
    void refreshSlotNames() override
    {
        slotsShown_ = false;
        upisznacdtp();
    }

    // The field names of slot k.
    static QString codeField(int k);
    static QString quantityField(int k);
    static QString diagnosisField(int k);
    static QString toothField(int k);

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool previewAlwaysTakes(const QKeyEvent* e) const override;
    bool onCloseRequest() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class PrijemLinks;   // prijem_links.cpp
    friend class OldModelArea;  // prijem_oldmodel.cpp
    PrijemLinks* links_ = nullptr;

    // Building the window (prijem_form.cpp).
    void buildForm();
    // The menu tree and the work of its items (prijem_menus.cpp): an item that opens
    // another window runs its steps through runOpener; an item whose window is not in
    // the program is hidden (showAvailableItems, at every activation).
    void buildMenus();
    void showAvailableItems();
    void runOpener(const MenuOpener& o);
    void printConsentForm();
    void printHealthQuestionnaire();
    // The links, menu item and keys that open the register's windows for the visit
    // (prijem_patients.cpp).
    void buildPatientOpeners();
    void openPatientChooser();
    void openNewPatient();
    void bindFields();
    void layoutVisitGrid();

    // The start (prijem_startup.cpp): the labels of the doctor, the date and the
    // workstation; what is done before the window shows, and the duties that run
    // once it is shown.
    void buildStatusLine(QBoxLayout* root);
    void startUp();
    void dutiesBeforeShow(const QString& version);
    void startDutiesOnShow();

    // The diagnosis box and its pick list (prijem_diagnosis.cpp).
    void buildDiagnosisEntry(QGridLayout* visitPanel, int row, int column, QBoxLayout* middle);
    // Opens the pick list on the dental codes and lays out its columns.
    void openDiagnosisList();
    void takeDiagnosisFromList();

    // Closing the visit (prijem_close.cpp).
    void buildCloseButton(QBoxLayout* row);
    void closeButtonClicked();
    void closeVisit();
    bool closeVisitChecks();
    // The report of a visit that passed its checks; false when it was not written.
    bool writeEncounterReport(bool coPaymentFound);
    // The network's menu items of the visit reports (prijem_reports.cpp).
    void buildReportMenus();
    void cancelVisitReport();
    void dailyMessages();

    // The register (prijem_register.cpp).
    void allocateVisitRows();
    // The first free visit row; a block of empty rows is appended first when none is
    // left.
    std::optional<qint64> freeVisitRow();
    bool goToVisit(qint64 br);
    // The data control past its last row: the window shows no visit.
    void standOnNoVisit();
    // How often a free row is looked for again when other workstations keep taking
    // the one found.
    static constexpr int maxRowAttempts = 1000;
    void previousVisit();
    void nextVisit();
    void jumpBack();
    void jumpForward();
    void surnameChanged();
    void surnameEnter();
    void deleteVisit();
    void toggleVisitGrid();
    void hideGrids();

    // The current visit (prijem.cpp).
    void dtpButton();
    void visitValueChanged(int field);
    void claimCurrentRow();
    void dateTextChanged(const QString& text);

    // The find box (prijem_cardswipe.cpp): a card swiped into it names the patient
    // of the current visit.
    void findBoxEnter();
    void findBoxLeft();
    // True when a patient was written into the visit.
    bool identifySwipedPatient(const FindBoxTrack& card);
    bool registerSwipedPatient(const FindBoxTrack& card);
    bool writeRegisterRow(qint64 id);
    bool writeSwipedPatient(qint64 id, const QString& surname, const QString& firstName, const QString& birth,
                            const db::Value& alarm, const db::Value& undisputed);
    // The date box Text4(0) and the time box Text4(1) take only a real date
    // ("dd.mm.yy", "dd.mm.yyyy") or time ("hh:mm", "hh:mm:ss"), or nothing. On a
    // wrong text the user is told, the box shows the visit's value as stored again
    // and keeps the focus. True when the text is right.
    bool checkVisitBox(int i);
    // The same check for the box that has the focus, if it is one of the two: a key
    // or menu item that stores the visit or leaves it runs it first.
    bool focusedVisitBoxRight();
    // Runs a handler; a database failure is told to the user instead of ending the
    // program.
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataControl* Data2 = nullptr;  // the dental codes of ICD-10
    ui::DataGrid* DBGrid2 = nullptr;   // their pick list
    ui::LinkLabel* al2_21 = nullptr;   // "Dg.": shows and hides the pick list
    QLineEdit* Text3 = nullptr;  // find box
    QLineEdit* Text6 = nullptr;  // diagnosis
    QLineEdit* Text7 = nullptr;  // surname finder
    ui::ControlArray<QLineEdit> Text4, Text5, Text8, Text1, Text2;
    ui::ControlArray<CaptionBox> Label2, Lb1Bound, Lb2;
    ui::ControlArray<QLabel> Lb1Shown;
    QLabel* Label1_15 = nullptr;   // visit number
    QLabel* Label1_3 = nullptr;    // the doctor, in the workstation's colour
    QLabel* Label1_13 = nullptr;   // today's date
    QLabel* Label1_1 = nullptr;    // the workstation's mark
    QLabel* Label1_21 = nullptr;   // the waiting notice of the row stock
    CaptionBox* Label1_24 = nullptr;
    CaptionBox* Label1_25 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    ui::ControlArray<QPushButton> Command1;
    ui::ControlArray<ui::LinkLabel> al1;
    // "DTP po danu" and "DTP po mjesecu" in the procedure frame.
    ui::ControlArray<ui::LinkLabel> al4;
    QPushButton* pzrn = nullptr;
    QPushButton* Command2 = nullptr;  // "Završi posjetu"

    int prezimeField_ = -1;
    bool rowFree_ = false;   // the current row as stored has no surname
    bool claiming_ = false;
    bool swiping_ = false;   // a swipe is being handled; its message boxes take the focus
    bool startDutiesDone_ = false;
    bool checkingBox_ = false;
    // The codes whose names the slot labels show: a move refreshes them once.
    std::array<QString, 16> slotCodesShown_;
    bool slotsShown_ = false;
    const void* slotTableShown_ = nullptr;
    int slotTableRows_ = -1;
    // For each category label, how many roles of its palette hold a colour it has shown.
    std::array<int, 16> categoryRolesClaimed_{};
    // The catalogue row of each code looked up: the same few codes come back on
    // visit after visit. A row is used only while it still holds its code.
    QHash<QString, int> slotRows_;
    // The menu items by name, read from the window's children once: a search of
    // the whole tree for each item costs more than the rest of the menus' set-up.
    mutable QHash<QString, QPointer<QAction>> menuIndex_;
    core::DtpSlotLabel slotLabel(const core::DtpTable& table, const QString& code);
};

}  // namespace reception
