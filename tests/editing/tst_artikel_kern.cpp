/*
 * Checks the commands that create, change, delete, cut and paste priced articles in a Windows-1252
 * price database, first on single strings and then on whole files. The string tests feed table
 * rows straight to the functions behind the commands. The file tests write a small database into a
 * fresh test directory, run a command on an opened KatalogDokument and compare the file's bytes
 * with the expected lines. Disk failures need a file system of their own, so the program starts
 * itself again inside a mount namespace, where it runs one command and prints the outcome for the
 * parent to compare.
 */
#include "editing/artikel.h"
#include "editing/katalogdokument.h"
#include "support/testverzeichnis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Bearbeitung;

namespace {

// Runs of blanks carry meaning in these lines, so expected strings name their length instead of
// spelling it out: b(147) is the extra gap before the price marker in a list entry, b(8) the
// padding before a price of four characters.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The commands take the date as an argument, so a fixed day makes the written "#Datum:14.12.2026"
// predictable. The sample lines carry 01.02.2025 instead, which shows whether a command renewed
// the date or kept it.
const QDate heute(2026, 12, 14);

// A database whose groups and articles begin alike: "Obst" and "Obstsalat", "Äpfel" and
// "Äpfelsaft", and an article whose name holds its own price.
QStringList basis()
{
    // Tests address these lines by index: 7 is the header "#[05]  Obst", 8 Äpfelsaft, 9 Äpfel, 10
    // Brot, 11 Milchprodukte and 12 Cola. A line added or moved here shifts the insert, removeAt
    // and at(9) positions in the tests below. Obstsalat and Äpfelsaft stand before their shorter
    // twins, so a search that stops at the first line with the right beginning would pick the
    // wrong one.
    return {
        QStringLiteral("[Einstellungen]"),
        QStringLiteral(" "),
        QStringLiteral("Eingang=1"),
        QStringLiteral("Kasse=25"),
        QStringLiteral(" "),
        QStringLiteral("#[05]  Obstsalat"),
        QStringLiteral("[05]    Birnen  #pr EUR         0,99 #Datum:01.02.2025"),
        QStringLiteral("#[05]  Obst"),
        QStringLiteral("[05 G2 re]    Äpfelsaft  #pr EUR         2,49 #Datum:01.02.2025"),
        QStringLiteral("[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025"),
        QStringLiteral("#[07]  Brot"),
        QStringLiteral("#[12]  Milchprodukte                    #IMG=milch.jpg"),
        QStringLiteral("[12]    Cola 1,99 Dose  #pr EUR         1,99 #Datum:01.02.2025"),
    };
}

QByteArray bytes(const QStringList &zeilen)
{
    // The added line feed ends the last line as well, because a saved file has a line end after
    // its last line too. The same function makes the starting file and the expected one, so a
    // comparison covers encoding and line ends along with the text.
    return cp1252Zeilen(zeilen.join(u'\n') + u'\n');
}

// The article entry the list shows for a line: 147 blanks before "#pr ".
QString eintrag(const QString &zeile)
{
    // The line must hold "#pr ", since its index is the insertion point. The Äpfel line of basis()
    // grows to 206 characters and stays whole; with 130 characters before the marker, the marker
    // would begin at 277 and fall to the cut together with price and date.
    QString e = zeile;
    e.insert(e.indexOf(QStringLiteral("#pr ")), b(147));
    return e.left(255);
}

// Runs one command the way the main window does: the database opened, the article chosen in
// the list of its group by its text (a text no line holds stands for a dialog left open on a
// line that is gone meanwhile), the group named by its entry.
Befehlsergebnis befehlAufDokument(const QString &pfad, const QString &befehl, const QStringList &args)
{
    KatalogDokument dok;
    QString ursache;
    // The cause of a failed open travels in the same result type as a command's own message,
    // marked as a warning.
    if (!dok.oeffnen(pfad, ursache)) {
        Befehlsergebnis r;
        r.warnung = true;
        r.meldung = ursache;
        return r;
    }
    // New and paste find their place by the group entry in args[0], so they need no selected
    // article. For new, args[1] is the typed text and args[2] the typed price; for paste, args[1]
    // is the buffer.
    if (befehl == QLatin1String("neu"))
        return dok.neuerArtikel(args[0], args[1], args[2], heute, false);
    if (befehl == QLatin1String("einfuegen"))
        return dok.artikelEinfuegen(args[0], args[1]);
    // Without a match, artikel stays -1 and zeile keeps the given text, which is then what the
    // error message quotes. A match replaces it with the file's own line.
    int artikel = -1;
    QString zeile = args[0];
    // gruppeWaehlen sets the group that the article indexes refer to, so both loops stop at the
    // first hit: going on to another group would leave artikel pointing into the wrong list. Of
    // two rows with one name the first is taken.
    for (int g = 0; g < dok.gruppenEintraege().size() && artikel < 0; ++g) {
        dok.gruppeWaehlen(g);
        for (int i = 0; i < dok.artikelAnzahl() && artikel < 0; ++i) {
            // The entry is compared up to its long run of blanks, so price and date play no part,
            // but the text must match in full. The four blanks after the bracket are too few to
            // end it: "[05 G2 re]    Äpfel" is found and Äpfelsaft is not.
            if (bisZehnBlanks(dok.artikelEintrag(i)) == args[0]) {
                artikel = i;
                zeile = dok.artikelZeile(i);
            }
        }
    }
    if (befehl == QLatin1String("aendern"))
        return dok.artikelAendern(artikel, zeile, args[2], args[3], heute, false);
    return dok.artikelLoeschen(artikel, zeile);
}

// The usual arguments of each command for the tests that change the file around it.
Befehlsergebnis befehlAusfuehren(const QString &befehl, const QString &pfad)
{
    // A group's list entry has a tab before the closing bracket and no leading hash, while the
    // file's line is "#[05]  Obst". A file used with these arguments needs what the command looks
    // up: the group Obst for new, the article "[05 G2 re]    Äpfel" for change and delete, the
    // group Brot for paste.
    const QString obst = QStringLiteral("[05\t]  Obst");
    const QString aepfel = QStringLiteral("[05 G2 re]    Äpfel");
    if (befehl == QLatin1String("neu"))
        return befehlAufDokument(pfad, befehl, {obst, QStringLiteral("[05] Kiwi"), QStringLiteral("1,99")});
    if (befehl == QLatin1String("aendern"))
        return befehlAufDokument(
            pfad, befehl, {aepfel, QStringLiteral("1,99"), QStringLiteral("[05 G2 re] Boskop"), QStringLiteral("2")});
    if (befehl == QLatin1String("loeschen"))
        return befehlAufDokument(pfad, befehl, {aepfel});
    // Left for "einfuegen": the buffer is built from the Äpfel line of basis() and not read from
    // the file, so the file needs no such article.
    return befehlAufDokument(pfad, befehl, {QStringLiteral("[07\t]  Brot"), eintrag(basis().at(9))});
}

// Runs in the child process inside the mount namespace. The parent cannot see that mount, so the
// file check and the directory listing happen here and go back as "key=value" lines. The exit code
// is 0 whatever the command did. The order of the lines matters, as fehlgeschlagenesSchreiben
// compares them as a list.
int kindProzess(const char *befehl, const char *ordnerName)
{
    const QString ordner = QFile::decodeName(ordnerName);
    const QString pfad = ordner + QStringLiteral("/Markt.DAT");
    const Befehlsergebnis r = befehlAusfuehren(QString::fromLatin1(befehl), pfad);
    QFile f(pfad);
    // A file that cannot be read counts as changed. Reading the bytes again after the command
    // shows that a failed save left the old content whole and did not cut it short.
    const bool unveraendert = f.open(QIODevice::ReadOnly) && f.readAll() == bytes(basis());
    std::printf("ok=%d\n", r.ok ? 1 : 0);
    std::printf("warnung=%d\n", r.warnung ? 1 : 0);
    std::printf("meldung=%s\n", r.meldung.toUtf8().constData());
    std::printf("unveraendert=%d\n", unveraendert ? 1 : 0);
    // Hidden files are listed too, so a temporary file left behind by a failed save would show up.
    // Sorting by name gives the fixed order the parent expects, such as "Markt.DAT,fuell".
    std::printf("dateien=%s\n",
                QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u',').toUtf8().constData());
    return 0;
}

} // namespace

