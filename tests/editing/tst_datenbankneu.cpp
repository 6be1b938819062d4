/*
 * Checks the text a new database file starts with and the rules for its name, without opening a
 * window. Qt Test runs the private slots in the order they are declared and calls a slot once per
 * row of the _data slot that shares its name. In each row the check gets a typed name and a fixed
 * directory listing, and its answer is compared with the message the user would read, where an
 * empty message accepts the name.
 */
#include "catalogue/sicheresschreiben.h"
#include "editing/datenbankneu.h"

#include <QTest>

using namespace Bearbeitung;

class TstDatenbankNeu final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilen();
    void name_data();
    void name();
};

void TstDatenbankNeu::zeilen()
{
    QString ursache;
    const std::optional<QByteArray> bytes = Katalog::zeilenAlsBytes(neueDatenbankZeilen(1, 25), ursache);
    QVERIFY(bytes);
    // The two numbers land in Eingang and Kasse. Lines end in CR LF, and the spacer lines hold one
    // blank instead of being empty.
    QCOMPARE(*bytes, QByteArray("[Einstellungen]\r\n \r\nEingang=1\r\nKasse=25\r\n \r\n"));
    QCOMPARE(datenbankDateiname(QStringLiteral("Getränkemarkt")), QStringLiteral("Getränkemarkt.DAT"));
}

void TstDatenbankNeu::name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung"); // empty: the name can be used

    const QString schraeg = QStringLiteral("Der Name einer Datenbank darf weder „/“ noch „\\“ enthalten!");
    const QString punkt = QStringLiteral("Der Name einer Datenbank darf nicht mit einem Punkt beginnen!");
    QTest::addRow("umlauts") << "Bäckerei Groß" << QString();
    QTest::addRow("blank at the end is kept") << "Markt " << QString();
    QTest::addRow("dot inside") << "Markt 2.0" << QString();
    QTest::addRow("empty") << ""
                           << "Sie haben nichts eingegeben!";
    QTest::addRow("blanks and a tab") << " \t "
                                      << "Sie haben nichts eingegeben!";
    QTest::addRow("slash") << "../Aussen" << schraeg;
    QTest::addRow("backslash") << "a\\b" << schraeg;
    QTest::addRow("dot") << "." << punkt;
    QTest::addRow("dot dot") << ".." << punkt;
    QTest::addRow("hidden file") << ".Markt" << punkt;
    // U+0085 is a control character above the ASCII range, so a check for codes below 32 would let
    // it through.
    QTest::addRow("control character") << QStringLiteral("Markt\u0085")
                                       << "Der Name einer Datenbank darf keine Steuerzeichen enthalten!";
    // The selector lists a file by the ".DAT" at its end, so a name may hold ".dat" itself.
    QTest::addRow(".dat inside") << "Alt.dat" << QString();
    QTest::addRow("sharp s") << "Ringstraße" << QString();
    QTest::addRow("exists with sharp s in another case")
        << "HAUPTSTRAßE"
        << "Die Datenbank /shop/Hauptstraße.DAT ist schon vorhanden! Wählen Sie bitte einen anderen Namen.";
    // Windows-1252 has the euro sign but not U+0141, so the message must name the second special
    // character and not the first.
    QTest::addRow("not in Windows-1252") << QStringLiteral("Markt \u20ac\u0141")
                                         << QStringLiteral("Das Zeichen „\u0141“ kann im Namen einer "
                                                           "Datenbank nicht gespeichert werden "
                                                           "(Windows-1252)!");
    QTest::addRow("exists as .DAT") << "Baumarkt"
                                    << "Die Datenbank /shop/Baumarkt.DAT ist schon vorhanden! Wählen Sie bitte "
                                       "einen anderen Namen.";
    // Both the name and the ending differ in case from the listed file; the message quotes the
    // file as the directory spells it.
    QTest::addRow("exists as .dat in another case")
        << "getränkemarkt"
        << "Die Datenbank /shop/Getränkemarkt.dat ist schon vorhanden! Wählen Sie bitte einen anderen Namen.";
    QTest::addRow("a folder of that name is no database") << "Obst" << QString();
}

void TstDatenbankNeu::name()
{
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    // Obst has no ending here and stands for a folder, which is why that name stays free.
    const QStringList eintraege{QStringLiteral("Baumarkt.DAT"), QStringLiteral("Getränkemarkt.dat"),
                                QStringLiteral("Hauptstraße.DAT"), QStringLiteral("Obst"), QStringLiteral("wagen.jpg")};
    QCOMPARE(datenbankNameFehler(name, eintraege, QStringLiteral("/shop/")), meldung);
}

QTEST_GUILESS_MAIN(TstDatenbankNeu)
#include "tst_datenbankneu.moc"
