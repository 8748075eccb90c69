#pragma once
// "Izjava za novog pacijenta": prints the insured person's statement on the choice
// of the dental doctor in as many copies as the user asks for. Shown over the main
// window, which stays visible; nothing is stored.
#include "platform/ui/window.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace documents {

class izjnovpac : public ui::Window {
    Q_OBJECT
public:
    izjnovpac();

    void printStatement();  // the menu isp
    void back() override;

private:
    void codeChanged(const QString& code);

    std::array<QLineEdit*, 6> Text1{};  // Text1(3) is the reason's several lines
    QPlainTextEdit* Text1_3 = nullptr;
    QLabel* Label2 = nullptr;  // the patient id, from the opener
};

}  // namespace documents
