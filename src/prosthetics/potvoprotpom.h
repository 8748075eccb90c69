#pragma once
// The certificate window: the insurer's certificate for a prosthetic aid (aid
// lines with jaws and quantities, diagnoses, the tooth scheme, running totals),
// the list of all certificates, and the aids the insurer already records for the
// practice's patients. Every field is bound to the current certificate row; the
// window is hidden, never unloaded.
#include "platform/ui/window.h"
#include "prosthetics/aidlines.h"
#include "prosthetics/certificateprint.h"
#include "prosthetics/certificates.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace prosthetics {

class potvoprotpom : public ui::Window {
    Q_OBJECT
public:
    enum Tab { NewTab = 0, ListTab = 1, TakenTab = 2 };

    potvoprotpom();

    void back() override;

    // The operations the printing and sending of a certificate use.
    // Checks the aid lines of the current certificate; tells the user why they fail
    // (once silently) and leaves the result in aidSchemeValid().
    bool checkAidScheme();
    bool aidSchemeValid() const { return aidSchemeValid_; }
    void refreshAidTotals();
    // The aid lines, the number of elements and the scheme as the window shows them.
    AidLines aidLines() const;
    SchemeCells schemeCells() const;
    ui::DataControl* certificates() const { return Data4; }

public slots:
    // "Kreiraj novu potvrdu".
    void createAidCertificate();
    // "Ispis potvrde": the front page, the back page with the bill, the certificate's
    // procedure on the visit and its case report.
    void printCertificate();
    // "Pošalji potvrdu na portal" (0) and "Storniraj već poslanu potvrdu" (1): the
    // certificate file written and handed to the portal window.
    void sendAidCertificate(int index);
    // Adds the aid picked in the price list.
    void addPickedAid();
    // A double click on aid label Label4(index).
    void emptyAidLine(int label);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    QWidget* buildNewPage();
    QWidget* buildListPage();
    QWidget* buildTakenPage();
    void tabChanged(int tab);
    void layoutAidPicker();
    void layoutCertificateListGrid();
    void layoutInsurerAidsGrid();
    void sortInsurerAids(int column);
    void lookUpDiagnosis();
    void setAidLines(const AidLines& lines);
    bool jawKey(QLineEdit* box, QKeyEvent* e);
    bool elementsKey(QKeyEvent* e);
    bool schemeKey(QObject* cell, QKeyEvent* e);
    // The patient of the main window's current visit (the register's row loaded).
    CertificatePatient currentPatient() const;
    std::vector<CatalogueRow> catalogue() const;
    CertificateOnScreen onScreen() const;
    void printFrontPage(const CertificateOnScreen& c);
    void printBackPage(const CertificateOnScreen& c, const db::Value& birth);

    QTabWidget* SSTab1 = nullptr;
    ui::DataControl* Data1 = nullptr;  // price list
    ui::DataControl* Data2 = nullptr;  // aids the insurer records
    ui::DataControl* Data4 = nullptr;  // all certificates
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4[15] = {};
    QLineEdit* Text1[8] = {};
    QLineEdit* Text2[6] = {};
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text10 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* zb[schemeCellCount] = {};

    bool aidSchemeValid_ = false;
};

// Registers the certificate window by name.
void installCertificateWindow();

}  // namespace prosthetics

namespace prosthetics {

// The picture of Picture1 (the insurer's caption) or Picture2 (the mark) of the
// certificate window, which other documents paint on their pages; the window is
// loaded hidden when it is not loaded yet.
QImage certificatePicture(int which);

}  // namespace prosthetics