// Qt Test calls each private slot as a test; where a slot of the same name plus "_data" exists, it
// runs that first and repeats the test for each row. The slots share no state, as each file test
// makes its own directory. Several slots bear the name of the function they check and hide it
// inside the class, so calls to it need Bearbeitung:: in front.
class TestArtikelKern final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void artikelTextNormalisieren_data();
    void artikelTextNormalisieren();
    void neueArtikelZeile_data();
    void neueArtikelZeile();
    void preisFehler_data();
    void preisFehler();
    void artikelTextFehler_data();
    void artikelTextFehler();
    void zeilenFinden_data();
    void zeilenFinden();
    void geaenderteZeile_data();
    void geaenderteZeile();
    void gruppenNummerUndEinfuegen_data();
    void gruppenNummerUndEinfuegen();
    void mitGruppenKlammer_data();
    void mitGruppenKlammer();
    void klammerRegel_data();
    void klammerRegel();
    void befehleAufDatei_data();
    void befehleAufDatei();
    void abgewieseneEingabeSchreibtNichts_data();
    void abgewieseneEingabeSchreibtNichts();
    void langeZeilenBleiben();
    void zeilenendenUndUtf8_data();
    void zeilenendenUndUtf8();
    void ausschneidenUndInAndereDatenbankEinfuegen();
    void langeZeileAusschneiden();
    void nurDieGewaehlteZeile_data();
    void nurDieGewaehlteZeile();
    void einfuegenMisstDieZeile_data();
    void einfuegenMisstDieZeile();
    void aendernMisstDieZeile();
    void einfuegenSortiert();
    void fehlgeschlagenesSchreiben_data();
    void fehlgeschlagenesSchreiben();
};

void TestArtikelKern::artikelTextNormalisieren_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("erwartet");

    // The blanks after the bracket are replaced, not added to: one, three or none all end as four.
    QTest::addRow("one blank") << QStringLiteral("[05] Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("three blanks") << QStringLiteral("[05]   Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("no blank") << QStringLiteral("[05]Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("hints in the bracket")
        << QStringLiteral("[05 G3 re] Äpfel") << QStringLiteral("[05 G3 re]    Äpfel");
    // Blanks behind a later closing bracket are taken away too, but the four are put in behind the
    // first one only, so "[bio] rot" becomes "[bio]rot".
    QTest::addRow("blank after a later bracket goes too")
        << QStringLiteral("[05] Saft [bio] rot") << QStringLiteral("[05]    Saft [bio]rot");
    // Text without a bracket still gets the four blanks, at its start. Refusing it is left to
    // artikelTextFehler.
    QTest::addRow("no bracket") << QStringLiteral("Äpfel") << QStringLiteral("    Äpfel");
    QTest::addRow("blanks inside the name stay")
        << QStringLiteral("[05] Cola  light") << QStringLiteral("[05]    Cola  light");
    // The input normalises to 8 + 260 = 268 characters and is cut to 255, which leaves 247 of the
    // x.
    QTest::addRow("cut at 255") << QStringLiteral("[05] ") + QString(260, QLatin1Char('x'))
                                << (QStringLiteral("[05]    ") + QString(260, QLatin1Char('x'))).left(255);
}

void TestArtikelKern::artikelTextNormalisieren()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, erwartet);
    QCOMPARE(Bearbeitung::artikelTextNormalisieren(eingabe), erwartet);
}

void TestArtikelKern::neueArtikelZeile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("zeile");

    // The price is padded on the left with two blanks for each character it lacks of eight: "1,99"
    // has four and gets 8 blanks, "12,50" has five and gets 6, "12345,00" has eight and gets none.
    // The one blank after EUR comes on top of that.
    const QString aepfel = QStringLiteral("[05]    Äpfel  #pr EUR ");
    const QString datum = QStringLiteral(" #Datum:14.12.2026");
    QTest::addRow("example") << QStringLiteral("[05] Äpfel") << QStringLiteral("1,99")
                             << aepfel + b(8) + QStringLiteral("1,99") + datum;
    // Missing decimals are filled up with zeros, "2" to "2,00" and "12,5" to "12,50". A third
    // decimal is kept, so "12,345" is not rounded.
    QTest::addRow("no decimals") << QStringLiteral("[05]Äpfel") << QStringLiteral("2")
                                 << aepfel + b(8) + QStringLiteral("2,00") + datum;
    QTest::addRow("trailing comma") << QStringLiteral("[05]   Äpfel") << QStringLiteral("5,")
                                    << aepfel + b(8) + QStringLiteral("5,00") + datum;
    QTest::addRow("one decimal") << QStringLiteral("[05] Äpfel") << QStringLiteral("12,5")
                                 << aepfel + b(6) + QStringLiteral("12,50") + datum;
    QTest::addRow("seven characters") << QStringLiteral("[05] Äpfel") << QStringLiteral("1234,50")
                                      << aepfel + b(2) + QStringLiteral("1234,50") + datum;
    QTest::addRow("eight characters") << QStringLiteral("[05] Äpfel") << QStringLiteral("12345,00")
                                      << aepfel + QStringLiteral("12345,00") + datum;
    QTest::addRow("three decimals stay") << QStringLiteral("[05] Äpfel") << QStringLiteral("12,345")
                                         << aepfel + b(4) + QStringLiteral("12,345") + datum;
    // The minus sign counts towards the width: "-1,50" has five characters and gets 6 blanks like
    // "12,50". The typed blanks around the price do not count.
    QTest::addRow("negative, blanks around")
        << QStringLiteral("[05] Äpfel") << QStringLiteral(" -1,5 ") << aepfel + b(6) + QStringLiteral("-1,50") + datum;
}

void TestArtikelKern::neueArtikelZeile()
{
    QFETCH(QString, text);
    QFETCH(QString, preis);
    QFETCH(QString, zeile);
    // The text is brought into form and the price turned into its padded field before artikelZeile
    // joins them with the date. preisFeld gets the price as typed, outer blanks included.
    QCOMPARE(artikelZeile(Bearbeitung::artikelTextNormalisieren(text), preisFeld(preis), heute), zeile);
}

void TestArtikelKern::preisFehler_data()
{
    QTest::addColumn<QString>("preis");
    QTest::addColumn<bool>("gut");

    // The comma is the decimal sign and may stand first or last, as in ",5" and "5,". Blanks
    // around the number are allowed, a minus sign may lead, and zero is a price.
    for (const char *gut : {"1,99", "5", "5,", "12,345", "-0,50", " 2 ", ",5", "0,00"})
        QTest::addRow("accepted %s", gut) << QString::fromUtf8(gut) << true;
    // Refused are a point, a second comma or sign, a plus, a blank inside, an exponent, a currency
    // and input without a digit. The last value is made of digits alone, nineteen of them, so the
    // length is checked as well.
    for (const char *schlecht :
         {"abc", "1.99", "1,2,3", "--5", "-", ",", "1 99", "1e5", "+5", "5-", "1,99 EUR", "1234567890123456789"})
        QTest::addRow("refused %s", schlecht) << QString::fromUtf8(schlecht) << false;
}

void TestArtikelKern::preisFehler()
{
    QFETCH(QString, preis);
    QFETCH(bool, gut);
    const QString grund = Bearbeitung::preisFehler(preis);
    // An empty reason means the price is accepted. A refusal has to quote the input, without its
    // outer blanks.
    QCOMPARE(grund.isEmpty(), gut);
    if (!gut)
        QVERIFY2(grund.contains(preis.trimmed()), qPrintable(grund));
}

