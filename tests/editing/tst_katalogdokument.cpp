#include "catalogue/cp1252.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"
#include "editing/artikel.h"
#include "editing/katalogdokument.h"
#include "support/testverzeichnis.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Bearbeitung;

// The nine editing commands, each run on the fixture by ausfuehren().
enum class Befehl {
    NeuerArtikel,
    ArtikelAendern,
    ArtikelLoeschen,
    Ausschneiden,
    Einfuegen,
    GruppeNeu,
    GruppeAendern,
    GruppeLoeschen,
    Sortieren,
};
Q_DECLARE_METATYPE(Befehl)

namespace {

const QDate heute(2026, 12, 14);

// Two groups hold an article of the same text at different prices; one article has a bare
// second line without a price, as a hand-edited file may.
QByteArray basis()
{
    return cp1252Zeilen(QStringLiteral("[Einstellungen]\n"
                                       " \n"
                                       "Eingang=1\n"
                                       "Kasse=25\n"
                                       " \n"
                                       "#[05]  Obst\n"
                                       "[05]    Birnen  #pr EUR         2,10 #Datum:01.02.2025\n"
                                       "[05]    Birnen\n"
                                       "[05]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025\n"
                                       "#[05]  Obstsalat\n"
                                       "[05]    Äpfel  #pr EUR         2,49 #Datum:03.04.2025\n"
                                       "#[11]  Konserven\n"
                                       "[11]    Bohnen  #pr EUR         0,89 #Datum:01.02.2025\n"));
}

struct Datenbank
{
    Testverzeichnis dir;
    QString pfad = dir.datei(QStringLiteral("Laden.DAT"));

    Datenbank() { dir.schreibe(QStringLiteral("Laden.DAT"), basis()); }
    QByteArray inhalt() const { return dir.lies(QStringLiteral("Laden.DAT")); }
    QString text() const { return QString::fromLatin1(inhalt()); }
    // Another program writes the file (a text editor, a second window of this program).
    void vonAussen(const QByteArray &neu) const { dir.schreibe(QStringLiteral("Laden.DAT"), neu); }
};

void oeffne(KatalogDokument &dok, const QString &pfad)
{
    QString ursache;
    QVERIFY2(dok.oeffnen(pfad, ursache), qPrintable(ursache));
}

// The group whose entry contains the name, chosen in the document; its index.
int waehleGruppe(KatalogDokument &dok, const QString &name)
{
    for (int i = 0; i < dok.gruppenEintraege().size(); ++i) {
        if (gruppenText(dok.gruppenEintraege().at(i)).endsWith(QStringLiteral("  ") + name)) {
            dok.gruppeWaehlen(i);
            return i;
        }
    }
    qFatal("no group %s", qPrintable(name));
}

// The row of the chosen group's article whose line contains the text.
int zeileMit(const KatalogDokument &dok, const QString &text)
{
    for (int i = 0; i < dok.artikelAnzahl(); ++i) {
        if (dok.artikelZeile(i).contains(text))
            return i;
    }
    return -1;
}

// What the document shows is what loading its file afresh shows: the file's bytes, the
// groups, the search index and the chosen group's rows.
void wieFrischGeladen(const KatalogDokument &dok)
{
    QFile datei(dok.pfad());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(dok.bytes(), datei.readAll());
    KatalogDokument frisch;
    oeffne(frisch, dok.pfad());
    QCOMPARE(dok.gruppenEintraege(), frisch.gruppenEintraege());
    QCOMPARE(dok.suchListe(), frisch.suchListe());
    frisch.gruppeWaehlen(dok.gruppe());
    QCOMPARE(dok.artikelAnzahl(), frisch.artikelAnzahl());
    for (int i = 0; i < dok.artikelAnzahl(); ++i)
        QCOMPARE(dok.artikelZeile(i), frisch.artikelZeile(i));
}

Befehlsergebnis ausfuehren(KatalogDokument &dok, Befehl befehl)
{
    waehleGruppe(dok, QStringLiteral("Obst"));
    const int birnen = zeileMit(dok, QStringLiteral("Birnen"));
    const QString zeile = dok.artikelZeile(birnen);
    switch (befehl) {
    case Befehl::NeuerArtikel:
        return dok.neuerArtikel(dok.gruppenEintrag(), QStringLiteral("[05] Kiwi"), QStringLiteral("0,50"), heute,
                                false);
    case Befehl::ArtikelAendern:
        return dok.artikelAendern(birnen, zeile, QStringLiteral("[05]    Birnen"), QStringLiteral("2,20"), heute,
                                  false);
    case Befehl::ArtikelLoeschen:
        return dok.artikelLoeschen(birnen, zeile);
    case Befehl::Ausschneiden:
        return dok.artikelAusschneiden(birnen, zeile);
    case Befehl::Einfuegen:
        return dok.artikelEinfuegen(
            dok.gruppenEintrag(), ausschnitt(QStringLiteral("[11]    Bohnen  #pr EUR         0,89 #Datum:01.02.2025")));
    case Befehl::GruppeNeu:
        return dok.gruppeNeu(QStringLiteral("7"), QStringLiteral("Brot"));
    case Befehl::GruppeAendern:
        return dok.gruppeAendern(dok.gruppenEintrag(), QStringLiteral("[06]  Obst"));
    case Befehl::GruppeLoeschen:
        return dok.gruppeLoeschen(dok.gruppenEintrag(), QStringLiteral("ja"));
    case Befehl::Sortieren:
        return dok.sortieren();
    }
    return {};
}

} // namespace

