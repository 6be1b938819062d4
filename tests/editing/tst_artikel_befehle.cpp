/*
 * Runs the article commands (new, change, delete, cut, paste, undo, redo) through the real main
 * window and compares the database file byte for byte, along with the lists, the selection and the
 * messages. Umgebung sets up one window on a test folder with its own settings and a fake
 * platform. Answers for dialogs and questions must be queued in that fake before the command is
 * triggered, and an emptied queue afterwards proves that the dialog or question really came. One
 * test needs a read-only file system; it starts this same program again as a child process, which
 * is why the file has its own main.
 */
#include "catalogue/cp1252.h"
#include "editing/artikel.h"
#include "editing/ausschnittdatei.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

const QStringList Markt{
    QStringLiteral("[Einstellungen]"),
    QStringLiteral(" "),
    QStringLiteral("Eingang=1"),
    QStringLiteral("Kasse=25"),
    QStringLiteral(" "),
    QStringLiteral("#[01]  Obst"),
    QStringLiteral("[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006"),
    QStringLiteral("[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006"),
    QStringLiteral("[01]    Kiwi  #pr EUR         0,39 #Datum:01.02.2020"),
    QStringLiteral("#[05 G3]  Milch                    #IMG=milch.jpg"),
    QStringLiteral("[05 G3]    Butter  #pr EUR         1,19 #Datum:14.03.2006"),
    QStringLiteral("#[7]  Brot"),
};

// Gives the file content for a list of lines, used both for writing a database and for the
// expected result. join puts a line end between the lines, so the last one has to be added.
QByteArray bytes(const QStringList &zeilen)
{
    return cp1252Zeilen(zeilen.join(u'\n') + u'\n');
}

// Reduces each row to bracket and name, so that comparisons do not depend on the wide gap before
// the price or on the price itself.
QStringList sichtbar(const QAbstractItemView *l)
{
    QStringList aus;
    for (int i = 0; i < zeilenAnzahl(l); ++i) {
        const QString t = zeilenText(l, i);
        aus << t.left(t.indexOf(QStringLiteral("#pr "))).trimmed();
    }
    return aus;
}

// Returns the first selected row or -1 when nothing is selected, so that one QCOMPARE covers both
// cases.
int ausgewaehlt(const QAbstractItemView *l)
{
    const auto zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

// The scripted answer of an article dialog: fills the fields as a user would and presses OK,
// so that the dialog's own checks run.
std::function<int(QDialog *)> ausfuellen(const QString &artikel, const QString &preis, int gruppe = -1)
{
    // Copies its arguments, because the function runs later, when the dialog opens and the
    // caller's values may be gone. A null text or a negative group leaves that field as the dialog
    // filled it.
    return [=](QDialog *d) {
        if (gruppe >= 0)
            element<QComboBox>(d, "ComboBox1")->setCurrentIndex(gruppe);
        if (!artikel.isNull())
            element<QLineEdit>(d, "Edit1")->setText(artikel);
        if (!preis.isNull())
            element<QLineEdit>(d, "Edit2")->setText(preis);
        // If the dialog's checks refuse the input, the OK click does not close it and sets no
        // result. Setting Rejected first makes such a case come back as a cancelled dialog.
        d->setResult(QDialog::Rejected);
        element<QPushButton>(d, "OKBtn")->click();
        return d->result();
    };
}

// The order of the members matters: the settings store needs the folder's path, and the session
// needs the store. They are built from top to bottom and destroyed in reverse.
struct Umgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};
    std::unique_ptr<TMainForm> form;

    // Opens the window on the given database and returns when its first build-up is over, with
    // sorting switched off and no messages left from the start.
    explicit Umgebung(const QStringList &markt = Markt)
    {
        // The setting names the database without a folder, so the working directory has to be the
        // test folder before the window is created.
        QDir::setCurrent(dir.pfad());
        // A fixed today: new and changed articles get the date 15.12.2026, which the expected
        // lines contain.
        fake.heuteWert = QDate(2026, 12, 15);
        dir.schreibe(QStringLiteral("Markt.DAT"), bytes(markt));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Markt"));
        // File and setting must exist by now, because the window loads the database they name.
        form = std::make_unique<TMainForm>(sitzung);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The rest of the build-up happens in the event loop. The macro keeps that loop running
        // until the session's flag is cleared.
        QTRY_VERIFY(!sitzung.ErsterAufbau);
        // The file order stays as written unless a test switches sorting on.
        sitzung.einstellungen.setzeSchalter(Einstellung::AlphabetischeSortierung, false);
        // Drops what was shown during the start, so that the tests can count messages from zero.
        fake.leeren();
    }
    ~Umgebung()
    {
        // The window goes first, while the session it refers to still exists. The members are
        // destroyed after this body.
        form.reset();
        // The process must not stay in the test folder when that folder's object is destroyed.
        QDir::setCurrent(QDir::tempPath());
    }

    QAbstractItemView *ListBox1() const { return element<QAbstractItemView>(form.get(), "ListBox1"); }
    QAbstractItemView *ListBox2() const { return element<QAbstractItemView>(form.get(), "ListBox2"); }
    QComboBox *ComboBox1() const { return element<QComboBox>(form.get(), "ComboBox1"); }
    QAction *aktion(const char *name) const { return element<QAction>(form.get(), name); }
    QByteArray datei(const QString &name = QStringLiteral("Markt.DAT")) const { return dir.lies(name); }

    // Acts like a user's choice. setCurrentIndex alone does not send activated, which Qt reserves
    // for user input, so the signal is sent by hand.
    void waehleGruppe(int i)
    {
        ComboBox1()->setCurrentIndex(i);
        Q_EMIT ComboBox1()->activated(i);
    }
    void waehleArtikel(int i) { setzeZeile(ListBox1(), i); }
};

} // namespace

