/*
 * Tests how an article's picture and info text are chosen, read, shortened and turned into bytes.
 * Most tests come in pairs: a _data function fills a table, and the function it is named after
 * runs once for each row and fetches the columns by name. The choice is tested against a set of
 * invented paths, while reading and file search work on real files in a fresh Testverzeichnis. A
 * successful InfoText is compared through richText or klartext, depending on its rtf flag.
 */
#include "texts/infodatei.h"

#include "support/testverzeichnis.h"

#include <QFile>
#include <QSet>
#include <QTest>

class TstInfodatei : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wahl_data();
    void wahl();
    void htmlSeiten_data();
    void htmlSeiten();
    void lesen_data();
    void lesen();
    void unlesbar();
    void anfangLesen_data();
    void anfangLesen();
    void anfangUeberDerGrenzeDesEditors();
    void dateisucheInJederSchreibung();
    void klartextSchreiben_data();
    void klartextSchreiben();
};

// Picture and info file are chosen independently. For the picture the order is .jpg, .bmp, then
// wagen.jpg from the start-up directory; for the info file it is .html, .htm, .rtf, .txt. An empty
// string stands for no match.
void TstInfodatei::wahl_data()
{
    QTest::addColumn<QStringList>("dateien"); // files of the article "Milch 1 5% 1l" in the folder
    QTest::addColumn<bool>("wagen");          // "wagen.jpg" in the start-up directory
    QTest::addColumn<QString>("bild");
    QTest::addColumn<QString>("infodatei");
    QTest::addColumn<bool>("html");

    const QString w = QStringLiteral("/s/wagen.jpg");
    const auto k = [](const char *endung) { return QStringLiteral("/s/Laden/Milch 1 5% 1l") + QLatin1String(endung); };
    // addRow takes a printf format, so a percent sign in a row name would have to be doubled.
    QTest::addRow("nothing: wagen.jpg") << QStringList{} << true << w << QString() << false;
    QTest::addRow("nothing and no wagen.jpg") << QStringList{} << false << QString() << QString() << false;
    QTest::addRow("jpg") << QStringList{".jpg"} << true << k(".jpg") << QString() << false;
    QTest::addRow("bmp is shown too") << QStringList{".bmp"} << true << k(".bmp") << QString() << false;
    QTest::addRow("jpg before bmp") << QStringList{".bmp", ".jpg"} << true << k(".jpg") << QString() << false;
    QTest::addRow("txt") << QStringList{".txt"} << true << w << k(".txt") << false;
    QTest::addRow("rtf over txt") << QStringList{".txt", ".rtf"} << true << w << k(".rtf") << false;
    // Without wagen.jpg the picture stays empty even though an info file is found.
    QTest::addRow("htm over rtf and txt")
        << QStringList{".htm", ".txt", ".rtf"} << false << QString() << k(".htm") << true;
    QTest::addRow("html over htm") << QStringList{".htm", ".html", ".jpg"} << true << k(".jpg") << k(".html") << true;
    QTest::addRow("html over rtf") << QStringList{".rtf", ".html"} << true << w << k(".html") << true;
}

void TstInfodatei::wahl()
{
    QFETCH(QStringList, dateien);
    QFETCH(bool, wagen);
    QFETCH(QString, bild);
    QFETCH(QString, infodatei);
    QFETCH(bool, html);

    // Stands in for the file system: the lookup below returns the path itself if it is in the set
    // and an empty string otherwise.
    QSet<QString> da;
    for (const QString &endung : dateien)
        da.insert(QStringLiteral("/s/Laden/Milch 1 5% 1l") + endung);
    if (wagen)
        da.insert(QStringLiteral("/s/wagen.jpg"));
    const Texte::InfoWahl wahl =
        Texte::infoWaehlen(QStringLiteral("/s/"), QStringLiteral("/s/Laden/"), QStringLiteral("Milch 1 5% 1l"),
                           [&](const QString &pfad) { return da.contains(pfad) ? pfad : QString(); });
    QCOMPARE(wahl.bild, bild);
    QCOMPARE(wahl.infodatei, infodatei);
    QCOMPARE(wahl.html, html);
}

