/*
 * Tests the main window from start-up to closing: choosing and loading a database, the group and
 * article lists, the price column, keyboard and mouse handling, menus, and files that are missing,
 * unreadable or badly formed. A test first writes databases and settings through Umgebung, then
 * calls starte, which builds the window and loads the database, and then zeige where it needs a
 * painted window. Actions go through real widgets, found by object name, or through signals
 * emitted as a user's choice would emit them. Some effects of a group change are queued, so tests
 * run the event loop before checking focus or selection. Messages are collected by the fake
 * platform, and several tests end by checking that there were none.
 */
#include "app/fenster.h"
#include "catalogue/cp1252.h"
#include "editing/katalogdokument.h"
#include "editing/tartikeleingdlg.h"
#include "editing/tartikelneudlg.h"
#include "editing/tdatenbankneudlg.h"
#include "editing/tgruppebearbeitendlg.h"
#include "editing/tgruppeneudlg.h"
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "support/testverzeichnis.h"
#include "texts/taboutbox.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <memory>

#include <sys/stat.h>

namespace {

// Many expected values below rest on this text: three groups with four, two and no articles, the
// articles of the first group not in alphabetical order, Birnen without a date, and Bananen with a
// position inside its brackets. A change here shifts counts, rows and dates in many tests.
const QString Beispiel = QStringLiteral("[Einstellungen]\n"
                                        " \n"
                                        "Eingang=1\n"
                                        "Kasse=25\n"
                                        " \n"
                                        "#[01]  Obst und Gemüse\n"
                                        "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n"
                                        "[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006\n"
                                        "[01]    Birnen  #pr EUR        12,49\n"
                                        "[01]    Kiwi  #pr EUR         0,39 #Datum:01.02.2020\n"
                                        "#[05]  Milchprodukte                    #IMG=milch.jpg\n"
                                        "[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                        "[05]    Quark  #pr EUR         0,79 #Datum:15.03.2006\n"
                                        "#[7]  Leer\n");

// A start-up directory, a settings file and the scripted desktop for one main window.
struct Umgebung : FensterUmgebung
{
    // Null until starte runs, so the accessors below must not be used earlier. As a member of the
    // derived struct it is destroyed before the session and store in the base, which the window
    // refers to.
    std::unique_ptr<TMainForm> form;

    // The text is converted to cp1252 lines, the form in which the program keeps its databases.
    // Without a second argument the file gets the sample above.
    void datenbank(const QString &name, const QString &text = Beispiel) { dir.schreibe(name, cp1252Zeilen(text)); }
    void merke(const QString &name) { speicher.SchreibeRegKey(QStringLiteral("Datendatei"), name); }
    // Builds the window without showing it. The constructor already picks and loads the database
    // and reports problems, so files and settings have to be in place before this call.
    TMainForm &starte()
    {
        form = std::make_unique<TMainForm>(sitzung);
        return *form;
    }
    // Needed by tests that depend on the first paint, which selects the first article and clears
    // ErsterAufbau. Being exposed does not yet mean that this is done, hence the second wait.
    void zeige()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(!sitzung.ErsterAufbau);
    }

    QAbstractItemView *ListBox1() const { return form->findChild<QAbstractItemView *>(QStringLiteral("ListBox1")); }
    QAbstractItemView *ListBox2() const { return form->findChild<QAbstractItemView *>(QStringLiteral("ListBox2")); }
    QComboBox *ComboBox1() const { return form->findChild<QComboBox *>(QStringLiteral("ComboBox1")); }
    QComboBox *ComboBox2() const { return form->findChild<QComboBox *>(QStringLiteral("ComboBox2")); }
    QLabel *Label1() const { return form->findChild<QLabel *>(QStringLiteral("Label1")); }

    // The group selector as the user picks a group.
    void waehleGruppe(int i)
    {
        // setCurrentIndex alone does not emit activated, the signal for a choice made by the user,
        // so it is sent by hand afterwards, when the new index is already in place.
        ComboBox1()->setCurrentIndex(i);
        Q_EMIT ComboBox1()->activated(i);
    }
};

QStringList texte(const QAbstractItemView *l)
{
    QStringList aus;
    for (int i = 0; i < zeilenAnzahl(l); ++i)
        aus << zeilenText(l, i);
    return aus;
}

// Gives the raw entry texts. In the group selector these contain a tab before the closing bracket,
// as in "[05\t]  Milch".
QStringList texte(const QComboBox *c)
{
    QStringList aus;
    for (int i = 0; i < c->count(); ++i)
        aus << c->itemText(i);
    return aus;
}

// The visible start of the article entries (name part, without the hidden marker).
QStringList sichtbar(const QAbstractItemView *l)
{
    // "[01]    Kiwi", many blanks, "#pr EUR" and so on becomes "[01]    Kiwi". An entry without
    // the marker stays whole, since left() with -1 returns the full text.
    QStringList aus;
    for (const QString &t : texte(l))
        aus << t.left(t.indexOf(QStringLiteral("#pr "))).trimmed();
    return aus;
}

// Row of the first selected entry, or -1 for no selection. It asks the selection and not the
// current index, because a list can have a current row that is not selected. The view needs a
// model, as there is no selection model without one.
int ausgewaehlt(const QAbstractItemView *l)
{
    const auto zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

} // namespace

// Each slot is one test and sets up its own Umgebung, so no test depends on what another left
// behind. Slots ending in _data supply the rows for the test of the same name.
class TstHauptfenster final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void erstStart_data();
    void erstStart();
    void schalter_data();
    void schalter();
    void datenbankListe();
    void fehlendeDatenbank_data();
    void fehlendeDatenbank();
    void unlesbareDatenbank_data();
    void unlesbareDatenbank();
    void datendateiIstEinfacherName_data();
    void datendateiIstEinfacherName();
    void einstellungenNichtSpeicherbar();
    void gruppenReihenfolge();
    void gruppenwechsel();
    void datumUndPreisspalte();
    void preisspalteWaehltArtikel();
    void klickAufGewaehltenArtikel();
    void groessenGrenzen_data();
    void groessenGrenzen();
    void linksPfeilNachGruppenwechsel_data();
    void linksPfeilNachGruppenwechsel();
    void pfeilRunterNachGruppenwechsel();
    void gruppenMitPfeiltasten();
    void auswahllistenRollen();
    void langeNamenGekuerzt_data();
    void langeNamenGekuerzt();
    void neueDatenbankImOrdner();
    void enterInListe_data();
    void enterInListe();
    void kontextmenue();
    void datenbankwechsel();
    void sortieren_data();
    void sortieren();
    void leerzeilenUndFehler();
    void menues();
    void listenfensterBuchstaben();
    void keinBuchstabeDoppelt();
    void aussenHinweisGanz_data();
    void aussenHinweisGanz();
    void schlechteDateien_data();
    void schlechteDateien();
};

void TstHauptfenster::erstStart_data()
{
    QTest::addColumn<QStringList>("vorher"); // name=value pairs in the store before start
    QTest::addColumn<QStringList>("nachher");

    // The nine values a start writes when the store has no Datendatei. The expected lists use the
    // same name=value form as the input, and an empty value after "=" stands for a setting that is
    // still missing.
    const QStringList standard{QStringLiteral("Datendatei=Div ora vuzevid"),
                               QStringLiteral("Als_Grafik_speichern=1"),
                               QStringLiteral("AlphabetischeSortierung=1"),
                               QStringLiteral("FontName=Arial"),
                               QStringLiteral("FontSize=10"),
                               QStringLiteral("FontFarbe=0"),
                               QStringLiteral("FontStyle=fsBold"),
                               QStringLiteral("Papierformat=DINA6"),
                               QStringLiteral("PositionsangabeRegaleWeglassen=0")};
    QTest::addRow("empty store gets all nine defaults") << QStringList() << standard;
    // An absent Datendatei marks the store as new, so the font and paper format set beforehand are
    // replaced by the defaults, too.
    QTest::addRow("empty Datendatei overwrites other values")
        << QStringList{QStringLiteral("FontName=Courier New"), QStringLiteral("Papierformat=DINA4")} << standard;
    // With Datendatei present nothing is filled in: FontSize keeps its 12, and the others still
    // read as empty.
    QTest::addRow("Datendatei present, FontName missing stays missing")
        << QStringList{QStringLiteral("Datendatei=Laden"), QStringLiteral("FontSize=12")}
        << QStringList{QStringLiteral("Datendatei=Laden"), QStringLiteral("Als_Grafik_speichern="),
                       QStringLiteral("FontName="), QStringLiteral("FontSize=12"),
                       QStringLiteral("PositionsangabeRegaleWeglassen=")};
}

