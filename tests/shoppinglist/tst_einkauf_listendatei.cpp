/*
 * Checks the way of a shopping list to disk and back, along with the rules for its file names.
 * Chosen lines go through MarktbogenSpeichern into a Windows-1252 file, come back through
 * MarktbogenOeffnen, and GesamtSumme shows whether the total survived. Other tests put prepared
 * bytes into the folder and open them, to fix what reading does with a DM line, garbage, overlong
 * lines and odd line ends. Failures are reported in the result objects through ok and meldung, and
 * a refused save must leave the folder untouched.
 */
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"

#include "support/testverzeichnis.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace Einkauf;

namespace {

// A chosen line is a bracket with a tab before its end, four blanks, the name, a tab, then EUR and
// the price. The umlaut, the ß and the dash in these lines take one byte each in Windows-1252, so
// a wrong encoding shows up in the byte comparison.
const QString aepfel = QStringLiteral("[01\t]    Äpfel\tEUR         1,99");
const QString milch = QStringLiteral("[05\t]    Milch\tEUR         0,89");
const QString weissbier = QStringLiteral("[07 G3\t]    Weißbier – 0,5 l\tEUR         0,79"); // "–" is 0x96

} // namespace

class TestEinkaufListendatei final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speichernUndOeffnen();
    void speicherPfad_data();
    void speicherPfad();
    void oeffnenPfad_data();
    void oeffnenPfad();
    void dmBeendetDasLesen();
    void unlesbareDatei_data();
    void unlesbareDatei();
    void schlechteEingabe_data();
    void schlechteEingabe();
    void zeichenAusserhalbVonWindows1252();
    void jedeSummierteListeLaesstSichSpeichern_data();
    void jedeSummierteListeLaesstSichSpeichern();
};

// What is chosen is what is written, one line per unit, Windows-1252 with CR LF, and it
// opens as the same list.
void TestEinkaufListendatei::speichernUndOeffnen()
{
    Testverzeichnis dir;
    // The lines are untidy on purpose: blanks around the second, a carriage return at its end,
    // blanks beside the tabs in the last. aepfel occurs twice because a quantity is stored as
    // repeated lines, so saving must not merge them.
    const QStringList work{aepfel, "  " + milch + " \r", weissbier, aepfel, "[05\t]    Quark \t \tEUR 0,49"};

    const SpeicherErgebnis s = MarktbogenSpeichern(dir.datei("Wochenende"), work);
    QVERIFY2(s.ok, qPrintable(s.meldung));
    // The chosen name had no extension, so .TXT is added. The list name leaves it off again, and
    // the title shows the file name in capitals.
    QCOMPARE(s.pfad, dir.datei("Wochenende.TXT"));
    QCOMPARE(s.listName, QStringLiteral("Wochenende"));
    QCOMPARE(s.titel, QStringLiteral("Mein Marktbogen : WOCHENENDE.TXT"));
    const QStringList geschrieben{aepfel, milch, weissbier, aepfel, "[05\t]    Quark\t\tEUR 0,49"};
    QCOMPARE(s.WorkLines, geschrieben);
    const QByteArray bytes = dir.lies("Wochenende.TXT");
    QCOMPARE(bytes, cp1252Zeilen(geschrieben.join(u'\n') + u'\n'));
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the b of "bier" would become part of \xdf.
    QVERIFY(bytes.contains("Wei\xdf"
                           "bier \x96 0,5 l"));

    const OeffnenErgebnis o = MarktbogenOeffnen(dir.datei("Wochenende.TXT"));
    QVERIFY2(o.ok, qPrintable(o.meldung));
    QCOMPARE(o.ChosenLines, geschrieben);
    QCOMPARE(o.warnung, QString());
    QCOMPARE(o.listName, QStringLiteral("Wochenende"));
    QCOMPARE(o.titel, QStringLiteral("Mein Marktbogen : WOCHENENDE.TXT"));
    const SummenErgebnis summe = GesamtSumme(o.ChosenLines);
    // 2 x 1,99 + 0,89 + 0,79 + 0,49 = 6,15. The window merges the two equal lines into "2 x",
    // though the file holds them separately.
    QCOMPARE(summe.gesamt, QStringLiteral("6,15"));
    QVERIFY(summe.fensterZeilen.first().startsWith(QStringLiteral("[01\t]    2 x Äpfel")));

    // Saved again, the opened list gives the same bytes.
    const SpeicherErgebnis wieder = MarktbogenSpeichern(dir.datei("Kopie.txt"), o.ChosenLines);
    QVERIFY(wieder.ok);
    QCOMPARE(dir.lies("Kopie.txt"), bytes);
    // The folder holds the two saved lists and nothing else, so saving must not leave a temporary
    // file behind.
    QCOMPARE(dir.dateien(), (QStringList{"Kopie.txt", "Wochenende.TXT"}));

    // The proposal has no extension yet; speicherPfad adds it when the list is saved.
    QCOMPARE(vorgeschlagenerListenpfad(dir.pfad()), dir.pfad() + QStringLiteral("Mein Marktbogen"));
}

