// What ends up on the pages: lines, table rows, wrapping, page breaks, header and
// footer, border lines, and the plain-text file mode. Pages are read back by replaying
// their pictures onto a recording device.
#include "pageprinter/spaltenformat.h"
#include "pageprinter/tmyprinter.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Test printer: 300 dpi, letter paper, a quarter inch unprintable strip. With the
// smallest margins the text area starts at the printable origin: 2400 x 3150 pixels.
constexpr int dpi = 300;

QString breiteInZoll(int pixel)
{
    return Spaltenformat::zahl(double(pixel) / dpi);
}

Seiteninhalt seite(const TMyPrinter &p, quint32 n)
{
    return Seiteninhalt::lies(p.SeitenBild(n));
}

// Baseline of a line that starts at y (top) in the page printer's font.
double grundlinie(const TMyPrinter &p, int y)
{
    return y + QFontMetricsF(p.SeitenCanvas()->font()).ascent();
}

// Replaying a picture moves a baseline by a fraction of a pixel.
bool nahe(double a, double b)
{
    return qAbs(a - b) < 0.5;
}

bool nahe(QPointF a, QPointF b)
{
    return nahe(a.x(), b.x()) && nahe(a.y(), b.y());
}

} // namespace

class TstTMyPrinterSatz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void neunZeilenAufEinerSeite();
    void umbruchBehaeltAusrichtung();
    void vorspannGroesserAlsSeite();
    void zeileAusrichten_data();
    void zeileAusrichten();
    void zeileZuBreit_data();
    void zeileZuBreit();
    void schreibenHintereinander();
    void tabsInZeilen_data();
    void tabsInZeilen();

    void milchUndButter_data();
    void milchUndButter();
    void zeilenvorschubInZelle();
    void zellenZahl_data();
    void zellenZahl();
    void gitterNurBeiPositiverBreite();
    void ausrichtungInZellen();
    void platzhalterInZellen();

    void kopfUndFussAufJederSeite();
    void kopfPosition();
    void umbrechenderKopfBrichtKeineSeite();
    void ereignisseDerSeite();
    void randlinien();

    void dateiModus();
    void dateiModusLangesDokument();
    void dateiUnbeschreibbar();

    void schlechteEingaben();
    void riesigeZelle();

private:
    std::unique_ptr<FakePlattform> m_plattform;
    std::unique_ptr<FakeDrucker> m_drucker;
};

void TstTMyPrinterSatz::init()
{
    m_plattform = std::make_unique<FakePlattform>();
    m_drucker = std::make_unique<FakeDrucker>();
}

void TstTMyPrinterSatz::cleanup()
{
    m_drucker.reset();
    m_plattform.reset();
}

void TstTMyPrinterSatz::neunZeilenAufEinerSeite()
{
    // 100 dpi without an unprintable strip, a 10-pixel font and a text area 100 high.
    m_drucker->dpiX = m_drucker->dpiY = 100;
    m_drucker->papier = QSize(850, 1100);
    m_drucker->rand = QPoint(0, 0);
    TMyPrinter p;
    QFont f = p.Font();
    f.setPointSizeF(7.2);
    p.setFont(f);
    p.setRandTop(0);
    p.setRandBottom(10);
    QCOMPARE(p.TextHoehe(), 100);
    QCOMPARE(p.ZeilenHoehe(), 10);

    int neueZeilen = 0;
    connect(&p, &TMyPrinter::OnNewLine, this, [&neueZeilen] { ++neueZeilen; });
    p.DokumentStarten();
    for (int k = 1; k <= 10; ++k) {
        p.ZeileSchreiben(QStringLiteral("Zeile %1").arg(k));
        if (k < 9)
            QCOMPARE(p.ZeilenNummer(), quint32(k));
    }
    p.DokumentBeenden();
    QCOMPARE(p.SeitenAnzahl(), 2u);
    const Seiteninhalt s1 = seite(p, 1);
    QCOMPARE(s1.texte.size(), 9);
    for (int k = 0; k < 9; ++k)
        QVERIFY(nahe(s1.texte.at(k).pos.y(), grundlinie(p, 10 * k)));
    QCOMPARE(s1.texte.at(0).pixelGroesse, 10);
    QCOMPARE(seite(p, 2).textListe(), QStringList{QStringLiteral("Zeile 10")});
    // One per line end, one per page start.
    QCOMPARE(neueZeilen, 10 + 2);
}

