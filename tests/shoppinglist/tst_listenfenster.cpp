/*
 * Drives the shopping list window TBtnRightDlg through its controls and checks what it shows,
 * stores, saves and prints. A test builds an Umgebung, which writes a small shop database and
 * creates the window on a session that names it; waehle then fills the list, recomputes the total
 * and rebuilds the view. Dialogs are played by a fake: answers are queued before the action that
 * asks for them, and the messages shown are read back afterwards. The list keeps one line per
 * chosen unit while the view groups equal ones, so many tests compare both. Expected texts are
 * exact down to tabs and padding.
 */
#include "catalogue/textformen.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "support/testverzeichnis.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Article lines as the catalogue holds them.
const QString Butter = QStringLiteral("[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006");
const QString Aepfel = QStringLiteral("[01]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006");
// The placement holds more than a number. The list line is expected to repeat the whole text, "[01
// G2 re\t]", so this article shows that sorting by number does not cut the placement down.
const QString Bananen = QStringLiteral("[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006");
const QString Brot = QStringLiteral("[07]    Brot  #pr EUR         2,50 #Datum:12.03.2006");
// Same placement number as Brot, and 2,50 + 1,50 = 4,00 gives a total without cents, which must
// still be written with two decimals.
const QString Kuchen = QStringLiteral("[07]    Kuchen  #pr EUR         1,50 #Datum:12.03.2006");

// Eingang and Kasse come back on the printout as "[1] = Eingang  -  [20] = Kasse ", so a change
// here has to be followed in the print tests.
const QString Datenbank = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=20\n \n#[01]  Obst\n");

// The line a double click on the article would add.
QString gewaehlt(const QString &artikelZeile)
{
    // Built with the program's own conversion, so the tests share its format. The result has the
    // form of a list line such as "[05\t]    Butter\tEUR         1,19", without the date the
    // catalogue line carries.
    return Einkauf::einkaufsZeile(Katalog::artikelEintrag(artikelZeile));
}

// Keeps order and duplicates: {Butter, Aepfel, Butter} gives three lines. That makes the result
// directly comparable with gewaehlteZeilen, which holds one line per unit.
QStringList gewaehlt(const QStringList &artikelZeilen)
{
    QStringList aus;
    for (const QString &z : artikelZeilen)
        aus << gewaehlt(z);
    return aus;
}

// The shop, the settings and the window as one program run would have them.
struct Umgebung : FensterUmgebung
{
    // As a member of the derived struct it is destroyed before the base's members, so the session
    // and the fake it works with outlive the window.
    std::unique_ptr<TBtnRightDlg> fenster;

    Umgebung()
    {
        // The database is written and entered in the session before the window is built, so its
        // constructor already finds a session that names the shop.
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Datenbank));
        sitzung.Startverzeichnis = dir.pfad();
        sitzung.Datenbankdatei = dir.datei(QStringLiteral("Laden.DAT"));
        fenster = std::make_unique<TBtnRightDlg>(sitzung, nullptr);
    }

    // What adding articles does to the window: recompute, then re-layout.
    void waehle(const QStringList &artikelZeilen)
    {
        // hinzufuegen returns an empty optional when the line is accepted and a value when it is
        // refused. A failing QVERIFY leaves this helper only: the calling test is marked as failed
        // but goes on with its next statement.
        for (const QString &zeile : gewaehlt(artikelZeilen))
            QVERIFY(!fenster->einkaufsliste().hinzufuegen(zeile).has_value());
        // The articles go straight into the list, past the window's artikelHinzufuegen, so the
        // flag is set by hand. Without it a later close would have no reason to ask about saving.
        sitzung.ListChanged = true;
        // Comes before the re-layout because SpeedButton2Click leaves the view empty while the
        // window is closed. schliessen relies on this when it fills the list again after a close.
        fenster->show();
        fenster->GesamtSumme();
        fenster->SpeedButton2Click();
    }

    // Gives the lines at full length. The text in RichEdit1 may hold a name shortened with "…", so
    // tests about the visible text read the document instead.
    QStringList zeilen() const { return fenster->listenZeilen(); }

    // Controls are looked up by object name. Renaming one in the window therefore shows up here
    // when the tests run, not when they are compiled.
    QTextEdit *RichEdit1() const { return element<QTextEdit>(fenster.get(), "RichEdit1"); }
    QTimer *Timer1() const { return fenster->findChild<QTimer *>(QStringLiteral("Timer1")); }
    QPushButton *knopf(const char *name) const { return element<QPushButton>(fenster.get(), name); }

    QStringList druckZeilen() const { return fenster->druckText(); }

    // A click into a line of the list, as the user marks it for deletion.
    void klickeZeile(int zeile)
    {
        // One list line is one text block, so the block number is the line number, counted from 0.
        // A number past the end gives an invalid block.
        const QTextBlock block = RichEdit1()->document()->findBlockByNumber(zeile);
        QVERIFY(block.isValid());
        // cursorRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the editor. The rectangle is the narrow cursor at the start of the line; five
        // pixels further right the click lands inside the line.
        const QRect r = RichEdit1()->cursorRect(QTextCursor(block));
        QTest::mouseClick(RichEdit1()->viewport(), Qt::LeftButton, {}, r.center() + QPoint(5, 0));
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data first
// to fill the table for the test of that name. Each test builds its own Umgebung, and with it a
// new window.
class TestListenfenster final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ungesicherteListeUeberlebt();
    void mengeMehrUndWeniger();
    void anzeige_data();
    void anzeige();
    void fehlerhafteZeileLaesstFensterStehen();
    void neuAufbauHaeltGroesse();
    void tabstopsNachTimer();
    void klickMarkiertGanzeZeile();
    void loeschen_data();
    void loeschen();
    void loeschenOhneMarkierung();
    void markierenMitTasten_data();
    void markierenMitTasten();
    void loeschenMitTasten();
    void schriftZuGross();
    void schriftStil_data();
    void schriftStil();
    void gespeicherteSchriftAnwenden_data();
    void gespeicherteSchriftAnwenden();
    void speichern_data();
    void speichern();
    void speichernAbgebrochenOderFehlgeschlagen();
    void schliessen_data();
    void schliessen();
    void escapeSchliesstNicht();
    void druckenPerTaste();
    void schliessenOhneDatenbank();
    void druckText_data();
    void druckText();
    void druckNenntDenLadenDerListe();
};

