// The main window's menus: the tree, the one way an item opens another window,
// the two patient forms, and the items that open documents, web pages and
// programs.
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "patients/posjetepac.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "reception/menutree.h"
#include "reception/prijem.h"
#include "reception/prijem_insurerinfo.h"
#include "reception/prijem_menus.h"
#include "reception/prijem_service.h"
#include "startup/localsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace reception {

namespace {

void setControlText(ui::Window& w, const char* control, const QString& text)
{
    if (QWidget* c = ui::find<QWidget>(&w, QLatin1String(control))) c->setProperty("text", text);
}

QString fullName(const VisitValues& v) { return v.firstName + u' ' + v.surname; }

// The patient id as a number for the queries of the target windows: only digits
// ever reach a query, and as a bound value.
qint64 idNumber(const QString& id) { return qint64(oldtext::val(id)); }

void patientVisits(ui::Window& target, const VisitValues& v)
{
    if (auto* visits = qobject_cast<patients::posjetepac*>(&target))
        visits->loadVisits(v.id, QStringLiteral("Posjete pacijenta ") + fullName(v) + QStringLiteral(", ") + v.birth);
}

void registerRow(ui::Window& target, const VisitValues& v)
{
    if (v.id.isEmpty()) return;
    if (auto* data = target.findChild<ui::DataControl*>(QStringLiteral("Data1")))
        data->findFirst(QStringLiteral("ID = ?"), {idNumber(v.id)});
}

void newPatientStatement(ui::Window& target, const VisitValues& v) { setControlText(target, "Label2", v.id); }

void travelOrder(ui::Window& target, const VisitValues& v)
{
    setControlText(target, "Label9", v.id);
    setControlText(target, "Text1(1)", v.dg);
}

void ambulanceTransport(ui::Window& target, const VisitValues& v)
{
    setControlText(target, "Label9", v.id);
    setControlText(target, "Label1", fullName(v));
    setControlText(target, "Text6", v.dg);
    if (auto* data = target.findChild<ui::DataControl*>(QStringLiteral("Data1"))) {
        data->setRecordSource(QStringLiteral("select * from SanitPrijevoz where IDPac = ?"), {idNumber(v.id)});
        data->refresh();
    }
    QMetaObject::invokeMethod(&target, "sir1", Qt::DirectConnection);
}

void registers(ui::Window& target, const VisitValues& v)
{
    setControlText(target, "Label9", v.id);
    setControlText(target, "Label1(1)", fullName(v));
}

void chooserFromMain(ui::Window&, const VisitValues&) { core::state().chooserReturnCode = 1; }

void personalInvoicePanel(ui::Window& target, bool shown)
{
    if (QWidget* frame = ui::find<QWidget>(&target, QStringLiteral("Frame4"))) frame->setVisible(shown);
}
void prostheticInvoice(ui::Window& target, const VisitValues&) { personalInvoicePanel(target, false); }
void personalInvoice(ui::Window& target, const VisitValues&) { personalInvoicePanel(target, true); }

void portalFromMain(ui::Window& target, const VisitValues&) { target.setProperty("gdrp", 1); }

// Steps, left to right: C the patient check, L the patient's register row loaded,
// W the visit row stored, S the target shown, H the main window hidden, x the
// item's own settings in the target.
const MenuOpener openers[] = {
    {"pospac", "posjetepac", "WxSH", patientVisits},
    {"popispacijen", "popispac", "xSH", registerRow},
    {"izjavnovpac", "izjnovpac", "CLSx", newPatientStatement},
    {"putninal", "putnalog", "CSxLH", travelOrder},
    {"saniprij", "sanprij", "CSxLH", ambulanceTransport},
    {"prijoztuc", "prijozljede", "CSLH"},
    {"evide", "evidenc", "CSxLH", registers},
    {"ispripot", "ispric", "CLS"},
    {"pregsadrz", "pregdiskcd", "S"},
    {"potvopoma", "potvoprotpom", "CLxSH", chooserFromMain},
    {"fazprotrad", "fazeprotrad", "SH"},
    {"zubtehnal", "zubtnal", "CLS"},
    {"izvstpos", "izvanstand", "CLSH"},
    {"skupost", "skupnipostupci", "SH"},
    {"godstizv", "godstatizv", "S"},
    {"protetsrn", "protskuprac", "CWLSxH", prostheticInvoice},
    {"protetsracstar", "protrac", "CLSH"},
    {"osracun", "protskuprac", "CLSxH", personalInvoice},
    {"privracun", "privrac", "CLSH"},
    {"ponudrac", "ponuda", "CLSH"},
    {"racozlj", "ozljnaradu", "CLSH"},
    {"raczakorprog", "racunpelko", "SH"},
    {"naru", "naruc", "SH"},
    {"materij", "materijal", "S"},
    {"infopac", "hzzoinfopac", "LCSH"},
    {"mkbe", "mkb", "SxH", chooserFromMain},
    {"listli", "lista", "SxH", chooserFromMain},
    {"opodlijord", "opcipodaci", "SH"},
    {"prilag", "prilagodba", "SH"},
    {"preglbaz", "pregbaz", "SH"},
    {"novrazpod", "razmjenaportal", "xS", portalFromMain},
};

// The window whose public report procedure an item runs without showing it.
constexpr const char* nonStandardWindow = "izvanstand";

// Web addresses of the settings: the address as set, with https:// when it names
// no scheme, without a closing slash; empty when nothing is set.
QString siteOf(const char* key)
{
    QString site = startup::localSetting(QString::fromLatin1(key)).trimmed();
    if (site.isEmpty()) return {};
    if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("https://"));
    while (site.endsWith(u'/')) site.chop(1);
    return site;
}
QString makerPage(const QString& page)
{
    const QString site = siteOf(startup::settingkey::makerWeb);
    return site.isEmpty() ? QString() : site + u'/' + page;
}
void openWebPage(const QString& url)
{
    if (!url.isEmpty()) ui::launcher().openUrl(url);
}

