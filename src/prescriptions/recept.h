#pragma once
// The prescriptions window: one drug at a time, chosen from the practice's drug
// table, with its prescription lines composed from the drug's stored defaults.
// Openers hand over the patient id in Label2 and the diagnosis in Text4; later
// steps (sending, printing, the log) read the prescription from the controls under
// their names. The list marker Shape1's fill colour is the chosen drug's list.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "prescriptions/druglist.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QAction;

namespace ui {
class DataControl;
class DataGrid;
class FlexGrid;
class LinkLabel;
class RichTextView;
class Timer;
}  // namespace ui

namespace prescriptions {

class Shape;

class recept : public ui::Window {
    Q_OBJECT
    friend class EPrescriptionSender;
public:
    recept();
    ~recept() override;

    // The first use: grid layouts, the indication texts and the agency letters.
    // Run again by the drug list after it has copied a drug.
    void Form_Initialize();
    // Column layout of the chosen-drug grid and the package-form grid.
    void sirina();
    // Widths and row colours of the drug grid; the composition works from then on.
    void layoutDrugGrid();
    // Composes the prescription for the drug of the selected drug-grid row.
    void msf_RowColChange();
    // The drug table read again (after a drug was added elsewhere), then the first use.
    void refreshDrugs();

    // The hand-over of an opener: the patient id and the diagnosis.
    void handOver(const QString& patientId, const QString& diagnosis);
    QString patientId() const;

    // The chosen drug's list, as the list marker shows it.
    DrugList chosenDrugList() const;
    QColor listMarkerColour() const;

    ui::DataControl* drugs() const { return Data1; }
    ui::FlexGrid* drugGrid() const { return msf; }
    // Puts the drug grid on the drug of that code (the consumption overview's
    // opening); false when the grid does not show it.
    bool chooseDrugByCode(const QString& sifra);

    // The list of sent e-prescriptions on tab 1.
    void refreshSentPrescriptions();
    // Prints on the insurer's form: 1 whole, 2 the heading, 3 the magistral window's entry.
    void isprec(int ib1);

    // The back action: the chart or the main window, by the opener code.
    void back() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class PaperPrints;  // recept_print.cpp
    // recept_form.cpp
    void buildForm();
    void buildMenus();
    void openChooser(const QString& name);
    void openMagistral();
    void openDispensed();
    // Whether the named window exists in this program.
    static bool windowExists(const QString& name);

    // recept.cpp
    void tabChanged(int tab);
    void patientChanged(const QString& id);
    void loadIndicationsAndLetters();

    // recept_compose.cpp
    void drugGridRowChanged();
    void packageFormMoved();
    void rebuildQuantityLine();
    void countButton(int index);
    void repetitionsButton();
    void findDrug();
    void diagnosisChanged();
    void showDrugInformation();
    void allowNameChanges();
    void allowPackageFormChanges();
    // Makes row r of a grid its current and selected row (columns 0 to 2, scrolled to
    // the top) without composing; true when the drug grid's row changed.
    void selectGridRow(ui::FlexGrid* grid, int r);
    // Selects drug-grid row r and composes unless it was the composed row.
    void takeDrugRow(int r);
    // The drug-grid line of the drug the last find of Data1 stood on, checked by the
    // text of column col; else the first line whose text matches; -1 when none.
    int drugLineOfFind(int col, const std::function<bool(const QString&)>& matches) const;
    QString packageFormText() const;

    // recept_lists.cpp
    void showSameGroupDrugs();
    void layoutSameGroupGrid();
    void acceptSameGroupDrug();
    void loadGenericNameList();
    void layoutGenericNameGrid();
    void findGenericName();
    void takeGenericNameDrug();
    void specialistChanged();
    void specialistChosen();
    void colourRows(ui::FlexGrid* grid, int rpCol, int bojaCol, int shortageCol);

    // Runs a handler; a database failure is told to the user instead of ending the
    // program.
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataControl* Data7 = nullptr;
    ui::DataControl* Data8 = nullptr;
    ui::FlexGrid* msf = nullptr;
    ui::FlexGrid* msf2 = nullptr;
    ui::FlexGrid* msf3 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text4 = nullptr;
    ui::ControlArray<QLineEdit> Text1;
    QLineEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QPlainTextEdit* Text8 = nullptr;
    ui::ControlArray<QComboBox> Combo1;
    ui::ControlArray<QCheckBox> Check1;
    ui::ControlArray<QPushButton> Command1;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QListWidget* List2 = nullptr;
    Shape* Shape1 = nullptr;
    ui::RichTextView* text5 = nullptr;
    ui::RichTextView* rt1 = nullptr;
    QLabel* Label1_9 = nullptr;
    ui::Timer* Timer2 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    ui::ControlArray<ui::LinkLabel> al2;
    ui::LinkLabel* al3 = nullptr;
    ui::LinkLabel* al4 = nullptr;
    QHash<QString, QAction*> menuItems_;

    // Indication texts by their number; an unknown number has no text.
    QHash<int, QString> indicationTexts;
    struct AgencyLetter {
        QString sifra, warning, address;
    };
    // The agency's letters in the order of their drug codes.
    std::vector<AgencyLetter> agencyLetters;
    bool drugGridReady = false;
    bool genericListLoaded = false;

    bool composing_ = false;
    bool selecting_ = false;
    int composedRow_ = -1;        // the drug-grid row last composed
    int composedForm_ = -1;       // the package-form position last composed
    QString lastPatient_;         // the patient the window last worked on
};

}  // namespace prescriptions
