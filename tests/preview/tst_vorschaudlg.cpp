/*
 * Runs the print preview dialog against a fake printer and a fake platform: a shopping list
 * becomes print text, goes to TVorschauDlg, and the outcome is read back from recorded pages,
 * labels, stored settings, print jobs and files in a temporary directory. init() builds these
 * surroundings afresh and cleanup() takes them down in reverse order. zeige() hands over the text
 * and calls the paint handler at once, so that the printout is built before the checks; printer
 * and paper format have to be set before that call to take part in the first build. Page counts
 * are reached through artikelFuer(), and seiten() turns recorded pages into lines of text and
 * millimetres.
 */
#include "seitentext.h"

#include "catalogue/sicheresschreiben.h"
#include "pageprinter/tmyprinter.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "preview/seitenansicht.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"
#include "support/testverzeichnis.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

using Vorschau::Papierformat;

namespace {

// A shopping list of n articles as the list window turns it into its print text.
QStringList drucktext(int artikel, bool weglassen = false)
{
    Einkauf::DruckEingaben e;
    for (int i = 0; i < artikel; ++i) {
        // Without positions the brackets stay but are empty, "[\t]". Otherwise the number runs
        // from 10 to 89 and starts again, so the bracket text has two digits in a list of any
        // length.
        const QString klammer = weglassen ? QString() : QString::number(10 + i % 80);
        e.listenZeilen.append(QStringLiteral("[%1\t]    2 x Artikel %2\t 1,99\t  3,98").arg(klammer).arg(i + 1));
    }
    e.PositionWeglassen = weglassen;
    e.datenbankName = QStringLiteral("Testladen");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = QStringLiteral("12,34");
    // Six units a character: the width handed to druckText() depends on the length of the string
    // alone and not on the fonts of the machine.
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    return Einkauf::druckText(e);
}

QFont listenSchrift(int punkte = 10)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(punkte);
    return f;
}

// The dialog shows the chosen paper format by the text colour of its button, so the tests read the
// colour from the button's palette.
QColor knopfFarbe(const QPushButton *k)
{
    return k->palette().color(QPalette::ButtonText);
}

// One page as seiten() reads it back from the recorded drawing. Lengths are in millimetres, so a
// test can hold them against paper sizes at any printer resolution.
struct Gedruckt
{
    QStringList zeilen; // one text per printed line: the pieces of a row joined by "|"
    double untenMm = 0; // lowest baseline on the page, from the paper's top edge
    // Where the rightmost piece of text starts, not where it ends: seiten() adds no text width.
    double rechtsMm = 0;
};

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row, with
// init() before and cleanup() after the row. No setting, message or print job is carried over from
// one row to the next.
class TestVorschauDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutBeimErstenAufbau_data();
    void layoutBeimErstenAufbau();
    void layoutKnopfMerktSichDasFormat();
    void aufbauNachNeuemTextNieBeimMalen();
    void bildWarnungEinmalJeListe_data();
    void bildWarnungEinmalJeListe();
    void zweiA5SeitenJeBlatt();
    void druckauftragTraegtDenListennamen_data();
    void druckauftragTraegtDenListennamen();
    void eineMeldungJeFehler_data();
    void eineMeldungJeFehler();
    void dreiSeitenA4MitSeitenzeilen();
    void seitenKnoepfeAmRand();
    void schriftUeber12Punkt();
    void schriftKnopfBautNeuAuf();
    void schriftFarbeDerListe();
    void grundpreisSchalterBautNeuAuf();
    void a6SeitenPassenBeiJederAufloesung_data();
    void namenInIhrerSpalteAufJedemDrucker_data();
    void namenInIhrerSpalteAufJedemDrucker();
    void a6SeitenPassenBeiJederAufloesung();
    void langeNamenGanzAufDemPapier_data();
    void langeNamenGanzAufDemPapier();

    void ansichtZoomUndSeitenPerTaste();
    void formatwechselPasstDieSeiteEin();
    void ansichtZeigtDieSeiteDesFormats_data();
    void ansichtZeigtDieSeiteDesFormats();

    void drucken_data();
    void drucken();
    void vierSeitenJeBlattVoreinstellung_data();
    void vierSeitenJeBlattVoreinstellung();
    void schnittstapel_data();
    void schnittstapel();
    void nichtsZuDrucken();

    void exportZweiSeitenA4();
    void exportZwoelfSeiten();
    void exportAusgeschaltet();
    void exportSchreibfehlerLaesstAlteDatei();
    void grafikAnsehen();

private:
    std::unique_ptr<TVorschauDlg> neuerDialog();
    void zeige(TVorschauDlg &dlg, const QStringList &text, const QFont &schrift = listenSchrift(),
               const QString &listenname = QStringLiteral("Wocheneinkauf"));
    // Articles that fill exactly this many pages in the chosen layout.
    int artikelFuer(TVorschauDlg &dlg, Papierformat format, int seiten);
    QList<Gedruckt> seiten(TVorschauDlg &dlg, int dpi);

    // The settings store works on a file in m_dir, and the session is made from the store. init()
    // builds the members in this order and cleanup() releases them the other way round, so nothing
    // outlives what it was made from.
    std::unique_ptr<Testverzeichnis> m_dir;
    std::unique_ptr<FakePlattform> m_plattform;
    std::unique_ptr<FakeDrucker> m_drucker;
    std::unique_ptr<Einstellungsspeicher> m_speicher;
    std::unique_ptr<Sitzung> m_sitzung;
};

void TestVorschauDlg::init()
{
    m_dir = std::make_unique<Testverzeichnis>();
    m_plattform = std::make_unique<FakePlattform>();
    m_drucker = std::make_unique<FakeDrucker>();
    // DIN A4 paper at 300 dpi with 4.2 mm unprintable edges.
    m_drucker->papier = {2480, 3508};
    m_drucker->rand = {50, 50};
    m_speicher = std::make_unique<Einstellungsspeicher>(m_dir->einstellungsdatei());
    m_sitzung = std::make_unique<Sitzung>(*m_speicher);
    m_sitzung->Startverzeichnis = m_dir->pfad();
    // Off unless a test turns it on: with it, building the preview also writes a picture file and
    // may bring up a message, which would upset tests that count files or messages.
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
}

void TestVorschauDlg::cleanup()
{
    // The injected write fault does not belong to any of the members below, and a failing check
    // leaves a test before the test's own reset. Clearing it here keeps the fault out of the next
    // test.
    Katalog::setzeSchreibFehlerInjektion({});
    m_sitzung.reset();
    m_speicher.reset();
    m_drucker.reset();
    m_plattform.reset();
    m_dir.reset();
}

// A dialog whose print dialog says OK at once, so that a click on BitBtn1 goes straight on to the
// job. A test that needs another answer replaces druckDialog afterwards. The dialog works on the
// session, so it has to be gone before cleanup() releases that.
std::unique_ptr<TVorschauDlg> TestVorschauDlg::neuerDialog()
{
    auto dlg = std::make_unique<TVorschauDlg>(*m_sitzung);
    dlg->druckDialog = [](QWidget *) { return true; };
    return dlg;
}

// Hands over the list as the list window does and then calls the paint handler itself. Without
// that call the build would wait for the event loop, as aufbauNachNeuemTextNieBeimMalen does with
// QTRY_VERIFY.
void TestVorschauDlg::zeige(TVorschauDlg &dlg, const QStringList &text, const QFont &schrift, const QString &listenname)
{
    dlg.zeigeDruckvorschau(text, schrift, listenname,
                           m_sitzung->einstellungen.schalter(Einstellung::AlsGrafikSpeichern));
    dlg.FormPaint();
}

// Works out the lines a page holds and fills all pages but the last. The last one is aimed at its
// middle, so a line more or less does not change the page count. The height is measured in the
// default list font; a list shown in another size needs its own count. With fewer than 20 lines to
// a page the result for a single page would be 0 or less.
int TestVorschauDlg::artikelFuer(TVorschauDlg &dlg, Papierformat format, int seiten)
{
    // Set before measuring, since the dialog may not have been given a text, and with it a font,
    // yet.
    dlg.MyPrinter1->setFont(listenSchrift());
    const int zelle = dlg.MyPrinter1->TextAusdehnung(QStringLiteral(" ")).height();
    const Vorschau::LayoutParameter p =
        Vorschau::skaliert(Vorschau::parameter(format), m_drucker->dpiX, m_drucker->dpiY);
    // Rounded up, so a line begun before the threshold still counts. A threshold of 1000 and a
    // line height of 42 give (1000 + 41) / 42 = 24 lines, and three pages then take 2 * 24 + 12 -
    // 9 = 51 articles.
    const int jeSeite = (p.seitenSchwelle + zelle - 1) / zelle;
    // The print text adds nine lines to the articles; the last page gets half a page.
    return (seiten - 1) * jeSeite + jeSeite / 2 - 9;
}