void TstHauptfenster::erstStart()
{
    QFETCH(QStringList, vorher);
    QFETCH(QStringList, nachher);
    Umgebung u;
    // Splits at the first "=", so "FontName=Courier New" gives FontName and "Courier New".
    for (const QString &paar : vorher)
        u.speicher.SchreibeRegKey(paar.section(u'=', 0, 0), paar.section(u'=', 1));
    u.starte();
    for (const QString &paar : nachher)
        QCOMPARE(u.speicher.LeseRegKey(paar.section(u'=', 0, 0)), paar.section(u'=', 1));
}

void TstHauptfenster::schalter_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("grafik");
    QTest::addColumn<bool>("sortieren");
    QTest::addColumn<bool>("weglassen");

    // Both texts that count as on contain a 1, and the texts that count as off contain none. A
    // value need not be exactly "1" to switch something on.
    QTest::addRow("10 is on") << "10" << true << true << true;
    QTest::addRow("01 is on") << "01" << true << true << true;
    QTest::addRow("0 is off") << "0" << false << false << false;
    QTest::addRow("2 is off") << "2" << false << false << false;
    QTest::addRow("abc is off") << "abc" << false << false << false;
    // An empty value is not the same as 0: the switches stay as they are before any setting is
    // read, which is on, on and off.
    QTest::addRow("empty keeps the initial state") << "" << true << true << false;
}

void TstHauptfenster::schalter()
{
    QFETCH(QString, wert);
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    // All three switches get the same text, so any difference between the columns comes from their
    // initial states and not from the way they are read.
    for (const char *name : {"Als_Grafik_speichern", "AlphabetischeSortierung", "PositionsangabeRegaleWeglassen"})
        u.speicher.SchreibeRegKey(QLatin1String(name), wert);
    u.starte();
    u.zeige();
    QTEST(u.sitzung.einstellungen.schalter(Einstellung::AlsGrafikSpeichern), "grafik");
    QTEST(u.sitzung.einstellungen.schalter(Einstellung::AlphabetischeSortierung), "sortieren");
    QTEST(u.sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen), "weglassen");
    // The first paint also selects the first article, and the panel shows it.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));
    QCOMPARE(u.form->y(), 1);
}

void TstHauptfenster::datenbankListe()
{
    Umgebung u;
    // The files are created out of order, with extensions in different cases, and with one file
    // that is no database. Just the last extension is removed, so x.DAT.DAT appears as x.DAT.
    u.datenbank(QStringLiteral("zentrum.dat"));
    u.datenbank(QStringLiteral("Aldi.DAT"));
    u.datenbank(QStringLiteral("x.DAT.DAT"));
    u.datenbank(QStringLiteral("Bäcker.Dat"));
    u.datenbank(QStringLiteral("notiz.txt"));
    u.merke(QStringLiteral("ZENTRUM"));
    u.starte();
    QCOMPARE(texte(u.ComboBox2()), (QStringList{QStringLiteral("Aldi"), QStringLiteral("Bäcker"),
                                                QStringLiteral("x.DAT"), QStringLiteral("zentrum")}));
    // The remembered name is found whatever its case, and so is the file's extension.
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QCOMPARE(u.ComboBox2()->currentText(), QStringLiteral("zentrum"));
    // The path uses the file's own spelling, zentrum.dat, and not the remembered ZENTRUM; on a
    // file system that tells cases apart the other spelling would not open.
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("zentrum.dat")));
    QCOMPARE(u.ComboBox1()->count(), 3);
}

void TstHauptfenster::fehlendeDatenbank_data()
{
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QString>("gemerkt");
    QTest::addColumn<QString>("offen"); // database open afterwards, empty for none
    QTest::addColumn<bool>("warnung");

    // By character code "Zeta" would come before "aldi". The rows expect aldi as the first and
    // Zeta as the last database, so the order has to ignore case.
    const QStringList zwei{QStringLiteral("Zeta.DAT"), QStringLiteral("aldi.DAT")};
    // A name the user chose and that is now missing brings a warning, and the last database in the
    // list opens in its place.
    QTest::addRow("last of two others") << zwei << QStringLiteral("Weg") << QStringLiteral("Zeta") << true;
    // Nobody chose the default name: the first database opens, without a warning.
    QTest::addRow("first run opens the first database") << zwei << QString() << QStringLiteral("aldi") << false;
    QTest::addRow("first run without any database") << QStringList() << QString() << QString() << false;
    QTest::addRow("default name still stored from the first run")
        << zwei << QStringLiteral("Div ora vuzevid") << QStringLiteral("aldi") << false;
}

void TstHauptfenster::fehlendeDatenbank()
{
    QFETCH(QStringList, dateien);
    QFETCH(QString, gemerkt);
    QFETCH(QString, offen);
    QFETCH(bool, warnung);
    Umgebung u;
    for (const QString &d : dateien)
        u.datenbank(d);
    if (!gemerkt.isEmpty())
        u.merke(gemerkt);
    u.starte();
    // With nothing remembered, the start itself stores the default name, so that is the name
    // expected in the settings afterwards.
    const QString erwartet = gemerkt.isEmpty() ? QStringLiteral("Div ora vuzevid") : gemerkt;
    // The missing file is named by its full path, built from the directory, the remembered name
    // and ".DAT". The other rows expect no warning at all.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             warnung ? QStringList{QStringLiteral("Die Datei ") + u.dir.pfad() + erwartet +
                                   QStringLiteral(".DAT ist nicht vorhanden!")}
                     : QStringList());
    QCOMPARE(u.ComboBox2()->currentText(), offen);
    // The remembered name is not replaced by the one opened instead.
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("Datendatei")), erwartet);
    // With no database to open, the session's path and all lists stay empty. Otherwise the
    // sample's three groups are there, with the four articles of the first one.
    if (offen.isEmpty()) {
        QCOMPARE(u.sitzung.Datenbankdatei, QString());
        QCOMPARE(u.ComboBox1()->count(), 0);
        QCOMPARE(zeilenAnzahl(u.ListBox1()), 0);
    } else {
        QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(offen + QStringLiteral(".DAT")));
        QCOMPARE(u.ComboBox1()->count(), 3);
        QCOMPARE(zeilenAnzahl(u.ListBox1()), 4);
    }
}

void TstHauptfenster::unlesbareDatenbank_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("ursache");

    QTest::addRow("folder") << "Ordner"
                            << "Der Name bezeichnet einen Ordner, keine Datei.";
    // Opened for reading, a named pipe would wait for a writer that never comes.
    QTest::addRow("named pipe") << "FIFO"
                                << "Der Name bezeichnet eine benannte Pipe (FIFO), keine Datei.";
}

