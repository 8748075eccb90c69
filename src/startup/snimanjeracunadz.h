#pragma once
// The insurer invoices copied to a CD for a health centre or a bookkeeper: the
// user picks invoices from the archive of the copies kept for the portal
// (Arhiva/Digpotpis), and each picked invoice's PDF goes to the CD together with
// its copy of the insurer file (".p7m").
#include "platform/burner.h"
#include "platform/ui/window.h"

#include <array>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class LinkLabel;
}

namespace startup {

class snimanjeracunadz : public ui::Window {
    Q_OBJECT
public:
    snimanjeracunadz();

    // The archive folder, relative to the program folder.
    static QString archiveFolder() { return QStringLiteral("Arhiva/Digpotpis"); }

    void addSelected();
    void addByNumber();
    void removeSelected();
    void removeAll();
    void burn();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void listArchive();
    void append(const QString& name);

    QListWidget* File1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 2> Command1{};
    QPushButton* Command2 = nullptr;
    std::array<ui::LinkLabel*, 2> al4{};
    std::unique_ptr<burner::CdBurner> burner_;
};

}  // namespace startup
