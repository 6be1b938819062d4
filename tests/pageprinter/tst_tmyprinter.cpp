// The page printer as a component: properties and their rules, the messages of misuse,
// the preview's sizes, page navigation and printing on the recording test printer.
#include "pageprinter/tmyprinter.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// Builds a document of n pages, each with one line "Seite k".
void baueSeiten(TMyPrinter &p, int n)
{
    p.DokumentStarten();
    for (int k = 1; k <= n; ++k) {
        if (k > 1)
            p.NeueSeite();
        p.ZeileSchreiben(QStringLiteral("Seite %1").arg(k));
    }
    p.DokumentBeenden();
}

// Which of the document's pages each printed page is, by comparing the recordings.
QList<int> gedruckteSeiten(const TMyPrinter &p, const FakeDrucker::Auftrag &a)
{
    QList<int> folge;
    for (const FakeDrucker::Seite &s : a.seiten) {
        int nummer = 0;
        for (quint32 n = 1; n <= p.SeitenAnzahl(); ++n)
            if (Seiteninhalt::lies(s.bild).textListe() == Seiteninhalt::lies(p.SeitenBild(n)).textListe())
                nummer = int(n);
        folge << nummer;
    }
    return folge;
}

// Two pages of text in two fonts, with tabs, a grid, border lines and a header, drawn in
// the colour a page start handler sets on the canvas.
void baueGemischteSeiten(TMyPrinter &p)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    p.setFont(f);
    QFont kopf(QStringLiteral("Courier New"));
    kopf.setPointSize(9);
    kopf.setBold(true);
    p.setAutoKopfFont(false);
    p.setKopfFont(kopf);
    p.setKopf(QStringLiteral("Wocheneinkauf|Seite"));
    p.setKopfFormat(QStringLiteral("<3|>1"));
    p.setPageBorders(TPageBorders{pbTop, pbLeft});
    p.setTableGrid(true);
    p.setTableFormat(QStringLiteral("<2|^1|>1"));
    p.DokumentStarten();
    for (int k = 1; k <= 2; ++k) {
        if (k > 1)
            p.NeueSeite();
        p.ZeileSchreiben(QStringLiteral("[01 G1 li]\t2 x Äpfel Elstar 1 kg"));
        p.TabellenZeileSchreiben(QStringLiteral("[15]\t2 x Pils Kasten 20 x 0,5 l|14,99|29,98"));
        p.TabellenZeileSchreiben(QStringLiteral("Gesamt EUR:||1234,56"));
    }
    p.DokumentBeenden();
}

// The page's whole drawing surface at the current zoom.
QImage flaecheVon(TMyPrinter &p, quint32 seite)
{
    p.setPageNumber(seite);
    const QSize flaeche = p.FlaechenGroesse();
    QImage bild(flaeche, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    p.MaleFlaeche(maler, flaeche);
    return bild;
}

} // namespace

class TstTMyPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void vorgabenOhneDrucker();
    void einheitWechsel();
    void raender_data();
    void raender();
    void einfacheSetter();
    void sperrenImDokument_data();
    void sperrenImDokument();

    void vorschauGroessen();
    void vorschauZoomMitte();
    void vorschauMalen();
    void vorschauWieDasBild_data();
    void vorschauWieDasBild();
    void vorschauZeigtFremdesZeichnen();
    void seitenNummer();

    void druckReihenfolge_data();
    void druckReihenfolge();
    void druckBereich_data();
    void druckBereich();
    void abbruchVorDerErstenSeite_data();
    void abbruchVorDerErstenSeite();
    void abbruchUeberFortschrittsfenster();
    void druckenOhneSeitenOderDrucker();
    void druckenBeendetOffenesDokument();
    void druckAufloesungGeaendert();

private:
    std::unique_ptr<FakePlattform> m_plattform;
    std::unique_ptr<FakeDrucker> m_drucker;
};

void TstTMyPrinter::init()
{
    m_plattform = std::make_unique<FakePlattform>();
    m_drucker = std::make_unique<FakeDrucker>();
}

