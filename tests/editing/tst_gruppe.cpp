/*
 * Checks the editing of groups on plain lists of lines, with no file or window involved: the hint
 * for a number, the range allowed by the settings, and adding, changing and deleting a group. The
 * rows hold a whole database as one text, which zeilen() splits; results are compared as lists or
 * joined again. For changing and deleting, eintrag() first turns the group line into the selector
 * entry, because that is the form in which the functions receive the chosen group. A refused edit
 * gives a message and an empty list of lines.
 */
#include "catalogue/textformen.h"
#include "editing/gruppe.h"

#include <QTest>

using namespace Bearbeitung;

namespace {

// split() keeps empty pieces, so a text ending in a line feed gives a last empty line and join()
// restores the text exactly. Kopf, for example, becomes six lines, the sixth of them empty.
QStringList zeilen(const QString &text)
{
    return text.split(u'\n');
}

// The selector entry of a group line, as the main window holds it.
QString eintrag(const QString &gruppenzeile)
{
    return Katalog::gruppenEintrag(gruppenzeile);
}

const QString Kopf = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n");
// The gap that an edited group line has between its name and the #IMG= marker.
const QString Blanks20(20, u' ');

} // namespace

class TstGruppe final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nummer_data();
    void nummer();
    void bereich_data();
    void bereich();
    void neu_data();
    void neu();
    void aendern_data();
    void aendern();
    void loeschen_data();
    void loeschen();
    void klammer_data();
    void klammer();
};

void TstGruppe::nummer_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("nummernText");

    // The file has the groups 05 and 50 and one article line under 50, so a search by mere text
    // could mistake 5 for 50 or the other way round.
    const QString datei = Kopf + QStringLiteral("#[05]  Obst\n#[50]  Brot\n[50]    Laib  #pr EUR         2,00");
    const QString frei = QStringLiteral("Geben Sie hier die Platzierung der Warengruppe an:");
    auto vergeben = [](const QString &n) {
        return QStringLiteral("Hinweis: Die Platzierung Nr: ") + n + QStringLiteral(" ist schon vergeben!");
    };
    // The hint repeats the number as typed, while nummernText pads it to two digits: 5 gives "5"
    // in the hint and "05" for the line.
    QTest::addRow("5 taken by 05, not by 50") << datei << "5" << vergeben("5") << "05";
    QTest::addRow("50 taken") << datei << "50" << vergeben("50") << "50";
    QTest::addRow("6 free") << datei << "6" << frei << "06";
    QTest::addRow("0 is not taken by 05") << datei << "0" << frei << "00";
    // What follows the number inside the brackets does not count: "5 G3" still takes number 5,
    // even without a leading zero.
    QTest::addRow("5 taken by a shelf text") << Kopf + QStringLiteral("#[5 G3]  Milch") << "5" << vergeben("5") << "05";
    // Without the leading # a line is an article, and its number leaves the group number 7 free.
    QTest::addRow("article lines do not take numbers")
        << Kopf + QStringLiteral("[07]    Brot  #pr EUR 1,00") << "7" << frei << "07";
    // Padding fills up to two digits and cuts nothing, so 100 stays 100.
    QTest::addRow("three digits") << Kopf + QStringLiteral("#[100]  Kasse") << "100" << vergeben("100") << "100";
    QTest::addRow("100 does not take 10") << Kopf + QStringLiteral("#[100]  Kasse") << "10" << frei << "10";
}

void TstGruppe::nummer()
{
    QFETCH(QString, datei);
    QFETCH(QString, n);
    QFETCH(QString, hinweis);
    QFETCH(QString, nummernText);
    QCOMPARE(nummernHinweis(zeilen(datei), n), hinweis);
    // The qualified name is needed because the variable fetched above hides the function of the
    // same name.
    QCOMPARE(Bearbeitung::nummernText(n), nummernText);
}