void TstInfodatei::htmlSeiten_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("seite");
    QTest::addColumn<QStringList>("hinweis");

    // The extension picks the notice: .htm gets these four lines, .html the single short one,
    // whatever the case of the letters.
    const QStringList lang{QStringLiteral(" "),
                           QStringLiteral("Es ist eine HTML-Infoseite zu diesem Artikel vorhanden!"),
                           QStringLiteral(" "), QStringLiteral("Zum Starten der Seite hier klicken.")};
    const QStringList kurz{QStringLiteral("HTML-Seite vorhanden")};
    QTest::addRow("htm") << QStringLiteral("/a/Kaffee.htm") << true << lang;
    QTest::addRow("HTM in capitals") << QStringLiteral("/a/Kaffee.HTM") << true << lang;
    QTest::addRow("html") << QStringLiteral("/a/Kaffee.html") << true << kurz;
    QTest::addRow("Html mixed case") << QStringLiteral("/a/Kaffee.Html") << true << kurz;
    QTest::addRow("txt") << QStringLiteral("/a/Kaffee.txt") << false << QStringList{};
    // Just the end of the name counts, so .htm in the middle does not make a page.
    QTest::addRow("htm inside the name") << QStringLiteral("/a/x.htm.txt") << false << QStringList{};
}

void TstInfodatei::htmlSeiten()
{
    QFETCH(QString, pfad);
    QFETCH(bool, seite);
    QFETCH(QStringList, hinweis);
    QCOMPARE(Texte::istHtmlSeite(pfad), seite);
    // For other files the hint is not asked for, and the empty list in their rows is a filler.
    if (seite)
        QCOMPARE(Texte::htmlHinweis(pfad), hinweis);
}

void TstInfodatei::lesen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("alsKlartext");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("text");

    // In Windows-1252 the byte E4 is ä and 80 is €. Each CR LF becomes one '\n', and the line end
    // after the last line is dropped.
    QTest::addRow("plain Windows-1252 with CR LF")
        << QByteArray("K\xe4se \x80\r\nzweite\r\n") << false << false << QStringLiteral("Käse €\nzweite");
    QTest::addRow("rich text in a .txt") << QByteArray("{\\rtf1\\ansi {\\b Fett}\\par normal}") << false << true
                                         << QStringLiteral("Fett\nnormal");
    QTest::addRow("RTF start after other text") << QByteArray("x {\\rtf1 a}") << false << true << QStringLiteral("x a");
    // The RTF start would make this rich text, but alsKlartext = true suppresses the detection.
    QTest::addRow("page source stays as it is")
        << QByteArray("<p>{\\rtf1 a}</p>\r\n") << true << false << QStringLiteral("<p>{\\rtf1 a}</p>");
    QTest::addRow("empty file") << QByteArray() << false << false << QString();
}

void TstInfodatei::lesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, alsKlartext);
    QFETCH(bool, rtf);
    QFETCH(QString, text);

    Testverzeichnis dir;
    // Each row uses the same .txt name, so the content and the alsKlartext flag decide about rich
    // text, not the extension.
    dir.schreibe(QStringLiteral("info.txt"), inhalt);
    const Texte::InfoText info = Texte::infoTextLesen(dir.datei(QStringLiteral("info.txt")), alsKlartext);
    QVERIFY(info.ok);
    QCOMPARE(info.rtf, rtf);
    QCOMPARE(rtf ? info.richText.klartext() : info.klartext, text);
}