class TestKatalogDokument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rueckgaengigUndWiederholen_data();
    void rueckgaengigUndWiederholen();
    void rueckgaengigNachAenderungVonAussen_data();
    void rueckgaengigNachAenderungVonAussen();
    void zweiDokumenteAufEinerDatei();
    void veralteterPreisWirdNichtZurueckgeschrieben();
    void gruppeLoeschenNimmtNeuenArtikelNichtMit();
    void ausschneidenNimmtDieGewaehlteZeile();
    void aendernGibtNackterZeileKeinenPreis();
    void zuLangeZeileWirdAbgelehnt_data();
    void zuLangeZeileWirdAbgelehnt();
    void sortiertUndSchreibtEinmal();
    void aenderungVonAussenWirdImLeerlaufGeladen();
    void artikelWerdenErstBeimAnzeigenGelesen();
    void dateiDieDurchEineAenderungUtf8Wird();
    void utf8JenseitsVonWindows1252_data();
    void utf8JenseitsVonWindows1252();
    void artikelBefehleWieAufDerGanzenDatei_data();
    void artikelBefehleWieAufDerGanzenDatei();
};

void TestKatalogDokument::rueckgaengigUndWiederholen_data()
{
    QTest::addColumn<Befehl>("befehl");
    // A text that the file holds before the command and not after, or the other way round.
    QTest::addColumn<QString>("kennzeichen");
    QTest::addRow("new article") << Befehl::NeuerArtikel << QStringLiteral("[05]    Kiwi  #pr EUR         0,50");
    QTest::addRow("change article") << Befehl::ArtikelAendern << QStringLiteral("2,20 #Datum:14.12.2026");
    QTest::addRow("delete article") << Befehl::ArtikelLoeschen << QStringLiteral("Birnen  #pr");
    QTest::addRow("cut article") << Befehl::Ausschneiden << QStringLiteral("Birnen  #pr");
    QTest::addRow("paste article") << Befehl::Einfuegen << QStringLiteral("#[05]  Obst\r\n[05]    Bohnen");
    QTest::addRow("new group") << Befehl::GruppeNeu << QStringLiteral("#[07]  Brot");
    QTest::addRow("change group") << Befehl::GruppeAendern << QStringLiteral("#[06]  Obst");
    QTest::addRow("delete group") << Befehl::GruppeLoeschen << QStringLiteral("#[05]  Obst\r\n");
    QTest::addRow("sort") << Befehl::Sortieren << QStringLiteral("#[05]  Obst\r\n[05]    Äpfel");
}