void TstGruppe::bereich_data()
{
    QTest::addColumn<QString>("kopf");
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis");
    QTest::addColumn<QString>("meldung");

    QTest::addRow("as written") << Kopf << 1 << 25 << QString();
    QTest::addRow("keys in any case, blanks around")
        << QStringLiteral("[einstellungen]\n eingang = 3 \nKASSE=40\n") << 3 << 40 << QString();
    // The range is put in ascending order: Eingang=30 and Kasse=2 give von 2 and bis 30, so a shop
    // numbered from the checkout works too.
    QTest::addRow("entrance above checkout")
        << QStringLiteral("[Einstellungen]\nEingang=30\nKasse=2\n") << 2 << 30 << QString();
    QTest::addRow("missing Kasse") << QStringLiteral("[Einstellungen]\nEingang=1\n") << 0 << 0
                                   << QStringLiteral("In der Datenbank /shop/Markt.DAT fehlt im Abschnitt "
                                                     "[Einstellungen] der Wert \"Kasse=\". Tragen Sie dort eine "
                                                     "ganze Zahl ein, zum Beispiel Kasse=25.");
    // A decimal comma is refused and not cut down to 1. The message quotes the line as found and
    // gives an example that suits the key, 1 for Eingang and 25 for Kasse.
    QTest::addRow("Eingang not a whole number")
        << QStringLiteral("[Einstellungen]\nEingang=1,5\nKasse=25\n") << 0 << 0
        << QStringLiteral("In der Datenbank /shop/Markt.DAT ist der Wert \"Eingang=1,5\" im Abschnitt "
                          "[Einstellungen] keine ganze Zahl. Tragen Sie dort eine ganze Zahl ein, zum Beispiel "
                          "Eingang=1.");
    // The section is found wherever it stands, and the article line after it does not disturb the
    // values.
    QTest::addRow("settings section standing after a group")
        << QStringLiteral("#[01]  Obst\n[01]    Apfel\n[Einstellungen]\nEingang=1\nKasse=25\n[02]    x\n") << 1 << 25
        << QString();
    // 99999999999 is above 2147483647, the largest 32-bit int, and is reported in the same words
    // as text that is no number.
    QTest::addRow("value too large for a number field")
        << QStringLiteral("[Einstellungen]\nEingang=1\nKasse=99999999999\n") << 0 << 0
        << QStringLiteral("In der Datenbank /shop/Markt.DAT ist der Wert \"Kasse=99999999999\" im Abschnitt "
                          "[Einstellungen] keine ganze Zahl. Tragen Sie dort eine ganze Zahl ein, zum Beispiel "
                          "Kasse=25.");
}

void TstGruppe::bereich()
{
    QFETCH(QString, kopf);
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(QString, meldung);
    const Platzierungsbereich b = platzierungsbereich(zeilen(kopf), QStringLiteral("/shop/Markt.DAT"));
    QCOMPARE(b.meldung, meldung);
    // With a message the range has no meaning, so the zeros in those rows are fillers that are not
    // compared.
    if (meldung.isEmpty()) {
        QCOMPARE(b.von, von);
        QCOMPARE(b.bis, bis);
    }
}

void TstGruppe::neu_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("letzteZeile");
    // The expected entry is written without its opening bracket, which neu() puts in front. Unlike
    // the group line, the entry has a tab before the closing bracket: "#[05]  Obst" becomes "[05",
    // tab, "]  Obst".
    QTest::addColumn<QString>("eintrag");

    const QString vorhanden = QStringLiteral("Diese Warengruppe ist schon vorhanden!");
    const QString obst = Kopf + QStringLiteral("#[05]  Obst\n[05]    Apfel  #pr EUR         1,00");
    QTest::addRow("appended with leading zero") << Kopf << "5"
                                                << "Obst" << QString() << "#[05]  Obst"
                                                << "05\t]  Obst";
    // The typed 5 has to be padded before the comparison, or it would not match the 05 in the
    // file.
    QTest::addRow("duplicate refused") << obst << "5"
                                       << "Obst" << vorhanden << QString() << QString();
    QTest::addRow("duplicate with blanks after the name") << obst << "5"
                                                          << "Obst   " << vorhanden << QString() << QString();
    // The blanks and the picture marker are not part of the name, so this line still counts as 05
    // Obst.
    QTest::addRow("duplicate of a group with picture")
        << Kopf + QStringLiteral("#[05]  Obst") + Blanks20 + QStringLiteral("#IMG=obst.jpg") << "5"
        << "Obst" << vorhanden << QString() << QString();
    // A group is known by its number and name together, so the same name may stand at another
    // number.
    QTest::addRow("same name, other number") << obst << "6"
                                             << "Obst" << QString() << "#[06]  Obst"
                                             << "06\t]  Obst";
    // Names are compared whole. A search for a line starting with "#[05]  Obst" would wrongly find
    // Obstsalat and refuse the new group.
    QTest::addRow("prefix of a longer name is a new group") << Kopf + QStringLiteral("#[05]  Obstsalat") << "5"
                                                            << "Obst" << QString() << "#[05]  Obst"
                                                            << "05\t]  Obst";
    QTest::addRow("longer name beside a shorter one") << obst << "5"
                                                      << "Obstsalat" << QString() << "#[05]  Obstsalat"
                                                      << "05\t]  Obstsalat";
    QTest::addRow("empty name") << Kopf << "5"
                                << "  \t " << NichtsEingegeben << QString() << QString();
}

