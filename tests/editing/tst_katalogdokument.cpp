#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"
#include "editing/artikel.h"
#include "editing/katalogdokument.h"
#include "support/testverzeichnis.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUndoStack>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// The fixture with 300 more articles: a file of some size, of which a cut-off part is not a
// plausible edit.
QByteArray gross()
{
    QString mehr;
    for (int i = 0; i < 300; ++i)
        mehr += QStringLiteral("[11]    Dose %1  #pr EUR         1,%2 #Datum:01.02.2025\n").arg(i).arg(i % 90 + 10);
    return basis() + cp1252Zeilen(mehr);
}

// Another program writing the file in place the slow way: the beginning, a pause with the
// file still open, then the rest.
class LangsamerSchreiber
{
public:
    LangsamerSchreiber(const QString &pfad, QByteArray inhalt, qsizetype erst)
        : m_faden([this, name = QFile::encodeName(pfad), inhalt = std::move(inhalt), erst] {
              const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
              const bool a = fd >= 0 && ::write(fd, inhalt.constData(), size_t(erst)) == erst;
              m_halb.set_value();
              m_weiter.get_future().wait();
              const bool b =
                  a && ::write(fd, inhalt.constData() + erst, size_t(inhalt.size() - erst)) == inhalt.size() - erst;
              m_ok = b && ::close(fd) == 0;
          })
    {
        m_halb.get_future().wait();
    }
    ~LangsamerSchreiber() { fertig(); }
    // Writes the rest and closes the file; whether all of it was written.
    bool fertig()
    {
        if (m_faden.joinable()) {
            m_weiter.set_value();
            m_faden.join();
        }
        return m_ok;
    }

private:
    std::promise<void> m_halb;
    std::promise<void> m_weiter;
    bool m_ok = false;
    std::thread m_faden;
};

// Undoes (or redoes) the open file's last step as the window's action does; how it ended.
Befehlsergebnis verlauf(KatalogDokument &dok, bool rueckwaerts)
{
    Befehlsergebnis ende;
    int signale = 0;
    const QMetaObject::Connection c =
        QObject::connect(&dok, &KatalogDokument::verlaufGeschrieben, [&](const Befehlsergebnis &r) {
            ende = r;
            ++signale;
        });
    if (rueckwaerts)
        dok.stapel()->undo();
    else
        dok.stapel()->redo();
    QObject::disconnect(c);
    // One word of how it ended, whether it worked or not.
    if (signale != 1)
        ende.meldung = QStringLiteral("%1 signals").arg(signale);
    return ende;
}

Befehlsergebnis rueckgaengig(KatalogDokument &dok)
{
    return verlauf(dok, true);
}

