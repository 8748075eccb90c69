#pragma once
// The start window: the first window of the program. Its load runs the start-up
// sequence (startsequence.h) before the user can do anything; then it waits with
// its password box. The first keystroke at which the box holds an accepted
// password opens the main window and, when the network connection allows it,
// starts the companion program. It stays loaded, hidden later, for the whole run.
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class QFrame;

namespace ui {
class LinkLabel;
}

namespace startup {

enum class Step { GoOn, EndProgram };

// The password expected when the practice has stored none, and the one that
// always opens the program.
inline constexpr char defaultPassword[] = "90817";
inline constexpr char masterPassword[] = "6294718";
// The product's name as the main window shows it in front of the version caption.
inline constexpr char productName[] = "Pelko Sorvin  ";
// The companion program, relative to the program folder.
inline constexpr char companionProgram[] = "release/Kovra.exe";
// A heartbeat younger than this (21.6 seconds) means the companion is running.
constexpr double companionRunningDays = 0.00025;
// The upgrade reminder shows once the version date is older than this.
constexpr int upgradeReminderDays = 45;

class start : public ui::Window {
    Q_OBJECT
public:
    start();

    // How the start-up sequence ended. On EndProgram the entry point ends the process.
    Step outcome() const { return outcome_; }

    // Makes the program folder's missing databases; run right after the check for a
    // second copy. false ends the program (it has told the user why). The entry
    // point sets it; unset, nothing is made.
    static void setFolderPreparation(std::function<bool()> prepare);
    static const std::function<bool()>& folderPreparation();

    // The version number of the caption of Label3 (characters 7 to 11).
    QString versionNumber() const;
    // The whole version caption of Label3 ("Ver.  7.8.1   30.08.17").
    QString versionLabel() const;
    // Shows the wait label of the compaction and paints it at once; hides it again.
    void showWaitLabel(bool on, const QString& text = {});

    // Queues the doctor's request for permission to work on the national network
    // for the companion program, and sets the companion's exit flag to 0, in one
    // transaction of kovradb.mdb. A failure is told to the user and nothing is
    // queued; false then. Also called by the main window's connect command.
    static bool zahtzadozrad();

    // The online check for a newer version (the start-up sequence runs it on
    // Tuesdays and Thursdays). Silent on every failure; EndProgram when the user
    // accepted the upgrade.
    Step checkVersion();

protected:
    void onLoad() override;
    // Closing the start window ends the program; nothing else is open yet.
    bool onCloseRequest() override { return true; }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    // The password box: every change is compared with the accepted passwords.
    void Text2_Change();
    void openProgram();
    bool companionLaunchDue() const;
    void launchCompanion();
    void upgradeReminder();
    void Command1_Click();
    // The start window's services.
    void al1_Click();
    void al2_Click(int index);
    void Label5_Click();
    void Image1_DblClick();
    void Picture1_Click();

    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label5[4] = {};
    QLabel* Label1_0 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label4_0 = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Image1[3] = {};
    ui::LinkLabel* al1 = nullptr;
    ui::LinkLabel* al2[2] = {};
    Step outcome_ = Step::GoOn;
    QString lastLoadError_;
};

// Ends the process at once: no window is unloaded and no exit step runs. Every
// "end the program now" of the start window goes through here; tests replace it.
void endProgramNow();
// The address of the version file on the maker's server ("ftp.example.hr", or an
// address with its own scheme).
QString versionFileAddress(const QString& server);

namespace testing {
void setEndProgram(std::function<void()> f);  // unset: the process ends
void setVersionCheckTimeout(int ms);          // 0: the program's own
}

}  // namespace startup