void TstTMyPrinterSatz::umbruchBehaeltAusrichtung()
{
    // A text area lower than a line: every right aligned line turns the page before it
    // is drawn, and still stands on the right of the new page.
    TMyPrinter p;
    p.setRandBottom(11 - 0.25 - 0.5 * 42 / 300);
    QVERIFY(p.TextHoehe() < p.ZeilenHoehe());
    p.setAlignment(taRightJustify);
    p.DokumentStarten();
    for (int i = 1; i <= 3; ++i)
        p.ZeileSchreiben(QStringLiteral("%1,00").arg(i));
    p.DokumentBeenden();
    const int x = p.TextBreite() - p.TextAusdehnung(QStringLiteral("2,00")).width();
    QStringList alle;
    for (quint32 n = 1; n <= p.SeitenAnzahl(); ++n) {
        const Seiteninhalt s = seite(p, n);
        QVERIFY(s.texte.size() <= 1);
        for (const Seiteninhalt::Text &t : s.texte) {
            alle << t.text;
            QVERIFY(nahe(t.pos, QPointF(x, grundlinie(p, 0))));
        }
    }
    QCOMPARE(alle, (QStringList{"1,00", "2,00", "3,00"}));
}

void TstTMyPrinterSatz::vorspannGroesserAlsSeite()
{
    // A page start handler that writes more than the page holds: the page stays as it
    // is instead of starting page after page.
    TMyPrinter p;
    p.setRandBottom(11 - 0.25 - 42.0 / 300 / 2);
    QVERIFY(p.TextHoehe() < p.ZeilenHoehe());
    connect(&p, &TMyPrinter::OnNeueSeite, this, [&p] {
        p.ZeileSchreiben(QStringLiteral("Vorspann 1"));
        p.ZeileSchreiben(QStringLiteral("Vorspann 2"));
    });
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("Text"));
    p.DokumentBeenden();
    // "Text" cannot stand below the start lines on page 1; after it the page turns
    // once more, as after every line that reaches the bottom.
    QCOMPARE(p.SeitenAnzahl(), 3u);
    QCOMPARE(seite(p, 1).textListe(), (QStringList{"Vorspann 1", "Vorspann 2"}));
    QCOMPARE(seite(p, 2).textListe(), (QStringList{"Vorspann 1", "Vorspann 2", "Text"}));
    QCOMPARE(seite(p, 3).textListe(), (QStringList{"Vorspann 1", "Vorspann 2"}));
}

void TstTMyPrinterSatz::zeileAusrichten_data()
{
    QTest::addColumn<int>("ausrichtung");
    QTest::addRow("left") << int(taLeftJustify);
    QTest::addRow("right") << int(taRightJustify);
    QTest::addRow("centre") << int(taCenter);
}

void TstTMyPrinterSatz::zeileAusrichten()
{
    QFETCH(int, ausrichtung);
    TMyPrinter p;
    p.setRandLeft(1.0); // TextLinks 225
    p.setAlignment(TAlignment(ausrichtung));
    p.DokumentStarten();
    const QString text = QStringLiteral("Gesamt EUR: 12,34");
    const int w = p.TextAusdehnung(text).width();
    p.ZeileSchreiben(text);
    p.DokumentBeenden();
    const int tb = p.TextBreite();
    QCOMPARE(tb, 2400 - 225);
    const int x = ausrichtung == taRightJustify ? tb - w : ausrichtung == taCenter ? (tb - w) / 2 : 0;
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.textListe(), QStringList{text});
    QVERIFY(nahe(s.texte.first().pos, QPointF(225 + x, grundlinie(p, 0))));
}

void TstTMyPrinterSatz::zeileZuBreit_data()
{
    QTest::addColumn<bool>("umbruch");
    QTest::addRow("word wrap") << true;
    QTest::addRow("cut") << false;
}

