#pragma once
// The co-payment window: the register of patients' co-payments (table
// SudjelovanjePacijenata, of which this window is the only writer). Each time it
// becomes active it fills its entry from the main window's current visit and the
// patient's register row; "UPIŠI SUDJELOVANJE" stores the entry and goes back. The
// frame "ISPRAVCI" finds stored rows by month and number, or by a wrong number from
// the insurer's list; the grid corrects them in place and the link deletes them.
#include "core/companion/queue.h"
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
class Timer;
}  // namespace ui

namespace insurance {

class sudjelpac : public ui::Window {
    Q_OBJECT
public:
    sudjelpac();

    // The user's actions, as the buttons and links run them.
    void upisiSudjelovanje();           // Command1 "UPIŠI SUDJELOVANJE"
    void pronadjiSlog();                // Command2 "Pronađi br. sloga"
    void pronadjiPogresan(int index);   // k2(0) "Pronađi MB", k2(1) "Pronađi br. dop. os."
    void brisanje();                    // KELink "Brisanje sudjelovanja"
    void pomoc();                       // KELink2 "Pomoć"
    void back() override;               // povr, Esc, the close button

    // The supplementary insurers' requests.
    void provjeraPolice(int button);    // Command3(0..6): the policy query to that insurer
    void autorizacija();                // Command4 "Autorizacija"
    void stornaut();                    // menu item "Storniranje autorizacije"

    // The overviews, the report for inspectors and the files for the insurer (menu opc).
    void prsudpodan();                  // "Pregled sudjelovanja po danu"
    void prsudpomj();                   // "Pregled sudjelovanja po mjesecu"
    void przakont();                    // "Pregled sudjelovanja za kontrolore"
    void krerek();                      // "Upload sudjelovanja na HZZO portal"
    void krfisprs();                    // "Kreiranja fajla s ispravlj. sudj."

    ui::DataControl* data() const { return Data1; }
    ui::DataGrid* grid() const { return DBGrid1; }

public slots:
    // One poll step for the answer to the latest request of each kind; the timers
    // run them, and so does the companion's reply on the main computer.
    void provjerapolice();
    void provjerautoriz();
    void provjerastorno();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void buildForm();
    void buildMenus();
    // Writes a pending edit of the grid's current row; false when it was refused.
    bool savePendingEdit();
    void overview(bool byMonth);
    // Offers the media for the corrected file and copies it to the one chosen.
    void deliverCorrectedFile(const QString& path, const QString& name);
    void fillEntry();
    // Every way out shows the main window and hides this one.
    void showMainWindow();
    // The month box as the finds read it: the month and the two-digit year, each
    // the numeric value of two characters; nothing when either is not a number.
    struct Month {
        int month = 0;
        int year2 = 0;
    };
    std::optional<Month> typedMonth() const;
    // The criterion that selects the rows of the month, with its values.
    static QString monthCriterion();
    static db::Params monthParams(const Month& m);
    // The lowest number of the month's rows (Null with none).
    db::Value monthFirstNumber(const Month& m);

    // A request to a supplementary insurer, with the patient and the visit it was
    // sent for: its answer is written to them only, whoever is shown by then.
    struct Request {
        qint64 id = 0;           // the request row's ID; 0: none sent
        QString patientId;       // the register id of the patient
        qint64 visitBr = 0;      // the visit row (Br) of the main window; 0: none
        bool done = false;       // its answer has been taken
    };
    // Writes the request row and its queue row in one transaction; the queue row
    // names the request row by the ID the database gave it.
    static core::QueuedMessage queueRequest(const QString& table, const QString& type,
                                            const std::vector<std::pair<int, db::Value>>& values);
    Request newRequest(qint64 id) const;
    // The entry on the screen is that patient's.
    bool entryIsFor(const Request& r) const;
    void writePolicyToRegister(const Request& r, const QString& card, const QString& insurerCode);

    Request policy_, authorization_, cancellation_;

    ui::ControlArray<QLineEdit> Text1, Text2;
    ui::ControlArray<QPushButton> Command3;
    ui::ControlArray<ui::LinkLabel> k2;
    QLabel* Label2 = nullptr;  // the current patient's register id (hidden)
    QLabel* Label4 = nullptr;  // id of the last request sent to a supplementary insurer (hidden)
    QLabel* Label3 = nullptr;  // status line: the supplementary insurers' answers
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::LinkLabel* KELink = nullptr;
    ui::LinkLabel* KELink2 = nullptr;
    ui::Timer* Timer1 = nullptr;
    ui::Timer* Timer2 = nullptr;
    ui::Timer* Timer3 = nullptr;
};

// Lets the main window reach this window by its name ("sudjelpac").
void installCoPaymentWindow();

}  // namespace insurance
