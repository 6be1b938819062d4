#include "mainwindow/infolader.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "texts/rtf.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// A photo-like picture: smooth gradients with fine noise, so that it compresses as a
// camera's picture does rather than to nothing.
QImage foto(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB888);
    quint32 zufall = 4711;
    for (int y = 0; y < hoehe; ++y) {
        uchar *zeile = bild.scanLine(y);
        for (int x = 0; x < breite; ++x) {
            zufall = zufall * 1103515245u + 12345u;
            const int n = int(zufall >> 27) - 16;
            zeile[3 * x + 0] = uchar(std::clamp(x * 255 / breite + n, 0, 255));
            zeile[3 * x + 1] = uchar(std::clamp(y * 255 / hoehe + n, 0, 255));
            zeile[3 * x + 2] = uchar(std::clamp(128 + n, 0, 255));
        }
    }
    return bild;
}

void schreibe(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size())
        std::abort();
}

// A shop with articles that have a picture (a 12-megapixel photo and an 800 x 600 one), one
// without, and one with an info text of 60 MB.
struct Laden
{
    QTemporaryDir dir;
    std::unique_ptr<Einstellungsspeicher> speicher;

    Laden()
    {
        const QString pfad = dir.path() + u'/';
        schreibe(pfad + QStringLiteral("Bench.DAT"), "[Einstellungen]\r\nEingang=1\r\nKasse=9\r\n#[01]  Fotos\r\n"
                                                     "[01]    Ohne Bild  #pr EUR 1,00\r\n"
                                                     "[01]    Foto  #pr EUR 1,00\r\n"
                                                     "[01]    Klein  #pr EUR 1,00\r\n"
                                                     "[01]    Langtext  #pr EUR 1,00\r\n");
        QDir(pfad).mkdir(QStringLiteral("Bench"));
        schreibe(pfad + QStringLiteral("Bench/Foto.jpg"), Jpeg::kodieren(foto(4000, 3000), 90).daten);
        schreibe(pfad + QStringLiteral("Bench/Klein.jpg"), Jpeg::kodieren(foto(800, 600), 90).daten);
        schreibe(pfad + QStringLiteral("wagen.jpg"), Jpeg::kodieren(foto(230, 176), 90).daten);
        QByteArray zeilen;
        for (int i = 0; zeilen.size() < 1024 * 1024; ++i)
            zeilen += "Zeile " + QByteArray::number(i) + " eines langen Infotextes\r\n";
        schreibe(pfad + QStringLiteral("Bench/Langtext.txt"), zeilen.repeated(60));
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

enum Zeile { OhneBild = 0, Foto = 1, Klein = 2, Langtext = 3 };

QString bilddatei(Zeile zeile)
{
    return laden().dir.path() +
           (zeile == Foto ? QStringLiteral("/Bench/Foto.jpg") : QStringLiteral("/Bench/Klein.jpg"));
}

// The main window on the shop, and what the panel has received so far.
struct Fenster
{
    FakePlattform fake;
    Sitzung sitzung{*laden().speicher};
    TMainForm form{sitzung};
    QAbstractItemView *liste = nullptr;
    InfoLader *lader = nullptr;
    int bilder = 0;
    int texte = 0;

    Fenster()
    {
        form.show();
        while (sitzung.ErsterAufbau)
            QCoreApplication::processEvents();
        liste = form.findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
        lader = form.findChild<InfoLader *>();
        // Connected after the window: counted once the window has shown the result.
        QObject::connect(lader, &InfoLader::bildGeladen, &form, [this] { ++bilder; });
        QObject::connect(lader, &InfoLader::textGeladen, &form, [this] { ++texte; });
        fertig();
    }

    void fertig() const
    {
        while (lader->arbeitet())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    void warteAuf(const int &zaehler, int bis) const
    {
        while (zaehler < bis && lader->arbeitet())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // A new modification time, so that the next selection finds the picture changed and
    // decodes it as the first selection would.
    void beruehren(Zeile zeile)
    {
        static int sekunden = 0;
        QFile f(bilddatei(zeile));
        if (!f.open(QIODevice::ReadWrite) ||
            !f.setFileTime(QDateTime::currentDateTime().addSecs(++sekunden), QFileDevice::FileModificationTime))
            std::abort();
    }

    bool ohneFehler(benchmark::State &state) const
    {
        if (fake.nachrichten.isEmpty())
            return true;
        state.SkipWithError(qPrintable(fake.nachrichten.first().text));
        return false;
    }
};

// Selecting an article, with a picture not seen before; between the rounds the work of the
// round before is waited for, untimed (a fixed count of rounds: the untimed decode dwarfs a
// timed selection, and Google Benchmark would otherwise run hundreds of them). Without zaehler the time ends when the
// selection returns to the event loop; with it, when the picture or text has arrived.
void waehlen(benchmark::State &state, Zeile zeile, int Fenster::*zaehler = nullptr)
{
    Fenster f;
    for (auto _ : state) {
        state.PauseTiming();
        setzeZeile(f.liste, OhneBild);
        f.fertig();
        if (zeile != Langtext)
            f.beruehren(zeile);
        const int bis = zaehler ? f.*zaehler + 1 : 0;
        state.ResumeTiming();
        setzeZeile(f.liste, zeile);
        if (zaehler)
            f.warteAuf(f.*zaehler, bis);
    }
    f.fertig();
    f.ohneFehler(state);
}

void AuswahlFoto12MP(benchmark::State &state)
{
    waehlen(state, Foto);
}

void AuswahlKlein(benchmark::State &state)
{
    waehlen(state, Klein);
}

void AuswahlText60MB(benchmark::State &state)
{
    waehlen(state, Langtext);
}

void BildFoto12MP(benchmark::State &state)
{
    waehlen(state, Foto, &Fenster::bilder);
}

void BildKlein(benchmark::State &state)
{
    waehlen(state, Klein, &Fenster::bilder);
}

// Selecting the photo again: it shows from the cache, within the selection.
void WiederFoto12MP(benchmark::State &state)
{
    Fenster f;
    auto *bild = f.form.findChild<QLabel *>(QStringLiteral("Image1"));
    setzeZeile(f.liste, Foto);
    f.fertig();
    for (auto _ : state) {
        state.PauseTiming();
        setzeZeile(f.liste, OhneBild);
        const qint64 vorher = bild->pixmap().cacheKey();
        state.ResumeTiming();
        setzeZeile(f.liste, Foto);
        if (bild->pixmap().cacheKey() == vorher) {
            state.SkipWithError("the picture was not at hand");
            break;
        }
    }
    f.ohneFehler(state);
}

// From the selection until the 60 MB text's beginning shows.
void Text60MB(benchmark::State &state)
{
    waehlen(state, Langtext, &Fenster::texte);
}

// The decoder alone, at the scale the panel asks for: the floor under selecting an article
// with that picture. libjpeg scales in the inverse DCT, but it must still entropy-decode
// every coefficient of the file, so this grows with the compressed size, not the output.
void nurDekodieren(benchmark::State &state, const char *datei)
{
    QFile f(laden().dir.path() + QStringLiteral("/Bench/") + QLatin1String(datei));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("picture missing");
        return;
    }
    const QByteArray daten = f.readAll();
    for (auto _ : state) {
        Jpeg::Bild bild = Jpeg::dekodieren(daten, QSize(230, 230));
        benchmark::DoNotOptimize(bild.bild.constBits());
    }
    state.counters["MB"] = double(daten.size()) / 1e6;
}

void NurDekodierenFoto12MP(benchmark::State &state)
{
    nurDekodieren(state, "Foto.jpg");
}

void NurDekodierenKlein(benchmark::State &state)
{
    nurDekodieren(state, "Klein.jpg");
}

// An info text of about the given size as a word processor writes it: paragraphs with
// bold, italic and coloured runs, umlauts as \'hh and a few \u characters.
QByteArray rtfText(qsizetype groesse)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
                     "{\\colortbl ;\\red0\\green102\\blue51;\\red153\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 ";
    int i = 0;
    while (rtf.size() < groesse) {
        rtf += "{\\b\\fs28 Abschnitt " + QByteArray::number(i) + "}\\par\r\n";
        rtf += "Oliven\\'f6l aus Kreta, {\\i kalt gepresst}, {\\cf1\\b Lagerung:} k\\'fchl und dunkel; "
               "Preis 12,49 \\u8364? je Liter.\\tab {\\f1\\cf2 Art.-Nr. " +
               QByteArray::number(i * 7919) + "}\\line zweite Zeile mit {\\ul Unterstreichung}.\\par\r\n";
        ++i;
    }
    return rtf + '}';
}

void RtfLesen(benchmark::State &state)
{
    const QByteArray rtf = rtfText(state.range(0) * 1024 * 1024);
    qsizetype zeichen = 0;
    for (auto _ : state) {
        const Texte::RichText text = Texte::rtfLesen(rtf);
        zeichen = text.absaetze.size();
        benchmark::DoNotOptimize(zeichen);
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

} // namespace

BENCHMARK(AuswahlFoto12MP)->Name("Info/Auswahl/Foto12MP")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(AuswahlKlein)->Name("Info/Auswahl/Klein")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(AuswahlText60MB)->Name("Info/Auswahl/Text60MB")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BildFoto12MP)->Name("Info/Bild/Foto12MP")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BildKlein)->Name("Info/Bild/Klein")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(WiederFoto12MP)->Name("Info/Bild/Wieder/Foto12MP")->Unit(benchmark::kMillisecond);
BENCHMARK(Text60MB)->Name("Info/Text/60MB")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(NurDekodierenFoto12MP)->Name("Info/Bild/NurDekodieren/Foto12MP")->Unit(benchmark::kMillisecond);
BENCHMARK(NurDekodierenKlein)->Name("Info/Bild/NurDekodieren/Klein")->Unit(benchmark::kMillisecond);
BENCHMARK(RtfLesen)->Name("RTF/Lesen/1MB")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfLesen)->Name("RTF/Lesen/4MB")->Arg(4)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
