/*
 * Drives the main window and the shopping list window together and checks what ends up in the
 * list, on screen, in saved files and in the printed item record. Apart from the placement
 * arithmetic, the tests build an Umgebung of their own, with a fresh shop directory, session and
 * pair of connected windows. Dialogs are answered from queues in the fake platform, so a test must
 * queue its answers before the call that opens the dialog, in the order the dialogs appear.
 * Messages and dialog parents are recorded by the same fake and compared afterwards. The session's
 * FirstAdd and ListChanged flags carry state between the windows and decide placement and save
 * questions.
 */
#include "app/fenster.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "support/fakedrucker.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

// Lines starting with "#[nn]" open a group, and "[nn]" lines are its articles. The tests address
// both by position: group 0 holds Äpfel and Birnen, group 1 Butter and Joghurt, group 2 nothing.
// Joghurt's price has a point where the others have a comma, and preisOhneZahlWirdAbgewiesen
// depends on that, so keep it.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     " \n"
                                     "Eingang=1\n"
                                     "Kasse=20\n"
                                     " \n"
                                     "#[01]  Obst\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                                     "[01]    Birnen  #pr EUR         2,49 #Datum:12.03.2006\n"
                                     "#[05]  Milchprodukte\n"
                                     "[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                     "[05]    Joghurt  #pr EUR         1.49 #Datum:14.03.2006\n"
                                     "#[07]  Leer\n");

// The form in which the list keeps and saves a chosen article. Compared with the database line, a
// tab stands inside the brackets, another replaces the "#pr" mark, and the date is gone. Reading
// and writing files is compared with these strings down to the byte.
const QString AepfelZeile = QStringLiteral("[01\t]    Äpfel\tEUR         1,99");
const QString BirnenZeile = QStringLiteral("[01\t]    Birnen\tEUR         2,49");
const QString ButterZeile = QStringLiteral("[05\t]    Butter\tEUR         1,19");

// A shop directory with one database, the main window and the list window as main() makes them.
struct Umgebung : FensterUmgebung
{
    // The main window is owned here. The list window is created with new and handed the main
    // window, and this struct does not delete it, so replacing form means replacing fenster too.
    std::unique_ptr<TMainForm> form;
    TBtnRightDlg *fenster = nullptr;

    Umgebung()
    {
        // Database and registry keys are written before the windows are made, so that both start
        // with this shop. The text goes out in code page 1252, not as UTF-8.
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
        // The shop's prices are twenty years old: their marks have tests of their own, and
        // these compare the list's lines as they were before marks existed.
        speicher.setze(Einstellung::PreiseAelterAlsMonate, QStringLiteral("0"));
        form = std::make_unique<TMainForm>(sitzung);
        fenster = new TBtnRightDlg(sitzung, form.get(), form.get());
        // Without this connection a double click in the main window would have no list to add to.
        verbindeHauptfensterMitListe(*form, *fenster);
        form->show();
    }

    QAbstractItemView *ListBox1() const { return form->findChild<QAbstractItemView *>(QStringLiteral("ListBox1")); }

    void waehleGruppe(int i)
    {
        auto *c = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        // Setting the index from code does not emit activated(), which Qt keeps for choices by the
        // user. It is therefore emitted by hand, so that handlers of a real choice run as well.
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }

    // A double click on the article in row i of the current group.
    void doppelklick(int i)
    {
        // The row has to be selected first, because the handler is called directly and no mouse
        // event picks a row.
        setzeZeile(ListBox1(), i);
        form->ListBox1DblClick();
    }

    QStringList zeilen() const { return fenster->listenZeilen(); }

    // Opening a list through the menu, with the name the user picks.
    void oeffne(const QString &name)
    {
        // The answer is queued first because oeffnen1Click() takes it while it runs. If the list
        // has unsaved lines, a reply in dreiAntworten is needed too, since that question comes
        // before the file dialog.
        fake.dateiAntworten.enqueue(dir.datei(name));
        form->oeffnen1Click();
    }