void TestKatalogDokument::rueckgaengigUndWiederholen()
{
    QFETCH(Befehl, befehl);
    QFETCH(QString, kennzeichen);
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    const QByteArray vorher = db.inhalt();

    const Befehlsergebnis r = ausfuehren(dok, befehl);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QVERIFY(r.schritt);
    const QByteArray nachher = db.inhalt();
    const QByteArray k = Katalog::encodeCp1252(kennzeichen).value();
    QVERIFY(vorher.contains(k) != nachher.contains(k));
    QCOMPARE(r.schritt->vorher, vorher);
    QCOMPARE(r.schritt->nachher, nachher);
    QCOMPARE(dok.bytes(), nachher);

    // After each step the groups, the index and the rows are those of the bytes written, whether the
    // step touched a group line or only articles.
    QVERIFY(dok.zustandSchreiben(QStringLiteral("Rückgängig"), r.schritt->vorher, r.schritt->nachher).ok);
    QCOMPARE(db.inhalt(), vorher);
    QCOMPARE(dok.bytes(), vorher);
    wieFrischGeladen(dok);
    QVERIFY(dok.zustandSchreiben(QStringLiteral("Wiederholen"), r.schritt->nachher, r.schritt->vorher).ok);
    QCOMPARE(db.inhalt(), nachher);
    wieFrischGeladen(dok);
}

void TestKatalogDokument::rueckgaengigNachAenderungVonAussen_data()
{
    rueckgaengigUndWiederholen_data();
}

void TestKatalogDokument::rueckgaengigNachAenderungVonAussen()
{
    QFETCH(Befehl, befehl);
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    const Befehlsergebnis r = ausfuehren(dok, befehl);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QVERIFY(r.schritt);

    const QByteArray fremd = db.inhalt() + cp1252Zeilen(QStringLiteral("[11]    Mais  #pr EUR         1,29\n"));
    db.vonAussen(fremd);
    const Befehlsergebnis zurueck =
        dok.zustandSchreiben(QStringLiteral("Rückgängig: ") + r.schritt->name, r.schritt->vorher, r.schritt->nachher);
    QVERIFY(!zurueck.ok);
    QVERIFY(zurueck.veraltet);
    QVERIFY(zurueck.meldung.contains(db.pfad));
    QVERIFY(zurueck.meldung.contains(QStringLiteral("nicht ausgeführt")));
    QCOMPARE(db.inhalt(), fremd);
    // Reloaded: a second attempt is refused too, since the file is not the one the step left.
    QCOMPARE(dok.bytes(), fremd);
    QVERIFY(!dok.zustandSchreiben(QStringLiteral("Rückgängig"), r.schritt->vorher, r.schritt->nachher).ok);
    QCOMPARE(db.inhalt(), fremd);
}

void TestKatalogDokument::zweiDokumenteAufEinerDatei()
{
    Datenbank db;
    KatalogDokument a;
    KatalogDokument b;
    oeffne(a, db.pfad);
    oeffne(b, db.pfad);

    waehleGruppe(a, QStringLiteral("Obst"));
    const int birnen = zeileMit(a, QStringLiteral("Birnen"));
    QVERIFY(a.artikelAendern(birnen, a.artikelZeile(birnen), QStringLiteral("[05]    Birnen"), QStringLiteral("3,33"),
                             heute, false)
                .ok);

    waehleGruppe(b, QStringLiteral("Konserven"));
    const auto bohnenAendern = [&] {
        const int bohnen = zeileMit(b, QStringLiteral("Bohnen"));
        return b.artikelAendern(bohnen, b.artikelZeile(bohnen), QStringLiteral("[11]    Bohnen"),
                                QStringLiteral("0,99"), heute, false);
    };
    const QByteArray nachA = db.inhalt();
    const Befehlsergebnis erst = bohnenAendern();
    QVERIFY(!erst.ok);
    QVERIFY(erst.veraltet);
    QCOMPARE(db.inhalt(), nachA);
    QCOMPARE(b.bytes(), nachA);

    QVERIFY(bohnenAendern().ok);
    QVERIFY(db.text().contains(QStringLiteral("3,33 #Datum:14.12.2026")));
    QVERIFY(db.text().contains(QStringLiteral("0,99 #Datum:14.12.2026")));
}

void TestKatalogDokument::veralteterPreisWirdNichtZurueckgeschrieben()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Konserven"));
    const int bohnen = zeileMit(dok, QStringLiteral("Bohnen"));
    const QString gezeigt = dok.artikelZeile(bohnen);
    const QString alterPreis = getrimmt(dok.preisEintrag(bohnen));

    // Meanwhile another program changes the price; the dialog still offers the old one.
    QByteArray fremd = db.inhalt();
    fremd.replace("0,89", "4,44");
    db.vonAussen(fremd);
    const Befehlsergebnis r =
        dok.artikelAendern(bohnen, gezeigt, QStringLiteral("[11]    Weiße Bohnen"), alterPreis, heute, false);
    QVERIFY(!r.ok);
    QVERIFY(r.meldung.contains(db.pfad));
    QCOMPARE(db.inhalt(), fremd);
    QCOMPARE(dok.preisEintrag(zeileMit(dok, QStringLiteral("Bohnen"))).trimmed(), QStringLiteral("4,44"));
}