void TestArtikelKern::artikelTextFehler_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grundEnthaelt"); // empty: accepted

    QTest::addRow("plain") << QStringLiteral("[05]    Äpfel") << QString();
    QTest::addRow("euro sign and umlauts") << QStringLiteral("[05 G3]    Süßes für 1€") << QString();
    QTest::addRow("no bracket") << QStringLiteral("    Äpfel") << QStringLiteral("eckigen Klammern");
    QTest::addRow("bracket not closed") << QStringLiteral("[05    Äpfel") << QStringLiteral("eckigen Klammern");
    // The text has to begin with the bracket itself; with a hash in front the line would read as a
    // group header.
    QTest::addRow("leading hash") << QStringLiteral("#[05]    Äpfel") << QStringLiteral("eckigen Klammern");
    // The markers divide a line into text, price and date, so a text that held one would be split
    // in the wrong place when the line is read again.
    QTest::addRow("price marker") << QStringLiteral("[05]    Äpfel #pr 2") << QStringLiteral("„#pr“");
    QTest::addRow("date marker") << QStringLiteral("[05]    Äpfel #Datum") << QStringLiteral("„#Datum“");
    QTest::addRow("group marker") << QStringLiteral("[05]    Äpfel #[6]") << QStringLiteral("„#[“");
    QTest::addRow("tab") << QStringLiteral("[05]    Äp\tfel") << QStringLiteral("Steuerzeichen");
    // A run of ten blanks ends the text of a list entry, so "rot" would be lost when the entry is
    // read back, and the article could no longer be found by its text.
    QTest::addRow("ten blanks") << QStringLiteral("[05]    Äpfel") + b(10) + QStringLiteral("rot")
                                << QStringLiteral("zehn Leerzeichen");
    QTest::addRow("not in Windows-1252") << QStringLiteral("[05]    Äpfel 🍎") << QStringLiteral("„🍎“");
    // A second bracket is refused when it names a place again, as "[01 G1 re]" does. "[Bio]" in
    // the next row belongs to the name and is accepted.
    QTest::addRow("second placement bracket")
        << QStringLiteral("[01]    [01 G1 re]Pfeil Test") << QStringLiteral("nur eine Platzangabe");
    QTest::addRow("name in brackets") << QStringLiteral("[05]    [Bio] Eier") << QString();
}

void TestArtikelKern::artikelTextFehler()
{
    QFETCH(QString, text);
    QFETCH(QString, grundEnthaelt);
    const QString grund = Bearbeitung::artikelTextFehler(text);
    if (grundEnthaelt.isEmpty())
        QCOMPARE(grund, QString());
    else
        QVERIFY2(grund.contains(grundEnthaelt), qPrintable(grund));
}

void TestArtikelKern::zeilenFinden_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("artikelText");
    QTest::addColumn<QString>("gruppenEintrag");
    QTest::addColumn<bool>("artikel");
    QTest::addColumn<bool>("gruppe");

    const QString aepfel = QStringLiteral("[05]    Äpfel");
    const QString obst = QStringLiteral("[05\t]  Obst");
    // An article line matches when at most blanks stand between the text and "#pr": "Äpfel#pr"
    // matches, while "Äpfelsaft  #pr" and "Äpfel rot  #pr" do not.
    QTest::addRow("the article") << QStringLiteral("[05]    Äpfel  #pr EUR 1,99") << aepfel << obst << true << false;
    QTest::addRow("longer name") << QStringLiteral("[05]    Äpfelsaft  #pr EUR 1,99") << aepfel << obst << false
                                 << false;
    QTest::addRow("name goes on after a blank")
        << QStringLiteral("[05]    Äpfel rot  #pr EUR 1,99") << aepfel << obst << false << false;
    QTest::addRow("no blank before the marker")
        << QStringLiteral("[05]    Äpfel#pr EUR 1,99") << aepfel << obst << true << false;
    QTest::addRow("the group") << QStringLiteral("#[05]  Obst") << aepfel << obst << false << true;
    QTest::addRow("longer group name") << QStringLiteral("#[05]  Obstsalat") << aepfel << obst << false << false;
    QTest::addRow("group with blanks after it") << QStringLiteral("#[05]  Obst   ") << aepfel << obst << false << true;
    // The picture marker and the blanks before it stay out of the comparison: 20 blanks in the
    // line against 143 in the entry still match.
    QTest::addRow("group with picture marker")
        << QStringLiteral("#[05]  Obst") + b(20) + QStringLiteral("#IMG=obst.jpg") << aepfel
        << QStringLiteral("[05\t]  Obst") + b(143) + QStringLiteral("#IMG=obst.jpg") << false << true;
    QTest::addRow("other group's picture marker")
        << QStringLiteral("#[05]  Obstsalat #IMG=obst.jpg") << aepfel << obst << false << false;
    // A group line longer than a text: its entry and key are cut at 255, so the match must be
    // made on the line as the lists read it.
    const QString lang = QStringLiteral("#[08]  ") + QString(300, QLatin1Char('n'));
    // Header and entry both start with 7 characters of bracket and blanks, so cut at 255 each
    // keeps 248 of the 300 letters. The line itself has 307 characters and would differ from the
    // key if it were compared whole.
    QTest::addRow("group line longer than 255")
        << lang << aepfel << (QStringLiteral("[08\t]  ") + QString(300, QLatin1Char('n'))).left(255) << false << true;
}

void TestArtikelKern::zeilenFinden()
{
    QFETCH(QString, zeile);
    QFETCH(QString, artikelText);
    QFETCH(QString, gruppenEintrag);
    QFETCH(bool, artikel);
    QFETCH(bool, gruppe);
    // Both functions see the same line in each row, so the table also shows that a group header is
    // not taken for an article, nor an article for a header.
    QCOMPARE(istArtikelZeile(zeile, artikelText), artikel);
    // gruppenText turns the list's entry, with its tab and perhaps a picture marker, into the key
    // that can be held against a line of the file.
    QCOMPARE(istGruppenzeile(zeile, gruppenText(gruppenEintrag)), gruppe);
}

void TestArtikelKern::geaenderteZeile_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("neuerText");
    QTest::addColumn<QString>("neuerPreis");
    QTest::addColumn<QString>("erwartet");

    const QString alt = QStringLiteral("[05]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025");
    QTest::addRow("price only") << alt << QStringLiteral("[05]    Äpfel") << QStringLiteral("12,5")
                                << QStringLiteral("[05]    Äpfel  #pr EUR       12,50 #Datum:14.12.2026");
    // The date is renewed though the price stays the same. The new text brings its own bracket, so
    // the hints can change along with the name.
    QTest::addRow("text only") << alt << QStringLiteral("[05 G3]  Boskop") << QStringLiteral("1,99")
                               << QStringLiteral("[05 G3]    Boskop  #pr EUR         1,99 #Datum:14.12.2026");
    // The old price "1,99" occurs twice in this line. Only the one behind the price marker may be
    // replaced, or the name would turn into "Cola 2,29 Dose".
    QTest::addRow("price also in the name")
        << QStringLiteral("[12]    Cola 1,99 Dose  #pr EUR         1,99 #Datum:01.02.2025")
        << QStringLiteral("[12] Cola 1,99 Dose") << QStringLiteral("2,29")
        << QStringLiteral("[12]    Cola 1,99 Dose  #pr EUR         2,29 #Datum:14.12.2026");
    // A line without a date gets none, but the price is followed by a blank that stays at the end
    // of the line. aendernMisstDieZeile counts on that blank too.
    QTest::addRow("no date") << QStringLiteral("[05]    Äpfel  #pr EUR 1,99") << QStringLiteral("[05]    Äpfel")
                             << QStringLiteral("3") << QStringLiteral("[05]    Äpfel  #pr EUR         3,00 ");
    // The date marker is matched by its exact letters, so "#DATUM" and its day are left as they
    // stand while the price changes.
    QTest::addRow("date marker in capitals")
        << QStringLiteral("[05]    Äpfel  #pr EUR 1,99 #DATUM:01.02.2025") << QStringLiteral("[05]    Äpfel")
        << QStringLiteral("3") << QStringLiteral("[05]    Äpfel  #pr EUR         3,00 #DATUM:01.02.2025");
    // A hand-written price part whose price cannot be found as a word: it is written anew
    // instead of standing there twice.
    QTest::addRow("price glued to the currency")
        << QStringLiteral("[05]    Äpfel  #pr EUR1,99 #Datum:01.02.2025") << QStringLiteral("[05]    Äpfel")
        << QStringLiteral("2") << QStringLiteral("[05]    Äpfel  #pr EUR         2,00 #Datum:14.12.2026");
}

void TestArtikelKern::geaenderteZeile()
{
    QFETCH(QString, zeile);
    QFETCH(QString, neuerText);
    QFETCH(QString, neuerPreis);
    QFETCH(QString, erwartet);
    // The old text comes from the list entry, as it does in befehlAufDokument, and the old price
    // from the part of the line behind "#pr ".
    const QString alterText = bisZehnBlanks(eintrag(zeile));
    QString alterPreis = zeile.mid(zeile.indexOf(QStringLiteral("#pr ")) + 4);
    // Skips "EUR" and one more character, normally the blank. In the row with "EUR1,99" that
    // character is the 1, so the old price becomes ",99", which the line does not hold as a word.
    // That is how the row reaches the case where the price part is written anew.
    alterPreis = alterPreis.mid(alterPreis.indexOf(QStringLiteral("EUR")) + 4);
    // Without a date marker indexOf gives -1, and left(-1) returns the whole string, so "1,99"
    // comes out for the line without a date as well.
    alterPreis = alterPreis.left(alterPreis.indexOf(u'#')).trimmed();
    QCOMPARE(Bearbeitung::geaenderteZeile(zeile, alterText, Bearbeitung::artikelTextNormalisieren(neuerText),
                                          alterPreis, preisFeld(neuerPreis), heute),
             erwartet);
}

