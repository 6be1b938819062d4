/*
 * Runs the search window against a real main window built on a small temporary database. The
 * window's modal run is replaced: sucheOeffnen queues the steps of a test, triggers the menu item,
 * and the steps run while the dialog counts as open. They type, click and read the selected entry
 * and the result label, and afterwards the test checks what the main window shows. Further tests
 * cover the search index built in the background, where a change must outdate a build already
 * under way, and the opening of the help document.
 */
#include "app/fenster.h"
#include "editing/katalogdokument.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// "Milch" is part of "Milchreis" (same group) and of the group name "Milch frisch"; the
// group "Milch" carries a picture marker.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     " \n"
                                     "Eingang=1\n"
                                     "Kasse=25\n"
                                     " \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006\n"
                                     "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n"
                                     "[01]    Kiwi  #pr EUR         0,39 #Datum:01.02.2020\n"
                                     "#[05]  Milch                    #IMG=milch.jpg\n"
                                     "[05]    Milch  #pr EUR         0,99 #Datum:02.01.2021\n"
                                     "[05]    Milchreis  #pr EUR         1,49 #Datum:03.01.2021\n"
                                     "[05]    Quark  #pr EUR         0,79 #Datum:04.01.2021\n"
                                     "#[06]  Milch frisch\n"
                                     "[06]    Sahne  #pr EUR         0,69 #Datum:05.01.2021\n");

// Members are built in the order of their declaration: the settings store takes its file from dir,
// and the session takes the store.
struct Umgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TSuchForm> suche;

    // An empty text writes neither database nor setting, so the window then starts without either.
    explicit Umgebung(const QString &datenbank = Laden)
    {
        // The temporary directory becomes the working directory before the window is built, so
        // that relative paths end up there.
        QDir::setCurrent(dir.pfad());
        if (!datenbank.isEmpty()) {
            dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(datenbank));
            speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
        }
        form = std::make_unique<TMainForm>(sitzung);
        suche = std::make_unique<TSuchForm>(form.get());
        verbindeHauptfensterMitSuche(*form, *suche);
        form->show();
        QTRY_VERIFY(!sitzung.ErsterAufbau);
        // Drops whatever start-up reported; the tests then see only the messages they caused.
        fake.leeren();
    }
    ~Umgebung()
    {
        // The search window goes first, since it was built on the form. The working directory
        // moves away last, before dir is destroyed, because members outlive this body.
        suche.reset();
        form.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The menu item "Suche"; the window's modal run is replaced by the given steps.
    void sucheOeffnen(const std::function<void()> &schritte)
    {
        // The steps run inside trigger() below, before sucheOeffnen returns, so a test may capture
        // its locals by reference.
        fake.dialogAntworten.enqueue([schritte](QDialog *) {
            schritte();
            return int(QDialog::Accepted);
        });
        form->findChild<QAction *>(QStringLiteral("suche1"))->trigger();
        // An answer still queued would mean that no dialog opened and the steps never ran.
        QVERIFY(fake.dialogAntworten.isEmpty());
    }

    QLineEdit *Edit1() const { return element<QLineEdit>(suche.get(), "Edit1"); }
    QLabel *Ergebnis() const { return element<QLabel>(suche.get(), "Label1"); }
    QAbstractItemView *Artikel() const { return element<QAbstractItemView>(form.get(), "ListBox1"); }
    QComboBox *Gruppen() const { return element<QComboBox>(form.get(), "ComboBox1"); }

    // The name of the entry the search window has selected, or empty.
    QString gewaehlterName() const
    {
        // An entry is name, tab, group: "Sahne\t[06]  Milch frisch" yields "Sahne". An index of -1
        // stands for no selection and gives the empty string.
        const int i = suche->ausgewaehlt();
        return i < 0 ? QString() : suche->eintraege().at(i).section(u'\t', 0, 0);
    }

    // Key by key, umlauts included (QTest::keyClicks takes ASCII only).
    void tippe(const QString &text)
    {
        // Removes the old text first, so that the characters form a new search term instead of
        // extending the last one.
        Edit1()->clear();
        for (const QChar c : text) {
            // Key code 0 with the character as text: the line edit inserts the text, whatever the
            // keyboard layout. sendEvent delivers at once and needs no focus, so the window may
            // stay hidden.
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(Edit1(), &druck);
            QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(Edit1(), &los);
        }
    }
};