void TestListenfenster::anzeige_data()
{
    QTest::addColumn<QStringList>("artikel");
    QTest::addColumn<QStringList>("fenster");
    QTest::addColumn<QString>("summe");

    // Equal lines are gathered into one with their quantity: 3 x 1,19 = 3,57. From two units on,
    // the unit price has its own column before the line total.
    QTest::addRow("same article three times")
        << QStringList{Butter, Butter, Butter}
        << QStringList{QStringLiteral("[05\t]    3 x Butter\t          1,19\t         3,57")} << QStringLiteral("3,57");
    // The single line's price moves two stops right, into the line-total column; the
    // lines follow the shop by placement number, not the order of choosing.
    QTest::addRow("single and double, shop order")
        << QStringList{Butter, Bananen, Bananen}
        << QStringList{QStringLiteral("[01 G2 re\t]    2 x Bananen\t          0,89\t         1,78"),
                       QStringLiteral("[05\t]    1 x Butter\t   \t\t         1,19")}
        << QStringLiteral("2,97");
    // Two decimals, as the printout shows the total.
    QTest::addRow("whole total with two decimals")
        << QStringList{Brot, Kuchen}
        << QStringList{QStringLiteral("[07\t]    1 x Brot\t   \t\t         2,50"),
                       QStringLiteral("[07\t]    1 x Kuchen\t   \t\t         1,50")}
        << QStringLiteral("4,00");
    // An empty list that is recomputed shows "0,00". Deleting the last line, in loeschen_data,
    // leaves an empty total text instead.
    QTest::addRow("empty list") << QStringList{} << QStringList{} << QStringLiteral("0,00");
}

void TestListenfenster::anzeige()
{
    QFETCH(QStringList, artikel);
    // This local holds the expected lines; the window itself is u.fenster.
    QFETCH(QStringList, fenster);
    QFETCH(QString, summe);

    Umgebung u;
    u.waehle(artikel);
    QCOMPARE(u.zeilen(), fenster);
    QCOMPARE(u.fenster->gesamt(), summe);
    // Grouping and sorting belong to the view alone. The list underneath still holds the units in
    // the order they were chosen.
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), gewaehlt(artikel));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// A refused line has to leave the shown lines, the total and the chosen lines as they were, and to
// cause exactly one warning that names both the reason and the article.
void TestListenfenster::fehlerhafteZeileLaesstFensterStehen()
{
    Umgebung u;
    u.waehle({Butter});
    const QStringList vorher = u.zeilen();

    // A price typed with a point, as a hand-edited database may hold it.
    const QString joghurt = QStringLiteral("[05\t]    Joghurt\tEUR         1.49");
    // Goes through the window because the warning is expected from there. waehle adds to the list
    // directly and would stop at its own QVERIFY.
    u.fenster->artikelHinzufuegen(joghurt);

    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    const QString meldung = u.fake.texte(FakePlattform::Art::Warnung).first();
    QVERIFY2(meldung.contains(QStringLiteral("Bad BCD format")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("Joghurt")), qPrintable(meldung));
    QCOMPARE(u.zeilen(), vorher);
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("1,19"));
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{gewaehlt(Butter)});
}

void TestListenfenster::neuAufbauHaeltGroesse()
{
    Umgebung u;
    u.waehle({Butter});
    // The re-layout limits the size: 1000 is cut to a width of 940 and 150 raised to a height of
    // 228. In the second case 700 and 400 lie within these bounds, so both stay.
    u.fenster->resize(1000, 150);
    u.fenster->SpeedButton2Click();
    QCOMPARE(u.fenster->size(), QSize(940, 228));

    u.fenster->resize(700, 400);
    u.fenster->SpeedButton2Click();
    QCOMPARE(u.fenster->size(), QSize(700, 400));
}

namespace {

// Where the user sees character i of a list line: its left edge in the list's viewport.
qreal xVon(QTextEdit *edit, int zeile, int i)
{
    // The index i counts characters in the block as the document holds it. Callers must take it
    // from the block's text and not from listenZeilen, since a shortened name moves the prices to
    // other positions.
    QTextCursor c(edit->document()->findBlockByNumber(zeile));
    c.setPosition(c.block().position() + i);
    return edit->cursorRect(c).left();
}

} // namespace