void TestArtikelKern::gruppenNummerUndEinfuegen_data()
{
    QTest::addColumn<QString>("gruppenEintrag");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("hinweis");

    // The number is the digits at the start of the bracket, kept as written, with a leading zero
    // or without. In these rows hinweis is false for a bare number of up to three digits and true
    // for "05 G3" and for the four digits of "1000".
    QTest::addRow("two digits") << QStringLiteral("[07\t]  Brot") << QStringLiteral("07") << false;
    QTest::addRow("hints in the bracket") << QStringLiteral("[05 G3\t]  Obst") << QStringLiteral("05") << true;
    QTest::addRow("four digits") << QStringLiteral("[1000\t]  Kasse") << QStringLiteral("1000") << true;
    QTest::addRow("three digits") << QStringLiteral("[100\t]  Tee") << QStringLiteral("100") << false;
    QTest::addRow("one digit, no zero added") << QStringLiteral("[7\t]  Brot") << QStringLiteral("7") << false;
    QTest::addRow("picture marker") << QStringLiteral("[12\t]  Milch") + b(143) + QStringLiteral("#IMG=milch.jpg")
                                    << QStringLiteral("12") << false;
}

void TestArtikelKern::gruppenNummerUndEinfuegen()
{
    QFETCH(QString, gruppenEintrag);
    QFETCH(QString, nummer);
    QFETCH(bool, hinweis);
    const GruppenNummer n = gruppenNummer(gruppenEintrag);
    QCOMPARE(n.nummer, nummer);
    QCOMPARE(n.hinweis, hinweis);
    // The example line, cut from its group and pasted here: the number alone in the bracket,
    // two blanks before the price marker as every command writes them, price and date as they
    // were.
    const QString puffer = eintrag(QStringLiteral("[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:14.12.2026"));
    // The buffer has 2 + 147 blanks before the marker, and they shrink to two. The old bracket
    // goes together with its hints: "[05 G2 re]" becomes "[07]" in the first row.
    QCOMPARE(eingefuegteZeile(n.nummer, puffer), QLatin1Char('[') + nummer + QStringLiteral("]    Äpfel") + b(2) +
                                                     QStringLiteral("#pr EUR         1,99 #Datum:14.12.2026"));
}

void TestArtikelKern::mitGruppenKlammer_data()
{
    QTest::addColumn<QString>("gruppenEintrag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");

    // An empty field gets the bracket and one blank, so the name can be typed right behind it.
    QTest::addRow("empty field") << QStringLiteral("[05\t]  Obst") << QString() << QStringLiteral("[05] ");
    QTest::addRow("other group") << QStringLiteral("[7\t]  Brot") << QStringLiteral("[05] Äpfel")
                                 << QStringLiteral("[7] Äpfel");
    QTest::addRow("hints of the group stay")
        << QStringLiteral("[05\t]  Obst") << QStringLiteral("[05 G3] Äpfel") << QStringLiteral("[05 G3] Äpfel");
    // A half-typed bracket is left alone, whether it goes on after the group's own number or is
    // not closed yet. Putting the group's bracket back at this point would wipe out the hint being
    // typed.
    QTest::addRow("letter typed after the number stays")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[01G] ") << QStringLiteral("[01G] ");
    QTest::addRow("bracket still open stays")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[01 G1 r") << QStringLiteral("[01 G1 r");
    QTest::addRow("lone opening bracket stays")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[") << QStringLiteral("[");
    QTest::addRow("whole text typed over the bracket")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[01 G1 re] Pfeil Test")
        << QStringLiteral("[01 G1 re] Pfeil Test");
    QTest::addRow("own bracket without blank stays")
        << QStringLiteral("[05\t]  Obst") << QStringLiteral("[05]Äpfel") << QStringLiteral("[05]Äpfel");
    // A replaced bracket is followed by one blank even if the old one had none, while the group's
    // own bracket in the row above keeps its text untouched.
    QTest::addRow("other bracket without blank replaced")
        << QStringLiteral("[7\t]  Brot") << QStringLiteral("[05]Äpfel") << QStringLiteral("[7] Äpfel");
    QTest::addRow("hints of another group replaced")
        << QStringLiteral("[7\t]  Brot") << QStringLiteral("[05 G3] Äpfel") << QStringLiteral("[7] Äpfel");
    // The whole number is compared, not its beginning: 012 and 0 both count as other groups than
    // 01, and their brackets are replaced.
    QTest::addRow("longer number is another group")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[012] Saft") << QStringLiteral("[01] Saft");
    QTest::addRow("shorter number is another group")
        << QStringLiteral("[01\t]  Obst") << QStringLiteral("[0] Saft") << QStringLiteral("[01] Saft");
    // Hints do not decide whether a bracket belongs to the group: the group "12 G3" accepts "[12]"
    // just as the group 05 accepts "[05 G3]".
    QTest::addRow("group with hints, number typed bare")
        << QStringLiteral("[12 G3\t]  Milch") << QStringLiteral("[12] Käse") << QStringLiteral("[12] Käse");
    QTest::addRow("group named by letters keeps its hints")
        << QStringLiteral("[A\t]  Aktion") << QStringLiteral("[A re] Sekt") << QStringLiteral("[A re] Sekt");
    // Without a bracket the entry's own text is put in front, so "Kram" becomes "Sonstiges Kram".
    // A new article with such a text is refused, as the row "new: no bracket" further down shows.
    QTest::addRow("group without bracket")
        << QStringLiteral("Sonstiges") << QStringLiteral("Kram") << QStringLiteral("Sonstiges Kram");
    QTest::addRow("picture marker not taken")
        << QStringLiteral("[12\t]  Milch") + b(143) + QStringLiteral("#IMG=milch.jpg") << QStringLiteral("[05] Käse")
        << QStringLiteral("[12] Käse");
}

void TestArtikelKern::mitGruppenKlammer()
{
    QFETCH(QString, gruppenEintrag);
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QCOMPARE(Bearbeitung::mitGruppenKlammer(gruppenEintrag, text), erwartet);
}

void TestArtikelKern::klammerRegel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<int>("meldungen");

    QTest::addRow("fits") << QStringLiteral("[05 G3 lin] Äpfel") << QStringLiteral("[05 G3 lin] Äpfel") << 0;
    // The closing bracket may stand at index 11 at most, which leaves ten characters inside a
    // bracket that opens the text. "05 G3 links" has eleven and loses one; "05 G3 rechts1" has
    // thirteen and loses three, taken from its end.
    QTest::addRow("eleven inside") << QStringLiteral("[05 G3 links]") << QStringLiteral("[05 G3 link]") << 1;
    QTest::addRow("thirteen inside, pasted")
        << QStringLiteral("[05 G3 rechts1] X") << QStringLiteral("[05 G3 rech] X") << 3;
    // The rule counts from the start of the text, with or without an opening bracket. Here the
    // closing one stands at index 24, and 13 rounds bring it to 11; what follows it stays.
    QTest::addRow("late bracket") << QStringLiteral("Äpfel aus dem Alten Land] x") << QStringLiteral("Äpfel aus d] x")
                                  << 13;
    QTest::addRow("no bracket") << QStringLiteral("Äpfel aus dem Alten Land")
                                << QStringLiteral("Äpfel aus dem Alten Land") << 0;
}

void TestArtikelKern::klammerRegel()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QFETCH(int, meldungen);
    int gezeigt = 0;
    // klammerKuerzen takes away one character per call, just before the closing bracket, so the
    // number of rounds equals the number of characters over the limit. Without a closing bracket
    // klammerZuLang is false at once, and the text stays as long as it is.
    while (klammerZuLang(text)) {
        text = klammerKuerzen(text);
        ++gezeigt;
    }
    QCOMPARE(text, erwartet);
    QCOMPARE(gezeigt, meldungen);
}

void TestArtikelKern::befehleAufDatei_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QStringList>("anfang"); // empty: the usual database

    const QString obst = QStringLiteral("[05\t]  Obst");
    const QString milch = QStringLiteral("[12\t]  Milchprodukte") + b(143) + QStringLiteral("#IMG=milch.jpg");
    const QString aepfel = QStringLiteral("[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:01.02.2025");

    QStringList e = basis();
    // Index 8 is directly behind the header "#[05]  Obst" at 7. Behind Obstsalat, which has the
    // same number, it would be 6. Without sorting, a new article goes to the head of its group.
    e.insert(8, QStringLiteral("[05]    Kiwi  #pr EUR         1,99 #Datum:14.12.2026"));
    QTest::addRow("new article after the group, not its longer twin")
        << QStringLiteral("neu") << QStringList{obst, QStringLiteral("[05] Kiwi"), QStringLiteral("1,99")} << e
        << QStringList();

    e = basis();
    // The entry has 143 blanks before the picture marker and the file's header only 20, yet the
    // group must be found. Index 12 is the place behind that header.
    e.insert(12, QStringLiteral("[12]    Käse  #pr EUR       12,50 #Datum:14.12.2026"));
    QTest::addRow("new article in a group with a picture marker")
        << QStringLiteral("neu") << QStringList{milch, QStringLiteral("[12]Käse"), QStringLiteral("12,5")} << e
        << QStringList();

    e = basis();
    // Only index 9 changes. Äpfelsaft at 8 begins with the same bracket and letters and must keep
    // its price of 2,49.
    e[9] = QStringLiteral("[05 G2 re]    Äpfel  #pr EUR       12,50 #Datum:14.12.2026");
    QTest::addRow("change the price, not the longer name")
        << QStringLiteral("aendern")
        << QStringList{QStringLiteral("[05 G2 re]    Äpfel"), QStringLiteral("1,99"),
                       QStringLiteral("[05 G2 re]    Äpfel"), QStringLiteral("12,5")}
        << e << QStringList();

    e = basis();
    e[12] = QStringLiteral("[12]    Cola 1,99 Dose  #pr EUR         0,99 #Datum:14.12.2026");
    QTest::addRow("change a price that stands in the name too")
        << QStringLiteral("aendern")
        << QStringList{QStringLiteral("[12]    Cola 1,99 Dose"), QStringLiteral("1,99"),
                       QStringLiteral("[12]    Cola 1,99 Dose"), QStringLiteral("0,99")}
        << e << QStringList();

    e = basis();
    e.removeAt(9);
    QTest::addRow("delete, not the longer name")
        << QStringLiteral("loeschen") << QStringList{QStringLiteral("[05 G2 re]    Äpfel")} << e << QStringList();

    e = basis();
    // The line goes behind "#[07]  Brot" at index 10. It takes the bracket of its new group but
    // keeps price and date, since a paste does not renew the date.
    e.insert(11, QStringLiteral("[07]    Äpfel") + b(2) + QStringLiteral("#pr EUR         1,99 #Datum:01.02.2025"));
    QTest::addRow("paste into another group")
        << QStringLiteral("einfuegen") << QStringList{QStringLiteral("[07\t]  Brot"), eintrag(aepfel)} << e
        << QStringList();

    e = basis();
    e.insert(12, QStringLiteral("[12]    Äpfel") + b(2) + QStringLiteral("#pr EUR         1,99 #Datum:01.02.2025"));
    QTest::addRow("paste after a picture marker")
        << QStringLiteral("einfuegen") << QStringList{milch, eintrag(aepfel)} << e << QStringList();

    // A buffer without a bracket is no error: the command reports ok and the file keeps its bytes.
    QTest::addRow("paste of a buffer without bracket changes nothing")
        << QStringLiteral("einfuegen") << QStringList{obst, QStringLiteral("Äpfel") + b(147) + QStringLiteral("#pr ")}
        << basis() << QStringList();

    QStringList doppelt = basis();
    doppelt.insert(9, aepfel);
    e = basis();
    e.removeAt(9);
    QTest::addRow("delete a line that stands twice")
        << QStringLiteral("loeschen") << QStringList{QStringLiteral("[05 G2 re]    Äpfel")} << e << doppelt;
    e = doppelt;
    e[9] = e[10] = QStringLiteral("[05 G2 re]    Apfel  #pr EUR         1,99 #Datum:14.12.2026");
    QTest::addRow("change a line that stands twice")
        << QStringLiteral("aendern")
        << QStringList{QStringLiteral("[05 G2 re]    Äpfel"), QStringLiteral("1,99"),
                       QStringLiteral("[05 G2 re] Apfel"), QStringLiteral("1,99")}
        << e << doppelt;
}

void TestArtikelKern::befehleAufDatei()
{
    QFETCH(QString, befehl);
    QFETCH(QStringList, args);
    QFETCH(QStringList, erwartet);
    QFETCH(QStringList, anfang);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(anfang.isEmpty() ? basis() : anfang));
    const Befehlsergebnis r = befehlAufDokument(dir.datei(QStringLiteral("Markt.DAT")), befehl, args);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    // Comparing the whole file shows not only the wanted change but also that the lines around it
    // came through the save unaltered.
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(erwartet));
}