// Row of the first fully selected line, or -1 without one.
int ausgewaehlt(const QAbstractItemView *l)
{
    const auto zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

} // namespace

// Each test, and each row of a data table, starts with windows and a directory of its own, so
// neither a search position nor a renamed article carries over.
class TestSuchfenster final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtAlleArtikelMitGruppe();
    void tippenUndSuchen();
    void gruppensucheInNamensfolge();
    void enterImTextfeldSuchtNur();
    void zumArtikel_data();
    void zumArtikel();
    void leereListeAendertNichts();
    void indexImHintergrund();
    void hilfe_data();
    void hilfe();
};

void TestSuchfenster::zeigtAlleArtikelMitGruppe()
{
    Umgebung u;
    QStringList gezeigt;
    u.sucheOeffnen([&] { gezeigt = u.suche->eintraege(); });
    QCOMPARE(gezeigt, u.form->ArtikelSuchListe());
    // Three articles of group 01, three of 05 and one of 06; the group headings are no entries.
    QCOMPARE(gezeigt.size(), 7);
    QVERIFY(gezeigt.contains(QStringLiteral("Sahne\t[06]  Milch frisch")));
    QCOMPARE(element<QAbstractItemView>(u.suche.get(), "ListBox1")->model()->rowCount(), 7);

    // What the list shows: the group as it is named, without the picture marker of its line.
    const QAbstractItemModel *liste = element<QAbstractItemView>(u.suche.get(), "ListBox1")->model();
    // Read through the model's display role, because the list may show a text that differs from
    // the entry behind it.
    QStringList angezeigt;
    for (int i = 0; i < liste->rowCount(); ++i)
        angezeigt << liste->index(i, 0).data(Qt::DisplayRole).toString();
    QCOMPARE(angezeigt, (QStringList{"Äpfel\t[01]  Obst und Gemüse", "Bananen\t[01]  Obst und Gemüse",
                                     "Kiwi\t[01]  Obst und Gemüse", "Milch\t[05]  Milch", "Milchreis\t[05]  Milch",
                                     "Quark\t[05]  Milch", "Sahne\t[06]  Milch frisch"}));
}

// Typing searches as the text grows; the button searches on and wraps; the text, the label
// and the place of the search stay for the next opening.
void TestSuchfenster::tippenUndSuchen()
{
    Umgebung u;
    QStringList schritte;
    // Notes "name|label", so one string shows both where the selection stands and what the window
    // said about the search.
    const auto merke = [&] { schritte << u.gewaehlterName() + u'|' + u.Ergebnis()->text(); };
    auto *knopf = element<QPushButton>(u.suche.get(), "ArtikelsucheBitBtn");
    u.sucheOeffnen([&] {
        QCOMPARE(u.Edit1()->text(), QStringLiteral("Suchtexteingabe"));
        // Five keystrokes mean five searches, yet the result must still be Milch: a search that
        // moved on with each letter would already stand on Milchreis. The capitals show that ASCII
        // letters match in either case.
        u.tippe(QStringLiteral("MILCH"));
        merke();
        QTest::mouseClick(knopf, Qt::LeftButton);
        merke();
        // No third article name contains the text. The label says so, while the selection stays on
        // Milchreis.
        QTest::mouseClick(knopf, Qt::LeftButton);
        merke();
    });
    u.sucheOeffnen([&] {
        QCOMPARE(u.Edit1()->text(), QStringLiteral("MILCH"));
        merke();
        // After the miss the search starts again from the top and finds Milch. That position
        // survived the closing of the window, although the selection did not.
        QTest::mouseClick(knopf, Qt::LeftButton);
        merke();
        // Umlauts keep their case: "ä" does not find "Äpfel".
        u.tippe(QStringLiteral("äpfel"));
        // A miss changes only the label; the selection remains on Milch from the click before.
        merke();
        u.tippe(QStringLiteral("Äpfel"));
        merke();
    });
    QCOMPARE(schritte, (QStringList{
                           QStringLiteral("Milch|Artikel gefunden."),
                           QStringLiteral("Milchreis|Artikel gefunden."),
                           QStringLiteral("Milchreis|Artikel nicht gefunden!"),
                           // The list is filled again at each opening.
                           QStringLiteral("|Artikel nicht gefunden!"),
                           QStringLiteral("Milch|Artikel gefunden."),
                           QStringLiteral("Milch|Artikel nicht gefunden!"),
                           QStringLiteral("Äpfel|Artikel gefunden."),
                       }));
}