QList<Gedruckt> TestVorschauDlg::seiten(TVorschauDlg &dlg, int dpi)
{
    QList<Gedruckt> aus;
    // Recorded positions count from the printable area, so the edge is added to measure from the
    // paper's edge: 50 pixels at 300 dpi are 50 * 25.4 / 300 = 4.2 mm. The value is used for both
    // directions, so a test has to set equal edges.
    const double randMm = m_drucker->rand.y() * 25.4 / dpi;
    for (quint32 n = 1; n <= dlg.MyPrinter1->SeitenAnzahl(); ++n) {
        Gedruckt seite;
        // Keyed by baseline: the map sorts the rows from top to bottom, while the pieces of a row
        // stay in the order in which they were drawn.
        QMap<int, QStringList> zeilen;
        for (const Textstueck &s : seitenText(dlg.MyPrinter1->SeitenBild(n))) {
            const QString text = s.text.trimmed();
            if (text.isEmpty())
                continue;
            // Rounded to whole pixels, so that tiny differences in the baseline do not split a
            // row.
            zeilen[int(std::lround(s.ort.y()))].append(text);
            seite.untenMm = std::max(seite.untenMm, s.ort.y() * 25.4 / dpi + randMm);
            seite.rechtsMm = std::max(seite.rechtsMm, s.ort.x() * 25.4 / dpi + randMm);
        }
        for (const QStringList &teile : std::as_const(zeilen))
            seite.zeilen.append(teile.join(u'|'));
        aus.append(seite);
    }
    return aus;
}

void TestVorschauDlg::layoutBeimErstenAufbau_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("geschrieben");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QString>("gruen");

    // With nothing stored the preview opens in DIN A6 and writes that choice back, so a value is
    // expected in the store here as well.
    QTest::addRow("nichts gespeichert") << QString() << "DINA6" << QSize(190, 230) << "A6Btn";
    QTest::addRow("DINA5 gespeichert") << "DINA5"
                                       << "DINA5" << QSize(260, 320) << "A5Btn";
    QTest::addRow("DINA4 gespeichert") << "DINA4"
                                       << "DINA4" << QSize(520, 374) << "A4Btn";
}

void TestVorschauDlg::layoutBeimErstenAufbau()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, geschrieben);
    QFETCH(QSize, groesse);
    QFETCH(QString, gruen);

    // In the first row the key is left out of the store altogether and not written as an empty
    // value.
    if (!gespeichert.isEmpty())
        QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), gespeichert).isEmpty());
    auto dlg = neuerDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Druckvorschau"));
    QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);

    zeige(*dlg, drucktext(3));

    QCOMPARE(m_speicher->LeseRegKey(QStringLiteral("Papierformat")), geschrieben);
    QCOMPARE(dlg->MyPrinter1->size(), groesse);
    QCOMPARE(dlg->MyPrinter1->ZoomPercent(), 40u);
    // The flags exclude each other: added up as ints they must give exactly one.
    QCOMPARE(int(dlg->PapierformatA6) + int(dlg->PapierformatA5) + int(dlg->PapierformatA4), 1);
    // Each button is checked, not just the chosen one, so a colour left behind on another button
    // would be noticed.
    for (QPushButton *k : {dlg->A6Btn, dlg->A5Btn, dlg->A4Btn})
        QCOMPARE(knopfFarbe(k), k->objectName() == gruen ? QColor(0, 128, 0) : QColor(Qt::black));
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 1"));
    QVERIFY(!dlg->VorschauNeuAufbauen);
}

void TestVorschauDlg::layoutKnopfMerktSichDasFormat()
{
    {
        // This dialog is destroyed at the end of the block, so the second one can learn of DIN A5
        // from the settings store alone.
        auto dlg = neuerDialog();
        zeige(*dlg, drucktext(3));
        dlg->A5Btn->click();
        QCOMPARE(m_speicher->LeseRegKey(QStringLiteral("Papierformat")), QStringLiteral("DINA5"));
        QCOMPARE(dlg->MyPrinter1->size(), QSize(260, 320));
        QCOMPARE(dlg->MyPrinter1->RandBottom(), 60.0);
        QCOMPARE(dlg->MyPrinter1->RandRight(), 60.0);
        // One entry to a column: a leading character, then the width. langeNamenGanzAufDemPapier
        // takes the widths out of such a string.
        QCOMPARE(dlg->MyPrinter1->TableFormat(), QStringLiteral("<110|^-16|<16"));
        QCOMPARE(knopfFarbe(dlg->A5Btn), QColor(0, 128, 0));
        QCOMPARE(knopfFarbe(dlg->A6Btn), QColor(Qt::black));
    }
    // The next run of the program opens the preview in the layout chosen last.
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3));
    QVERIFY(dlg->PapierformatA5 && !dlg->PapierformatA6 && !dlg->PapierformatA4);
    QCOMPARE(dlg->MyPrinter1->size(), QSize(260, 320));
}

void TestVorschauDlg::aufbauNachNeuemTextNieBeimMalen()
{
    auto dlg = neuerDialog();
    // Called directly and not through zeige(), whose own FormPaint() would hide whether the
    // handover alone gets the printout built.
    dlg->zeigeDruckvorschau(drucktext(3), listenSchrift(), QString(), false);
    // Handing over a new text builds the printout.
    QTRY_VERIFY(!dlg->VorschauNeuAufbauen);
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 1u);

    // A paint only draws: it builds nothing and writes nothing.
    const int artikel = artikelFuer(*dlg, Papierformat::A6, 3);
    // The new text is for three pages and the flag is set by hand, so a paint that did build would
    // have a reason to and would show itself by a count of 3.
    dlg->setzeDrucktext(drucktext(artikel), listenSchrift());
    dlg->VorschauNeuAufbauen = true;
    dlg->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 1u);

    // The paint handler itself does not rebuild after turning pages, and does again next.
    dlg->Blaettern = true;
    // With Blaettern set, the handler clears that flag and skips the build, although
    // VorschauNeuAufbauen is still set. The call after it finds Blaettern cleared and builds the
    // three pages.
    dlg->FormPaint();
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 1u);
    QVERIFY(!dlg->Blaettern);
    dlg->FormPaint();
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 3"));
}

void TestVorschauDlg::bildWarnungEinmalJeListe_data()
{
    QTest::addColumn<int>("seiten");
    QTest::addColumn<bool>("schreibFehler");
    QTest::addColumn<QString>("zeile"); // what the preview's line says after the message

    // The picture stops at ten pages, so twelve bring the message although no write fails.
    QTest::addRow("mehr als zehn Seiten") << 12 << false << QStringLiteral("10 Seiten");
    QTest::addRow("Ordner schreibgeschützt") << 1 << true << QStringLiteral("nicht gespeichert");
}

void TestVorschauDlg::bildWarnungEinmalJeListe()
{
    // Every rebuild of the same list would ask the user to click the same message away.
    QFETCH(int, seiten);
    QFETCH(bool, schreibFehler);
    QFETCH(QString, zeile);

    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, true);
    // Stored before the fault is set. With no format in the store the build would try to write one
    // and add a message of its own, as the last row of eineMeldungJeFehler_data shows.
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")).isEmpty());
    auto dlg = neuerDialog();
    const QStringList text = drucktext(artikelFuer(*dlg, Papierformat::A4, seiten));
    // The function is asked at the steps of writing a file: a number other than 0 makes that step
    // fail with this error, 0 lets it go on. Here the writing itself fails.
    if (schreibFehler)
        Katalog::setzeSchreibFehlerInjektion(
            [](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? 30 /* EROFS */ : 0; });
    zeige(*dlg, text, listenSchrift(), QStringLiteral("Wochenende"));
    QCOMPARE(m_plattform->nachrichten.size(), 1);
    // The first time the message box tells the user and the preview's own line stays empty; from
    // the next build on it is the other way round.
    QVERIFY(dlg->HinweisLabel->text().isEmpty());

    // Two ways to build the same list again: a click on the format already chosen, and the same
    // text handed over under the same name.
    dlg->A4Btn->click();
    zeige(*dlg, text, listenSchrift(), QStringLiteral("Wochenende"));
    QCOMPARE(m_plattform->nachrichten.size(), 1);
    QVERIFY2(dlg->HinweisLabel->text().contains(zeile), qPrintable(dlg->HinweisLabel->text()));

    // Another list is told once again.
    zeige(*dlg, text, listenSchrift(), QStringLiteral("Feiertag"));
    // The text has not changed, so it is the name alone that makes this another list.
    QCOMPARE(m_plattform->nachrichten.size(), 2);
}