Befehlsergebnis wiederholen(KatalogDokument &dok)
{
    return verlauf(dok, false);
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
    void fremdeAenderungNachEigenemSchreiben_data();
    void fremdeAenderungNachEigenemSchreiben();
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
    void gescheitertesRueckgaengigBleibtImVerlauf();
    void jedeDateiBehaeltIhrenVerlauf();
    void halbGeschriebeneDateiWirdWederGeladenNochUeberschrieben();
    void speichernWaehrendDesSchreibensBleibt();
    void verloreneZeilenWerdenGenanntUndBleibenZurueckholbar_data();
    void verloreneZeilenWerdenGenanntUndBleibenZurueckholbar();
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
    // The step keeps the bytes that differ, and they lead from one file to the other.
    QCOMPARE(r.schritt->vorher(nachher), vorher);
    QCOMPARE(r.schritt->nachher(vorher), nachher);
    QVERIFY(r.schritt->alt.size() < vorher.size() || befehl == Befehl::Sortieren);
    QCOMPARE(dok.bytes(), nachher);
    QCOMPARE(dok.stapel()->count(), 1);
    QCOMPARE(dok.stapel()->undoText(), r.schritt->name);

    // After each step the groups, the index and the rows are those of the bytes written, whether the
    // step touched a group line or only articles.
    const Befehlsergebnis zurueck = rueckgaengig(dok);
    QVERIFY2(zurueck.ok, qPrintable(zurueck.meldung));
    QCOMPARE(db.inhalt(), vorher);
    QCOMPARE(dok.bytes(), vorher);
    QVERIFY(!dok.stapel()->canUndo());
    wieFrischGeladen(dok);
    const Befehlsergebnis vor = wiederholen(dok);
    QVERIFY2(vor.ok, qPrintable(vor.meldung));
    QCOMPARE(db.inhalt(), nachher);
    QVERIFY(!dok.stapel()->canRedo());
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
    const Befehlsergebnis zurueck = rueckgaengig(dok);
    QVERIFY(!zurueck.ok);
    QVERIFY(zurueck.veraltet);
    QVERIFY(zurueck.meldung.contains(db.pfad));
    QVERIFY(zurueck.meldung.contains(QStringLiteral("nicht ausgeführt")));
    QCOMPARE(db.inhalt(), fremd);
    // Reloaded, and the history that described the file before is gone: nothing is left to
    // undo or redo, so a second attempt cannot write either.
    QCOMPARE(dok.bytes(), fremd);
    QVERIFY(!dok.stapel()->canUndo());
    QVERIFY(!dok.stapel()->canRedo());
    dok.stapel()->undo();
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

void TestKatalogDokument::fremdeAenderungNachEigenemSchreiben_data()
{
    QTest::addColumn<bool>("anOrt");       // written into the same file, not saved as a new one
    QTest::addColumn<bool>("zeitZurueck"); // the modification time set back to the one before
    QTest::addColumn<bool>("sofort");      // within the same tick of the clock as the own write
    QTest::addRow("written in place, same size") << true << false << false;
    QTest::addRow("written in place at once") << true << false << true;
    QTest::addRow("written in place, time set back") << true << true << false;
    QTest::addRow("saved as a new file") << false << false << false;
    QTest::addRow("saved as a new file, time set back") << false << true << false;
}

void TestKatalogDokument::fremdeAenderungNachEigenemSchreiben()
{
    // After a write of its own the document knows the file's state; another program's
    // change, elsewhere in the file than the next command touches and of the same size,
    // must still be found before the next write.
    QFETCH(bool, anOrt);
    QFETCH(bool, zeitZurueck);
    QFETCH(bool, sofort);
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Konserven"));
    const int bohnen = zeileMit(dok, QStringLiteral("Bohnen"));
    QVERIFY(dok.artikelAendern(bohnen, dok.artikelZeile(bohnen), QStringLiteral("[11]    Bohnen"),
                               QStringLiteral("0,79"), heute, false)
                .ok);
    struct stat vorher = {};
    QCOMPARE(::stat(QFile::encodeName(db.pfad).constData(), &vorher), 0);
    if (!sofort)
        QThread::msleep(30);
    QByteArray fremd = db.inhalt();
    QVERIFY(fremd.contains("2,10"));
    fremd.replace("2,10", "7,77");
    if (anOrt) {
        QFile datei(db.pfad);
        QVERIFY(datei.open(QIODevice::ReadWrite));
        QCOMPARE(datei.write(fremd), fremd.size());
        datei.close();
    } else {
        const QString neu = db.pfad + QStringLiteral(".neu");
        QFile datei(neu);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        QCOMPARE(datei.write(fremd), fremd.size());
        datei.close();
        QVERIFY(::rename(QFile::encodeName(neu).constData(), QFile::encodeName(db.pfad).constData()) == 0);
    }
    if (zeitZurueck) {
        const timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(db.pfad).constData(), zeiten, 0), 0);
    }
    const int wieder = zeileMit(dok, QStringLiteral("Bohnen"));
    const Befehlsergebnis r = dok.artikelAendern(wieder, dok.artikelZeile(wieder), QStringLiteral("[11]    Bohnen"),
                                                 QStringLiteral("0,69"), heute, false);
    QVERIFY(!r.ok);
    QVERIFY(r.veraltet);
    QCOMPARE(db.inhalt(), fremd);
    waehleGruppe(dok, QStringLiteral("Obst"));
    QVERIFY(dok.preisEintrag(zeileMit(dok, QStringLiteral("Birnen  #pr"))).contains(QStringLiteral("7,77")));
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
    QCOMPARE(dok.stapel()->count(), 1);
    QCOMPARE(r.schritt->vorher(db.inhalt()), basis());
    QCOMPARE(db.inhalt(), Katalog::sortierteDatenbankBytes(db.inhalt()));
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
    QVERIFY(rueckgaengig(dok).ok);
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
    QTest::addColumn<bool>("sortieren"); // the commands that may sort do
    QTest::addRow("CR LF") << crLf << false;
    QByteArray lf = crLf;
    QTest::addRow("LF") << lf.replace("\r\n", "\n") << false;
    QTest::addRow("no line end at the end") << crLf.chopped(2) << false;
    QByteArray einzelnesCr = crLf;
    QTest::addRow("one lone CR") << einzelnesCr.replace("Leer\r\n", "Leer\r") << false;
    QTest::addRow("UTF-8 saved by an editor") << Katalog::decodeCp1252(crLf).toUtf8() << false;
    // Sorting on: a file found unsorted is sorted whole once, a sorted one only where a
    // command touched it; both must give the bytes of sorting the whole file.
    QTest::addRow("CR LF, sorting on") << crLf << true;
    QTest::addRow("sorted, sorting on") << Katalog::sortierteDatenbankBytes(crLf) << true;
    QTest::addRow("LF, sorting on") << lf << true;
    QTest::addRow("UTF-8, sorting on") << Katalog::decodeCp1252(crLf).toUtf8() << true;
}

