#pragma once
// A program folder with the main window open on a stock of empty visit rows, for
// the windows that choose the visit's patient. The register is filled row by row
// by column names; message boxes are answered by the test dialog service, and
// each message notes which windows were on screen when it came.
#include "reception/popisrows.h"
#include "helpers.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace visittest {

using Fields = std::vector<std::pair<QString, db::Value>>;

// The dialog service, noting for each message whether the main window and the
// window under test were visible.
class WatchingDialogs : public testsupport::ScriptedDialogs {
public:
    QString watched;
    QStringList onScreen;  // per message: "prijem", "<watched>" or both, joined by "+"
    using ScriptedDialogs::message;
    ui::Answer message(const QString& text, const ui::MessageOptions& options) override
    {
        QStringList shown;
        for (const QString& name : {QStringLiteral("prijem"), watched})
            if (ui::Window* w = ui::loadedWindow(name); w && w->isVisible()) shown << name;
        onScreen << shown.join('+');
        return ScriptedDialogs::message(text, options);
    }
};

class VisitTest : public ::testing::Test {
protected:
    VisitTest()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        main = ui::window<reception::prijem>();
        main->showWindow();
    }
    ~VisitTest() override
    {
        ui::destroyAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pclock::reset();
        core::resetState();
    }

    qint64 addPatient(const Fields& fields) { return receptiontest::addPatient(pelko, fields); }
    // A patient with every register datum the chooser asks for.
    qint64 addComplete(const QString& surname, const QString& name, const QString& birth, Fields more = {})
    {
        Fields f{{"Prezime", surname}, {"Ime", name}, {"DatRodj", birth}, {"SifraIspostave", "101"},
                 {"KatOsig", "AO"}, {"Neprijeporan", -1}};
        for (auto& m : more) {
            auto same = std::find_if(f.begin(), f.end(), [&](const auto& x) { return x.first == m.first; });
            if (same != f.end()) same->second = m.second;
            else f.push_back(m);
        }
        return addPatient(f);
    }
    db::Value patient(qint64 id, const QString& column)
    {
        return pelko.scalar("SELECT " + db::quoteName(column) + " FROM Popis WHERE ID = ?", {id});
    }
    db::Value visit(qint64 br, const QString& column)
    {
        return pelko.scalar("SELECT " + db::quoteName(column) + " FROM Pelko WHERE Br = ?", {br});
    }
    QString mainText(const QString& control) const { return main->ctl(control)->property("text").toString(); }
    qint64 currentBr() const { return main->currentBr(); }

    testsupport::ProgramFolder folder;
    WatchingDialogs dlg;
    db::Database pelko{"Pelko.mdb"};
    reception::prijem* main = nullptr;
};

}  // namespace visittest
