#pragma once
// "Info o glavarini": the insurer's capitation figures for the practice's doctor,
// one row per period, among them the highest group-invoice and prosthetic amounts
// the practice may bill. Each showing asks the insurer again through the companion
// program; the latest answer that has arrived is shown every five seconds. The grid
// can be hidden behind a viewing password, which this window alone sets.
//
// The opener code gdrp tells the back action where to go: 1 prijem, 5 ladica, any
// other protskuprac.
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>

namespace ui {
class DataControl;
class DataGrid;
class Timer;
}  // namespace ui

namespace insurance {

// The file that holds the viewing password: "123", the password in lower case and
// CR LF, in Windows-1250 (the practice data loader reads it).
inline const QString viewPasswordFile = QStringLiteral("prp.dll");

class infoglav : public ui::Window {
    Q_OBJECT
    Q_PROPERTY(int gdrp READ gdrp WRITE setGdrp)
public:
    infoglav();

    int gdrp() const { return gdrp_; }
    void setGdrp(int code) { gdrp_ = code; }

    void back() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::Timer* Timer1 = nullptr;

protected:
    void onActivate() override;

private:
    void requestCapitationInfo();
    void showLatestCapitationAnswer();
    void layoutCapitationGrid();
    void paszaprikpod_Click();
    void osvj_Click();

    int gdrp_ = 0;
};

// Makes the window known under its name to the windows that open it.
void installCapitationWindow();

}  // namespace insurance