void TestArtikelKern::abgewieseneEingabeSchreibtNichts_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("warnung");

    const QString obst = QStringLiteral("[05\t]  Obst");
    const QString aepfel = QStringLiteral("[05 G2 re]    Äpfel");
    QTest::addRow("new: no name") << QStringLiteral("neu")
                                  << QStringList{obst, QStringLiteral("[05] "), QStringLiteral("1")} << KeinArtikel
                                  << false;
    QTest::addRow("new: no price") << QStringLiteral("neu")
                                   << QStringList{obst, QStringLiteral("[05] Kiwi"), QStringLiteral(" ")}
                                   << KeinPreisAngegeben << false;
    // Where the reason comes from a check with a test of its own, the row calls that check for the
    // expected message. It then shows that the command passes the reason on unchanged.
    QTest::addRow("new: price with a point")
        << QStringLiteral("neu") << QStringList{obst, QStringLiteral("[05] Kiwi"), QStringLiteral("1.99")}
        << Bearbeitung::preisFehler(QStringLiteral("1.99")) << false;
    // The check is asked with the normalised text, in which a text without a bracket has four
    // blanks in front.
    QTest::addRow("new: no bracket") << QStringLiteral("neu")
                                     << QStringList{QStringLiteral("Sonstiges"), QStringLiteral("Sonstiges Kram"),
                                                    QStringLiteral("1")}
                                     << Bearbeitung::artikelTextFehler(QStringLiteral("    Sonstiges Kram")) << false;
    QTest::addRow("new: character outside Windows-1252")
        << QStringLiteral("neu") << QStringList{obst, QStringLiteral("[05] Kiwi ☺"), QStringLiteral("1")}
        << Bearbeitung::artikelTextFehler(QStringLiteral("[05]    Kiwi ☺")) << false;
    // Mistakes in the input give warnung false, while a group or article that is no longer in the
    // file gives true. The message quotes the group as "[09]", without the tab of its entry.
    QTest::addRow("new: group gone")
        << QStringLiteral("neu")
        << QStringList{QStringLiteral("[09\t]  Tee"), QStringLiteral("[09] Kiwi"), QStringLiteral("1")}
        << QStringLiteral("Die Warengruppe „[09]  Tee“ steht nicht mehr in der Datei %1. Laden Sie die Datenbank neu "
                          "und wählen Sie die Warengruppe noch einmal.")
        << true;
    QTest::addRow("change: price marker in the text")
        << QStringLiteral("aendern")
        << QStringList{aepfel, QStringLiteral("1,99"), QStringLiteral("[05] Äpfel #pr"), QStringLiteral("1")}
        << Bearbeitung::artikelTextFehler(QStringLiteral("[05]    Äpfel #pr")) << false;
    QTest::addRow("change: price no number")
        << QStringLiteral("aendern") << QStringList{aepfel, QStringLiteral("1,99"), aepfel, QStringLiteral("--5")}
        << Bearbeitung::preisFehler(QStringLiteral("--5")) << false;
    QTest::addRow("change: article gone")
        << QStringLiteral("aendern")
        << QStringList{QStringLiteral("[05]    Äpf"), QStringLiteral("1,99"), aepfel, QStringLiteral("1")}
        << QStringLiteral("Der Artikel „[05]    Äpf“ steht nicht mehr so in der Datei %1. Die Datei bleibt "
                          "unverändert.")
        << true;
    QTest::addRow("delete: article gone")
        << QStringLiteral("loeschen") << QStringList{QStringLiteral("[05]    Äpf")}
        << QStringLiteral("Der Artikel „[05]    Äpf“ steht nicht mehr so in der Datei %1. Die Datei bleibt "
                          "unverändert.")
        << true;
}

