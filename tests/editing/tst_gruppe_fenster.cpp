/*
 * Runs the group and database commands through the real main window, from the menu action to the
 * bytes on the disk. Each test builds an Umgebung, queues an answer for the dialog it expects and
 * then triggers the action; the answer runs while the command is waiting for its dialog.
 * Afterwards the test compares the recorded messages, the file and what the window shows. The
 * order matters: the answer must be queued before the command, and messages from building the
 * window are cleared before a test begins.
 */
#include "catalogue/sicheresschreiben.h"
#include "editing/katalogdokument.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Two groups, so index 0 in the selector is Obst und Gemüse and index 1 is Milchprodukte. The
// second has a picture marker, one article with "K1" behind its number and one without, so that a
// change of number shows what is kept and what is lost.
const QString Markt = QStringLiteral("[Einstellungen]\n"
                                     " \n"
                                     "Eingang=1\n"
                                     "Kasse=25\n"
                                     " \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n"
                                     "#[05]  Milchprodukte                    #IMG=milch.jpg\n"
                                     "[05 K1]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                     "[05]    Quark  #pr EUR         0,79 #Datum:15.03.2006\n");

// The injected error is set through a free function and would outlast the test. A failing QCOMPARE
// returns early from the test function, so the reset sits in a destructor, which runs on that way
// out too.
struct InjektionAufraeumen
{
    ~InjektionAufraeumen() { Katalog::setzeSchreibFehlerInjektion({}); }
};

// A start-up directory with one database "Markt" (or none), the scripted desktop and the
// main window on it.
struct Umgebung
{
    // The members are built in this order, and each needs the one before: the settings store takes
    // its path from the directory, and the session is built on the store.
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};
    std::unique_ptr<TMainForm> form;

    explicit Umgebung(const QString &datenbank = Markt)
    {
        // The working directory has to be set before the window is built, because it plays the
        // part of the directory the program is started in.
        QDir::setCurrent(dir.pfad());
        // An empty text leaves out the file, while the setting below still names Markt. This is
        // how ersterStartOhneDatenbank gets a window whose database does not exist.
        if (!datenbank.isEmpty())
            dir.schreibe(QStringLiteral("Markt.DAT"), cp1252Zeilen(datenbank));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Markt"));
        form = std::make_unique<TMainForm>(sitzung);
        // Forgets what was recorded while the window was being built, so the tests can compare
        // with complete lists of messages.
        fake.leeren();
    }
    ~Umgebung()
    {
        // The window goes first, while the session it was built on still exists. Then the process
        // leaves the test directory, before the members and with them dir are destroyed.
        form.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    QByteArray markt() const { return dir.lies(QStringLiteral("Markt.DAT")); }
    QComboBox *gruppen() const { return element<QComboBox>(form.get(), "ComboBox1"); }
    QComboBox *datenbanken() const { return element<QComboBox>(form.get(), "ComboBox2"); }
    QAbstractItemView *artikel() const { return element<QAbstractItemView>(form.get(), "ListBox1"); }
    QLabel *hinweis() const { return element<QLabel>(form.get(), "LeerHinweis"); }
    // trigger() runs the connected slots before it returns, so a command has finished, dialog
    // included, when the next line of a test is reached.
    void befehl(const char *name) const { element<QAction>(form.get(), name)->trigger(); }

    void waehleGruppe(int i) const
    {
        gruppen()->setCurrentIndex(i);
        // A combo box emits activated() for a choice made by the user but not for
        // setCurrentIndex(), so the signal is sent by hand.
        Q_EMIT gruppen()->activated(i);
    }
    // The dialog as the user fills it and leaves it with OK.
    void dialog(std::function<void(QDialog *)> ausfuellen)
    {
        // The function is captured by value because it stays in the queue after dialog() has
        // returned. The answer gives the result code directly and does not click the OK button;
        // abgelehntBleibtOffen() covers the click.
        fake.dialogAntworten.enqueue([ausfuellen](QDialog *d) {
            ausfuellen(d);
            return int(QDialog::Accepted);
        });
    }
    // The dialog as the user looks at it and leaves it with Abbrechen.
    void abbrechen(std::function<void(QDialog *)> ansehen)
    {
        fake.dialogAntworten.enqueue([ansehen](QDialog *d) {
            ansehen(d);
            return int(QDialog::Rejected);
        });
    }
    void neueGruppe(int nummer, const QString &name)
    {
        dialog([=](QDialog *d) {
            element<QSpinBox>(d, "SpinEdit1")->setValue(nummer);
            element<QLineEdit>(d, "Edit1")->setText(name);
        });
        befehl("neu2");
    }
    // The text replaces the whole field, so it has to bring its own brackets, as in "[09]  Milch".
    void gruppeBearbeiten(const QString &text)
    {
        dialog([=](QDialog *d) { element<QLineEdit>(d, "Edit1")->setText(text); });
        befehl("bearbeiten2");
    }
    void neueDatenbank(const QString &name, int eingang, int kasse)
    {
        dialog([=](QDialog *d) {
            element<QLineEdit>(d, "Edit1")->setText(name);
            element<QSpinBox>(d, "SpinEdit1")->setValue(eingang);
            element<QSpinBox>(d, "SpinEdit2")->setValue(kasse);
        });
        befehl("neu3");
    }
};

// Whether the label shows its whole text when the dialog is on the screen.
bool ganzSichtbar(QDialog *d, const char *name)
{
    d->show();
    // The label gets its final width from the layout once the dialog is shown, so measuring
    // earlier could give a wrong answer. A dialog that does not appear in time counts as not fully
    // visible.
    if (!QTest::qWaitForWindowExposed(d))
        return false;
    const QLabel *l = element<QLabel>(d, name);
    const bool ganz = l->width() >= l->sizeHint().width();
    d->hide();
    return ganz;
}

QStringList texte(const QComboBox *c)
{
    QStringList aus;
    for (int i = 0; i < c->count(); ++i)
        aus << c->itemText(i);
    return aus;
}

QStringList sichtbar(const QAbstractItemView *l)
{
    QStringList aus;
    for (int i = 0; i < zeilenAnzahl(l); ++i) {
        const QString t = zeilenText(l, i);
        // Cuts the price part off, so "[09]    Butter  #pr EUR 1,19" gives "[09]    Butter".
        // Without "#pr " indexOf() returns -1, and left(-1) gives the whole text.
        aus << t.left(t.indexOf(QStringLiteral("#pr "))).trimmed();
    }
    return aus;
}

} // namespace

