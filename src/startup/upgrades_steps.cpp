/*
 * Builds the ordered list of dated upgrade steps and the helpers their actions share. Each
 * UpgradeStep pairs a date with a main-computer flag, the shipped databases it reads and an
 * action; most actions run their changes through the shared actions and end by writing the step's
 * marker through mark or writeUpgradeMarker. The Run passed to every action of one run carries one
 * piece of shared state: whether the drug list has already been replaced. The list is built once
 * and keeps the order in which it was pushed, which is not always date order (101114 comes after
 * 251114).
 */
#include "startup/upgrades_internal.h"

#include "startup/upgrades.h"

#include "platform/paths.h"
#include "startup/localsettings.h"

#include <QDate>

namespace startup::upgrade_detail {

// ---- the list of steps ----


// The shipped database of a date.
QString up(const char* date) { return QStringLiteral("upg%1.mdb").arg(QString::fromLatin1(date)); }

// The marker texts hold Croatian letters such as "š", so they are read as UTF-8 rather than
// Latin-1.
void mark(const QString& date, const char* text) { writeUpgradeMarker(date, QString::fromUtf8(text)); }

// One of the positions of the drug-list replacement. It runs once per run; the later
// positions of the same run only record that they are done.
void drugListPosition(Run& run, const QString& date)
{
    if (!run.drugListReplaced)
        replaceDrugListAt(date);
    else
        writeUpgradeMarker(date);
    run.drugListReplaced = true;
}

// A step whose only work is to copy shipped tables into one database after dropping
// the old ones.
std::function<void(Run&, const QString&)> replaceTables(QString source, QString target, QStringList tables,
                                                        const char* text)
{
    // Captures by value because the action is stored in the static list and outlives this call;
    // text must therefore point to storage that lives as long, as the string literals passed here
    // do.
    return [=](Run&, const QString& date) {
        // Every listed table is dropped before any is copied in; for 290914 that is Putnal, then
        // Putnal2, then both copies.
        for (const QString& t : tables)
            dropTable(target, t);
        for (const QString& t : tables)
            copyIn(source, t, target);
        // Reached only when every drop and copy returned, so a throwing copy leaves the step
        // without its marker.
        mark(date, text);
    };
}

// Step 32's rule: the supplementary insurer follows from the card number's form.
void supplementaryInsurers()
{
    // addColumn works on the file by name with its own connection, so the column exists before
    // this connection opens and the updates can use it.
    addColumn(pelkoDb, QStringLiteral("Popis"), textColumn(QStringLiteral("DopOsiguravatelj"), 5));
    db::Database d(pelkoDb);
    db::Transaction tx(d);
    // The first pattern is eight characters long and the second is longer, so one card number can
    // match only one of them.
    d.exec(QStringLiteral("UPDATE Popis SET DopOsiguravatelj = 'HZZO' "
                          "WHERE BrojIskDop IS NOT NULL AND BrojIskDop LIKE '########'"));
    d.exec(QStringLiteral("UPDATE Popis SET DopOsiguravatelj = 'CRO' "
                          "WHERE BrojIskDop IS NOT NULL AND BrojIskDop LIKE '###################'"));
    tx.commit();
}

// Step 39: a dental status whose message the companion has among its procedures of
// kind 6 is queued again. The candidate rows are those sent when the step begins.
void requeueDentalStatuses()
{
    db::Database k(kovraDb);
    db::Database p(pelkoDb);
    // The snapshot is taken before any clearing, so rows cleared in the loop stay in it. A NULL
    // IDPac is stored as -1.
    std::vector<std::pair<qint64, qint64>> sent;  // rowid, IDPac
    for (const auto& r : p.rows(QStringLiteral("SELECT rowid, IDPac FROM StatusHZZO "
                                               "WHERE Komunikacijska IS NOT NULL ORDER BY rowid")))
        sent.emplace_back(r[0].toInt(), r[1].isNull() ? -1 : r[1].toInt());
    // Only the register's changes are in the transaction; the companion database is only read.
    db::Transaction tx(p);
    // Each statement is prepared once and then reset and rebound for every row; this one takes the
    // newest data row with the message ID.
    db::Statement data(k, QStringLiteral("SELECT OS_IdentifikacijskiBroj FROM KomunikacijskaPorukaData "
                                         "WHERE ID = ? ORDER BY rowid DESC LIMIT 1"));
    db::Statement patient(p, QStringLiteral("SELECT ID FROM Popis WHERE MB = ? ORDER BY MB, rowid LIMIT 1"));
    db::Statement clear(p, QStringLiteral("UPDATE StatusHZZO SET Komunikacijska = NULL WHERE rowid = ?"));
    for (const auto& r :
         k.rows(QStringLiteral("SELECT ID_KomunikacijskaPorukaData FROM KomunikacijskaPorukaPostupci "
                               "WHERE SifraPostupkaVrijednost = '6'"))) {
        // A procedure row without a message ID, without a data row or without a patient whose MB
        // matches is skipped.
        if (r[0].isNull())
            continue;
        data.reset();
        data.bind(1, r[0]);
        if (!data.step())
            continue;
        const QString mbo = data.column(0).toString();
        patient.reset();
        patient.bind(1, mbo);
        if (!patient.step())
            continue;
        const qint64 id = patient.column(0).toInt();
        // Walks the snapshot from the highest rowid down and clears only the newest sent status of
        // that patient. For example, with sent rows 3 and 9 for patient 7, row 9 is cleared; a
        // second kind-6 procedure of the same patient finds row 9 again in the snapshot, so row 3
        // stays.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->second != id)
                continue;
            clear.reset();
            clear.bind(1, it->first);
            clear.step();
            break;
        }
    }
    // Leaves neither read statement partway through its results when the transaction commits.
    data.reset();
    patient.reset();
    tx.commit();
}