void TstHauptfenster::unlesbareDatenbank()
{
    QFETCH(QString, art);
    QFETCH(QString, ursache);

    Umgebung u;
    const QString pfad = u.dir.datei(QStringLiteral("X.DAT"));
    // Both kinds of entry carry the name of a database and are listed like one, but neither can be
    // read as a file. The pipe needs mkfifo, since Qt offers no call to make one.
    if (art == QLatin1String("Ordner"))
        QVERIFY(QDir(u.dir.pfad()).mkdir(QStringLiteral("X.DAT")));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    // A readable database beside the bad one: the start must not fall back to it, and the second
    // half of the test switches to it and back.
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("X"));
    u.starte();
    const QStringList meldung{QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden! ") +
                              ursache};
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), meldung);
    // Unlike a missing database, one that exists but cannot be read stays chosen, with the lists
    // left empty, so the user sees which one the message is about.
    QCOMPARE(u.ComboBox2()->currentText(), QStringLiteral("X"));
    QCOMPARE(u.ComboBox1()->count(), 0);
    // The panel does not send the user to "Gruppe > Neu", which needs an open database.
    const QString hinweis = u.form->findChild<QLabel *>(QStringLiteral("LeerHinweis"))->text();
    QVERIFY2(hinweis.startsWith(QStringLiteral("Die Datenbank „X“ konnte nicht geöffnet werden.")),
             qPrintable(hinweis));
    QVERIFY(!hinweis.contains(QStringLiteral("Gruppe >")));
    QCOMPARE(zeilenAnzahl(u.ListBox1()), 0);
    QVERIFY(u.form->ArtikelSuchListe().isEmpty());

    // Chosen again from another database, and asked for a new group: told once each time.
    u.ComboBox2()->setCurrentIndex(0);
    Q_EMIT u.ComboBox2()->activated(0);
    QCOMPARE(u.ComboBox1()->count(), 3);
    // Clearing before each further attempt lets the comparison show one message per attempt; a
    // doubled message would make the list too long.
    u.fake.leeren();
    u.ComboBox2()->setCurrentIndex(1);
    Q_EMIT u.ComboBox2()->activated(1);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), meldung);
    u.fake.leeren();
    QAction *neueGruppe = u.form->findChild<QAction *>(QStringLiteral("neu2"));
    // The action is enabled by hand, because trigger() does nothing on a disabled one and the
    // command's own handling of an unreadable database is what is being checked.
    neueGruppe->setEnabled(true);
    neueGruppe->trigger();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), meldung);
}

void TstHauptfenster::datendateiIstEinfacherName_data()
{
    QTest::addColumn<QString>("gemerkt");
    QTest::addRow("parent folder") << QStringLiteral("../Aussen");
    // The test directory is not known until the test runs, so %1 stands in for it and is filled in
    // there. The rows without %1 come out of arg() unchanged.
    QTest::addRow("absolute path") << QStringLiteral("%1Aussen");
    QTest::addRow("sub folder") << QStringLiteral("unter/Innen");
}

void TstHauptfenster::datendateiIstEinfacherName()
{
    QFETCH(QString, gemerkt);
    Umgebung u;
    // The shop lives in a folder of the test directory; databases outside it and in a
    // folder below it are no databases of this shop.
    u.datenbank(QStringLiteral("Aussen.DAT"));
    QVERIFY(QDir(u.dir.pfad()).mkpath(QStringLiteral("laden/unter")));
    u.datenbank(QStringLiteral("laden/unter/Innen.DAT"));
    u.datenbank(QStringLiteral("laden/Laden.DAT"));
    // The path ends in a slash, so names can be appended to it directly.
    const QString start = u.dir.datei(QStringLiteral("laden/"));
    // The program takes the current directory as the shop's folder, so this has to be set before
    // the start.
    QDir::setCurrent(start);
    gemerkt = gemerkt.arg(u.dir.pfad());
    u.merke(gemerkt);
    u.starte();

    // For the parent folder row this names .../laden/../Aussen.DAT, a file that does exist. It is
    // reported as missing all the same, because the remembered text is compared with the names in
    // the list and not followed as a path.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Die Datei ") + start + gemerkt + QStringLiteral(".DAT ist nicht vorhanden!")});
    QCOMPARE(u.sitzung.Datenbankdatei, start + QStringLiteral("Laden.DAT"));
    QCOMPARE(u.ComboBox2()->currentText(), QStringLiteral("Laden"));
    QCOMPARE(u.ComboBox1()->count(), 3);
    // The unusable name stays in the settings even though Laden was opened in its place.
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("Datendatei")), gemerkt);
}

void TstHauptfenster::einstellungenNichtSpeicherbar()
{
    // The configuration folder cannot be made (a file stands where it should be): the user
    // is told why, and the program goes on with the defaults; as on every first start, the
    // missing default database is no reason for a warning.
    Umgebung u;
    u.dir.schreibe(QStringLiteral("config"), "kein Ordner");
    // This test builds its own store, session and window, since those in u use a settings file
    // that can be written. Declared after u and in order of dependence, they are taken down before
    // it, the window first.
    Einstellungsspeicher speicher(u.dir.datei(QStringLiteral("config/Tannwerk/Marktbogen.ini")));
    Sitzung sitzung(speicher);
    TMainForm form(sitzung);

    const QStringList warnungen = u.fake.texte(FakePlattform::Art::Warnung);
    QCOMPARE(warnungen.size(), 1);
    // Compared by its beginning alone: what follows the reason is not fixed here.
    QVERIFY2(warnungen[0].startsWith(
                 QStringLiteral("Die Einstellungen können nicht in ") +
                 u.dir.datei(QStringLiteral("config/Tannwerk/Marktbogen.ini")) +
                 QStringLiteral(" gespeichert werden: Der Ordner ") + u.dir.datei(QStringLiteral("config/Tannwerk")) +
                 QStringLiteral(" konnte nicht angelegt werden: Ein Teil des Pfades ist kein Ordner")),
             qPrintable(warnungen[0]));
    // The defaults have to be usable from memory although none of them could be saved.
    QCOMPARE(speicher.text(Einstellung::FontName), QStringLiteral("Arial"));
    // The file standing in the way must not be replaced or changed by the attempt to create the
    // folder.
    QCOMPARE(u.dir.lies(QStringLiteral("config")), QByteArray("kein Ordner"));
}

void TstHauptfenster::gruppenReihenfolge()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"), QStringLiteral("[Einstellungen]\n"
                                                            "#[7]  Tiefkühl\n"
                                                            "#[11]  Getränke\n"
                                                            "#[100]  Kasse\n"
                                                            "#[10]  Brot\n"
                                                            "#[05]  Milch\n"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    const QStringList eintraege = texte(u.ComboBox1());
    // Group numbers are ordered as text, not by value: "05", "10", "100", "11", "7". Each entry
    // has a tab before its closing bracket, which the file does not have.
    QCOMPARE(eintraege, (QStringList{QStringLiteral("[05\t]  Milch"), QStringLiteral("[10\t]  Brot"),
                                     QStringLiteral("[100\t]  Kasse"), QStringLiteral("[11\t]  Getränke"),
                                     QStringLiteral("[7\t]  Tiefkühl")}));

    // Drawn in the database selector's font, the "]" of every entry stands in one column,
    // right of the widest number.
    auto *gruppen = qobject_cast<GruppenAuswahl *>(u.ComboBox1());
    QVERIFY(gruppen);
    QCOMPARE(gruppen->textSchrift(), u.ComboBox2()->font());
    const QFontMetrics fm(gruppen->textSchrift());
    QList<int> spalte;
    for (const QString &e : eintraege) {
        // Gives the left edge of each piece between tabs, counted from x = 2: the first is the
        // bracket with the number, the second begins with "]".
        const QList<int> pos = tabStueckPositionen(e, fm, 2);
        QCOMPARE(pos.size(), 2);
        QCOMPARE(pos[0], 2);
        QVERIFY(pos[1] > 2 + fm.horizontalAdvance(e.section(u'\t', 0, 0)));
        spalte << pos[1];
    }
    // Compares with a list that repeats the first position, so every entry has to match it.
    QCOMPARE(spalte, QList<int>(eintraege.size(), spalte.first()));
    // The column depends on the font alone and not on the entries: an average character width of 6
    // would put it at 10 + 8 * 6 = 58.
    QCOMPARE(spalte.first(), 10 + 8 * fm.averageCharWidth());
}