// The prices stand right-aligned at the right edge: the commas of the unit prices above one
// another, those of the line totals too, whatever the names; a name too long for the room
// before them ends in "…" and never pushes its price out of sight.
void TestListenfenster::tabstopsNachTimer()
{
    // Its price has two more digits before the comma than 1,19, so the commas line up only if the
    // columns are aligned from the right. The name is longer than the room left at 620 pixels.
    const QString lang = QStringLiteral("[01]    Bio-Vollkorn-Dinkelbrot mit Sonnenblumenkernen und Kürbiskern"
                                        "  #pr EUR       112,49 #Datum:12.03.2006");
    Umgebung u;
    u.fenster->resize(620, 260);
    // Seen in the window this makes three lines: one Äpfel, two of the long name and three Butter.
    u.waehle({Butter, Butter, Aepfel, lang, lang, Butter});
    // The test goes on once the timer is no longer active. The wait keeps the event loop running,
    // so the timer's work is done before positions are measured.
    u.Timer1()->start();
    QTRY_VERIFY(!u.Timer1()->isActive());
    QTextEdit *edit = u.RichEdit1();
    const QTextDocument *doc = edit->document();
    QCOMPARE(doc->blockCount(), 3);

    // Runs at three widths and once after a recomputation; wann tells in a failure message which
    // pass it was. A failing check returns from this lambda only, so the later passes still run.
    const auto pruefe = [&](const char *wann) {
        QList<qreal> gesamt, einzel;
        for (int i = 0; i < doc->blockCount(); ++i) {
            const QString text = doc->findBlockByNumber(i).text();
            // The last comma belongs to the line total, whether or not a unit price stands before
            // it.
            gesamt << xVon(edit, i, int(text.lastIndexOf(u',')));
            const int ende = int(text.size());
            // The position behind the last character is the right edge of the price. Beyond the
            // viewport's width the price would be partly out of sight.
            QVERIFY2(xVon(edit, i, ende) <= edit->viewport()->width(), wann);
            if (text.count(u',') == 2)
                einzel << xVon(edit, i, int(text.indexOf(u',')));
        }
        // Two commas mean a unit price and a line total. Butter and the long name have both, while
        // the single Äpfel line has a line total only.
        QCOMPARE(einzel.size(), 2);
        QVERIFY2(std::abs(einzel[0] - einzel[1]) <= 1, wann);
        // cursorRect works in whole pixels, so commas at the same column may differ by one through
        // rounding.
        for (const qreal x : std::as_const(gesamt))
            QVERIFY2(std::abs(x - gesamt.first()) <= 1, wann);
        QVERIFY2(einzel.first() < gesamt.first(), wann);
    };
    pruefe("620 pixels");
    // The long name is cut in the window and whole in the list.
    const int langeZeile = int(u.zeilen().indexOf(QRegularExpression(QStringLiteral(".*Dinkelbrot.*"))));
    // indexOf with an expression has to match a whole entry, hence the ".*" at both ends. It
    // returns -1 when nothing matches, which must not reach at() below.
    QVERIFY(langeZeile >= 0);
    QVERIFY(doc->findBlockByNumber(langeZeile).text().contains(u'…'));
    QVERIFY(u.zeilen().at(langeZeile).contains(QStringLiteral("Sonnenblumenkernen und Kürbiskern\t")));
    QVERIFY(!u.zeilen().join(QString()).contains(u'…'));

    // The columns follow the window's width.
    u.fenster->resize(420, 260);
    pruefe("420 pixels");
    u.fenster->resize(940, 260);
    pruefe("940 pixels");

    // A recomputation keeps the columns, and the marked line stays marked.
    u.klickeZeile(0);
    u.waehle({Butter});
    pruefe("after a recomputation");
    // The fourth Butter changes the text of the last line but not the order, so the mark must
    // still be on block 0. The start of the selection is asked because the cursor's own position
    // may be at either end.
    QCOMPARE(doc->findBlock(edit->textCursor().selectionStart()).blockNumber(), 0);
}

void TestListenfenster::klickMarkiertGanzeZeile()
{
    Umgebung u;
    u.waehle({Butter, Aepfel, Aepfel});
    u.klickeZeile(1);
    QCOMPARE(u.RichEdit1()->textCursor().selectedText(), u.zeilen().at(1));
    u.klickeZeile(0);
    QCOMPARE(u.RichEdit1()->textCursor().selectedText(), u.zeilen().at(0));
}

void TestListenfenster::loeschen_data()
{
    QTest::addColumn<QStringList>("artikel");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<bool>("antwort");
    // The question repeats the list line without the tab inside the brackets: "[05\t]" in the
    // window, "[05]" here.
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QStringList>("bleibt");
    QTest::addColumn<QStringList>("fenster");
    QTest::addColumn<QString>("summe");

    const QStringList liste{Butter, Aepfel, Butter, Butter};
    QTest::addRow("quantity three removes three chosen lines")
        << liste << 1 << true
        << QStringLiteral("Diese Zeile löschen? \n[05]    3 x Butter\t          1,19\t         3,57")
        << QStringList{Aepfel} << QStringList{QStringLiteral("[01\t]    1 x Äpfel\t   \t\t         1,99")}
        << QStringLiteral("1,99");
    QTest::addRow("No keeps every line")
        << liste << 1 << false
        << QStringLiteral("Diese Zeile löschen? \n[05]    3 x Butter\t          1,19\t         3,57") << liste
        << QStringList{QStringLiteral("[01\t]    1 x Äpfel\t   \t\t         1,99"),
                       QStringLiteral("[05\t]    3 x Butter\t          1,19\t         3,57")}
        << QStringLiteral("5,56");
    QTest::addRow("last line clears list and total")
        << QStringList{Kuchen} << 0 << true
        << QStringLiteral("Diese Zeile löschen? \n[07]    1 x Kuchen\t   \t\t         1,50") << QStringList{}
        << QStringList{} << QString();
}

void TestListenfenster::loeschen()
{
    QFETCH(QStringList, artikel);
    QFETCH(int, zeile);
    QFETCH(bool, antwort);
    QFETCH(QString, frage);
    QFETCH(QStringList, bleibt);
    QFETCH(QStringList, fenster);
    QFETCH(QString, summe);

    Umgebung u;
    u.waehle(artikel);
    u.klickeZeile(zeile);
    // Must be queued before the click: the question is asked and answered while click() is still
    // running, so the results can be compared right after it.
    u.fake.antworten.enqueue(antwort);
    u.knopf("BitBtn3")->click();

    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList{frage});
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), gewaehlt(bleibt));
    QCOMPARE(u.zeilen(), fenster);
    QCOMPARE(u.fenster->gesamt(), summe);
}

// Showing the list marks nothing by itself. The button then only informs the user, and both chosen
// units stay.
void TestListenfenster::loeschenOhneMarkierung()
{
    Umgebung u;
    u.waehle({Butter, Aepfel});
    u.knopf("BitBtn3")->click();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Sie müssen zuerst eine Zeile durch Anklicken markieren!")});
    QCOMPARE(u.fenster->einkaufsliste().posten().size(), 2);
}