    QPoint unterHauptfenster() const
    {
        const QRect r = form->frameGeometry();
        // top + height is the first row of pixels below the frame. QRect::bottom() would be one
        // less: top 1 and height 350 give 351 here, but bottom() is 350.
        return {r.left(), r.top() + r.height()};
    }
};

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot whose name ends in _data
// is not a test itself but fills the rows for the one it is named after.
class TestListenfensterHauptfenster final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hinzufuegen_data();
    void hinzufuegen();
    void hauptfensterBleibtSichtbar();
    void ortUnterHauptfenster_data();
    void ortUnterHauptfenster();
    void nurErstesHinzufuegenPlatziert();
    void ohneArtikelOderAuswahlNichts();
    void preisOhneZahlWirdAbgewiesen();
    void speichernUndOeffnenByteGenau();
    void umzugZeigtDenNeuenLaden();
    void oeffnenOhneEndungUndErsetzen();
    void oeffnenFragtVorUngespeicherterListe_data();
    void oeffnenFragtVorUngespeicherterListe();
    void dmWarnung();
    void unlesbareDateiLaesstListe_data();
    void unlesbareDateiLaesstListe();
    void programmendeGibtListeNichtStillAuf();
    void schriftAusDerVorschauStehtUeberIhr();
    void druckenDatiertStammartikel_data();
    void druckenDatiertStammartikel();
};

void TestListenfensterHauptfenster::hinzufuegen_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QList<int>>("zeilen");
    QTest::addColumn<QStringList>("fenster");
    QTest::addColumn<QString>("summe");

    // Equal articles share one displayed line with count, unit price and line total: 3 x 1,99 =
    // 5,97. An article chosen once shows just its price, as in the menu row below.
    const QStringList dreiAepfel{QStringLiteral("[01\t]    3 x Äpfel\t          1,99\t         5,97")};
    QTest::addRow("double click, same article three times")
        << QStringLiteral("Doppelklick") << QList<int>{0, 0, 0} << dreiAepfel << QStringLiteral("5,97");
    QTest::addRow("Enter key") << QStringLiteral("Enter") << QList<int>{0, 0, 0} << dreiAepfel
                               << QStringLiteral("5,97");
    // Birnen is added before Äpfel, yet Äpfel is expected first: the display does not follow the
    // order of adding. The total is 1,99 + 2,49 = 4,48.
    QTest::addRow("menu command, two articles")
        << QStringLiteral("Menü") << QList<int>{1, 0}
        << QStringList{QStringLiteral("[01\t]    1 x Äpfel\t   \t\t         1,99"),
                       QStringLiteral("[01\t]    1 x Birnen\t   \t\t         2,49")}
        << QStringLiteral("4,48");
}

void TestListenfensterHauptfenster::hinzufuegen()
{
    QFETCH(QString, weg);
    QFETCH(QList<int>, zeilen);
    QFETCH(QStringList, fenster);
    QFETCH(QString, summe);

    Umgebung u;
    // The list window stays hidden until something is added.
    QVERIFY(!u.fenster->isVisible());
    for (const int i : zeilen) {
        setzeZeile(u.ListBox1(), i);
        // The three ways in must have the same effect: the key goes through the list box, the menu
        // through its QAction, and the double click straight to its handler.
        if (weg == QLatin1String("Enter"))
            QTest::keyClick(u.ListBox1(), Qt::Key_Return);
        else if (weg == QLatin1String("Menü"))
            u.form->findChild<QAction *>(QStringLiteral("inMarktbogeneinfgen1"))->trigger();
        else
            u.form->ListBox1DblClick();
    }

    QVERIFY(u.fenster->isVisible());
    QCOMPARE(u.zeilen(), fenster);
    QCOMPARE(u.fenster->gesamt(), summe);
    // Three additions of one article stay three entries in the list, even though the window shows
    // them as a single line.
    QCOMPARE(u.fenster->einkaufsliste().posten().size(), zeilen.size());
    QVERIFY(u.sitzung.ListChanged);
    QVERIFY(u.fake.nachrichten.isEmpty());
    // Below the main window and as wide as it.
    QCOMPARE(u.fenster->pos(), u.unterHauptfenster());
    QCOMPARE(u.fenster->width(), u.form->width());
    QVERIFY(u.fenster->height() >= 228);
}