void TstInfodatei::unlesbar()
{
    Testverzeichnis dir;
    Texte::InfoText fehlt = Texte::infoTextLesen(dir.datei(QStringLiteral("fehlt.txt")));
    QVERIFY(!fehlt.ok);
    QVERIFY(!fehlt.ursache.isEmpty());

    // A text beyond the limit is refused before it is read.
    QFile gross(dir.datei(QStringLiteral("gross.txt")));
    QVERIFY(gross.open(QIODevice::WriteOnly));
    // resize makes the file one byte larger than the limit without the test having to build that
    // much content.
    QVERIFY(gross.resize(Texte::MaxInfoTextBytes + 1));
    gross.close();
    const Texte::InfoText zuGross = Texte::infoTextLesen(gross.fileName());
    QVERIFY(!zuGross.ok);
    QVERIFY2(zuGross.ursache.contains(QStringLiteral("zu groß")), qPrintable(zuGross.ursache));
}

void TstInfodatei::anfangLesen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<qint64>("grenze");
    QTest::addColumn<bool>("gekuerzt");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("text");

    // Nine letters plus CR LF make 11 bytes, so the 20 lines have 220 bytes and five lines end at
    // byte 55.
    const QByteArray zeilen = QByteArray("abcdefghi\r\n").repeated(20); // 11 bytes a line
    const QString fuenfZeilen = QStringLiteral("abcdefghi\n").repeated(5);
    QTest::addRow("short text whole") << QByteArray("Kurz\r\nText") << qint64(64) << false << false
                                      << QStringLiteral("Kurz\nText");
    // The limit is inclusive: 55 bytes at limit 55 are not shortened. The last line end is dropped
    // as in a full read, hence chopped(1).
    QTest::addRow("exactly the limit is whole")
        << zeilen.left(55) << qint64(55) << false << false << fuenfZeilen.chopped(1);
    // 60 bytes are five lines (55) and the five letters "abcde" of the sixth.
    QTest::addRow("long plain text: its beginning")
        << zeilen << qint64(60) << true << false << fuenfZeilen + QStringLiteral("abcde");
    // 54 bytes end right after the CR of the fifth line. That lone CR must not show up in the
    // text.
    QTest::addRow("cut between CR and LF") << zeilen << qint64(54) << true << false << fuenfZeilen.chopped(1);
    // The header has 7 bytes and each "Wort\par " has 9, so 7 + 27 + 4 = 38 bytes stop after the
    // fourth "Wort". The closing brace is cut off, and the beginning must still be read as rich
    // text.
    QTest::addRow("long rich text: its first paragraphs")
        << "{\\rtf1 " + QByteArray("Wort\\par ").repeated(20) + '}' << qint64(7 + 9 * 3 + 4) << true << true
        << QStringLiteral("Wort\nWort\nWort\nWort");
    // The whole file decides, as it does for the editor: a text whose RTF start lies beyond
    // the limit is rich text, and its line ends are no paragraphs.
    QTest::addRow("RTF start beyond the limit") << zeilen + "{\\rtf1 x}" << qint64(60) << true << true
                                                << QStringLiteral("abcdefghi").repeated(5) + QStringLiteral("abcde");
}

void TstInfodatei::anfangLesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(qint64, grenze);
    QFETCH(bool, gekuerzt);
    QFETCH(bool, rtf);
    QFETCH(QString, text);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("info.txt"), inhalt);
    const Texte::InfoText info = Texte::infoTextAnfangLesen(dir.datei(QStringLiteral("info.txt")), grenze);
    QVERIFY2(info.ok, qPrintable(info.ursache));
    QCOMPARE(info.gekuerzt, gekuerzt);
    // The size is that of the whole file, even when the text was shortened.
    QCOMPARE(info.dateiGroesse, qint64(inhalt.size()));
    QCOMPARE(info.rtf, rtf);
    QCOMPARE(rtf ? info.richText.klartext() : info.klartext, text);
}

