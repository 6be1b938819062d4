// The article commands of a document on any file: a command that rewrites only the lines
// around its article must leave the file that the same command on all the file's lines
// writes, and the chosen group's rows must be what reading that file again lists, after the
// command and after its undo and redo.
#include "fuzzhilfe.h"

#include "editing/artikel.h"
#include "editing/katalogdokument.h"

#include "catalogue/cp1252.h"
#include "catalogue/laden.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>

namespace {

using namespace Bearbeitung;

const QDate heute(2026, 12, 18);

QByteArray liesDatei(const QString &pfad)
{
    QFile f(pfad);
    PRUEFE(f.open(QIODevice::ReadOnly), "Datei lesen");
    return f.readAll();
}

void wieFrischGeladen(const KatalogDokument &dok)
{
    PRUEFE(dok.bytes() == liesDatei(dok.pfad()), "Dokument hält die Datei");
    KatalogDokument frisch;
    QString ursache;
    PRUEFE(frisch.oeffnen(dok.pfad(), ursache), "frisch geöffnet");
    PRUEFE(frisch.gruppenEintraege() == dok.gruppenEintraege(), "Gruppen wie frisch geladen");
    frisch.gruppeWaehlen(dok.gruppe());
    PRUEFE(frisch.artikelAnzahl() == dok.artikelAnzahl(), "Zahl der Artikel wie frisch geladen");
    for (int i = 0; i < dok.artikelAnzahl(); ++i)
        PRUEFE(frisch.artikelZeile(i) == dok.artikelZeile(i), "Artikel wie frisch geladen");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    static int argc = 1;
    static char name[] = "fuzz_dokument";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // The first bytes choose the commands, the rest is the file.
    if (laenge < 3)
        return 0;
    const std::uint8_t befehl = daten[0];
    const std::uint8_t gruppenWahl = daten[1];
    const std::uint8_t artikelWahl = daten[2];
    const QString pfad = legeDateiAn(QStringLiteral("Laden.DAT"), eingabe(daten + 3, laenge - 3));

    KatalogDokument dok;
    QString ursache;
    PRUEFE(dok.oeffnen(pfad, ursache), "Datei geöffnet");
    const qsizetype gruppen = dok.gruppenEintraege().size();
    if (gruppen == 0)
        return 0;
    // Two commands: the first on a file as it came, the second on what the first wrote.
    QString puffer;
    for (int runde = 0; runde < 2; ++runde) {
        dok.gruppeWaehlen(int((gruppenWahl + runde) % gruppen));
        const QString eintrag = dok.gruppenEintrag();
        const QString anderer = dok.gruppenEintraege().at((gruppenWahl / 16 + runde) % gruppen);
        const QByteArray vorher = dok.bytes();
        const int anzahl = dok.artikelAnzahl();
        const int artikel = anzahl > 0 ? (artikelWahl + runde) % anzahl : -1;
        // The commands work on the Windows-1252 form of a file saved as UTF-8; one with a
        // character that form cannot hold is never written, which the tests cover.
        std::optional<QByteArray> form = vorher;
        if (Katalog::istUtf8Text(vorher))
            form = Katalog::encodeCp1252(Katalog::dekodiereDatei(vorher));
        if (!form)
            return 0;
        Zeilen alle(*form);
        qsizetype nummer = -1;
        if (artikel >= 0) {
            const char *ort = form->constData() + Katalog::artikelZeilenDerGruppe(*form, eintrag).at(artikel).anfang;
            nummer = std::find_if(alle.zeilen.cbegin(), alle.zeilen.cend(),
                                  [ort](QByteArrayView z) { return z.data() == ort; }) -
                     alle.zeilen.cbegin();
        }
        const QString zeile = dok.artikelZeile(artikel);
        Befehlsergebnis r;
        ArtikelErgebnis erwartet;
        switch ((befehl >> (runde * 3)) % 5) {
        case 0:
            r = dok.neuerArtikel(anderer, QStringLiteral("[05] Neu"), QStringLiteral("1,50"), heute, false);
            erwartet = neuerArtikel(alle, pfad, anderer, QStringLiteral("[05] Neu"), QStringLiteral("1,50"), heute);
            break;
        case 1: {
            if (artikel < 0)
                continue;
            const QString text = QStringLiteral("[05]    Anders");
            r = dok.artikelAendern(artikel, zeile, text, QStringLiteral("2,25"), heute, false);
            erwartet = artikelAendern(alle, pfad, nummer, text, QStringLiteral("2,25"), heute);
            break;
        }
        case 2:
        case 3:
            if (artikel < 0)
                continue;
            r = dok.artikelAusschneiden(artikel, zeile);
            erwartet = artikelLoeschen(alle, pfad, nummer);
            if (r.ok)
                puffer = ausschnitt(r.ersteZeile);
            break;
        case 4:
            if (puffer.isEmpty())
                continue;
            r = dok.artikelEinfuegen(anderer, puffer);
            erwartet = artikelEinfuegen(alle, pfad, anderer, puffer);
            break;
        }
        PRUEFE(r.ok == erwartet.ok, "Befehl gelingt wie auf allen Zeilen");
        if (!r.ok) {
            PRUEFE(liesDatei(pfad) == vorher, "gescheiterter Befehl schreibt nichts");
            continue;
        }
        PRUEFE(r.zeile == erwartet.zeile, "geschriebene Zeile wie auf allen Zeilen");
        PRUEFE(liesDatei(pfad) == alle.bytes(), "Datei wie vom Befehl auf allen Zeilen");
        wieFrischGeladen(dok);
        if (r.schritt) {
            const QByteArray nachher = liesDatei(pfad);
            PRUEFE(r.schritt->vorher(nachher) == vorher, "der Schritt führt zur alten Datei");
            dok.stapel()->undo();
            PRUEFE(liesDatei(pfad) == vorher, "Rückgängig gibt die alten Bytes");
            wieFrischGeladen(dok);
            dok.stapel()->redo();
            PRUEFE(liesDatei(pfad) == nachher, "Wiederholen gibt die neuen Bytes");
            wieFrischGeladen(dok);
        }
    }
    return 0;
}