void TestVorschauDlg::zweiA5SeitenJeBlatt()
{
    // DIN A5 on A4 paper: two pages side by side on a sheet turned to landscape, not one
    // page in the top left corner of a sheet.
    m_drucker->papier = {2480, 3508};
    m_drucker->rand = {50, 50};
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA5")).isEmpty());
    {
        auto dlg = neuerDialog();
        zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A5, 3)));
        QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
        QVERIFY(dlg->ZweiJeBlattCheckBox->isEnabled());
        QVERIFY(dlg->ZweiJeBlattCheckBox->isChecked()); // A4 paper: on from the start
        dlg->BitBtn1->click();
        QCOMPARE(m_drucker->auftraege.size(), 1);
        const QList<FakeDrucker::Seite> &blaetter = m_drucker->auftraege.first().seiten;
        // Three pages at two to a sheet: the second sheet is half empty.
        QCOMPARE(blaetter.size(), 2);
        // Each page line on the half of the sheet its page is printed on.
        const int mitte = 3508 / 2;
        // Maps each page number found on a sheet to the x of its page line. The sheet lies in
        // landscape, so its width is the 3508 pixels and the halves meet at 1754. The map sorts
        // its keys, so keys() does not depend on the order of drawing.
        auto seitenZeilen = [&](const QPicture &bild) {
            QMap<QString, double> orte;
            const QRegularExpression seite(QStringLiteral("(\\d+) von 3"));
            for (const Textstueck &t : seitenText(bild))
                if (const QRegularExpressionMatch m = seite.match(t.text); m.hasMatch())
                    orte.insert(m.captured(1), t.ort.x());
            return orte;
        };
        const QMap<QString, double> erstes = seitenZeilen(blaetter[0].bild);
        QCOMPARE(erstes.keys(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(erstes.value(QStringLiteral("1")) < mitte);
        QVERIFY(erstes.value(QStringLiteral("2")) > mitte);
        QCOMPARE(seitenZeilen(blaetter[1].bild).keys(), QStringList{QStringLiteral("3")});
        // The printer is back upright for the next job.
        QCOMPARE(m_drucker->ausrichtungWert, poPortrait);

        // The click has to reach the settings store, from which the dialog made below takes the
        // switch.
        dlg->ZweiJeBlattCheckBox->click();
        QVERIFY(!dlg->ZweiJeBlattCheckBox->isChecked());
    }
    // Switched off, it stays off at the next start, and the pages go one to a sheet.
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A5, 3)));
    QVERIFY(!dlg->ZweiJeBlattCheckBox->isChecked());
    // The job of the first dialog is still recorded, and first() would find that one.
    m_drucker->auftraege.clear();
    dlg->BitBtn1->click();
    QCOMPARE(m_drucker->auftraege.first().seiten.size(), 3);
}

void TestVorschauDlg::druckauftragTraegtDenListennamen_data()
{
    QTest::addColumn<QString>("listenname");
    QTest::addColumn<QString>("titel");

    QTest::addRow("gespeicherte Liste") << QStringLiteral("Wochenende") << QStringLiteral("Marktbogen – Wochenende");
    // A list without a name goes out as ohneName, the word that also names its picture file.
    QTest::addRow("neue Liste") << QString() << QStringLiteral("Marktbogen – ohneName");
}

void TestVorschauDlg::druckauftragTraegtDenListennamen()
{
    QFETCH(QString, listenname);
    QFETCH(QString, titel);
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3), listenSchrift(), listenname);
    dlg->BitBtn1->click();
    QCOMPARE(m_drucker->auftraege.size(), 1);
    QCOMPARE(m_drucker->auftraege.first().titel, titel);
}

void TestVorschauDlg::eineMeldungJeFehler_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<bool>("alsGrafik");
    QTest::addColumn<int>("seiten");
    QTest::addColumn<bool>("schreibFehler");
    QTest::addColumn<QString>("meldung"); // how the one message begins; %1 the picture, %2 the settings

    QTest::addRow("Bild nicht speicherbar")
        << "DINA4" << true << 1 << true << QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: ");
    QTest::addRow("mehr als zehn Seiten")
        << "DINA4" << true << 12 << false
        << QStringLiteral("Es können maximal nur 10 Seiten als Grafik gespeichert werden!");
    // Nothing is stored, so the build writes the paper format, and this write is the one that
    // fails. Picture export is off, so no second write can fail beside it.
    QTest::addRow("Papierformat nicht speicherbar")
        << QString() << false << 1 << true
        << QStringLiteral("Die Einstellungen konnten nicht in %2 gespeichert werden: ");
}

void TestVorschauDlg::eineMeldungJeFehler()
{
    QFETCH(QString, gespeichert);
    QFETCH(bool, alsGrafik);
    QFETCH(int, seiten);
    QFETCH(bool, schreibFehler);
    QFETCH(QString, meldung);

    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, alsGrafik);
    if (!gespeichert.isEmpty())
        QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), gespeichert).isEmpty());
    auto dlg = neuerDialog();
    // The count has to suit the layout the preview will open in, which is DIN A6 when nothing is
    // stored.
    const QStringList text =
        drucktext(artikelFuer(*dlg, gespeichert.isEmpty() ? Papierformat::A6 : Papierformat::A4, seiten));
    if (schreibFehler)
        Katalog::setzeSchreibFehlerInjektion(
            [](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? 30 /* EROFS */ : 0; });

    // A real message box runs the event loop: the dialog repaints behind it. The depth
    // only keeps a broken build from recursing for ever.
    int tiefe = 0;
    // Repaints the dialog while its message is still open. If a paint or a waiting event started
    // the build again, the same fault would be reported a second time from inside the first
    // message.
    m_plattform->waehrendNachricht = [&] {
        if (tiefe >= 4)
            return;
        ++tiefe;
        dlg->repaint();
        QCoreApplication::processEvents();
        --tiefe;
    };
    // No FormPaint() here: the build comes from the event loop, and QTRY_VERIFY waits for it.
    dlg->zeigeDruckvorschau(text, listenSchrift(), QString(), alsGrafik);
    QTRY_VERIFY(!dlg->VorschauNeuAufbauen);
    // One more round for events that the build has left behind; a late second message would turn
    // up now and be counted below.
    QCoreApplication::processEvents();
    // The callback refers to dlg and tiefe, locals of this function, so it is taken out before
    // they end.
    m_plattform->waehrendNachricht = {};
    Katalog::setzeSchreibFehlerInjektion({});

    QCOMPARE(m_plattform->nachrichten.size(), 1);
    const QString erhalten = m_plattform->nachrichten.first().text;
    // Filled by replace() and not by arg(), which takes the lowest number present: a row with %2
    // alone would be given the path of the picture.
    const QString erwartet = QString(meldung)
                                 .replace(QStringLiteral("%1"), m_dir->datei(QStringLiteral("ohneName.jpg")))
                                 .replace(QStringLiteral("%2"), m_speicher->pfad());
    QVERIFY2(erhalten.startsWith(erwartet), qPrintable(erhalten));
    // The failure costs a file, not the preview: all pages are there and the label counts them.
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), quint32(seiten));
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von %1").arg(seiten));
}

void TestVorschauDlg::dreiSeitenA4MitSeitenzeilen()
{
    auto dlg = neuerDialog();
    // Stored after the dialog is made but before zeige(): it is the first build that reads the
    // format.
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")).isEmpty());
    const int artikel = artikelFuer(*dlg, Papierformat::A4, 3);
    zeige(*dlg, drucktext(artikel));

    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
    QCOMPARE(dlg->GesamtSeiten, 3);
    const QList<Gedruckt> gedruckt = seiten(*dlg, 300);
    QCOMPARE(gedruckt.size(), 3);
    for (int n = 0; n < 3; ++n) {
        // Every page ends with its page line, and the page printer never broke a page
        // before the forced end.
        QCOMPARE(gedruckt[n].zeilen.last(), QStringLiteral("Seite|%1 von 3").arg(n + 1));
        QCOMPARE(gedruckt[n].zeilen.count(QStringLiteral("Seite|%1 von 3").arg(n + 1)), 1);
    }
    // Bracket text, quantity, name and prices each in a column of their own.
    QCOMPARE(gedruckt[0].zeilen.mid(0, 3),
             (QStringList{QStringLiteral("Testladen"), QStringLiteral("[1] = Eingang  -  [20] = Kasse"),
                          QStringLiteral("________________________________________________|_____|______")}));
    // Comes from the list line "[10\t]    2 x Artikel 1\t 1,99\t  3,98". It is drawn in five
    // pieces, which seiten() trims and joins in the order of drawing.
    QVERIFY(gedruckt[0].zeilen.contains(QStringLiteral("[10]|2 x|Artikel 1|1,99|3,98")));
    QVERIFY(gedruckt[2].zeilen.contains(QStringLiteral("Gesamt EUR:|12,34")));
}