void TestKatalogDokument::gruppeLoeschenNimmtNeuenArtikelNichtMit()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Konserven"));
    const QByteArray fremd = db.inhalt() + cp1252Zeilen(QStringLiteral("[11]    Mais  #pr EUR         1,29\n"));
    db.vonAussen(fremd);
    const Befehlsergebnis r = dok.gruppeLoeschen(dok.gruppenEintrag(), QStringLiteral("ja"));
    QVERIFY(!r.ok);
    QVERIFY(r.veraltet);
    QCOMPARE(db.inhalt(), fremd);
    // After the reload the user sees the new article and may delete the group knowingly.
    QVERIFY(zeileMit(dok, QStringLiteral("Mais")) >= 0);
}

void TestKatalogDokument::ausschneidenNimmtDieGewaehlteZeile()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Obstsalat"));
    const int aepfel = zeileMit(dok, QStringLiteral("Äpfel"));
    const Befehlsergebnis schnitt = dok.artikelAusschneiden(aepfel, dok.artikelZeile(aepfel));
    QVERIFY2(schnitt.ok, qPrintable(schnitt.meldung));
    QCOMPARE(schnitt.ersteZeile, QStringLiteral("[05]    Äpfel  #pr EUR         2,49 #Datum:03.04.2025"));
    // The article of the same text in "Obst" stays where it was.
    QVERIFY(db.text().contains(QStringLiteral("[05]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025")));

    waehleGruppe(dok, QStringLiteral("Konserven"));
    QVERIFY(dok.artikelEinfuegen(dok.gruppenEintrag(), ausschnitt(schnitt.ersteZeile)).ok);
    QVERIFY(db.text().contains(QStringLiteral("#[11]  Konserven\r\n[11]    Äpfel  #pr EUR         2,49 "
                                              "#Datum:03.04.2025\r\n")));
    QCOMPARE(db.text().count(QStringLiteral("1,99 #Datum:01.02.2025")), 1);
}

void TestKatalogDokument::aendernGibtNackterZeileKeinenPreis()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Obst"));
    const int birnen = zeileMit(dok, QStringLiteral("Birnen"));
    const Befehlsergebnis r = dok.artikelAendern(birnen, dok.artikelZeile(birnen), QStringLiteral("[05]    Nashi"),
                                                 QStringLiteral("2,20"), heute, false);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QVERIFY(db.text().contains(QStringLiteral("[05]    Nashi  #pr EUR         2,20 #Datum:14.12.2026\r\n"
                                              "[05]    Nashi\r\n")));
    int gezeigt = 0;
    for (int i = 0; i < dok.artikelAnzahl(); ++i)
        gezeigt += dok.artikelEintrag(i).contains(QStringLiteral("Nashi")) ? 1 : 0;
    QCOMPARE(gezeigt, 1);
    QCOMPARE(r.zeile, QStringLiteral("[05]    Nashi  #pr EUR         2,20 #Datum:14.12.2026"));
}

void TestKatalogDokument::zuLangeZeileWirdAbgelehnt_data()
{
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("passt");
    // "[05]    " + name + "  #pr EUR " + 8 blanks and "1,99" + " #Datum:" + 10 = 48 + name.
    QTest::addRow("line of 255") << 207 << true;
    QTest::addRow("line of 256") << 208 << false;
    QTest::addRow("pasted text of 240") << 240 << false;
}

void TestKatalogDokument::zuLangeZeileWirdAbgelehnt()
{
    QFETCH(int, laenge);
    QFETCH(bool, passt);
    const QString text = QStringLiteral("[05] ") + QString(laenge, u'x');
    // The dialog refuses at OK, with the same reason the command gives.
    QCOMPARE(eingabeFehler(text, QStringLiteral("1,99"), true).isEmpty(), passt);

    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Obst"));
    const Befehlsergebnis r = dok.neuerArtikel(dok.gruppenEintrag(), text, QStringLiteral("1,99"), heute, false);
    QCOMPARE(r.ok, passt);
    if (passt) {
        QVERIFY(db.text().contains(QString(laenge, u'x') + QStringLiteral("  #pr EUR         1,99 #Datum:14.12.2026")));
    } else {
        QCOMPARE(r.meldung, ZeileZuLang);
        QCOMPARE(db.inhalt(), basis());
    }
}