void TestListenfensterHauptfenster::hauptfensterBleibtSichtbar()
{
    // The list stays on top: where it first stands it must hide nothing of the main window,
    // the date line under the group selector included.
    Umgebung u;
    u.doppelklick(0);
    // The frame geometry includes the title bar and borders, which are known only once the window
    // system has shown the window.
    QVERIFY(QTest::qWaitForWindowExposed(u.fenster));
    const QRect liste = u.fenster->frameGeometry();
    QVERIFY2(!liste.intersects(u.form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(liste.top()).arg(u.form->frameGeometry().bottom())));
    for (const char *name : {"ListBox1", "ListBox2", "ComboBox1", "ComboBox2", "Label1"}) {
        const QWidget *w = element<QWidget>(u.form.get(), name);
        // Child widgets have positions relative to their parent, so they are mapped to screen
        // coordinates before being compared with the frame of the list.
        QVERIFY2(!liste.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), name);
    }
}

void TestListenfensterHauptfenster::ortUnterHauptfenster_data()
{
    QTest::addColumn<QRect>("hauptfenster");
    QTest::addColumn<QPoint>("ort");

    // On a screen of 1024 × 740 free pixels, for a list of 228 pixels as wide as the main window.
    QTest::addRow("room below") << QRect(100, 1, 761, 350) << QPoint(100, 351);
    // The list does not fit below 600: it goes up as far as it must, no farther.
    QTest::addRow("screen too low") << QRect(100, 250, 761, 350) << QPoint(100, 740 - 228);
    // 500 + 761 = 1261 lies past the 1024 pixels available, so the list moves left to 1024 - 761 =
    // 263. Its height stays at 1 + 350 = 351.
    QTest::addRow("beyond the right edge") << QRect(500, 1, 761, 350) << QPoint(1024 - 761, 351);
    // A negative left edge is raised to 0, the left border of the free area, and the vertical
    // position is unaffected.
    QTest::addRow("beyond the left edge") << QRect(-40, 1, 761, 350) << QPoint(0, 351);
}

void TestListenfensterHauptfenster::ortUnterHauptfenster()
{
    QFETCH(QRect, hauptfenster);
    QFETCH(QPoint, ort);
    // ortUnter() gets the free screen area as an argument, so the result does not depend on the
    // screen the test runs on.
    QCOMPARE(TBtnRightDlg::ortUnter(hauptfenster, QSize(hauptfenster.width(), 228), QRect(0, 0, 1024, 740)), ort);
}

void TestListenfensterHauptfenster::nurErstesHinzufuegenPlatziert()
{
    Umgebung u;
    u.doppelklick(0);
    // FirstAdd is true until an article has been accepted. Once it is false, further additions
    // leave the window where it is.
    QVERIFY(!u.sitzung.FirstAdd);
    // The offset makes the user's position differ from the default one; otherwise a second
    // automatic placement would go unnoticed.
    u.fenster->move(u.unterHauptfenster() + QPoint(40, 30));
    u.doppelklick(1);
    QCOMPARE(u.fenster->pos(), u.unterHauptfenster() + QPoint(40, 30));

    // Closed and shown again by the next addition: still where the user left it.
    u.fake.antworten.enqueue(false);
    // Closing with unsaved lines asks a yes/no question, answered from antworten. The queued false
    // means "do not save", so the list is discarded and the next addition starts from nothing:
    // just Birnen is left below.
    u.fenster->close();
    QVERIFY(!u.fenster->isVisible());
    u.doppelklick(1);
    QVERIFY(u.fenster->isVisible());
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{BirnenZeile});
    QCOMPARE(u.fenster->pos(), u.unterHauptfenster() + QPoint(40, 30));
}