void TstTMyPrinterSatz::zeileZuBreit()
{
    QFETCH(bool, umbruch);
    TMyPrinter p;
    p.setRandRight(6.0); // 2.25 inches of text, 675 pixels
    p.setWordWrap(umbruch);
    p.setAlignment(taCenter);
    p.DokumentStarten();
    const QString text = QStringLiteral("Vollkornbrot Butter Milch Joghurt Käse Schinken Salami Tomaten");
    p.ZeileSchreiben(text);
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    if (!umbruch) {
        QCOMPARE(s.texte.size(), 1);
        const QString stueck = s.texte.first().text;
        QVERIFY(text.startsWith(stueck));
        QVERIFY(p.TextAusdehnung(stueck).width() <= p.TextBreite());
        QVERIFY(p.TextAusdehnung(text.left(stueck.size() + 1)).width() > p.TextBreite());
        return;
    }
    // Whole words on every line, the blank at each break swallowed, each line centred.
    QStringList zeilen = s.textListe();
    QVERIFY(zeilen.size() >= 3);
    QCOMPARE(zeilen.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    for (int i = 0; i < s.texte.size(); ++i) {
        const Seiteninhalt::Text &t = s.texte.at(i);
        QVERIFY2(text.contains(t.text.trimmed() + QLatin1Char(' ')) || text.endsWith(t.text), qPrintable(t.text));
        QVERIFY(!t.text.startsWith(QLatin1Char(' ')));
        QVERIFY(nahe(t.pos.y(), grundlinie(p, 42 * i)));
        QVERIFY(nahe(t.pos.x(), double((p.TextBreite() - p.TextAusdehnung(t.text).width()) / 2)));
    }
}

void TstTMyPrinterSatz::schreibenHintereinander()
{
    TMyPrinter p;
    p.setRandRight(6.0); // 675 pixels
    p.DokumentStarten();
    p.Schreiben(QStringLiteral("ab"));
    p.Schreiben(QStringLiteral("cd"));
    const int nachAbCd = p.AktX();
    p.NeueZeile();
    p.Schreiben(QStringLiteral("Milch "));
    p.Schreiben(QStringLiteral("und Butter und Brot und Eier und Mehl"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.texte.at(0).text, QStringLiteral("ab"));
    QVERIFY(nahe(s.texte.at(1).pos.x(), double(p.TextAusdehnung(QStringLiteral("ab")).width())));
    QCOMPARE(nachAbCd, p.TextAusdehnung(QStringLiteral("ab")).width() * 2);
    // The second Schreiben continues after "Milch " and wraps at a word; the blank
    // at the break stays at the end of the first piece.
    QCOMPARE(s.texte.at(2).text, QStringLiteral("Milch "));
    const Seiteninhalt::Text &weiter = s.texte.at(3);
    QVERIFY(weiter.text.startsWith(QStringLiteral("und ")));
    QVERIFY(weiter.text.endsWith(QLatin1Char(' ')));
    QVERIFY(nahe(weiter.pos.x(), double(p.TextAusdehnung(QStringLiteral("Milch ")).width())));
    QVERIFY(nahe(s.texte.at(4).pos.x(), 0.0));
    QVERIFY(nahe(s.texte.at(4).pos.y(), grundlinie(p, 2 * 42)));
}

void TstTMyPrinterSatz::tabsInZeilen_data()
{
    QTest::addColumn<uint>("tabSize");
    QTest::addColumn<QString>("erwartet");
    QTest::addRow("eight") << 8u << "ab      c";
    QTest::addRow("zero: one blank per tab") << 0u << "ab c";
}

void TstTMyPrinterSatz::tabsInZeilen()
{
    QFETCH(uint, tabSize);
    QFETCH(QString, erwartet);
    TMyPrinter p;
    p.setTabSize(tabSize);
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("ab\tc"));
    p.DokumentBeenden();
    QCOMPARE(seite(p, 1).textListe(), QStringList{erwartet});
}

void TstTMyPrinterSatz::milchUndButter_data()
{
    QTest::addColumn<QString>("passt"); // fits the column exactly
    QTest::addColumn<QString>("erste");
    QTest::addColumn<QString>("zweite");
    QTest::addColumn<int>("einzug"); // inner distance, only where the piece leaves room for it
    QTest::addRow("break inside Butter") << "Milch und B"
                                         << "Milch und "
                                         << "Butter" << 6;
    QTest::addRow("column just wide enough for Milch und") << "Milch und"
                                                           << "Milch und"
                                                           << " Butter" << 0;
}

void TstTMyPrinterSatz::milchUndButter()
{
    QFETCH(QString, passt);
    QFETCH(QString, erste);
    QFETCH(QString, zweite);
    QFETCH(int, einzug);
    TMyPrinter p;
    const int cw = p.TextAusdehnung(passt).width();
    QVERIFY(p.TextAusdehnung(passt + QLatin1Char('u')).width() > cw);
    p.setTableFormat(QLatin1Char('<') + breiteInZoll(cw) + QStringLiteral("|>1"));
    p.DokumentStarten();
    p.TabellenZeileSchreiben(QStringLiteral("Milch und Butter|2,49"));
    p.TabellenZeileSchreiben(QStringLiteral("Brot|1,00"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.textListe(),
             (QStringList{erste, QStringLiteral("2,49"), zweite, QStringLiteral("Brot"), QStringLiteral("1,00")}));
    QVERIFY(nahe(s.texte.at(0).pos, QPointF(einzug, grundlinie(p, 0))));
    QVERIFY(nahe(s.texte.at(2).pos, QPointF(6, grundlinie(p, 42))));
    QVERIFY(nahe(s.texte.at(3).pos.y(), grundlinie(p, 84)));
    // The right column is right aligned with the inner distance, on the first line only.
    QVERIFY(nahe(s.texte.at(1).pos.x(), double(cw + 300 - p.TextAusdehnung(QStringLiteral("2,49")).width() - 6)));
    QVERIFY(nahe(s.texte.at(1).pos.y(), grundlinie(p, 0)));
}

void TstTMyPrinterSatz::zeilenvorschubInZelle()
{
    TMyPrinter p;
    p.setTableFormat(QStringLiteral("<3|<1"));
    p.DokumentStarten();
    p.TabellenZeileSchreiben(QStringLiteral("Milch\nfrisch|x"));
    p.TabellenZeileSchreiben(QStringLiteral("a\nb\nc|y"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.textListe(), (QStringList{"Milch", "x", "frisch", "a", "y", "b", "c"}));
    QVERIFY(nahe(s.texte.at(2).pos.y(), grundlinie(p, 42)));
    QVERIFY(nahe(s.texte.at(6).pos.y(), grundlinie(p, 4 * 42)));
}

void TstTMyPrinterSatz::zellenZahl_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QStringList>("texte");
    QTest::addColumn<QList<int>>("xWerte");
    QTest::addRow("more cells than columns") << "<1|<1"
                                             << "a|b|c|d" << QStringList{"a", "b"} << QList<int>{6, 306};
    QTest::addRow("fewer cells") << "<1|<1|<1"
                                 << "a" << QStringList{"a"} << QList<int>{6};
    QTest::addRow("empty format: one column of the default width") << ""
                                                                   << "a|b" << QStringList{"a"} << QList<int>{6};
    QTest::addRow("garbage widths take the default")
        << "<x|>|^?|<2"
        << "a|b|c|d" << QStringList{"a", "b", "c", "d"} << QList<int>{6, -1, -1, 6 + 3 * 150};
    QTest::addRow("empty row") << "<1|<1"
                               << "" << QStringList{} << QList<int>{};
}

void TstTMyPrinterSatz::zellenZahl()
{
    QFETCH(QString, format);
    QFETCH(QString, zeile);
    QFETCH(QStringList, texte);
    QFETCH(QList<int>, xWerte);
    TMyPrinter p;
    p.setDefaultColWidth(0.5);
    p.setTableFormat(format);
    p.DokumentStarten();
    p.TabellenZeileSchreiben(zeile);
    p.ZeileSchreiben(QStringLiteral("danach"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.textListe(), texte + QStringList{QStringLiteral("danach")});
    for (int i = 0; i < xWerte.size(); ++i)
        if (xWerte.at(i) >= 0)
            QVERIFY(nahe(s.texte.at(i).pos.x(), double(xWerte.at(i))));
    QVERIFY(nahe(s.texte.last().pos.y(), grundlinie(p, 42))); // the row took one line
}

void TstTMyPrinterSatz::gitterNurBeiPositiverBreite()
{
    TMyPrinter p;
    p.setMasseinheit(muMillimeters);
    p.setTableFormat(QStringLiteral("<20|^-10"));
    p.setTableGrid(true);
    p.DokumentStarten();
    p.TabellenZeileSchreiben(QStringLiteral("Milch|1"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    const int cw = p.PixelX(20);
    QList<double> xSenkrecht;
    int waagrecht = 0;
    for (const Seiteninhalt::Linie &l : s.linien) {
        if (l.linie.x1() == l.linie.x2()) {
            xSenkrecht << l.linie.x1();
            QCOMPARE(l.stift, 2.0);
        } else {
            ++waagrecht;
            QCOMPARE(l.linie.x1(), 0.0);
            QCOMPARE(l.linie.x2(), double(cw));
        }
    }
    // Top line on the first pass, bottom line with its side lines after the row; the
    // second column (negative width) gets none.
    QCOMPARE(waagrecht, 2);
    for (double x : std::as_const(xSenkrecht))
        QVERIFY2(x == 0 || x == cw, qPrintable(QString::number(x)));
    QCOMPARE(xSenkrecht.size(), 4);
}

void TstTMyPrinterSatz::ausrichtungInZellen()
{
    TMyPrinter p;
    p.setTableFormat(QStringLiteral("^1|>1|<0,01"));
    p.DokumentStarten();
    p.TabellenZeileSchreiben(QStringLiteral("ab|cd|Wxyz"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    const int w = p.TextAusdehnung(QStringLiteral("ab")).width();
    QVERIFY(nahe(s.texte.at(0).pos.x(), double((300 - w) / 2)));
    QVERIFY(nahe(s.texte.at(1).pos.x(), double(300 + 300 - w - 6)));
    // One character wider than its 3-pixel column is still written, one per line.
    QCOMPARE(s.textListe().mid(2), (QStringList{"W", "x", "y", "z"}));
}

void TstTMyPrinterSatz::platzhalterInZellen()
{
    m_plattform->heuteWert = QDate(2026, 3, 1);
    m_plattform->jetztWert = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7));
    TMyPrinter p;
    p.setTitle(QStringLiteral("Wochenmarkt"));
    p.setTableFormat(QStringLiteral("<7"));
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("x"));
    p.TabellenZeileSchreiben(QStringLiteral("{$PAGE}/{$LINE} {$DATE} {$TIME} {$TITLE}"));
    p.DokumentBeenden();
    QCOMPARE(seite(p, 1).textListe().last(), QStringLiteral("1/1 01.03.2026 09:05:07 Wochenmarkt"));
}

void TstTMyPrinterSatz::kopfUndFussAufJederSeite()
{
    TMyPrinter p;
    p.setRandTop(1.0);
    p.setRandBottom(1.0);
    p.setFutKopf(QStringLiteral("&cSeite &p"));
    p.setFutFuss(QStringLiteral("&lListe&r&d"));
    QCOMPARE(p.Kopf(), QStringLiteral("Seite {$PAGE}"));
    QCOMPARE(p.KopfFormat(), QStringLiteral("^8")); // 8.5 - 0.25 - 0.25 inches, one column
    QCOMPARE(p.Fuss(), QStringLiteral("Liste|15.12.2026"));
    QCOMPARE(p.FussFormat(), QStringLiteral("<4|>4"));
    p.DokumentStarten();
    for (int k = 1; k <= 3; ++k) {
        if (k > 1)
            p.NeueSeite();
        p.ZeileSchreiben(QStringLiteral("Inhalt %1").arg(k));
    }
    p.DokumentBeenden();
    QCOMPARE(p.SeitenAnzahl(), 3u);
    const Seiteninhalt s3 = seite(p, 3);
    QCOMPARE(s3.textListe(), (QStringList{"Seite 3", "Liste", "15.12.2026", "Inhalt 3"}));
    // Body text starts at the top of the text area, unmoved by the header.
    QVERIFY(nahe(s3.finde(QStringLiteral("Inhalt"))->pos, QPointF(p.TextLinks(), grundlinie(p, p.TextOben()))));
    QVERIFY(s3.finde(QStringLiteral("Seite"))->pos.y() < p.TextOben());
    QVERIFY(s3.finde(QStringLiteral("Liste"))->pos.y() > p.TextOben() + p.TextHoehe());
    // After the document the body font and format are back.
    QCOMPARE(p.Font().pointSize(), 10);
    QCOMPARE(p.TableFormat(), QString());
}

void TstTMyPrinterSatz::kopfPosition()
{
    TMyPrinter p;
    p.setMasseinheit(muMillimeters);
    p.setRandTop(20);
    p.setKopf(QStringLiteral("Kopf"));
    p.setKopfFormat(QStringLiteral("<100"));
    QFont k = p.Font();
    k.setPointSizeF(59 * 72.0 / 300); // a 5 mm line
    p.setAutoKopfFont(false);
    p.setKopfFont(k);
    p.DokumentStarten();
    p.DokumentBeenden();
    const Seiteninhalt ersteSeite = seite(p, 1);
    const Seiteninhalt::Text *kopf = ersteSeite.finde(QStringLiteral("Kopf"));
    QVERIFY(kopf);
    QCOMPARE(kopf->pixelGroesse, 59);
    // Top of the header 7.5 mm (88 pixels) below the paper edge, the printable area
    // starting 75 pixels below it.
    const double oben = kopf->pos.y() - QFontMetricsF([&] {
                                            QFont f = k;
                                            f.setPixelSize(59);
                                            return f;
                                        }())
                                            .ascent();
    QVERIFY(nahe(oben, double((236 - 59) / 2 - 236 + p.TextOben())));
    QVERIFY(qAbs(oben + 75 - 88.58) < 1.5);

    // With a top border line 5 mm off the text, the header is centred above the line.
    p.setPageBorders(pbTop);
    p.setPageBorderOffset(5);
    p.DokumentStarten();
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.linien.size(), 1);
    QCOMPARE(s.linien.first().linie.y1(), double(p.TextOben() - p.PixelY(5))); // 15 mm from the edge
    QVERIFY(s.finde(QStringLiteral("Kopf"))->pos.y() < s.linien.first().linie.y1());
}

void TstTMyPrinterSatz::umbrechenderKopfBrichtKeineSeite()
{
    // A text area of three lines and a header that wraps into four.
    TMyPrinter p;
    p.setRandTop(2.0);
    p.setRandBottom(11 - 2.0 - 3 * 42.0 / 300 - 0.01);
    QVERIFY(p.TextHoehe() < 4 * 42 && p.TextHoehe() >= 3 * 42);
    p.setKopf(QStringLiteral("eins zwei drei vier"));
    p.setKopfFormat(QStringLiteral("<0,5"));
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("Text"));
    p.DokumentBeenden();
    QCOMPARE(p.SeitenAnzahl(), 1u);
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.textListe(), (QStringList{"eins ", "zwei ", "drei ", "vier", "Text"}));
    QVERIFY(nahe(s.finde(QStringLiteral("Text"))->pos.y(), grundlinie(p, p.TextOben())));
}

void TstTMyPrinterSatz::ereignisseDerSeite()
{
    TMyPrinter p;
    p.setKopf(QStringLiteral("Kopf"));
    p.setKopfFormat(QStringLiteral("<2"));
    QStringList folge;
    connect(&p, &TMyPrinter::OnNeueSeite, this, [&] {
        folge << QStringLiteral("neue Seite %1").arg(p.PageNumber());
        p.ZeileSchreiben(QStringLiteral("Vorspann"));
    });
    connect(&p, &TMyPrinter::OnNewLine, this, [&] { folge << QStringLiteral("Zeile"); });
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("Text"));
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    // What the handler wrote stands before the header and moves the body down a line.
    QCOMPARE(s.textListe(), (QStringList{"Vorspann", "Kopf", "Text"}));
    QVERIFY(nahe(s.finde(QStringLiteral("Text"))->pos.y(), grundlinie(p, 42)));
    QCOMPARE(folge, (QStringList{"neue Seite 1", "Zeile", "Zeile", "Zeile"}));
}