void TstTMyPrinter::cleanup()
{
    m_drucker.reset();
    m_plattform.reset();
}

void TstTMyPrinter::vorgabenOhneDrucker()
{
    m_drucker->istVorhanden = false;
    TMyPrinter p;
    QCOMPARE(p.Masseinheit(), muInches);
    QCOMPARE(p.PapierBreite(), 8.5);
    QCOMPARE(p.PapierHoehe(), 11.0);
    QCOMPARE(p.RandTop(), 0.25);
    QCOMPARE(p.RandBottom(), 0.25);
    QCOMPARE(p.RandLeft(), 0.25);
    QCOMPARE(p.RandRight(), 0.25);
    QCOMPARE(p.DruckHoehe(), 10.5);
    QCOMPARE(p.Title(), QStringLiteral("<Unknown>"));
    QCOMPARE(p.Orientation(), poPortrait);
    QCOMPARE(p.ZoomPercent(), 25u);
    QCOMPARE(p.ShadowOffset(), 5u);
    QCOMPARE(p.TabSize(), 8u);
    QCOMPARE(p.TokenSeparator(), QLatin1Char('|'));
    QVERIFY(p.WordWrap());
    QVERIFY(p.Collate());
    QVERIFY(p.ShowRands());
    QVERIFY(p.GradHintergrund());
    QVERIFY(p.AutoKopfFont());
    QCOMPARE(p.ZeilenAbstand(), lsSingleSpace);
    QCOMPARE(p.Alignment(), taLeftJustify);
    QCOMPARE(p.Copies(), 1u);
    QCOMPARE(p.PageNumber(), 0u);
    QCOMPARE(p.SeitenAnzahl(), 0u);
    QCOMPARE(p.Font().family(), QStringLiteral("Courier New"));
    QCOMPARE(p.Font().pointSize(), 10);
    QCOMPARE(p.KopfFont(), p.Font());
    QVERIFY(p.SeitenCanvas() != nullptr);
    // 10 points at the stand-in 300 dpi.
    QCOMPARE(p.ZeilenHoehe(), 42);

    p.setMasseinheit(muMillimeters);
    QCOMPARE(p.PapierBreite(), 210.0);
    QCOMPARE(p.PapierHoehe(), 297.0);
    QCOMPARE(p.MinRandLinks(), 6.0);
    QCOMPARE(p.MinRandOben(), 6.0);
    QCOMPARE(p.DruckHoehe(), 284.0);
    QCOMPARE(p.RandTop(), 6.35);
    QCOMPARE(p.RandLeft(), 6.35);
}

void TstTMyPrinter::einheitWechsel()
{
    TMyPrinter p;
    p.setRandTop(1.0);
    p.setPageBorderOffset(0.5);
    p.setDefaultColWidth(2.0);
    p.setTableFormat(QStringLiteral("<2|>1"));
    p.setKopfFormat(QStringLiteral("^3"));
    p.setMasseinheit(muMillimeters);
    QCOMPARE(p.RandTop(), 25.4);
    QCOMPARE(p.PageBorderOffset(), 12.7);
    QCOMPARE(p.DefaultColWidth(), 50.8);
    QCOMPARE(p.TableFormat(), QStringLiteral("<50,8|>25,4"));
    QCOMPARE(p.KopfFormat(), QStringLiteral("^76,2"));
    p.setMasseinheit(muMillimeters); // the same unit again changes nothing
    QCOMPARE(p.TableFormat(), QStringLiteral("<50,8|>25,4"));
    p.setMasseinheit(muInches);
    QCOMPARE(p.TableFormat(), QStringLiteral("<2|>1"));
    QCOMPARE(p.RandTop(), 1.0);

    // Unit first, margins afterwards: the margins are in the new unit.
    TMyPrinter q;
    q.setMasseinheit(muMillimeters);
    q.setRandTop(5);
    QCOMPARE(q.RandTop(), 6.35); // below the 0.25 inch strip of the test printer: clamped
    q.setRandTop(20);
    QCOMPARE(q.RandTop(), 20.0);

    // A header written in &-codes keeps its own format, rebuilt from the codes.
    q.setFutKopf(QStringLiteral("&cSeite &p"));
    q.setMasseinheit(muInches);
    QCOMPARE(q.KopfFormat(), QStringLiteral("^8"));
}