void TestEinkaufListendatei::speicherPfad_data()
{
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("listName");

    QTest::addRow("no extension") << "/home/a/Liste"
                                  << "/home/a/Liste.TXT"
                                  << "Liste";
    QTest::addRow("TXT kept") << "/home/a/Liste.TXT"
                              << "/home/a/Liste.TXT"
                              << "Liste";
    QTest::addRow("other extension kept") << "/home/a/Liste.dat"
                                          << "/home/a/Liste.dat"
                                          << "Liste";
    // A dot counts as the start of an extension just in the last part of the path. Searching the
    // whole path would take "b/Liste" for one and leave .TXT off.
    QTest::addRow("dot in a folder name") << "/home/a.b/Liste"
                                          << "/home/a.b/Liste.TXT"
                                          << "Liste";
    // The last dot separates the extension, so the list name keeps the first one.
    QTest::addRow("two dots") << "/home/a/Mein.Marktbogen.txt"
                              << "/home/a/Mein.Marktbogen.txt"
                              << "Mein.Marktbogen";
    QTest::addRow("blank in the name") << "/home/a/Mein Marktbogen"
                                       << "/home/a/Mein Marktbogen.TXT"
                                       << "Mein Marktbogen";
}

void TestEinkaufListendatei::speicherPfad()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, pfad);
    QFETCH(QString, listName);
    // The test slot has the same name as the free function and hides it inside the class, so the
    // namespace has to be written out.
    QCOMPARE(Einkauf::speicherPfad(gewaehlt), pfad);
    QCOMPARE(Einkauf::listenName(pfad), listName);
}

void TestEinkaufListendatei::oeffnenPfad_data()
{
    QTest::addColumn<QStringList>("vorhanden"); // files in the folder
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("pfad");

    // The names differ in case alone, so these rows need a file system that tells upper and lower
    // case apart; elsewhere the two would be one file.
    const QStringList beide{QStringLiteral("Liste.TXT"), QStringLiteral("Liste.txt")};
    QTest::addRow("no extension, saved as TXT") << QStringList{"Liste.TXT"} << "Liste"
                                                << "Liste.TXT";
    QTest::addRow("no extension, txt") << QStringList{"Liste.txt"} << "Liste"
                                       << "Liste.txt";
    // With both present, .TXT wins, the form that saving adds. It is also the answer when neither
    // exists, so the error message then names that path.
    QTest::addRow("no extension, both") << beide << "Liste"
                                        << "Liste.TXT";
    QTest::addRow("no extension, none") << QStringList() << "Liste"
                                        << "Liste.TXT";
    QTest::addRow("TXT") << beide << "Liste.TXT"
                         << "Liste.TXT";
    QTest::addRow("txt") << beide << "Liste.txt"
                         << "Liste.txt";
    QTest::addRow("txt missing") << QStringList() << "Liste.txt"
                                 << "Liste.txt";
    // Both files exist, so the row shows that .txt is appended to the chosen name. Saving differs
    // here: speicherPfad keeps the extension .dat.
    QTest::addRow("other extension") << QStringList{"Liste.dat", "Liste.dat.txt"} << "Liste.dat"
                                     << "Liste.dat.txt";
}

void TestEinkaufListendatei::oeffnenPfad()
{
    QFETCH(QStringList, vorhanden);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, pfad);
    Testverzeichnis dir;
    for (const QString &name : vorhanden)
        dir.schreibe(name, "x");
    QCOMPARE(Einkauf::oeffnenPfad(dir.datei(gewaehlt)), dir.datei(pfad));
}

