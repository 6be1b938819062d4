#include "generator.h"

#include "app/fenster.h"
#include "catalogue/textformen.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A shop of 100 articles in 10 groups, the main window and the list window as the program
// has them, and a shopping list of 1,000 chosen lines of all 100 articles.
struct Einkauf1000
{
    QTemporaryDir dir;
    std::unique_ptr<Einstellungsspeicher> speicher;
    std::unique_ptr<Sitzung> sitzung;
    std::unique_ptr<TMainForm> form;
    TBtnRightDlg *fenster = nullptr;
    QAbstractItemView *artikel = nullptr;
    QStringList gewaehlt;      // the 1,000 chosen lines
    QStringList fensterZeilen; // what the window shows for them after the re-layout

    Einkauf1000()
    {
        const QString pfad = dir.path() + u'/';
        erzeugeDatenbank(pfad + QStringLiteral("Bench.DAT"), 10, 100);
        speicher = std::make_unique<Einstellungsspeicher>(pfad + QStringLiteral("einstellungen.ini"));
        speicher->SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Bench"));
        QDir::setCurrent(pfad);
        sitzung = std::make_unique<Sitzung>(*speicher);
        form = std::make_unique<TMainForm>(*sitzung);
        fenster = new TBtnRightDlg(*sitzung, form.get(), form.get());
        verbindeHauptfensterMitListe(*form, *fenster);
        form->show();
        QCoreApplication::processEvents();

        artikel = form->findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
        auto *gruppen = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        QStringList eintraege;
        for (int g = 0; g < gruppen->count(); ++g) {
            gruppen->setCurrentIndex(g);
            form->ComboBox1Change();
            for (int i = 0; i < zeilenAnzahl(artikel); ++i)
                eintraege << zeilenText(artikel, i);
        }
        // Half of the articles once, the other half 19 times: 50 + 950 = 1,000 lines, and
        // the re-layout has single-unit lines to move, as in a real list.
        for (int mal = 0; mal < 19; ++mal)
            for (int i = 0; i < eintraege.size(); ++i)
                if (mal == 0 || i % 2 == 1)
                    gewaehlt << Einkauf::einkaufsZeile(eintraege.at(i));
        gruppen->setCurrentIndex(0);
        form->ComboBox1Change();
        setzeZeile(artikel, 0);

        fenster->einkaufsliste().ersetzen(gewaehlt);
        fenster->show();
        fenster->GesamtSumme();
        fenster->SpeedButton2Click();
        QCoreApplication::processEvents();
        fensterZeilen = fenster->listenZeilen();
        if (gewaehlt.size() != 1000 || fensterZeilen.size() != 100)
            qFatal("the benchmark list is not 1,000 lines of 100 articles");
    }
};

// Made in main() and gone before the application: widgets must not outlive it.
Einkauf1000 *g_einkauf = nullptr;

Einkauf1000 &einkauf()
{
    return *g_einkauf;
}

// Putting the shown lines of the list into RichEdit1 over the same list, as every
// recomputation does, laid out and painted.
void TextSetzen(benchmark::State &state)
{
    Einkauf1000 &e = einkauf();
    for (auto _ : state) {
        e.fenster->listenZeilenSetzen(e.fensterZeilen);
        benchmark::DoNotOptimize(e.fenster->findChild<QTextEdit *>(QStringLiteral("RichEdit1"))->document()->size());
        QCoreApplication::processEvents();
    }
    if (e.fenster->listenZeilen().size() != 100)
        state.SkipWithError("the list does not show 100 articles");
}

// One more article by double click: the chosen line, the total over 1,001 lines, the
// window text and the re-layout, laid out and painted.
void Hinzufuegen(benchmark::State &state)
{
    Einkauf1000 &e = einkauf();
    for (auto _ : state) {
        state.PauseTiming();
        e.fenster->einkaufsliste().ersetzen(e.gewaehlt);
        state.ResumeTiming();
        e.form->ListBox1DblClick();
        benchmark::DoNotOptimize(e.fenster->findChild<QTextEdit *>(QStringLiteral("RichEdit1"))->document()->size());
        QCoreApplication::processEvents();
    }
    if (e.fenster->einkaufsliste().posten().size() != 1001 || e.fenster->listenZeilen().size() != 100)
        state.SkipWithError("the article was not added");
}

} // namespace

BENCHMARK(TextSetzen)->Name("Liste/TextSetzen/1000")->Unit(benchmark::kMillisecond);
BENCHMARK(Hinzufuegen)->Name("Liste/Hinzufuegen/1000")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakePlattform still;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto e = std::make_unique<Einkauf1000>();
    g_einkauf = e.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_einkauf = nullptr;
    return 0;
}