class TstGruppeFenster final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neueGruppe();
    void neueGruppeAbgelehnt_data();
    void neueGruppeAbgelehnt();
    void abgelehntBleibtOffen_data();
    void abgelehntBleibtOffen();
    void gruppeAendern();
    void gruppeVerschwunden();
    void gruppeLoeschen();
    void dialogTexte();
    void schreibfehler_data();
    void schreibfehler();
    void ersterStartOhneDatenbank();
    void datenbankAbgelehnt();
    void ordnerVorhanden();
    void datenbankNamenMitSz_data();
    void datenbankNamenMitSz();
};

void TstGruppeFenster::neueGruppe()
{
    Umgebung u;
    // A failing check inside this function leaves just the function: the test is marked as failed,
    // but the dialog still counts as accepted and the command goes on.
    u.dialog([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Neue Warengruppe"));
        QCOMPARE(element<QLabel>(d, "Label1")->text(), QStringLiteral("Eingang=1 - Kasse=25"));
        QCOMPARE(element<QLabel>(d, "Label3")->text(),
                 QStringLiteral("Platzierung 1 ist direkt am Eingang und 25 in Nähe der Kasse"));
        QVERIFY(ganzSichtbar(d, "Label3"));
        auto *spin = element<QSpinBox>(d, "SpinEdit1");
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 25);
        // The range comes from Eingang and Kasse in the file, and the spin box pulls 30 back to
        // its maximum of 25.
        spin->setValue(30);
        QCOMPARE(spin->value(), 25);
        // The label follows the number at once: 5 belongs to Milchprodukte and brings the warning,
        // 7 is free and brings back the plain request.
        spin->setValue(5);
        QCOMPARE(element<QLabel>(d, "Label2")->text(),
                 QStringLiteral("Hinweis: Die Platzierung Nr: 5 ist schon vergeben!"));
        spin->setValue(7);
        QCOMPARE(element<QLabel>(d, "Label2")->text(),
                 QStringLiteral("Geben Sie hier die Platzierung der Warengruppe an:"));
        element<QLineEdit>(d, "Edit1")->setText(QStringLiteral("Brot"));
    });
    u.befehl("neu2");
    QVERIFY(u.fake.nachrichten.isEmpty());
    // The group is appended at the end of the file with its number padded to two digits;
    // everything before it stays byte for byte the same.
    QCOMPARE(u.markt(), cp1252Zeilen(Markt + QStringLiteral("#[07]  Brot\n")));
    // The new group is selected at once, and as it has no articles yet the list below is empty.
    QCOMPARE(u.gruppen()->currentText(), QStringLiteral("07\t]  Brot").prepend(u'['));
    QCOMPARE(zeilenAnzahl(u.artikel()), 0);

    // The dialog opens again on the number of its last use, and now knows it is taken.
    u.dialog([](QDialog *d) {
        QCOMPARE(element<QSpinBox>(d, "SpinEdit1")->value(), 7);
        QCOMPARE(element<QLineEdit>(d, "Edit1")->text(), QString());
        QCOMPARE(element<QLabel>(d, "Label2")->text(),
                 QStringLiteral("Hinweis: Die Platzierung Nr: 7 ist schon vergeben!"));
    });
    // The script left the name empty but accepted the dialog, so the command must refuse and say
    // why.
    u.befehl("neu2");
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Sie haben nichts eingegeben!")});
}

