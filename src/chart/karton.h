#pragma once
// The patient's chart: one note per visit date (reason for the visit, anamnesis,
// findings, status, diagnoses, teeth and materials, therapy, referral and
// recommendation), with the tooth buttons and the material list for filling it,
// and the hub from which the patient's clinical windows open. Its second tab shows
// the whole chart, which is printed, burned to CD and linked to the national
// e-chart.
//
// The chart takes its patient, the visit date and the visit diagnosis from the
// main window each time it becomes active, and makes sure the visit date has a
// note.
#include "chart/wholechart.h"
#include "platform/burner.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QMap>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
class RichTextView;
}  // namespace ui

namespace chart {

class karton : public ui::Window {
    Q_OBJECT
public:
    karton();
    ~karton() override;

    // Adds a note for the visit date. askSameDate: the user asked for a new note
    // (a note of that date already there is confirmed first); false for the
    // automatic note of the activation, which adds nothing when the date has one.
    void novaposjeta(bool askSameDate);
    // Lays out the note list and makes the note boxes editable when the patient
    // has notes, read-only when not.
    Q_INVOKABLE void sir1();
    // Fills the register slots 1 to 30 of patientData from the chart's patient.
    void reloadPatientData();

    // The user's actions, as the menus, links and buttons run them.
    void newNoteAsked();
    void deleteNote();
    void toothButton(int tooth);
    void materialPicked();
    void showWholeChart();
    void printWholeChart();
    void burnWholeChart();
    void openEChart();
    void openEChartStatement();
    void openLink(int k);
    void back() override;

    ui::DataControl* data() const { return Data1; }
    // The runs of the last whole chart built.
    const std::vector<Run>& wholeChartRuns() const { return runs_; }
    // The whole chart's CD file for the patient shown ("C:\Pelko\..." mapped).
    QString cdFilePath() const;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildForm();
    void setNoteBoxesEditable(bool on);
    void upperCaseDiagnosis(QLineEdit* box);
    void showTimeOfNote();
    void updateLinkVisibility();
    void buildWholeChart();
    QString patientId() const;

    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    ui::RichTextView* rt1 = nullptr;
    ui::ControlArray<QLabel> Label1;
    ui::ControlArray<QLineEdit> Text2, Text6;
    QList<QWidget*> Text1;  // 0 to 4 lines of text, 5 and 6 the anamnesis and status
    QMap<int, QPushButton*> Command1;
    ui::ControlArray<ui::LinkLabel> al1;
    std::vector<Run> runs_;
    // The burner of the last CD copy, kept until the next one.
    std::unique_ptr<burner::CdBurner> burner_;
    bool wasHidden_ = false;
};

// Makes the chart known by name and tells the cases window where its patient is.
void installChartWindow();

// The setting that holds the address of the national e-chart application.
inline constexpr const char* eChartAddressSetting = "Poveznice/EKarton";

}  // namespace chart