void TestListenfenster::markierenMitTasten_data()
{
    QTest::addColumn<int>("vorher"); // line marked by a click first, -1 for none
    QTest::addColumn<QList<int>>("tasten");
    QTest::addColumn<int>("markiert");
    QTest::addRow("Down without a mark marks the first line") << -1 << QList<int>{Qt::Key_Down} << 0;
    QTest::addRow("Up without a mark marks the first line") << -1 << QList<int>{Qt::Key_Up} << 0;
    QTest::addRow("Down moves one line") << 0 << QList<int>{Qt::Key_Down} << 1;
    QTest::addRow("Down stops at the last line") << 1 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 2;
    QTest::addRow("Up moves one line") << 2 << QList<int>{Qt::Key_Up} << 1;
    QTest::addRow("Up stops at the first line") << 1 << QList<int>{Qt::Key_Up, Qt::Key_Up} << 0;
    QTest::addRow("End and Home") << 1 << QList<int>{Qt::Key_End} << 2;
    QTest::addRow("Home") << 2 << QList<int>{Qt::Key_Home} << 0;
}

void TestListenfenster::markierenMitTasten()
{
    QFETCH(int, vorher);
    QFETCH(QList<int>, tasten);
    QFETCH(int, markiert);
    Umgebung u;
    u.waehle({Butter, Aepfel, Brot});
    QCOMPARE(u.zeilen().size(), 3);
    // With -1 the click is skipped, which leaves the state after waehle: lines shown, none marked.
    if (vorher >= 0)
        u.klickeZeile(vorher);
    // The column holds plain ints, so a key code is turned back into Qt::Key here.
    for (int t : tasten)
        QTest::keyClick(u.RichEdit1(), Qt::Key(t));
    QCOMPARE(u.RichEdit1()->textCursor().selectedText(), u.zeilen().at(markiert));
}

void TestListenfenster::loeschenMitTasten()
{
    // Marked and deleted without the mouse: Tab reaches the list, Down marks, Alt+L deletes.
    Umgebung u;
    u.waehle({Butter, Aepfel});
    // Stands in for pressing Tab: the list must accept focus by that key, or it could not be
    // reached without the mouse.
    QCOMPARE(u.RichEdit1()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QTest::keyClick(u.RichEdit1(), Qt::Key_Down);
    QTest::keyClick(u.RichEdit1(), Qt::Key_Down);
    u.fake.antworten.enqueue(true);
    QTest::keyClick(u.RichEdit1(), Qt::Key_L, Qt::AltModifier);
    // The event loop runs until the question has appeared, so the test also holds when the
    // shortcut takes effect only after keyClick has returned.
    QTRY_COMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Frage).first().contains(QStringLiteral("Butter")));
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), gewaehlt(QStringList{Aepfel}));
}

void TestListenfenster::schriftZuGross()
{
    Umgebung u;
    QFont gewaehlteSchrift(QStringLiteral("Arial"), 14);
    gewaehlteSchrift.setItalic(true);
    // The three colour parts differ on purpose: swapped bytes in the stored number would show up.
    // Stored as a colour number they become 0x563412, written in decimal.
    u.fake.schriftAntworten.enqueue(Plattform::Schrift{gewaehlteSchrift, QColor(0x12, 0x34, 0x56)});
    u.knopf("SpeedButton1")->click();

    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Die Schriftartgröße ist zu groß, sie wird auf 12 zurückgesetzt!")});
    // The limit has to reach both the font in use and the stored value; otherwise the next start
    // would bring back 14.
    QCOMPARE(u.RichEdit1()->font().pointSize(), 12);
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontSize")), QStringLiteral("12"));
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontName")), QStringLiteral("Arial"));
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontStyle")), QStringLiteral("fsItalic"));
    // Windows colour number: red in the lowest byte.
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontFarbe")), QString::number(0x563412));
    QCOMPARE(u.fenster->listenFarbe(), QColor(0x12, 0x34, 0x56));

    // A size of 12 or less passes without a word.
    u.fake.leeren();
    u.fake.schriftAntworten.enqueue(Plattform::Schrift{QFont(QStringLiteral("Arial"), 11), Qt::black});
    u.knopf("SpeedButton1")->click();
    QVERIFY(u.fake.nachrichten.isEmpty());
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontSize")), QStringLiteral("11"));
}

void TestListenfenster::schriftStil_data()
{
    QTest::addColumn<bool>("fett");
    QTest::addColumn<bool>("kursiv");
    QTest::addColumn<bool>("unterstrichen");
    QTest::addColumn<bool>("durchgestrichen");
    QTest::addColumn<QString>("text");

    QTest::addRow("bold") << true << false << false << false << QStringLiteral("fsBold");
    QTest::addRow("bold italic") << true << true << false << false << QStringLiteral("fsBold + fsItalic");
    QTest::addRow("italic") << false << true << false << false << QStringLiteral("fsItalic");
    QTest::addRow("underline") << false << false << true << false << QStringLiteral("fsUnderline");
    QTest::addRow("strike-out") << false << false << false << true << QStringLiteral("fsStrikeout");
    // Bold with italic is the one pair here with a text of its own. Bold with underline is stored
    // as empty, not as one of the two styles alone.
    QTest::addRow("bold underline stores empty") << true << false << true << false << QString();
    QTest::addRow("plain stores empty") << false << false << false << false << QString();
}

void TestListenfenster::schriftStil()
{
    QFETCH(bool, fett);
    QFETCH(bool, kursiv);
    QFETCH(bool, unterstrichen);
    QFETCH(bool, durchgestrichen);
    QFETCH(QString, text);

    Umgebung u;
    // Size 10 stays below the limit of 12, so no size message gets between the font dialog and the
    // stored style.
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(fett);
    f.setItalic(kursiv);
    f.setUnderline(unterstrichen);
    f.setStrikeOut(durchgestrichen);
    u.fake.schriftAntworten.enqueue(Plattform::Schrift{f, Qt::black});
    u.knopf("SpeedButton1")->click();
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontStyle")), text);
}