void TestArtikelKern::abgewieseneEingabeSchreibtNichts()
{
    QFETCH(QString, befehl);
    QFETCH(QStringList, args);
    QFETCH(QString, meldung);
    QFETCH(bool, warnung);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(basis()));
    const QString pfad = dir.datei(QStringLiteral("Markt.DAT"));
    const Befehlsergebnis r = befehlAufDokument(pfad, befehl, args);
    QVERIFY(!r.ok);
    // Some rows take their message from a function. An empty one would mean that the check accepts
    // the input, and the comparison below would no longer ask for a reason.
    QVERIFY(!meldung.isEmpty());
    // The directory is known only at run time, so rows hold %1 where the path belongs. arg is
    // called just for those, because it complains about a string without a place marker.
    QCOMPARE(r.meldung, meldung.contains(QStringLiteral("%1")) ? meldung.arg(pfad) : meldung);
    QCOMPARE(r.warnung, warnung);
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(basis()));
    // No backup or temporary file may stay beside the database after a refusal.
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

void TestArtikelKern::langeZeilenBleiben()
{
    // A hand-written file with lines longer than 255 characters: lines the command does not
    // change are written back whole, the group is still found by its cut key.
    const QString langeGruppe =
        QStringLiteral("#[08]  ") + QString(300, QLatin1Char('n')) + QStringLiteral(" #IMG=a.jpg");
    const QString langerKommentar = QStringLiteral("Notiz ") + QString(400, QLatin1Char('z'));
    QStringList zeilen = basis();
    zeilen << langeGruppe << langerKommentar;
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(zeilen));
    const QString pfad = dir.datei(QStringLiteral("Markt.DAT"));

    // Bracket and blanks take 7 characters and leave room for 248 letters. This is the entry for a
    // header of 318 characters, so the picture marker has fallen to the cut as well.
    const QString eintragLang = (QStringLiteral("[08\t]  ") + QString(300, QLatin1Char('n'))).left(255);
    const Befehlsergebnis r =
        befehlAufDokument(pfad, QStringLiteral("neu"), {eintragLang, QStringLiteral("[08] Tee"), QStringLiteral("3")});
    QVERIFY2(r.ok, qPrintable(r.meldung));
    zeilen << QStringLiteral("[08]    Tee  #pr EUR         3,00 #Datum:14.12.2026");
    // The article belongs between the header and the note. It was appended at index 15 and changes
    // places with the note at 14.
    zeilen.swapItemsAt(zeilen.size() - 1, zeilen.size() - 2);
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(zeilen));
}

void TestArtikelKern::nurDieGewaehlteZeile_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QStringList>("gruppe");   // the lines under "#[05]  Obst"
    QTest::addColumn<int>("gewaehlt");         // index into gruppe of the clicked line
    QTest::addColumn<QStringList>("erwartet"); // the group's lines afterwards

    // minus and teuer share the name "[05]    Zucker" and differ in the price, so a command that
    // searched by name alone would hit the first one even when the second was clicked.
    const QString minus = QStringLiteral("[05]    Zucker  #pr EUR        -0,25 #Datum:01.02.2025");
    const QString teuer = QStringLiteral("[05]    Zucker  #pr EUR       994,64 #Datum:01.02.2025");
    const QString geaendert = QStringLiteral("[05]    Zucker  #pr EUR         1,00 #Datum:14.12.2026");
    // A line with the name but no price. It has no row in the list, yet it goes along with a
    // chosen line it adjoins.
    const QString notiz = QStringLiteral("[05]    Zucker");
    const QString kiwi = QStringLiteral("[05]    Kiwi  #pr EUR         0,50 #Datum:01.02.2025");

    for (const char *befehl : {"loeschen", "ausschneiden"}) {
        QTest::addRow("%s: the second of two rows of one name", befehl)
            << QString::fromLatin1(befehl) << QStringList{minus, teuer} << 1 << QStringList{minus};
        QTest::addRow("%s: the first of two rows of one name", befehl)
            << QString::fromLatin1(befehl) << QStringList{minus, teuer} << 0 << QStringList{teuer};
        // Lines go along as far as they follow without a gap: indexes 2, 3 and 4 leave the file.
        // minus has the same name but another price and stands apart, so it stays.
        QTest::addRow("%s: a copy beside it and a bare note go with it", befehl)
            << QString::fromLatin1(befehl) << QStringList{minus, kiwi, teuer, teuer, notiz} << 2
            << QStringList{minus, kiwi};
        // kiwi ends the run, so the second copy at index 2 counts as a row of its own.
        QTest::addRow("%s: a copy further away stays", befehl)
            << QString::fromLatin1(befehl) << QStringList{teuer, kiwi, teuer} << 0 << QStringList{kiwi, teuer};
    }
    QTest::addRow("aendern: the other row keeps its price and date")
        << QStringLiteral("aendern") << QStringList{minus, teuer} << 1 << QStringList{minus, geaendert};
    QTest::addRow("aendern: a copy beside it changes along, a copy further away does not")
        << QStringLiteral("aendern") << QStringList{teuer, teuer, kiwi, teuer} << 0
        << QStringList{geaendert, geaendert, kiwi, teuer};
}

// A change, delete or cut of one row touches that row, never another row of the same name.
void TestArtikelKern::nurDieGewaehlteZeile()
{
    QFETCH(QString, befehl);
    QFETCH(QStringList, gruppe);
    QFETCH(int, gewaehlt);
    QFETCH(QStringList, erwartet);

    const QStringList kopf{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"), QStringLiteral("Kasse=25"),
                           QStringLiteral("#[05]  Obst")};
    // Brot has a Zucker too. It must come through each command unchanged, which shows that the
    // search keeps to the chosen group.
    const QStringList ende{QStringLiteral("#[07]  Brot"), QStringLiteral("[07]    Zucker  #pr EUR         2,00")};
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(kopf + gruppe + ende));
    // The document is used directly here, because befehlAufDokument finds a row by its name and
    // would take the first of two rows with one name.
    KatalogDokument dok;
    QString ursache;
    QVERIFY2(dok.oeffnen(dir.datei(QStringLiteral("Markt.DAT")), ursache), qPrintable(ursache));
    // Obst is the first header in the file and so has index 0. The row numbers below refer to this
    // selection.
    dok.gruppeWaehlen(0);
    // The list's rows follow the file's priced lines, so the clicked line is the row that
    // holds its text as often as the lines before it do.
    int artikel = -1;
    const qsizetype vorher = gruppe.mid(0, gewaehlt).count(gruppe[gewaehlt]);
    for (int i = 0, gleiche = 0; i < dok.artikelAnzahl() && artikel < 0; ++i) {
        // gleiche is raised only on an equal row, because && stops before it otherwise. With one
        // equal line before the clicked one, vorher would be 1 and the second match would be
        // taken; in the present rows it is 0.
        if (dok.artikelZeile(i) == gruppe[gewaehlt] && gleiche++ == vorher)
            artikel = i;
    }
    QVERIFY(artikel >= 0);
    const QString zeile = dok.artikelZeile(artikel);
    Befehlsergebnis r;
    if (befehl == QLatin1String("aendern"))
        r = dok.artikelAendern(artikel, zeile, QStringLiteral("[05]    Zucker"), QStringLiteral("1"), heute, false);
    else if (befehl == QLatin1String("loeschen"))
        r = dok.artikelLoeschen(artikel, zeile);
    else
        r = dok.artikelAusschneiden(artikel, zeile);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(kopf + erwartet + ende));
}

