#pragma once
// The phases of the prosthetic work: for each certificate of 2013 and later, the
// dated phases done under it, added from a list of nine, corrected in place,
// deleted, and written as an overview for the word processor.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace prosthetics {

class fazeprotrad : public ui::Window {
    Q_OBJECT
public:
    fazeprotrad();

    void back() override;

public slots:
    // Adds the phase of a list item to the current certificate.
    void addPhase(const QString& item);
    // "Brisanje faze u tablici".
    void deletePhase();
    // "Ispis faza rada na pisaču": the overview written and opened.
    void writeOverview();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void buildForm();
    void loadPhases();
    void layoutCertificateGrid();
    void layoutPhaseGrid();
    bool hasCertificate() const;

    ui::DataControl* Data1 = nullptr;  // certificates
    ui::DataControl* Data2 = nullptr;  // phases of the current certificate
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3[3] = {};
    QLabel* Label4[12] = {};
    QLineEdit* Text1[3] = {};
    qint64 loadedCertificate_ = -1;
};

}  // namespace prosthetics