void TestListenfenster::gespeicherteSchriftAnwenden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("groesse");
    QTest::addColumn<QString>("farbe");
    QTest::addColumn<QString>("stil");
    QTest::addColumn<QFont>("erwartet");
    QTest::addColumn<QColor>("erwarteteFarbe");

    // The list starts as Arial 10, italic and underlined, dark blue.
    const QColor blau(0, 0, 0x80);
    // Has to equal the font that gespeicherteSchriftAnwenden sets through the dialog, because the
    // rows with ignored values expect exactly that state back.
    QFont anfang(QStringLiteral("Arial"), 10);
    anfang.setItalic(true);
    anfang.setUnderline(true);

    QFont courierFett(QStringLiteral("Courier New"), 9);
    courierFett.setBold(true);
    // 255 has only the lowest byte set and is therefore pure red. The style text is accepted in
    // small letters, and it replaces the old style: italic and underline from the start font are
    // gone.
    QTest::addRow("all values") << QStringLiteral("Courier New") << QStringLiteral("9") << QStringLiteral("255")
                                << QStringLiteral("fsbold") << courierFett << QColor(Qt::red);
    QTest::addRow("empty style leaves style") << QString() << QString() << QString() << QString() << anfang << blau;
    // "zehn" and "rot" are not numbers, and the pair of bold and underline is not a known style
    // text. None of them may disturb the font and colour in use.
    QTest::addRow("unknown style, size and colour ignored")
        << QString() << QStringLiteral("zehn") << QStringLiteral("rot") << QStringLiteral("fsBold + fsUnderline")
        << anfang << blau;
    // Negative numbers are system colours; the list keeps its own.
    QTest::addRow("system colour ignored")
        << QString() << QString() << QStringLiteral("-16777208") << QString() << anfang << blau;
}

void TestListenfenster::gespeicherteSchriftAnwenden()
{
    QFETCH(QString, name);
    QFETCH(QString, groesse);
    QFETCH(QString, farbe);
    QFETCH(QString, stil);
    QFETCH(QFont, erwartet);
    QFETCH(QColor, erwarteteFarbe);

    Umgebung u;
    QFont anfang(QStringLiteral("Arial"), 10);
    anfang.setItalic(true);
    anfang.setUnderline(true);
    u.fake.schriftAntworten.enqueue(Plattform::Schrift{anfang, QColor(0, 0, 0x80)});
    u.knopf("SpeedButton1")->click();

    // Written after the font dialog, since confirming that dialog stores its own values under the
    // same keys and would overwrite these.
    u.speicher.SchreibeRegKey(QStringLiteral("FontName"), name);
    u.speicher.SchreibeRegKey(QStringLiteral("FontSize"), groesse);
    u.speicher.SchreibeRegKey(QStringLiteral("FontFarbe"), farbe);
    u.speicher.SchreibeRegKey(QStringLiteral("FontStyle"), stil);
    // Called directly, so the stored values are applied now and the test need not wait for a paint
    // event.
    u.fenster->FormPaint();

    const QFont ist = u.RichEdit1()->font();
    QCOMPARE(ist.family(), erwartet.family());
    QCOMPARE(ist.pointSize(), erwartet.pointSize());
    QCOMPARE(ist.bold(), erwartet.bold());
    QCOMPARE(ist.italic(), erwartet.italic());
    QCOMPARE(ist.underline(), erwartet.underline());
    QCOMPARE(u.RichEdit1()->palette().color(QPalette::Text), erwarteteFarbe);
}

void TestListenfenster::speichern_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("listenName");

    // The title shows the file name in capitals with its extension, while the list name keeps its
    // spelling and loses the extension.
    QTest::addRow("no extension gets .TXT")
        << QStringLiteral("Wochenende") << QStringLiteral("Wochenende.TXT")
        << QStringLiteral("Mein Marktbogen : WOCHENENDE.TXT") << QStringLiteral("Wochenende");
    QTest::addRow("other extension kept")
        << QStringLiteral("samstag.lst") << QStringLiteral("samstag.lst")
        << QStringLiteral("Mein Marktbogen : SAMSTAG.LST") << QStringLiteral("samstag");
}

void TestListenfenster::speichern()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, datei);
    QFETCH(QString, titel);
    QFETCH(QString, listenName);

    Umgebung u;
    u.waehle({Butter, Aepfel, Butter});
    // The answer is a full path inside the test directory. The saved file is compared as
    // Windows-1252 text, in which the "Ä" of "Äpfel" is a single byte.
    u.fake.dateiAntworten.enqueue(u.dir.datei(eingabe));
    u.knopf("BitBtn1")->click();

    // What was chosen, in the order of choosing, one line per unit; no total.
    QCOMPARE(u.dir.lies(datei), cp1252Zeilen(QStringLiteral("[05\t]    Butter\tEUR         1,19\n"
                                                            "[01\t]    Äpfel\tEUR         1,99\n"
                                                            "[05\t]    Butter\tEUR         1,19\n")));
    QCOMPARE(u.fenster->windowTitle(), titel);
    QCOMPARE(u.fenster->listName(), listenName);
    QVERIFY(!u.sitzung.ListChanged);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestListenfenster::speichernAbgebrochenOderFehlgeschlagen()
{
    Umgebung u;
    u.waehle({Butter});
    // Taken right before the dialog. The copy of an unsaved list may be written with a delay into
    // the same directory, so a wait between this line and the comparison could change the listing
    // for another reason.
    const QStringList vorher = u.dir.dateien();

    // nullopt stands for a cancelled dialog: no file, no message, and the list still counts as
    // unsaved.
    u.fake.dateiAntworten.enqueue(std::nullopt);
    u.knopf("BitBtn1")->click();
    QCOMPARE(u.dir.dateien(), vorher);
    QVERIFY(u.sitzung.ListChanged);
    QVERIFY(u.fake.nachrichten.isEmpty());

    // A folder that does not exist: the user is told, and the list counts as unsaved.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("fehlt/Liste")));
    u.knopf("BitBtn1")->click();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(QStringLiteral("Liste")));
    QVERIFY(u.sitzung.ListChanged);
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen"));
    QCOMPARE(u.fenster->listName(), QString());
}

