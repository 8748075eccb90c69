#pragma once
// A program folder with the general-data window, driven as the user drives it:
// typing key by key into named controls, the card reader typing its track into
// the input box, message boxes answered by the test dialog service. Stand-ins
// take the place of the windows that open the general data and that it returns to.
#include "helpers.h"
#include "patients/popis.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace popistest {

using testsupport::typeKeys;

// The card reader: the test names the track of the next swipe; the reader types it
// into the input box, followed by Enter, and the box's text is the answer.
class CardReaderDialogs : public testsupport::ScriptedDialogs {
public:
    CardReaderDialogs& swipe(const QString& track, const QString& expectedPrompt = {})
    {
        ScriptedDialogs::input(track, expectedPrompt);
        return *this;
    }
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        lastInputTitle = title;
        const QString track = ScriptedDialogs::input(prompt, title, defaultText);
        QLineEdit box;
        box.setText(defaultText);
        if (!track.isEmpty()) typeKeys(&box, track + u'\r');
        return box.text();
    }
    QString lastInputTitle;
};

// A window that the general data return to: it notes the public flag popisosrac as
// it stands when the window is activated.
template <int N>
class StandIn : public ui::Window {
public:
    static const char* nameOf()
    {
        static const char* names[] = {"prijem", "osrac", "ozljnaradu", "protskuprac", "potvoprotpom", "popispac",
                                      "izjsvn"};
        return names[N];
    }
    StandIn() : ui::Window(QString::fromLatin1(nameOf()))
    {
        if (N == 0) {  // the main window's current visit
            for (int i = 0; i < 4; ++i) ui::make<QLineEdit>(this, ui::indexedName("Label2", i));
            for (int i = 0; i < 2; ++i) ui::make<QLineEdit>(this, ui::indexedName("Text8", i));
        }
        if (N == 6) {  // the statement on the European card
            for (int i = 0; i <= 9; ++i) ui::make<QLineEdit>(this, ui::indexedName("t", i))->setText("staro");
            ui::make<QLineEdit>(this, "Label1(9)")->setText("staro");
        }
    }
    int activations = 0;
    bool flagAtActivation = false;

protected:
    void onActivate() override
    {
        ++activations;
        flagAtActivation = property("popisosrac").toBool();
    }
};
using MainStandIn = StandIn<0>;
using InvoiceStandIn = StandIn<3>;
using StatementStandIn = StandIn<6>;

class PopisWindow : public ::testing::Test {
protected:
    PopisWindow()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    }
    ~PopisWindow() override
    {
        ui::destroyAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pclock::reset();
        core::resetState();
    }

    db::Database& pelko()
    {
        if (!db_) db_ = std::make_unique<db::Database>("Pelko.mdb");
        return *db_;
    }
    qint64 addPatient(const QString& surname, const QString& name, const QString& birth = "1975-03-15")
    {
        pelko().exec("INSERT INTO Popis (Prezime, Ime, DatRodj) VALUES (?, ?, ?)", {surname, name, birth});
        return pelko().lastInsertRowId();
    }
    db::Value stored(qint64 id, const QString& column)
    {
        return pelko().scalar("SELECT " + db::quoteName(column) + " FROM Popis WHERE ID = ?", {id});
    }
    patients::popis* open(qint64 id, quint8 code = 0)
    {
        patients::popis::openOn(id, code);
        return ui::window<patients::popis>();
    }
    patients::popis* w() { return ui::window<patients::popis>(); }

    template <class T = QWidget>
    T* ctl(const QString& name)
    {
        return w()->ctl<T>(name);
    }
    QString text(const QString& name)
    {
        QWidget* c = ctl(name);
        if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
        if (auto* e = qobject_cast<QPlainTextEdit*>(c)) return e->toPlainText();
        return c->property("text").toString();
    }
    // Empties the control the way the user does (select all, Delete) and types.
    void type(const QString& name, const QString& keys) { testsupport::typeInto(w(), name, keys); }
    void tick(const QString& name, bool on)
    {
        auto* c = ctl<QCheckBox>(name);
        if (c->isChecked() != on) c->click();
    }
    void leave() { w()->findChild<QAction*>("povr")->trigger(); }

    testsupport::ProgramFolder folder;
    CardReaderDialogs dlg;
    std::unique_ptr<db::Database> db_;
};

}  // namespace popistest
