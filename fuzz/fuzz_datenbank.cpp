// Loading a database: the byte-level loaders must give exactly what the rules give on the
// decoded lines (groups, search index, the articles of each group), and the lists must be
// in the order the windows rely on.
#include "fuzzhilfe.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/laden.h"
#include "catalogue/textdatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView datei = eingabe(daten, laenge);
    const QStringList zeilen = Katalog::zerlegeZeilen(Katalog::dekodiereDatei(datei));

    const Katalog::Bereiche ausBytes = Katalog::bereicheAusBytes(datei);
    const Katalog::Bereiche ausZeilen = Katalog::bereicheAusZeilen(zeilen);
    PRUEFE(ausBytes.gruppenEintraege == ausZeilen.gruppenEintraege, "Gruppen aus Bytes und aus Zeilen gleich");
    PRUEFE(ausBytes.suchListe == ausZeilen.suchListe, "Suchliste aus Bytes und aus Zeilen gleich");

    const QStringList &gruppen = ausBytes.gruppenEintraege;
    for (qsizetype i = 1; i < gruppen.size(); ++i)
        PRUEFE(Katalog::vergleiche(gruppen[i - 1], gruppen[i]) <= 0, "Gruppen sortiert");
    const QStringList &such = ausBytes.suchListe;
    for (qsizetype i = 1; i < such.size(); ++i)
        PRUEFE(Katalog::vergleiche(such[i - 1], such[i]) < 0, "Suchliste sortiert und ohne Doppelte");

    // A few groups are enough to reach every path; a file of thousands would make each run slow.
    for (qsizetype i = 0; i < gruppen.size() && i < 16; ++i) {
        const Katalog::GruppenArtikel b = Katalog::artikelDerGruppeAusBytes(datei, gruppen[i]);
        const Katalog::GruppenArtikel z = Katalog::artikelDerGruppe(zeilen, gruppen[i]);
        PRUEFE(b.artikel == z.artikel && b.preise == z.preise, "Artikel einer Gruppe aus Bytes und aus Zeilen gleich");
        PRUEFE(b.artikel.size() == b.preise.size(), "ein Preis je Artikel");
    }
    return 0;
}