void TestListenfenster::schliessen_data()
{
    QTest::addColumn<bool>("vorherGespeichert");
    QTest::addColumn<QList<bool>>("antworten");
    QTest::addColumn<QString>("speicherOrt"); // empty: the save dialog is not expected
    QTest::addColumn<int>("fragen");
    QTest::addColumn<bool>("geschlossen");

    QTest::addRow("No discards the list") << false << QList<bool>{false} << QString() << 1 << true;
    QTest::addRow("Yes saves, then closes") << false << QList<bool>{true} << QStringLiteral("Ende") << 1 << true;
    QTest::addRow("saved list closes without asking") << true << QList<bool>{} << QString() << 0 << true;
    // The folder "fehlt" does not exist, so the save fails. Closing must then be called off, or
    // the list would be lost although the user chose to keep it.
    QTest::addRow("failed save keeps the window open")
        << false << QList<bool>{true} << QStringLiteral("fehlt/Ende") << 1 << false;
}

void TestListenfenster::schliessen()
{
    QFETCH(bool, vorherGespeichert);
    QFETCH(QList<bool>, antworten);
    QFETCH(QString, speicherOrt);
    QFETCH(int, fragen);
    QFETCH(bool, geschlossen);

    Umgebung u;
    u.waehle({Butter, Butter});
    if (vorherGespeichert) {
        u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Vorher")));
        u.fenster->BitBtn1Click();
    }
    for (const bool a : antworten)
        u.fake.antworten.enqueue(a);
    if (!speicherOrt.isEmpty())
        u.fake.dateiAntworten.enqueue(u.dir.datei(speicherOrt));
    // Clears the recorded messages, so the count below covers the close alone. The answers queued
    // above must survive this call, because close() needs them.
    u.fake.leeren();

    u.fenster->close();

    const QStringList gefragt = u.fake.texte(FakePlattform::Art::Frage);
    QCOMPARE(gefragt.size(), fragen);
    // Guards first(), which must not be called on an empty list; the row with the saved list
    // expects no question.
    if (fragen)
        QCOMPARE(gefragt.first(), QStringLiteral("Möchten Sie den Marktbogen speichern?"));
    QCOMPARE(u.fenster->isVisible(), !geschlossen);
    if (!geschlossen) {
        // Two units of Butter are one line in the window, hence 2 here and 1 below.
        QCOMPARE(u.fenster->einkaufsliste().posten().size(), 2);
        QCOMPARE(u.zeilen().size(), 1);
        QVERIFY(u.sitzung.ListChanged);
        return;
    }
    if (speicherOrt == QStringLiteral("Ende"))
        QCOMPARE(u.dir.lies(QStringLiteral("Ende.TXT")),
                 cp1252Zeilen(QStringLiteral("[05\t]    Butter\tEUR         1,19\n"
                                             "[05\t]    Butter\tEUR         1,19\n")));
    QVERIFY(u.sitzung.ListWindowClosed);
    QVERIFY(u.fenster->einkaufsliste().istLeer());
    QVERIFY(u.fenster->einkaufsliste().zeilen().isEmpty());
    QVERIFY(u.zeilen().isEmpty());
    // The database is remembered by its base name: "Laden.DAT" becomes "Laden".
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("Datendatei")), QStringLiteral("Laden"));
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontName")), u.RichEdit1()->font().family());
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontSize")), QStringLiteral("10"));

    // The re-layout stays idle while the window is closed; the next addition asks again.
    u.fenster->SpeedButton2Click();
    QVERIFY(u.zeilen().isEmpty());
    u.waehle({Aepfel});
    QVERIFY(!u.sitzung.ListWindowClosed);
    u.fake.antworten.enqueue(false);
    u.fenster->close();
    // The messages were not cleared since the first close, so the second one adds a single
    // question to the count of the row.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), fragen + 1);
}

void TestListenfenster::schliessenOhneDatenbank()
{
    // No database is open: an empty "Datendatei" would make the next start a first run
    // that resets every setting, so the remembered name stays.
    Umgebung u;
    u.speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Alt"));
    // Cleared only after the window was built, so the case tested is a database missing at closing
    // time.
    u.sitzung.Datenbankdatei.clear();
    u.waehle({Butter});
    u.fake.antworten.enqueue(false);
    u.fenster->close();
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("Datendatei")), QStringLiteral("Alt"));
    // The font is still stored without a database; it does not depend on the shop.
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("FontSize")), QStringLiteral("10"));
}