void TstGruppe::neu()
{
    QFETCH(QString, datei);
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    QFETCH(QString, letzteZeile);
    QFETCH(QString, eintrag);

    const QStringList vorher = zeilen(datei);
    const Ergebnis r = gruppeNeu(vorher, nummer, name);
    QCOMPARE(r.meldung, meldung);
    // A refusal must come without lines, so that a caller cannot take them for the new content of
    // the file.
    if (!meldung.isEmpty()) {
        QVERIFY(r.zeilen.isEmpty());
        return;
    }
    // The new line goes behind the last element. As Kopf ends in a line feed, that element can be
    // an empty line, and it is kept.
    QCOMPARE(r.zeilen, vorher + QStringList{letzteZeile});
    QCOMPARE(r.eintrag, QString(u'[' + eintrag));
}

void TstGruppe::aendern_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("gruppe"); // the group line whose selector entry is chosen
    QTest::addColumn<QString>("bearbeitet");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("danach");

    // The first article has "G2 re" behind its number, which shows whether article lines were
    // rewritten. Number 07 is already in use by Brot, so the renumbering row also meets a second
    // group with the new number.
    const QString obst = Kopf + QStringLiteral("#[05]  Obst\n"
                                               "[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                                               "[05]    Birnen  #pr EUR         0,99\n"
                                               "\n"
                                               "#[07]  Brot\n"
                                               "[07]    Laib  #pr EUR         2,00\n");
    // An article belongs to the group line it stands under. Both articles below Obst get a fresh
    // "[07]", which drops "G2 re", while the Brot group keeps its own line and articles although
    // it now shares the number.
    QTest::addRow("renumber 05 to 07: articles follow, shelf hints lost")
        << obst << "#[05]  Obst"
        << "[07]  Obst und Gemüse" << QString()
        << Kopf + QStringLiteral("#[07]  Obst und Gemüse") +
               QStringLiteral("\n"
                              "[07]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                              "[07]    Birnen  #pr EUR         0,99\n"
                              "\n"
                              "#[07]  Brot\n"
                              "[07]    Laib  #pr EUR         2,00\n");
    // The number stays 05, so the article lines are left exactly as they are and only the group
    // line changes.
    QTest::addRow("name only: shelf hints kept")
        << obst << "#[05]  Obst"
        << "[05]  Frisches Obst" << QString()
        << Kopf + QStringLiteral("#[05]  Frisches Obst") +
               QStringLiteral("\n"
                              "[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                              "[05]    Birnen  #pr EUR         0,99\n"
                              "\n"
                              "#[07]  Brot\n"
                              "[07]    Laib  #pr EUR         2,00\n");
    // "[5]" is padded to "[05]" before it is compared with the old number. Taken as a change, it
    // would rewrite the articles and lose "G2 re".
    QTest::addRow("5 becomes 05 again, articles untouched")
        << obst << "#[05]  Obst"
        << "[5]  Obst" << QString()
        << Kopf + QStringLiteral("#[05]  Obst") +
               QStringLiteral("\n"
                              "[05 G2 re]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                              "[05]    Birnen  #pr EUR         0,99\n"
                              "\n"
                              "#[07]  Brot\n"
                              "[07]    Laib  #pr EUR         2,00\n");
    // A picture marker stays 20 blanks after the name; without one the line ends with the name.
    QTest::addRow("picture marker kept 20 blanks after the name")
        << Kopf + QStringLiteral("#[05]  Milch                    #IMG=milch.jpg\n[05]    Butter  #pr EUR 1,19\n")
        << "#[05]  Milch                    #IMG=milch.jpg"
        << "[06]  Milchprodukte" << QString()
        << Kopf + QStringLiteral("#[06]  Milchprodukte") + Blanks20 +
               QStringLiteral("#IMG=milch.jpg\n[06]    Butter  #pr EUR 1,19\n");
    // The group line is 167 characters long: 7 for the number part, 90 for the name, 6 for the
    // marker and 64 for the picture. The selector entry is cut shorter than that, so the picture
    // name has to come from the line in the file. The single blank before the marker becomes 20.
    QTest::addRow("a long picture name survives the cut selector entry")
        << Kopf + QStringLiteral("#[05]  ") + QString(90, u'M') + QStringLiteral(" #IMG=") + QString(60, u'b') +
               QStringLiteral(".jpg\n")
        << QStringLiteral("#[05]  ") + QString(90, u'M') + QStringLiteral(" #IMG=") + QString(60, u'b') +
               QStringLiteral(".jpg")
        << QStringLiteral("[05]  Milch") << QString()
        << Kopf + QStringLiteral("#[05]  Milch") + Blanks20 + QStringLiteral("#IMG=") + QString(60, u'b') +
               QStringLiteral(".jpg\n");
    // Both groups have number 05 and the longer name comes first, so the search must compare the
    // whole name to reach the second one. The article Schale keeps its 05.
    QTest::addRow("Obst never touches Obstsalat")
        << Kopf + QStringLiteral("#[05]  Obstsalat\n[05]    Schale  #pr EUR 3,00\n#[05]  Obst\n[05]    Apfel  #pr "
                                 "EUR 1,00\n")
        << "#[05]  Obst"
        << "[09]  Obst" << QString()
        << Kopf + QStringLiteral("#[05]  Obstsalat\n[05]    Schale  #pr EUR 3,00\n#[09]  Obst") +
               QStringLiteral("\n[09]    Apfel  #pr EUR 1,00\n");
    // The articles of a group end where the settings section begins; its lines must neither be
    // renumbered nor dropped.
    QTest::addRow("settings section after the articles stays")
        << QStringLiteral("#[05]  Obst\n[05]    Apfel  #pr EUR 1,00\n[Einstellungen]\nEingang=1\nKasse=25\n"
                          "#[07]  Brot\n")
        << "#[05]  Obst"
        << "[06]  Obst" << QString()
        << QStringLiteral("#[06]  Obst") +
               QStringLiteral("\n[06]    Apfel  #pr EUR 1,00\n[Einstellungen]\nEingang=1\nKasse=25\n#[07]  Brot\n");
    QTest::addRow("empty text") << obst << "#[05]  Obst"
                                << "   " << NichtsEingegeben << QString();
    // The 1 and 25 in this message are the two last arguments that aendern() passes to
    // gruppeAendern.
    QTest::addRow("no brackets") << obst << "#[05]  Obst"
                                 << "Obst"
                                 << QStringLiteral("Es fehlt die Platzierung der Gruppe! [1]=Eingang [25]=Kasse")
                                 << QString();
    // Brackets holding nothing but a blank count as a missing number, with the same message as no
    // brackets at all.
    QTest::addRow("empty brackets") << obst << "#[05]  Obst"
                                    << "[ ]  Obst"
                                    << QStringLiteral("Es fehlt die Platzierung der Gruppe! [1]=Eingang [25]=Kasse")
                                    << QString();
    // One bracket without its partner gets a message of its own, whichever of the two is missing.
    const QString klammern =
        QStringLiteral("Die Platzierung der Gruppe muß in rechteckigen Klammern stehen! Beispiel: [5]");
    QTest::addRow("only the opening bracket") << obst << "#[05]  Obst"
                                              << "[05  Obst" << klammern << QString();
    QTest::addRow("only the closing bracket") << obst << "#[05]  Obst"
                                              << "05]  Obst" << klammern << QString();
    // Eleven characters stand between the brackets, one more than the limit of ten that klammer()
    // checks.
    QTest::addRow("bracket too long") << obst << "#[05]  Obst"
                                      << "[12345678901]  Obst" << KlammerZuLang << QString();
}

