/*
 * Checks that the application's secondary windows are made only on request and wired to the main
 * window once. Umgebung builds a shop file, settings, session, main form and the Nebenfenster
 * object; a test then raises a request through a menu action or a signal of the form. Dialogs run
 * against FakePlattform, whose queue dialogAntworten holds functions that stand in for the user:
 * each receives the dialog and returns its result. Answers must be queued before the request,
 * because the dialog has already run when the request returns.
 */
#include "app/fenster.h"
#include "catalogue/textformen.h"
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"
#include "texts/taboutbox.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     "Eingang=1\n"
                                     "Kasse=25\n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006\n");

// The main window as the program starts it, with its windows made on request.
struct Umgebung
{
    // Declaration order matters: speicher takes its file path from dir and sitzung takes speicher,
    // so each has to follow the one it uses. Destruction runs the other way and leaves dir until
    // last.
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<Nebenfenster> nebenfenster;

    Umgebung()
    {
        QDir::setCurrent(dir.pfad());
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
        // The data file is named without its .DAT ending, and is stored before the form is built
        // so that the setting is already there at that moment.
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
        form = std::make_unique<TMainForm>(sitzung);
        nebenfenster = std::make_unique<Nebenfenster>(*form, sitzung);
        form->show();
        QTRY_VERIFY(!sitzung.ErsterAufbau);
        fake.leeren();
    }
    ~Umgebung()
    {
        // nebenfenster was built with a reference to the form, so it goes first. The current
        // directory is moved out of dir before dir itself is destroyed.
        nebenfenster.reset();
        form.reset();
        QDir::setCurrent(QDir::tempPath());
    }
};

using Anfrage = std::function<void(TMainForm &)>;

void menue(TMainForm &form, const char *name)
{
    // The name is the action's object name and must exist below the form. trigger() has no effect
    // on a disabled action.
    form.findChild<QAction *>(QLatin1String(name))->trigger();
}

} // namespace

class TestNebenfenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each window the main window asks for is there when asked, runs once per request, and
    // is the same window the next time: made once, wired once.
    void fensterKommtBeimErstenWunsch_data()
    {
        QTest::addColumn<Anfrage>("anfrage");
        QTest::addColumn<QString>("klasse");
        QTest::addRow("settings dialog") << Anfrage([](TMainForm &f) { menue(f, "Einstellungen1"); })
                                         << QString::fromLatin1(TEinstellForm::staticMetaObject.className());
        QTest::addRow("search window") << Anfrage([](TMainForm &f) { menue(f, "suche1"); })
                                       << QString::fromLatin1(TSuchForm::staticMetaObject.className());
        QTest::addRow("about box") << Anfrage([](TMainForm &f) { menue(f, "Infober1"); })
                                   << QString::fromLatin1(TAboutBox::staticMetaObject.className());
        QTest::addRow("picture viewer") << Anfrage([](TMainForm &f) {
            QPixmap bild(40, 30);
            bild.fill(Qt::red);
            Q_EMIT f.bildAnzeigen(bild);
        }) << QString::fromLatin1(TBildanzeigeDlg::staticMetaObject.className());
        QTest::addRow("info text editor") << Anfrage([](TMainForm &f) { menue(f, "InfotextNeuErstellen"); })
                                          << QString::fromLatin1(TTextBearbeitenForm::staticMetaObject.className());
    }
    void fensterKommtBeimErstenWunsch()
    {
        QFETCH(Anfrage, anfrage);
        QFETCH(QString, klasse);
        Umgebung u;
        // Compares exact class names among the form's descendants, so a window counts only if the
        // form is its parent, directly or through another child.
        const auto vorhanden = [&] {
            int n = 0;
            for (const QDialog *d : u.form->findChildren<QDialog *>())
                n += QLatin1String(d->metaObject()->className()) == klasse;
            return n;
        };
        QCOMPARE(vorhanden(), 0);

        QList<QDialog *> gezeigt;
        // Notes which dialog ran and returns at once with Rejected, as a user who cancels would.
        const auto merken = [&gezeigt](QDialog *d) {
            gezeigt.append(d);
            return int(QDialog::Rejected);
        };
        for (int mal = 0; mal < 2; ++mal) {
            // A second answer at hand: a window wired twice would run twice.
            u.fake.dialogAntworten.enqueue(merken);
            u.fake.dialogAntworten.enqueue(merken);
            anfrage(*u.form);
            // With double wiring the first round would use up both answers and give 2 here instead
            // of 1.
            QCOMPARE(gezeigt.size(), mal + 1);
            QCOMPARE(QLatin1String(gezeigt.last()->metaObject()->className()), klasse);
            QCOMPARE(vorhanden(), 1);
            // One of the two answers is left over and would otherwise carry into the second round.
            u.fake.dialogAntworten.clear();
        }
        QCOMPARE(gezeigt.first(), gezeigt.last());
        QVERIFY2(u.fake.nachrichten.isEmpty(), "a request gave a message");
    }

    // A text the editor wrote shows in the panel at once, also when the editor was made on
    // request: its answer reaches the main window.
    void editorMeldetGeschriebenenText()
    {
        Umgebung u;
        QVERIFY(QDir(u.dir.pfad()).mkpath(QStringLiteral("Laden")));
        QVERIFY(!u.form->zeigtInfotext());
        // The text file is named after the key of the first article's entry and lies in a folder
        // with the database's name.
        const QString datei =
            u.dir.datei(QStringLiteral("Laden/") + Katalog::artikelSchluessel(u.form->artikelEintragVon(0)) +
                        QStringLiteral(".txt"));
        // Runs while the editor is open. The file name has to be queued before the click, because
        // saving asks for it during the click.
        u.fake.dialogAntworten.enqueue([&](QDialog *d) {
            element<QTextEdit>(d, "RichEdit1")->setPlainText(QStringLiteral("Frisch vom Hof"));
            u.fake.dateiAntworten.enqueue(datei);
            QTest::mouseClick(element<QPushButton>(d, "SpeichernButton"), Qt::LeftButton);
            return d->result();
        });
        menue(*u.form, "InfotextNeuErstellen");
        QCOMPARE(QFile(datei).exists(), true);
        // The panel may follow only once events have been processed, hence the wait; the file has
        // to exist as soon as the request returns.
        QTRY_VERIFY(u.form->zeigtInfotext());
        QVERIFY2(u.fake.nachrichten.isEmpty(), "saving gave a message");
    }
};

QTEST_MAIN(TestNebenfenster)
#include "tst_nebenfenster.moc"
