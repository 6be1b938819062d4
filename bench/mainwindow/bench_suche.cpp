#include "generator.h"

#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generated database of 250 groups and 10,000 articles, opened by the main window as
// at start-up; the search window lists its index.
struct Laden
{
    QTemporaryDir dir;
    std::unique_ptr<Einstellungsspeicher> speicher;
    std::unique_ptr<Sitzung> sitzung;
    std::unique_ptr<TMainForm> form;

    Laden()
    {
        const QString pfad = dir.path() + u'/';
        erzeugeDatenbank(pfad + QStringLiteral("Bench.DAT"));
        speicher = std::make_unique<Einstellungsspeicher>(pfad + QStringLiteral("einstellungen.ini"));
        speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
        QDir::setCurrent(pfad);
        sitzung = std::make_unique<Sitzung>(*speicher);
        form = std::make_unique<TMainForm>(*sitzung);
    }
};

Laden &laden()
{
    static Laden l;
    return l;
}

FakePlattform &still()
{
    static FakePlattform f;
    return f;
}

// The menu's way: the list filled from the index, the window shown and drawn.
void Oeffnen(benchmark::State &state)
{
    TSuchForm suche;
    const QStringList &index = laden().form->ArtikelSuchListe();
    for (auto _ : state) {
        still().dialogAntworten.enqueue([](QDialog *d) {
            d->show();
            QCoreApplication::processEvents();
            d->hide();
            return int(QDialog::Rejected);
        });
        suche.zeige(index);
    }
    if (suche.eintraege().size() != 10000)
        state.SkipWithError("the index does not hold every article");
}

// One keystroke's search: through all entries, finding nothing.
void Tastendruck(benchmark::State &state)
{
    TSuchForm suche;
    still().dialogAntworten.enqueue([](QDialog *) { return int(QDialog::Rejected); });
    suche.zeige(laden().form->ArtikelSuchListe());
    suche.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("kein solcher artikel"));
    for (auto _ : state)
        suche.ArtikelsucheBitBtnClick();
    if (suche.ausgewaehlt() != -1)
        state.SkipWithError("the search found something");
}

} // namespace

BENCHMARK(Oeffnen)->Name("Suche/Oeffnen/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(Tastendruck)->Name("Suche/Tastendruck/10000")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    still();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    laden();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows must go while the application is there, not among the static objects after it.
    laden().form.reset();
    return 0;
}
