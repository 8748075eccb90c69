#pragma once
// "Pregled fajlova downloadanih s HZZO portala": the lists received from the portal
// that lie in the program folder, each opened as it came with a double click.
#include "platform/ui/window.h"

class QListWidget;
class QListWidgetItem;

namespace portal {

class pregdownload : public ui::Window {
    Q_OBJECT
public:
    pregdownload();
    // Shows the patient-list window again.
    void back() override;

protected:
    void onLoad() override;

private:
    void open(QListWidgetItem* item);
    QListWidget* File1 = nullptr;
};

}  // namespace portal
