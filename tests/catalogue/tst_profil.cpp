/*
 * Checks how profilWert finds the value of a key among the lines of a settings section, and how
 * profilWertAusDatei does the same for a file on disk. Qt Test runs a slot once for each row
 * filled in by the slot of the same name ending in _data, so a new case is usually just a new row.
 * The rows for profilWert are split into lines in memory; those for profilWertAusDatei are first
 * written as bytes into a fresh Testverzeichnis.
 */
#include "catalogue/profil.h"
#include "support/testverzeichnis.h"

#include <QTest>

using namespace Katalog;

class TestProfil final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void werte_data();
    void werte();
    void ausDatei();
    void nurDerKopfZaehlt_data();
    void nurDerKopfZaehlt();
};

void TestProfil::werte_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("wert");

    // The article line contains Kasse=Snack, so the rows asking for Kasse also show that such text
    // is not taken for the setting: the answer stays 25.
    const QString beispiel = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n#[01]  Obst\n"
                                            "[01]    Kasse=Snack  #pr EUR 1,00\n");
    QTest::addRow("entrance") << beispiel << QStringLiteral("Eingang") << QStringLiteral("1");
    QTest::addRow("checkout") << beispiel << QStringLiteral("Kasse") << QStringLiteral("25");
    QTest::addRow("key in any case") << beispiel << QStringLiteral("KASSE") << QStringLiteral("25");
    QTest::addRow("section in any case, value trimmed")
        << QStringLiteral("[einstellungen]\n  Kasse =  7  \n") << QStringLiteral("Kasse") << QStringLiteral("7");
    // A missing key and an empty value look alike here, because QCOMPARE treats a null and an
    // empty QString as equal.
    QTest::addRow("missing key") << beispiel << QStringLiteral("Ausgang") << QString();
    QTest::addRow("empty value") << QStringLiteral("[Einstellungen]\nKasse=\n") << QStringLiteral("Kasse") << QString();
    // An article line starts a section of its own: settings after it are not found.
    QTest::addRow("settings after an article line")
        << QStringLiteral("[01]    Apfel  #pr EUR 1,00\n[Einstellungen]x\nKasse=3\n[05]  Butter\nEingang=4\n")
        << QStringLiteral("Eingang") << QString();
    QTest::addRow("settings section after an article line")
        << QStringLiteral("[01]    Apfel\nKasse=1\n[Einstellungen]\nKasse=3\n") << QStringLiteral("Kasse")
        << QStringLiteral("3");
    QTest::addRow("no section") << QStringLiteral("Kasse=3\n") << QStringLiteral("Kasse") << QString();
    QTest::addRow("first of two") << QStringLiteral("[Einstellungen]\nKasse=3\nKasse=4\n") << QStringLiteral("Kasse")
                                  << QStringLiteral("3");
    QTest::addRow("value with equals sign")
        << QStringLiteral("[Einstellungen]\nKasse=a=b\n") << QStringLiteral("Kasse") << QStringLiteral("a=b");
}

void TestProfil::werte()
{
    QFETCH(QString, datei);
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    QCOMPARE(profilWert(datei.split(u'\n'), u"Einstellungen", schluessel), wert);
}

void TestProfil::ausDatei()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"),
                 cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n")));
    QCOMPARE(profilWertAusDatei(dir.datei(QStringLiteral("Laden.DAT")), u"Einstellungen", u"Kasse"),
             QStringLiteral("25"));
    // A file that does not exist gives an empty value, just like a missing key.
    QCOMPARE(profilWertAusDatei(dir.datei(QStringLiteral("Fehlt.DAT")), u"Einstellungen", u"Kasse"), QString());
}

// Eingang and Kasse come from the lines before the first group: a big catalogue is not read
// to its end for them, and a settings line further down does not count.
void TestProfil::nurDerKopfZaehlt_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("kasse");

    QByteArray viel;
    // 20000 lines of 33 to 37 bytes make 728890 bytes, many times the 64 KiB block the row further
    // down is built around.
    for (int i = 0; i < 20000; ++i)
        viel += "[01]    Artikel " + QByteArray::number(i) + "  #pr EUR 1,00\r\n";
    QTest::addRow("settings before a big catalogue")
        << "[Einstellungen]\r\nKasse=25\r\n#[01]  Obst\r\n" + viel << QStringLiteral("25");
    QTest::addRow("settings after the first group")
        << "#[01]  Obst\r\n[Einstellungen]\r\nKasse=25\r\n" + viel << QString();
    // The group line begins beyond the first block that is read, its "#[" split across two.
    QByteArray weit = "[Einstellungen]\r\nKasse=7\r\n" + QByteArray(64 * 1024 - 29, ' ');
    // The text so far is 17 + 9 + 65507 = 65533 bytes long. The line end takes offsets 65533 and
    // 65534, so "#" is the last byte of the first 64 KiB and "[" the first byte after it. Changing
    // the text before this point means adjusting the 29 as well.
    weit += "\r\n#[01]  Obst\r\n[Einstellungen]\r\nKasse=8\r\n";
    QTest::addRow("group line beyond the first block") << weit << QStringLiteral("7");
    // Neither a group line nor a final line end closes this value, only the end of the file.
    QTest::addRow("no group at all") << QByteArray("[Einstellungen]\nKasse=9") << QStringLiteral("9");
    QTest::addRow("UTF-8") << QStringLiteral("[Einstellungen]\r\nKasse=Süd\r\n#[01]  Obst\r\n").toUtf8()
                           << QStringLiteral("Süd");
}

void TestProfil::nurDerKopfZaehlt()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, kasse);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), datei);
    QCOMPARE(profilWertAusDatei(dir.datei(QStringLiteral("Laden.DAT")), u"Einstellungen", u"Kasse"), kasse);
}

QTEST_GUILESS_MAIN(TestProfil)
#include "tst_profil.moc"