void TstTMyPrinter::raender_data()
{
    QTest::addColumn<double>("oben");
    QTest::addColumn<double>("unten");
    QTest::addColumn<double>("erwartetOben");
    QTest::addColumn<double>("erwartetUnten");
    QTest::addColumn<int>("textHoehe");
    // Test printer: A4 paper, a 6 mm strip, 300 dpi.
    QTest::addRow("below the smallest margin") << 1.0 << 6.0 << 6.0 << 6.0 << 3366;
    QTest::addRow("beyond the paper") << 500.0 << 6.0 << 291.0 << 6.0 << 0;
    QTest::addRow("200 and 150 both kept, no room") << 200.0 << 150.0 << 200.0 << 150.0 << 0;
    QTest::addRow("negative") << -3.0 << -3.0 << 6.0 << 6.0 << 3366;
}

void TstTMyPrinter::raender()
{
    QFETCH(double, oben);
    QFETCH(double, unten);
    QFETCH(double, erwartetOben);
    QFETCH(double, erwartetUnten);
    QFETCH(int, textHoehe);
    m_drucker->papier = QSize(2480, 3508);
    m_drucker->rand = QPoint(71, 71); // 6.01 mm
    TMyPrinter p;
    p.setMasseinheit(muMillimeters);
    p.setRandTop(oben);
    p.setRandBottom(unten);
    QVERIFY(qAbs(p.RandTop() - erwartetOben) < 0.02);
    QVERIFY(qAbs(p.RandBottom() - erwartetUnten) < 0.02);
    QVERIFY(qAbs(p.TextHoehe() - textHoehe) <= 2);
    // A document on such a page still builds and ends.
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("Milch"));
    p.TabellenZeileSchreiben(QStringLiteral("Brot|Butter"));
    p.DokumentBeenden();
    QVERIFY(p.SeitenAnzahl() >= 1);
}

void TstTMyPrinter::einfacheSetter()
{
    TMyPrinter p;
    p.setCopies(0);
    QCOMPARE(p.Copies(), 1u);
    p.setCopies(3);
    QCOMPARE(p.Copies(), 3u);
    p.setFileName(QStringLiteral("  /tmp/liste.txt  "));
    QCOMPARE(p.FileName(), QStringLiteral("/tmp/liste.txt"));

    p.setVonSeite(5);
    p.setBisSeite(2);
    QCOMPARE(p.VonSeite(), 2u);
    QCOMPARE(p.BisSeite(), 2u);
    p.setVonSeite(4);
    QCOMPARE(p.BisSeite(), 4u);
    // 0 means "to the last page": a first page never pulls it down to itself.
    p.setBisSeite(0);
    QCOMPARE(p.VonSeite(), 4u);
    p.setVonSeite(7);
    QCOMPARE(p.BisSeite(), 0u);

    p.setTitle(QStringLiteral("Einkauf"));
    QCOMPARE(p.Title(), QStringLiteral("Einkauf"));
    QCOMPARE(m_drucker->titelWert, QStringLiteral("Einkauf"));
    p.setOrientation(poLandscape);
    QCOMPARE(p.Orientation(), poLandscape);
    QCOMPARE(p.PapierBreite(), 11.0); // the printer's paper turned

    p.setFont(QFont(QStringLiteral("Courier New"), 20));
    QCOMPARE(p.ZeilenHoehe(), 83);
    QCOMPARE(p.KopfFont().pointSize(), 20);
    p.setAutoFussFont(false);
    p.setFont(QFont(QStringLiteral("Courier New"), 12));
    QCOMPARE(p.FussFont().pointSize(), 20);
    QCOMPARE(p.KopfFont().pointSize(), 12);
    p.setAutoFussFont(true);
    QCOMPARE(p.FussFont().pointSize(), 12);

    // A font given in screen pixels, as the preview sets it: 13 pixels are 10 points.
    QFont pixel(QStringLiteral("Courier New"));
    pixel.setPixelSize(13);
    p.setFont(pixel);
    QCOMPARE(p.ZeilenHoehe(), 42);
    QCOMPARE(p.SeitenCanvas()->font().pixelSize(), 42);
    p.setFont(QFont(QStringLiteral("Courier New"), 12));

    p.setZeilenAbstand(lsHalfSpace);
    QCOMPARE(p.ZeilenHoehe(), 25);
    p.setZeilenAbstand(lsSingleAndAHalf);
    QCOMPARE(p.ZeilenHoehe(), 75);
    p.setZeilenAbstand(lsDoubleSpace);
    QCOMPARE(p.ZeilenHoehe(), 100);
}