void TestSuchfenster::gruppensucheInNamensfolge()
{
    Umgebung u;
    QStringList gefunden;
    u.sucheOeffnen([&] {
        u.Edit1()->setText(QStringLiteral("OBST"));
        auto *knopf = element<QPushButton>(u.suche.get(), "BereichsucheBitBtn");
        // Three clicks step through the group's articles, the fourth finds no more and leaves Kiwi
        // selected, and the fifth begins again at Äpfel.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(knopf, Qt::LeftButton);
            gefunden << u.gewaehlterName() + u'|' + u.Ergebnis()->text();
        }
    });
    QCOMPARE(gefunden, (QStringList{
                           QStringLiteral("Äpfel|Gruppe gefunden."),
                           QStringLiteral("Bananen|Gruppe gefunden."),
                           QStringLiteral("Kiwi|Gruppe gefunden."),
                           QStringLiteral("Kiwi|Gruppe nicht gefunden!"),
                           QStringLiteral("Äpfel|Gruppe gefunden."),
                       }));
}

void TestSuchfenster::enterImTextfeldSuchtNur()
{
    Umgebung u;
    QStringList gewaehlt;
    u.sucheOeffnen([&] {
        // Shown for real, unlike in the other tests, because only a visible, active window can
        // give the text field the focus.
        u.suche->show();
        QVERIFY(QTest::qWaitForWindowExposed(u.suche.get()));
        u.suche->activateWindow();
        u.Edit1()->setFocus();
        QTRY_VERIFY(u.Edit1()->hasFocus());
        u.tippe(QStringLiteral("milch"));
        gewaehlt << u.gewaehlterName();
        // Return must act as a further search, from Milch to Milchreis, and must not close the
        // window as a default button would.
        QTest::keyClick(u.Edit1(), Qt::Key_Return);
        gewaehlt << u.gewaehlterName();
        QVERIFY(u.suche->isVisible());
        u.suche->hide();
    });
    QCOMPARE(gewaehlt, (QStringList{"Milch", "Milchreis"}));
    // Both hits lie in the second group, so index 0 proves that nothing jumped to the article.
    QCOMPARE(u.Gruppen()->currentIndex(), 0);
}

void TestSuchfenster::zumArtikel_data()
{
    // "gruppe" is the index in the group box and "zeile" the row within that group, both counted
    // from 0: Quark is the third article of the second group, hence 1 and 2.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("datum");

    QTest::addRow("shelf position in the bracket") << QStringLiteral("Bananen") << 0 << 1 << "12.03.2006";
    QTest::addRow("last of its group") << QStringLiteral("Kiwi") << 0 << 2 << "01.02.2020";
    QTest::addRow("name contained in the next article's name") << QStringLiteral("Milch") << 1 << 0 << "02.01.2021";
    QTest::addRow("last of a group with a picture marker") << QStringLiteral("Quark") << 1 << 2 << "04.01.2021";
    // A search for the group by part of its name would stop at "Milch", index 1, instead of "Milch
    // frisch", index 2.
    QTest::addRow("group whose name contains another group's") << QStringLiteral("Sahne") << 2 << 0 << "05.01.2021";
}

