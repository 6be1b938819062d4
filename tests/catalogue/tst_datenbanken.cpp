/*
 * Tests how database names are derived from file names and how a folder's databases are listed.
 * The table for name() covers the ending in its spellings and positions, with an empty name
 * standing for "not a database"; ordner() then applies the same rule to a real folder and also
 * checks order, merging of equal names and the path kept for each entry.
 */
#include "catalogue/datenbanken.h"
#include "support/testverzeichnis.h"

#include <QDir>
#include <QTest>

using namespace Katalog;

class TstDatenbanken final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void name_data();
    void name();
    void ordner();
};

void TstDatenbanken::name_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name"); // empty: no database

    QTest::addRow("upper case") << "Markt.DAT"
                                << "Markt";
    QTest::addRow("lower case") << "apotheke.dat"
                                << "apotheke";
    QTest::addRow("mixed case") << "Bäcker.Dat"
                                << "Bäcker";
    // Upper-casing "ß" gives "SS": a position found there is one too far in the name.
    QTest::addRow("sharp s") << "Hauptstraße.DAT"
                             << "Hauptstraße";
    QTest::addRow("sharp s in a long name") << "Großmarkt Müller & Söhne – Filiale Fürstenfeldbruck Süd.DAT"
                                            << "Großmarkt Müller & Söhne – Filiale Fürstenfeldbruck Süd";
    QTest::addRow(".dat inside stays in the name") << "Alt.dat Markt.DAT"
                                                   << "Alt.dat Markt";
    // One ending is removed, not all of them: "A.DAT.DAT" keeps its first ".DAT" as part of the
    // name.
    QTest::addRow("twice at the end") << "A.DAT.DAT"
                                      << "A.DAT";
    QTest::addRow(".DAT inside only") << "Alt.DAT.bak" << QString();
    QTest::addRow("picture") << "wagen.jpg" << QString();
    QTest::addRow("nothing before it") << ".DAT" << QString();
    QTest::addRow("hidden or temporary") << ".Markt.DAT" << QString();
    QTest::addRow("no dot") << "MarktDAT" << QString();
}

void TstDatenbanken::name()
{
    QFETCH(QString, datei);
    QFETCH(QString, name);
    // QString compares null and empty as equal, so either one passes for the rows without a name.
    QCOMPARE(datenbankName(datei), name);
}

// The listing of a folder: in collation order, one entry per name.
void TstDatenbanken::ordner()
{
    Testverzeichnis dir;
    for (const char *datei : {"Zoo.DAT", "wagen.jpg", "apotheke.dat", "Hauptstraße.DAT", "Bäcker.Dat", "Doppelt.dat",
                              "Doppelt.DAT", ".Zoo.DAT.a1b2c3"})
        dir.schreibe(QString::fromUtf8(datei), "[Einstellungen]\r\n");
    // A folder counts as a database too if its name has the ending: "Ordner.DAT" is listed, the
    // plain folder "Zoo" adds nothing.
    QVERIFY(QDir(dir.pfad()).mkdir(QStringLiteral("Ordner.DAT")));
    QVERIFY(QDir(dir.pfad()).mkdir(QStringLiteral("Zoo")));

    const QList<Datenbank> liste = datenbanken(dir.pfad());
    QStringList namen;
    for (const Datenbank &d : liste)
        namen << d.name;
    QCOMPARE(namen, (QStringList{QStringLiteral("apotheke"), QStringLiteral("Bäcker"), QStringLiteral("Doppelt"),
                                 QStringLiteral("Hauptstraße"), QStringLiteral("Ordner"), QStringLiteral("Zoo")}));
    QCOMPARE(datenbankNamen(dir.pfad()), namen);
    // "Doppelt.dat" and "Doppelt.DAT" share one name and give one entry, which points to the file
    // in upper case. The fixed indexes hold because the names were compared just before.
    QCOMPARE(liste[2].pfad, dir.datei(QStringLiteral("Doppelt.DAT")));
    QCOMPARE(liste[3].pfad, dir.datei(QStringLiteral("Hauptstraße.DAT")));
    QCOMPARE(liste[4].pfad, dir.datei(QStringLiteral("Ordner.DAT")));
}

QTEST_GUILESS_MAIN(TstDatenbanken)
#include "tst_datenbanken.moc"