void TestVorschauDlg::seitenKnoepfeAmRand()
{
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A6, 3)));
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);

    // Already on page 1, so the click must not set Blaettern either: left set, the flag would make
    // the next FormPaint() skip a build that is due.
    dlg->SpeedButton1->click();
    QCOMPARE(dlg->MyPrinter1->PageNumber(), 1u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 3"));
    QVERIFY(!dlg->Blaettern);

    dlg->SpeedButton2->click();
    QVERIFY(dlg->Blaettern);
    dlg->SpeedButton2->click();
    QCOMPARE(dlg->MyPrinter1->PageNumber(), 3u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 3 von 3"));
    // The third click forward has no page to go to, so page number and label stay at 3.
    dlg->SpeedButton2->click();
    QCOMPARE(dlg->MyPrinter1->PageNumber(), 3u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 3 von 3"));
    dlg->SpeedButton1->click();
    QCOMPARE(dlg->MyPrinter1->PageNumber(), 2u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 2 von 3"));
    // Turning pages never rebuilds the printout.
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
}

void TestVorschauDlg::schriftUeber12Punkt()
{
    auto dlg = neuerDialog();
    // Set up before zeige(), because the signal is sent during the build.
    QSignalSpy begrenzt(dlg.get(), &TVorschauDlg::listenSchriftBegrenzt);
    zeige(*dlg, drucktext(3), listenSchrift(14));

    // Asked once per build; the list's own font follows.
    QCOMPARE(m_plattform->texte(FakePlattform::Art::Information).first(),
             QStringLiteral("Die Schriftargröße ist zu groß, sie wird auf 12 zurückgesetzt!"));
    QCOMPARE(begrenzt.size(), 1);
    // The signal carries the font that is now in use, already cut back to 12 points, so that its
    // receiver does not have to repeat the limit.
    QCOMPARE(begrenzt.first().first().value<QFont>().pointSize(), 12);
    QCOMPARE(dlg->MyPrinter1->Font().pointSize(), 12);
    // The rules use the separator of the larger fonts.
    QVERIFY(seiten(*dlg, 300).first().zeilen.contains(QStringLiteral("________________________|_____|_____")));
}

void TestVorschauDlg::schriftKnopfBautNeuAuf()
{
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3));
    dlg->A4Btn->click();
    // Worked out after the change to DIN A4, the layout in which the new text will be built.
    const int artikel = artikelFuer(*dlg, Papierformat::A4, 2);

    // The list window answers with its font dialog and its print command.
    int gefragt = 0;
    // The slot calls back into the dialog while the click on its button is still being handled.
    // click() returns after the slot, and no event loop runs before the checks, so the build has
    // to be finished by then.
    connect(dlg.get(), &TVorschauDlg::schriftWaehlen, dlg.get(), [&] {
        ++gefragt;
        dlg->zeigeDruckvorschau(drucktext(artikel), listenSchrift(), QString(), false);
    });
    dlg->BitBtn2->click();

    QCOMPARE(gefragt, 1);
    QVERIFY(dlg->PapierformatA4);
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 2u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 2"));
    QVERIFY(!dlg->VorschauNeuAufbauen);
}

// The printout's unit price column follows its setting while the preview is open.
void TestVorschauDlg::grundpreisSchalterBautNeuAuf()
{
    auto dlg = neuerDialog();
    Einkauf::DruckEingaben e;
    e.listenZeilen = {QStringLiteral("[05\t]    2 x Butter 250 g\t 1,99\t  3,98"),
                      QStringLiteral("[07\t]    1 x Brot\t  2,49")};
    e.datenbankName = QStringLiteral("Testladen");
    e.gesamt = QStringLiteral("6,47");
    // The setting is switched while the preview is open. There is no zeige() after
    // setzeSchalter(), so the dialog has to notice the change and build again by itself.
    dlg->show();
    zeige(*dlg, Einkauf::druckText(e));
    // Reads the pages afresh at each call, since a switch replaces them.
    auto gedruckt = [&] {
        QStringList zeilen;
        for (const Gedruckt &g : seiten(*dlg, m_drucker->dpiX))
            zeilen += g.zeilen;
        return zeilen.join(u'\n');
    };
    QVERIFY(gedruckt().contains(QStringLiteral("Butter 250 g|1,99")));
    QVERIFY(!gedruckt().contains(QStringLiteral("€/")));

    // 250 g at 1,99 make 4 * 1,99 = 7,96 for a kilogram. The unit price gets a piece of its own
    // between name and price.
    m_speicher->setzeSchalter(Einstellung::GrundpreisDrucken, true);
    QVERIFY2(gedruckt().contains(QStringLiteral("Butter 250 g|7,96 €/kg|1,99|3,98")), qPrintable(gedruckt()));
    // Brot names no weight, so no unit price can be worked out and the price follows the name
    // directly.
    QVERIFY(gedruckt().contains(QRegularExpression(QStringLiteral("Brot\\|\\s*2,49"))));

    m_speicher->setzeSchalter(Einstellung::GrundpreisDrucken, false);
    QVERIFY(!gedruckt().contains(QStringLiteral("€/")));
}

void TestVorschauDlg::schriftFarbeDerListe()
{
    auto dlg = neuerDialog();
    // A colour unlikely to come from a palette or a default, so a piece drawn without the list's
    // colour stands out.
    const QColor farbe(0x12, 0x34, 0x56);
    dlg->zeigeDruckvorschau(drucktext(artikelFuer(*dlg, Papierformat::A6, 2)), listenSchrift(), QString(), false,
                            farbe);
    dlg->FormPaint();
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 2u);
    // Every piece of text on every page, the page lines included.
    for (quint32 n = 1; n <= 2; ++n) {
        const QList<Textstueck> text = seitenText(dlg->MyPrinter1->SeitenBild(n));
        // The loop below would pass on an empty page without checking anything; the lower bound
        // rules that out.
        QVERIFY(text.size() > 20);
        for (const Textstueck &s : text)
            QCOMPARE(s.farbe, farbe);
    }
}

void TestVorschauDlg::a6SeitenPassenBeiJederAufloesung_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addRow("300 dpi") << 300;
    QTest::addRow("600 dpi") << 600;
    QTest::addRow("1200 dpi") << 1200;
}

void TestVorschauDlg::a6SeitenPassenBeiJederAufloesung()
{
    QFETCH(int, dpi);
    m_drucker->dpiX = m_drucker->dpiY = dpi;
    // The same A4 sheet at each resolution: at 600 dpi it is 210 / 25.4 * 600 = 4961 pixels wide.
    m_drucker->papier = {int(std::lround(210 / 25.4 * dpi)), int(std::lround(297 / 25.4 * dpi))};
    // A sixth of an inch, about 4.2 mm at each of the three resolutions.
    m_drucker->rand = {dpi / 6, dpi / 6};

    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(80));

    const QList<Gedruckt> gedruckt = seiten(*dlg, dpi);
    QCOMPARE(qsizetype(dlg->MyPrinter1->SeitenAnzahl()), gedruckt.size());
    // At least two pages, so that one filled up to its forced end is among those measured and not
    // just a short last page.
    QVERIFY(gedruckt.size() >= 2);
    for (qsizetype n = 0; n < gedruckt.size(); ++n) {
        const Gedruckt &s = gedruckt[n];
        // Logged so that a passing run also shows how close the text comes to the edges of the A6
        // page.
        qInfo("%d dpi, Seite %lld: %lld Zeilen, unterste Grundlinie %.1f mm, rechts bis %.1f mm", dpi, n + 1,
              s.zeilen.size(), s.untenMm, s.rechtsMm);
        QCOMPARE(s.zeilen.last(), QStringLiteral("Seite|%1 von %2").arg(n + 1).arg(gedruckt.size()));
        // The page line is the only one: no page was broken before its forced end.
        QCOMPARE(s.zeilen.filter(QStringLiteral("Seite|")).size(), 1);
        // Everything stays on the A6 part of the sheet (105 x 148 mm).
        QVERIFY2(s.untenMm <= 148, qPrintable(QString::number(s.untenMm)));
        QVERIFY2(s.rechtsMm <= 105, qPrintable(QString::number(s.rechtsMm)));
    }
}

void TestVorschauDlg::namenInIhrerSpalteAufJedemDrucker_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<int>("dpi");
    // In pixels of the row's own resolution: 50 at 300 dpi are 4.2 mm, 142 at 600 dpi are 6.0 mm.
    QTest::addColumn<int>("randPixel");

    QTest::addRow("kein Drucker") << false << 300 << 0;
    QTest::addRow("300 dpi, 4,2 mm Rand") << true << 300 << 50;
    QTest::addRow("300 dpi ohne Rand") << true << 300 << 0;
    QTest::addRow("600 dpi ohne Rand") << true << 600 << 0;
    QTest::addRow("600 dpi, 6 mm Rand") << true << 600 << 142;
}