void TestListenfensterHauptfenster::ohneArtikelOderAuswahlNichts()
{
    Umgebung u;
    // clearSelection() leaves the current row of the view as it is, so this shows that the
    // selection counts and not the current row.
    u.ListBox1()->clearSelection();
    u.form->ListBox1DblClick();
    QVERIFY(u.fenster->einkaufsliste().istLeer());

    u.waehleGruppe(2); // a group without articles
    QCOMPARE(zeilenAnzahl(u.ListBox1()), 0);
    // An empty group is tried through menu, key and double click, since each could reach for a row
    // that does not exist.
    u.form->inMarktbogeneinfgen1Click();
    QTest::keyClick(u.ListBox1(), Qt::Key_Return);
    u.form->ListBox1DblClick();
    QVERIFY(u.fenster->einkaufsliste().istLeer());
    QVERIFY(!u.fenster->isVisible());
    // A failed attempt must not use up FirstAdd, or the first real addition would no longer be
    // placed under the main window.
    QVERIFY(u.sitzung.FirstAdd);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestListenfensterHauptfenster::preisOhneZahlWirdAbgewiesen()
{
    Umgebung u;
    u.waehleGruppe(1);
    u.doppelklick(1); // Joghurt, price "1.49" typed with a point

    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Der Artikel „Joghurt“ kann nicht in den Marktbogen übernommen werden: sein "
                                        "Preis „1.49“ ist keine Zahl, mit der gerechnet werden kann.\n"
                                        "Ursache: Bad BCD format")});
    // The refusal gives exactly one message, and the checks after it show that list, change flag
    // and window are as they were before.
    QCOMPARE(u.fake.nachrichten.size(), 1);
    QVERIFY(u.fenster->einkaufsliste().istLeer());
    QVERIFY(!u.sitzung.ListChanged);
    QVERIFY(!u.fenster->isVisible());

    // The list goes on working, and the refused article never reaches a saved file.
    u.doppelklick(0);
    // Joghurt is refused a second time, now with Butter already in the list, which must keep its
    // line and its total of 1,19.
    u.doppelklick(1);
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{ButterZeile});
    QCOMPARE(u.zeilen(), QStringList{QStringLiteral("[05\t]    1 x Butter\t   \t\t         1,19")});
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("1,19"));
}

void TestListenfensterHauptfenster::speichernUndOeffnenByteGenau()
{
    Umgebung u;
    // Äpfel, Birnen, Äpfel: the repeated article is split by another one, so the saved order can
    // be told apart from the merged display.
    u.doppelklick(0);
    u.doppelklick(1);
    u.doppelklick(0);
    const QStringList gewaehlt = u.fenster->einkaufsliste().gewaehlteZeilen();
    const QStringList angezeigt = u.zeilen();

    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Wochenende")));
    // The name is given without extension, and saving adds ".TXT".
    element<QPushButton>(u.fenster, "BitBtn1")->click();
    const QByteArray gespeichert = u.dir.lies(QStringLiteral("Wochenende.TXT"));
    // One line is written per addition, in the order of adding and with no counts. The file is a
    // plain copy of gewaehlteZeilen(), not of what the window shows.
    QCOMPARE(gespeichert, cp1252Zeilen(AepfelZeile + u'\n' + BirnenZeile + u'\n' + AepfelZeile + u'\n'));

    // Saved: closing does not ask, and discards the list.
    u.fenster->close();
    QVERIFY(u.fake.texte(FakePlattform::Art::Frage).isEmpty());
    QVERIFY(u.fenster->einkaufsliste().istLeer());

    // Opened under the name it was saved under, typed the same way.
    u.oeffne(QStringLiteral("Wochenende"));
    QVERIFY(u.fake.nachrichten.isEmpty());
    QVERIFY(u.fenster->isVisible());
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), gewaehlt);
    QCOMPARE(u.zeilen(), angezeigt);
    // Two Äpfel and one Birnen: 2 x 1,99 + 2,49 = 6,47.
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("6,47"));
    // The title shows the file name in capitals with its extension, while listName() keeps the
    // spelling and drops the extension.
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen : WOCHENENDE.TXT"));
    QCOMPARE(u.fenster->listName(), QStringLiteral("Wochenende"));
    QVERIFY(!u.sitzung.ListChanged);
    QCOMPARE(u.fenster->pos(), u.unterHauptfenster());

    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Kopie")));
    element<QPushButton>(u.fenster, "BitBtn1")->click();
    // Saving an opened list again must give the same bytes, so nothing may be lost or reordered on
    // the way in.
    QCOMPARE(u.dir.lies(QStringLiteral("Kopie.TXT")), gespeichert);
}