void TstTMyPrinter::sperrenImDokument_data()
{
    QTest::addColumn<QString>("was");
    QTest::addColumn<bool>("dateiModus");
    QTest::addColumn<QString>("meldung");
    QTest::addRow("top") << "top" << false << "Unable to change top Rand while printing";
    QTest::addRow("bottom") << "bottom" << false << "Unable to change bottom Rand while printing";
    QTest::addRow("left") << "left" << false << "Unable to change left Rand while printing";
    QTest::addRow("right") << "right" << false << "Unable to change right Rand while printing";
    QTest::addRow("orientation") << "orientation" << false << "Unable to change orientation while printing";
    QTest::addRow("print to file") << "printtofile" << false << "Can't change PrintToFile while printing";
    QTest::addRow("file name") << "filename" << true << "Can't change FileName while printing";
    QTest::addRow("left in file mode") << "left" << true << "Unable to change left Rand while printing";
}

void TstTMyPrinter::sperrenImDokument()
{
    QFETCH(QString, was);
    QFETCH(bool, dateiModus);
    QFETCH(QString, meldung);
    QTemporaryDir dir;
    TMyPrinter p;
    p.setRandLeft(1.0);
    if (dateiModus) {
        p.setFileName(dir.filePath(QStringLiteral("a.txt")));
        p.setPrintToFile(true);
    }
    p.DokumentStarten();
    try {
        if (was == QLatin1String("top"))
            p.setRandTop(2);
        else if (was == QLatin1String("bottom"))
            p.setRandBottom(2);
        else if (was == QLatin1String("left"))
            p.setRandLeft(2);
        else if (was == QLatin1String("right"))
            p.setRandRight(2);
        else if (was == QLatin1String("orientation"))
            p.setOrientation(poLandscape);
        else if (was == QLatin1String("printtofile"))
            p.setPrintToFile(true);
        else if (was == QLatin1String("filename"))
            p.setFileName(QStringLiteral("b.txt"));
        QFAIL("no exception");
    } catch (const EPagePrinter &e) {
        QCOMPARE(e.meldung(), meldung);
        QCOMPARE(QString::fromUtf8(e.what()), meldung);
    }
    QCOMPARE(p.RandLeft(), 1.0);
    QCOMPARE(p.RandTop(), 0.25);
    QCOMPARE(p.Orientation(), poPortrait);
    QCOMPARE(p.PrintToFile(), dateiModus);
    // Setting the same value again is no change and allowed.
    p.setPrintToFile(dateiModus);
    p.DokumentBeenden();
    p.setRandLeft(2);
    QCOMPARE(p.RandLeft(), 2.0);
}

