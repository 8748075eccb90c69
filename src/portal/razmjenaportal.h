#pragma once
// The practice's one door to the insurer's portal. Other windows hand it the files
// they have written for the portal; it confirms the connection with an echo each
// time it becomes active, uploads files through the companion program, shows the
// answers in its status labels and writes each status into the exchange log. The
// lower part lists the portal's processing results of the files sent.
//
// The opener code gdrp tells the back action which window to show again:
// 1 prijem, 3 sudjelpac, 4 potvoprotpom, 5 ladica, 6 protskuprac, any other prijem.
#include "core/companion/positional.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <vector>

namespace ui {
class LinkLabel;
class Timer;
}  // namespace ui

namespace portal {

// The colours of the window's labels.
inline const QColor red(255, 0, 0);
inline const QColor green(0, 128, 0);
inline const QColor lightBlue(102, 158, 226);
inline const QColor paleBlue(230, 240, 254);
inline const QColor navy(0, 0, 128);

// The back colour of a label as the window painted it.
QColor backColour(const QLabel* label);

class razmjenaportal : public ui::Window {
    Q_OBJECT
    Q_PROPERTY(int gdrp READ gdrp WRITE setGdrp)
public:
    razmjenaportal();

    int gdrp() const { return gdrp_; }
    void setGdrp(int code) { gdrp_ = code; }

    // Kinds of upload: the PDF of the invoice pair, its UNL file, a single file.
    enum UploadKind { InvoicePdf = 0, InvoiceUnl = 1, SingleFile = 2 };

    qint64 portalRequestId = 0;      // the latest request of the window, of any kind
    qint64 portalEchoRequestId = 0;  // the latest echo
    int portalUploadKind = SingleFile;

    // The echo request, when the companion's agent is there.
    void sendPortalEcho();
    void back() override;

public slots:
    // Resets the upload screen: buttons enabled, names and statuses emptied, the
    // exchange indicator red.
    void brisanje();
    // The companion's replies (called by the receiver by the reply's ending).
    void provecho();
    void provjeraporuka();
    void provporlz();
    void osvjezilistuobrade();
    void otvoriizabrani();

public:
    QLabel* Label1_4 = nullptr;  // the exchange indicator
    ui::ControlArray<QLabel> Label2;
    ui::ControlArray<QLabel> Label3;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command9 = nullptr;
    ui::ControlArray<QPushButton> Command8;
    ui::LinkLabel* ActiveLink2 = nullptr;
    QListWidget* List2 = nullptr;
    ui::Timer* Timer1 = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void build();
    void Command1_Click();
    void Command9_Click();
    void Command5_Click();
    void List2_DblClick();
    void openResult(const QString& path);
    void Command8_Click(int index);
    void Timer1_Timer();
    void showLog();

    // The status label of an upload kind, and the label that names its file.
    QLabel* statusLabel(int uploadKind) const;
    // Sets a status caption; a caption that becomes a non-empty text is logged.
    void setStatus(QLabel* status, const QString& text);
    void writeExchangeLog(int kind);
    bool indicatorRed() const;
    // Writes the request and its queue row, keeps the request id and sends the
    // window message. The echo keeps its id as the echo's before the message goes.
    void request(const QString& type, const core::PositionalValues& columns, bool echo = false,
                 std::optional<int> idAlsoAt = std::nullopt);

    bool eventFilter(QObject* watched, QEvent* e) override;

    int gdrp_ = 0;
    // The result files asked for and not opened yet, by request id, oldest first.
    std::vector<qint64> resultRequests_;
};

// The window under its name, for the windows that open it.
razmjenaportal* portalWindow();

}  // namespace portal