const std::vector<UpgradeStep>& stepList()
{
    // The function-local static is initialised once, by the lambda invoked on the spot, and every
    // later call returns the same vector.
    static const std::vector<UpgradeStep> list = [] {
        std::vector<UpgradeStep> s;
        // This action calls the replaceTables action directly with its own run and date, so the
        // marker comes from there after both columns are added.
        s.push_back({"290914", false, {up("290914")}, [](Run& run, const QString& date) {
                         addColumn(pelkoDb, "Karton", textColumn("Anamneza", 255));
                         addColumn(pelkoDb, "Karton", textColumn("Status", 255));
                         replaceTables(up("290914"), listaDb, {"Putnal", "Putnal2"}, ": Anamneza i Status")(run, date);
                     }});
        s.push_back({"071114", false, {}, [](Run&, const QString& date) {
                         addColumn(pelkoDb, "StatusHZZO", textColumn("BrojPosjete", 9));
                         mark(date, ": StatusHZZO: BrojPosjete");
                     }});
        s.push_back({"091114", false, {up("091114")}, [](Run&, const QString& date) {
                         copyIn(up("091114"), "VrstaUputnice", pelkoDb);
                         mark(date, ": Vrsta uputnice");
                     }});
        s.push_back({"181114", false, {up("181114")}, [](Run&, const QString& date) {
                         dropTable(listaDb, "PlavaKnjiga");
                         copyIn(up("181114"), "DopusteniDTP", listaDb);
                         copyIn(up("181114"), "PlavaKnjiga", listaDb);
                         mark(date, ": Nova PlavaKnjiga i DopušteniDTP");
                     }});
        s.push_back({"251114", false, {up("251114")}, [](Run&, const QString& date) {
                         dropTable(listaDb, "Kzn");
                         copyIn(up("251114"), "Kzn", listaDb);
                         mark(date, ": Nova PlavaKnjiga i DopušteniDTP");
                         msg("Dodani su novi postupci E-naručivanja!");
                     }});
        // The integration component of the companion comes with the companion's own
        // installation here: the step only leaves the companion's flag as it did.
        s.push_back({"101114", false, {}, [](Run&, const QString& date) {
                         setIzlaz(1);
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"080115", false, {up("080115")}, replaceTables(up("080115"), listaDb, {"Izjava"}, ": Nova Izjava")});
        s.push_back({"230115", false, {up("230115")},
                     replaceTables(up("230115"), listaDb, {"GodStatIzv1"}, ": Novo god izv")});
        // 030315 writes only a marker; 040315, below, does nothing and writes no marker of its
        // own.
        s.push_back({"030315", false, {}, [](Run&, const QString& date) { mark(date, ":"); }});
        s.push_back({"040315", false, {}, [](Run&, const QString&) {}});
        s.push_back({"120315", false, {}, [](Run&, const QString& date) {
                         setServiceAddress("HZZOInfoOPacijentuUrl", settingkey::insuredInfoHost, ":6443/osiginfo-3");
                         mark(date, ": Novi URL za osiginfo");
                     }});
        // One of seven drug-list positions in the list (310315 through 270717), each reading the
        // shipped drug-list file. Within one run, only the first one due does the replacement.
        s.push_back({"310315", false, {drugListFile}, drugListPosition});
        s.push_back({"070415", false, {up("070415")}, [](Run&, const QString& date) {
                         setServiceAddress("NppServiceUrl", settingkey::nppHost, ":5443/NPP");
                         dropTable(listaDb, "DopusteniDTP");
                         dropTable(pelkoDb, "SKZDTP");
                         msg("Ubačen je novi popis SKZ DTP-a (za SKZ uputnice)!");
                         // Twenty-eight old prescription tables are dropped one at a time.
                         for (const char* b :
                              {"Recepti280511", "Recepti261013", "Recepti260813", "Recepti250414", "Recepti231213",
                               "Recepti221014", "Recepti220610", "Recepti180111", "Recepti131112", "Recepti110814",
                               "Recepti110512", "Recepti100214", "Recepti090913", "Recepti081210", "Recepti060513",
                               "Recepti040914", "Recepti030315", "Recepti030214", "Recepti030114", "Recepti100513",
                               "Recepti110914", "Recepti120710", "Recepti130614", "Recepti140214", "Recepti210814",
                               "Recepti230913", "Recepti291013", "Recepti300813"}) {
                             // A db::Error from one drop is swallowed, so a table that is absent
                             // does not stop the step; other exceptions still propagate.
                             try {
                                 dropTable(pelkoDb, b);
                             } catch (const db::Error&) {
                             }
                         }
                         // These copies come after the drops of DopusteniDTP and SKZDTP above, so
                         // they are copied in fresh.
                         copyIn(up("070415"), "HalmedPisma", listaDb);
                         copyIn(up("070415"), "DopusteniDTP", listaDb);
                         copyIn(up("070415"), "SKZDTP", pelkoDb);
                         mark(date, ":");
                     }});
        // Marked for the main computer only. The companion is asked to exit before its database or
        // files are changed.
        s.push_back({"180515", true, {up("180515")}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyIn(up("180515"), "ClientMessage", kovraDb);
                         copyIn(up("180515"), "ClientMessageAttachment", kovraDb);
                         addColumn(kovraDb, "KovragentAlarm", textColumn("IdPoruke", 100));
                         addColumn(kovraDb, "KovragentAlarm", textColumn("StupanjAlarma", 32));
                         // A Memo column is given a size of 0.
                         addColumn(kovraDb, "KovragentAlarm", {"PrijavljeniException", db::ColType::Memo, 0, {}});
                         setServiceAddress("CompletedTransactions_NMW_Url", settingkey::completedTransactionsHost,
                                           ":7443/WS/MCCI_AR100002_Service");
                         exec(kovraDb, "UPDATE KovragentSvojstva SET PollService = 'NMW'");
                         // Each table is copied on its own, and any std::exception is swallowed,
                         // so one that cannot be copied does not stop the rest of the step.
                         for (const char* t : {"HZZOOrtoPomagala", "HZZO_O_OrtoPomagala"}) {
                             try {
                                 copyIn(up("180515"), t, kovraDb);
                             } catch (const std::exception&) {
                             }
                         }
                         // A failed alteration is ignored, and the step goes on.
                         try {
                             alterColumn(kovraDb, "NppStatusOsobeResponseDetails", textColumn("Datum", 32));
                         } catch (const std::exception&) {
                         }
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7v3dt.dll", "hl7cenbc.dll"});
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"220515", false, {up("220515")},
                     replaceTables(up("220515"), listaDb, {"Putnal"}, ": nadogradnja Putnal obrazac")});
        s.push_back({"250515", false, {up("250515")},
                     replaceTables(up("250515"), listaDb, {"Suglasnost"}, ": Nova Suglasnost")});
        s.push_back({"280815", false, {}, [](Run&, const QString& date) { writeUpgradeMarker(date); }});
        s.push_back({"261115", false, {drugListFile}, drugListPosition});
        s.push_back({"130116", false, {up("130116")}, [](Run&, const QString& date) {
                         // Drawer rows dated before 1 January 2016 whose RnBr is NULL or empty get
                         // '002015'; newer rows are left alone.
                         exec(pelkoDb,
                              "UPDATE Ladice SET RnBr = '002015' "
                              "WHERE (RnBr IS NULL OR RnBr = '') AND Datum < ?",
                              {QDate(2016, 1, 1)});
                         addColumn(pelkoDb, "ProtSkupRacuni2", textColumn("BrElem", 2));
                         addColumn(pelkoDb, "PotvrdeOPomagalima", textColumn("BrElem", 2));
                         copyIn(up("130116"), "ProtRad2N", pelkoDb);
                         copyIn(up("130116"), "ProtRadDTPN", pelkoDb);
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"220216", true, {up("220216")}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyIn(up("220216"), "FizDohvat", kovraDb);
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe"});
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230216", false, {drugListFile}, drugListPosition});
        s.push_back({"030516", true, {up("020516")}, [](Run&, const QString& date) {
                         addColumn(pelkoDb, "SudjelovanjePacijenata", textColumn("OIB", 13));
                         addColumn(pelkoDb, "SudjelovanjePacijenata", textColumn("Autorizacija", 20));
                         // An empty or all-blank setting leaves Svojstva untouched; the rest of
                         // the step still runs.
                         const QString host = localSetting(settingkey::infoOthersHost).trimmed();
                         if (!host.isEmpty()) {
                             // One row of the setting, also when the step runs again.
                             db::Database k(kovraDb);
                             db::Transaction tx(k);
                             k.exec("DELETE FROM Svojstva WHERE NazivSvojstva = 'InfoOthersServiceUrl'");
                             k.exec("INSERT INTO Svojstva (NazivSvojstva, Vrijednost) VALUES (?, ?)",
                                    {"InfoOthersServiceUrl", "https://" + host + "/InfoOthers/InfoOthers.svc"});
                             tx.commit();
                         }
                         setIzlaz(-1);
                         askForCompanionExit();
                         for (const char* t : {"IO_Autorizacija", "IO_DohvatiOthers", "IO_O_Autorizacija",
                                               "IO_O_DohvatiOthers", "IO_O_DohvatiOthers_Police", "IO_O_Storno",
                                               "IO_Storno"})
                             copyIn(up("020516"), t, kovraDb);
                         msg(upgradeDone);
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7cenbc.dll", "hl7v3dt.dll"});
                         // With folderMark "1" the companion gets Kovra.exe.config; with any other
                         // value it gets Kovra2.exe.config. Either way the file is copied under
                         // the name Kovra.exe.config.
                         copyCompanionFile(paths::folderMark() == "1" ? "Kovra.exe.config" : "Kovra2.exe.config",
                                           "Kovra.exe.config");
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230616", false, {}, [](Run&, const QString& date) { writeUpgradeMarker(date); }});
        s.push_back({"070716", false, {up("070716")},
                     replaceTables(up("070716"), pelkoDb, {"ProtRad2N", "ProtRadDTPN"}, ": nadogradnja protetike")});
        s.push_back({"260716", false, {}, [](Run&, const QString& date) {
                         exec(listaDb, "DELETE FROM DTP WHERE Sifra = 'DM028'");
                         writeUpgradeMarker(date);
                     }});
        s.push_back({"111016", false, {}, [](Run&, const QString& date) {
                         db::Database d(pelkoDb);
                         db::Transaction tx(d);
                         // Both code changes apply only to rows with CijenaDL022 = 1; the marker
                         // is written only after they commit.
                         d.exec("UPDATE ProtRadDTPN SET DTP = 'DM713' WHERE DTP = 'DM613' AND CijenaDL022 = 1");
                         d.exec("UPDATE ProtRadDTPN SET DTP = 'DM714' WHERE DTP = 'DM614' AND CijenaDL022 = 1");
                         tx.commit();
                         mark(date, ": nadogradnja protetike");
                     }});
        s.push_back({"221016", false, {drugListFile}, drugListPosition});
        s.push_back({"310117", false, {}, [](Run&, const QString& date) {
                         const QString vat = QStringLiteral(
                             "Porez na dodanu vrijednost nije zaračunat u skladu s člankom 39., stavak 1 Zakona o "
                             "porezu na dodanu vrijednost.");
                         // A layout this installation does not hold comes with its document,
                         // already with the new text.
                         db::Database d(listaDb);
                         db::Transaction tx(d);
                         // The layout names are table names, so they are quoted with q and spliced
                         // into the SQL; the text and the line number are bound as parameters. The
                         // row with A1 = 1, A2 = 6 and A3 = line gets the new text.
                         for (const auto& [layout, line] : {std::pair{"ProtetskiRacunOsnovno", 273},
                                                            std::pair{"ProtetskiRacunDopunsko", 273},
                                                            std::pair{"OsobniRacun", 276}})
                             if (d.hasTable(layout))
                                 d.exec("UPDATE " + q(layout) + " SET A7 = ? WHERE A1 = 1 AND A2 = 6 AND A3 = ?",
                                        {vat, line});
                         tx.commit();
                         mark(date, ": nadogradnja obrasca");
                     }});
        // Unlike 180515, this step writes its marker before showing the closing message.
        s.push_back({"140217", true, {}, [](Run&, const QString& date) {
                         setIzlaz(-1);
                         askForCompanionExit();
                         copyCompanionFiles({"Kovra.exe", "IKExt.dll", "hl7cenbc.dll", "hl7v3dt.dll"});
                         mark(date, ": nadogradnja Kovra");
                         msg(upgradeDone);
                     }});
        s.push_back({"160217", false, {}, [](Run&, const QString& date) {
                         addColumn(kovraDb, "IO_Autorizacija", textColumn("SifraUstanove", 20));
                         mark(date, ": nadogradnja Kovra");
                     }});
        s.push_back({"230217", false, {drugListFile}, drugListPosition});
        s.push_back({"050417", false, {}, [](Run&, const QString& date) {
                         supplementaryInsurers();
                         mark(date, ": nadogradnja DopOsiguravatelj");
                     }});
        s.push_back({"270617", false, {drugListFile}, drugListPosition});
        s.push_back({"040717", false, {up("040717")}, [](Run&, const QString& date) {
                         // A run cut short after the old catalogue was moved aside keeps that
                         // copy; the DTP found then is one the start made.
                         {
                             db::Database d(listaDb);
                             // A DTP is renamed only while no DTP040717 exists, so a rerun keeps
                             // the first copy that was moved aside.
                             if (!d.hasTable("DTP040717") && d.hasTable("DTP"))
                                 d.exec("ALTER TABLE DTP RENAME TO DTP040717");
                         }
                         copyIn(up("040717"), "DTP", listaDb);
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"060717", false, {up("060717")}, [](Run&, const QString& date) {
                         // 060717 drops and replaces the catalogue again; the DTP040717 copy from
                         // 040717 is not touched.
                         dropTable(listaDb, "DTP");
                         dropTable(pelkoDb, "ProtRad2N");
                         dropTable(pelkoDb, "ProtRadDTPN");
                         copyIn(up("060717"), "DTP", listaDb);
                         copyIn(up("060717"), "ProtRad2N", pelkoDb);
                         copyIn(up("060717"), "ProtRadDTPN", pelkoDb);
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"210717", false, {}, [](Run&, const QString& date) {
                         // The old engine's Date holds the time as well.
                         addColumn(pelkoDb, "StatusHZZO", {"Komunikacijska", db::ColType::DateTime, 0, {}});
                         // The value column of the companion's procedure entities becomes Single.
                         alterColumn(kovraDb, "KomunikacijskaPorukaPostupciEntiteti",
                                     {"VrijednostEntiteta", db::ColType::Single, 0, {}});
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"260717", false, {}, [](Run&, const QString& date) {
                         // Every status dated after 30 June 2017 has Komunikacijska cleared.
                         exec(pelkoDb, "UPDATE StatusHZZO SET Komunikacijska = NULL WHERE Datum > ?",
                              {QDate(2017, 6, 30)});
                         mark(date, ": Novi DTP");
                     }});
        s.push_back({"270717", false, {drugListFile}, drugListPosition});
        s.push_back({"300817", false, {up("300817")}, [](Run&, const QString& date) {
                         // Dental statuses are queued again before the new PutnalV layouts are
                         // copied in; if the requeue throws, nothing is copied and no marker is
                         // written.
                         requeueDentalStatuses();
                         copyIn(up("300817"), "PutnalV", listaDb);
                         copyIn(up("300817"), "PutnalV2", listaDb);
                         mark(date, ": Novi DTP");
                     }});
        return s;
    }();
    // Returns the same static vector on every call.
    return list;
}

}  // namespace startup::upgrade_detail
