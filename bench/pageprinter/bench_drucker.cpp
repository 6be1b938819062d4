// How long laying out a printout takes, against the floor of measuring and drawing the
// same texts without any layout.
#include "pageprinter/tmyprinter.h"
#include "preview/ausdruck.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One table row kept as separate cells. Roh draws the three strings directly, while Layout joins
// them with '|', the mark that also divides the columns in its table format.
struct Zeile
{
    QString name, menge, preis;
    QString alsZeile() const { return name + QLatin1Char('|') + menge + QLatin1Char('|') + preis; }
};

// A third of the names are too long for their 110 mm column and wrap once.
std::vector<Zeile> zeilen(int n)
{
    std::vector<Zeile> z;
    z.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Zeile r;
        // Row 123 is a long one: group 123 % 40 + 1 gives "[04 G2 re]", the quantity is 4 and the
        // price "3,23". Row 7 takes the short form with "[08 K1 li]", 3 and "7,07".
        if (i % 3 == 0)
            r.name = QStringLiteral("[%1 G2 re] Vollkornbrot mit Sonnenblumenkernen und Leinsamen vom Bäcker Nr. %2")
                         .arg(i % 40 + 1, 2, 10, QLatin1Char('0'))
                         .arg(i);
        else
            r.name =
                QStringLiteral("[%1 K1 li] Milch 3,5 % Fett Nr. %2").arg(i % 40 + 1, 2, 10, QLatin1Char('0')).arg(i);
        r.menge = QString::number(i % 5 + 1);
        r.preis = QStringLiteral("%1,%2").arg(i % 20).arg(i % 100, 2, 10, QLatin1Char('0'));
        z.push_back(r);
    }
    return z;
}

QFont druckFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(42); // 10 points at 300 dpi
    // Without hinting the glyph widths are not fitted to the pixel grid, so measured advances stay
    // close to the scaled outline.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The floor without layout: each cell is measured once and drawn once on one line, so long names
