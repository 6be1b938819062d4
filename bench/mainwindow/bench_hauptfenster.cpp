#include "benchdatenbank.h"
#include "generator.h"
#include "startzeit/leeresfenster.h"

#include "catalogue/textdatei.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <optional>

namespace {

// The sizes measured: the usual catalogue and one ten times as big, both with 40 articles
// in each group.
constexpr int gruppenBei(int artikel)
{
    return artikel / 40;
}

// One shop directory for all benchmarks: the generated database of 250 groups and 10,000
// articles, remembered in the settings, one of 2,500 groups and 100,000 articles beside it,
// and a default picture as the program finds it.
struct Laden
{
    QTemporaryDir dir;
    QString datenbank;
    QString grosseDatenbank;
    QString eineGruppe; // 100,000 articles in one group
    std::unique_ptr<Einstellungsspeicher> speicher;
    QString m_million;

    QString datenbankMit(int artikel) const { return artikel == 10000 ? datenbank : grosseDatenbank; }

    // 1,000,000 articles in 25,000 groups, made only when a benchmark asks: writing it takes
    // seconds. The generator's own memory is given back, so that it does not count as the
    // program's.
    QString million()
    {
        if (m_million.isEmpty()) {
            m_million = dir.path() + QStringLiteral("/Million.DAT");
            erzeugeDatenbank(m_million, gruppenBei(1000000), 1000000);
            ::malloc_trim(0);
        }
        return m_million;
    }

    Laden()
    {
        const QString pfad = dir.path() + u'/';
        datenbank = pfad + QStringLiteral("Bench.DAT");
        erzeugeDatenbank(datenbank);
        grosseDatenbank = pfad + QStringLiteral("Gross.DAT");
        erzeugeDatenbank(grosseDatenbank, gruppenBei(100000), 100000);
        eineGruppe = pfad + QStringLiteral("EineGruppe.DAT");
        erzeugeDatenbank(eineGruppe, 1, 100000);
        QImage bild(230, 176, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QFile wagen(pfad + QStringLiteral("wagen.jpg"));
        if (wagen.open(QIODevice::WriteOnly))
            wagen.write(Jpeg::kodieren(bild, 90).daten);
        speicher = std::make_unique<Einstellungsspeicher>(pfad + QStringLiteral("einstellungen.ini"));
        speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
        QDir::setCurrent(pfad);
    }
};

Laden &laden()
{
    static Laden l;
    return l;
}

// The platform seam the benchmarks answer dialogs through.
FakePlattform *&fake()
{
    static FakePlattform *f = nullptr;
    return f;
}

void RohLesen(benchmark::State &state)
{
    const QString pfad = laden().datenbankMit(int(state.range(0)));
    for (auto _ : state) {
        Katalog::LeseErgebnis e = Katalog::leseTextdatei(pfad);
        benchmark::DoNotOptimize(e.zeilen.size());
    }
}

void BereicheEinlesen(benchmark::State &state)
{
    // The selector must name the file measured: the group change that ends a load opens the
    // selector's database, and with another one there each round would read two files.
    const int artikel = int(state.range(0));
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"),
                                     artikel == 10000 ? QStringLiteral("Bench") : QStringLiteral("Gross"));
    Sitzung sitzung(*laden().speicher);
    TMainForm form(sitzung);
    form.show();
    QCoreApplication::processEvents();
    const auto *gruppen = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    for (auto _ : state) {
        form.BereicheEinlesen(laden().datenbankMit(artikel));
        QCoreApplication::processEvents();
    }
    if (gruppen->count() != gruppenBei(artikel))
        state.SkipWithError("the database did not load");
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
}

void Gruppenwechsel(benchmark::State &state)
{
    // The group change reads the session's database: the program opens the size measured.
    const int anzahl = int(state.range(0));
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"),
                                     anzahl == 10000 ? QStringLiteral("Bench") : QStringLiteral("Gross"));
    Sitzung sitzung(*laden().speicher);
    TMainForm form(sitzung);
    form.show();
    QCoreApplication::processEvents();
    auto *gruppen = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    const auto *artikel = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
    const int gruppe = gruppen->findText(gruppenEintragMit40Artikeln(gruppenBei(anzahl), anzahl));
    if (gruppe < 0) {
        state.SkipWithError("no group of 40 articles");
        return;
    }
    for (auto _ : state) {
        gruppen->setCurrentIndex(gruppe);
        form.ComboBox1Change();
        QCoreApplication::processEvents();
    }
    if (artikel->model()->rowCount() != 40)
        state.SkipWithError("the group change lost articles");
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
}

// The real window showing one group of 100,000 articles: the views cost what is visible.
// mitGrundpreis: the unit price column switched on, whose texts are made per visible row.
void gruppeWechseln(benchmark::State &state, bool mitGrundpreis)
{
    laden().speicher->setzeSchalter(Einstellung::GrundpreisSpalte, mitGrundpreis);
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("EineGruppe"));
    Sitzung sitzung(*laden().speicher);
    TMainForm form(sitzung);
    form.show();
    QCoreApplication::processEvents();
    auto *gruppen = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    const auto *artikel = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
    for (auto _ : state) {
        gruppen->setCurrentIndex(0);
        form.ComboBox1Change();
        QCoreApplication::processEvents();
    }
    if (artikel->model()->rowCount() != int(state.range(0)))
        state.SkipWithError("the group change lost articles");
    const auto *grundpreise = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox3"));
    if (mitGrundpreis && (!grundpreise->model() || grundpreise->model()->rowCount() != int(state.range(0))))
        state.SkipWithError("the unit price column is not shown");
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
    laden().speicher->setzeSchalter(Einstellung::GrundpreisSpalte, false);
}

