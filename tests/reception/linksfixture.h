#pragma once
// The main window with a patient of known age in the current visit, and small
// stand-in windows under the names of the windows that the links open.
#include "platform/clock.h"
#include "platform/format.h"
#include "popisrows.h"
#include "prijemfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace receptiontest {

// A window that counts how often it was shown, and runs a check when it is.
class StandInWindow : public ui::Window {
public:
    explicit StandInWindow(const QString& name) : ui::Window(name) {}
    int shown = 0;
    std::function<void()> onShow;

protected:
    void onActivate() override
    {
        ++shown;
        if (onShow) onShow();
    }
};
struct PrescriptionStandIn : StandInWindow {
    PrescriptionStandIn() : StandInWindow("recept")
    {
        ui::make<QLabel>(this, "Label2");
        ui::make<QLineEdit>(this, "Text4");
    }
};
struct ChartStandIn : StandInWindow {
    ChartStandIn() : StandInWindow("karton") { ui::make<QLineEdit>(this, "Text6(0)"); }
};
struct ReferralStandIn : StandInWindow {
    ReferralStandIn() : StandInWindow("skzuputn") {}
};
struct CopaymentStandIn : StandInWindow {
    CopaymentStandIn() : StandInWindow("sudjelpac") {}
};

class LinksTest : public PrijemTest {
protected:
    static QDate today() { return {2017, 3, 7}; }

    void SetUp() override
    {
        pclock::set(QDateTime(today(), QTime(10, 15)));
        ui::registerWindow<PrescriptionStandIn>("recept");
        ui::registerWindow<ChartStandIn>("karton");
        ui::registerWindow<ReferralStandIn>("skzuputn");
        ui::registerWindow<CopaymentStandIn>("sudjelpac");
        registerOf(2, 5);
    }
    void TearDown() override { pclock::reset(); }

    // A register row and the visit's patient: born `ageDays` days before today.
    qint64 choosePatient(qint64 ageDays, const QString& exemption = {})
    {
        return choosePatientBorn(fmt::shortDate(today().addDays(-ageDays)), exemption);
    }
    qint64 choosePatientBorn(const QString& birthShown, const QString& exemption = {})
    {
        const qint64 id = addPatient(pelko, {{"Prezime", "KOVAČ"},
                                             {"Ime", "IVA"},
                                             {"DatRodj", fmt::isoDate(today().addYears(-40))},
                                             {"SifraOslob", exemption}});
        if (!w) open();
        setText("Label2(0)", "KOVAČ");
        setText("Label2(1)", "IVA");
        setText("Label2(2)", birthShown);
        setText("Label2(3)", QString::number(id));
        return id;
    }
    template <class T>
    T* standIn()
    {
        return ui::window<T>();
    }
};

}  // namespace receptiontest
