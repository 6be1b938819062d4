/*
 * Checks how text files are read, split into lines and turned from Windows-1252 bytes into Unicode
 * and back. The codec tests work in memory, while the file tests write their input into a test
 * folder and read it through leseTextdatei. That function reports success in ok and otherwise
 * gives a German sentence in ursache and no lines. The thread through the tests is that no byte
 * may get lost or change its meaning between reading and writing.
 */
#include "catalogue/cp1252.h"
#include "catalogue/textdatei.h"
#include "support/testverzeichnis.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Katalog;

// The file tests each create their own Testverzeichnis, so no test depends on files of another or
// on the order of the slots.
class TestTextdatei final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alleBytesUeberlebenDenRundweg();
    void windowsZeichen_data();
    void windowsZeichen();
    void unkodierbaresWirdAbgelehnt_data();
    void unkodierbaresWirdAbgelehnt();
    void zeilenenden_data();
    void zeilenenden();
    void fehlendeDateiNenntUrsache_data();
    void fehlendeDateiNenntUrsache();
    void grosseUndKaputteDateien();
    void verbindenUndZerlegen();
    void schneide255();
};

void TestTextdatei::alleBytesUeberlebenDenRundweg()
{
    QByteArray alle;
    // The counter is an int because a char cannot reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        alle.append(char(b));
    const QString text = decodeCp1252(alle);
    QCOMPARE(text.size(), 256);
    // encodeCp1252 returns an optional. Comparing with a filled optional makes a refused text fail
    // here, without reading an empty value.
    QCOMPARE(encodeCp1252(text), std::optional<QByteArray>(alle));
}

// Each row is checked in both directions, so a pair in this table has to be reversible.
void TestTextdatei::windowsZeichen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("euro") << QByteArray("\x80") << QStringLiteral("€");
    QTest::addRow("umlauts and sharp s") << QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC\xDF") << QStringLiteral("äöüÄÖÜß");
    QTest::addRow("quotes and dash") << QByteArray("\x84\x93\x96") << QStringLiteral("„“–");
    QTest::addRow("oe and z caron") << QByteArray("\x9C\x8E\x9F") << QStringLiteral("œŽŸ");
    // Windows-1252 assigns no character to these five bytes. They map to the control characters
    // with the same number, which lets a file that contains them survive reading and writing.
    QTest::addRow("unassigned byte") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                     << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
}

void TestTextdatei::windowsZeichen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeCp1252(bytes), text);
    QCOMPARE(encodeCp1252(text), std::optional<QByteArray>(bytes));
}

void TestTextdatei::unkodierbaresWirdAbgelehnt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("zeichen");

    QTest::addRow("cyrillic") << QStringLiteral("Brot Ж") << QChar(0x0416);
    // Byte 0x80 already stands for the euro sign. Were U+0080 written as that byte, it would come
    // back as "€", so it is refused, unlike U+0081, which has a byte of its own.
    QTest::addRow("C1 control that has a glyph byte") << QStringLiteral("a\u0080") << QChar(0x0080);
    // The emoji takes two UTF-16 units. The one reported is the first of them, 0xD83C, not the
    // whole character.
    QTest::addRow("emoji") << QStringLiteral("Eis 🍦") << QChar(0xD83C);
    // "ź" cannot be encoded either, but the first offender is the one named.
    QTest::addRow("polish l") << QStringLiteral("Łódź") << QChar(0x0141);
}

void TestTextdatei::unkodierbaresWirdAbgelehnt()
{
    QFETCH(QString, text);
    QFETCH(QChar, zeichen);
    QVERIFY(!encodeCp1252(text).has_value());
    QCOMPARE(firstUnencodable(text), std::optional<QChar>(zeichen));
    // The counter-check: umlaut and euro sign are outside ASCII but have a byte, so nothing is
    // reported.
    QVERIFY(!firstUnencodable(u"Äpfel € 1,99").has_value());
}

void TestTextdatei::zeilenenden_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("zeilen");

    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::addRow("lone LF") << QByteArray("a\nb\nc\n") << abc;
    QTest::addRow("lone CR") << QByteArray("a\rb\rc\r") << abc;
    // The last line counts although no line end follows it.
    QTest::addRow("mixed, no final end") << QByteArray("a\rb\nc") << abc;
    // CR LF is one end in this order only. Reversed, LF ends "a" and CR ends an empty line.
    QTest::addRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // Four line ends give four lines; the last end does not open a fifth, empty one.
    QTest::addRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
    QTest::addRow("empty file") << QByteArray() << QStringList();
    // The length 6 has to be given, because the constructor would otherwise stop at the first NUL.
    // The result is "a\0b" and a second line holding a single NUL.
    QTest::addRow("NUL bytes") << QByteArray("a\0b\r\n\0", 6)
                               << QStringList{QStringLiteral("a") + QChar(0) + u'b', QString(QChar(0))};
    QTest::addRow("umlauts") << QByteArray("\xC4pfel\r\nMa\xDF") << QStringList{"Äpfel", "Maß"};
}

