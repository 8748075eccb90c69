/*
 * Writes the short e-referral instructions, kept as an HTML string, into an A4 PDF at the given
 * path. A QTextDocument lays the HTML out and prints it onto a QPdfWriter, which writes through a
 * QSaveFile, so the file at the path is replaced only when the commit succeeds.
 */
#include "referrals/instructions.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace referrals {

namespace {
const char* const instructionsHtml = R"(
<h2>Nove e-uputnice - kratke upute</h2>
<p>E-uputnicu sastavljate u prozoru <b>SKZ uputnice</b>, koji otvarate iz glavnog prozora za pacijenta
izabrane posjete.</p>
<ol>
<li><b>Djelatnost</b>: na kartici "Djelatnosti" dvoklikom izaberite djelatnost kojoj upućujete. Upisom
dijela naziva u polje "Pronađi ustanovu/djelatnost" popis se sužava.</li>
<li><b>Ustanova</b>: na kartici "Ustanove" dvoklikom izaberite ustanovu (nije obvezno).</li>
<li><b>Dijagnoza</b>: preuzima se iz posjete; možete je upisati i sami (npr. K02.1), opis se popunjava sam.</li>
<li><b>Postupci</b>: na kartici "Postupci i DTP" dvoklikom izaberite postupke ili pretrage koje tražite.
Dvoklik na šifru izabranog postupka uklanja ga. Često korištene skupine postupaka spremite kao predložak
(kartica "Predlošci").</li>
<li><b>Vrsta uputnice</b> (A1 do D2) je obvezna. <b>Vrsta zdravstvene usluge</b> i <b>stupanj potrebe</b>
te <b>prioritizacijski kriteriji</b> nisu obvezni; opis kriterija daje poveznica "Opis šifri".</li>
<li><b>Specijalisti</b>: na kartici "Specijalisti" upišite početak prezimena, izaberite liječnika i
gumbom upišite njegovu šifru u odgovarajuće polje.</li>
</ol>
<p>Izabrani podaci ostaju sačuvani dok se prozor ponovno ne otvori za drugog pacijenta.</p>
)";
}  // namespace

bool writeReferralInstructions(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        // The writer and the document live in an inner block, so the PDF writer is closed before
        // the commit decides whether to replace the file.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("Nove e-uputnice - upute"));
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(instructionsHtml));
        doc.print(&pdf);
    }
    // QSaveFile writes to a temporary file and moves it into place only on commit. If open, a
    // write or the commit fails, the function returns false and any earlier file at the path stays
    // as it was.
    return file.commit();
}

}  // namespace referrals