// A document shipped with the program, in the program folder: put there from the
// program's own copy when it is missing (the user may then change it).
QString shippedDocument(const QString& name)
{
    const QString path = QDir::current().absoluteFilePath(name);
    if (!QFileInfo::exists(path) && QFile::copy(QStringLiteral(":/data/docs/") + name, path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return path;
}

QString shownDate(const db::Value& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

// Prints the filled hand-over and ends the job; a failure is told to the user.
void printForm(const QString& document)
{
    print::HandOver& h = print::handOver();
    h.printDocumentName = document;
    h.printOrientation = 1;  // portrait
    print::printLayoutDocumentAndEnd();
}

}  // namespace

std::span<const MenuOpener> menuOpeners() { return openers; }

const MenuOpener* menuOpener(const QString& item)
{
    for (const MenuOpener& o : openers)
        if (item == QLatin1String(o.item)) return &o;
    return nullptr;
}

QStringList textEditorCandidates()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
            QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("kwrite"), QStringLiteral("kate"),
            QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}

QAction* prijem::menuItem(const QString& name) const
{
    auto* a = findMenuItem(name);
    if (!a) throw std::logic_error(("no menu item prijem." + name).toStdString());
    return a;
}

QAction* prijem::findMenuItem(const QString& name) const
{
    if (menuIndex_.isEmpty()) {
        // A name borne twice stays out, so that it is looked up as before.
        QSet<QString> twice;
        for (QAction* a : findChildren<QAction*>()) {
            const QString n = a->objectName();
            if (n.isEmpty() || twice.contains(n)) continue;
            if (menuIndex_.contains(n)) {
                menuIndex_.remove(n);
                twice.insert(n);
            } else {
                menuIndex_.insert(n, a);
            }
        }
    }
    if (const auto it = menuIndex_.constFind(name); it != menuIndex_.cend() && *it && (*it)->objectName() == name)
        return *it;
    // An item added after the index was read.
    QAction* a = findChild<QAction*>(name);
    if (a) menuIndex_.insert(name, a);
    return a;
}

void prijem::buildMenus()
{
    buildMenuTree(menuBar());
    auto on = [this](const char* item, auto f) {
        connect(menuItem(QLatin1String(item)), &QAction::triggered, this, [this, f] { guarded([this, f] { f(); }); });
    };
    for (const MenuOpener& o : openers) {
        const MenuOpener* opener = &o;
        on(o.item, [this, opener] { runOpener(*opener); });
    }
    // F5, F2 and F3 are shortcuts of their items and never reach the window's key
    // handler: the item itself refuses a wrong date or time in the box being typed.
    on("novpos", [this] {
        if (focusedVisitBoxRight()) novpos_Click();
    });
    on("brisposj", [this] { deleteVisit(); });
    on("tablprik", [this] { toggleVisitGrid(); });
    on("oizvstus", [] {
        if (ui::Window* w = ui::windowByName(QLatin1String(nonStandardWindow)))
            QMetaObject::invokeMethod(w, "izvj_Click", Qt::DirectConnection);
    });
    on("pristnalijec", [this] { printConsentForm(); });
    on("upozdr", [this] { printHealthQuestionnaire(); });
    on("sifrar", [this] { writ(shippedDocument(QStringLiteral("Sifrarnici.rtx"))); });
    on("plavknj", [this] { writ(shippedDocument(QStringLiteral("Postupci.rtx"))); });
    on("pom", [] { ui::launcher().openDocument(shippedDocument(QStringLiteral("DirevUpute.rtf"))); });
    for (const char* portal : {"hzport", "hzzport2"})
        on(portal, [] {
            const QString site = siteOf(startup::settingkey::insurerPortalSite);
            if (!site.isEmpty()) openWebPage(site + QStringLiteral("/wps/myportal"));
        });
    on("novupr", [] { openWebPage(makerPage(QStringLiteral("stomatologija.html"))); });
    on("posporupel", [] { openWebPage(makerPage(QStringLiteral("kontakt.html"))); });
    on("provstacez", [] { openWebPage(makerPage(QStringLiteral("cezihstatus.html"))); });
    on("otvnotep", [] {
        const QString editor = ui::launcher().findProgram(textEditorCandidates());
        if (!editor.isEmpty()) ui::launcher().start(editor);
    });
    for (const auto& [item, run] : menuActions()) {
        QAction* a = findMenuItem(item);
        if (!a) continue;
        const std::function<void()> f = run;
        connect(a, &QAction::triggered, this, [this, f] { guarded(f); });
    }
    buildReportMenus();
    buildInsurerMenus(this);
    buildServiceMenus(*this);

    const QString web = startup::localSetting(QString::fromLatin1(startup::settingkey::makerWeb)).trimmed();
    if (!web.isEmpty()) menuItem(QStringLiteral("novupr"))->setText(QStringLiteral("Novosti u programu ") + web);
    showAvailableItems();
}

void prijem::showAvailableItems()
{
    // Items whose work is always in the program.
    static const char* const always[] = {
        "novpos",  "brisposj", "tablprik",  "pristnalijec", "upozdr",     "sifrar",  "plavknj",  "pom",
        "hzport",  "hzzport2", "novupr",    "posporupel",   "provstacez", "otvnotep", "dnevnipregpor",
        "spojnacez", "stornposj", "nadprog", "nadprog2",    "povspel",    "povr"};
    for (const char* item : always) menuItem(QLatin1String(item))->setVisible(true);
    for (const MenuOpener& o : openers)
        menuItem(QLatin1String(o.item))->setVisible(ui::windowKnown(QLatin1String(o.target)));
    menuItem(QStringLiteral("oizvstus"))->setVisible(ui::windowKnown(QLatin1String(nonStandardWindow)));
    for (const auto& [item, run] : menuActions())
        if (QAction* a = findMenuItem(item)) a->setVisible(bool(run));
    const InsurerMenuActions& insurer = insurerMenuActions();
    menuItem(QStringLiteral("raskopzipf"))->setVisible(bool(insurer.loadInsuredList));
    menuItem(QStringLiteral("proviskDZO"))->setVisible(bool(insurer.checkInsuranceStatus));
    menuItem(QStringLiteral("proviskcro"))->setVisible(bool(insurer.checkCroatiaCard));

    // A menu or submenu with no item shown is hidden too.
    const QList<QMenu*> menus = menuBar()->findChildren<QMenu*>();
    for (int pass = 0; pass < 2; ++pass)  // submenus first, then the menus that hold them
        for (QMenu* m : menus) {
            bool any = false;
            for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
            m->menuAction()->setVisible(any);
        }
}

bool prijem::storeVisit() { return focusedVisitBoxRight() && Data1->updateRecord(); }

void prijem::runOpener(const MenuOpener& o)
{
    VisitValues v{Label2[3]->text(), Label2[0]->text(), Label2[1]->text(), Label2[2]->text(), Text6->text()};
    ui::Window* target = nullptr;
    auto found = [&] {
        if (!target) target = ui::windowByName(QLatin1String(o.target));
        return target != nullptr;
    };
    for (const char* s = o.steps; *s; ++s) {
        switch (*s) {
        case 'C':
            if (!checkPatient()) return;
            break;
        case 'L':
            ucitpodpac();
            break;
        case 'W':
            if (!storeVisit()) return;
            break;
        case 'S':
            if (!found()) return;
            target->setOpener(this);
            target->showWindow();
            break;
        case 'H':
            hideWindow();
            break;
        case 'x':
            if (!found()) return;
            if (o.settings) o.settings(*target, v);
            break;
        default:
            break;
        }
    }
}

void prijem::printConsentForm()
{
    if (!checkPatient()) return;
    if (!ui::confirm(QStringLiteral("Želite li ispisati Izjavu - Pristanak na stomatološko liječenje?"),
                     QStringLiteral("Pristanak na liječenje")))
        return;
    ucitpodpac();
    const core::PracticeData& practice = core::state().practiceData;
    const core::PatientData& p = core::state().patientData;
    auto& values = print::handOver().printValues;
    values[0] = practice.text(core::PracticeData::DoctorFirstName) + u' ' +
                practice.text(core::PracticeData::DoctorSurname) + QStringLiteral(", dr. med. dent.");
    values[1] = p.firstName() + u' ' + p.surname();
    values[2] = shownDate(p.birthDate());
    values[3] = p.street() + QStringLiteral("  ") + p.city();
    values[4] = fmt::shortDate(pclock::today());
    values[5] = practice.text(core::PracticeData::PracticeAddress);
    printForm(QStringLiteral("PristanakNaLijecenje"));
}

void prijem::printHealthQuestionnaire()
{
    if (!checkPatient()) return;
    ucitpodpac();
    const core::PatientData& p = core::state().patientData;
    auto& values = print::handOver().printValues;
    values[0] = fmt::shortDate(pclock::today());
    // Sex and OIB only as the register holds them: a slot left from an earlier
    // print never shows on this patient's form.
    const auto registerValue = [](const db::Value& v) { return v.isNull() ? db::Value(QString()) : v; };
    values[1] = registerValue(p[core::PatientData::Sex]);
    values[2] = p.firstName() + u' ' + p.surname();
    values[3] = registerValue(p[core::PatientData::Oib]);
    values[4] = p.street() + u' ' + p.city();
    values[5] = shownDate(p.birthDate());
    printForm(QStringLiteral("UpitnikOZdravlju"));
}

}  // namespace reception