// Each test builds its own Umgebung and so starts with a fresh file, an empty cut buffer and an
// empty undo history.
class TestArtikelBefehle final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void befehleErreichbar();
    void neuerArtikel_data();
    void neuerArtikel();
    void artikelAendern();
    void loeschen_data();
    void loeschen();
    void abbrechenAendertNichts();
    void hinweiseOhneAenderung_data();
    void hinweiseOhneAenderung();
    void ausschneidenUndEinfuegen();
    void einfuegenInAndereDatenbank();
    void ausschnittBeimBeenden_data();
    void ausschnittBeimBeenden();
    void fehlgeschlagenesAusschneiden();
    void ausschnittUeberstehtAbsturz_data();
    void ausschnittUeberstehtAbsturz();
    void auswahlUndAnzeigeStimmenUeberein();
    void rueckgaengigUndWiederholen();
    void ausschneidenRueckgaengigNimmtDenPufferMit();
    void listenAendernNurDieBetroffenenZeilen_data();
    void listenAendernNurDieBetroffenenZeilen();
    void aenderungVonAussenWirdNichtUeberschrieben();
};

void TestArtikelBefehle::befehleErreichbar()
{
    Umgebung u;
    // Each command has two actions, such as neu1 and ArtikelNeu1, and both must be usable. The
    // name is passed along so that a failure tells which one is not.
    for (const char *name : {"neu1", "bearbeiten1", "lschen1", "ausschneiden", "ArtikelNeu1", "ArtikelBearbeiten1",
                             "ArtikelLoeschen1", "ArtikelAusschneiden1"})
        QVERIFY2(u.aktion(name)->isEnabled(), name);
    // Nothing has been cut yet, so both paste actions are off.
    QVERIFY(!u.aktion("Einfuegen")->isEnabled());
    QVERIFY(!u.aktion("ArtikelEinfuegen1")->isEnabled());
}

void TestArtikelBefehle::neuerArtikel_data()
{
    QTest::addColumn<int>("gruppe"); // chosen in the dialog
    QTest::addColumn<bool>("sortieren");
    QTest::addColumn<QStringList>("datei");
    QTest::addColumn<QStringList>("liste");

    // The typed "2,5" is stored as "2,50". Between the currency and the price stand nine blanks:
    // one separator and the eight that a price of four characters gets.
    const QString mango = QStringLiteral("[01]    Mango  #pr EUR         2,50 #Datum:15.12.2026");
    QStringList d = Markt;
    d.insert(6, mango);
    QTest::addRow("first of its group") << 0 << false << d
                                        << QStringList{QStringLiteral("[01]    Mango"),
                                                       QStringLiteral("[01 G2 re]    Bananen"),
                                                       QStringLiteral("[01]    Äpfel"), QStringLiteral("[01]    Kiwi")};
    d = Markt;
    d.insert(9, mango);
    QTest::addRow("sorted in") << 0 << true << d
                               << QStringList{QStringLiteral("[01 G2 re]    Bananen"), QStringLiteral("[01]    Äpfel"),
                                              QStringLiteral("[01]    Kiwi"), QStringLiteral("[01]    Mango")};
    d = Markt;
    // Group 2 is the last line of the file, so its first article is appended. The bracket is taken
    // over as "[7]", without a leading zero.
    d.append(QStringLiteral("[7]    Mango  #pr EUR         2,50 #Datum:15.12.2026"));
    QTest::addRow("another group chosen in the dialog")
        << 2 << false << d << QStringList{QStringLiteral("[7]    Mango")};
}