void TestSuchfenster::zumArtikel()
{
    QFETCH(QString, name);
    QFETCH(int, gruppe);
    QFETCH(int, zeile);
    QFETCH(QString, datum);

    Umgebung u;
    // From another group than the target's.
    u.Gruppen()->setCurrentIndex(gruppe == 2 ? 0 : 2);
    // Called by hand, since QComboBox emits no activated() when code changes the index. The
    // article list must show the other group before the jump.
    u.form->ComboBox1Change();
    // One turn of the event loop lets steps queued by the change run, so that they cannot disturb
    // the jump later.
    QTest::qWait(0);

    u.sucheOeffnen([&] {
        int i = 0;
        // The tab belongs to the comparison: "Milch\t" does not match the entry of Milchreis.
        while (i < u.suche->eintraege().size() && !u.suche->eintraege().at(i).startsWith(name + u'\t'))
            ++i;
        // Checked before i is used as a row.
        QVERIFY(i < u.suche->eintraege().size());
        element<QAbstractItemView>(u.suche.get(), "ListBox1")
            ->setCurrentIndex(element<QAbstractItemView>(u.suche.get(), "ListBox1")->model()->index(i, 0));
        QTest::mouseClick(element<QPushButton>(u.suche.get(), "Button1"), Qt::LeftButton);
    });
    QCOMPARE(u.Gruppen()->currentIndex(), gruppe);
    // The group is set when trigger() returns; the row is selected by a queued step and needs the
    // event loop.
    QTRY_COMPARE(ausgewaehlt(u.Artikel()), zeile);
    // The bracket and the blanks on both sides enclose the whole name, so "]    Milch  " cannot be
    // met by the line of Milchreis.
    QVERIFY(zeilenText(u.Artikel(), zeile).contains(QStringLiteral("]    ") + name + QStringLiteral("  ")));
    QTRY_COMPARE(element<QLabel>(u.form.get(), "Label1")->text(), QStringLiteral("Artikel eingegeben am: ") + datum);
    // The selection stays once the queued steps are done.
    QTest::qWait(20);
    QCOMPARE(ausgewaehlt(u.Artikel()), zeile);
}

void TestSuchfenster::leereListeAendertNichts()
{
    // One group without articles: the main window has a group to show, but the search has nothing
    // to list.
    Umgebung u(QStringLiteral("[Einstellungen]\nEingang=1\nKasse=2\n#[01]  Leer\n"));
    QCOMPARE(u.form->ArtikelSuchListe(), QStringList());
    u.sucheOeffnen([&] {
        // Nothing is selected at this click, so there is no article to jump to; group and list
        // must stay as they are.
        QTest::mouseClick(element<QPushButton>(u.suche.get(), "Button1"), Qt::LeftButton);
        u.tippe(QStringLiteral("x"));
        // With an empty list the label holds three blanks and not the "not found" text.
        QCOMPARE(u.Ergebnis()->text(), QStringLiteral("   "));
    });
    QCOMPARE(u.Gruppen()->currentIndex(), 0);
    QCOMPARE(zeilenAnzahl(u.Artikel()), 0);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// The index is made on its own thread once the window shows and again after each change;
// a build of bytes that a later change replaced never becomes the index.
void TestSuchfenster::indexImHintergrund()
{
    Umgebung u;
    Bearbeitung::KatalogDokument &dok = u.form->dokument();
    // No search has asked for the index yet, so it becomes ready through the background build
    // alone.
    QTRY_VERIFY(dok.suchListeBereit());
    QVERIFY(dok.suchListe().contains(QStringLiteral("Kiwi\t[01]  Obst und Gemüse")));

    // Renames one article of the first group through the document, as an edit in the window would,
    // and checks that the index counts as outdated at once. Price and date are those Kiwi already
    // has, so only the name changes.
    const auto umbenennen = [&](const QString &alt, const QString &neu) {
        dok.gruppeWaehlen(0); // "[01]  Obst und Gemüse"
        int zeile = -1;
        for (int i = 0; i < dok.artikelAnzahl(); ++i) {
            // Leading blanks and the price marker enclose the name, so only a line with exactly
            // this name matches.
            if (dok.artikelZeile(i).contains(QStringLiteral("    ") + alt + QStringLiteral("  #pr")))
                zeile = i;
        }
        QVERIFY(zeile >= 0);
        const Bearbeitung::Befehlsergebnis r =
            dok.artikelAendern(zeile, dok.artikelZeile(zeile), QStringLiteral("[01]    ") + neu, QStringLiteral("0,39"),
                               QDate(2020, 2, 1), false);
        QVERIFY2(r.ok, qPrintable(r.meldung));
        QVERIFY(!dok.suchListeBereit());
    };
    // This timer starts the builds. Its timeout is the only moment at which the test can tell that
    // one is about to run.
    auto *takt = dok.findChild<QTimer *>(QStringLiteral("suchIndexTakt"));
    QVERIFY(takt);
    QSignalSpy gestartet(takt, &QTimer::timeout);
    umbenennen(QStringLiteral("Kiwi"), QStringLiteral("Kiwano"));
    // The build of "Kiwano" starts; its end reaches the window only after the next change.
    QVERIFY(gestartet.wait(5000));
    // Sleeping blocks this thread's event loop: the worker gets time to finish "Kiwano", but its
    // result cannot be delivered before the next rename.
    QThread::msleep(100);
    umbenennen(QStringLiteral("Kiwano"), QStringLiteral("Kaki"));
    // Ready must mean the build of "Kaki". Accepting the late result would leave "Kiwano" in the
    // list, which the last check here excludes.
    QTRY_VERIFY(dok.suchListeBereit());
    QVERIFY(dok.suchListe().contains(QStringLiteral("Kaki\t[01]  Obst und Gemüse")));
    QVERIFY(!dok.suchListe().contains(QStringLiteral("Kiwano\t[01]  Obst und Gemüse")));

    // A change the search asks about at once: the index is built for it there and then.
    umbenennen(QStringLiteral("Kaki"), QStringLiteral("Pomelo"));
    // No wait for suchListeBereit() here: the search itself has to bring the index up to date,
    // both for the new name and for the loss of the old one.
    u.sucheOeffnen([&] {
        u.tippe(QStringLiteral("Pomelo"));
        QCOMPARE(u.gewaehlterName(), QStringLiteral("Pomelo"));
        QCOMPARE(u.Ergebnis()->text(), QStringLiteral("Artikel gefunden."));
        u.tippe(QStringLiteral("Kaki"));
        QCOMPARE(u.Ergebnis()->text(), QStringLiteral("Artikel nicht gefunden!"));
    });
}

void TestSuchfenster::hilfe_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<bool>("oeffnetSich");
    QTest::addColumn<QString>("warnung"); // after the path

    QTest::addRow("opens through the desktop") << true << true << QString();
    // Without the file the desktop is never asked, so the second column has no effect in this row.
    QTest::addRow("missing document") << false << true << QStringLiteral(" ist nicht vorhanden!");
    QTest::addRow("no program for PDF files")
        << true << false
        << QStringLiteral(" konnte nicht geöffnet werden: Es ist kein Programm zum Anzeigen von PDF-Dateien "
                          "eingerichtet.");
}