void TstTMyPrinter::vorschauGroessen()
{
    m_drucker->istVorhanden = false;
    TMyPrinter p;
    p.resize(300, 300);
    QCOMPARE(p.viewport()->logicalDpiX(), 96);
    QCOMPARE(p.BlattGroesse(), QSize(204, 264));
    QCOMPARE(p.ScrollBereich(), QSize(216, 276));
    p.setZoomPercent(100);
    QCOMPARE(p.BlattGroesse(), QSize(816, 1056));
    QCOMPARE(p.ScrollBereich(), QSize(828, 1068));
    p.setShadowOffset(0);
    QCOMPARE(p.ScrollBereich(), QSize(818, 1058));
    // An absurd zoom neither overflows nor paints for ever: only what is seen is drawn.
    p.setZoomPercent(4000000000u);
    QVERIFY(p.BlattGroesse().width() > 1000000);
    QVERIFY(p.ScrollBereich().width() > 0);
    QCOMPARE(p.grab().size(), p.size());

    // A printer at 300 dpi with A4 paper: the sheet is the paper at screen resolution.
    m_drucker->istVorhanden = true;
    m_drucker->papier = QSize(2480, 3508);
    TMyPrinter q;
    q.setZoomPercent(40);
    QCOMPARE(q.BlattGroesse(), QSize(317, 449));
    q.resize(190, 230);
    QCOMPARE(q.FlaechenGroesse().width(), std::max(q.viewport()->width(), 329));
}

void TstTMyPrinter::vorschauZoomMitte()
{
    m_drucker->istVorhanden = false;
    TMyPrinter p;
    p.resize(300, 300);
    p.setZoomLocation(zlCenter);
    QCOMPARE(p.horizontalScrollBar()->value(), 0); // takes effect at the next update only
    p.setZoomPercent(100);
    const QSize sicht = p.viewport()->size();
    QCOMPARE(p.horizontalScrollBar()->maximum(), 828 - sicht.width());
    QCOMPARE(p.verticalScrollBar()->maximum(), 1068 - sicht.height());
    QCOMPARE(p.horizontalScrollBar()->value(), (828 - sicht.width()) / 2);
    QCOMPARE(p.verticalScrollBar()->value(), (1068 - sicht.height()) / 2);
    // Resizing alone does not move the sheet.
    p.horizontalScrollBar()->setValue(7);
    p.resize(280, 280);
    QCOMPARE(p.horizontalScrollBar()->value(), 7);
    p.setZoomLocation(zlTopCenter);
    p.setZoomPercent(90);
    QCOMPARE(p.verticalScrollBar()->value(), 0);
}

void TstTMyPrinter::vorschauMalen()
{
    m_drucker->istVorhanden = false;
    TMyPrinter p;
    p.setColor(QColor(0, 0, 200));
    p.setShadowColor(QColor(255, 0, 0));
    p.setZoomPercent(25);
    baueSeiten(p, 1);
    const QSize flaeche(300, 320); // sheet 204 x 264 centred: x0 = 48, y0 = 28
    QImage bild(flaeche, QImage::Format_RGB32);
    bild.fill(Qt::green);
    {
        QPainter maler(&bild);
        p.MaleFlaeche(maler, flaeche);
    }
    QCOMPARE(bild.pixelColor(0, 0), QColor(0, 0, 0));       // gradient starts black
    QCOMPARE(bild.pixelColor(0, 319), QColor(0, 0, 200));   // and ends in Color
    QCOMPARE(bild.pixelColor(48, 28), QColor(Qt::black));   // sheet outline
    QCOMPARE(bild.pixelColor(251, 100), QColor(Qt::black)); // right edge x1 - 1
    QCOMPARE(bild.pixelColor(252, 100), QColor(255, 0, 0)); // shadow right of it
    QCOMPARE(bild.pixelColor(256, 100), QColor(255, 0, 0));
    QVERIFY(bild.pixelColor(257, 100) != QColor(255, 0, 0));  // shadow 5 wide
    QCOMPARE(bild.pixelColor(150, 294), QColor(255, 0, 0));   // bottom shadow
    QCOMPARE(bild.pixelColor(50, 29 + 2), QColor(Qt::white)); // paper inside the margin
    // Beside the sheet and above it the rows carry the gradient: row i of n = 319 has
    // i / 319 of Color's blue.
    for (const QPoint &pt : {QPoint(0, 100), QPoint(47, 100), QPoint(47, 27), QPoint(150, 27), QPoint(299, 200)})
        QCOMPARE(bild.pixelColor(pt), QColor(0, 0, 200 * pt.y() / 319));
    // The margin rectangle, dotted silver, at 0.25 inch = 6 screen pixels in.
    int silber = 0;
    for (int y = 34; y < 280; ++y)
        silber += bild.pixelColor(48 + 6, y) == QColor(192, 192, 192);
    QVERIFY(silber > 50);
    // The page's text appears somewhere in the text area as dark pixels.
    int dunkel = 0;
    for (int y = 34; y < 50; ++y)
        for (int x = 55; x < 120; ++x)
            dunkel += qGray(bild.pixel(x, y)) < 230;
    QVERIFY(dunkel > 5);

    p.setShowRands(false);
    p.setGradHintergrund(false);
    p.setShadowOffset(0);
    bild.fill(Qt::green);
    {
        QPainter maler(&bild);
        p.MaleFlaeche(maler, flaeche);
    }
    QCOMPARE(bild.pixelColor(0, 0), QColor(0, 0, 200));
    QCOMPARE(bild.pixelColor(252, 100), QColor(0, 0, 200));
    silber = 0;
    for (int y = 34; y < 280; ++y)
        silber += bild.pixelColor(48 + 6, y) == QColor(192, 192, 192);
    QCOMPARE(silber, 0);
}

