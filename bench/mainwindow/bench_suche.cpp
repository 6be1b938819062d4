#include "benchdatenbank.h"
#include "generator.h"

#include "editing/katalogdokument.h"

#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>
#include <optional>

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

// 1,000,000 articles in 25,000 groups beside the small shop, made when first asked.
const QString &million()
{
    static const QString pfad = [] {
        const QString p = laden().dir.path() + QStringLiteral("/Million.DAT");
        erzeugeDatenbank(p, 25000, 1000000);
        // The generator's memory is given back: it is not the program's.
        ::malloc_trim(0);
        return p;
    }();
    return pfad;
}

// The first search on a shop of 1,000,000 articles just opened: from the menu item until
// the list shows the first article that holds the letter typed. Right after the window
// shows, the index is not there yet and is built for the search; nachStart: the event loop
// runs first until the index thread has made it, as when the user looks around before
// searching (counters: how long that took from the window's show, the resident memory then).
void ersterTastendruck(benchmark::State &state, bool nachStart)
{
    million();
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Million"));
    using Uhr = std::chrono::steady_clock;
    double bereitMs = 0;
    double rss = 0;
    double rssVorher = 0;
    for (auto _ : state) {
        Sitzung sitzung(*laden().speicher);
        TMainForm form(sitzung);
        form.show();
        QCoreApplication::processEvents();
        if (nachStart) {
            rssVorher = residentMb();
            QElapsedTimer seitShow;
            seitShow.start();
            Bearbeitung::KatalogDokument &dok = form.dokument();
            QEventLoop schleife;
            QObject::connect(&dok, &Bearbeitung::KatalogDokument::suchListeFertig, &schleife, &QEventLoop::quit);
            QTimer::singleShot(60000, &schleife, &QEventLoop::quit);
            if (!dok.suchListeBereit())
                schleife.exec();
            if (!dok.suchListeBereit()) {
                state.SkipWithError("the index thread did not make the index");
                break;
            }
            bereitMs = double(seitShow.elapsed());
            rss = residentMb();
        }
        TSuchForm suche;
        QObject::connect(&form, &TMainForm::suchfensterZeigen, &suche, &TSuchForm::zeige);
        std::optional<Uhr::time_point> gefunden;
        QString meldung;
        still().dialogAntworten.enqueue([&](QDialog *d) {
            d->show();
            QCoreApplication::processEvents();
            auto *feld = d->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            QCoreApplication::sendEvent(feld, &druck);
            QKeyEvent los(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            QCoreApplication::sendEvent(feld, &los);
            QCoreApplication::processEvents();
            gefunden = Uhr::now();
            meldung = d->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            d->hide();
            return int(QDialog::Rejected);
        });
        const Uhr::time_point start = Uhr::now();
        form.findChild<QAction *>(QStringLiteral("suche1"))->trigger();
        if (!gefunden || meldung != QLatin1String("Artikel gefunden.") || suche.eintraege().size() < 900000) {
            state.SkipWithError("the search found nothing");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*gefunden - start).count());
    }
    if (nachStart) {
        state.counters["bereit_ms"] = bereitMs;
        state.counters["rss_mb"] = rss;
        state.counters["rss_vorher_mb"] = rssVorher;
    }
    laden().speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
}

void ErsterTastendruck(benchmark::State &state)
{
    ersterTastendruck(state, false);
}

void ErsterTastendruckNachStart(benchmark::State &state)
{
    ersterTastendruck(state, true);
}

} // namespace

BENCHMARK(Oeffnen)->Name("Suche/Oeffnen/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(Tastendruck)->Name("Suche/Tastendruck/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(ErsterTastendruck)
    ->Name("Suche/ErsterTastendruck/1000000")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(ErsterTastendruckNachStart)
    ->Name("Suche/ErsterTastendruckNachStart/1000000")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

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