// The start-up directory's name holds blanks; the path reaches the desktop unchanged.
void TestSuchfenster::hilfe()
{
    QFETCH(bool, vorhanden);
    QFETCH(bool, oeffnetSich);
    QFETCH(QString, warnung);

    // Does without Umgebung, because the start directory must be a subfolder with a blank in its
    // name and must be current before the window is built.
    Testverzeichnis aussen;
    const QString start = aussen.pfad() + QStringLiteral("Mein Laden/");
    QVERIFY(QDir().mkpath(start));
    QDir::setCurrent(start);
    FakePlattform fake;
    Einstellungsspeicher speicher(aussen.einstellungsdatei());
    Sitzung sitzung(speicher);
    TMainForm form(sitzung);
    const QString pdf = start + QStringLiteral("Hilfe_Marktbogen.pdf");
    // The path follows from the working directory and is known whether or not the document exists.
    QCOMPARE(form.hilfeDokument(), pdf);
    if (vorhanden)
        aussen.schreibe(QStringLiteral("Mein Laden/Hilfe_Marktbogen.pdf"), "%PDF-1.4\n");
    fake.leeren();
    fake.desktopOeffnenGelingt = oeffnetSich;

    QAction *hilfe = form.findChild<QAction *>(QStringLiteral("Hilfethemen1"));
    QVERIFY(hilfe->isEnabled());
    hilfe->trigger();

    // An existing document reaches the desktop exactly once even if opening fails; the warning
    // then comes in addition.
    QCOMPARE(fake.geoeffneteDateien, vorhanden ? QStringList{pdf} : QStringList());
    QCOMPARE(fake.texte(FakePlattform::Art::Warnung),
             warnung.isEmpty() ? QStringList() : QStringList{QStringLiteral("Die Hilfedatei ") + pdf + warnung});
    // Leaves the start directory before aussen is destroyed at the end of the function.
    QDir::setCurrent(QDir::tempPath());
}

QTEST_MAIN(TestSuchfenster)
#include "tst_suchfenster.moc"
