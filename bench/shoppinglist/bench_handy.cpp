#include "benchdatenbank.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_handytext.h"
#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/kern_vergleich.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A shop of 40 groups and a list of `zeilen` different articles from it, some chosen more
// than once, in the order of choosing.
struct Liste
{
    QStringList datenbank;
    QStringList gewaehlt;
};

Liste liste(int zeilen)
{
    static const char *const woerter[] = {"Äpfel",   "Butter", "Milch",  "Brot", "Käse",   "Joghurt",
                                          "Tomaten", "Nudeln", "Kaffee", "Tee",  "Zucker", "Weißbier"};
    Liste l;
    l.datenbank << QStringLiteral("[Einstellungen]") << QStringLiteral("Eingang=1") << QStringLiteral("Kasse=99");
    for (int g = 1; g <= 40; ++g)
        l.datenbank << QStringLiteral("#[%1]  Warengruppe %1 Obst und Gemüse").arg(g, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < zeilen; ++i) {
        const QString zeile = QStringLiteral("[%1%2]    %3 Sorte %4  #pr EUR ")
                                  .arg(i % 40 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(i % 3 == 0 ? " G2 re" : "")
                                  .arg(QString::fromUtf8(woerter[i % 12]))
                                  .arg(i) +
                              Katalog::preisFuerDatei(QStringLiteral("%1,%2").arg(1 + i % 9).arg(i % 90 + 10)) +
                              QStringLiteral(" #Datum:12.03.2026");
        const QString gewaehlt = Einkauf::einkaufsZeile(Katalog::artikelEintrag(zeile));
        for (int n = 0; n <= i % 3; ++n)
            l.gewaehlt << gewaehlt;
    }
    QRandomGenerator zufall(20261218);
    std::shuffle(l.gewaehlt.begin(), l.gewaehlt.end(), zufall);
    return l;
}

// The phone text of a list as the dialog and --text make it: the shop's groups, the text
// and its parts for the codes.
void HandyText(benchmark::State &state)
{
    const int zeilen = int(state.range(0));
    const Liste l = liste(zeilen);
    Einkauf::HandyEingaben eingaben;
    eingaben.laden = QStringLiteral("Frischmarkt Lindenhof");
    eingaben.datum = QDate(2026, 12, 18);
    eingaben.ChosenLines = l.gewaehlt;
    for (auto _ : state) {
        eingaben.gruppen = Einkauf::gruppenNamen(l.datenbank);
        const Einkauf::HandyErgebnis text = Einkauf::handyText(eingaben);
        const QStringList teile = Einkauf::handyTeile(text.text);
        if (!text.ok() || teile.size() < 2)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(teile);
    }
    state.SetItemsProcessed(state.iterations() * zeilen);
}

// 500 staples of the generated shop of 10,000 articles: every 20th article, a few gone from
// the shop since, half of them due.
QList<Einkauf::Stammartikel> stammartikel(const QString &datenbank, int anzahl)
{
    const Katalog::LeseErgebnis datei = Katalog::leseTextdatei(datenbank);
    QStringList namen;
    for (const QString &zeile : datei.zeilen) {
        if (zeile.startsWith(u'[') && zeile.contains(QLatin1StringView("#pr ")))
            namen << Einkauf::postenAus(Einkauf::einkaufsZeile(Katalog::artikelEintrag(zeile))).name;
    }
    QList<Einkauf::Stammartikel> artikel;
    const QDate heute(2026, 12, 18);
    for (int i = 0; i < anzahl; ++i) {
        const QString name =
            i % 50 == 48 ? QStringLiteral("Nicht mehr im Laden %1").arg(i) : namen[(i * 20) % namen.size()];
        artikel.append({Einkauf::vergleichsSchluessel(name), name, 14, 1 + i % 3,
                        i % 2 == 0 ? heute.addDays(-20) : heute.addDays(-3)});
    }
    return artikel;
}

// The first offer after a shop was opened: the shop read, the due staples looked up in it.
void StammFaelligLadenLesen(benchmark::State &state)
{
    const int artikel = int(state.range(0));
    const BenchDatenbank &db = benchDatenbank(artikel / 40, artikel);
    const QList<Einkauf::Stammartikel> stamm = stammartikel(db.original, 500);
    for (auto _ : state) {
        const auto index = Einkauf::LadenIndex::lesen(db.original);
        const QList<Einkauf::FaelligerArtikel> faellig = Einkauf::faelligeArtikel(stamm, *index, QDate(2026, 12, 18));
        if (faellig.size() != 250 || faellig.last().imLaden)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(faellig);
    }
}

// The offer as the list window makes it on every change of the list: the shop's index kept
// while its file stays the same (read once per shop), the due staples looked up in it.
void StammFaellig(benchmark::State &state)
{
    const int artikel = int(state.range(0));
    const BenchDatenbank &db = benchDatenbank(artikel / 40, artikel);
    const QList<Einkauf::Stammartikel> stamm = stammartikel(db.original, 500);
    const auto index = Einkauf::LadenIndex::lesen(db.original);
    // A list of 40 articles, ten of them staples that are due.
    QStringList liste;
    for (int i = 0; i < 40; ++i)
        liste << QStringLiteral("[01\t]    %1\tEUR         1,00")
                     .arg(i < 10 ? stamm[i * 2].name : QStringLiteral("Anderes %1").arg(i));
    qsizetype anzahl = 0;
    for (auto _ : state) {
        const QList<Einkauf::FaelligerArtikel> faellig =
            Einkauf::faelligeArtikel(stamm, *index, QDate(2026, 12, 18), liste);
        anzahl = faellig.size();
        benchmark::DoNotOptimize(faellig);
    }
    if (anzahl != 240)
        state.SkipWithError("unexpected result");
}

} // namespace

BENCHMARK(StammFaellig)->Name("Stamm/Faellig")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StammFaelligLadenLesen)->Name("Stamm/FaelligLadenLesen")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(HandyText)->Name("Handy/Text")->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