void TstHauptfenster::gruppenwechsel()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    // Group 01 names no picture of its own, and wagen.jpg is the one shown for it. The image is
    // twice as wide as high, so the square size expected below shows that it was scaled.
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    u.dir.schreibe(QStringLiteral("wagen.jpg"), Jpeg::kodieren(bild, 90).daten);
    u.starte();
    QCOMPARE(sichtbar(u.ListBox1()),
             (QStringList{QStringLiteral("[01 G2 re]    Bananen"), QStringLiteral("[01]    Äpfel"),
                          QStringLiteral("[01]    Birnen"), QStringLiteral("[01]    Kiwi")}));
    // Prices are padded on the left to seven characters, so that 12,49 and 0,89 end in the same
    // column.
    QCOMPARE(texte(u.ListBox2()), (QStringList{QStringLiteral("   0,89"), QStringLiteral("   1,99"),
                                               QStringLiteral("  12,49"), QStringLiteral("   0,39")}));
    // The marker, price and date lie far right of the name, beyond the visible width.
    QVERIFY(zeilenText(u.ListBox1(), 0)
                .contains(QStringLiteral("Bananen") + QString(149, u' ') + QStringLiteral("#pr EUR")));
    const QLabel *image1 = u.form->findChild<QLabel *>(QStringLiteral("Image1"));
    // The picture is decoded in the background and arrives after the group change.
    QTRY_COMPARE(image1->pixmap().size(), QSize(230, 230));
    // JPEG does not keep colours exactly, so a clearly red pixel is enough.
    QCOMPARE(image1->pixmap().toImage().pixelColor(100, 100).red() > 200, true);
    QCOMPARE(image1->height(), 215);

    u.waehleGruppe(1);
    QCOMPARE(texte(u.ListBox2()), (QStringList{QStringLiteral("   1,19"), QStringLiteral("   0,79")}));
    QCOMPARE(sichtbar(u.ListBox1()), (QStringList{QStringLiteral("[05]    Butter"), QStringLiteral("[05]    Quark")}));
    // The drop-down list is sized to the number of groups, here three.
    QCOMPARE(u.ComboBox1()->maxVisibleItems(), 3);

    u.waehleGruppe(2);
    QCOMPARE(zeilenAnzahl(u.ListBox1()), 0);
    QCOMPARE(zeilenAnzahl(u.ListBox2()), 0);
    // Group 05 names milch.jpg, which this test does not create, so a missing picture must not
    // raise a message either.
    QCOMPARE(u.fake.nachrichten.size(), 0);
}

void TstHauptfenster::datumUndPreisspalte()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // Row 1 is Äpfel, and the price column has to select the same row. The two lists are tied
    // together by row number alone.
    setzeZeile(u.ListBox1(), 1);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 13.03.2006"));
    QCOMPARE(ausgewaehlt(u.ListBox2()), 1);
    // Birnen has no date: the label keeps the previous one.
    setzeZeile(u.ListBox1(), 2);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 13.03.2006"));
    QCOMPARE(ausgewaehlt(u.ListBox2()), 2);
    setzeZeile(u.ListBox1(), 3);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 01.02.2020"));
    // A group change shows the date of its first article, which it selects.
    u.waehleGruppe(1);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 14.03.2006"));
    QCOMPARE(ausgewaehlt(u.ListBox2()), 0);
    // An empty group clears it.
    u.waehleGruppe(2);
    QCOMPARE(u.Label1()->text(), QString());
}

void TstHauptfenster::preisspalteWaehltArtikel()
{
    Umgebung u;
    QString viele = QStringLiteral("[Einstellungen]\n#[01]  Viel\n");
    // Sixty articles are more than the list can show at once, so both lists have something to
    // scroll.
    for (int i = 0; i < 60; ++i)
        viele += QStringLiteral("[01]    Artikel %1  #pr EUR         1,50 #Datum:01.01.2020\n").arg(i);
    u.datenbank(QStringLiteral("Laden.DAT"), viele);
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // Row 41 lies outside the first page, and selecting it has to scroll the article list and take
    // the price column along.
    setzeZeile(u.ListBox1(), 41);
    const int oben = u.ListBox1()->verticalScrollBar()->value();
    QVERIFY(oben > 0);
    QCOMPARE(u.ListBox2()->verticalScrollBar()->value(), oben);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 01.01.2020"));

    // A marker text: choosing a price selects the matching article but leaves the date label
    // alone, so the marker has to survive the next step.
    u.Label1()->setText(QStringLiteral("unverändert"));
    setzeZeile(u.ListBox2(), 43);
    QCOMPARE(ausgewaehlt(u.ListBox1()), 43);
    QCOMPARE(u.ListBox1()->verticalScrollBar()->value(), u.ListBox2()->verticalScrollBar()->value());
    QCOMPARE(u.Label1()->text(), QStringLiteral("unverändert"));

    // Scrolling one list (the wheel, the scroll bar) scrolls the other along, to the end too.
    for (QAbstractItemView *liste : {u.ListBox1(), u.ListBox2()}) {
        // A position in the middle, the far end and back to the top, each set from either list.
        // The end is reached in both just when their scroll ranges are equally long.
        for (const int wert : {5, liste->verticalScrollBar()->maximum(), 0}) {
            liste->verticalScrollBar()->setValue(wert);
            QCOMPARE(u.ListBox1()->verticalScrollBar()->value(), wert);
            QCOMPARE(u.ListBox2()->verticalScrollBar()->value(), wert);
        }
    }
}

void TstHauptfenster::klickAufGewaehltenArtikel()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // After start-up the first article is selected and shown.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));
    // The first article is already selected, so clicking it changes no selection. With the label
    // emptied, the date can return through the click itself and in no other way.
    u.Label1()->clear();
    const auto klick = [&u](int zeile) {
        QWidget *flaeche = u.ListBox1()->viewport();
        // A click in the middle of the row, in the viewport's coordinates. It needs a laid-out,
        // shown list, which is why zeige comes first.
        QTest::mouseClick(flaeche, Qt::LeftButton, {},
                          u.ListBox1()->visualRect(u.ListBox1()->model()->index(zeile, 0)).center());
    };
    klick(0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));
    QCOMPARE(ausgewaehlt(u.ListBox2()), 0);

    // Clicking the shown article again shows it again; a click on another one shows that one.
    u.Label1()->setText(QStringLiteral("anders"));
    klick(0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));
    klick(1);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 13.03.2006"));
    QCOMPARE(ausgewaehlt(u.ListBox2()), 1);
}

void TstHauptfenster::groessenGrenzen_data()
{
    QTest::addColumn<QSize>("gewuenscht");
    QTest::addColumn<QSize>("erhalten");
    // The three rows together pin a greatest width of 940 and a least height of 320: 1000 is cut
    // to 940 and 300 is raised to 320, while the other side is kept.
    QTest::addRow("too wide") << QSize(1000, 400) << QSize(940, 400);
    QTest::addRow("too low") << QSize(700, 300) << QSize(700, 320);
    QTest::addRow("within limits") << QSize(600, 700) << QSize(600, 700);
}

void TstHauptfenster::groessenGrenzen()
{
    QFETCH(QSize, gewuenscht);
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    // Checked before the window is shown, so this is the size the form gives itself.
    QCOMPARE(u.form->size(), QSize(761, 321));
    QCOMPARE(u.form->windowTitle(), QStringLiteral("Marktbogen - "));
    QVERIFY(!(u.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    u.zeige();
    u.form->resize(gewuenscht);
    QTEST(u.form->size(), "erhalten");
    // The lists follow the window: the price column keeps its width and its distance to
    // the right edge, the article list takes the rest.
    QCoreApplication::processEvents();
    const int rechts = u.form->centralWidget()->width();
    QCOMPARE(u.ListBox2()->width(), 78);
    // right() is the last pixel inside the widget, one less than its left edge plus its width,
    // which explains the added 1 here and below. The distance comes to 753 - 475 + 1 = 279 at
    // every window size.
    QCOMPARE(rechts - u.ListBox2()->geometry().right(), 753 - (397 + 78) + 1);
    QCOMPARE(u.ListBox2()->x() - u.ListBox1()->geometry().right(), 4 + 1);
    // The database selector keeps its distance to the lower edge: 275 - 250 + 1 = 26.
    QCOMPARE(u.form->centralWidget()->height() - u.ComboBox2()->geometry().bottom(), 275 - (224 + 26) + 1);
}

void TstHauptfenster::linksPfeilNachGruppenwechsel_data()
{
    QTest::addColumn<int>("gewaehlt"); // selected right after the group change; -1: as it leaves it
    QTest::addColumn<int>("danach");
    // A group change posts a Left key to the article list, and in the list Left moves one row up.
    // Row 2 therefore ends at 1, while row 0 has nowhere to go.
    QTest::addRow("third entry moves one up") << 2 << 1;
    QTest::addRow("first entry stays") << 0 << 0;
    QTest::addRow("the change selects the first entry") << -1 << 0;
}

void TstHauptfenster::linksPfeilNachGruppenwechsel()
{
    QFETCH(int, gewaehlt);
    QFETCH(int, danach);
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // Goes to another group first and lets its queued key run out, so that exactly one key is
    // still waiting after the change back to group 0.
    u.waehleGruppe(1);
    QCoreApplication::processEvents();
    u.waehleGruppe(0);
    // As the search window does: pick a group, then an entry, before the queued key arrives.
    if (gewaehlt >= 0)
        setzeZeile(u.ListBox1(), gewaehlt);
    // Emptied before the key arrives, so a text found later was written by the move the key
    // caused.
    u.Label1()->clear();
    // Checked before the event loop runs: the selection is still the one made above, or row 0 as
    // the group change left it.
    QCOMPARE(ausgewaehlt(u.ListBox1()), std::max(gewaehlt, 0));
    QCoreApplication::processEvents();
    QCOMPARE(ausgewaehlt(u.ListBox1()), danach);
    QCOMPARE(ausgewaehlt(u.ListBox2()), danach);
    // From row 2 the key leads to Äpfel of 13.03.2006. In the other rows the selection does not
    // move, so nothing writes the label and it stays empty.
    QCOMPARE(u.Label1()->text(), gewaehlt > 0 ? QStringLiteral("Artikel eingegeben am: 13.03.2006") : QString());
    QCOMPARE(u.form->focusWidget(), u.ListBox1());
}

// After a group change the outlined first article is the selected one: the panel and the
// date show it, Down goes on to the second.
void TstHauptfenster::pfeilRunterNachGruppenwechsel()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    u.waehleGruppe(1);
    // Lets the queued Left key of the first change pass, so it cannot interfere with the second.
    QCoreApplication::processEvents();
    u.waehleGruppe(0);
    QCoreApplication::processEvents();
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
    QCOMPARE(u.ListBox1()->currentIndex().row(), 0);
    QCOMPARE(ausgewaehlt(u.ListBox2()), 0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));
    // The selected row also has to be the current one, because the list moves on from the current
    // row. If just the highlight were set, Down could land on row 0 and not on row 1.
    QTest::keyClick(u.ListBox1(), Qt::Key_Down);
    QCOMPARE(ausgewaehlt(u.ListBox1()), 1);
    QCOMPARE(ausgewaehlt(u.ListBox2()), 1);
}

