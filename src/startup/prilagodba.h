#pragma once
// The practice's printing and invoicing preferences, one row of table Prilagodba:
// numbers of invoice copies, the PDF, paper-centring and "Necesse est!" switches,
// the main institution for referrals and the print offsets of the pre-printed
// forms for two computers. It also sets, changes and clears the start-up
// password, offers the PDF printer and an anti-ransomware tool, and, behind the
// administrator password, lets the companion reload the doctor's certificate.
//
// There is no save button: leaving saves the row and reloads customisationData.
// Several boxes are read live by other windows (livesettings.h), so the window
// connects its data source when it loads, shown or not.
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace startup {

class prilagodba : public ui::Window {
    Q_OBJECT
public:
    prilagodba();
    ~prilagodba() override;

    ui::DataControl* Data1() const { return data1_; }
    void back() override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void buildForm();
    void bindFields();
    void connectData();

    // The start-up password (al1(0)).
    void startupPassword();
    void setPassword();
    void changePassword();
    void clearPassword();
    bool oldPasswordRight();
    void newPasswordDialog();
    bool storePassword(const QString& password);

    void pdfPrinter();
    void antiRansomware();
    void certificateUpdate();

    ui::DataControl* data1_ = nullptr;
    ui::ControlArray<QLineEdit> Text1, Text3;
    ui::ControlArray<QCheckBox> Check1;
    ui::ControlArray<ui::LinkLabel> al1;
    ui::LinkLabel* al2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace startup