void TestVorschauDlg::namenInIhrerSpalteAufJedemDrucker()
{
    QFETCH(bool, vorhanden);
    QFETCH(int, dpi);
    QFETCH(int, randPixel);

    m_drucker->istVorhanden = vorhanden;
    m_drucker->dpiX = m_drucker->dpiY = dpi;
    // Multiplied before it is divided, which keeps the size exact: 4960 x 7016 pixels at 600 dpi.
    m_drucker->papier = QSize(2480, 3508) * dpi / 300;
    m_drucker->rand = {randPixel, randPixel};

    Einkauf::DruckEingaben e;
    // Bracket texts of eight and of two characters, with a long name behind a short bracket. If
    // the bracket pushed the name along, the first name would start further right than the others.
    e.listenZeilen = {QStringLiteral("[01 G1 li\t]    1 x Brot\t 2,49"),
                      QStringLiteral("[15\t]    2 x Pils Kasten 20 x 0,5 l\t 7,50\t 14,99"),
                      QStringLiteral("[15\t]    1 x Milch\t 1,19")};
    e.datenbankName = QStringLiteral("Testladen");
    e.gesamt = QStringLiteral("18,67");
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    auto dlg = neuerDialog();
    zeige(*dlg, Einkauf::druckText(e), listenSchrift(12));
    QVERIFY(dlg->PapierformatA6);

    // Bracket text, quantity and name are drawn as pieces of their own; the names line up
    // however wide the bracket text before them.
    QFont seitenFont = listenSchrift(12);
    // The font at the size it has on the page: 12 points at 600 dpi are 12 * 600 / 72 = 100
    // pixels. Hinting is off, so the widths are not fitted to whole pixels and can be compared
    // with positions on the page.
    seitenFont.setPixelSize(int(std::lround(12.0 * m_drucker->dpiY / 72)));
    seitenFont.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrik(seitenFont);
    const QList<Textstueck> stuecke = seitenText(dlg->MyPrinter1->SeitenBild(1));
    // Right end of the name column in printer pixels, counted from the left text edge, where the
    // column begins.
    const int spaltenEnde = dlg->MyPrinter1->TextLinks() + dlg->MyPrinter1->PixelX(66);
    QList<double> namenX;
    // Looks at three neighbouring pieces at a time, since bracket text, quantity and name of a
    // line are drawn one after the other. Groups that do not begin with a bracket followed by a
    // quantity are passed over.
    for (qsizetype i = 0; i + 2 < stuecke.size(); ++i) {
        const Textstueck &klammer = stuecke.at(i);
        const Textstueck &menge = stuecke.at(i + 1);
        const Textstueck &name = stuecke.at(i + 2);
        if (!klammer.text.startsWith(u'[') || !menge.text.endsWith(QStringLiteral(" x")))
            continue;
        QVERIFY(menge.ort.x() > klammer.ort.x() + metrik.horizontalAdvance(klammer.text));
        QVERIFY(name.ort.x() > menge.ort.x() + metrik.horizontalAdvance(menge.text));
        namenX.append(name.ort.x());
        const double ende = name.ort.x() + metrik.horizontalAdvance(name.text);
        QVERIFY2(
            ende <= spaltenEnde,
            qPrintable(QStringLiteral("%1 endet bei %2, die Spalte bei %3").arg(name.text).arg(ende).arg(spaltenEnde)));
    }
    // One hit for each article. Without this count a change in how the pieces are cut would make
    // the loop skip everything and still pass.
    QCOMPARE(namenX.size(), 3);
    QCOMPARE(namenX.at(1), namenX.at(0));
    QCOMPARE(namenX.at(2), namenX.at(0));
}

void TestVorschauDlg::langeNamenGanzAufDemPapier_data()
{
    QTest::addColumn<QString>("papierformat");
    QTest::addColumn<int>("punkte");
    QTest::addColumn<bool>("weglassen");

    // Three formats, two font sizes, with and without positions: twelve rows, each named after its
    // values.
    for (const char *format : {"DINA6", "DINA5", "DINA4"})
        for (const int punkte : {10, 12})
            for (const bool weglassen : {false, true})
                QTest::addRow("%s, %d Punkt, %s", format, punkte, weglassen ? "ohne Positionen" : "mit Positionen")
                    << QString::fromLatin1(format) << punkte << weglassen;
}

void TestVorschauDlg::langeNamenGanzAufDemPapier()
{
    QFETCH(QString, papierformat);
    QFETCH(int, punkte);
    QFETCH(bool, weglassen);

    // Names of the example shop, two of them alike up to their last letter.
    const QStringList namen{QStringLiteral("Champignons braun 250 g"), QStringLiteral("Champignons braun 250 g B"),
                            QStringLiteral("Kartoffeln festkochend 2,5 kg"), QStringLiteral("Eisbergsalat Stück"),
                            QStringLiteral("Vollkornbrot geschnitten 500 g mit Sonnenblumenkernen")};
    Einkauf::DruckEingaben e;
    for (const QString &name : namen)
        e.listenZeilen.append(QStringLiteral("[01 G1 li\t]    1 x ") + name + QStringLiteral("\t 1,79"));
    e.PositionWeglassen = weglassen;
    e.datenbankName = QStringLiteral("Frischmarkt Lindenhof");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = QStringLiteral("8,95");
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    // Set in the session as well as in the print input: the dialog and the text it is given have
    // to agree on whether positions are printed.
    m_sitzung->einstellungen.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, weglassen);
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), papierformat).isEmpty());
    auto dlg = neuerDialog();
    zeige(*dlg, Einkauf::druckText(e), listenSchrift(punkte));
    // The reading below looks at page 1 alone, so the whole list has to stand there.
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 1u);

    // The text the page printer drew, line by line from the top.
    QMap<int, QList<Textstueck>> zeilen;
    for (const Textstueck &s : seitenText(dlg->MyPrinter1->SeitenBild(1)))
        if (!s.text.trimmed().isEmpty())
            zeilen[int(std::lround(s.ort.y()))].append(s);
    // The loop below takes the last piece of a row as its price and the one before as the start of
    // the name. Sorting by x makes that hold in whatever order the pieces were drawn.
    QList<QList<Textstueck>> reihen = zeilen.values();
    for (QList<Textstueck> &r : reihen)
        std::sort(r.begin(), r.end(), [](const Textstueck &a, const Textstueck &b) { return a.ort.x() < b.ort.x(); });

    QFont seitenFont = listenSchrift(punkte);
    // init() describes the paper at 300 dpi, so 10 points become 10 * 300 / 72 = 42 pixels.
    seitenFont.setPixelSize(int(std::lround(punkte * 300.0 / 72)));
    seitenFont.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrik(seitenFont);
    const Vorschau::LayoutParameter p = dlg->layout();
    // The names end in their column; no line of this list has a unit price, so the names
    // have that column's width as well.
    auto mm = [](const QString &spalte) { return QString(spalte).remove(0, 1).replace(u',', u'.').toDouble(); };
    const QStringList spalten = p.tabellenFormat.split(u'|');
    // For a layout of "<110|^-16|<16" this is 110 + 16 = 126 from the left text edge. mm() drops
    // the leading character and reads the number; the second width may be negative, hence fabs.
    const double nameEnde =
        dlg->MyPrinter1->TextLinks() + dlg->MyPrinter1->PixelX(mm(spalten[0]) + std::fabs(mm(spalten[1])));

    // Every article line ends with its price; the name goes on in the lines below that
    // hold nothing else, each piece starting where the name starts.
    QStringList gedruckt;
    for (qsizetype i = 0; i < reihen.size(); ++i) {
        // An article line is known by its price: all five cost 1,79, while the total of 8,95 does
        // not match.
        if (reihen[i].size() < 2 || reihen[i].last().text.trimmed() != QStringLiteral("1,79"))
            continue;
        // The pieces in front of the price are joined again, so it does not matter how bracket,
        // quantity and name were cut; the name begins behind "1 x ", four characters on.
        QStringList vorne;
        for (qsizetype k = 0; k + 1 < reihen[i].size(); ++k)
            vorne.append(reihen[i][k].text.trimmed());
        const QString zeile = vorne.join(u' ');
        const qsizetype menge = zeile.indexOf(QStringLiteral("1 x "));
        QVERIFY2(menge >= 0, qPrintable(zeile));
        QString name = zeile.mid(menge + 4);
        const Textstueck &anfang = reihen[i][reihen[i].size() - 2];
        // Takes in the rows that carry on the name. A row with two or more pieces is the next
        // article, and one with an underscore is a rule; both end the name.
        for (qsizetype k = i + 1; k < reihen.size() && reihen[k].size() == 1 && !reihen[k].first().text.contains(u'_');
             ++k) {
            const Textstueck &weiter = reihen[k].first();
            QCOMPARE(weiter.ort.x(), anfang.ort.x());
            name += u' ' + weiter.text.trimmed();
            const double ende = weiter.ort.x() + metrik.horizontalAdvance(weiter.text.trimmed());
            // One pixel of slack for the rounding of the column's end.
            QVERIFY2(
                ende <= nameEnde + 1,
                qPrintable(QStringLiteral("%1 endet bei %2 statt bis %3").arg(weiter.text).arg(ende).arg(nameEnde)));
        }
        const double ende = anfang.ort.x() + metrik.horizontalAdvance(anfang.text.trimmed());
        QVERIFY2(ende <= nameEnde + 1,
                 qPrintable(QStringLiteral("%1 endet bei %2 statt bis %3").arg(anfang.text).arg(ende).arg(nameEnde)));
        gedruckt.append(name);
    }
    // A word too long for the column is broken inside; nothing of it is lost.
    for (QString &name : gedruckt)
        name.remove(u' ');
    // Blanks are removed here too, since the joining above puts one in at each break, even inside
    // a word. The comparison then covers the letters and the order of the names, so the two alike
    // up to "B" must both be there.
    QStringList erwartet = namen;
    for (QString &name : erwartet)
        name.remove(u' ');
    QCOMPARE(gedruckt, erwartet);
}