void TstGruppe::aendern()
{
    QFETCH(QString, datei);
    QFETCH(QString, gruppe);
    QFETCH(QString, bearbeitet);
    QFETCH(QString, meldung);
    QFETCH(QString, danach);

    // The group is passed as its selector entry, not as its line, so finding the line again in the
    // file is part of what is checked.
    const Ergebnis r =
        gruppeAendern(zeilen(datei), eintrag(gruppe), bearbeitet, QStringLiteral("1"), QStringLiteral("25"));
    QCOMPARE(r.meldung, meldung);
    if (meldung.isEmpty()) {
        // gefunden is checked apart from the message, because a group missing from the file is
        // reported through this flag.
        QVERIFY(r.gefunden);
        QCOMPARE(r.zeilen.join(u'\n'), danach);
    } else {
        QVERIFY(r.zeilen.isEmpty());
    }
}

void TstGruppe::loeschen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("gruppe");
    QTest::addColumn<QString>("danach");

    // The input has an empty line after Apfel and a line with one blank inside the Milch group;
    // one line with a single blank is left. Quark goes as well, so a blank line does not end the
    // group. The spacer lines of the header stay.
    QTest::addRow("group and its articles go, empty lines elsewhere too")
        << Kopf + QStringLiteral("#[01]  Obst\n[01]    Apfel  #pr EUR 1,00\n\n#[05]  Milch\n[05 G3]    Butter  #pr "
                                 "EUR 1,19\n \n[05]    Quark  #pr EUR 0,79\n#[07]  Brot\n[07]    Laib  #pr EUR 2,00")
        << "#[05]  Milch"
        << Kopf + QStringLiteral("#[01]  Obst\n[01]    Apfel  #pr EUR 1,00\n \n#[07]  Brot\n[07]    Laib  #pr EUR "
                                 "2,00");
    // Both groups have number 05, so deleting by number alone would take Obstsalat and its article
    // too.
    QTest::addRow("Obstsalat stays when Obst goes")
        << QStringLiteral("#[05]  Obst\n[05]    Apfel\n#[05]  Obstsalat\n[05]    Schale") << "#[05]  Obst"
        << QStringLiteral("#[05]  Obstsalat\n[05]    Schale");
    QTest::addRow("group with picture marker") << QStringLiteral("#[05]  Milch #IMG=m.jpg\n[05]    Butter\n#[07]  Brot")
                                               << "#[05]  Milch #IMG=m.jpg" << QStringLiteral("#[07]  Brot");
    // The section directly follows the articles of the deleted group and must stay complete,
    // including its spacer line.
    QTest::addRow("settings section after the articles stays")
        << QStringLiteral("#[05]  Obst\n[05]    Apfel\n[Einstellungen]\n \nEingang=1\nKasse=25\n#[07]  Brot")
        << "#[05]  Obst" << QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n#[07]  Brot");
}