// The arrow keys in the closed group selector step through the groups; the keyboard stays
// there, so the next arrow is the next group, not the next article.
void TstHauptfenster::gruppenMitPfeiltasten()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // Keyboard focus is given within the active window alone, so the test waits for activation
    // before it sets the focus.
    u.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(u.form.get()));
    u.ComboBox1()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), u.ComboBox1());

    QTest::keyClick(u.ComboBox1(), Qt::Key_Down);
    // This would also deliver a queued move of the focus to the article list, so the focus check
    // below is made after it and not before.
    QCoreApplication::processEvents();
    QCOMPARE(u.ComboBox1()->currentIndex(), 1);
    QCOMPARE(sichtbar(u.ListBox1()), (QStringList{QStringLiteral("[05]    Butter"), QStringLiteral("[05]    Quark")}));
    QCOMPARE(QApplication::focusWidget(), u.ComboBox1());
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 14.03.2006"));

    QTest::keyClick(u.ComboBox1(), Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(u.ComboBox1()->currentIndex(), 2);
    // The group without articles must not break the chain: focus stays in the selector, and Up
    // leads back to group 05.
    QCOMPARE(zeilenAnzahl(u.ListBox1()), 0);
    QCOMPARE(QApplication::focusWidget(), u.ComboBox1());
    QTest::keyClick(u.ComboBox1(), Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(u.ComboBox1()->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), u.ComboBox1());

    // A group picked from the opened list goes on to its articles.
    u.waehleGruppe(0);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), u.ListBox1());
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
}

namespace {

// A drop-down list shows every entry, or scrolls to the ones it cannot show.
void pruefeAusklappliste(QComboBox *auswahl, int sichtbarHoechstens)
{
    // The second parameter is the largest number of entries the list is expected to show without
    // scrolling. A popup left open would disturb the next call, so it is closed at the end.
    auswahl->showPopup();
    QAbstractItemView *liste = auswahl->view();
    QTRY_VERIFY(liste->isVisible());
    const int n = auswahl->count();
    const QRect sicht = liste->viewport()->rect();
    // If the last entry lies inside the viewport of an unscrolled list, all those above it do,
    // too.
    if (n <= sichtbarHoechstens) {
        QVERIFY2(sicht.contains(liste->visualRect(liste->model()->index(n - 1, 0))), qPrintable(QString::number(n)));
    } else {
        QVERIFY(liste->verticalScrollBar()->isVisible());
        QVERIFY(liste->verticalScrollBar()->maximum() > 0);
        // Limits the popup to 22 rows of 18 pixels, 396 in all for a limit of 20, so it cannot
        // grow with the number of groups.
        QVERIFY(liste->window()->height() <= (sichtbarHoechstens + 2) * 18);
    }
    auswahl->hidePopup();
}

} // namespace

void TstHauptfenster::auswahllistenRollen()
{
    Umgebung u;
    QString gruppen = QStringLiteral("[Einstellungen]\nEingang=1\nKasse=99\n");
    // Writes one group and one article per number, with two digits, so that 7 becomes 07 and the
    // text order is the numeric order. arg() replaces every %1 in the text with the same number.
    for (int i = 1; i <= 80; ++i)
        gruppen +=
            QStringLiteral("#[%1]  Gruppe %1\n[%1]    Ware %1  #pr EUR         1,00\n").arg(i, 2, 10, QChar(u'0'));
    u.datenbank(QStringLiteral("Laden.DAT"), gruppen);
    for (int i = 1; i <= 10; ++i)
        u.datenbank(QStringLiteral("Filiale %1.DAT").arg(i, 2, 10, QChar(u'0')));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    QCOMPARE(u.ComboBox1()->count(), 80);
    // Ten branches and Laden make eleven, which is below the limit of 20 and has to fit; the 80
    // groups are above it and have to scroll.
    QCOMPARE(u.ComboBox2()->count(), 11);
    pruefeAusklappliste(u.ComboBox2(), 20);
    pruefeAusklappliste(u.ComboBox1(), 20);
    // Opened again with an entry from the middle chosen, where the list no longer begins at the
    // top.
    u.waehleGruppe(40);
    pruefeAusklappliste(u.ComboBox1(), 20);
}

void TstHauptfenster::langeNamenGekuerzt_data()
{
    QTest::addColumn<QString>("laden");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<bool>("gekuerzt");
    QTest::addRow("short names") << QStringLiteral("Laden") << QStringLiteral("Milch") << false;
    QTest::addRow("long names")
        << QStringLiteral("Großmarkt Müller & Söhne – Filiale Fürstenfeldbruck Süd")
        << QStringLiteral("Molkereiprodukte, Käse und Feinkost aus der Region und von überall sonst auf der Welt")
        << true;
}

// A name the box cannot show whole ends in "…"; its tooltip then tells it whole.
void TstHauptfenster::langeNamenGekuerzt()
{
    QFETCH(QString, laden);
    QFETCH(QString, gruppe);
    QFETCH(bool, gekuerzt);
    Umgebung u;
    // The database name becomes the file name, and the group name is put into a heading followed
    // by a picture entry, which must not appear in the tooltip.
    u.datenbank(laden + QStringLiteral(".DAT"),
                QStringLiteral("[Einstellungen]\nEingang=1\nKasse=9\n#[05]  %1                    #IMG=milch.jpg\n[05] "
                               "   Butter  #pr EUR         1,19\n")
                    .arg(gruppe));
    u.merke(laden);
    u.starte();
    u.zeige();
    QCOMPARE(u.ComboBox2()->currentText(), laden);
    // Sends the tooltip event directly instead of waiting for the mouse to rest. An older tooltip
    // is hidden first, so its text is not taken for this widget's; an empty result means that no
    // tooltip appeared.
    const auto tipp = [](QWidget *w) {
        QToolTip::hideText();
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipp(u.ComboBox2()), gekuerzt ? laden : QString());
    // The tooltip shows "[05]  " without the tab that the selector's own entry has before the
    // bracket.
    QCOMPARE(tipp(u.ComboBox1()), gekuerzt ? QStringLiteral("[05]  ") + gruppe : QString());

    // The box shows "…" at its end where the name is cut.
    const QFontMetrics fm(u.ComboBox2()->font());
    const QString gezeigt = fm.elidedText(laden, Qt::ElideRight, u.ComboBox2()->width() - 30);
    QCOMPARE(gezeigt.endsWith(u'…'), gekuerzt);
}