void TestListenfensterHauptfenster::oeffnenOhneEndungUndErsetzen()
{
    Umgebung u;
    u.doppelklick(1);
    u.dir.schreibe(QStringLiteral("Samstag.txt"), cp1252Zeilen(QStringLiteral("Notiz: Pfand mitnehmen\n") +
                                                               AepfelZeile + u'\n' + ButterZeile + u'\n'));
    // Typed without extension: ".txt" is added. The earlier list is replaced (the user lets
    // it go); the note, which is no list line, is skipped and counted.
    u.fake.dreiAntworten.enqueue(false);
    u.oeffne(QStringLiteral("Samstag"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Aus der Datei %1 wurden nicht übernommen: 1 Zeile ohne Artikel.")
                             .arg(u.dir.datei(QStringLiteral("Samstag.txt")))});
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), (QStringList{AepfelZeile, ButterZeile}));
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("3,18"));
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen : SAMSTAG.TXT"));

    // A file of notes only opens as an empty list.
    u.dir.schreibe(QStringLiteral("Notizen.txt"), cp1252Zeilen(QStringLiteral("Milch\nBrot\n")));
    // No reply is queued for a save question here: the list just opened counts as unchanged, so it
    // is replaced without asking.
    u.oeffne(QStringLiteral("Notizen.txt"));
    QVERIFY(u.fenster->einkaufsliste().istLeer());
    QVERIFY(u.zeilen().isEmpty());
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("0,00"));

    // Cancelling the dialog changes nothing.
    u.fake.leeren();
    // An empty optional stands for a file dialog that the user cancels.
    u.fake.dateiAntworten.enqueue(std::nullopt);
    u.form->oeffnen1Click();
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen : NOTIZEN.TXT"));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestListenfensterHauptfenster::oeffnenFragtVorUngespeicherterListe_data()
{
    // Three replies are possible: no value is "Abbrechen", false is "Nein", true is "Ja".
    QTest::addColumn<std::optional<bool>>("antwort");
    QTest::addColumn<QString>("speicherOrt"); // empty: no save dialog; "-": the user cancels it
    QTest::addColumn<bool>("ersetzt");

    QTest::addRow("Abbrechen keeps the list") << std::optional<bool>() << QString() << false;
    QTest::addRow("Nein lets it go") << std::optional<bool>(false) << QString() << true;
    QTest::addRow("Ja saves, then opens") << std::optional<bool>(true) << QStringLiteral("Vorher") << true;
    // If the save dialog is cancelled after "Ja", nothing has been written, so opening must stop
    // as well or the lines would be lost.
    QTest::addRow("Ja, save cancelled, keeps the list") << std::optional<bool>(true) << QStringLiteral("-") << false;
}

void TestListenfensterHauptfenster::oeffnenFragtVorUngespeicherterListe()
{
    QFETCH(std::optional<bool>, antwort);
    QFETCH(QString, speicherOrt);
    QFETCH(bool, ersetzt);

    Umgebung u;
    u.dir.schreibe(QStringLiteral("Samstag.TXT"), cp1252Zeilen(ButterZeile + u'\n'));
    u.doppelklick(0);
    u.fake.dreiAntworten.enqueue(antwort);
    // With "Ja" the save dialog comes before the open dialog. Both take from the same queue, so
    // the save answer must go in first.
    if (speicherOrt == QStringLiteral("-"))
        u.fake.dateiAntworten.enqueue(std::nullopt);
    else if (!speicherOrt.isEmpty())
        u.fake.dateiAntworten.enqueue(u.dir.datei(speicherOrt));
    // The open dialog gets an answer just in the rows where it has to appear.
    if (ersetzt)
        u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Samstag.TXT")));
    u.form->oeffnen1Click();

    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage),
             QStringList{QStringLiteral("Möchten Sie den Marktbogen speichern?")});
    // An empty queue shows that the expected dialogs came up and used their answers. One left over
    // would mean that a dialog was skipped.
    QVERIFY(u.fake.dateiAntworten.isEmpty());
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{ersetzt ? ButterZeile : AepfelZeile});
    if (speicherOrt == QStringLiteral("Vorher"))
        QCOMPARE(u.dir.lies(QStringLiteral("Vorher.TXT")), cp1252Zeilen(AepfelZeile + u'\n'));
    // A saved or opened list asks no more.
    QCOMPARE(u.sitzung.ListChanged, !ersetzt);
}