void TestVorschauDlg::drucken_data()
{
    QTest::addColumn<bool>("doppelseitig");
    QTest::addColumn<bool>("duplexMoeglich");
    QTest::addColumn<bool>("dialogOk");
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<QStringList>("meldungen");
    // -1 means that no job was begun, 0 that one was begun but holds no page.
    QTest::addColumn<int>("gedruckteSeiten");
    QTest::addColumn<bool>("duplex");
    QTest::addColumn<QString>("druckerName");
    QTest::addColumn<QString>("standardDrucker");

    const QString test = QStringLiteral("Testdrucker");
    const QString kannNicht = QStringLiteral("Der Drucker \"Testdrucker\" kann NICHT doppelseitig drucken!");
    QTest::addRow("einseitig") << false << false << true << false << QStringList() << 2 << false << test << QString();
    QTest::addRow("doppelseitig") << true << true << true << false << QStringList() << 2 << true << test << QString();
    // The printer's limit does not stop the job: the user is told and both pages are printed on
    // one side.
    QTest::addRow("Drucker kann nicht doppelseitig")
        << true << false << true << false << QStringList{kannNicht} << 2 << false << test << QString();
    // The note on duplex printing is expected although the user then cancels, and the cancelling
    // itself brings no message.
    QTest::addRow("Druckdialog abgebrochen nach Duplex-Hinweis")
        << true << false << false << false << QStringList{kannNicht} << -1 << false << test << QString();
    QTest::addRow("Druckauftrag abgebrochen")
        << false << false << true << true << QStringList{QStringLiteral("Drucken abgebrochen")} << 0 << false << test
        << QString();
    // The print device has no printer name here, so the message has to take the name of the
    // default printer.
    QTest::addRow("ohne Druckernamen nennt den Standarddrucker")
        << true << false << true << false
        << QStringList{QStringLiteral("Der Drucker \"Laserdrucker Flur\" kann NICHT doppelseitig drucken!")} << 2
        << false << QString() << QStringLiteral("Laserdrucker Flur");
    QTest::addRow("ohne Drucker und ohne Standarddrucker")
        << true << false << true << false
        << QStringList{QStringLiteral("Es ist kein Drucker eingerichtet, der doppelseitig drucken kann. Der "
                                      "Marktbogen wird einseitig gedruckt.")}
        << 2 << false << QString() << QString();
}

void TestVorschauDlg::drucken()
{
    QFETCH(bool, doppelseitig);
    QFETCH(bool, duplexMoeglich);
    QFETCH(bool, dialogOk);
    QFETCH(bool, abbrechen);
    QFETCH(QStringList, meldungen);
    QFETCH(int, gedruckteSeiten);
    QFETCH(bool, duplex);
    QFETCH(QString, druckerName);
    QFETCH(QString, standardDrucker);

    // One page on each sheet.
    QVERIFY(m_speicher->setzeSchalter(Einstellung::VierSeitenJeBlatt, false).isEmpty());
    m_drucker->druckerName = druckerName;
    auto dlg = neuerDialog();
    // Answers with the row's default printer, so the message does not depend on the printers set
    // up on the machine.
    dlg->standardDrucker = [standardDrucker] { return standardDrucker; };
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A6, 2)));
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 2u);

    m_drucker->duplexMoeglich = duplexMoeglich;
    // The abort is asked for from inside the job, right after its start, which is why a job
    // without pages is expected.
    if (abbrechen)
        m_drucker->nachStart = [&] { dlg->MyPrinter1->setAbbruchGewuenscht(true); };
    int dialoge = 0;
    dlg->druckDialog = [&](QWidget *) {
        ++dialoge;
        return dialogOk;
    };
    dlg->DoppelseitigCheckBox->setChecked(doppelseitig);
    // Drops whatever was said while the preview was built, so the list checked below holds the
    // messages of printing alone.
    m_plattform->leeren();
    dlg->BitBtn1->click();

    QCOMPARE(dialoge, 1);
    QCOMPARE(m_plattform->texte(FakePlattform::Art::Information), meldungen);
    QCOMPARE(m_drucker->duplexWert, duplex);
    if (gedruckteSeiten < 0) {
        QVERIFY(m_drucker->auftraege.isEmpty());
    } else {
        QCOMPARE(m_drucker->auftraege.size(), 1);
        // Four pages to a sheet was switched off above, so each page of the list counts as a sheet
        // of its own.
        QCOMPARE(m_drucker->auftraege.first().seiten.size(), gedruckteSeiten);
    }
}

void TestVorschauDlg::ansichtZoomUndSeitenPerTaste()
{
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A6, 3)));
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
    Seitenansicht *ansicht = dlg->Ansicht;

    // It opens with the whole page in sight, larger than the page printer's 40 %.
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::GanzeSeite);
    QVERIFY(ansicht->viewport()->rect().contains(ansicht->seitenRechteck()));
    QVERIFY2(ansicht->prozent() > 40, qPrintable(QString::number(ansicht->prozent())));
    QCOMPARE(dlg->ZoomLabel->text(), QString::number(ansicht->prozent()) + QStringLiteral(" %"));

    // A key press and the page expected after it. The presses are made in order, each from the
    // page the one before has reached, so the repeated presses at page 3 and page 1 check that
    // both ends hold.
    struct Taste
    {
        int taste;
        Qt::KeyboardModifiers mit;
        quint32 seite;
    };
    // The keys reach the dialog from the page view, where the focus is.
    const QList<Taste> blaettern{{Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::NoModifier, 3},
                                 {Qt::Key_PageDown, Qt::NoModifier, 3}, {Qt::Key_Home, Qt::NoModifier, 1},
                                 {Qt::Key_PageUp, Qt::NoModifier, 1},   {Qt::Key_End, Qt::NoModifier, 3},
                                 {Qt::Key_PageUp, Qt::NoModifier, 2}};
    for (const Taste &t : blaettern) {
        QTest::keyClick(ansicht, Qt::Key(t.taste), t.mit);
        QCOMPARE(dlg->MyPrinter1->PageNumber(), t.seite);
        QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite %1 von 3").arg(t.seite));
    }

    QTest::keyClick(ansicht, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(ansicht->prozent(), 100);
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::Frei);
    QTest::keyClick(ansicht, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(ansicht->prozent(), 125);
    QCOMPARE(dlg->ZoomLabel->text(), QStringLiteral("125 %"));
    // From 125 the first step back leads to 100 and the second to 80.
    QTest::keyClick(ansicht, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(ansicht, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(ansicht->prozent(), 80);

    // The wheel zooms with Ctrl held and scrolls without.
    auto rad = [&](int winkel, Qt::KeyboardModifiers mit) {
        // An angle of 120 is one notch of a usual wheel, and its sign gives the direction.
        // sendEvent() delivers the event at once, so the zoom can be checked right after the call.
        QWheelEvent ereignis(QPointF(20, 20), ansicht->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                             QPoint(0, winkel), Qt::NoButton, mit, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ansicht->viewport(), &ereignis);
    };
    rad(120, Qt::ControlModifier);
    QCOMPARE(ansicht->prozent(), 100);
    rad(-120, Qt::ControlModifier);
    QCOMPARE(ansicht->prozent(), 80);
    rad(-120, Qt::NoModifier);
    QCOMPARE(ansicht->prozent(), 80);

    dlg->SeitenbreiteBtn->click();
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::Seitenbreite);
    // Fitted to the width, the page leaves 24 pixels of the viewport free; one pixel is allowed
    // for rounding.
    QVERIFY(std::abs(ansicht->seitenRechteck().width() - (ansicht->viewport()->width() - 24)) <= 1);
    dlg->GanzeSeiteBtn->click();
    QVERIFY(ansicht->viewport()->rect().contains(ansicht->seitenRechteck()));

    // The zoom is a way of looking only: the page printer and the settings keep theirs,
    // and nothing was built again.
    QCOMPARE(dlg->MyPrinter1->ZoomPercent(), 40u);
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 3u);
    QCOMPARE(m_speicher->LeseRegKey(QStringLiteral("Papierformat")), QStringLiteral("DINA6"));
}