void TestArtikelKern::einfuegenMisstDieZeile_data()
{
    QTest::addColumn<QString>("gruppenEintrag");
    QTest::addColumn<QString>("zeile");    // the cut line
    QTest::addColumn<QString>("erwartet"); // the pasted line; empty: refused

    const QString preis = QStringLiteral("  #pr EUR         1,99 #Datum:14.12.2026");
    // laenge is the size of the whole line, but the result stops before the price part of 40
    // characters. For 249 and "[05]" it holds 4 + 4 characters and 201 letters, 209 in all, and
    // the caller adds the price part.
    const auto name = [&](qsizetype laenge, const QString &klammer) {
        return klammer + QStringLiteral("    ") + QString(laenge - klammer.size() - 4 - preis.size(), u'x');
    };
    const QString lang249 = name(249, QStringLiteral("[05]"));
    QTest::addRow("249 characters into a group of the same width")
        << QStringLiteral("[07\t]  Brot") << lang249 + preis << QStringLiteral("[07]") + lang249.mid(4) + preis;
    const QString lang255 = name(255, QStringLiteral("[05]"));
    QTest::addRow("255 characters into a group of the same width")
        << QStringLiteral("[07\t]  Brot") << lang255 + preis << QStringLiteral("[07]") + lang255.mid(4) + preis;
    // "[1000]" is two characters longer than "[05]", so 255 would become 257 and the paste has to
    // be refused.
    QTest::addRow("255 characters into a group of a longer number")
        << QStringLiteral("[1000\t]  Kasse") << lang255 + preis << QString();
    // Here the line shrinks: the bracket goes from 10 characters to 6 and the line from 250 to
    // 246. mid(10) leaves out the old bracket.
    const QString breit = name(250, QStringLiteral("[05 G2 re]"));
    QTest::addRow("a bracket with hints gives way to the number")
        << QStringLiteral("[1000\t]  Kasse") << breit + preis << QStringLiteral("[1000]") + breit.mid(10) + preis;
}

// A paste writes the whole line or nothing: a line the file would cut is refused.
void TestArtikelKern::einfuegenMisstDieZeile()
{
    QFETCH(QString, gruppenEintrag);
    QFETCH(QString, zeile);
    QFETCH(QString, erwartet);

    const QStringList anfang{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"),
                             QStringLiteral("Kasse=1000"), QStringLiteral("#[07]  Brot"),
                             QStringLiteral("#[1000]  Kasse")};
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(anfang));
    // The buffer comes from ausschnitt and not from eintrag, because an entry is cut at 255
    // characters and these lines would lose price and date.
    const Befehlsergebnis r = befehlAufDokument(dir.datei(QStringLiteral("Markt.DAT")), QStringLiteral("einfuegen"),
                                                {gruppenEintrag, ausschnitt(zeile)});
    if (erwartet.isEmpty()) {
        QVERIFY(!r.ok);
        QVERIFY2(r.meldung.contains(QStringLiteral("255 Zeichen")), qPrintable(r.meldung));
        QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(anfang));
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.meldung));
    // Guards the table itself: an expected line above the limit would contradict the rule under
    // test.
    QVERIFY(erwartet.size() <= 255);
    QStringList e = anfang;
    // Index 4 is behind "#[07]  Brot", index 5 behind "#[1000]  Kasse".
    e.insert(gruppenEintrag.startsWith(QStringLiteral("[07")) ? 4 : 5, erwartet);
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(e));
}

// The change command measures the line it writes: a line without a date that fits after the
// change is written, though a new article of that text would not fit.
void TestArtikelKern::aendernMisstDieZeile()
{
    // The text has 228 characters and the old price part 22, which makes 250; the changed line has
    // 251 with its last blank. A new article also carries a date and would need 268.
    const QString kopf = QStringLiteral("[05]    ") + QString(220, u'x');
    const QString alt = kopf + QStringLiteral("  #pr EUR         1,99");
    const QString neu = kopf + QStringLiteral("  #pr EUR         2,00 ");
    QVERIFY(neu.size() <= 255);
    const QStringList anfang{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"), QStringLiteral("Kasse=25"),
                             QStringLiteral("#[05]  Obst"), alt};
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(anfang));
    const Befehlsergebnis r = befehlAufDokument(dir.datei(QStringLiteral("Markt.DAT")), QStringLiteral("aendern"),
                                                {kopf, QStringLiteral("1,99"), kopf, QStringLiteral("2")});
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QStringList e = anfang;
    e.last() = neu;
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(e));

    // Longer by enough to pass 255: refused, the file as it was.
    const QString laenger = kopf + QString(30, u'y');
    // The text alone has 258 characters now. The file already holds the line from the first
    // change, so that state, and not the one at the start, is what has to remain.
    const Befehlsergebnis zuLang = befehlAufDokument(dir.datei(QStringLiteral("Markt.DAT")), QStringLiteral("aendern"),
                                                     {kopf, QStringLiteral("2,00"), laenger, QStringLiteral("2")});
    QVERIFY(!zuLang.ok);
    QCOMPARE(zuLang.meldung, ZeileZuLang);
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(e));
}

// With sorting on, a pasted article takes its place in the order like a new one.
void TestArtikelKern::einfuegenSortiert()
{
    const QStringList anfang{QStringLiteral("[Einstellungen]"),
                             QStringLiteral("Eingang=1"),
                             QStringLiteral("Kasse=25"),
                             QStringLiteral("#[07]  Brot"),
                             QStringLiteral("[07]    Brötchen  #pr EUR         0,35 #Datum:01.02.2025"),
                             QStringLiteral("[07]    Laib  #pr EUR         2,00 #Datum:01.02.2025")};
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), bytes(anfang));
    KatalogDokument dok;
    QString ursache;
    QVERIFY2(dok.oeffnen(dir.datei(QStringLiteral("Markt.DAT")), ursache), qPrintable(ursache));
    // The last argument turns sorting on. Kuchen belongs between Brötchen and Laib, at index 5;
    // unsorted it would stand directly behind the header, at 4. So the position tells the two
    // apart.
    const Befehlsergebnis r = dok.artikelEinfuegen(
        QStringLiteral("[07\t]  Brot"),
        ausschnitt(QStringLiteral("[05]    Kuchen  #pr EUR         4,50 #Datum:01.02.2025")), true);
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QStringList e = anfang;
    e.insert(5, QStringLiteral("[07]    Kuchen  #pr EUR         4,50 #Datum:01.02.2025"));
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), bytes(e));
}

void TestArtikelKern::zeilenendenUndUtf8_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QByteArray>("erwartet"); // empty: refused, the file stays as it was

    // The commands work on the file's bytes; what they write must still be the whole file in
    // Windows-1252 with CR LF after every line, whatever line ends the file had.
    const QByteArray kopf = "[Einstellungen]\nEingang=1\rKasse=25\r\n";
    // The byte C4 is Ä in Windows-1252. The escape ends before the p because p is no hexadecimal
    // digit; in front of a letter from a to f the literal would have to be split.
    const QByteArray aepfel = "[05 G2 re]    \xc4pfel  #pr EUR         1,99 #Datum:01.02.2025";
    QTest::addRow("lone LF and CR, no line end at the end")
        << QStringLiteral("aendern") << kopf + "#[05]  Obst\n" + aepfel
        << QByteArray("[Einstellungen]\r\nEingang=1\r\nKasse=25\r\n#[05]  Obst\r\n"
                      "[05 G2 re]    Boskop  #pr EUR         2,00 #Datum:14.12.2026\r\n");
    // Deleting takes the article with its own line end and nothing more, so the empty lines before
    // and after it both stay and end up next to each other.
    QTest::addRow("empty lines stay") << QStringLiteral("loeschen")
                                      << kopf + "\n#[05]  Obst\r\n\r\n" + aepfel + "\r\n\n"
                                      << QByteArray(
                                             "[Einstellungen]\r\nEingang=1\r\nKasse=25\r\n\r\n#[05]  Obst\r\n\r\n\r\n");
    // The ü is two bytes when read and the single byte FC when written, in a line the command
    // itself does not touch. Its short price part is not brought into form either.
    QTest::addRow("UTF-8 file is written in Windows-1252")
        << QStringLiteral("neu") << kopf + "#[05]  Obst\n" + QStringLiteral("[05]    Müsli  #pr EUR 1,00").toUtf8()
        << QByteArray("[Einstellungen]\r\nEingang=1\r\nKasse=25\r\n#[05]  Obst\r\n"
                      "[05]    Kiwi  #pr EUR         1,99 #Datum:14.12.2026\r\n[05]    M\xfcsli  #pr EUR 1,00\r\n");
    // The article could be pasted, but a save writes the whole file in Windows-1252, which has no
    // place for two of the letters in this name. One such character in an untouched line is enough
    // to refuse the command.
    QTest::addRow("UTF-8 file with a character Windows-1252 cannot hold")
        << QStringLiteral("einfuegen")
        << kopf + QStringLiteral("#[07]  Brot\n[07]    Brötchen \u0141\u00f3d\u017a  #pr EUR 1,00\n").toUtf8()
        << QByteArray();
}