void TestKatalogDokument::sortiertUndSchreibtEinmal()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Obst"));
    const Befehlsergebnis r =
        dok.neuerArtikel(dok.gruppenEintrag(), QStringLiteral("[05] Zitronen"), QStringLiteral("0,40"), heute, true);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    // One step, whose bytes are the sorted file: undo goes back to the unsorted original.
    QCOMPARE(r.schritt->vorher, basis());
    QCOMPARE(r.schritt->nachher, Katalog::sortierteDatenbankBytes(r.schritt->nachher));
    QCOMPARE(db.inhalt(), r.schritt->nachher);
    // The new line is found by its bytes wherever sorting put it: last of its own group.
    const int zeile = dok.artikelZurZeile(r.zeile);
    QVERIFY(zeile >= 0);
    QCOMPARE(dok.artikelZeile(zeile), r.zeile);
    QVERIFY(
        db.text().contains(QStringLiteral("#Datum:01.02.2025\r\n") + r.zeile + QStringLiteral("\r\n#[05]  Obstsalat")));
}

void TestKatalogDokument::aenderungVonAussenWirdImLeerlaufGeladen()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    QSignalSpy geladen(&dok, &KatalogDokument::vonAussenGeladen);
    // The program's own write is no change from outside.
    waehleGruppe(dok, QStringLiteral("Obst"));
    QVERIFY(dok.neuerArtikel(dok.gruppenEintrag(), QStringLiteral("[05] Kiwi"), QStringLiteral("1"), heute, false).ok);
    QTest::qWait(400);
    QCOMPARE(geladen.count(), 0);

    const QByteArray fremd = db.inhalt() + cp1252Zeilen(QStringLiteral("#[20]  Getränke\n"));
    db.vonAussen(fremd);
    QTRY_COMPARE(geladen.count(), 1);
    QCOMPARE(geladen.first().first().toString(), db.pfad);
    QCOMPARE(dok.bytes(), fremd);
    QVERIFY(dok.gruppeZumEintrag(QStringLiteral("[20\t]  Getränke")) >= 0);
    // The chosen group stays chosen by its text.
    QCOMPARE(gruppenText(dok.gruppenEintrag()), QStringLiteral("[05]  Obst"));
}

void TestKatalogDokument::artikelWerdenErstBeimAnzeigenGelesen()
{
    // A group of many articles: the document holds where their lines stand, and a row's
    // text equals what the catalogue's reader makes of the line.
    QString text = QStringLiteral("[Einstellungen]\nEingang=1\nKasse=25\n#[01]  Alles\n");
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("[01]    Artikel %1  #pr EUR         1,%2 #Datum:01.02.2025\n").arg(i).arg(i % 90 + 10);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Gross.DAT"), cp1252Zeilen(text));
    KatalogDokument dok;
    oeffne(dok, dir.datei(QStringLiteral("Gross.DAT")));
    dok.gruppeWaehlen(0);
    const Katalog::GruppenArtikel erwartet =
        Katalog::artikelDerGruppe(Katalog::zerlegeZeilen(text), dok.gruppenEintrag());
    QCOMPARE(dok.artikelAnzahl(), 2000);
    for (const int i : {0, 1, 999, 1999}) {
        QCOMPARE(dok.artikelEintrag(i), erwartet.artikel.at(i));
        QCOMPARE(dok.preisEintrag(i), erwartet.preise.at(i));
    }
}