// A database copied into the folder joins the selector at once; the open one stays chosen.
void TstHauptfenster::neueDatenbankImOrdner()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.datenbank(QStringLiteral("Zweiter.DAT"));
    u.merke(QStringLiteral("Zweiter"));
    u.starte();
    u.zeige();
    // Leaves the first group on purpose: if the folder change reloaded the open database, the
    // group selector would jump back to index 0, which is checked further down.
    u.waehleGruppe(1);
    QCoreApplication::processEvents();
    QCOMPARE(texte(u.ComboBox2()), (QStringList{QStringLiteral("Laden"), QStringLiteral("Zweiter")}));

    u.datenbank(QStringLiteral("Aldi.dat"));
    // The folder is watched through the event loop, so the list changes some time after the file
    // is written.
    QTRY_COMPARE(texte(u.ComboBox2()),
                 (QStringList{QStringLiteral("Aldi"), QStringLiteral("Laden"), QStringLiteral("Zweiter")}));
    // Aldi is sorted in at the top and moves Zweiter from index 1 to 2, so the choice has to
    // follow the name and not the index.
    QCOMPARE(u.ComboBox2()->currentText(), QStringLiteral("Zweiter"));
    QCOMPARE(u.ComboBox1()->currentIndex(), 1);
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Zweiter.DAT")));

    // Removes a database that is not open: its entry goes, and the open one stays as it is.
    QVERIFY(QFile::remove(u.dir.datei(QStringLiteral("Laden.DAT"))));
    QTRY_COMPARE(texte(u.ComboBox2()), (QStringList{QStringLiteral("Aldi"), QStringLiteral("Zweiter")}));
    QCOMPARE(u.ComboBox2()->currentText(), QStringLiteral("Zweiter"));
    // The new one opens like any other.
    u.ComboBox2()->setCurrentIndex(0);
    Q_EMIT u.ComboBox2()->activated(0);
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Aldi.dat")));
    QCOMPARE(u.ComboBox1()->count(), 3);
    QCOMPARE(u.fake.nachrichten.size(), 0);
}

void TstHauptfenster::enterInListe_data()
{
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("gewaehlt"); // lines on the shopping list afterwards
    QTest::addColumn<QString>("artikel");
    QTest::addRow("Return on an article") << 0 << 1 << int(Qt::Key_Return) << 1 << QStringLiteral("Äpfel");
    QTest::addRow("keypad Enter on an article") << 0 << 1 << int(Qt::Key_Enter) << 1 << QStringLiteral("Äpfel");
    QTest::addRow("other key") << 0 << 1 << int(Qt::Key_Down) << 0 << QString();
    // A row number of -1 means that the test selects nothing itself. Group 2 has no articles, so
    // Return finds nothing to add and must not cause a message.
    QTest::addRow("Return in an empty list") << 2 << -1 << int(Qt::Key_Return) << 0 << QString();
    // Here -1 relies on the group change selecting Butter, the first article of group 05.
    QTest::addRow("Return right after a group change")
        << 1 << -1 << int(Qt::Key_Return) << 1 << QStringLiteral("Butter");
}

void TstHauptfenster::enterInListe()
{
    QFETCH(int, gruppe);
    QFETCH(int, zeile);
    QFETCH(int, taste);
    QFETCH(QString, artikel);
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    // The list window is a child of the form but lives on the stack. Declared after u, it is
    // destroyed first and leaves the form's children, so the form does not try to delete it.
    TBtnRightDlg liste(u.sitzung, u.form.get(), u.form.get());
    verbindeHauptfensterMitListe(*u.form, liste);
    u.zeige();
    u.waehleGruppe(gruppe);
    // Lets the key queued by the group change pass before a row is chosen; otherwise it would move
    // that choice one row up.
    QCoreApplication::processEvents();
    if (zeile >= 0)
        setzeZeile(u.ListBox1(), zeile);
    QTest::keyClick(u.ListBox1(), Qt::Key(taste));
    QCoreApplication::processEvents();
    // QTEST fetches the expected column by name and needs the same type on both sides, hence the
    // conversion to int.
    QTEST(int(liste.einkaufsliste().posten().size()), "gewaehlt");
    if (!liste.einkaufsliste().istLeer())
        QVERIFY(liste.einkaufsliste().gewaehlteZeilen().first().contains(artikel));
    QCOMPARE(u.fake.nachrichten.size(), 0);
}

void TstHauptfenster::kontextmenue()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    auto *popup = u.form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    QVERIFY(popup);
    QStringList punkte;
    for (QAction *a : popup->actions())
        punkte << a->text();
    QCOMPARE(punkte, (QStringList{QStringLiteral("Artikel Bearbeiten"), QStringLiteral("Artikel Neu"),
                                  QStringLiteral("Artikel Ausschneiden"), QStringLiteral("Artikel Einfügen"),
                                  QStringLiteral("     "), QStringLiteral("Artikel Löschen"),
                                  QStringLiteral("Als Stammartikel …")}));
    // The right mouse button over the article list opens it.
    QWidget *ziel = u.ListBox1()->viewport();
    // Sent to the viewport, which is the widget that receives the mouse in a scrolling list. The
    // event carries the position both within the widget and on the screen, where the menu opens.
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, QPoint(5, 5), ziel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ziel, &ereignis);
    QTRY_VERIFY(popup->isVisible());
    popup->close();
}

void TstHauptfenster::datenbankwechsel()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    // One group and one article with other numbers and another date than the sample, so anything
    // left over from Laden would be noticed.
    u.datenbank(QStringLiteral("Markt.DAT"),
                QStringLiteral("[Einstellungen]\n#[03]  Brot\n"
                               "[03]    Brezel  #pr EUR         0,59 #Datum:02.02.2022\n"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    // Puts a date of the old database into the label, which the switch has to replace with that of
    // the new first article.
    setzeZeile(u.ListBox1(), 1);
    QVERIFY(!u.Label1()->text().isEmpty());
    u.ComboBox2()->setCurrentIndex(1);
    Q_EMIT u.ComboBox2()->activated(1);
    QCOMPARE(u.Label1()->text(), QStringLiteral("Artikel eingegeben am: 02.02.2022"));
    QCOMPARE(texte(u.ComboBox1()), QStringList{QStringLiteral("[03\t]  Brot")});
    QCOMPARE(sichtbar(u.ListBox1()), QStringList{QStringLiteral("[03]    Brezel")});
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Markt.DAT")));
    // The folder belonging to a database is its path without the extension, ending in a slash.
    QCOMPARE(u.sitzung.Datenbankordner(), u.dir.datei(QStringLiteral("Markt/")));
    // The search list joins an article's name and its group heading with a tab; the position
    // bracket in front of the article is left out.
    QCOMPARE(u.form->ArtikelSuchListe(), QStringList{QStringLiteral("Brezel\t[03]  Brot")});
    // The database the user opened is remembered at once, for the next start.
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("Datendatei")), QStringLiteral("Markt"));
}

void TstHauptfenster::sortieren_data()
{
    QTest::addColumn<bool>("an");
    QTest::addRow("switch on sorts the file") << true;
    QTest::addRow("switch off leaves the file untouched") << false;
}