void TestKatalogDokument::artikelBefehleWieAufDerGanzenDatei()
{
    // A command rewrites only the lines around its article where it can. Whatever it does,
    // the file must be what the same command on all the file's lines writes, and the chosen
    // group's articles what reading that file again lists.
    QFETCH(QByteArray, datei);
    QFETCH(bool, sortieren);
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
            r = dok.neuerArtikel(anderer, text, QStringLiteral("1,%1").arg(k), heute, sortieren);
            erwartet = neuerArtikel(alle, pfad, anderer, text, QStringLiteral("1,%1").arg(k), heute);
            break;
        }
        case 1: {
            if (artikel < 0)
                continue;
            const QString text = bisZehnBlanks(dok.artikelEintrag(artikel)) + QString::number(k);
            r = dok.artikelAendern(artikel, zeile, text, QStringLiteral("%1,50").arg(k), heute, sortieren);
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
            r = dok.artikelEinfuegen(anderer, puffer, sortieren);
            erwartet = artikelEinfuegen(alle, pfad, anderer, puffer);
            break;
        }
        QVERIFY2(r.ok, qPrintable(QStringLiteral("command %1: %2").arg(k).arg(r.meldung)));
        QVERIFY(erwartet.ok);
        QCOMPARE(r.zeile, erwartet.zeile);
        const bool sortiert = sortieren && (k % 5 == 0 || k % 5 == 1 || k % 5 == 4);
        QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")),
                 sortiert ? Katalog::sortierteDatenbankBytes(alle.bytes()) : alle.bytes());
        wieFrischGeladen(dok);
        // Undo and redo, too, derive the rows again only around the lines that differ.
        if (r.schritt) {
            QVERIFY(rueckgaengig(dok).ok);
            QCOMPARE(dok.bytes(), vorher);
            wieFrischGeladen(dok);
            QVERIFY(wiederholen(dok).ok);
            wieFrischGeladen(dok);
        }
    }
}