void TstGruppeFenster::neueGruppeAbgelehnt_data()
{
    QTest::addColumn<QString>("datenbank");
    // %1 stands for the path of the database. The text for the duplicate has no such place and
    // passes through arg() unchanged.
    QTest::addColumn<QString>("meldung");
    // False where the command must refuse before a dialog appears: without a valid Eingang and
    // Kasse there is no range for the number field.
    QTest::addColumn<bool>("dialogOffen");

    QTest::addRow("duplicate") << Markt << "Diese Warengruppe ist schon vorhanden!" << true;
    QTest::addRow("Kasse missing")
        << QStringLiteral("[Einstellungen]\nEingang=1\n")
        << "In der Datenbank %1 fehlt im Abschnitt [Einstellungen] der Wert \"Kasse=\". Tragen Sie dort eine "
           "ganze Zahl ein, zum Beispiel Kasse=25."
        << false;
    QTest::addRow("Eingang no whole number")
        << QStringLiteral("[Einstellungen]\nEingang=vorne\nKasse=25\n")
        << "In der Datenbank %1 ist der Wert \"Eingang=vorne\" im Abschnitt [Einstellungen] keine ganze Zahl. "
           "Tragen Sie dort eine ganze Zahl ein, zum Beispiel Eingang=1."
        << false;
}

void TstGruppeFenster::neueGruppeAbgelehnt()
{
    QFETCH(QString, datenbank);
    QFETCH(QString, meldung);
    QFETCH(bool, dialogOffen);

    Umgebung u(datenbank);
    const QByteArray vorher = u.markt();
    if (dialogOffen) {
        // Number and name match the existing group, whose line also has a picture marker; the
        // marker must not hide the duplicate.
        u.neueGruppe(5, QStringLiteral("Milchprodukte"));
    } else {
        u.befehl("neu2"); // an unscripted dialog would fail the test
    }
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information), QStringList{meldung.arg(u.sitzung.Datenbankdatei)});
    QCOMPARE(u.markt(), vorher);
}

void TstGruppeFenster::abgelehntBleibtOffen_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("abgelehnt"); // the name typed first
    QTest::addColumn<QString>("meldung");   // %1: the start-up directory
    QTest::addColumn<QString>("richtig");   // the name the user then types instead
    QTest::addColumn<QString>("datei");     // which then holds
    QTest::addColumn<QString>("zeile");

    QTest::addRow("group exists") << "neu2"
                                  << "Milchprodukte"
                                  << "Diese Warengruppe ist schon vorhanden!"
                                  << "Molkerei"
                                  << "Markt.DAT"
                                  << "#[05]  Molkerei";
    QTest::addRow("group without name") << "neu2"
                                        << "  "
                                        << "Sie haben nichts eingegeben!"
                                        << "Molkerei"
                                        << "Markt.DAT"
                                        << "#[05]  Molkerei";
    // The name differs from Markt.DAT in case, yet is refused. After the correction the file holds
    // Kasse=25, the value the dialog opens with, because the script sets just the first number.
    QTest::addRow("database exists") << "neu3"
                                     << "markt"
                                     << "Die Datenbank %1Markt.DAT ist schon vorhanden! Wählen Sie bitte einen "
                                        "anderen Namen."
                                     << "Kiosk"
                                     << "Kiosk.DAT"
                                     << "Kasse=25";
    // Eingang=5 in the new file shows that the number entered before the refusal was still there
    // for the second OK.
    QTest::addRow("database name with a slash") << "neu3"
                                                << "Bio/Markt"
                                                << "Der Name einer Datenbank darf weder „/“ noch „\\“ enthalten!"
                                                << "Biomarkt"
                                                << "Biomarkt.DAT"
                                                << "Eingang=5";
}

