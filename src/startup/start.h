#pragma once
// The start window: the first window of the program. Its load runs the start-up
// sequence (startsequence.h) before the user can do anything; then it waits with
// its password box. It stays loaded, hidden later, for the whole run.
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace startup {

enum class Step { GoOn, EndProgram };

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
    // Shows the wait label of the compaction and paints it at once; hides it again.
    void showWaitLabel(bool on);

protected:
    void onLoad() override;
    // Closing the start window ends the program; nothing else is open yet.
    bool onCloseRequest() override { return true; }

private:
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label5_3 = nullptr;
    QLabel* Label1_0 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label4_0 = nullptr;
    Step outcome_ = Step::GoOn;
};

}  // namespace startup