void TstTMyPrinter::vorschauWieDasBild_data()
{
    QTest::addColumn<quint32>("zoom");
    QTest::addRow("picture export at 100 percent") << 100u;
    QTest::addRow("preview at 40 percent") << 40u;
    QTest::addRow("preview at 25 percent") << 25u;
}

void TstTMyPrinter::vorschauWieDasBild()
{
    // The preview draws a page from what the page printer drew on it; a page that someone
    // else drew on as well is drawn from its picture, as the printer gets it. A stroke in
    // no colour makes the second document such a page without changing a pixel of it, so
    // both must come out the same, pixel for pixel.
    QFETCH(quint32, zoom);
    m_drucker->papier = {2480, 3508};
    m_drucker->rand = {50, 50};
    const QColor farbe(20, 60, 160);
    TMyPrinter eigen, fremd;
    for (TMyPrinter *p : {&eigen, &fremd}) {
        connect(p, &TMyPrinter::OnNeueSeite, p, [p, farbe, andere = p == &fremd] {
            p->SeitenCanvas()->setPen(farbe);
            if (andere) {
                p->SeitenCanvas()->setPen(QColor(0, 0, 0, 0));
                p->SeitenCanvas()->drawPoint(5, 5);
                p->SeitenCanvas()->setPen(farbe);
            }
        });
        baueGemischteSeiten(*p);
        p->setZoomPercent(zoom);
    }
    QCOMPARE(eigen.SeitenAnzahl(), 2u);
    for (quint32 seite = 1; seite <= 2; ++seite) {
        const QImage a = flaecheVon(eigen, seite);
        const QImage b = flaecheVon(fremd, seite);
        QCOMPARE(a.size(), b.size());
        int farbig = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                farbig += qBlue(a.pixel(x, y)) > qRed(a.pixel(x, y)) + 50;
        QVERIFY2(farbig > 100, "the page is not on the surface");
        for (int y = 0; y < a.height(); ++y)
            QVERIFY2(std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) == 0,
                     qPrintable(QStringLiteral("page %1 differs in row %2").arg(seite).arg(y)));
    }
}

void TstTMyPrinter::vorschauZeigtFremdesZeichnen()
{
    // What a page start handler draws itself is part of the page on the screen too.
    m_drucker->istVorhanden = false;
    TMyPrinter p;
    connect(&p, &TMyPrinter::OnNeueSeite, &p,
            [&p] { p.SeitenCanvas()->fillRect(QRect(600, 600, 900, 900), QColor(255, 0, 0)); });
    baueSeiten(p, 1);
    p.setZoomPercent(100);
    const QImage bild = flaecheVon(p, 1);
    int rot = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            rot += bild.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY2(rot > 200 * 200, qPrintable(QString::number(rot)));
}

