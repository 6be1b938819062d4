// The printout's speed: building the pages of a long list, and saving ten pages as one
// JPEG picture against the cost of the JPEG encoding alone.
#include "pageprinter/tmyprinter.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <sys/resource.h>

namespace {

QStringList drucktext(int artikel)
{
    Einkauf::DruckEingaben e;
    for (int i = 0; i < artikel; ++i)
        e.listenZeilen.append(QStringLiteral("[%1 G%2\t]    %3 x Artikel Nummer %4\t 1,99\t  %5,97")
                                  .arg(10 + i % 80)
                                  .arg(i % 7)
                                  .arg(2 + i % 5)
                                  .arg(i + 1)
                                  .arg(i % 40));
    e.datenbankName = QStringLiteral("Messladen");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("90");
    e.gesamt = QStringLiteral("1234,56");
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    return Einkauf::druckText(e);
}

QFont listenSchrift()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    return f;
}

// One preview dialog on a recording A4 printer at 300 dpi, in its own start-up directory.
struct Umgebung
{
    QTemporaryDir dir;
    FakePlattform plattform;
    FakeDrucker drucker;
    std::unique_ptr<Einstellungsspeicher> speicher;
    std::unique_ptr<Sitzung> sitzung;
    std::unique_ptr<TVorschauDlg> dlg;

    explicit Umgebung(int artikel)
    {
        drucker.papier = {2480, 3508};
        drucker.rand = {50, 50};
        speicher = std::make_unique<Einstellungsspeicher>(dir.filePath(QStringLiteral("einstellungen.ini")));
        sitzung = std::make_unique<Sitzung>(*speicher);
        sitzung->Startverzeichnis = dir.path() + u'/';
        sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
        dlg = std::make_unique<TVorschauDlg>(*sitzung);
        dlg->setzeDrucktext(drucktext(artikel), listenSchrift());
        dlg->setzeListenname(QStringLiteral("Messung"));
    }
};

// Articles for ten full DIN A4 pages at 300 dpi with a 10-point font.
int zehnSeitenArtikel(Umgebung &u)
{
    for (int artikel = 600; artikel < 2000; artikel += 10) {
        u.dlg->setzeDrucktext(drucktext(artikel), listenSchrift());
        u.dlg->A4BtnClick();
        if (u.dlg->MyPrinter1->SeitenAnzahl() == 10)
            return artikel;
    }
    return 700;
}

void NurKodieren(benchmark::State &state)
{
    // Ten pages' worth of white paper with lines of text, as the stacked printout is.
    QImage bild(790, 11200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        p.setFont(f);
        for (int y = 40; y < bild.height(); y += 17)
            p.drawText(
                30, y,
                QStringLiteral("[%1\t]    2 x Artikel Nummer %2          1,99          3,98").arg(y % 90).arg(y));
    }
    for (auto _ : state) {
        const Jpeg::Kodiert k = Jpeg::kodieren(bild, 90);
        benchmark::DoNotOptimize(k.daten.data());
    }
}

void ZehnSeiten(benchmark::State &state)
{
    Umgebung u(0);
    zehnSeitenArtikel(u);
    if (u.dlg->MyPrinter1->SeitenAnzahl() != 10) {
        state.SkipWithError("no ten-page printout");
        return;
    }
    // Fresh memory is paid for with a page fault per 4 KiB, dear on a virtual machine.
    rusage vorher{}, nachher{};
    getrusage(RUSAGE_SELF, &vorher);
    for (auto _ : state)
        u.dlg->KopierInBitmap();
    getrusage(RUSAGE_SELF, &nachher);
    state.counters["Seitenfehler"] = double(nachher.ru_minflt - vorher.ru_minflt) / double(state.iterations());
    if (!u.plattform.nachrichten.isEmpty())
        state.SkipWithError(qPrintable(u.plattform.nachrichten.first().text));
}

void Aufbau200(benchmark::State &state)
{
    Umgebung u(200);
    for (auto _ : state) {
        u.dlg->A4BtnClick();
        benchmark::DoNotOptimize(u.dlg->MyPrinter1->SeitenAnzahl());
    }
    state.counters["Seiten"] = u.dlg->MyPrinter1->SeitenAnzahl();
}

// All pages of a long list in DIN A4, built as the preview builds them (one build).
void VorschauAufbau(benchmark::State &state)
{
    Umgebung u(int(state.range(0)));
    u.dlg->A4BtnClick();
    for (auto _ : state) {
        u.dlg->OKBtnClick();
        benchmark::DoNotOptimize(u.dlg->MyPrinter1->SeitenAnzahl());
    }
    state.counters["Seiten"] = u.dlg->MyPrinter1->SeitenAnzahl();
}

// The floor for Vorschau: the same lines' cells (name, unit price, line total) each
// measured once and drawn once into page pictures, in the printer font at 300 dpi,
// without any layout.
void MessenUndZeichnen(benchmark::State &state)
{
    const QStringList text = drucktext(int(state.range(0)));
    std::vector<std::array<QString, 3>> zellen;
    for (const QString &zeile : text) {
        const QStringList teile = zeile.split(u'\t');
        std::array<QString, 3> z;
        for (qsizetype i = 0; i < teile.size(); ++i)
            z[size_t(std::min<qsizetype>(i, 2))] += teile.at(i);
        zellen.push_back(z);
    }
    QFont font = listenSchrift();
    font.setPixelSize(42);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(font);
    const QRect seite(0, 0, 2430, 3458);
    const double x[] = {59, 1948, 2184};
    for (auto _ : state) {
        std::vector<std::unique_ptr<QPicture>> seiten;
        QPainter p;
        auto neueSeite = [&] {
            if (p.isActive())
                p.end();
            seiten.push_back(std::make_unique<QPicture>());
            seiten.back()->setBoundingRect(seite);
            p.begin(seiten.back().get());
            p.setFont(font);
        };
        neueSeite();
        int y = 0;
        double summe = 0;
        for (const auto &z : zellen) {
            if (y + 42 >= 3400) {
                neueSeite();
                y = 0;
            }
            for (size_t i = 0; i < 3; ++i) {
                if (z[i].isEmpty())
                    continue;
                summe += fm.horizontalAdvance(z[i]);
                p.drawText(QPointF(x[i], y + fm.ascent()), z[i]);
            }
            y += 42;
        }
        p.end();
        benchmark::DoNotOptimize(summe);
        benchmark::DoNotOptimize(seiten.data());
    }
}

} // namespace

BENCHMARK(VorschauAufbau)->Name("Drucker/Vorschau")->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(MessenUndZeichnen)->Name("Drucker/MessenUndZeichnen")->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(NurKodieren)->Name("Export/NurKodieren")->Unit(benchmark::kMillisecond);
BENCHMARK(ZehnSeiten)->Name("Export/ZehnSeiten")->Unit(benchmark::kMillisecond);
BENCHMARK(Aufbau200)->Name("Vorschau/Aufbau/200")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