void TstGruppeFenster::abgelehntBleibtOffen()
{
    QFETCH(QString, befehl);
    QFETCH(QString, abgelehnt);
    QFETCH(QString, meldung);
    QFETCH(QString, richtig);
    QFETCH(QString, datei);
    QFETCH(QString, zeile);

    // The refusal comes while the dialog is on the screen: it stays, with the number and the
    // name as typed, and takes the corrected name with a second OK.
    Umgebung u;
    bool gesehen = false;
    QStringList beiAblehnung;
    // The captures by reference hold because the command below runs this function before the
    // variables go out of scope.
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        d->show();
        auto *name = element<QLineEdit>(d, "Edit1");
        auto *zahl = element<QSpinBox>(d, "SpinEdit1");
        zahl->setValue(5);
        name->setText(abgelehnt);
        QTest::mouseClick(element<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        // After the refused click the dialog must still be open with its contents untouched.
        // Otherwise the function gives up here, and gesehen stays false and fails the test.
        if (!d->isVisible() || name->text() != abgelehnt || zahl->value() != 5)
            return int(QDialog::Rejected);
        gesehen = true;
        // The message of the refusal is put aside and the record cleared, so that the check for no
        // messages at the end speaks for the second OK alone.
        beiAblehnung = u.fake.texte(FakePlattform::Art::Information);
        u.fake.leeren();
        name->setText(richtig);
        QTest::mouseClick(element<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        // The second OK has to close the dialog by itself; if it is still open, the answer is a
        // cancel and the corrected name does not reach the file.
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    u.befehl(qPrintable(befehl));
    QVERIFY2(gesehen, "the refused dialog closed");
    // The path put in for %1 is followed directly by the file name, so pfad() has to end in a
    // slash.
    QCOMPARE(beiAblehnung, QStringList{meldung.arg(u.dir.pfad())});
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QVERIFY2(u.dir.lies(datei).contains(zeile.toLatin1()), qPrintable(datei));
}

void TstGruppeFenster::gruppeAendern()
{
    Umgebung u;
    u.waehleGruppe(1);
    u.dialog([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Warengruppe bearbeiten"));
        auto *feld = element<QLineEdit>(d, "Edit1");
        // The field shows the group without the tab of the selector entry and without the picture
        // marker, so the user cannot damage either while typing.
        QCOMPARE(feld->text(), QStringLiteral("[05]  Milchprodukte"));
        feld->setText(QStringLiteral("[09]  Milch und Käse"));
    });
    u.befehl("bearbeiten2");
    QVERIFY(u.fake.nachrichten.isEmpty());
    // Both articles take number 09 and Butter loses its "K1". The picture marker, which the field
    // did not show, is back behind the new name with the same gap of 20 blanks.
    QCOMPARE(u.markt(), cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                                    "#[01]  Obst und Gemüse\n"
                                                    "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n"
                                                    "#[09]  Milch und Käse                    #IMG=milch.jpg\n"
                                                    "[09]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                                    "[09]    Quark  #pr EUR         0,79 #Datum:15.03.2006\n")));
    // The changed group stays selected and shows its articles.
    QVERIFY(u.gruppen()->currentText().startsWith(QStringLiteral("[09\t]  Milch und Käse")));
    QCOMPARE(sichtbar(u.artikel()), (QStringList{QStringLiteral("[09]    Butter"), QStringLiteral("[09]    Quark")}));

    // Without brackets there is no number, so the edit is refused; the 1 and 25 in the message
    // match Eingang and Kasse of this file.
    u.gruppeBearbeiten(QStringLiteral("Milch"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Es fehlt die Platzierung der Gruppe! [1]=Eingang [25]=Kasse")});

    // A name that Windows-1252 cannot hold is named in the warning, and nothing is written.
    u.fake.leeren();
    const QByteArray vorher = u.markt();
    // Both Ł and ź are outside Windows-1252, and the message names the first. The failure comes
    // when saving, so it is a warning with the file name and not a note about the input.
    u.gruppeBearbeiten(QStringLiteral("[09]  Łódź"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Die Datei ") + u.sitzung.Datenbankdatei +
                         QStringLiteral(" konnte nicht gespeichert werden: Das Zeichen „Ł“ (U+0141) kann in dieser "
                                        "Datei nicht gespeichert werden")});
    QCOMPARE(u.markt(), vorher);
}

void TstGruppeFenster::gruppeVerschwunden()
{
    // Another program has removed the group while the main window still shows it.
    Umgebung u;
    u.waehleGruppe(1);
    // Keeps the settings and the first group, and cuts off everything from the Milchprodukte line
    // on.
    const QString ohneMilch = Markt.left(Markt.indexOf(QStringLiteral("#[05]")));
    u.dir.schreibe(QStringLiteral("Markt.DAT"), cp1252Zeilen(ohneMilch));
    u.gruppeBearbeiten(QStringLiteral("[09]  Milch"));
    // Nothing is written over the other program's change; the message names the file.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{Bearbeitung::KatalogDokument::veraltetMeldung(u.sitzung.Datenbankdatei)});
    QCOMPARE(u.markt(), cp1252Zeilen(ohneMilch));
    // The window has caught up with the file: the group that vanished is no longer offered.
    QCOMPARE(texte(u.gruppen()), QStringList{QStringLiteral("[01\t]  Obst und Gemüse")});
}

void TstGruppeFenster::gruppeLoeschen()
{
    Umgebung u;
    u.waehleGruppe(1);
    u.dialog([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Warengruppe löschen"));
        QCOMPARE(element<QLabel>(d, "Label1")->text(),
                 QStringLiteral("    Sie sind sicher, dass Sie diese Warengruppe"));
        QCOMPARE(element<QLabel>(d, "Label2")->text(), QStringLiteral("              löschen wollen?"));
        QVERIFY(ganzSichtbar(d, "Label1"));
        // The confirmation shows the chosen group in the same form as the change dialog.
        QCOMPARE(element<QLineEdit>(d, "Edit1")->text(), QStringLiteral("[05]  Milchprodukte"));
    });
    u.befehl("lschen2");
    QVERIFY(u.fake.nachrichten.isEmpty());
    QCOMPARE(u.markt(),
             cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                         "#[01]  Obst und Gemüse\n"
                                         "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n")));
    // With the deleted group gone from the selector, the remaining one is current and its article
    // is listed, so the window does not go on showing Butter and Quark.
    QCOMPARE(texte(u.gruppen()), QStringList{QStringLiteral("[01\t]  Obst und Gemüse")});
    QCOMPARE(sichtbar(u.artikel()), QStringList{QStringLiteral("[01 G2 re]    Bananen")});
}

void TstGruppeFenster::dialogTexte()
{
    Umgebung u;
    // A cancelled deletion, then the change dialog speaks of changing again.
    u.abbrechen([](QDialog *) {});
    u.befehl("lschen2");
    const QByteArray vorher = u.markt();
    u.abbrechen([](QDialog *d) {
        QCOMPARE(element<QLabel>(d, "Label1")->text(), QStringLiteral("Bearbeiten Sie den Namen der Warengruppe und "));
        QCOMPARE(element<QLabel>(d, "Label2")->text(), QStringLiteral("betätigen Sie dann den Schalter OK."));
        // Typing an eleventh character into the brackets is refused with a note.
        auto *feld = element<QLineEdit>(d, "Edit1");
        // Position 3 is behind "[01". Two characters are already inside the brackets, so eight of
        // the nine digits fit and make 0112345678; the 9 is refused and causes the single message
        // checked below.
        feld->setCursorPosition(3);
        QTest::keyClicks(feld, QStringLiteral("123456789"));
        QCOMPARE(feld->text(), QStringLiteral("[0112345678]  Obst und Gemüse"));
    });
    u.befehl("bearbeiten2");
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral(
                 "Die Länge des Textes innerhalb der rechteckigen Klammern darf 10 Zeichen nicht überschreiten!")});
    QCOMPARE(u.markt(), vorher);
}

void TstGruppeFenster::schreibfehler_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addRow("new group") << "neu2";
    QTest::addRow("change group") << "bearbeiten2";
    QTest::addRow("delete group") << "lschen2";
}