void TstTMyPrinter::seitenNummer()
{
    TMyPrinter p;
    // No pages: any number gives 0 without complaint.
    p.setPageNumber(3);
    QCOMPARE(p.PageNumber(), 0u);
    p.DokumentStarten();
    p.DokumentBeenden();
    QCOMPARE(p.SeitenAnzahl(), 1u);
    baueSeiten(p, 3);
    QCOMPARE(p.SeitenAnzahl(), 3u);
    QCOMPARE(p.PageNumber(), 1u);
    p.setPageNumber(3);
    QCOMPARE(p.PageNumber(), 3u);
    for (quint32 falsch : {0u, 4u, 4000000000u}) {
        try {
            p.setPageNumber(falsch);
            QFAIL("no exception");
        } catch (const EPagePrinter &e) {
            QCOMPARE(e.meldung(), QStringLiteral("PageNumber must be between 1 and 3"));
        }
        QCOMPARE(p.PageNumber(), 3u);
    }
    QCOMPARE(Seiteninhalt::lies(p.SeitenBild(2)).textListe(), QStringList{QStringLiteral("Seite 2")});
    QVERIFY(p.SeitenBild(9).isNull());
}

void TstTMyPrinter::druckReihenfolge_data()
{
    QTest::addColumn<bool>("sortiert");
    QTest::addColumn<QList<int>>("folge");
    QTest::addRow("collated") << true << QList<int>{1, 2, 3, 1, 2, 3};
    QTest::addRow("not collated") << false << QList<int>{1, 1, 2, 2, 3, 3};
}

void TstTMyPrinter::druckReihenfolge()
{
    QFETCH(bool, sortiert);
    QFETCH(QList<int>, folge);
    m_drucker->kopienWert = 7;
    TMyPrinter p;
    p.setTitle(QStringLiteral("Liste"));
    baueSeiten(p, 3);
    p.setCopies(2);
    p.setCollate(sortiert);
    QVERIFY(p.Drucken());
    QCOMPARE(m_drucker->auftraege.size(), 1);
    const FakeDrucker::Auftrag &a = m_drucker->auftraege.first();
    QCOMPARE(gedruckteSeiten(p, a), folge);
    QVERIFY(a.beendet);
    QVERIFY(!a.abgebrochen);
    QCOMPARE(a.titel, QStringLiteral("Liste"));
    QCOMPARE(a.kopien, 1);   // the printer made one of each
    QCOMPARE(a.blaetter, 6); // a new sheet after every page but the last
    QCOMPARE(a.seiten.last().blatt, 5);
    QCOMPARE(m_drucker->kopienWert, 7); // and has its own count back
}

void TstTMyPrinter::druckBereich_data()
{
    QTest::addColumn<uint>("von");
    QTest::addColumn<uint>("bis");
    QTest::addColumn<QList<int>>("folge");
    QTest::addRow("2 to 9 of 5") << 2u << 9u << QList<int>{2, 3, 4, 5};
    QTest::addRow("whole") << 0u << 0u << QList<int>{1, 2, 3, 4, 5};
    QTest::addRow("from 4") << 4u << 0u << QList<int>{4, 5};
    QTest::addRow("up to 2") << 0u << 2u << QList<int>{1, 2};
    QTest::addRow("beyond the end") << 8u << 9u << QList<int>{5};
}

void TstTMyPrinter::druckBereich()
{
    QFETCH(uint, von);
    QFETCH(uint, bis);
    QFETCH(QList<int>, folge);
    TMyPrinter p;
    baueSeiten(p, 5);
    p.setBisSeite(bis);
    p.setVonSeite(von);
    p.setBisSeite(bis);
    QVERIFY(p.Drucken());
    QCOMPARE(gedruckteSeiten(p, m_drucker->auftraege.first()), folge);
}

void TstTMyPrinter::abbruchVorDerErstenSeite_data()
{
    QTest::addColumn<bool>("abortOnCancel");
    QTest::addRow("job ended normally") << false;
    QTest::addRow("job aborted") << true;
}

