#pragma once
// The order to the dental laboratory for the current patient. Nothing of it is
// stored: the window keeps what was typed while it is hidden, as long as the
// patient's name stays the same, and the printout is the order's only record.
#include "platform/ui/window.h"

class QLineEdit;
class QPlainTextEdit;
class QImage;

namespace prosthetics {

class zubtnal : public ui::Window {
    Q_OBJECT
public:
    zubtnal();

    void back() override;

public slots:
    // "    Ispis    ".
    void isp();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void buildForm();

    QLineEdit* Text1[7] = {};
    QPlainTextEdit* Text1_7 = nullptr;  // "VRSTA RADA (TRAŽI SE)", several lines
    QLineEdit* Text2[26] = {};
    QLineEdit* Text3[7] = {};
};

// The drawing of the two dental arches printed with the order.
QImage dentalArchesPicture();

}  // namespace prosthetics