void TestKatalogDokument::jedeDateiBehaeltIhrenVerlauf()
{
    Datenbank a;
    Datenbank b;
    KatalogDokument dok;
    oeffne(dok, a.pfad);
    QVERIFY(ausfuehren(dok, Befehl::ArtikelLoeschen).ok);
    oeffne(dok, b.pfad);
    QVERIFY(!dok.stapel()->canUndo());
    QVERIFY(ausfuehren(dok, Befehl::NeuerArtikel).ok);
    const QByteArray bNachher = b.inhalt();

    // Back in the first file, its own step is there to undo; the second keeps its own.
    oeffne(dok, a.pfad);
    QCOMPARE(dok.stapel()->undoText(), QStringLiteral("Artikel löschen"));
    QVERIFY(rueckgaengig(dok).ok);
    QCOMPARE(a.inhalt(), basis());
    QCOMPARE(b.inhalt(), bNachher);
    oeffne(dok, b.pfad);
    QCOMPARE(dok.stapel()->undoText(), QStringLiteral("Neuer Artikel"));

    // A file changed while another was open is not the one its history left: that goes.
    a.vonAussen(basis() + cp1252Zeilen(QStringLiteral("[11]    Mais  #pr EUR         1,29\n")));
    oeffne(dok, a.pfad);
    QVERIFY(!dok.stapel()->canUndo());
    QVERIFY(!dok.stapel()->canRedo());
}

void TestKatalogDokument::gescheitertesRueckgaengigBleibtImVerlauf()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    QVERIFY(ausfuehren(dok, Befehl::ArtikelAendern).ok);
    QVERIFY(ausfuehren(dok, Befehl::NeuerArtikel).ok);
    const QByteArray nachher = db.inhalt();

    // The disk is full: nothing is written, and the history stays where the file is.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt schritt) { return schritt == Katalog::SchreibSchritt::Schreiben ? ENOSPC : 0; });
    const Befehlsergebnis r = rueckgaengig(dok);
    Katalog::setzeSchreibFehlerInjektion({});
    QVERIFY(!r.ok);
    QVERIFY2(r.meldung.contains(QStringLiteral("Kein Speicherplatz")), qPrintable(r.meldung));
    QCOMPARE(db.inhalt(), nachher);
    QCOMPARE(dok.stapel()->count(), 2);
    QCOMPARE(dok.stapel()->index(), 2);
    QCOMPARE(dok.stapel()->undoText(), QStringLiteral("Neuer Artikel"));

    // With room again, both steps go back in order.
    QVERIFY(rueckgaengig(dok).ok);
    QVERIFY(rueckgaengig(dok).ok);
    QCOMPARE(db.inhalt(), basis());
    wieFrischGeladen(dok);

    // A redo that cannot write leaves the step to be redone.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt schritt) { return schritt == Katalog::SchreibSchritt::Schreiben ? ENOSPC : 0; });
    QVERIFY(!wiederholen(dok).ok);
    Katalog::setzeSchreibFehlerInjektion({});
    QCOMPARE(db.inhalt(), basis());
    QCOMPARE(dok.stapel()->index(), 0);
    QVERIFY(wiederholen(dok).ok);
    QVERIFY(wiederholen(dok).ok);
    QCOMPARE(db.inhalt(), nachher);
}

void TestKatalogDokument::halbGeschriebeneDateiWirdWederGeladenNochUeberschrieben()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), gross());
    const QString pfad = dir.datei(QStringLiteral("Laden.DAT"));
    KatalogDokument dok;
    oeffne(dok, pfad);
    waehleGruppe(dok, QStringLiteral("Obst"));
    const int birnen = zeileMit(dok, QStringLiteral("Birnen"));

    // The other program's new file: the same with one more group. It has written the first
    // quarter (ending inside a line) and pauses.
    const QByteArray neu = gross() + cp1252Zeilen(QStringLiteral("#[20]  Getränke\n"));
    const qsizetype erst = neu.size() / 4;
    QVERIFY(neu.at(erst - 1) != '\n');
    LangsamerSchreiber schreiber(pfad, neu, erst);
    QTest::qWait(1000);
    QCOMPARE(dok.bytes(), gross());

    // A command in the meantime writes nothing over it and says why.
    const Befehlsergebnis r = dok.artikelAendern(birnen, dok.artikelZeile(birnen), QStringLiteral("[05]    Birnen"),
                                                 QStringLiteral("2,20"), heute, false);
    QVERIFY(!r.ok);
    QVERIFY2(r.meldung.contains(QStringLiteral("wird gerade von einem anderen Programm geschrieben")),
             qPrintable(r.meldung));
    QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), neu.left(erst));
    QCOMPARE(dok.bytes(), gross());

    // Once the file is complete and quiet, it is taken whole.
    QVERIFY(schreiber.fertig());
    QTRY_COMPARE(dok.bytes(), neu);
    QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), neu);
}