void TestListenfensterHauptfenster::dmWarnung()
{
    Umgebung u;
    // The DM line stands between two EUR lines. Since Birnen is missing from the result, reading
    // must stop at the DM line and not merely skip it.
    u.dir.schreibe(QStringLiteral("Alt.TXT"),
                   cp1252Zeilen(AepfelZeile + QStringLiteral("\n[05\t]    Butter\tDM 2,30\n") + BirnenZeile + u'\n'));
    u.oeffne(QStringLiteral("Alt.TXT"));

    const QString pfad = u.dir.datei(QStringLiteral("Alt.TXT"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Der Marktbogen ") + pfad +
                         QStringLiteral(" enthält die Währung DM!, das Programm ist aber auf EUR eingestellt!")});
    // The lines before the DM line stay and are shown with their total.
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{AepfelZeile});
    QCOMPARE(u.zeilen(), QStringList{QStringLiteral("[01\t]    1 x Äpfel\t   \t\t         1,99")});
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("1,99"));
}

void TestListenfensterHauptfenster::unlesbareDateiLaesstListe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warnung"); // the start of the warning; empty: a plain message
    QTest::addColumn<QString>("meldung");

    // The three rows fail for different reasons, a name that does not exist, a directory and a
    // file of 64 MiB, but the user gets the same opening words.
    QTest::addRow("missing file") << QStringLiteral("Fehlt.TXT")
                                  << QStringLiteral("Die Datei %1 konnte nicht geöffnet werden!") << QString();
    QTest::addRow("folder instead of a file")
        << QStringLiteral("Ordner.TXT") << QStringLiteral("Die Datei %1 konnte nicht geöffnet werden!") << QString();
    QTest::addRow("huge file") << QStringLiteral("Riesig.TXT")
                               << QStringLiteral("Die Datei %1 konnte nicht geöffnet werden!") << QString();
}

void TestListenfensterHauptfenster::unlesbareDateiLaesstListe()
{
    QFETCH(QString, name);
    QFETCH(QString, warnung);
    QFETCH(QString, meldung);

    Umgebung u;
    // The folder and the huge file are made for each row; name decides which of them is opened.
    QDir(u.dir.pfad()).mkdir(QStringLiteral("Ordner.TXT"));
    {
        // Valid list lines, but far more than any shopping list (sparse, so it costs no disk).
        QFile riesig(u.dir.datei(QStringLiteral("Riesig.TXT")));
        // The file is closed at the end of this block, before the program tries to open it.
        QVERIFY(riesig.open(QIODevice::WriteOnly));
        riesig.write(cp1252Zeilen(AepfelZeile + u'\n'));
        QVERIFY(riesig.resize(64 * 1024 * 1024));
    }
    u.doppelklick(0);
    u.doppelklick(0);
    const QStringList vorher = u.zeilen();

    // The user agrees to let the unsaved list go. It must survive all the same, because it may be
    // given up only after the new file has been read.
    u.fake.dreiAntworten.enqueue(false);
    u.oeffne(name);

    if (!warnung.isEmpty()) {
        const QStringList w = u.fake.texte(FakePlattform::Art::Warnung);
        QCOMPARE(w.size(), 1);
        // Only the start of the warning, with the path filled in, is compared; the rest of the
        // text is left open.
        QVERIFY2(w.first().startsWith(warnung.arg(u.dir.datei(name))), qPrintable(w.first()));
    } else {
        const QStringList m = u.fake.texte(FakePlattform::Art::Meldung);
        QCOMPARE(m.size(), 1);
        QVERIFY2(m.first().contains(meldung) && m.first().contains(QStringLiteral("Joghurt")), qPrintable(m.first()));
    }
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), (QStringList{AepfelZeile, AepfelZeile}));
    QCOMPARE(u.zeilen(), vorher);
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("3,98"));
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen"));
    QCOMPARE(u.fenster->listName(), QString());
    // The list is still unsaved, so the flag must stay set and the next attempt to replace or
    // close it asks again.
    QVERIFY(u.sitzung.ListChanged);
}

