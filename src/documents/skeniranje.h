#pragma once
// "Skeniranje dokumenata i prikaz slika i nalaza": the scanned findings and X-ray
// images of the chart's patient: scans a paper into a JPEG file, lists the
// patient's files, opens one in the picture viewer and copies images from an X-ray
// disc. Shown over the chart.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace documents {

class skeniranje : public ui::Window {
    Q_OBJECT
public:
    skeniranje();

    void scanDocument();    // Command1
    void readXrayDisc();    // Command2
    void scannerSettings(); // postsken
    void back() override;

protected:
    void onActivate() override;

private:
    QString prefix() const;  // the patient's part of Label1, its blank included
    void listPatientFiles();
    void copyFromDisc(const QString& folder, const QString& name);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    ui::ControlArray<QRadioButton> Option1;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QListWidget* File1 = nullptr;
    QListWidget* File2 = nullptr;
    QListWidget* File3 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Label2_3 = nullptr;
    QString discRoot_;
    QString discImages_;
};

}  // namespace documents
