#pragma once
// The laboratory-referral window: for the patient of the paper-referral window the
// doctor finds an institution and picks laboratory tests from a catalogue whose
// most used tests come first; the picked tests are collected in 27 places and in
// the requested-procedures text. It keeps its contents while hidden and prints
// nothing itself: the paper-referral window prints the laboratory referral.
#include "platform/db/value.h"
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace referrals {

class laboratuputn : public ui::Window {
    Q_OBJECT
public:
    static constexpr int placeCount = 27;

    laboratuputn();

    // Shows the main window, whatever window opened this one.
    void back() override;
    // A double-click on a test of the catalogue.
    void pickTest();
    // A double-click on the code of a chosen test: frees its place.
    void freePlace(int i);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void searchChanged(const QString& text);
    void layoutGrids();
    bool requery(ui::DataControl* data, const QString& source, const std::vector<db::Value>& params = {});

    QLineEdit* Text1[7] = {};  // 2 to 6 are shown
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QLabel* Label2[placeCount] = {};
    QLabel* Label3[placeCount] = {};
    ui::DataControl* Data1 = nullptr;  // institutions, Lista.mdb
    ui::DataControl* Data6 = nullptr;  // laboratory tests, Lista.mdb
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid6 = nullptr;
    bool listaWarned_ = false;
};

}  // namespace referrals