void TestListenfensterHauptfenster::programmendeGibtListeNichtStillAuf()
{
    Umgebung u;
    u.doppelklick(0);
    // The main window is closed: the program ends and closes the list window with it. A
    // save that fails cannot keep the window open then, so the dialog comes back until
    // the list is saved or the user gives up.
    u.form->hide();
    // The question is answered once with yes, but two file names are queued. The first points into
    // a directory that does not exist, so that save fails with a warning and the dialog opens
    // again for the second.
    u.fake.antworten.enqueue(true);
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("fehlt/Ende")));
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Ende")));
    u.fenster->close();

    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage),
             QStringList{QStringLiteral("Möchten Sie den Marktbogen speichern?")});
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    // Two dialogs but a single question: after a failed save the user is asked for another name,
    // not whether to save.
    QCOMPARE(u.fake.dateiDialogTitel.size(), 2);
    QCOMPARE(u.dir.lies(QStringLiteral("Ende.TXT")), cp1252Zeilen(AepfelZeile + u'\n'));
    QVERIFY(!u.fenster->isVisible());
    QVERIFY(u.fenster->einkaufsliste().istLeer());
}

// A list moved to another shop takes the main window along: the next article comes from the
// shop the list now belongs to.
void TestListenfensterHauptfenster::umzugZeigtDenNeuenLaden()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Anders.DAT"),
                   cp1252Zeilen(QStringLiteral("[Einstellungen]\nEingang=1\nKasse=9\n#[03]  Obst\n"
                                               "[03]    Äpfel  #pr EUR         2,05 #Datum:01.02.2025\n")));
    // The windows are made again after Anders.DAT has been written, so that they start with both
    // shops on disk. The assignment destroys the first main window, so the list window and the
    // connection must be renewed with it.
    u.form = std::make_unique<TMainForm>(u.sitzung);
    u.fenster = new TBtnRightDlg(u.sitzung, u.form.get(), u.form.get());
    verbindeHauptfensterMitListe(*u.form, *u.fenster);
    u.form->show();
    u.waehleGruppe(0);
    u.doppelklick(0);
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{AepfelZeile});

    u.fake.dreiAntworten.enqueue(false); // not saved first
    // Moving the list counts as replacing it, so unsaved lines bring up the same question as
    // opening a file.
    u.fenster->inLadenUebernehmen(u.dir.datei(QStringLiteral("Anders.DAT")));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList{"Möchten Sie den Marktbogen speichern?"});
    u.fake.leeren();
    QCOMPARE(u.form->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("Anders"));
    QCOMPARE(u.sitzung.Datenbankdatei, u.dir.datei(QStringLiteral("Anders.DAT")));
    // The next double click adds from the same shop, without a question.
    u.waehleGruppe(0);
    u.doppelklick(0);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList());
    // The article moved along stays in the list, and the new one is added to it. The number 03 and
    // the price 2,05 show that it comes from Anders.
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen().size(), 2);
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen().last(), QStringLiteral("[03\t]    Äpfel\tEUR         2,05"));
}

