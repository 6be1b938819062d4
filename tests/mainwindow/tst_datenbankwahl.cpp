/*
 * Runs the real main window against a temporary directory and a fake platform, to check how it
 * opens, remembers and re-sorts price databases. Each test writes its .DAT files first, then
 * starts the window with a remembered name, and after that acts through the combo box or a direct
 * call on the form. Results are read back from the settings file, from the data file's bytes and
 * from the messages the fake platform recorded.
 */
#include "mainwindow/tmainform.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// A well-formed database: the first five lines are the same settings block that
// dateiOhneEinstellungen expects to be put in front of a file lacking one.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     " \n"
                                     "Eingang=1\n"
                                     "Kasse=25\n"
                                     " \n"
                                     "#[01]  Obst\n"
                                     "[01]    Kiwi  #pr EUR         0,39 #Datum:01.02.2020\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006\n");

struct Umgebung : FensterUmgebung
{
    // Created only in starte(), once files and settings are in place. As a member of the derived
    // struct it is destroyed before the base's sitzung, which the form was constructed with.
    std::unique_ptr<TMainForm> form;

    // The name is given without extension: "Erster" stands for Erster.DAT. It has to be stored
    // before the form is constructed, and the final wait holds the test back until ErsterAufbau is
    // cleared.
    void starte(const QString &gemerkt)
    {
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), gemerkt);
        form = std::make_unique<TMainForm>(sitzung);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(!sitzung.ErsterAufbau);
    }
    QComboBox *ComboBox2() const { return element<QComboBox>(form.get(), "ComboBox2"); }
    void waehleDatenbank(const QString &name)
    {
        // An unknown name gives -1, which would clear the selection.
        const int i = ComboBox2()->findText(name);
        ComboBox2()->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a user's choice, so
        // it is emitted by hand.
        Q_EMIT ComboBox2()->activated(i);
    }
};

} // namespace

class TestDatenbankwahl final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geoeffneteDatenbankWirdGemerkt();
    void dateiOhneEinstellungen_data();
    void dateiOhneEinstellungen();
    void sortierenMeldetEinmal();
};

void TestDatenbankwahl::geoeffneteDatenbankWirdGemerkt()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Erster.DAT"), cp1252Zeilen(Laden));
    u.dir.schreibe(QStringLiteral("Zweiter.DAT"), cp1252Zeilen(Laden));
    u.starte(QStringLiteral("Erster"));
    u.waehleDatenbank(QStringLiteral("Zweiter"));
    // Written at once, not only when the list window closes: another instance reads it now.
    Einstellungsspeicher neu(u.dir.einstellungsdatei());
    QCOMPARE(neu.text(Einstellung::Datendatei), QStringLiteral("Zweiter"));
}

void TestDatenbankwahl::dateiOhneEinstellungen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("ja");
    QTest::addRow("random bytes, no") << QByteArray("\x8f\x01\xfe garbage #[x\r\n\x00\x02", 15) << false;
    QTest::addRow("empty file, yes") << QByteArray() << true;
    // Has content worth keeping: after a yes, the groups must follow the new block byte for byte.
    QTest::addRow("groups without settings, yes")
        << cp1252Zeilen(QStringLiteral("#[01]  Obst\n[01]    Kiwi  #pr EUR         0,39\n")) << true;
}

void TestDatenbankwahl::dateiOhneEinstellungen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, ja);
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Fremd.DAT"), inhalt);
    u.dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
    // Queued before the start because the question already comes up while the remembered database
    // is opened.
    u.fake.antworten.enqueue(ja);
    u.starte(QStringLiteral("Fremd"));
    const QStringList fragen = u.fake.texte(FakePlattform::Art::Frage);
    QCOMPARE(fragen.size(), 1);
    QVERIFY(fragen.first().contains(u.dir.datei(QStringLiteral("Fremd.DAT"))));
    QVERIFY(fragen.first().contains(QStringLiteral("[Einstellungen]")));
    // Enter alone must not change a file the program did not make.
    for (const FakePlattform::Nachricht &n : std::as_const(u.fake.nachrichten))
        if (n.art == FakePlattform::Art::Frage)
            QCOMPARE(n.vorgabe, Plattform::Vorgabe::Nein);
    const QByteArray danach = u.dir.lies(QStringLiteral("Fremd.DAT"));
    if (ja)
        QCOMPARE(danach, cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n")) + inhalt);
    else
        QCOMPARE(danach, inhalt);

    // Said once: going to another database and back does not ask again.
    u.waehleDatenbank(QStringLiteral("Laden"));
    // After a no, the file still lacks its settings, so only a remembered answer can keep the
    // count at one.
    u.waehleDatenbank(QStringLiteral("Fremd"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 1);
}

void TestDatenbankwahl::sortierenMeldetEinmal()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
    u.starte(QStringLiteral("Laden"));
    // Drops messages from the start, so the count below covers sorting alone.
    u.fake.leeren();
    // The file has become unreadable (here: a folder in its place) when sorting is switched on.
    QVERIFY(QFile::remove(u.dir.datei(QStringLiteral("Laden.DAT"))));
    // A folder keeps the name present but cannot be read as a file, whatever rights the test runs
    // with.
    QVERIFY(QDir(u.dir.pfad()).mkdir(QStringLiteral("Laden.DAT")));
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlphabetischeSortierung, true);
    u.form->datenbankAlphabetischSortieren();
    QCOMPARE(u.fake.nachrichten.size(), 1);
    QVERIFY(u.fake.nachrichten.first().text.contains(u.dir.datei(QStringLiteral("Laden.DAT"))));
}

QTEST_MAIN(TestDatenbankwahl)
#include "tst_datenbankwahl.moc"