void TestArtikelBefehle::neuerArtikel()
{
    QFETCH(int, gruppe);
    QFETCH(bool, sortieren);
    QFETCH(QStringList, datei);
    QFETCH(QStringList, liste);

    Umgebung u;
    // Must follow the constructor, which switches sorting off.
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlphabetischeSortierung, sortieren);
    // The dialog already holds the group's bracket; the user types the name behind it.
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        // QCOMPARE leaves the enclosing function with a plain return, which a function returning
        // int does not allow. The inner lambda without a result gives it something to leave.
        [&] { QCOMPARE(element<QLineEdit>(d, "Edit1")->text(), QStringLiteral("[01] ")); }();
        // Real key presses go in at the cursor, so this also shows that the cursor stands behind
        // the bracket. setText would replace the text.
        QTest::keyClicks(element<QLineEdit>(d, "Edit1"), QStringLiteral("Mango"));
        // The null name keeps what was just typed; just the price and the group are filled in.
        return ausfuellen(QString(), QStringLiteral("2,5"), gruppe)(d);
    });
    u.aktion("neu1")->trigger();
    // An answer still in the queue would mean that the dialog was never opened.
    QVERIFY(u.fake.dialogAntworten.isEmpty());
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QCOMPARE(u.datei(), bytes(datei));
    // The window switches to the group chosen in the dialog, even if another one was shown before.
    QCOMPARE(u.ComboBox1()->currentIndex(), gruppe);
    QCOMPARE(sichtbar(u.ListBox1()), liste);
}