void TstHauptfenster::sortieren()
{
    QFETCH(bool, an);
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"),
                QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n#[01]  Obst\n"
                               "[01]    Zucker  #pr EUR         0,89 #Datum:12.03.2006\n"
                               "[01]    äpfel  #pr EUR         1,99 #Datum:13.03.2006\n"
                               "[01]    Birnen  #pr EUR         2,49 #Datum:13.03.2006\n"));
    u.merke(QStringLiteral("Laden"));
    u.speicher.SchreibeRegKey(QStringLiteral("AlphabetischeSortierung"),
                              an ? QStringLiteral("1") : QStringLiteral("0"));
    const QString pfad = u.dir.datei(QStringLiteral("Laden.DAT"));
    {
        // The file is dated back to 2020, so a rewrite would give it a clearly newer time. Without
        // that, a write within the clock's resolution could go unnoticed. setFileTime needs the
        // file to be open.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    const QByteArray vorher = u.dir.lies(QStringLiteral("Laden.DAT"));
    // Read back from the file rather than taken from the constant, so rounding by the file system
    // does not matter.
    const QDateTime zeit = QFileInfo(pfad).lastModified();
    u.starte();
    u.zeige();
    u.form->DatenbankSortieren();
    QCOMPARE(u.fake.nachrichten.size(), 0);
    const QByteArray nachher = u.dir.lies(QStringLiteral("Laden.DAT"));
    if (an) {
        // "ä" is sorted like "a", and case is ignored. By byte value äpfel would come last, since
        // ä lies behind all plain letters in cp1252.
        QCOMPARE(nachher, cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n#[01]  Obst\n"
                                                      "[01]    äpfel  #pr EUR         1,99 #Datum:13.03.2006\n"
                                                      "[01]    Birnen  #pr EUR         2,49 #Datum:13.03.2006\n"
                                                      "[01]    Zucker  #pr EUR         0,89 #Datum:12.03.2006\n")));
    } else {
        QCOMPARE(nachher, vorher);
        // Equal content alone could also come from writing the same text again; the unchanged time
        // shows that nothing was written.
        QCOMPARE(QFileInfo(pfad).lastModified(), zeit);
    }
}

void TstHauptfenster::leerzeilenUndFehler()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    const QString pfad = u.dir.datei(QStringLiteral("Laden.DAT"));
    // Written after the start, because LeerzeilenEntfernen is handed a path and works on the file
    // itself.
    u.dir.schreibe(QStringLiteral("Laden.DAT"),
                   cp1252Zeilen(QStringLiteral("[Einstellungen]\n\n\n \n#[01]  Obst\n\n")));
    u.form->LeerzeilenEntfernen(pfad);
    // Lines with nothing in them go, at the end of the file, too, while the line holding a single
    // blank stays: the program's files use such lines as spacing.
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.DAT")),
             cp1252Zeilen(QStringLiteral("[Einstellungen]\n \n#[01]  Obst\n")));
    QCOMPARE(u.fake.nachrichten.size(), 0);

    // The file vanished behind the program's back: both say so and write nothing.
    QVERIFY(QFile::remove(pfad));
    u.form->DatenbankSortieren();
    u.form->LeerzeilenEntfernen(pfad);
    const QString meldung = QStringLiteral("Die Datei ") + pfad +
                            QStringLiteral(" konnte nicht geöffnet werden! Die Datei ist nicht vorhanden.");
    // Two equal messages, one from each call.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), (QStringList{meldung, meldung}));
    QVERIFY(!QFileInfo::exists(pfad));
}

void TstHauptfenster::menues()
{
    Umgebung u;
    // Started without any database, so the texts and states below are those of an empty program.
    u.starte();
    QStringList leiste;
    for (QAction *a : u.form->menuBar()->actions())
        leiste << a->text();
    QCOMPARE(leiste,
             (QStringList{QStringLiteral("&Datenbank"), QStringLiteral("&Artikel"), QStringLiteral("&Gruppe"),
                          QStringLiteral("&Marktbogen"), QStringLiteral("&Produkt-Infotext"), QStringLiteral("S&uche"),
                          QStringLiteral("Ein&stellungen"), QStringLiteral("&Hilfe")}));
    // Every title has an Alt letter of its own.
    QList<QKeySequence> buchstaben;
    // Checks each title against those before it, and also that it has a letter at all.
    for (const QString &titel : leiste) {
        const QKeySequence b = QKeySequence::mnemonic(titel);
        QVERIFY2(!b.isEmpty() && !buchstaben.contains(b), qPrintable(titel));
        buchstaben << b;
    }
    const auto punkt = [&](const char *name) { return u.form->findChild<QAction *>(QLatin1String(name)); };
    QStringList artikel;
    // Index 1 is the article menu, the second title in the bar.
    for (QAction *a : u.form->menuBar()->actions().at(1)->menu()->actions())
        artikel << a->text();
    QCOMPARE(artikel,
             (QStringList{QStringLiteral("in Marktbogen &Einfügen"), QStringLiteral("&Bearbeiten"),
                          QStringLiteral("&Neu"), QStringLiteral("&Ausschneiden"), QStringLiteral("Ein&fügen"),
                          QStringLiteral("  "), QStringLiteral("&Löschen"), QStringLiteral("Als S&tammartikel …")}));
    // These two entries are available even though no database is open.
    QVERIFY(punkt("inMarktbogeneinfgen1")->isEnabled());
    QVERIFY(punkt("oeffnen1")->isEnabled());
    QCOMPARE(punkt("oeffnen1")->text(), QStringLiteral("&Öffnen"));
    QCOMPARE(punkt("Infober1")->text(), QStringLiteral("&Info über..."));
    // Nothing can be pasted before something was cut.
    QVERIFY(!punkt("Einfuegen")->isEnabled());
    QVERIFY(!punkt("ArtikelEinfuegen1")->isEnabled());
    QCOMPARE(punkt("ArtikelEinfuegen1")->text(), QStringLiteral("Artikel Einfügen"));
}

void TstHauptfenster::listenfensterBuchstaben()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    u.starte();
    // Declared after u, so it is gone before the form that is its parent.
    TBtnRightDlg liste(u.sitzung, u.form.get(), u.form.get());
    verbindeHauptfensterMitListe(*u.form, liste);
    u.zeige();
    QVERIFY(u.form->findChild<QAction *>(QStringLiteral("Einstellungen1"))->isEnabled());
    liste.show();
    liste.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&liste));

    // No Alt letter twice among the list window's buttons.
    QList<QKeySequence> buchstaben;
    const QList<QPushButton *> knoepfe = liste.findChildren<QPushButton *>();
    for (const QPushButton *k : knoepfe) {
        const QKeySequence b = QKeySequence::mnemonic(k->text());
        // A button without a letter is allowed here, unlike a menu title.
        QVERIFY2(b.isEmpty() || !buchstaben.contains(b), qPrintable(k->text()));
        buchstaben << b;
    }

    // Alt+S is the list's "Speichern", not the main window's "Einstellungen" (which would
    // run an unscripted dialog and fail here).
    u.fake.dateiAntworten.enqueue(std::nullopt);
    auto *zeilen = liste.findChild<QWidget *>(QStringLiteral("RichEdit1"));
    // The focus is put into the text field, because that is where a user types and where the key
    // has to reach the window's shortcuts from.
    zeilen->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), zeilen);
    QTest::keyClick(zeilen, Qt::Key_S, Qt::AltModifier);
    // The recorded title proves which command ran.
    QTRY_COMPARE(u.fake.dateiDialogTitel, QStringList{QStringLiteral("Speichern unter")});
    QCOMPARE(u.fake.nachrichten.size(), 0);
}

namespace {

// The Alt letters of one window (its buttons, labels that lead to a field, group boxes and
// the titles of its menu bar) and of each of its menus: a letter used twice in one of them.
QStringList doppelteBuchstaben(QWidget *fenster)
{
    QStringList doppelt;
    // Records the letter of one text in the given table, or reports a clash. "&Datenbank" is
    // stored under "alt+d", and a later text with the same letter is listed together with the
    // first one. Texts without a letter are skipped.
    const auto nimm = [&](QHash<QString, QString> &belegt, const QString &wo, const QString &text) {
        const QKeySequence taste = QKeySequence::mnemonic(text);
        if (taste.isEmpty())
            return;
        const QString buchstabe = taste.toString().toLower();
        if (belegt.contains(buchstabe))
            doppelt << QStringLiteral("%1: \"%2\" and \"%3\"").arg(wo, belegt[buchstabe], text);
        else
            belegt.insert(buchstabe, text);
    };
    // One table for buttons, labels, group boxes and menu titles, because their letters all work
    // at the same time in the window.
    QHash<QString, QString> fensterweit;
    const QString name = fenster->objectName();
    // findChildren also goes down into dialogs that are children of the main window. Comparing
    // window() keeps their buttons out, as each dialog is checked in its own call.
    for (const QAbstractButton *b : fenster->findChildren<QAbstractButton *>())
        if (b->window() == fenster)
            nimm(fensterweit, name, b->text());
    // A label's letter has an effect just when the label has a buddy to pass the focus to.
    for (const QLabel *l : fenster->findChildren<QLabel *>())
        if (l->window() == fenster && l->buddy())
            nimm(fensterweit, name, l->text());
    for (const QGroupBox *g : fenster->findChildren<QGroupBox *>())
        if (g->window() == fenster)
            nimm(fensterweit, name, g->title());
    if (auto *haupt = qobject_cast<QMainWindow *>(fenster))
        for (const QAction *a : haupt->menuBar()->actions())
            nimm(fensterweit, name, a->text());
    // Each menu gets a table of its own, since its letters count while it is open and may repeat
    // those of the window or of another menu.
    for (const QMenu *m : fenster->findChildren<QMenu *>()) {
        QHash<QString, QString> imMenue;
        for (const QAction *a : m->actions())
            nimm(imMenue, name + QStringLiteral(" › ") + m->objectName(), a->text());
    }
    return doppelt;
}

} // namespace