// Lets each command fail with a full disk and checks that nothing has moved: the file, the
// directory, the selector, the chosen group and the article list are as before.
void TstGruppeFenster::schreibfehler()
{
    QFETCH(QString, befehl);
    Umgebung u;
    u.waehleGruppe(1);
    const QByteArray vorher = u.markt();
    const QStringList gruppenVorher = texte(u.gruppen());
    const QStringList artikelVorher = sichtbar(u.artikel());

    InjektionAufraeumen aufraeumen;
    // The hook is asked with the current step and returns an error number, where 0 lets the step
    // pass. Only the writing step fails here.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? ENOSPC : 0; });
    u.dialog([](QDialog *d) {
        // One script serves three dialogs. Just the dialogs with a number field get a 9, so
        // findChild() is used and may return null.
        if (auto *spin = d->findChild<QSpinBox *>(QStringLiteral("SpinEdit1")))
            spin->setValue(9);
        auto *feld = element<QLineEdit>(d, "Edit1");
        // A read-only field is left as it is. An empty field means a new group and needs a name,
        // while a filled one belongs to the change dialog and needs a number in brackets.
        if (!feld->isReadOnly())
            feld->setText(feld->text().isEmpty() ? QStringLiteral("Brot") : QStringLiteral("[09]  Milch"));
    });
    u.befehl(befehl.toLatin1().constData());

    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Die Datei ") + u.sitzung.Datenbankdatei +
                         QStringLiteral(" konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem Gerät")});
    QCOMPARE(u.markt(), vorher);
    // Beside the settings only the running program's lock for its cut article.
    QCOMPARE(u.dir.dateien(), (QStringList{QStringLiteral(".einstellungen-Ausschnitt.sperre"),
                                           QStringLiteral("Markt.DAT"), QStringLiteral("einstellungen.ini")}));
    QCOMPARE(texte(u.gruppen()), gruppenVorher);
    QCOMPARE(u.gruppen()->currentIndex(), 1);
    QCOMPARE(sichtbar(u.artikel()), artikelVorher);
}