void TstTMyPrinter::abbruchVorDerErstenSeite()
{
    QFETCH(bool, abortOnCancel);
    m_drucker->kopienWert = 3;
    TMyPrinter p;
    baueSeiten(p, 3);
    p.setAbortOnCancel(abortOnCancel);
    p.setZeigFortschritt(false);
    // The request arrives once the job runs, before the first page.
    m_drucker->nachStart = [&p] { p.setAbbruchGewuenscht(true); };
    QVERIFY(!p.Drucken());
    const FakeDrucker::Auftrag &a = m_drucker->auftraege.first();
    QVERIFY(a.seiten.isEmpty());
    QCOMPARE(a.abgebrochen, abortOnCancel);
    QCOMPARE(a.beendet, !abortOnCancel);
    QVERIFY(!m_drucker->druckt());
    QCOMPARE(m_drucker->kopienWert, 3);

    // A request left over from before is cleared when printing starts.
    m_drucker->nachStart = nullptr;
    p.setAbbruchGewuenscht(true);
    QVERIFY(p.Drucken());
    QCOMPARE(m_drucker->auftraege.last().seiten.size(), 3);
}

void TstTMyPrinter::abbruchUeberFortschrittsfenster()
{
    TMyPrinter p;
    baueSeiten(p, 4);
    p.setProgressMessage(QStringLiteral("Marktbogen wird gedruckt"));
    // After the second page the user presses "&Cancel" in the progress window.
    m_drucker->vorSeite = [&p](int schon) {
        if (schon != 2)
            return;
        QTimer::singleShot(0, [&p] {
            auto *knopf = p.findChild<QPushButton *>(QStringLiteral("btnCancel"));
            QVERIFY(knopf);
            QCOMPARE(knopf->text(), QStringLiteral("&Cancel"));
            QVERIFY(knopf->window()->isVisible());
            QCOMPARE(knopf->window()->windowTitle(), QStringLiteral("Print Progress"));
            knopf->click();
        });
    };
    QVERIFY(!p.Drucken());
    QCOMPARE(m_drucker->auftraege.first().seiten.size(), 3);
    QVERIFY(p.AbbruchGewuenscht());
    // The window has gone with the job.
    QVERIFY(!p.findChild<QPushButton *>(QStringLiteral("btnCancel")));
}

void TstTMyPrinter::druckenOhneSeitenOderDrucker()
{
    TMyPrinter p;
    QVERIFY(p.Drucken());
    QVERIFY(m_drucker->auftraege.isEmpty());
    baueSeiten(p, 2);
    m_drucker->istVorhanden = false;
    QVERIFY_THROWS_EXCEPTION(EPagePrinter, p.Drucken());
    m_drucker->istVorhanden = true;
    m_drucker->startGelingt = false;
    m_drucker->kopienWert = 2;
    QVERIFY_THROWS_EXCEPTION(EPagePrinter, p.Drucken());
    QCOMPARE(m_drucker->kopienWert, 2);
    QVERIFY(m_drucker->auftraege.isEmpty());
}

void TstTMyPrinter::druckenBeendetOffenesDokument()
{
    TMyPrinter p;
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("offen"));
    QVERIFY(p.Drucken());
    QVERIFY(!p.DokumentOffen());
    QCOMPARE(m_drucker->auftraege.first().seiten.size(), 1);
    QCOMPARE(Seiteninhalt::lies(m_drucker->auftraege.first().seiten.first().bild).textListe(),
             QStringList{QStringLiteral("offen")});
}

void TstTMyPrinter::druckAufloesungGeaendert()
{
    TMyPrinter p;
    baueSeiten(p, 1);
    m_drucker->dpiX = 600;
    m_drucker->dpiY = 600;
    QVERIFY(p.Drucken());
    const FakeDrucker::Seite &s = m_drucker->auftraege.first().seiten.first();
    QCOMPARE(s.skalaX, 2.0);
    QCOMPARE(s.skalaY, 2.0);
}

QTEST_MAIN(TstTMyPrinter)
#include "tst_tmyprinter.moc"