void TestKatalogDokument::speichernWaehrendDesSchreibensBleibt()
{
    Datenbank db;
    KatalogDokument dok;
    oeffne(dok, db.pfad);
    waehleGruppe(dok, QStringLiteral("Obst"));
    const int birnen = zeileMit(dok, QStringLiteral("Birnen"));
    // An editor saves (new file, rename) while the command's new file is being written.
    const QByteArray editor = basis() + cp1252Zeilen(QStringLiteral("[11]    Mais  #pr EUR         1,29\n"));
    Katalog::setzeSchreibFehlerInjektion([&](Katalog::SchreibSchritt schritt) {
        if (schritt == Katalog::SchreibSchritt::Umbenennen) {
            db.dir.schreibe(QStringLiteral("Editor.tmp"), editor);
            QFile::remove(db.pfad);
            QFile::rename(db.dir.datei(QStringLiteral("Editor.tmp")), db.pfad);
        }
        return 0;
    });
    const Befehlsergebnis r = dok.artikelAendern(birnen, dok.artikelZeile(birnen), QStringLiteral("[05]    Birnen"),
                                                 QStringLiteral("2,20"), heute, false);
    Katalog::setzeSchreibFehlerInjektion({});
    QVERIFY(!r.ok);
    QVERIFY(r.veraltet);
    QCOMPARE(db.inhalt(), editor);
    QCOMPARE(dok.bytes(), editor);
    QVERIFY(!dok.stapel()->canUndo());
}

void TestKatalogDokument::verloreneZeilenWerdenGenanntUndBleibenZurueckholbar_data()
{
    QTest::addColumn<bool>("abgeschnitten");
    QTest::addColumn<QString>("gesagt");
    // An editor saved the copy it had loaded before this program's change.
    QTest::addRow("older copy saved") << false
                                      << QStringLiteral(
                                             "fehlen in der neuen Fassung:\n[05]    Birnen  #pr EUR         2,20");
    // A sync tool left the first part of the file only, ending with a whole line.
    QTest::addRow("file cut short") << true << QStringLiteral("Ein großer Teil der Datei fehlt");
}

void TestKatalogDokument::verloreneZeilenWerdenGenanntUndBleibenZurueckholbar()
{
    QFETCH(bool, abgeschnitten);
    QFETCH(QString, gesagt);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Laden.DAT"), gross());
    KatalogDokument dok;
    oeffne(dok, dir.datei(QStringLiteral("Laden.DAT")));
    waehleGruppe(dok, QStringLiteral("Obst"));
    const int birnen = zeileMit(dok, QStringLiteral("Birnen"));
    QVERIFY(dok.artikelAendern(birnen, dok.artikelZeile(birnen), QStringLiteral("[05]    Birnen"),
                               QStringLiteral("2,20"), heute, false)
                .ok);
    const QByteArray unseres = dok.bytes();

    QSignalSpy meldungen(&dok, &KatalogDokument::meldung);
    const QByteArray fremd = abgeschnitten ? unseres.left(unseres.indexOf("[11]    Dose 20 ")) : gross();
    dir.schreibe(QStringLiteral("Laden.DAT"), fremd);
    QTRY_COMPARE(dok.bytes(), fremd);
    QCOMPARE(meldungen.count(), 1);
    const QString text = meldungen.at(0).at(0).toString();
    QVERIFY2(text.contains(gesagt), qPrintable(text));
    QVERIFY(text.contains(dir.datei(QStringLiteral("Laden.DAT"))));

    // What was there is one undo away.
    QCOMPARE(dok.stapel()->count(), 1);
    QVERIFY(rueckgaengig(dok).ok);
    QCOMPARE(dir.lies(QStringLiteral("Laden.DAT")), unseres);
    wieFrischGeladen(dok);
}

QTEST_GUILESS_MAIN(TestKatalogDokument)
#include "tst_katalogdokument.moc"