void TstGruppeFenster::ersterStartOhneDatenbank()
{
    Umgebung u{QString()};
    QVERIFY(u.hinweis()->isVisibleTo(u.form.get()));
    QVERIFY(u.hinweis()->text().contains(QStringLiteral("Es gibt noch keine Datenbank.")));
    QVERIFY(u.hinweis()->text().contains(QStringLiteral("„Datenbank > Neu“")));

    // A group command there points to the way out instead of failing on a missing file.
    u.befehl("neu2");
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral(
                 "Es ist keine Datenbank geöffnet. Legen Sie zuerst eine an:  Menü: „Datenbank > Neu“")});
    u.fake.leeren();

    u.dialog([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Neue Datenbank"));
        // These are the starting values of the dialog. The script changes just the name, so 1 and
        // 25 have to turn up in the new file.
        QCOMPARE(element<QSpinBox>(d, "SpinEdit1")->value(), 1);
        QCOMPARE(element<QSpinBox>(d, "SpinEdit2")->value(), 25);
        QCOMPARE(element<QSpinBox>(d, "SpinEdit2")->maximum(), 1000);
        element<QLineEdit>(d, "Edit1")->setText(QStringLiteral("Getränkemarkt"));
    });
    u.befehl("neu3");
    QVERIFY(u.fake.nachrichten.isEmpty());
    QCOMPARE(u.dir.lies(QStringLiteral("Getränkemarkt.DAT")),
             QByteArray("[Einstellungen]\r\n \r\nEingang=1\r\nKasse=25\r\n \r\n"));
    // Beside the file a folder of the same name is created, which the session then uses as the
    // folder of the database.
    QVERIFY(QFileInfo(u.dir.datei(QStringLiteral("Getränkemarkt"))).isDir());
    QCOMPARE(texte(u.datenbanken()), QStringList{QStringLiteral("Getränkemarkt")});
    QCOMPARE(u.datenbanken()->currentText(), QStringLiteral("Getränkemarkt"));
    // The new database is opened at once: selector, session file and session folder have all moved
    // to it.
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Getränkemarkt.DAT")));
    QCOMPARE(u.sitzung.Datenbankordner(), u.dir.datei(QStringLiteral("Getränkemarkt/")));
    QCOMPARE(u.gruppen()->count(), 0);
    // The hint stays but now names the next step, as the database has no group yet.
    QVERIFY(u.hinweis()->text().contains(QStringLiteral("„Gruppe > Neu“")));

    // The new database takes its first group, and the hint goes.
    u.neueGruppe(3, QStringLiteral("Wasser"));
    QVERIFY(u.fake.nachrichten.isEmpty());
    QCOMPARE(u.dir.lies(QStringLiteral("Getränkemarkt.DAT")),
             QByteArray("[Einstellungen]\r\n \r\nEingang=1\r\nKasse=25\r\n \r\n#[03]  Wasser\r\n"));
    QVERIFY(u.hinweis()->isHidden());
}