void TestTextdatei::zeilenenden()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, zeilen);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("x.dat"), inhalt);
    const LeseErgebnis gelesen = leseTextdatei(dir.datei(QStringLiteral("x.dat")));
    QVERIFY(gelesen.ok);
    QVERIFY(gelesen.ursache.isEmpty());
    QCOMPARE(gelesen.zeilen, zeilen);
    // The same bytes decoded and split in memory must give the same lines as the way through the
    // file.
    QCOMPARE(zerlegeZeilen(decodeCp1252(inhalt)), zeilen);
}

void TestTextdatei::fehlendeDateiNenntUrsache_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ursache");

    QTest::addRow("missing file") << QStringLiteral("fehlt.dat") << QStringLiteral("Die Datei ist nicht vorhanden");
    QTest::addRow("a folder") << QStringLiteral("ordner")
                              << QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei");
    QTest::addRow("named pipe") << QStringLiteral("rohr")
                                << QStringLiteral("Der Name bezeichnet eine benannte Pipe (FIFO), keine Datei");
    // A missing folder on the way gets the same sentence as a missing file.
    QTest::addRow("missing folder") << QStringLiteral("nix/a.dat") << QStringLiteral("Die Datei ist nicht vorhanden");
}

void TestTextdatei::fehlendeDateiNenntUrsache()
{
    QFETCH(QString, name);
    QFETCH(QString, ursache);
    Testverzeichnis dir;
    // Folder and pipe are made for each row, so a row differs from the others just in the name it
    // asks for.
    QVERIFY(QDir().mkdir(dir.datei(QStringLiteral("ordner"))));
    // Opening a pipe for reading normally waits until somebody writes to it. A reader that did not
    // look at the file type first would hang here instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.datei(QStringLiteral("rohr"))).constData(), 0600), 0);
    const LeseErgebnis gelesen = leseTextdatei(dir.datei(name));
    QVERIFY(!gelesen.ok);
    QVERIFY(gelesen.zeilen.isEmpty());
    QCOMPARE(gelesen.ursache, ursache);
}

void TestTextdatei::grosseUndKaputteDateien()
{
    Testverzeichnis dir;
    // One line of 100,000 characters comes back whole.
    QByteArray lang(100000, 'x');
    // A marked character in the middle shows that nothing was dropped or shifted before it, which
    // the length alone would not prove.
    lang[50000] = '\xE4';
    dir.schreibe(QStringLiteral("lang.dat"), lang + "\r\nende\r\n");
    LeseErgebnis gelesen = leseTextdatei(dir.datei(QStringLiteral("lang.dat")));
    QVERIFY(gelesen.ok);
    QCOMPARE(gelesen.zeilen.size(), 2);
    QCOMPARE(gelesen.zeilen[0].size(), 100000);
    QCOMPARE(gelesen.zeilen[0][50000], QChar(0xE4));
    QCOMPARE(gelesen.zeilen[1], QStringLiteral("ende"));

    // 100,000 lines.
    QByteArray viele;
    // Numbering starts at 0, so the last of the 100,000 lines carries 99999.
    for (int i = 0; i < 100000; ++i)
        viele += "[01]    Artikel " + QByteArray::number(i) + "  #pr EUR 1,00\r\n";
    dir.schreibe(QStringLiteral("viele.dat"), viele);
    gelesen = leseTextdatei(dir.datei(QStringLiteral("viele.dat")));
    QVERIFY(gelesen.ok);
    QCOMPARE(gelesen.zeilen.size(), 100000);
    QCOMPARE(gelesen.zeilen.last(), QStringLiteral("[01]    Artikel 99999  #pr EUR 1,00"));

    // Binary garbage decodes byte for byte: nothing is lost when the file is written back.
    QByteArray muell;
    // 7919 is odd, so the low byte runs through all 256 values in each 256 steps, NUL and both
    // line end characters included. The product stays near 554 million at most, within an int.
    for (int i = 0; i < 70000; ++i)
        muell.append(char((i * 7919) & 0xFF));
    dir.schreibe(QStringLiteral("muell.dat"), muell);
    gelesen = leseTextdatei(dir.datei(QStringLiteral("muell.dat")));
    QVERIFY(gelesen.ok);
    qsizetype zeichen = 0;
    for (const QString &z : gelesen.zeilen)
        zeichen += z.size();
    QCOMPARE(zeichen, muell.size() - muell.count('\r') - muell.count('\n') + muell.count("\r\n"));
}

void TestTextdatei::verbindenUndZerlegen()
{
    const QStringList zeilen{QStringLiteral("[Einstellungen]"), QString(), QStringLiteral("Kasse=3")};
    // Each line gets its CR LF, the last one too. That is why splitting gives back three lines,
    // with the empty one in the middle.
    QCOMPARE(verbindeZeilen(zeilen), QStringLiteral("[Einstellungen]\r\n\r\nKasse=3\r\n"));
    QCOMPARE(zerlegeZeilen(verbindeZeilen(zeilen)), zeilen);
    // No lines give no text, not a single line end.
    QCOMPARE(verbindeZeilen({}), QString());
}

void TestTextdatei::schneide255()
{
    // 300 characters become 255; the next check shows that a shorter text is neither cut nor
    // padded.
    QCOMPARE(Katalog::schneide255(QString(300, u'a')), QString(255, u'a'));
    QCOMPARE(Katalog::schneide255(QStringLiteral("kurz")), QStringLiteral("kurz"));
}

QTEST_GUILESS_MAIN(TestTextdatei)
#include "tst_textdatei.moc"