void TestListenfenster::escapeSchliesstNicht()
{
    Umgebung u;
    u.waehle({Butter});
    // Escape goes to the window and then to the list, as the key may arrive at either one
    // depending on the focus.
    QTest::keyClick(u.fenster.get(), Qt::Key_Escape);
    QTest::keyClick(u.RichEdit1(), Qt::Key_Escape);
    QVERIFY(u.fenster->isVisible());
    QCOMPARE(u.fenster->einkaufsliste().posten().size(), 1);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// The print button, a picture without a letter, answers Ctrl+P.
void TestListenfenster::druckenPerTaste()
{
    Umgebung u;
    u.waehle({Butter});
    // The print button is disabled until a preview is available, as druckText checks, and its
    // shortcut would do nothing before that.
    u.fenster->setDruckvorschauVerfuegbar(true);
    u.fenster->activateWindow();
    // Keyboard shortcuts work only in the active window, and activation may take effect later than
    // the request, so it is awaited.
    QVERIFY(QTest::qWaitForWindowActive(u.fenster.get()));
    // The spy records only signals sent after its creation, so it has to exist before the key is
    // pressed.
    QSignalSpy vorschau(u.fenster.get(), &TBtnRightDlg::druckvorschauAnzeigen);
    QTest::keyClick(u.RichEdit1(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(vorschau.count(), 1);
    QVERIFY(!u.druckZeilen().isEmpty());
}

void TestListenfenster::druckText_data()
{
    QTest::addColumn<bool>("positionWeglassen");
    QTest::addColumn<QStringList>("titel");
    QTest::addColumn<QStringList>("liste");

    QTest::addRow("with positions")
        << false << QStringList{QStringLiteral("Laden"), QString(), QStringLiteral("[1] = Eingang  -  [20] = Kasse ")}
        << QStringList{QStringLiteral("[01\t]    1 x Äpfel\t   \t\t         1,99"),
                       QStringLiteral("[05\t]    3 x Butter\t          1,19\t         3,57")};
    // The brackets stay with their tab but lose the placement, "[\t]", so the columns keep their
    // stops. The title shrinks to the shop's name, without the blank line and the one on entrance
    // and checkout.
    QTest::addRow("positions left out") << true << QStringList{QStringLiteral("Laden")}
                                        << QStringList{
                                               QStringLiteral("[\t]    1 x Äpfel\t   \t\t         1,99"),
                                               QStringLiteral("[\t]    3 x Butter\t          1,19\t         3,57")};
}

void TestListenfenster::druckText()
{
    QFETCH(bool, positionWeglassen);
    QFETCH(QStringList, titel);
    QFETCH(QStringList, liste);

    Umgebung u;
    u.sitzung.einstellungen.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, positionWeglassen);
    u.sitzung.einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
    u.waehle({Butter, Aepfel, Butter, Butter});
    QVERIFY(!u.knopf("BitBtn2")->isEnabled());
    u.fenster->setDruckvorschauVerfuegbar(true);
    QVERIFY(u.knopf("BitBtn2")->isEnabled());

    QSignalSpy vorschau(u.fenster.get(), &TBtnRightDlg::druckvorschauAnzeigen);
    u.knopf("BitBtn2")->click();
    QCOMPARE(vorschau.size(), 1);
    // With AlsGrafikSpeichern switched off above, the signal's first argument is expected to be
    // false.
    QCOMPARE(vorschau.first().first().toBool(), false);

    const QStringList druck = u.druckZeilen();
    const qsizetype t = titel.size();
    // Title, rule, list lines, rule, then four closing lines: the total, two with a single space
    // and the final line. With positions that is 3 + 1 + 2 + 1 + 4 = 11, without them 1 + 1 + 2 +
    // 1 + 4 = 9.
    QCOMPARE(druck.size(), t + 1 + liste.size() + 1 + 4);
    QCOMPARE(druck.mid(0, t), titel);
    const QString linie = druck.at(t);
    // The rule is at least 31 dashes and just reaches 80 pixels in the list font.
    QVERIFY(linie.size() >= 31);
    QCOMPARE(linie, QString(linie.size(), u'-'));
    QVERIFY(u.fenster->textBreite(linie) >= 80);
    // At exactly 31 dashes the minimum has decided the length, and the rule may be wider than 80
    // pixels. Only a longer one must be the shortest that reaches them.
    if (linie.size() > 31)
        QVERIFY(u.fenster->textBreite(linie.chopped(1)) < 80);
    QCOMPARE(druck.mid(t + 1, liste.size()), liste);
    QCOMPARE(druck.at(t + 1 + liste.size()), linie);
    QCOMPARE(druck.at(t + 2 + liste.size()),
             QStringLiteral("\t\t\t\t\tGesamt EUR:\t   ") + Katalog::KommaAusrichten(QStringLiteral("5,56")));
    QCOMPARE(druck.mid(t + 3 + liste.size(), 3),
             (QStringList{QStringLiteral(" "), QStringLiteral(" "), Einkauf::DruckSchlusszeile}));
}

// A list belongs to the shop it was built in until it is emptied: switching to another
// database meanwhile does not put the other shop's name and entrance on its printout.
void TestListenfenster::druckNenntDenLadenDerListe()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Anders.DAT"), cp1252Zeilen(QStringLiteral("[Einstellungen]\nEingang=3\nKasse=9\n")));
    u.fenster->setDruckvorschauVerfuegbar(true);
    // The window's own method is used because it ties the list to the current shop and asks when a
    // foreign article is added; waehle would go round both.
    u.fenster->artikelHinzufuegen(gewaehlt(Butter));
    u.sitzung.Datenbankdatei = u.dir.datei(QStringLiteral("Anders.DAT"));
    // An article of another shop is mixed in only when the user says so.
    const QStringList vorher = u.fenster->listenZeilen();
    u.fake.antworten.enqueue(false);
    u.fenster->artikelHinzufuegen(gewaehlt(Aepfel));
    QCOMPARE(u.fenster->listenZeilen(), vorher);
    u.fake.antworten.enqueue(true);
    u.fenster->artikelHinzufuegen(gewaehlt(Aepfel));
    // Two equal questions are expected, one for the refused attempt and one for the accepted. The
    // first left the lines alone, the second adds Äpfel as a new line.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage),
             QStringList(2, QStringLiteral("Der Marktbogen gehört zum Laden „Laden“, der Artikel kommt aus „Anders“. "
                                           "Soll er trotzdem in den Marktbogen?")));
    QCOMPARE(u.fenster->listenZeilen().size(), vorher.size() + 1);
    u.fake.leeren();
    u.knopf("BitBtn2")->click();
    // The accepted article from the other shop does not change whose list it is: name, entrance
    // and checkout still come from Laden.
    QCOMPARE(u.druckZeilen().mid(0, 3),
             (QStringList{QStringLiteral("Laden"), QString(), QStringLiteral("[1] = Eingang  -  [20] = Kasse ")}));

    // Emptied, the next list belongs to the database shown now.
    u.fake.antworten.enqueue(false);
    // Answering no discards the list, and with it the tie to Laden. The next article then starts a
    // list for Anders without a question, although nothing else about the session has changed.
    u.fenster->close();
    u.fenster->artikelHinzufuegen(gewaehlt(Butter));
    u.knopf("BitBtn2")->click();
    QCOMPARE(u.druckZeilen().mid(0, 3),
             (QStringList{QStringLiteral("Anders"), QString(), QStringLiteral("[3] = Eingang  -  [9] = Kasse ")}));
}