void TstGruppeFenster::datenbankAbgelehnt()
{
    Umgebung u;
    // The content is no database at all, since the name alone decides. It also shows afterwards
    // that the file was not overwritten.
    u.dir.schreibe(QStringLiteral("Baumarkt.dat"), "eigene Daten");
    u.neueDatenbank(QStringLiteral("BAUMARKT"), 1, 25);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Die Datenbank ") + u.dir.datei(QStringLiteral("Baumarkt.dat")) +
                         QStringLiteral(" ist schon vorhanden! Wählen Sie bitte einen anderen Namen.")});
    QCOMPARE(u.dir.lies(QStringLiteral("Baumarkt.dat")), QByteArray("eigene Daten"));
    QCOMPARE(u.dir.dateien(),
             (QStringList{QStringLiteral(".einstellungen-Ausschnitt.sperre"), QStringLiteral("Baumarkt.dat"),
                          QStringLiteral("Markt.DAT"), QStringLiteral("einstellungen.ini")}));
    // After the refusal the session still works on the database that was open before.
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Markt.DAT")));
}

void TstGruppeFenster::ordnerVorhanden()
{
    Umgebung u;
    QVERIFY(QDir(u.dir.pfad()).mkdir(QStringLiteral("Kiosk")));
    // The folder is already there, so creating it fails. That is worth a warning but does not stop
    // the command: the file is written with the given numbers, listed and selected.
    u.neueDatenbank(QStringLiteral("Kiosk"), 2, 40);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Verzeichnis kann nicht angelegt werden!")});
    QCOMPARE(u.dir.lies(QStringLiteral("Kiosk.DAT")),
             QByteArray("[Einstellungen]\r\n \r\nEingang=2\r\nKasse=40\r\n \r\n"));
    QCOMPARE(texte(u.datenbanken()), (QStringList{QStringLiteral("Kiosk"), QStringLiteral("Markt")}));
    QCOMPARE(u.datenbanken()->currentText(), QStringLiteral("Kiosk"));
}

void TstGruppeFenster::datenbankNamenMitSz_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("sharp s") << QStringLiteral("Hauptstraße");
    // The en dash and the ampersand belong to Windows-1252 too, so the name is allowed although it
    // is not plain letters.
    QTest::addRow("sharp s and umlauts before a long tail")
        << QStringLiteral("Großmarkt Müller & Söhne – Filiale Fürstenfeldbruck Süd");
    QTest::addRow(".dat inside the name") << QStringLiteral("Alt.dat Markt");
    // The file is then called Archiv.dat.DAT. The selector has to take off just the last ending,
    // or it would show Archiv and look for another file.
    QTest::addRow(".dat at the end of the name") << QStringLiteral("Archiv.dat");
}

// The name a new database is given is the name the selector lists and the file that opens.
void TstGruppeFenster::datenbankNamenMitSz()
{
    QFETCH(QString, name);
    Umgebung u;
    u.neueDatenbank(name, 1, 25);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), QStringList());
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information), QStringList());
    QCOMPARE(u.datenbanken()->currentText(), name);
    QVERIFY(texte(u.datenbanken()).contains(QStringLiteral("Markt")));
    // The session must point at the name with .DAT added, even when the name itself contains or
    // ends in .dat.
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(name + QStringLiteral(".DAT")));

    // Writing a group and reading it back from the expected file shows that the entry in the
    // selector really opens the new database.
    u.neueGruppe(3, QStringLiteral("Wasser"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung), QStringList());
    QCOMPARE(u.dir.lies(name + QStringLiteral(".DAT")),
             QByteArray("[Einstellungen]\r\n \r\nEingang=1\r\nKasse=25\r\n \r\n#[03]  Wasser\r\n"));
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not be enough
// here.
QTEST_MAIN(TstGruppeFenster)
#include "tst_gruppe_fenster.moc"