// A zoom chosen for DIN A6 would put the prices of a DIN A4 page off the screen: a new
// format is fitted as the user last had it fitted.
void TestVorschauDlg::formatwechselPasstDieSeiteEin()
{
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3));
    Seitenansicht *ansicht = dlg->Ansicht;
    // Looks at the width alone, because a page fitted to the width may run on below the view.
    // right() is the last pixel inside the rectangle, so it has to be smaller than the width.
    const auto breiteGanz = [&] {
        const QRect seite = ansicht->seitenRechteck();
        return seite.left() >= 0 && seite.right() < ansicht->viewport()->width();
    };
    // Zooming by hand leaves the fitted mode. The dialog still has to remember which fit came
    // before it, as the next click shows.
    QTest::keyClick(ansicht, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(ansicht, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::Frei);

    dlg->A4Btn->click();
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::GanzeSeite);
    QVERIFY(ansicht->viewport()->rect().contains(ansicht->seitenRechteck()));
    QCOMPARE(dlg->ZoomLabel->text(), QString::number(ansicht->prozent()) + QStringLiteral(" %"));

    dlg->SeitenbreiteBtn->click();
    QTest::keyClick(ansicht, Qt::Key_Plus, Qt::ControlModifier);
    // Makes sure the page really is too wide before the format changes; otherwise the check after
    // the change would prove nothing.
    QVERIFY(!breiteGanz());
    dlg->A5Btn->click();
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::Seitenbreite);
    QVERIFY(breiteGanz());

    // A zoom chosen for the format on view stays while the pages are turned or rebuilt.
    QTest::keyClick(ansicht, Qt::Key_Minus, Qt::ControlModifier);
    const int prozent = ansicht->prozent();
    // DIN A5 is already on view, so this click builds again without changing the format, and the
    // zoom chosen by hand stays.
    dlg->A5Btn->click();
    QCOMPARE(ansicht->modus(), Seitenansicht::Modus::Frei);
    QCOMPARE(ansicht->prozent(), prozent);
}

void TestVorschauDlg::ansichtZeigtDieSeiteDesFormats_data()
{
    QTest::addColumn<QString>("papierformat");
    QTest::addColumn<QSizeF>("seite");

    QTest::addRow("DIN A6") << "DINA6" << QSizeF(105, 148);
    QTest::addRow("DIN A5") << "DINA5" << QSizeF(148, 210);
    // Worked out from the printer's pixels, since 2480 * 25.4 / 300 gives 209.97 mm and not a
    // round 210.
    QTest::addRow("DIN A4: das Papier des Druckers") << "DINA4" << QSizeF(2480 * 25.4 / 300, 3508 * 25.4 / 300);
}

void TestVorschauDlg::ansichtZeigtDieSeiteDesFormats()
{
    QFETCH(QString, papierformat);
    QFETCH(QSizeF, seite);

    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), papierformat).isEmpty());
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3));
    QCOMPARE(dlg->Ansicht->seitengroesse(), seite);
    // What the view draws is the recorded page: render it and find ink where the
    // first line of text stands.
    QImage bild(dlg->Ansicht->viewport()->size(), QImage::Format_RGB32);
    // Drawn into an image of the viewport's size, so the coordinates of seitenRechteck() can be
    // used in the image as they are.
    dlg->Ansicht->viewport()->render(&bild);
    const QRect r = dlg->Ansicht->seitenRechteck();
    // Counts dark pixels in the upper eighth and left half of the page, where the shop's name
    // stands. More than 20 are asked for, so a few stray dots do not pass as text.
    int dunkel = 0;
    for (int y = r.top(); y < r.top() + r.height() / 8; ++y)
        for (int x = r.left(); x < r.left() + r.width() / 2; ++x)
            if (qGray(bild.pixel(x, y)) < 128)
                ++dunkel;
    QVERIFY2(dunkel > 20, qPrintable(QString::number(dunkel)));
}

void TestVorschauDlg::vierSeitenJeBlattVoreinstellung_data()
{
    QTest::addColumn<QSize>("papier");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<bool>("an");

    // Both at 300 dpi: Letter is 8.5 x 11 inches, which gives 2550 x 3300 pixels. The paper
    // decides as long as nothing is stored; a stored "0" or "1" wins over it.
    const QSize a4(2480, 3508), letter(2550, 3300);
    QTest::addRow("A4-Papier, nichts gespeichert") << a4 << QString() << true;
    QTest::addRow("Letter-Papier, nichts gespeichert") << letter << QString() << false;
    QTest::addRow("A4-Papier, ausgeschaltet") << a4 << "0" << false;
    QTest::addRow("Letter-Papier, eingeschaltet") << letter << "1" << true;
}

void TestVorschauDlg::vierSeitenJeBlattVoreinstellung()
{
    QFETCH(QSize, papier);
    QFETCH(QString, gespeichert);
    QFETCH(bool, an);

    // Set before the dialog is made, since the switch's starting state depends on the paper.
    m_drucker->papier = papier;
    if (!gespeichert.isEmpty())
        QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("VierSeitenJeBlatt"), gespeichert).isEmpty());
    {
        auto dlg = neuerDialog();
        zeige(*dlg, drucktext(3));
        QCOMPARE(dlg->VierJeBlattCheckBox->isChecked(), an);
        QVERIFY(dlg->VierJeBlattCheckBox->isEnabled());
        QCOMPARE(dlg->BlattLabel->text(), an ? QStringLiteral("1 Seite auf 1 Blatt") : QString());
        // Only DIN A6 pages are put together.
        dlg->A5Btn->click();
        QVERIFY(!dlg->VierJeBlattCheckBox->isEnabled());
        QVERIFY(!dlg->alsSchnittbogen());
        dlg->A6Btn->click();
        // A click turns the state over, so "0" can be stored in an "an" row just when the visit to
        // DIN A5 has left the switch as it was.
        dlg->VierJeBlattCheckBox->click();
        QCOMPARE(m_speicher->LeseRegKey(QStringLiteral("VierSeitenJeBlatt")),
                 an ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // The next run of the program remembers the switch.
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(3));
    QCOMPARE(dlg->VierJeBlattCheckBox->isChecked(), !an);
}

void TestVorschauDlg::schnittstapel_data()
{
    QTest::addColumn<bool>("doppelseitig");
    QTest::addColumn<QStringList>("blaetter"); // per printed side: its pages as "page:column,row"

    QTest::addRow("einseitig: zwei Blatt in Lesefolge")
        << false << QStringList{QStringLiteral("1:0,0 2:1,0 3:0,1 4:1,1"), QStringLiteral("5:0,0 6:1,0")};
    // Turned over the long edge, each page's back lies mirrored left to right.
    QTest::addRow("doppelseitig: ein Blatt, Vorder- und Rueckseite")
        << true << QStringList{QStringLiteral("1:0,0 3:1,0 5:0,1"), QStringLiteral("2:1,0 4:0,0 6:1,1")};
}

void TestVorschauDlg::schnittstapel()
{
    QFETCH(bool, doppelseitig);
    QFETCH(QStringList, blaetter);

    // Without it the double-sided row would be printed on one side, with a note to the user, as
    // the rows of drucken_data show.
    m_drucker->duplexMoeglich = true;
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A6, 6)));
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 6u);
    QVERIFY(dlg->VierJeBlattCheckBox->isChecked());
    dlg->DoppelseitigCheckBox->setChecked(doppelseitig);
    // A sheet takes four pages on one side or eight on both, so six pages need two sheets or one.
    QCOMPARE(dlg->BlattLabel->text(), QStringLiteral("6 Seiten auf %1 Blatt").arg(doppelseitig ? 1 : 2));
    dlg->BitBtn1->click();

    QCOMPARE(m_drucker->auftraege.size(), 1);
    const QList<FakeDrucker::Seite> &gedruckt = m_drucker->auftraege.first().seiten;
    // The fake printer records printed sides, so both rows have two entries although the label
    // speaks of two sheets in one and one sheet in the other.
    QCOMPARE(gedruckt.size(), blaetter.size());
    // The middle of the A4 sheet in the printer's pixels, from the printable area.
    const QPointF mitte(2480 / 2.0 - m_drucker->rand.x(), 3508 / 2.0 - m_drucker->rand.y());
    // With edges of 50 pixels the middle of the sheet lies at (1190, 1704) in the recorded
    // drawing.
    for (qsizetype b = 0; b < gedruckt.size(); ++b) {
        const Seiteninhalt inhalt = Seiteninhalt::lies(gedruckt[b].bild);
        // Each page ends with its page line; where it stands tells the page's place.
        QStringList plaetze;
        // The pattern is tied to both ends, so the number piece of a page line matches and article
        // text does not. A piece "3 von 6" left of and below the middle gives "3:0,1".
        for (const Seiteninhalt::Text &t : inhalt.texte) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^(\\d+) von 6$")).match(t.text.trimmed());
            if (m.hasMatch())
                plaetze.append(QStringLiteral("%1:%2,%3")
                                   .arg(m.captured(1))
                                   .arg(t.pos.x() < mitte.x() ? 0 : 1)
                                   .arg(t.pos.y() < mitte.y() ? 0 : 1));
        }
        // The places are joined in the order of drawing, so the order of the pages on a side is
        // checked together with their positions.
        QCOMPARE(plaetze.join(u' '), blaetter[b]);
        // Light cut marks across the middle, both ways.
        int senkrecht = 0, waagerecht = 0;
        // Equal x at both ends makes a line upright, equal y makes it level. It may miss the
        // middle by less than two pixels, and exactly one of each is expected on each side.
        for (const Seiteninhalt::Linie &l : inhalt.linien) {
            if (l.linie.x1() == l.linie.x2() && std::abs(l.linie.x1() - mitte.x()) < 2)
                ++senkrecht;
            if (l.linie.y1() == l.linie.y2() && std::abs(l.linie.y1() - mitte.y()) < 2)
                ++waagerecht;
        }
        QCOMPARE(senkrecht, 1);
        QCOMPARE(waagerecht, 1);
    }
}