// The editor refuses a text beyond its limit; the panel still shows its beginning, and a
// missing file gives its cause as before.
void TstInfodatei::anfangUeberDerGrenzeDesEditors()
{
    Testverzeichnis dir;
    QFile gross(dir.datei(QStringLiteral("gross.txt")));
    QVERIFY(gross.open(QIODevice::WriteOnly));
    QVERIFY(gross.write("Anfang\r\n") > 0);
    // Growing the file after the write keeps "Anfang" at its start and fills the rest with zero
    // bytes. The length check below counts each of these as one character.
    QVERIFY(gross.resize(Texte::MaxInfoTextBytes + 1));
    gross.close();
    // Called without a limit; the length check ties this case to InfoAnzeigeGrenze.
    const Texte::InfoText info = Texte::infoTextAnfangLesen(gross.fileName());
    QVERIFY2(info.ok, qPrintable(info.ursache));
    QVERIFY(info.gekuerzt);
    QCOMPARE(info.dateiGroesse, Texte::MaxInfoTextBytes + 1);
    QVERIFY(info.klartext.startsWith(QStringLiteral("Anfang\n")));
    QCOMPARE(info.klartext.size(), Texte::InfoAnzeigeGrenze - 1); // the CR LF became one '\n'

    const Texte::InfoText fehlt = Texte::infoTextAnfangLesen(dir.datei(QStringLiteral("fehlt.txt")));
    QVERIFY(!fehlt.ok);
    QCOMPARE(fehlt.ursache, QStringLiteral("Die Datei ist nicht vorhanden"));
}

void TstInfodatei::dateisucheInJederSchreibung()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Milch.JPG"), "x");
    dir.schreibe(QStringLiteral("Milch.txt"), "x");
    // Returns the path as it is spelled on disk, or an empty string if nothing matches, which is
    // also what infoWaehlen expects from its lookup. The cases go from an exact match to a
    // different extension, a different name and extension, a missing file and a missing folder.
    Texte::Dateisuche finden;
    const QString ordner = dir.pfad();
    QCOMPARE(finden(ordner + QStringLiteral("Milch.txt")), ordner + QStringLiteral("Milch.txt"));
    QCOMPARE(finden(ordner + QStringLiteral("Milch.jpg")), ordner + QStringLiteral("Milch.JPG"));
    QCOMPARE(finden(ordner + QStringLiteral("milch.TXT")), ordner + QStringLiteral("Milch.txt"));
    QCOMPARE(finden(ordner + QStringLiteral("Milch.rtf")), QString());
    QCOMPARE(finden(ordner + QStringLiteral("fehlt/Milch.jpg")), QString());
}

void TstInfodatei::klartextSchreiben_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");

    // Each line gets a CR LF, including the last one, which has no '\n' in the text.
    QTest::addRow("lines end in CR LF") << QStringLiteral("Käse\n€") << QByteArray("K\xe4se\r\n\x80\r\n") << true;
    // The exception to that rule: empty text gives no bytes at all, not a lone CR LF.
    QTest::addRow("empty text, empty file") << QString() << QByteArray() << true;
    // "a\n" counts as two lines, the second one empty, so two CR LF are written. Reading drops one
    // final line end, so the empty line survives.
    QTest::addRow("empty last line kept") << QStringLiteral("a\n") << QByteArray("a\r\n\r\n") << true;
    // Omega has no Windows-1252 byte, so the whole text is refused instead of being written with a
    // substitute. The bytes column is not compared in this row.
    QTest::addRow("character beyond Windows-1252") << QStringLiteral("Ω-Fettsäuren") << QByteArray() << false;
}

void TstInfodatei::klartextSchreiben()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QString ursache;
    const std::optional<QByteArray> ergebnis = Texte::klartextBytes(text, ursache);
    QCOMPARE(ergebnis.has_value(), ok);
    if (ok)
        QCOMPARE(*ergebnis, bytes);
    else
        QVERIFY2(ursache.contains(QStringLiteral("Ω")), qPrintable(ursache));
}

// Runs with a QCoreApplication and no GUI, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TstInfodatei)
#include "tst_infodatei.moc"