void TstTMyPrinterSatz::randlinien()
{
    TMyPrinter p;
    p.setRandTop(1.0);
    p.setRandBottom(1.0);
    p.setRandLeft(1.0);
    p.setRandRight(1.0);
    p.setPageBorders(pbTop | pbBottom | pbLeft | pbRight);
    p.setPageBorderOffset(0.5);
    p.DokumentStarten();
    p.NeueSeite();
    p.DokumentBeenden();
    for (quint32 n = 1; n <= 2; ++n) {
        const Seiteninhalt s = seite(p, n);
        QCOMPARE(s.linien.size(), 4);
        QCOMPARE(s.linien.at(0).linie, QLineF(75, 75, 2325, 75));
        QCOMPARE(s.linien.at(3).linie, QLineF(2325, 75, 2325, 3075));
    }
    // An offset beyond the unprintable strip: the lines stay on the printable edge.
    p.setPageBorderOffset(2.0);
    p.DokumentStarten();
    p.DokumentBeenden();
    const Seiteninhalt s = seite(p, 1);
    QCOMPARE(s.linien.at(0).linie, QLineF(0, 0, 2400, 0));
    QCOMPARE(s.linien.at(1).linie, QLineF(0, 3150, 2400, 3150));
}

void TstTMyPrinterSatz::dateiModus()
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("liste.txt"));
    TMyPrinter p;
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("gedruckt"));
    p.DokumentBeenden();

    p.setFileName(QStringLiteral(" ") + datei + QStringLiteral(" "));
    p.setPrintToFile(true);
    p.setRandRight(8.5 - 0.25 - 1.0); // one inch of text: 300 pixels, a blank is 25
    p.setKopf(QStringLiteral("Kopf"));
    p.setKopfFormat(QStringLiteral("<1"));
    p.DokumentStarten();
    QCOMPARE(p.PageNumber(), 1u);
    p.setAlignment(taRightJustify);
    p.ZeileSchreiben(QStringLiteral("rechts"));
    p.setAlignment(taLeftJustify);
    p.Schreiben(QStringLiteral("a\tb"));
    p.NeueZeile();
    p.setTableFormat(QStringLiteral("<0,5|>0,5"));
    p.TabellenZeileSchreiben(QStringLiteral("Ei|1"));
    QCOMPARE(p.NeueSeite(), 2u);
    p.ZeileSchreiben(QStringLiteral("Öl"));
    p.DokumentBeenden();

    // Blanks stand for the pixels in front of a text (and after a cell's piece), as many
    // whole blank widths as fit. Table cells: 6 pixels in, then filled to the column's
    // width; header rows come first on every page, each ending its line.
    const int blank = p.TextAusdehnung(QStringLiteral(" ")).width();
    QVERIFY(blank > 0);
    auto b = [&](int px) { return QByteArray(px / blank, ' '); };
    auto w = [&](const char *t) { return p.TextAusdehnung(QString::fromUtf8(t)).width(); };
    const QByteArray kopf = b(6) + "Kopf" + b(300 - 6 - w("Kopf")) + "\r\n";
    const int einsVersatz = 150 - w("1") - 6;
    const QByteArray erwartet = kopf + b(300 - w("rechts")) + "rechts\r\n" + "a       b\r\n" + b(6) + "Ei" +
                                b(150 - 6 - w("Ei")) + b(einsVersatz) + "1" + b(150 - einsVersatz - w("1")) + "\r\n" +
                                "\f\r\n" + kopf + "\xD6l\r\n";
    QVERIFY(b(300 - w("rechts")).size() >= 5);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), erwartet);

    // The pages of the last paged document are still there and still print.
    QCOMPARE(p.SeitenAnzahl(), 1u);
    QVERIFY(p.Drucken());
    QCOMPARE(Seiteninhalt::lies(m_drucker->auftraege.first().seiten.first().bild).textListe(),
             QStringList{QStringLiteral("gedruckt")});
}

