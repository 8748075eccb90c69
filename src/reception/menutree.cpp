/*
 * Holds the main window's menu bar as one flat, ordered list of rows and builds it into a
 * QMenuBar. The structure lies in the order alone: a Menu or SubMenu row opens a container that
 * the following Item and Separator rows fill, until the next Menu, TopItem or EndSubMenu.
 * buildMenuTree walks the rows once with two pointers, the current menu and the menu holding the
 * open submenu, and hides every action it creates. The two registries at the end are shared
 * storage that other code fills after the bar is built.
 */
#include "reception/menutree.h"

#include "platform/ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace reception {

// The list is a function-local static, built once on the first call and shared by every caller; a
// row's name is passed on to the menu or action built from it.
const std::vector<MenuRow>& menuTree()
{
    using R = MenuRow;
    static const std::vector<MenuRow> tree = {
        {R::Menu, "opc", "Opcije"},
        {R::Item, "novpos", "Nova posjeta", Qt::Key_F5},
        {R::Item, "brisposj", "Brisanje posjete"},
        {R::Separator},
        {R::Item, "pospac", "Posjete pacijenta", Qt::Key_F2},
        {R::Separator},
        {R::Item, "popispacijen", "Popis pacijenata"},
        {R::Separator},
        {R::Item, "izjavnovpac", "Izjava za novog pacijenta"},
        {R::Item, "putninal", "Putni nalog"},
        {R::Item, "saniprij", "Sanitetski prijevoz"},
        {R::Item, "prijoztuc", "Prijava ozljede i tučnjave"},
        {R::Item, "evide", "Evidencije"},
        {R::Item, "ispripot", "Ispričnice i potvrde"},
        {R::Item, "pristnalijec", "Pristanak na liječenje"},
        {R::Separator},
        {R::Item, "pregsadrz", "Pregled sadržaja diskete, CD-a ili arhive"},
        {R::Separator},
        {R::Item, "potvopoma", "Potvrda o pomagalu"},
        {R::Item, "fazprotrad", "Faze protetskih radova"},
        {R::Item, "zubtehnal", "Zubotehnički nalog"},
        {R::Separator},
        {R::Item, "upozdr", "Upitnik o zdravlju"},
        {R::Item, "izvstpos", "Izvanstandardni postupci"},
        {R::Item, "skupost", "Skupni postupci"},

        {R::Menu, "izvje", "Izvješća"},
        {R::Item, "mjizvport", "Mjesečno izvješće za portal"},
        {R::Item, "mjesizv", "Mjesečno izvješće na papiru"},
        {R::SubMenu, "popos", "po postupcima"},
        {R::Item, "poskpp(0)", "Konzervativa"},
        {R::Item, "poskpp(1)", "Protetika"},
        {R::Item, "poskpp(2)", "Preventiva"},
        {R::Item, "poskpp(3)", "DTP"},
        {R::EndSubMenu},
        {R::SubMenu, "poiskat", "po ispostavama i kategorijama"},
        {R::Item, "ispkatkpp(0)", "Konzervativa"},
        {R::Item, "ispkatkpp(1)", "Protetika"},
        {R::Item, "ispkatkpp(2)", "Preventiva"},
        {R::Item, "ispkatkpp(3)", "DTP"},
        {R::EndSubMenu},
        {R::Item, "oizvstus", "o izvanstandardnim uslugama"},
        {R::Item, "dodizvsib", "o potrošnji rp. i up."},
        {R::Separator},
        {R::Item, "orpregpost", "Orijentacijski pregled po postupku"},
        {R::Item, "pregsvihpost", "Pregled svih DTP-a u nekom razdoblju"},
        {R::Separator},
        {R::Item, "dnevizv", "Dnevno izvješće"},
        {R::Item, "godstizv", "Godišnje statističko izvješće"},

        {R::Menu, "rcn", "Računi"},
        {R::Item, "protetsrn", "Protetski račun novi (DTP)", Qt::Key_F3},
        {R::Item, "protetsracstar", "Protetski račun stari do 01.04.13"},
        {R::Item, "osracun", "Osobni račun (HZZO)"},
        {R::Item, "privracun", "Privatni račun"},
        {R::Item, "ponudrac", "Ponude"},
        {R::Item, "racozlj", "Račun za ozljede na radu (HZZOZR)"},
        {R::Separator},
        {R::Item, "raczakorprog", "Račun za korištenje programa Pelko"},

        {R::TopItem, "naru", "Naručivanje"},
        {R::TopItem, "materij", "Materijali"},
        {R::TopItem, "tablprik", "Tabl. prikaz"},

        {R::Menu, "cezihmenu", "Cezih"},
        {R::Item, "infopac", "Informacije o pacijentu"},
        {R::Separator},
        {R::Item, "dnevnipregpor", "Dnevni pregled poruka"},
        {R::Separator},
        {R::Item, "spojnacez", "Spoj na Cezih"},
        {R::Separator},
        {R::SubMenu, "storniran", "Storniranje"},
        {R::Item, "stornposj", "posjete"},
        {R::EndSubMenu},

        {R::Menu, "serv", "Servis"},
        {R::Item, "mkbe", "MKB"},
        {R::Item, "listli", "Lista lijekova"},
        {R::Item, "sifrar", "Šifrarnici"},
        {R::Item, "plavknj", "Plava knjiga (postupci)"},
        {R::Separator},
        {R::Item, "opodlijord", "Opći podaci ordinacije"},
        {R::Item, "prilag", "Prilagodba programa"},
        {R::Separator},
        {R::Item, "preglbaz", "Pregled baza"},
        {R::Separator},
        {R::Item, "hzport", "HZZO portal (Internet)"},
        {R::Item, "hzzport2", "HZZO portal (2. način spajanja)"},
        {R::Item, "novrazpod", "Nova razmjena podataka HZZO portal"},
        {R::Item, "raskopzipf", "Učitaj podatke iz fajla s HZZO portala"},
        {R::Separator},
        {R::Item, "proviskDZO", "Provjera iskaznice osn. i dop. osig."},
        {R::Item, "proviskcro", "Provjera iskaznice Croatia dopunsko"},
        {R::Separator},
        {R::Item, "pom", "Pomoć"},
        {R::Item, "novupr", "Novosti u programu"},
        {R::Item, "posporupel", "Pošalji poruku u Pelko"},
        {R::Item, "nadprog", "Nadogradnja programa (1. način)"},
        {R::Item, "nadprog2", "Nadogradnja programa (2. način)"},
        {R::Separator},
        {R::Item, "provstacez", "Provjera stanja Ceziha"},
        {R::Separator},
        {R::Item, "otvnotep", "Otvori Notepad"},
        {R::Item, "povspel", "Povezivanje s Pelkom"},

        {R::TopItem, "povr", "Izlaz"},
    };
    return tree;
}

