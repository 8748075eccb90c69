#pragma once
// The maker's invoices for the use of the program and its yearly offers for the
// practice's bookkeeping: links to documents on the maker's web server, found by
// the practice's OIB. The server's folder addresses are settings of the
// installation; with none set the links keep their captions and open nothing.
#include "platform/ui/window.h"

#include <array>

namespace ui {
class LinkLabel;
}

namespace startup {

class racunpelko : public ui::Window {
    Q_OBJECT
public:
    racunpelko();

    static constexpr int firstYear = 2013;
    static constexpr int lastYear = 2017;
    // The settings that hold the folder addresses.
    static QString invoiceFolderKey(int year);
    static QString offerFolderKey(int year);

protected:
    void onActivate() override;
    void hideEvent(QHideEvent* e) override;

private:
    void setTargets();

    std::array<ui::LinkLabel*, 60> al{};
    ui::LinkLabel* ActiveLink1 = nullptr;
    ui::LinkLabel* ActiveLink2 = nullptr;
    bool shown_ = false;  // the targets and the OIB message come once per showing
};

}  // namespace startup