void TstTMyPrinterSatz::dateiModusLangesDokument()
{
    QTemporaryDir dir;
    TMyPrinter p;
    p.setFileName(dir.filePath(QStringLiteral("lang.txt")));
    p.setPrintToFile(true);
    p.DokumentStarten();
    for (int i = 0; i < 200; ++i)
        p.ZeileSchreiben(QStringLiteral("Zeile"));
    QCOMPARE(p.PageNumber(), 1u);
    p.DokumentBeenden();
    QFile f(p.FileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(!inhalt.contains('\f'));
    QCOMPARE(inhalt.count("Zeile\r\n"), 200);
}

void TstTMyPrinterSatz::dateiUnbeschreibbar()
{
    TMyPrinter p;
    p.setFileName(QStringLiteral("/proc/kein/ordner/liste.txt"));
    p.setPrintToFile(true);
    QVERIFY_THROWS_EXCEPTION(EPagePrinter, p.DokumentStarten());
    QVERIFY(!p.DokumentOffen());
    // The component is still usable: the name can be changed, a paged document built.
    p.setPrintToFile(false);
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("geht"));
    p.DokumentBeenden();
    QCOMPARE(p.SeitenAnzahl(), 1u);

    // A character that the file's code page cannot hold: an exception, and an existing
    // file keeps its bytes.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("alt.txt"));
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt\r\n");
    }
    p.setFileName(datei);
    p.setPrintToFile(true);
    p.DokumentStarten();
    p.ZeileSchreiben(QStringLiteral("Preis in ₽ \u4E2D"));
    QVERIFY_THROWS_EXCEPTION(EPagePrinter, p.DokumentBeenden());
    QVERIFY(!p.DokumentOffen());
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("alt\r\n"));
}