// do not wrap here. The rows are made before the timed loop and do not count.
void Roh(benchmark::State &state)
{
    FakePlattform plattform;
    FakeDrucker drucker;
    const std::vector<Zeile> z = zeilen(int(state.range(0)));
    const QFont font = druckFont();
    const QFontMetricsF fm(font);
    const QRect seite(0, 0, 2475, 3225);
    for (auto _ : state) {
        // Declared before the painter, so the pictures outlive it. The pointers keep each picture
        // at its address while the vector grows, which the painter relies on as it records into
        // one.
        std::vector<std::unique_ptr<QPicture>> seiten;
        // A painter must end on one picture before it begins on the next, and begin() resets its
        // state, so the font is set again for every page.
        auto neueSeite = [&](QPainter &p) {
            if (p.isActive())
                p.end();
            seiten.push_back(std::make_unique<QPicture>());
            seiten.back()->setBoundingRect(seite);
            p.begin(seiten.back().get());
            p.setFont(font);
        };
        QPainter p;
        neueSeite(p);
        int y = 0;
        double summe = 0;
        for (const Zeile &r : z) {
            // A page takes 74 rows: the last starts at y = 3066, and at 3108 the sum reaches 3150
            // and a new page begins. 1000 rows make 14 pages.
            if (y + 42 >= 3150) {
                neueSeite(p);
                y = 0;
            }
            const QString *zellen[] = {&r.name, &r.menge, &r.preis};
            // At 300 dpi 110 mm are 1299 pixels and 130 mm are 1535, so the second and third cells
            // start where the columns of Layout's format do.
            const int x[] = {6, 1299, 1535};
            for (int i = 0; i < 3; ++i) {
                summe += fm.horizontalAdvance(*zellen[i]);
                // drawText takes the baseline, so the ascent is added to the top of the row.
                p.drawText(QPointF(x[i], y + fm.ascent()), *zellen[i]);
            }
            y += 42;
        }
        p.end();
        benchmark::DoNotOptimize(summe);
        benchmark::DoNotOptimize(seiten.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Layout(benchmark::State &state)
{
    FakePlattform plattform;
    FakeDrucker drucker;
    const std::vector<Zeile> z = zeilen(int(state.range(0)));
    QStringList texte;
    for (const Zeile &r : z)
        texte << r.alsZeile();
    // One printer serves all passes; each pass writes a complete document from start to end, and
    // the page count is read after the end.
    TMyPrinter p;
    p.setMasseinheit(muMillimeters);
    p.setTableFormat(QStringLiteral("<110|^-20|>30"));
    quint32 seiten = 0;
    for (auto _ : state) {
        p.DokumentStarten();
        for (const QString &t : std::as_const(texte))
            p.TabellenZeileSchreiben(t);
        p.DokumentBeenden();
        seiten = p.SeitenAnzahl();
    }
    state.counters["Seiten"] = seiten;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The page printer as the printout writes on it (the preview dialog's own adapter in
// small).
class Ausgabe final : public Vorschau::Ausgabe
{
public:
    explicit Ausgabe(TMyPrinter &d) : m_d(d) {}
    // The start position goes along with the text because the reach of a tab depends on where the
    // text begins.
    int textBreite(const QString &text) override
    {
        return m_d.TabTextBreite(text, m_d.TextLinks() + m_d.ZellenEinzug());
    }
    int zeilenHoehe() override { return m_d.TextAusdehnung(QStringLiteral(" ")).height(); }
    int seitenNummer() override { return int(m_d.PageNumber()); }
    int seitenAnzahl() override { return int(m_d.SeitenAnzahl()); }
    int zellenEinzug() override { return m_d.ZellenEinzug(); }
    int pixel(double mm) override { return m_d.PixelX(mm); }
    // Gives millimetres only while the printer's unit is muMillimeters, which AusdruckA6 sets
    // before it writes.
    double millimeter(int pixel) override { return m_d.EinheitX(pixel); }
    void tabellenFormat(const QString &format) override { m_d.setTableFormat(format); }
    void zeileSchreiben(const QString &text) override { m_d.ZeileSchreiben(text); }
    void tabellenZeileSchreiben(const QString &zeile) override { m_d.TabellenZeileSchreiben(zeile); }
    void neueSeite() override { m_d.NeueSeite(); }

private:
    // Not owned: the printer must outlive this adapter.
    TMyPrinter &m_d;
};

// A whole printout in DIN A6 of a list whose names are, a third of them, too long for
// the name column, with its page ends; the names wrap where they do not fit.
void AusdruckA6(benchmark::State &state)
{
    FakePlattform plattform;
    FakeDrucker drucker;
    drucker.papier = {2480, 3508};
    drucker.rand = {50, 50};
    QStringList text;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const QString name = i % 3 == 0 ? QStringLiteral("Vollkornbrot mit Sonnenblumenkernen vom Bäcker Nr. %1").arg(i)
                                        : QStringLiteral("Milch 3,5 % Nr. %1").arg(i);
        // Row 1 becomes "[02 G2", "]    2 x Milch 3,5 % Nr. 1", " 1,99" and "  1,97", parted by
        // tabs. The name is put in before the last arg(), so it must not hold a percent sign
        // followed by a digit.
        text.append(QStringLiteral("[%1 G2\t]    %2 x %3\t 1,99\t  %4,97")
                        .arg(i % 40 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 5 + 1)
                        .arg(name)
                        .arg(i % 20));
    }
    TMyPrinter p;
    p.setMasseinheit(muMillimeters);
    p.setRandRight(105);
    p.setRandBottom(100);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    Vorschau::Aufbau aufbau;
    aufbau.layout = Vorschau::skaliert(Vorschau::parameter(Vorschau::Papierformat::A6), 300, 300);
    aufbau.gesamtSeiten = 1;
    quint32 seiten = 0;
    for (auto _ : state) {
        // Set anew for each pass, since the printout can change the format through the adapter's
        // tabellenFormat.
        p.setTableFormat(aufbau.layout.tabellenFormat);
        p.DokumentStarten();
        Ausgabe ausgabe(p);
        Vorschau::ausdruckSchreiben(text, aufbau, ausgabe);
        p.DokumentBeenden();
        seiten = p.SeitenAnzahl();
    }
    state.counters["Seiten"] = seiten;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(Roh)->Name("Drucker/Roh")->Arg(1000)->Unit(benchmark::kMillisecond);
// The argument is the row count that state.range(0) returns. 1000 compares directly with Roh, and
// 4000 shows how the time grows with the length.
BENCHMARK(Layout)->Name("Drucker/Layout")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(AusdruckA6)->Name("Drucker/Ausdruck/A6")->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
