#pragma once
// What the program copied to a diskette or a CD, or keeps in its two archive
// folders of insurer files: the files of the chosen source, and the text of the
// chosen file. The program's current folder never changes here: every file is
// read by its full path.
#include "platform/ui/window.h"

#include <array>

class QListWidget;
class QRadioButton;

namespace ui {
class RichTextView;
}

namespace startup {

class pregdiskcd : public ui::Window {
    Q_OBJECT
public:
    pregdiskcd();

    enum Source { Diskette = 0, Cd = 1, ProstheticArchive = 2, CoPaymentArchive = 3 };
    void chooseSource(int source);
    void chooseFile(const QString& fileName);
    // The folder listed now; empty when nothing is listed.
    const QString& listedFolder() const { return folder_; }

    void back() override;

private:
    std::array<QRadioButton*, 4> Option1{};
    QListWidget* File1 = nullptr;
    ui::RichTextView* rt1 = nullptr;
    QString folder_;
};

}  // namespace startup