void TstTMyPrinterSatz::schlechteEingaben()
{
    TMyPrinter p;
    // Margins beyond the paper are clamped; a page without room still takes lines.
    p.setRandTop(100);
    p.setRandBottom(100);
    QCOMPARE(p.TextHoehe(), 0);
    p.setTableFormat(QStringLiteral("<abc|>|^-"));
    p.DokumentStarten();
    for (int i = 0; i < 5; ++i)
        p.TabellenZeileSchreiben(QStringLiteral("a|b|c|d"));
    p.TabellenZeileSchreiben(QString());
    p.ZeileSchreiben(QString());
    p.Schreiben(QString(300, QLatin1Char('x')));
    p.DokumentBeenden();
    QVERIFY(p.SeitenAnzahl() >= 6);
    QVERIFY(p.SeitenAnzahl() < 50);
}

void TstTMyPrinterSatz::riesigeZelle()
{
    TMyPrinter p;
    p.setTableFormat(QStringLiteral("<2|<0,001"));
    p.DokumentStarten();
    QString zelle;
    for (int i = 0; i < 1000; ++i)
        zelle += QStringLiteral("Butter%1 ").arg(i % 10);
    zelle.truncate(10000);
    p.TabellenZeileSchreiben(zelle + QStringLiteral("|Wurst"));
    p.DokumentBeenden();
    // All of it arrives, in whole words, over several pages.
    QString alles;
    int teile = 0;
    for (quint32 n = 1; n <= p.SeitenAnzahl(); ++n)
        for (const Seiteninhalt::Text &t : seite(p, n).texte)
            if (t.pos.x() < 600) {
                alles += t.text;
                ++teile;
            }
    QCOMPARE(alles, zelle);
    QVERIFY(p.SeitenAnzahl() > 3);
    QVERIFY(teile > 300);
}

QTEST_MAIN(TstTMyPrinterSatz)
#include "tst_tmyprinter_satz.moc"
