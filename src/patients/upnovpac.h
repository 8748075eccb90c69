#pragma once
// New-patient entry: surname, name and birth date of a patient who comes for the
// first time. The patient is registered unless the register already holds the same
// surname, name and birth date, and becomes the patient of the main window's
// current visit; a newly registered patient's general data open for the rest.
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace patients {

class upnovpac : public ui::Window {
    Q_OBJECT
public:
    upnovpac();

    // The Click of "UPIŠI PACIJENTA".
    void registerPatient();
    // Esc and the close button: the window hides, nothing is written.
    void back() override;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void birthDateChanged(const QString& text);
    void takeExisting(qint64 id, const QString& surname, const QString& name, const db::Value& birth);
    void takeNew(qint64 id);
    void dateTheVisit();

    ui::ControlArray<QLineEdit> Text1;
    QPushButton* Command1 = nullptr;
};

}  // namespace patients