// E.g. "Opcije" becomes "    Opcije    ", fourteen characters.
QString topLevelCaption(const QString& caption) { return QStringLiteral("    ") + caption + QStringLiteral("    "); }

void buildMenuTree(QMenuBar* bar)
{
    // Rows of kind Item, Separator and SubMenu must follow a Menu row with no TopItem between,
    // since the start and a TopItem leave menu null; only one submenu level can be open, as outer
    // holds a single menu.
    QMenu* menu = nullptr;
    QMenu* outer = nullptr;  // the menu that holds the open submenu
    for (const MenuRow& r : menuTree()) {
        // Names are read as Latin-1, captions as UTF-8, which the captions' national letters need.
        const QString name = QString::fromLatin1(r.name);
        const QString caption = QString::fromUtf8(r.caption);
        switch (r.kind) {
        case MenuRow::Menu:
            menu = ui::addMenu(bar, name, topLevelCaption(caption));
            // A new top-level menu drops any submenu left open, so a missing EndSubMenu does not
            // carry into the next menu.
            outer = nullptr;
            break;
        case MenuRow::TopItem: {
            QAction* a = bar->addAction(topLevelCaption(caption));
            a->setObjectName(name);
            // The action stays hidden here; menu is cleared because the rows after a TopItem
            // belong to no menu.
            a->setVisible(false);
            menu = nullptr;
            break;
        }
        case MenuRow::Item: {
            // A key of 0 gives an empty key sequence and no shortcut; e.g. Qt::Key_F5 on novpos
            // makes F5 its shortcut.
            QAction* a = ui::addMenuItem(menu, name, caption, r.key ? QKeySequence(r.key) : QKeySequence());
            a->setVisible(false);
            break;
        }
        case MenuRow::Separator:
            menu->addSeparator();
            break;
        case MenuRow::SubMenu:
            // The submenu becomes the current menu, and its items go into it until EndSubMenu
            // restores outer.
            outer = menu;
            menu = ui::addSubMenu(menu, name, caption);
            break;
        case MenuRow::EndSubMenu:
            menu = outer;
            outer = nullptr;
            break;
        }
    }
}

std::map<QString, std::function<void()>>& menuActions()
{
    // One map for the whole program, empty until other code adds to it; the reference lets callers
    // insert and look up entries in place.
    static std::map<QString, std::function<void()>> actions;
    return actions;
}

std::function<void(int)>& procedureFrameLinkAction()
{
    // Empty until set; calling an empty std::function throws std::bad_function_call, so it must be
    // tested before a call.
    static std::function<void(int)> action;
    return action;
}

}  // namespace reception