void TestVorschauDlg::nichtsZuDrucken()
{
    auto dlg = neuerDialog();
    // No text has been handed over, so there is no page to print and the click must stop at the
    // message.
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 0u);
    dlg->BitBtn1->click();
    QCOMPARE(m_plattform->texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Es gibt nichts zum Drucken")});
    QVERIFY(m_drucker->auftraege.isEmpty());
}

void TestVorschauDlg::exportZweiSeitenA4()
{
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, true);
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")).isEmpty());
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A4, 2)));
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 2u);

    const QString datei = m_dir->datei(QStringLiteral("Wocheneinkauf.jpg"));
    const Jpeg::Bild jpeg = Jpeg::lesen(datei);
    QVERIFY2(!jpeg.bild.isNull(), qPrintable(jpeg.fehler));
    // The pages stand one below the other, 1120 pixels each: 2 * 1120 = 2240.
    QCOMPARE(jpeg.bild.size(), QSize(790, 2240));
    // No page files or temporary files stay behind.
    QCOMPARE(m_dir->dateien(), (QStringList{QStringLiteral("Wocheneinkauf.jpg"), QStringLiteral("einstellungen.ini")}));

    // The picture holds the pages as the preview draws them at 100 %: the file is that
    // drawing, encoded, to the byte.
    const QImage referenz = dlg->seitenBild();
    QCOMPARE(referenz.size(), QSize(790, 2240));
    // Byte for byte equality needs the same 90 as the export uses; another value would give other
    // bytes for the same drawing.
    QCOMPARE(m_dir->lies(QStringLiteral("Wocheneinkauf.jpg")), Jpeg::kodieren(referenz, 90).daten);
    // The encoding changes single pixels, so drawing and file are compared by their mean
    // difference in grey and not pixel by pixel.
    const QImage gemalt = referenz.convertToFormat(QImage::Format_Grayscale8);
    const QImage gelesen = jpeg.bild.convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(gemalt.size(), gelesen.size());
    qint64 abweichung = 0;
    int dunkelOben = 0, dunkelUnten = 0;
    for (int y = 0; y < gemalt.height(); ++y) {
        for (int x = 0; x < gemalt.width(); ++x) {
            const int g = qGray(gemalt.pixel(x, y));
            abweichung += std::abs(g - qGray(gelesen.pixel(x, y)));
            // Counts dark pixels left of x = 700, split at y = 1120, where the second page begins.
            if (g < 128 && x < 700)
                ++(y < 1120 ? dunkelOben : dunkelUnten);
        }
    }
    // The mean over 790 * 2240 = 1769600 pixels has to stay below 3 of 255 grey steps.
    QVERIFY2(abweichung / (790 * 2240) < 3, qPrintable(QString::number(abweichung / (790 * 2240))));
    // Guards against two blank pictures that agree with each other. The bound for the second page
    // is lower because artikelFuer() fills the last page just by half.
    QVERIFY(dunkelOben > 1000);
    QVERIFY(dunkelUnten > 200);

    // Afterwards the preview is back on page 1 at 40 % in its layout size.
    QCOMPARE(dlg->MyPrinter1->PageNumber(), 1u);
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 2"));
    QCOMPARE(dlg->MyPrinter1->ZoomPercent(), 40u);
    // The size of the DIN A4 layout, as in layoutBeimErstenAufbau_data: the export must leave no
    // trace of its own drawing size or zoom.
    QCOMPARE(dlg->MyPrinter1->size(), QSize(520, 374));
    QVERIFY(dlg->GrafikAnsehenBitBtn->isEnabled());
    QCOMPARE(dlg->GrafikAnsehenBitBtn->text(), QStringLiteral("Als Grafik ansehen."));
}

void TestVorschauDlg::exportZwoelfSeiten()
{
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, true);
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")).isEmpty());
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(artikelFuer(*dlg, Papierformat::A4, 12)), listenSchrift(), QString());
    QCOMPARE(dlg->MyPrinter1->SeitenAnzahl(), 12u);

    QCOMPARE(m_plattform->texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Es können maximal nur 10 Seiten als Grafik gespeichert werden!")});
    const Jpeg::Bild jpeg = Jpeg::lesen(m_dir->datei(QStringLiteral("ohneName.jpg")));
    // Ten pages of 1120 pixels. Too many pages shorten the picture but do not prevent it, and the
    // preview itself keeps all twelve.
    QCOMPARE(jpeg.bild.size(), QSize(790, 11200));
    QCOMPARE(m_dir->dateien(), (QStringList{QStringLiteral("einstellungen.ini"), QStringLiteral("ohneName.jpg")}));
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 12"));
}

void TestVorschauDlg::exportAusgeschaltet()
{
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(5));
    dlg->A4Btn->click();
    QVERIFY(!dlg->GrafikAnsehenBitBtn->isEnabled());
    // The settings file is there because the paper format was stored; the two builds must add no
    // picture to it.
    QCOMPARE(m_dir->dateien(), QStringList{QStringLiteral("einstellungen.ini")});
}

void TestVorschauDlg::exportSchreibfehlerLaesstAlteDatei()
{
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, true);
    auto dlg = neuerDialog();
    zeige(*dlg, drucktext(5));
    // Replaces the picture just exported by known bytes, so that any change to the file can be
    // seen afterwards.
    m_dir->schreibe(QStringLiteral("Wocheneinkauf.jpg"), QByteArrayLiteral("altes Bild"));

    // Set after the first build, so that build can store its format and its picture; just the
    // export called below meets the full disk.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? 28 /* ENOSPC */ : 0; });
    m_plattform->leeren();
    dlg->KopierInBitmap();
    Katalog::setzeSchreibFehlerInjektion({});

    const QStringList warnungen = m_plattform->texte(FakePlattform::Art::Warnung);
    QCOMPARE(warnungen.size(), 1);
    QVERIFY2(warnungen.first().startsWith(QStringLiteral("Die Datei ") + m_dir->datei("Wocheneinkauf.jpg") +
                                          QStringLiteral(" konnte nicht gespeichert werden: ")),
             qPrintable(warnungen.first()));
    QCOMPARE(m_dir->lies(QStringLiteral("Wocheneinkauf.jpg")), QByteArrayLiteral("altes Bild"));
    // No half-written or temporary file may remain beside the old picture.
    QCOMPARE(m_dir->dateien(), (QStringList{QStringLiteral("Wocheneinkauf.jpg"), QStringLiteral("einstellungen.ini")}));
    // The preview itself is fine.
    QCOMPARE(dlg->Label1->text(), QStringLiteral("Seite 1 von 1"));
}

void TestVorschauDlg::grafikAnsehen()
{
    auto dlg = neuerDialog();
    dlg->setzeListenname(QStringLiteral("Party"));
    // Nothing has been built or exported in this test, so the button is switched on by hand to
    // make the click count.
    dlg->GrafikAnsehenBitBtn->setEnabled(true);
    dlg->GrafikAnsehenBitBtn->click();
    // The path comes from the list's name and the start directory; no picture has to be there for
    // the request to open it.
    QCOMPARE(m_plattform->geoeffneteDateien, QStringList{m_dir->datei(QStringLiteral("Party.jpg"))});
    QVERIFY(m_plattform->nachrichten.isEmpty());

    dlg->setzeListenname(QString());
    // Opening fails from here on. Whether the file exists then decides the message: without it the
    // file cannot be opened, with it a program to show it is missing.
    m_plattform->desktopOeffnenGelingt = false;
    dlg->GrafikAnsehenBitBtn->click();
    QCOMPARE(m_plattform->texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Datei: ") + m_dir->datei(QStringLiteral("ohneName.jpg")) +
                         QStringLiteral(" kann nicht geöffnet werden")});

    // The picture is there, but no program shows JPEG files.
    m_dir->schreibe(QStringLiteral("ohneName.jpg"), QByteArrayLiteral("Bild"));
    // Drops the first warning, so the list below holds the second one alone.
    m_plattform->leeren();
    dlg->GrafikAnsehenBitBtn->click();
    QCOMPARE(m_plattform->texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Es wurde kein Programm gefunden, das die Datei ") +
                         m_dir->datei(QStringLiteral("ohneName.jpg")) +
                         QStringLiteral(" anzeigen kann. Bitte richten Sie ein Programm für JPEG-Bilder ein.")});
}

QTEST_MAIN(TestVorschauDlg)
#include "tst_vorschaudlg.moc"