void TestArtikelKern::zeilenendenUndUtf8()
{
    QFETCH(QString, befehl);
    QFETCH(QByteArray, datei);
    QFETCH(QByteArray, erwartet);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), datei);
    const Befehlsergebnis r = befehlAusfuehren(befehl, dir.datei(QStringLiteral("Markt.DAT")));
    if (erwartet.isEmpty()) {
        QVERIFY(!r.ok);
        // A save that fails is a warning, unlike a mistake in the input. The file must keep its
        // old UTF-8 bytes.
        QVERIFY(r.warnung);
        QVERIFY2(r.meldung.contains(QStringLiteral("konnte nicht gespeichert werden")), qPrintable(r.meldung));
        QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), datei);
    } else {
        QVERIFY2(r.ok, qPrintable(r.meldung));
        QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), erwartet);
    }
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

void TestArtikelKern::ausschneidenUndInAndereDatenbankEinfuegen()
{
    // Cut from one database, paste into another: the line leaves the first file and becomes
    // the first article of the chosen group of the second, the twin groups untouched.
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("A.DAT"), bytes(basis()));
    const QStringList zweite{QStringLiteral("[Einstellungen]"), QStringLiteral("Eingang=1"), QStringLiteral("Kasse=9"),
                             QStringLiteral("#[05 G3]  Obst"),
                             QStringLiteral("[05 G3]    Birnen  #pr EUR         0,99 #Datum:01.02.2025")};
    dir.schreibe(QStringLiteral("B.DAT"), bytes(zweite));

    const QString zeile = basis().at(9);
    // The article is found by its head, the part before the price. ersteZeile then returns the
    // line as it stood in the file, price and date included, and ausschnitt makes the paste buffer
    // from it.
    const Befehlsergebnis weg = befehlAufDokument(dir.datei(QStringLiteral("A.DAT")), QStringLiteral("loeschen"),
                                                  {artikelKopf(eintrag(zeile))});
    QVERIFY2(weg.ok, qPrintable(weg.meldung));
    QCOMPARE(weg.ersteZeile, zeile);
    const QString gruppe = QStringLiteral("[05 G3\t]  Obst");
    const Befehlsergebnis hin = befehlAufDokument(dir.datei(QStringLiteral("B.DAT")), QStringLiteral("einfuegen"),
                                                  {gruppe, ausschnitt(weg.ersteZeile)});
    QVERIFY2(hin.ok, qPrintable(hin.meldung));
    // The bracket "05 G3" sets the flag, yet the pasted line gets "[05]" alone: neither "G2 re"
    // from the old line nor "G3" from the new group is written.
    QVERIFY(gruppenNummer(gruppe).hinweis);

    QStringList a = basis();
    a.removeAt(9);
    QCOMPARE(dir.lies(QStringLiteral("A.DAT")), bytes(a));
    QStringList b2 = zweite;
    b2.insert(4, QStringLiteral("[05]    Äpfel") + b(2) + QStringLiteral("#pr EUR         1,99 #Datum:01.02.2025"));
    QCOMPARE(dir.lies(QStringLiteral("B.DAT")), bytes(b2));
}

void TestArtikelKern::langeZeileAusschneiden()
{
    // The list entry of a long line is cut at 255 characters; the cut keeps the file's
    // whole line, so price and date arrive in the new group.
    const QString zeile = QStringLiteral("[05]    ") + QString(120, QLatin1Char('L')) +
                          QStringLiteral("  #pr EUR         1,99 #Datum:01.02.2025");
    // 8 + 120 + 2 characters stand before the marker. With the 147 blanks it would begin at index
    // 277, so the entry ends in blanks and holds no price at all.
    QCOMPARE(eintrag(zeile).size(), 255);
    QVERIFY(!eintrag(zeile).contains(QStringLiteral("#Datum")));
    QCOMPARE(eingefuegteZeile(QStringLiteral("07"), ausschnitt(zeile)),
             QStringLiteral("[07]    ") + QString(120, QLatin1Char('L')) + b(2) +
                 QStringLiteral("#pr EUR         1,99 #Datum:01.02.2025"));
}

void TestArtikelKern::fehlgeschlagenesSchreiben_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("vorbereitung");
    QTest::addColumn<QString>("ursache");
    QTest::addColumn<QString>("dateien");

    // The database is put on a fresh file system; then it is filled up or made read-only.
    const QString voll = QStringLiteral("mount -t tmpfs -o size=64k none \"$2\" && cp \"$3\" \"$2/Markt.DAT\" && "
                                        "{ dd if=/dev/zero of=\"$2/fuell\" bs=1k 2>/dev/null; true; }");
    // The copy must be made before the remount, since nothing can be written afterwards. With
    // bind, only this mount point becomes read-only.
    const QString nurLesen = QStringLiteral("mount -t tmpfs -o size=1m none \"$2\" && cp \"$3\" \"$2/Markt.DAT\" && "
                                            "mount -o remount,ro,bind \"$2\"");
    for (const char *befehl : {"neu", "aendern", "loeschen", "einfuegen"}) {
        // dd writes until no block is left and then fails; the "true" behind it keeps the && chain
        // going. Its file stays, which is why "fuell" is expected in the listing.
        QTest::addRow("%s: full disk", befehl)
            << befehl << voll << QStringLiteral("Kein Speicherplatz mehr auf dem Gerät")
            << QStringLiteral("Markt.DAT,fuell");
        QTest::addRow("%s: read-only", befehl)
            << befehl << nurLesen << QStringLiteral("Schreibgeschütztes Dateisystem") << QStringLiteral("Markt.DAT");
    }
}

void TestArtikelKern::fehlgeschlagenesSchreiben()
{
    QFETCH(QString, befehl);
    QFETCH(QString, vorbereitung);
    QFETCH(QString, ursache);
    QFETCH(QString, dateien);

    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare (util-linux) is not installed: cannot mount a small file system for this test");
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("vorlage.dat"), bytes(basis()));
    const QString ordner = dir.datei(QStringLiteral("mnt"));
    // The mount point must exist before mount runs. The template lies outside it, because the new
    // file system starts empty and covers whatever the directory held.
    QVERIFY(QDir().mkdir(ordner));
    QProcess p;
    // Mounting needs root rights. An ordinary user gets them through -r, which maps the user to
    // root in a new user namespace; root needs just the mount namespace. The mounts vanish with
    // the last process in it, so nothing has to be unmounted here.
    const QString namensraum = ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm");
    // The word sh behind the script becomes $0, so $1 is this program, $2 the mount point, $3 the
    // template and $4 the command. exec replaces the shell with the program, called with "--kind",
    // command and directory, the form main recognises.
    p.start(QStringLiteral("unshare"),
            {namensraum, QStringLiteral("sh"), QStringLiteral("-c"),
             vorbereitung + QStringLiteral(" && exec \"$1\" --kind \"$4\" \"$2\""), QStringLiteral("sh"),
             QCoreApplication::applicationFilePath(), ordner, dir.datei(QStringLiteral("vorlage.dat")), befehl});
    QVERIFY(p.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    // The child prints "ok=" first. If it is missing, the test takes it that the preparation
    // stopped the chain, for example because mounting is not allowed, and skips with the error
    // output as the reason.
    if (!ausgabe.contains(QStringLiteral("ok=")))
        QSKIP(qPrintable(QStringLiteral("no mount namespace with a small file system here (unshare + mount): ") +
                         QString::fromUtf8(p.readAllStandardError()).trimmed()));
    const QString pfad = ordner + QStringLiteral("/Markt.DAT");
    // One entry for each line that kindProzess prints, in its order. The path in the message is
    // the same on both sides, as the child mounts on this very directory. SkipEmptyParts drops the
    // empty piece behind the last line feed.
    const QStringList erwartet{QStringLiteral("ok=0"), QStringLiteral("warnung=1"),
                               QStringLiteral("meldung=Die Datei ") + pfad +
                                   QStringLiteral(" konnte nicht gespeichert werden: ") + ursache,
                               QStringLiteral("unveraendert=1"), QStringLiteral("dateien=") + dateien};
    QCOMPARE(ausgabe.split(u'\n', Qt::SkipEmptyParts), erwartet);
}

int main(int argc, char **argv)
{
    // The child call is handled before Qt Test reads the arguments, as "--kind" is no option it
    // knows. The count of 4 covers the program, "--kind", the command and the directory; any other
    // call runs the tests.
    if (argc == 4 && std::strcmp(argv[1], "--kind") == 0)
        return kindProzess(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestArtikelKern test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_artikel_kern.moc"