void TestKatalogDokument::dateiDieDurchEineAenderungUtf8Wird()
{
    // Windows-1252 "Ã¶" is UTF-8 "ö"; the byte 0x81 of the other article's price alone keeps
    // the file from being read as UTF-8. Once it is gone, the same bytes read as other
    // characters: what the document shows must follow, after the change and after its undo.
    const QByteArray datei = "[Einstellungen]\r\nEingang=1\r\nKasse=25\r\n#[01]  Br\xc3\xb6tchen\r\n"
                             "[01]    Semmel  #pr EUR         0,39\x81 #Datum:01.01.2025\r\n"
                             "[01]    Br\xc3\xb6tchen  #pr EUR         0,45 #Datum:01.01.2025\r\n";
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), datei);
    KatalogDokument dok;
    oeffne(dok, dir.datei(QStringLiteral("Laden.DAT")));
    dok.gruppeWaehlen(0);
    QCOMPARE(gruppenText(dok.gruppenEintrag()), QString::fromUtf8("[01]  BrÃ¶tchen"));
    const int semmel = zeileMit(dok, QStringLiteral("Semmel"));
    const Befehlsergebnis r = dok.artikelAendern(semmel, dok.artikelZeile(semmel), QStringLiteral("[01]    Semmel"),
                                                 QStringLiteral("0,40"), heute, false);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QCOMPARE(gruppenText(dok.gruppenEintrag()), QString::fromUtf8("[01]  Brötchen"));
    wieFrischGeladen(dok);
    QVERIFY(dok.zustandSchreiben(QStringLiteral("Rückgängig"), r.schritt->vorher, r.schritt->nachher).ok);
    QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), datei);
    wieFrischGeladen(dok);
}

void TestKatalogDokument::utf8JenseitsVonWindows1252_data()
{
    QTest::addColumn<QByteArray>("anfang");
    QTest::addRow("UTF-8") << QByteArray();
    QTest::addRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF");
}

void TestKatalogDokument::utf8JenseitsVonWindows1252()
{
    // Saved as UTF-8 with a character Windows-1252 cannot hold: shown whole, never written.
    QFETCH(QByteArray, anfang);
    const QByteArray datei = anfang + QStringLiteral("[Einstellungen]\r\nEingang=1\r\nKasse=25\r\n#[05]  Äpfel\r\n"
                                                     "[05]    Łobo  #pr EUR         1,99 #Datum:01.01.2025\r\n"
                                                     "#[06]  Łódź\r\n"
                                                     "[06]    Äpfel  #pr EUR         2,49 #Datum:01.01.2025\r\n")
                                          .toUtf8();
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), datei);
    KatalogDokument dok;
    oeffne(dok, dir.datei(QStringLiteral("Laden.DAT")));
    QCOMPARE(dok.gruppenEintraege().size(), 2);
    for (const QString &name : {QStringLiteral("Äpfel"), QStringLiteral("Łódź")}) {
        waehleGruppe(dok, name);
        QCOMPARE(dok.artikelAnzahl(), 1);
    }
    QCOMPARE(dok.artikelEintrag(0).left(13), QStringLiteral("[06]    Äpfel"));
    const Befehlsergebnis r = dok.artikelLoeschen(0, dok.artikelZeile(0));
    QVERIFY(!r.ok);
    QVERIFY(r.meldung.contains(QStringLiteral("Ł")));
    QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), datei);
}

void TestKatalogDokument::artikelBefehleWieAufDerGanzenDatei_data()
{
    // An article above every group, two groups whose lines begin alike (the articles of
    // "Obstsalat" are listed under "Obst" too), an empty group, a bare line and one group
    // twice in the file.
    const QByteArray crLf = cp1252Zeilen(QStringLiteral("[05]    Vorab  #pr EUR         1,00 #Datum:01.02.2025\n"
                                                        "[Einstellungen]\n"
                                                        "Eingang=1\n"
                                                        "Kasse=25\n"
                                                        "#[05]  Obst\n"
                                                        "[05]    Birnen  #pr EUR         2,10 #Datum:01.02.2025\n"
                                                        "[05]    Birnen\n"
                                                        "[05]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025\n"
                                                        "#[05]  Obstsalat\n"
                                                        "[05]    Äpfel  #pr EUR         2,49 #Datum:03.04.2025\n"
                                                        "#[07]  Leer\n"
                                                        "#[11]  Konserven\n"
                                                        "[11]    Bohnen  #pr EUR         0,89 #Datum:01.02.2025\n"
                                                        "\n"
                                                        "[11]    Mais  #pr EUR         1,29 #Datum:01.02.2025\n"
                                                        "#[05]  Obst\n"
                                                        "[05]    Kirschen  #pr EUR         3,99 #Datum:01.02.2025\n"));
    QTest::addColumn<QByteArray>("datei");
    QTest::addRow("CR LF") << crLf;
    QByteArray lf = crLf;
    QTest::addRow("LF") << lf.replace("\r\n", "\n");
    QTest::addRow("no line end at the end") << crLf.chopped(2);
    QByteArray einzelnesCr = crLf;
    QTest::addRow("one lone CR") << einzelnesCr.replace("Leer\r\n", "Leer\r");
    QTest::addRow("UTF-8 saved by an editor") << Katalog::decodeCp1252(crLf).toUtf8();
}