void GruppeMitVielenArtikeln(benchmark::State &state)
{
    gruppeWechseln(state, false);
}

void GruppeMitGrundpreisen(benchmark::State &state)
{
    gruppeWechseln(state, true);
}

// The window's change command from the dialog's OK until the price list shows the new price
// (the pause after it, which only lets the user see the change, is not part of the time):
// the document's command and what the window does around it.
void ArtikelAendern(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Gross"));
    Sitzung sitzung(*laden().speicher);
    TMainForm form(sitzung);
    form.show();
    QCoreApplication::processEvents();
    // The same command as the document's benchmark: the file is not sorted afterwards.
    sitzung.einstellungen.setzeSchalter(Einstellung::AlphabetischeSortierung, false);
    auto *gruppen = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *artikel = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
    const QAbstractItemModel *preise = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox2"))->model();
    gruppen->setCurrentIndex(gruppen->findText(gruppenEintragMit40Artikeln(gruppenBei(anzahl), anzahl)));
    form.ComboBox1Change();
    QCoreApplication::processEvents();
    constexpr int Zeile = 20;
    auto *aendern = form.findChild<QAction *>(QStringLiteral("bearbeiten1"));
    for (auto _ : state) {
        artikel->selectionModel()->setCurrentIndex(artikel->model()->index(Zeile, 0),
                                                   QItemSelectionModel::ClearAndSelect);
        const QString preis = preise->index(Zeile, 0).data().toString().trimmed() == QLatin1String("9,99")
                                  ? QStringLiteral("8,88")
                                  : QStringLiteral("9,99");
        using Uhr = std::chrono::steady_clock;
        Uhr::time_point ok;
        std::optional<Uhr::time_point> gezeigt;
        const QMetaObject::Connection c = QObject::connect(preise, &QAbstractItemModel::dataChanged, [&] {
            if (!gezeigt && preise->index(Zeile, 0).data().toString().trimmed() == preis)
                gezeigt = Uhr::now();
        });
        fake()->dialogAntworten.enqueue([&](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(preis);
            d->setResult(QDialog::Rejected);
            d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            ok = Uhr::now();
            return d->result();
        });
        aendern->trigger();
        QObject::disconnect(c);
        if (!gezeigt || !fake()->nachrichten.isEmpty()) {
            state.SkipWithError("the list does not show the new price");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*gezeigt - ok).count());
    }
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
}

// The yardstick: the bare window of scripts/startzeit, built by the same function.
void LeeresFenster(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow fenster;
        leeresFensterBauen(fenster);
        fenster.show();
        QCoreApplication::processEvents();
    }
}

void Hauptfenster(benchmark::State &state)
{
    for (auto _ : state) {
        Sitzung sitzung(*laden().speicher);
        TMainForm form(sitzung);
        form.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sitzung.ErsterAufbau);
    }
}

// The floor of a load of 1,000,000 articles, in the same run as the start on them.
void RohLesenDekodieren(benchmark::State &state)
{
    const QString pfad = laden().million();
    for (auto _ : state)
        benchmark::DoNotOptimize(liesUndDekodiere(pfad));
}

// The main window made and shown on a shop of 1,000,000 articles; the counter rss_mb is
// the process's resident memory once it shows.
void HauptfensterMillion(benchmark::State &state)
{
    laden().million();
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Million"));
    double rss = 0;
    std::optional<Sitzung> sitzung;
    std::optional<TMainForm> form;
    for (auto _ : state) {
        // The window of the round before goes outside the time measured.
        state.PauseTiming();
        form.reset();
        sitzung.reset();
        state.ResumeTiming();
        sitzung.emplace(*laden().speicher);
        form.emplace(*sitzung);
        form->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const auto *gruppen = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        if (gruppen->count() != gruppenBei(1000000)) {
            state.SkipWithError("the database did not load");
            state.ResumeTiming();
            break;
        }
        rss = residentMb();
        state.ResumeTiming();
    }
    form.reset();
    sitzung.reset();
    state.counters["rss_mb"] = rss;
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
}

} // namespace

BENCHMARK(RohLesen)->Name("Katalog/RohLesen")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BereicheEinlesen)->Name("Katalog/BereicheEinlesen")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Gruppenwechsel)->Name("Katalog/Gruppenwechsel")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GruppeMitVielenArtikeln)->Name("Hauptfenster/Gruppenwechsel")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GruppeMitGrundpreisen)
    ->Name("Hauptfenster/Gruppenwechsel/Grundpreis")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ArtikelAendern)
    ->Name("Hauptfenster/ArtikelAendern")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(LeeresFenster)->Name("Start/LeeresFenster")->Unit(benchmark::kMillisecond);
BENCHMARK(Hauptfenster)->Name("Start/Hauptfenster")->Unit(benchmark::kMillisecond);
BENCHMARK(RohLesenDekodieren)->Name("Katalog/RohLesenDekodieren")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HauptfensterMillion)->Name("Start/Hauptfenster")->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakePlattform still;
    fake() = &still;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    laden();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