// The preview's font button runs the list's font choice: its dialogs and messages stand over
// the preview, so that closing them hands the keyboard back to the preview and does not
// bring the list window up over the page.
void TestListenfensterHauptfenster::schriftAusDerVorschauStehtUeberIhr()
{
    Umgebung u;
    FakeDrucker drucker;
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
    u.doppelklick(0);
    // Declared after u, the preview is destroyed before the session and the main window it was
    // given.
    TVorschauDlg vorschau(u.sitzung, u.form.get());
    verbindeListeMitVorschau(*u.fenster, vorschau);
    u.fenster->druckvorschau();
    // The preview may appear only after events have been processed, so this waits for it instead
    // of checking once.
    QTRY_VERIFY(vorschau.isVisible());
    QFont gross(QStringLiteral("Arial"));
    gross.setPointSize(14);
    u.fake.schriftAntworten.enqueue(Plattform::Schrift{gross, Qt::darkBlue});
    // Earlier messages are cleared so that just those of the font choice are compared. The font
    // answer queued above remains, as the colour check further down shows.
    u.fake.leeren();
    vorschau.BitBtn2->click();
    QCOMPARE(u.fake.schriftEltern, (QList<const QWidget *>{&vorschau}));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Die Schriftartgröße ist zu groß, sie wird auf 12 zurückgesetzt!")});
    for (const FakePlattform::Nachricht &n : std::as_const(u.fake.nachrichten))
        QCOMPARE(n.eltern, &vorschau);
    // The 14 points chosen are cut to 12, but the colour from the same dialog is still taken over.
    QCOMPARE(u.fenster->listenSchrift().pointSize(), 12);
    QCOMPARE(u.fenster->listenFarbe(), QColor(Qt::darkBlue));

    // The list window's own font button keeps its dialogs over the list.
    u.fake.schriftAntworten.enqueue(std::nullopt);
    element<QPushButton>(u.fenster, "SpeedButton1")->click();
    QCOMPARE(u.fake.schriftEltern.last(), u.fenster);
}

void TestListenfensterHauptfenster::druckenDatiertStammartikel_data()
{
    QTest::addColumn<bool>("gedruckt");
    QTest::addColumn<QByteArray>("stamm");
    // The expected date is in ISO form; an empty value means that the field stays as it was.
    QTest::addRow("printed: bought today") << true << QByteArray("2026-12-18");
    QTest::addRow("print dialog cancelled: not bought") << false << QByteArray();
}

void TestListenfensterHauptfenster::druckenDatiertStammartikel()
{
    QFETCH(bool, gedruckt);
    QFETCH(QByteArray, stamm);
    Umgebung u;
    FakeDrucker drucker;
    // The current date is fixed, so the date written can be compared with a constant.
    u.fake.heuteWert = QDate(2026, 12, 18);
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
    // This file is written as raw UTF-8 bytes, unlike the shop database: C3 A4 is ä and C3 84 is
    // Ä. Tabs separate the fields, and the empty one before the last is where the date goes.
    u.dir.schreibe(QStringLiteral("Laden.stamm"), QByteArray("Marktbogen-Stammartikel 1\n"
                                                             "\xC3\xA4pfel\t7\t1\t\t\xC3\x84pfel\n"));
    u.doppelklick(0);
    TVorschauDlg vorschau(u.sitzung, u.form.get());
    verbindeListeMitVorschau(*u.fenster, vorschau);
    // The print dialog is replaced by a function that returns the row's outcome at once, so the
    // test does not wait for a user.
    vorschau.druckDialog = [gedruckt](QWidget *) { return gedruckt; };
    u.fenster->druckvorschau();
    QTRY_VERIFY(vorschau.isVisible());
    vorschau.FormPaint();
    u.fake.leeren();
    vorschau.BitBtn1Click();
    // value(0) gives a default message when there is none, so building the failure text is valid
    // for an empty list too.
    QVERIFY2(u.fake.nachrichten.isEmpty(), qPrintable(u.fake.nachrichten.value(0).text));
    // The whole file is compared, so the other fields and the header must come through unchanged
    // whether or not a date is filled in.
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.stamm")),
             QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t1\t") + stamm + "\t\xC3\x84pfel\n");
}

// The macro supplies main() with the application object the widgets need. As the Q_OBJECT class is
// defined in a .cpp file, moc's output has to be included after it, or the class would lack its
// meta-object code.
QTEST_MAIN(TestListenfensterHauptfenster)
#include "tst_listenfenster_hauptfenster.moc"
