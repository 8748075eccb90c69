#pragma once
// The patient chooser: the register searched by the beginning of the surname or of
// the birth date on every change of the search box, and the clicked patient made
// the patient of the main window's current visit, with the visit's exemption and
// supplementary insurance, the warnings about the register data, the patient's data
// reloaded and the insurer asked for its data on the patient.
#include "patients/choosersearch.h"
#include "patients/register.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>
#include <optional>

namespace patients {

class izborpacpop : public ui::Window {
    Q_OBJECT
public:
    izborpacpop();

    // The search of the box's text; an empty text keeps the list.
    void search(const QString& text);
    // The choice of the patient with this id (a click on the patient's line).
    void choose(qint64 patientId);

    // Shows the main window and hides this one.
    void back() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fillList(const QString& text);
    // Adds the next lines of the search when the list is scrolled or moved near its end.
    void fillMore();
    bool nearEnd() const;
    void chooseFound();
    void layoutColumns();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    std::optional<Criterion> result_;  // the rows of the last search
    std::unique_ptr<ChooserSearch> lines_;
    bool filling_ = false;  // the lines of the last search not yet in the list
};

}  // namespace patients