void TestEinkaufListendatei::dmBeendetDasLesen()
{
    Testverzeichnis dir;
    dir.schreibe("Alt.TXT", cp1252Zeilen(aepfel + "\n[02\t]    Brot\tDM 2,00\n" + milch + "\n"));
    const OeffnenErgebnis o = MarktbogenOeffnen(dir.datei("Alt.TXT"));
    QVERIFY(o.ok);
    // Reading stops at the DM line, so the valid Milch line after it is missing too. The file
    // still counts as opened, and the lines before the stop stay usable next to the warning.
    QCOMPARE(o.ChosenLines, QStringList{aepfel});
    QCOMPARE(o.warnung, "Der Marktbogen " + dir.datei("Alt.TXT") +
                            " enthält die Währung DM!, das Programm ist aber auf EUR eingestellt!");
    QCOMPARE(GesamtSumme(o.ChosenLines).gesamt, QStringLiteral("1,99"));
}

void TestEinkaufListendatei::unlesbareDatei_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("missing") << "Fehlt.TXT";
    // The folder's name ends in .txt, so the path is taken as it stands and it is the opening
    // itself that has to fail.
    QTest::addRow("a folder") << "Ordner.txt";
}

void TestEinkaufListendatei::unlesbareDatei()
{
    QFETCH(QString, name);
    Testverzeichnis dir;
    QVERIFY(QDir(dir.pfad()).mkdir("Ordner.txt"));
    const OeffnenErgebnis o = MarktbogenOeffnen(dir.datei(name));
    QVERIFY(!o.ok);
    QVERIFY2(o.meldung.startsWith("Die Datei " + dir.datei(name) + " konnte nicht geöffnet werden!\n"),
             qPrintable(o.meldung));
    // The reason after the line break depends on the system, so the test asks for some text there
    // and not for a certain wording.
    QVERIFY(o.meldung.size() > ("Die Datei " + dir.datei(name) + " konnte nicht geöffnet werden!\n").size());
    QVERIFY(o.ChosenLines.isEmpty());
    QVERIFY(o.titel.isEmpty() && o.listName.isEmpty());
}

void TestEinkaufListendatei::schlechteEingabe_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("chosen");

    QByteArray muell;
    // The fixed seed yields the same garbage in each run, so a failure can be repeated.
    QRandomGenerator zufall(17);
    for (int i = 0; i < 200000; ++i)
        muell.append(char(zufall.bounded(256)));
    muell.replace("DM ", "dm "); // garbage without the currency stop reads to the end
    QTest::addRow("binary garbage") << muell << QStringList();

    // Lines are cut to 255 characters. Here that drops the tab and the price at the end, and the
    // Milch line after it must still be read whole.
    const QString lang = "[01\t]    " + QString(100000, u'A') + "\tEUR 1,00";
    QTest::addRow("100000 characters") << cp1252Zeilen(lang + "\n" + milch + "\n")
                                       << QStringList{lang.left(255), milch};
    QTest::addRow("notes without bracket and blanks")
        << cp1252Zeilen("Einkaufen am Samstag\n[01]  Äpfel\nBrot\tEUR 2,49\n") << QStringList();
    QTest::addRow("no line end at the end") << cp1252Zeilen(milch) << QStringList{milch};
    QTest::addRow("empty file") << QByteArray() << QStringList();
    // A carriage return alone and a line feed alone each end a line, so this input gives two
    // articles and not one.
    QTest::addRow("lone CR and LF") << QByteArray("[05\t]    Milch\tEUR 0,89\r[01\t]    Tee\tEUR 1,29\n")
                                    << QStringList{"[05\t]    Milch\tEUR 0,89", "[01\t]    Tee\tEUR 1,29"};
}