void TstGruppe::loeschen()
{
    QFETCH(QString, datei);
    QFETCH(QString, gruppe);
    QFETCH(QString, danach);

    // The third argument is the text of the confirmation field; here it is the entry's own text,
    // as if the user had left the field unchanged.
    const Ergebnis r = gruppeLoeschen(zeilen(datei), eintrag(gruppe), gruppenText(eintrag(gruppe)));
    QVERIFY(r.meldung.isEmpty());
    QVERIFY(r.gefunden);
    QCOMPARE(r.zeilen.join(u'\n'), danach);

    // An emptied confirmation field deletes nothing; a group that has gone is reported.
    QCOMPARE(gruppeLoeschen(zeilen(datei), eintrag(gruppe), QStringLiteral(" ")).meldung, NichtsEingegeben);
    // The group is looked for in the text from which it has already been deleted. The "x" is there
    // to get past the check for an empty field, so that the search itself gives the answer.
    const Ergebnis weg = gruppeLoeschen(zeilen(danach), eintrag(gruppe), QStringLiteral("x"));
    QVERIFY(!weg.gefunden);
    QVERIFY(weg.zeilen.isEmpty());
}

void TstGruppe::klammer_data()
{
    QTest::addColumn<QString>("text");
    // The shortened text, expected when the bracket holds more than ten characters.
    QTest::addColumn<QString>("gekuerzt"); // empty: the text fits

    QTest::addRow("10 characters fit") << "[0123456789]  Obst" << QString();
    QTest::addRow("11 characters lose the last") << "[01234567890]  Obst"
                                                 << "[0123456789]  Obst";
    // Pasting can exceed the limit by several characters at once: of the 13 between the brackets,
    // the last three go and the rest of the text stays.
    QTest::addRow("pasted long bracket") << "[0123456789ABC]  Obst"
                                         << "[0123456789]  Obst";
    // Ten digits and a tab make eleven characters and still fit. Selector entries have such a tab
    // before the closing bracket.
    QTest::addRow("tab before the bracket counts extra") << "[0123456789\t]  Obst" << QString();
    // Without a closing bracket there is no inner text to measure, so the text is left alone
    // however long it is.
    QTest::addRow("no closing bracket") << "[0123456789ABCDEF  Obst" << QString();
}

void TstGruppe::klammer()
{
    QFETCH(QString, text);
    QFETCH(QString, gekuerzt);
    const std::optional<QString> r = klammerGekuerzt(text);
    // No value means that nothing had to be cut, which differs from returning the same text again.
    QCOMPARE(r.has_value(), !gekuerzt.isEmpty());
    if (r)
        QCOMPARE(*r, gekuerzt);
}

QTEST_GUILESS_MAIN(TstGruppe)
#include "tst_gruppe.moc"