void TestArtikelBefehle::artikelAendern()
{
    Umgebung u;
    u.waehleArtikel(1);
    u.fake.dialogAntworten.enqueue([](QDialog *d) {
        // The dialog shows the article text and its price; the user changes both.
        [&] {
            QCOMPARE(element<QLineEdit>(d, "Edit1")->text(), QStringLiteral("[01]    Äpfel"));
            QCOMPARE(element<QLineEdit>(d, "Edit2")->text().trimmed(), QStringLiteral("1,99"));
            QCOMPARE(element<QLabel>(d, "Label4")->text(), QStringLiteral("[01]  Obst"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Artikel bearbeiten"));
        }();
        // One blank behind the bracket is enough: the file gets the usual four. The hint "G4"
        // typed into the bracket is kept.
        return ausfuellen(QStringLiteral("[01 G4] Boskop"), QStringLiteral("12,5"))(d);
    });
    u.aktion("bearbeiten1")->trigger();
    QStringList d = Markt;
    // The line is replaced in its place and gets today's date. "12,50" has five characters, so it
    // takes six blanks and the separator.
    d[7] = QStringLiteral("[01 G4]    Boskop  #pr EUR       12,50 #Datum:15.12.2026");
    QCOMPARE(u.datei(), bytes(d));
    QCOMPARE(sichtbar(u.ListBox1()).at(1), QStringLiteral("[01 G4]    Boskop"));
    QCOMPARE(ausgewaehlt(u.ListBox1()), 1);
    // The second list holds the prices and has to follow the selection of the first, or article
    // and price on screen would not belong together.
    QCOMPARE(ausgewaehlt(u.ListBox2()), 1);
    QCOMPARE(element<QLabel>(u.form.get(), "Label1")->text(), QStringLiteral("Artikel eingegeben am: 15.12.2026"));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestArtikelBefehle::loeschen_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<int>("danach"); // selected afterwards

    // Kiwi moves up from row 2 to row 1, so the same row number now means the following article.
    QTest::addRow("the following one is selected") << 1 << 1;
    // Two rows are left, 0 and 1. Nothing follows the deleted row 2, and the selection does not
    // fall back to the one before it.
    QTest::addRow("the last one: none is selected") << 2 << -1;
}

void TestArtikelBefehle::loeschen()
{
    QFETCH(int, artikel);
    QFETCH(int, danach);

    Umgebung u;
    u.waehleArtikel(artikel);
    // Answers the question with yes.
    u.fake.antworten.enqueue(true);
    u.aktion("ArtikelLoeschen1")->trigger();
    // A question that names the article and its price, not a form to edit.
    const QStringList fragen = u.fake.texte(FakePlattform::Art::Frage);
    QCOMPARE(fragen.size(), 1);
    const QString name = sichtbar(u.ListBox1()).value(artikel);
    QVERIFY2(fragen.first().contains(artikel == 1 ? QStringLiteral("„[01]    Äpfel“ (Preis 1,99)")
                                                  : QStringLiteral("„[01]    Kiwi“ (Preis 0,39)")),
             qPrintable(fragen.first()));
    QVERIFY(u.fake.dialogAntworten.isEmpty());
    QStringList d = Markt;
    d.removeAt(6 + artikel);
    QCOMPARE(u.datei(), bytes(d));
    QCOMPARE(zeilenAnzahl(u.ListBox1()), 2);
    QCOMPARE(ausgewaehlt(u.ListBox1()), danach);
    QCOMPARE(ausgewaehlt(u.ListBox2()), danach);
    // The panel shows what the list selects: the following article's date, or nothing.
    QCOMPARE(element<QLabel>(u.form.get(), "Label1")->text(),
             danach < 0 ? QString() : QStringLiteral("Artikel eingegeben am: 01.02.2020"));
}

// Cancelled dialogs and a refused question must leave the file as it was, byte for byte.
void TestArtikelBefehle::abbrechenAendertNichts()
{
    Umgebung u;
    for (const char *befehl : {"neu1", "bearbeiten1"}) {
        u.waehleArtikel(1);
        u.fake.dialogAntworten.enqueue([](QDialog *d) {
            // A change is entered before cancelling, so the test would notice a dialog that hands
            // over its fields anyway.
            element<QLineEdit>(d, "Edit1")->setText(QStringLiteral("[01] Anders"));
            element<QPushButton>(d, "CancelBtn")->click();
            return d->result();
        });
        u.aktion(befehl)->trigger();
        // Shows that the dialog was opened; an unchanged file would otherwise also result from a
        // command that did nothing.
        QVERIFY(u.fake.dialogAntworten.isEmpty());
        QCOMPARE(u.datei(), bytes(Markt));
    }
    QVERIFY(u.fake.nachrichten.isEmpty());
    u.waehleArtikel(1);
    // Answers the delete question with no; the empty queue afterwards shows that it was asked.
    u.fake.antworten.enqueue(false);
    u.aktion("lschen1")->trigger();
    QVERIFY(u.fake.antworten.isEmpty());
    QCOMPARE(u.datei(), bytes(Markt));
}

void TestArtikelBefehle::hinweiseOhneAenderung_data()
{
    QTest::addColumn<QStringList>("markt");
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QStringList>("meldungen");

    // A database with settings but no group at all.
    const QStringList leer{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"), QStringLiteral("Kasse=9")};
    // The menu path as the menu bar shows it, without the marks of its shortcut keys.
    const QString keineGruppe = QStringLiteral("Geben Sie zuerst eine Warengruppe ein!  Menü: „Gruppe > Neu“");
    QTest::addRow("new without groups") << leer << QStringLiteral("neu1") << QStringList{keineGruppe};
    QTest::addRow("group change without groups") << leer << QStringLiteral("bearbeiten2") << QStringList{keineGruppe};
    QTest::addRow("change without selection")
        << Markt << QStringLiteral("bearbeiten1") << QStringList{Bearbeitung::KeinArtikelZumBearbeiten};
    // With no article to choose from, the command ends silently; the request to choose one would
    // make no sense.
    QTest::addRow("change in an empty group") << leer << QStringLiteral("bearbeiten1") << QStringList();
    QTest::addRow("delete without selection")
        << Markt << QStringLiteral("lschen1")
        << QStringList{QStringLiteral("Wählen Sie zuerst einen Artikel zum Löschen aus!")};
    QTest::addRow("cut without selection")
        << Markt << QStringLiteral("ausschneiden") << QStringList{Bearbeitung::KeinArtikelZumAusschneiden};
    // The action is normally off in this state; the test switches it on to reach the handler.
    QTest::addRow("paste with an empty buffer")
        << Markt << QStringLiteral("ArtikelEinfuegen1") << QStringList{Bearbeitung::NichtsAusgeschnitten};
}

void TestArtikelBefehle::hinweiseOhneAenderung()
{
    QFETCH(QStringList, markt);
    QFETCH(QString, befehl);
    QFETCH(QStringList, meldungen);

    Umgebung u(markt);
    // At the start the first article is selected, which would keep the "without selection" rows
    // from reaching their message.
    u.ListBox1()->clearSelection();
    QAction *a = u.aktion(befehl.toLatin1().constData());
    a->setEnabled(true); // the paste items are off while the buffer is empty; the handler still says why
    a->trigger();
    // Compares the whole list of messages, so a second message or a missing one fails as well.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information), meldungen);
    QCOMPARE(u.datei(), bytes(markt));
}

void TestArtikelBefehle::ausschneidenUndEinfuegen()
{
    Umgebung u;
    u.waehleArtikel(1);
    u.aktion("ausschneiden")->trigger();
    QStringList d = Markt;
    // Äpfel, row 1 of group 0.
    d.removeAt(7);
    QCOMPARE(u.datei(), bytes(d));
    QCOMPARE(sichtbar(u.ListBox1()),
             (QStringList{QStringLiteral("[01 G2 re]    Bananen"), QStringLiteral("[01]    Kiwi")}));
    // Kiwi has moved up into the place of the cut article and is selected now.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 1);
    QVERIFY(u.aktion("Einfuegen")->isEnabled());
    QVERIFY(u.aktion("ArtikelEinfuegen1")->isEnabled());

    // Into the group whose bracket holds hints: the number alone, and the user is told.
    u.waehleGruppe(1);
    u.aktion("ArtikelEinfuegen1")->trigger();
    d.insert(9, QStringLiteral("[05]    Äpfel") + b(2) + QStringLiteral("#pr EUR         1,99 #Datum:13.03.2006"));
    QCOMPARE(u.datei(), bytes(d));
    QCOMPARE(u.ComboBox1()->currentIndex(), 1);
    QCOMPARE(sichtbar(u.ListBox1()),
             (QStringList{QStringLiteral("[05]    Äpfel"), QStringLiteral("[05 G3]    Butter")}));
    // The heading is "[05 G3]", but the article gets "[05]". The user is told because the hint is
    // left out.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information), QStringList{Bearbeitung::NurGruppenNummer});
    // The buffer is empty after the paste, so the same article cannot be pasted twice.
    QVERIFY(!u.aktion("Einfuegen")->isEnabled());
    QVERIFY(!u.aktion("ArtikelEinfuegen1")->isEnabled());
    // The index for the search has to follow too: it names the article with the full heading of
    // its new group.
    QVERIFY(u.form->ArtikelSuchListe().join(u'\n').contains(QStringLiteral("Äpfel\t[05 G3]  Milch")));
}

void TestArtikelBefehle::einfuegenInAndereDatenbank()
{
    Umgebung u;
    const QStringList zweite{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"), QStringLiteral("Kasse=9"),
                             QStringLiteral("#[03]  Obst")};
    // Written after the window was built, so the name is added to the database box by hand below.
    u.dir.schreibe(QStringLiteral("Zweiter.DAT"), bytes(zweite));
    u.waehleArtikel(0);
    u.aktion("ausschneiden")->trigger();
    auto *datenbanken = element<QComboBox>(u.form.get(), "ComboBox2");
    datenbanken->addItem(QStringLiteral("Zweiter"));
    datenbanken->setCurrentIndex(datenbanken->findText(QStringLiteral("Zweiter")));
    // Opens the second database in the same window; the cut article has to stay in the buffer
    // meanwhile.
    Q_EMIT datenbanken->activated(datenbanken->currentIndex());
    u.aktion("Einfuegen")->trigger();
    QStringList d = zweite;
    // The heading "[03]" holds no hints, so there is no message. The article's old hints "G2 re"
    // are dropped together with its old number.
    d.append(QStringLiteral("[03]    Bananen") + b(2) + QStringLiteral("#pr EUR         0,89 #Datum:12.03.2006"));
    QCOMPARE(u.datei(QStringLiteral("Zweiter.DAT")), bytes(d));
    QCOMPARE(sichtbar(u.ListBox1()), QStringList{QStringLiteral("[03]    Bananen")});
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// With an article still in the buffer, closing the window asks whether to put it back.
void TestArtikelBefehle::ausschnittBeimBeenden_data()
{
    QTest::addColumn<bool>("ja");
    QTest::addColumn<bool>("zurueck");

    QTest::addRow("Ja puts it back") << true << true;
    QTest::addRow("Nein lets it go") << false << false;
}

void TestArtikelBefehle::ausschnittBeimBeenden()
{
    QFETCH(bool, ja);
    QFETCH(bool, zurueck);

    Umgebung u;
    u.waehleArtikel(1);
    u.aktion("ausschneiden")->trigger();
    // Shows a different group before closing. The article must go back to the group it was cut
    // from, not to the one on display.
    u.waehleGruppe(2);
    u.fake.antworten.enqueue(ja);
    // close returns true when the window accepts being closed, which both answers must allow.
    QVERIFY(u.form->close());
    const QStringList fragen = u.fake.texte(FakePlattform::Art::Frage);
    QCOMPARE(fragen.size(), 1);
    // The question has to name the article and the group it came from.
    QVERIFY2(fragen[0].contains(QStringLiteral("„[01]    Äpfel“")) &&
                 fragen[0].contains(QStringLiteral("„[01]  Obst“")),
             qPrintable(fragen[0]));
    QStringList d = Markt;
    d.removeAt(7);
    if (zurueck)
        d.insert(6, QStringLiteral("[01]    Äpfel") + b(2) + QStringLiteral("#pr EUR         1,99 #Datum:13.03.2006"));
    QCOMPARE(u.datei(), bytes(d));
}

void TestArtikelBefehle::ausschnittUeberstehtAbsturz_data()
{
    QTest::addColumn<bool>("ja");
    QTest::addRow("put back where it was cut") << true;
    QTest::addRow("kept for pasting") << false;
}

// The program dies between cut and paste (no close, no question): the next start offers the
// article back, and Nein keeps it ready for pasting instead of losing it.
void TestArtikelBefehle::ausschnittUeberstehtAbsturz()
{
    QFETCH(bool, ja);
    Umgebung u;
    u.waehleArtikel(1);
    u.aktion("ausschneiden")->trigger();
    QStringList ohne = Markt;
    ohne.removeAt(7);
    QCOMPARE(u.datei(), bytes(ohne));
    // The cut article is also kept in a file, whose path is derived from that of the settings
    // file.
    const QString puffer = Bearbeitung::ausschnittPfad(u.dir.einstellungsdatei());
    QVERIFY(QFile::exists(puffer));

    // Destroys the window without close, so the question at the end does not come and the buffer
    // file stays behind.
    u.form.reset();
    u.fake.leeren();
    // Has to be queued before the window exists, because the question is asked during its start.
    u.fake.antworten.enqueue(ja);
    // The session object lives on in this test, so the flag is set back to make the new window go
    // through a first build-up again.
    u.sitzung.ErsterAufbau = true;
    u.form = std::make_unique<TMainForm>(u.sitzung);
    u.form->show();
    // The question comes from the event loop some time after show, so the check waits for it.
    QTRY_COMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 1);
    const QString frage = u.fake.texte(FakePlattform::Art::Frage).first();
    QVERIFY2(frage.contains(QStringLiteral("„[01]    Äpfel“")) && frage.contains(QStringLiteral("„[01]  Obst“")),
             qPrintable(frage));
    // With yes the article is back in the file and both the buffer file and the paste action are
    // done with. With no the file is unchanged, and the buffer must remain both on disk and in the
    // window.
    if (ja) {
        QStringList zurueck = ohne;
        zurueck.insert(6, QStringLiteral("[01]    Äpfel") + b(2) +
                              QStringLiteral("#pr EUR         1,99 #Datum:13.03.2006"));
        QCOMPARE(u.datei(), bytes(zurueck));
        QVERIFY(!QFile::exists(puffer));
        QVERIFY(!u.aktion("Einfuegen")->isEnabled());
    } else {
        QCOMPARE(u.datei(), bytes(ohne));
        QVERIFY(QFile::exists(puffer));
        QVERIFY(u.aktion("Einfuegen")->isEnabled());
    }
}

void TestArtikelBefehle::fehlgeschlagenesAusschneiden()
{
    // The database lies on a read-only file system: the cut fails, the article stays in the
    // file and in the list, and the buffer stays empty, so that nothing can be pasted twice.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare (util-linux) is not installed: cannot mount a small file system for this test");
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("vorlage.dat"), bytes(Markt));
    const QString ordner = dir.datei(QStringLiteral("mnt"));
    QVERIFY(QDir().mkdir(ordner));
    QProcess p;
    // Mounting needs root rights. As root a mount namespace of its own is enough; otherwise -r
    // also creates a user namespace in which the user counts as root.
    const QString namensraum = ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm");
    // The script mounts a small file system, copies the template into it, makes it read-only and
    // replaces itself with this test program. Its arguments are $1 the program, $2 the folder, $3
    // the template and $4 the settings file. The settings file lies outside the mount and stays
    // writable. The mount belongs to the child's namespace and does not show up in this process.
    p.start(QStringLiteral("unshare"),
            {namensraum, QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs -o size=1m none \"$2\" && cp \"$3\" \"$2/Markt.DAT\" && "
                            "mount -o remount,ro,bind \"$2\" && exec \"$1\" --kind \"$2\" \"$4\""),
             QStringLiteral("sh"), QCoreApplication::applicationFilePath(), ordner,
             dir.datei(QStringLiteral("vorlage.dat")), dir.einstellungsdatei()});
    QVERIFY(p.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    // Without this line the child never got as far as its report. Where namespaces or mounts are
    // not allowed, the test is skipped together with the error text.
    if (!ausgabe.contains(QStringLiteral("einfuegen=")))
        QSKIP(qPrintable(QStringLiteral("no mount namespace with a small file system here (unshare + mount): ") +
                         QString::fromUtf8(p.readAllStandardError()).trimmed()));
    // In the order in which kindProzess prints them: the warning was shown, pasting stays off, the
    // list still has three articles with the same one selected, the file is unchanged, and closing
    // asked nothing.
    const QStringList erwartet{
        QStringLiteral("warnung=Die Datei ") + ordner +
            QStringLiteral("/Markt.DAT konnte nicht gespeichert werden: Schreibgeschütztes Dateisystem"),
        QStringLiteral("einfuegen=0"),
        QStringLiteral("liste=[01 G2 re]    Bananen|[01]    Äpfel|[01]    Kiwi"),
        QStringLiteral("gewaehlt=1"),
        QStringLiteral("unveraendert=1"),
        QStringLiteral("frage=0"),
    };
    QCOMPARE(ausgabe.split(u'\n', Qt::SkipEmptyParts), erwartet);
}

namespace {

// The child's half of the test: cuts an article in the read-only folder and prints what the window
// shows afterwards, one "name=value" per line. The parent compares these lines, so their names and
// order are fixed on both sides.
int kindProzess(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString ordner = QFile::decodeName(argv[2]);
    FakePlattform fake;
    Einstellungsspeicher speicher(QFile::decodeName(argv[3]));
    speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Markt"));
    Sitzung sitzung(speicher);
    QDir::setCurrent(ordner);
    {
        // The block around the window ends its life before the working directory changes and
        // before session and fake are destroyed.
        TMainForm form(sitzung);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        auto *liste = element<QAbstractItemView>(&form, "ListBox1");
        setzeZeile(liste, 1);
        // Forgets messages from the start, so that the warning printed below can come just from
        // the cut.
        fake.leeren();
        element<QAction>(&form, "ausschneiden")->trigger();
        std::printf("warnung=%s\n", fake.texte(FakePlattform::Art::Warnung).join(u'|').toUtf8().constData());
        std::printf("einfuegen=%d\n", element<QAction>(&form, "Einfuegen")->isEnabled() ? 1 : 0);
        std::printf("liste=%s\n", sichtbar(liste).join(u'|').toUtf8().constData());
        std::printf("gewaehlt=%d\n", ausgewaehlt(liste));
        QFile f(ordner + QStringLiteral("/Markt.DAT"));
        // A file that cannot be opened is reported as 0 like a changed one.
        std::printf("unveraendert=%d\n", f.open(QIODevice::ReadOnly) && f.readAll() == bytes(Markt) ? 1 : 0);
        // With an empty buffer the program ends without asking.
        form.close();
        std::printf("frage=%d\n", int(fake.texte(FakePlattform::Art::Frage).size()));
    }
    QDir::setCurrent(QDir::tempPath());
    return 0;
}

} // namespace

void TestArtikelBefehle::auswahlUndAnzeigeStimmenUeberein()
{
    Umgebung u;
    QLabel *datum = element<QLabel>(u.form.get(), "Label1");
    // At start the first article is selected, and the panel shows it.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 0);
    QCOMPARE(datum->text(), QStringLiteral("Artikel eingegeben am: 12.03.2006"));

    // With sorting on, the changed article moves; it stays the selected one.
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlphabetischeSortierung, true);
    u.waehleArtikel(0);
    // Zitronen sorts behind Kiwi, so the first article of the list becomes the last.
    u.fake.dialogAntworten.enqueue(ausfuellen(QStringLiteral("[01]    Zitronen"), QStringLiteral("0,89")));
    u.aktion("bearbeiten1")->trigger();
    QCOMPARE(sichtbar(u.ListBox1()), (QStringList{QStringLiteral("[01]    Äpfel"), QStringLiteral("[01]    Kiwi"),
                                                  QStringLiteral("[01]    Zitronen")}));
    // Both lists must follow the article to row 2. Staying at row 0 would show Äpfel as selected
    // after Zitronen was edited.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 2);
    QCOMPARE(ausgewaehlt(u.ListBox2()), 2);
    QCOMPARE(datum->text(), QStringLiteral("Artikel eingegeben am: 15.12.2026"));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestArtikelBefehle::rueckgaengigUndWiederholen()
{
    Umgebung u;
    QAction *zurueck = u.aktion("rueckgaengig1");
    QAction *vor = u.aktion("wiederholen1");
    // A fresh window has no step to undo.
    QVERIFY(!zurueck->isEnabled());
    QVERIFY(zurueck->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(vor->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    QVERIFY(vor->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));

    u.waehleArtikel(1);
    u.fake.antworten.enqueue(true);
    u.aktion("lschen1")->trigger();
    // The file after the deletion; redo has to reproduce exactly these bytes.
    const QByteArray geloescht = u.datei();
    // The menu text names the command that would be undone; the "&" marks its shortcut letter.
    QCOMPARE(zurueck->text(), QStringLiteral("&Rückgängig: Artikel löschen"));
    // Created after the deletion, so it counts just what undo and redo send.
    QSignalSpy zurListe(u.form.get(), &TMainForm::artikelGewaehlt);

    zurueck->trigger();
    QCOMPARE(u.datei(), bytes(Markt));
    QCOMPARE(sichtbar(u.ListBox1()).at(1), QStringLiteral("[01]    Äpfel"));
    QCOMPARE(vor->text(), QStringLiteral("&Wiederholen: Artikel löschen"));
    // The deletion was the one step in the history, and it now waits for redo.
    QVERIFY(!zurueck->isEnabled());
    vor->trigger();
    QCOMPARE(u.datei(), geloescht);
    // The shopping list is no part of the database's history.
    QCOMPARE(zurListe.count(), 0);
    // Nothing but the delete question was shown.
    QCOMPARE(u.fake.nachrichten.size(), 1);
}

// File and cut buffer have to change together in each step. Otherwise an article could be in both,
// or in neither.
void TestArtikelBefehle::ausschneidenRueckgaengigNimmtDenPufferMit()
{
    Umgebung u;
    QAction *zurueck = u.aktion("rueckgaengig1");
    QAction *vor = u.aktion("wiederholen1");
    u.waehleArtikel(1);
    u.aktion("ausschneiden")->trigger();
    const QByteArray ausgeschnitten = u.datei();
    QVERIFY(u.aktion("Einfuegen")->isEnabled());
    QCOMPARE(zurueck->text(), QStringLiteral("&Rückgängig: Artikel ausschneiden"));

    // Undone, the article is back in the file and no longer waits in the buffer.
    zurueck->trigger();
    QCOMPARE(u.datei(), bytes(Markt));
    QVERIFY(!u.aktion("Einfuegen")->isEnabled());
    // The article selected before (Kiwi) stays selected below the one that came back.
    QCOMPARE(ausgewaehlt(u.ListBox1()), 2);
    // Redone, it is cut again and can be pasted.
    vor->trigger();
    QCOMPARE(u.datei(), ausgeschnitten);
    QVERIFY(u.aktion("Einfuegen")->isEnabled());

    // A paste undone gives the article back to the buffer.
    u.waehleGruppe(2);
    // Group 2 is headed "[7]" without hints, so the paste shows no message and the last check can
    // expect none.
    u.aktion("Einfuegen")->trigger();
    QVERIFY(!u.aktion("Einfuegen")->isEnabled());
    zurueck->trigger();
    // Back to the state after the cut, not to the original file: one undo takes back one command.
    QCOMPARE(u.datei(), ausgeschnitten);
    QVERIFY(u.aktion("Einfuegen")->isEnabled());
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// The numbers are how often the list's model may report removed and changed rows for one command.
void TestArtikelBefehle::listenAendernNurDieBetroffenenZeilen_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("entfernt");
    QTest::addColumn<int>("geaendert");
    QTest::addRow("change") << QStringLiteral("bearbeiten1") << 0 << 1;
    QTest::addRow("delete") << QStringLiteral("lschen1") << 1 << 0;
    QTest::addRow("cut") << QStringLiteral("ausschneiden") << 1 << 0;
}

void TestArtikelBefehle::listenAendernNurDieBetroffenenZeilen()
{
    QFETCH(QString, aktion);
    QFETCH(int, entfernt);
    QFETCH(int, geaendert);
    Umgebung u;
    u.waehleArtikel(1);
    QAbstractItemModel *modell = u.ListBox1()->model();
    // A reset would make the view drop its selection and scroll position, so the commands must not
    // cause one.
    QSignalSpy zurueckgesetzt(modell, &QAbstractItemModel::modelReset);
    QSignalSpy weg(modell, &QAbstractItemModel::rowsRemoved);
    QSignalSpy anders(modell, &QAbstractItemModel::dataChanged);
    // Both kinds of answer are queued for all rows: deleting takes the question, changing takes
    // the dialog, cutting takes neither.
    u.fake.antworten.enqueue(true);
    // The name stays the same and the price changes, so the article keeps its row.
    u.fake.dialogAntworten.enqueue(ausfuellen(QStringLiteral("[01]    Äpfel"), QStringLiteral("2,05")));
    u.aktion(aktion.toLatin1().constData())->trigger();
    // Only the rows the command changed: the list keeps its place and its other rows.
    QCOMPARE(zurueckgesetzt.count(), 0);
    QCOMPARE(weg.count(), entfernt);
    QCOMPARE(anders.count(), geaendert);
    // Argument 1 of rowsRemoved is the first removed row, which has to be the selected one.
    if (entfernt)
        QCOMPARE(weg.at(0).at(1).toInt(), 1);
    QCOMPARE(ausgewaehlt(u.ListBox1()), 1);
}

// If the file changes while a dialog is open, the command is dropped: the other program's content
// stays, the user is warned and the lists are read again.
void TestArtikelBefehle::aenderungVonAussenWirdNichtUeberschrieben()
{
    Umgebung u;
    u.waehleArtikel(1);
    QStringList fremd = Markt;
    fremd[7] = QStringLiteral("[01]    Äpfel  #pr EUR         4,44 #Datum:13.03.2006");
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        // While the dialog is open, another program changes the price it shows.
        u.dir.schreibe(QStringLiteral("Markt.DAT"), bytes(fremd));
        // The name is changed and the null price leaves that field alone. Neither may reach the
        // file.
        return ausfuellen(QStringLiteral("[01]    Boskop"), QString())(d);
    });
    u.aktion("bearbeiten1")->trigger();
    QCOMPARE(u.datei(), bytes(fremd));
    const QStringList warnungen = u.fake.texte(FakePlattform::Art::Warnung);
    QCOMPARE(warnungen.size(), 1);
    // The warning must name the file with its full path and say that the command was not carried
    // out.
    QVERIFY(warnungen.first().contains(u.dir.datei(QStringLiteral("Markt.DAT"))));
    QVERIFY(warnungen.first().contains(QStringLiteral("nicht ausgeführt")));
    // The lists show the file as it is now, the same article still selected.
    QCOMPARE(zeilenText(u.ListBox2(), 1).trimmed(), QStringLiteral("4,44"));
    QCOMPARE(ausgewaehlt(u.ListBox1()), 1);
}

// Written by hand in place of QTEST_MAIN, because the program also has to serve as its own child
// process.
int main(int argc, char **argv)
{
    // Has to be checked before a QApplication exists here, since kindProzess creates its own and
    // there can be just one. The four arguments are the program, the switch, the folder and the
    // settings file.
    if (argc == 4 && std::strcmp(argv[1], "--kind") == 0)
        return kindProzess(argc, argv);
    QApplication app(argc, argv);
    TestArtikelBefehle test;
    // Tells Qt Test where the source lies, as QTEST_MAIN would do.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_artikel_befehle.moc"