void TestKatalogDokument::artikelBefehleWieAufDerGanzenDatei()
{
    // A command rewrites only the lines around its article where it can. Whatever it does,
    // the file must be what the same command on all the file's lines writes, and the chosen
    // group's articles what reading that file again lists.
    QFETCH(QByteArray, datei);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), datei);
    const QString pfad = dir.datei(QStringLiteral("Laden.DAT"));
    KatalogDokument dok;
    oeffne(dok, pfad);
    const int gruppen = int(dok.gruppenEintraege().size());
    QString puffer;
    for (int k = 0; k < 60; ++k) {
        dok.gruppeWaehlen(k % gruppen);
        const QString eintrag = dok.gruppenEintrag();
        const QString anderer = dok.gruppenEintraege().at((k * 3 + 1) % gruppen);
        const QByteArray vorher = dok.bytes();
        const int anzahl = dok.artikelAnzahl();
        const int artikel = anzahl > 0 ? (k * 7) % anzahl : -1;
        // The commands work on the Windows-1252 form of a file an editor saved as UTF-8.
        const QByteArray form =
            Katalog::istUtf8Text(vorher) ? Katalog::encodeCp1252(Katalog::dekodiereDatei(vorher)).value() : vorher;
        Zeilen alle(form);
        // The line of the article in the whole file, found as the catalogue's reader finds it.
        qsizetype nummer = -1;
        if (artikel >= 0) {
            const char *ort = form.constData() + Katalog::artikelZeilenDerGruppe(form, eintrag).at(artikel).anfang;
            nummer = std::find_if(alle.zeilen.cbegin(), alle.zeilen.cend(),
                                  [ort](QByteArrayView z) { return z.data() == ort; }) -
                     alle.zeilen.cbegin();
        }
        const QString zeile = dok.artikelZeile(artikel);
        Befehlsergebnis r;
        ArtikelErgebnis erwartet;
        switch (k % 5) {
        case 0: {
            const QString text = QStringLiteral("[05] Neu %1").arg(k);
            r = dok.neuerArtikel(anderer, text, QStringLiteral("1,%1").arg(k), heute, false);
            erwartet = neuerArtikel(alle, pfad, anderer, text, QStringLiteral("1,%1").arg(k), heute);
            break;
        }
        case 1: {
            if (artikel < 0)
                continue;
            const QString text = bisZehnBlanks(dok.artikelEintrag(artikel)) + QString::number(k);
            r = dok.artikelAendern(artikel, zeile, text, QStringLiteral("%1,50").arg(k), heute, false);
            erwartet = artikelAendern(alle, pfad, nummer, text, QStringLiteral("%1,50").arg(k), heute);
            break;
        }
        case 2:
        case 3:
            if (artikel < 0)
                continue;
            r = k % 5 == 2 ? dok.artikelLoeschen(artikel, zeile) : dok.artikelAusschneiden(artikel, zeile);
            erwartet = artikelLoeschen(alle, pfad, nummer);
            if (r.ok)
                puffer = ausschnitt(r.ersteZeile);
            break;
        case 4:
            if (puffer.isEmpty())
                continue;
            r = dok.artikelEinfuegen(anderer, puffer);
            erwartet = artikelEinfuegen(alle, pfad, anderer, puffer);
            break;
        }
        QVERIFY2(r.ok, qPrintable(QStringLiteral("command %1: %2").arg(k).arg(r.meldung)));
        QVERIFY(erwartet.ok);
        QCOMPARE(r.zeile, erwartet.zeile);
        QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), alle.bytes());
        wieFrischGeladen(dok);
        // Undo and redo, too, derive the rows again only around the lines that differ.
        if (r.schritt) {
            QVERIFY(dok.zustandSchreiben(QStringLiteral("Rückgängig"), r.schritt->vorher, r.schritt->nachher).ok);
            QCOMPARE(dok.bytes(), vorher);
            wieFrischGeladen(dok);
            QVERIFY(dok.zustandSchreiben(QStringLiteral("Wiederholen"), r.schritt->nachher, r.schritt->vorher).ok);
            wieFrischGeladen(dok);
        }
    }
}

QTEST_GUILESS_MAIN(TestKatalogDokument)
#include "tst_katalogdokument.moc"