// "+" and "-" change the marked line by one unit; at one unit "-" asks like "Zeile löschen".
void TestListenfenster::mengeMehrUndWeniger()
{
    Umgebung u;
    u.waehle({Bananen, Butter, Bananen});
    QCOMPARE(u.zeilen().at(0), QStringLiteral("[01 G2 re\t]    2 x Bananen\t          0,89\t         1,78"));
    u.klickeZeile(0);
    QTest::keyClick(u.RichEdit1(), Qt::Key_Plus);
    QCOMPARE(u.zeilen().at(0), QStringLiteral("[01 G2 re\t]    3 x Bananen\t          0,89\t         2,67"));
    // 3 x 0,89 = 2,67, and with Butter 2,67 + 1,19 = 3,86.
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("3,86"));
    // The mark has to follow the rebuilt text, so that a further key press or click acts on the
    // same line without marking it again.
    QCOMPARE(u.RichEdit1()->textCursor().selectedText(), u.zeilen().at(0));

    u.knopf("WenigerBtn")->click();
    u.knopf("WenigerBtn")->click();
    // Two clicks lead from 3 over 2 to 1. With one unit the unit price column is empty and the
    // price stands only as line total.
    QCOMPARE(u.zeilen().at(0), QStringLiteral("[01 G2 re\t]    1 x Bananen\t   \t\t         0,89"));
    // The remaining Bananen stands before Butter, so the units taken away were not the first one
    // chosen.
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), (QStringList{gewaehlt(Bananen), gewaehlt(Butter)}));
    QVERIFY(u.fake.nachrichten.isEmpty());
    QVERIFY(u.sitzung.ListChanged);

    // At one unit: asked first; "Nein" keeps the line.
    u.fake.antworten.enqueue(false);
    QTest::keyClick(u.RichEdit1(), Qt::Key_Minus);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Frage).first().startsWith(QStringLiteral("Diese Zeile löschen?")));
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen().size(), 2);
    u.fake.antworten.enqueue(true);
    u.knopf("WenigerBtn")->click();
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{gewaehlt(Butter)});

    // Nothing marked: the user is told, as for "Zeile löschen".
    u.fake.leeren();
    u.RichEdit1()->moveCursor(QTextCursor::Start);
    u.knopf("MehrBtn")->click();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Sie müssen zuerst eine Zeile durch Anklicken markieren!")});
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), QStringList{gewaehlt(Butter)});
}

// An unsaved list is kept beside the settings after each change and offered at the next
// start; saved, the copy goes.
void TestListenfenster::ungesicherteListeUeberlebt()
{
    Umgebung u;
    const QString sicherung = u.dir.datei(QStringLiteral("einstellungen-Liste.txt"));
    u.waehle({Bananen, Butter, Bananen});
    // The copy may appear some time after the change, so the test waits for it.
    QTRY_VERIFY(QFileInfo::exists(sicherung));
    // The copy has the form of a saved list: one line per unit in the order of choosing, with a
    // line break after the last.
    QCOMPARE(u.dir.lies(QStringLiteral("einstellungen-Liste.txt")),
             cp1252Zeilen((QStringList{gewaehlt(Bananen), gewaehlt(Butter), gewaehlt(Bananen)}).join(u'\n') + u'\n'));

    // The program died: the next one offers the list back, unsaved.
    u.fake.antworten.enqueue(true);
    auto zweites = std::make_unique<TBtnRightDlg>(u.sitzung, nullptr);
    // The offer may come only once the event loop runs, after the constructor has returned, and
    // takes the answer queued above.
    QTRY_COMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 1);
    // The number counts units: two Bananen and one Butter are three, though the window shows two
    // lines.
    QVERIFY2(u.fake.texte(FakePlattform::Art::Frage).first().contains(QStringLiteral("3 Artikeln")),
             qPrintable(u.fake.texte(FakePlattform::Art::Frage).first()));
    QCOMPARE(zweites->einkaufsliste().gewaehlteZeilen(),
             (QStringList{gewaehlt(Bananen), gewaehlt(Butter), gewaehlt(Bananen)}));
    QCOMPARE(zweites->windowTitle(), QStringLiteral("Mein Marktbogen"));
    QVERIFY(u.sitzung.ListChanged);
    // The second window goes first, so the saving below is done by the first one alone, which
    // still holds the same list.
    zweites.reset();

    // Saved: the copy goes, and nothing is offered any more.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Einkauf")));
    u.knopf("BitBtn1")->click();
    QVERIFY(!QFileInfo::exists(sicherung));
    u.fake.leeren();
    TBtnRightDlg drittes(u.sitzung, nullptr);
    // That no question comes cannot be awaited like an event. The short wait gives a delayed offer
    // the time to appear before the check.
    QTest::qWait(20);
    QVERIFY(u.fake.nachrichten.isEmpty());
    QVERIFY(drittes.einkaufsliste().istLeer());
}

// Supplies main with the application object and runs the test slots. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestListenfenster)
#include "tst_listenfenster.moc"