void TestEinkaufListendatei::schlechteEingabe()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, chosen);
    Testverzeichnis dir;
    dir.schreibe("Liste.TXT", inhalt);
    const OeffnenErgebnis o = MarktbogenOeffnen(dir.datei("Liste.TXT"));
    QVERIFY(o.ok);
    // An empty expected list means that the lines are not compared. Such rows rely on the checks
    // in the loop and on the total.
    if (!chosen.isEmpty())
        QCOMPARE(o.ChosenLines, chosen);
    for (const QString &z : o.ChosenLines) {
        QVERIFY(z.size() <= 255);
        // A list line needs the bracket with at least three blanks after it. "[01]  Äpfel" has two
        // and is dropped when the file is read.
        QVERIFY(z.contains(QStringLiteral("]   ")));
    }
    // Whatever came in, the total either comes out or names its cause; an empty list is 0.
    const SummenErgebnis summe = GesamtSumme(o.ChosenLines);
    // fehler holds a value just when the total failed, so ok() has to be asked before it is read.
    QVERIFY(summe.ok() || !summe.fehler->meldung.isEmpty());
    if (o.ChosenLines.isEmpty())
        QCOMPARE(summe.gesamt, QStringLiteral("0"));
}

// A character that a list file cannot hold is refused with a message naming the file; the
// file that was there stays as it was, and no new one appears.
void TestEinkaufListendatei::zeichenAusserhalbVonWindows1252()
{
    Testverzeichnis dir;
    dir.schreibe("Alt.TXT", cp1252Zeilen(milch + "\n"));
    // Ł and ś have no place in Windows-1252. The first line could be written, so the whole list
    // must be checked or converted before the old file is replaced.
    const QStringList work{aepfel, QStringLiteral("[03\t]    Łosoś\tEUR 9,99")};

    const SpeicherErgebnis s = MarktbogenSpeichern(dir.datei("Alt.TXT"), work);
    QVERIFY(!s.ok);
    QVERIFY2(s.meldung.startsWith("Die Datei " + dir.datei("Alt.TXT") + " konnte nicht gespeichert werden: "),
             qPrintable(s.meldung));
    QCOMPARE(dir.lies("Alt.TXT"), cp1252Zeilen(milch + "\n"));

    QVERIFY(!MarktbogenSpeichern(dir.datei("Neu"), work).ok);
    QCOMPARE(dir.dateien(), QStringList{"Alt.TXT"});
}

void TestEinkaufListendatei::jedeSummierteListeLaesstSichSpeichern_data()
{
    QTest::addColumn<QStringList>("zeilen");

    // A hand-edited or older list may line its prices up differently from the program.
    const QString breit = QStringLiteral("[05\t]    Milch\tEUR         12,34");
    // The program's own lines above put nine blanks before a four-character price. Five characters
    // after the same blanks make the amount one wider than that column.
    QTest::addRow("nine blanks before a five-character price") << QStringList{breit};
    QTest::addRow("the same line twice") << QStringList{breit, breit};
    QTest::addRow("with lines in the program's own form") << QStringList{aepfel, breit, milch};
    QTest::addRow("one blank") << QStringList{QStringLiteral("[05\t]    Milch\tEUR 12,34")};
    QTest::addRow("twenty blanks") << QStringList{QStringLiteral("[05\t]    Milch\tEUR") + QString(20, u' ') +
                                                  QStringLiteral("12,34")};
    QTest::addRow("a long price") << QStringList{QStringLiteral("[05\t]    Milch\tEUR         1234,50")};
}

// Any list that the window shows and totals can be saved, and opens with the same total.
void TestEinkaufListendatei::jedeSummierteListeLaesstSichSpeichern()
{
    QFETCH(QStringList, zeilen);
    const SummenErgebnis vorher = GesamtSumme(zeilen);
    // The promise covers lists that can be totalled, so a row that fails here would prove nothing
    // about saving.
    QVERIFY(vorher.ok());
    Testverzeichnis dir;
    const SpeicherErgebnis s = MarktbogenSpeichern(dir.datei("Liste"), zeilen);
    QVERIFY2(s.ok, qPrintable(s.meldung));
    const OeffnenErgebnis o = MarktbogenOeffnen(dir.datei("Liste.TXT"));
    QVERIFY(o.ok);
    // Just the totals have to agree. The lines themselves are not compared, so their spacing is
    // left open.
    QCOMPARE(GesamtSumme(o.ChosenLines).gesamt, vorher.gesamt);
}

QTEST_GUILESS_MAIN(TestEinkaufListendatei)
#include "tst_einkauf_listendatei.moc"