// Every window's Alt letters lead to one command each.
void TstHauptfenster::keinBuchstabeDoppelt()
{
    Umgebung u;
    u.datenbank(QStringLiteral("Laden.DAT"));
    u.merke(QStringLiteral("Laden"));
    FakeDrucker drucker;
    u.starte();
    // All these windows get the form as parent, which is how the search below finds them. They are
    // destroyed before u and so are never left to the form to delete.
    TBtnRightDlg liste(u.sitzung, u.form.get(), u.form.get());
    TBildanzeigeDlg bildanzeige(u.form.get());
    TEinstellForm einstellungen(u.sitzung, u.form.get());
    TTextBearbeitenForm editor(u.form.get());
    TSuchForm suche(u.form.get());
    TAboutBox info(u.form.get());
    TVorschauDlg vorschau(u.sitzung, u.form.get());
    TArtikelEingDlg artikelAendern(u.form.get());
    TArtikelNeuDlg artikelNeu(u.ComboBox1(), u.form.get());
    TDatenbankneuDlg datenbankNeu(u.form.get());
    TGruppebearbeitenDlg gruppeAendern(u.form.get());
    TGruppeNeuDlg gruppeNeu(u.form.get());
    QList<QWidget *> fenster{u.form.get()};
    for (QDialog *d : u.form->findChildren<QDialog *>())
        fenster << d;
    // The main window and the twelve dialogs above make 13. A dialog that did not pass on its
    // parent would be missing from the search and go unchecked without this line.
    QVERIFY(fenster.size() >= 13);
    QStringList doppelt;
    for (QWidget *f : std::as_const(fenster))
        doppelt << doppelteBuchstaben(f);
    // All clashes are collected first, so one run lists every one of them.
    QVERIFY2(doppelt.isEmpty(), qPrintable(doppelt.join(u'\n')));
}

void TstHauptfenster::aussenHinweisGanz_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("short name") << QStringLiteral("Laden");
    QTest::addRow("long name") << QStringLiteral("Großmarkt Müller und Söhne Filiale Fürstenfeldbruck Süd");
}

void TstHauptfenster::aussenHinweisGanz()
{
    QFETCH(QString, name);
    Umgebung u;
    u.datenbank(name + QStringLiteral(".DAT"));
    u.merke(name);
    u.starte();
    u.zeige();
    auto *dokument = u.form->findChild<Bearbeitung::KatalogDokument *>();
    QVERIFY(dokument);
    // Emits the document's signal by hand, so the notice appears at once and without a real change
    // to the file.
    Q_EMIT dokument->vonAussenGeladen(u.dir.datei(name + QStringLiteral(".DAT")));
    const auto *hinweis = u.form->findChild<QLabel *>(QStringLiteral("AussenHinweis"));
    QVERIFY(hinweis->isVisible());
    QVERIFY(hinweis->text().contains(name + QStringLiteral(".DAT wurde außerhalb des Programms geändert")));
    // Every line of the notice lies inside the label, and the label inside the window.
    const QRect innen = hinweis->contentsRect();
    // The text has to be measured the way the label draws it: broken into lines if the label
    // wraps, otherwise as it stands.
    const int fluss = hinweis->wordWrap() ? int(Qt::TextWordWrap) : 0;
    // The width is the label's own and the height is practically unlimited, so the result shows
    // how much room the text really needs.
    const QRect gebraucht =
        hinweis->fontMetrics().boundingRect(QRect(0, 0, innen.width(), 10000), fluss, hinweis->text());
    QVERIFY2(gebraucht.width() <= innen.width() && gebraucht.height() <= innen.height(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(gebraucht.width())
                            .arg(gebraucht.height())
                            .arg(innen.width())
                            .arg(innen.height())));
    // The label's geometry is given in its parent's coordinates, which is why it is compared with
    // the central widget's own rectangle.
    QVERIFY(u.form->centralWidget()->rect().contains(hinweis->geometry()));
}

void TstHauptfenster::schlechteDateien_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("gruppen");
    QTest::addColumn<int>("artikel"); // in the first group

    // Most rows begin with this heading, so the first group exists before the odd content follows.
    const QByteArray kopf = "[Einstellungen]\r\n#[01]  Obst\r\n";
    // The NUL is added as a single character, because a string literal would end there when
    // converted to a byte array. It must end neither the line nor the file.
    QTest::addRow("NUL bytes") << kopf + "[01]    Ba" + '\0' + "na  #pr EUR 1,00\r\n#[02]  X" + '\0' + "Y\r\n"
                               << 2 << 1;
    // CR alone and LF alone both end a line, runs of them give empty lines, and the last line has
    // no ending at all. Read that way, the text holds the groups 01 and 02, with A and B in the
    // first.
    QTest::addRow("lone CR and LF") << QByteArray("[Einstellungen]\r#[01]  Obst\n[01]    A  #pr EUR 1,00\r"
                                                  "[01]    B  #pr EUR 2,00\n\n\r\r#[02]  Brot")
                                    << 2 << 2;
    // The text has two article lines, but just one entry is expected in the list.
    QTest::addRow("line of 100,000 characters")
        << kopf + "[01]    Lang" + QByteArray(100000, 'x') + "  #pr EUR 1,00\r\n[01]    Kurz  #pr EUR 2,00\r\n"
        << 1 << 1;
    QByteArray viele = kopf;
    // Every hundredth line is a group heading: 1000 of them, and with the one in kopf 1001. The
    // first heading comes at i = 99, so the first group receives the articles 0 to 98, which is
    // 99.
    for (int i = 0; i < 100000; ++i)
        viele += i % 100 == 99 ? QByteArray("#[") + QByteArray::number(i) + "]  Gruppe\r\n"
                               : QByteArray("[01]    Artikel ") + QByteArray::number(i) + "  #pr EUR 1,00\r\n";
    QTest::addRow("100,000 lines") << viele << 1001 << 99;
    QByteArray alle;
    // The counter is an int, since a char could not hold a value above 0xff and the loop would not
    // end. The 224 bytes include "#", brackets and digits, which must not be taken for markers
    // inside a name.
    for (int b = 0x20; b <= 0xff; ++b)
        alle += char(b);
    QTest::addRow("bytes 0x20 to 0xFF") << kopf + "[01]    " + alle + "  #pr EUR 1,00\r\n" << 1 << 1;
}

void TstHauptfenster::schlechteDateien()
{
    QFETCH(QByteArray, inhalt);
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Laden.DAT"), inhalt);
    u.merke(QStringLiteral("Laden"));
    u.starte();
    u.zeige();
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QTEST(u.ComboBox1()->count(), "gruppen");
    QTEST(zeilenAnzahl(u.ListBox1()), "artikel");
    // Prices and articles belong together by row, so both lists need the same length even for
    // damaged lines.
    QCOMPARE(zeilenAnzahl(u.ListBox2()), zeilenAnzahl(u.ListBox1()));
    // No entry may be longer than 255 characters, however long its line in the file is.
    for (int i = 0; i < zeilenAnzahl(u.ListBox1()); ++i)
        QVERIFY(zeilenText(u.ListBox1(), i).size() <= 255);
    // The file is only read.
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.DAT")), inhalt);
}

// Supplies main() with an application object; the moc output has to follow in this same file,
// because the test class is declared here.
QTEST_MAIN(TstHauptfenster)
#include "tst_hauptfenster.moc"
