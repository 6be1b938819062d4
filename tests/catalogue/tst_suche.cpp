/*
 * Checks the text search over the article index and the way back from a found entry to its rows in
 * the group list and the article list. Each test reads its cases from the _data function of the
 * same name, where a row holds the input and the expected index. The index entries are written out
 * by hand, while the group and article rows are built from file lines by the program's own
 * formatting functions. A hit is followed in three steps: sprungziel splits the entry,
 * gruppeZumZiel finds the group row, and artikelZumNamen finds the article row.
 */
#include "catalogue/suche.h"
#include "catalogue/textformen.h"

#include <QTest>

using namespace Katalog;

namespace {

// Index entries as the search window lists them, sorted by article name.
const QStringList Index = {
    QStringLiteral("Apfelsaft\t[03]  Getränke"),
    QStringLiteral("Äpfel\t[01]  Obst und Gemüse"),
    QStringLiteral("Bananen\t[01]  Obst und Gemüse"),
    QStringLiteral("Milch\t[05]  Milchprodukte                    #IMG=milch.jpg"),
    QStringLiteral("Milchreis\t[05]  Milchprodukte                    #IMG=milch.jpg"),
    QStringLiteral("Quark\t[05]  Milchprodukte                    #IMG=milch.jpg"),
};

// Runs file lines through gruppenEintrag, so that gruppeZumZiel is tested against real list text,
// with the TAB that stands before the closing bracket. One entry per line in the same order keeps
// the row numbers in the tables valid.
QStringList gruppen(const QStringList &zeilen)
{
    QStringList aus;
    for (const QString &z : zeilen)
        aus << gruppenEintrag(z);
    return aus;
}

// The same for article lines: artikelEintrag widens the gap before the price marker, and
// artikelZumNamen has to cope with that gap.
QStringList artikel(const QStringList &zeilen)
{
    QStringList aus;
    for (const QString &z : zeilen)
        aus << artikelEintrag(z);
    return aus;
}

} // namespace

// Qt Test calls the _data slot first and then the test slot once per row. Column names and types
// are matched at run time, so a renamed column must be renamed in its QFETCH as well.
class TestSuche final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kleinAZ_data();
    void kleinAZ();
    void suche_data();
    void suche();
    void tippenUndWeitersuchen_data();
    void tippenUndWeitersuchen();
    void sprungziel_data();
    void sprungziel();
    void gruppeZumZiel_data();
    void gruppeZumZiel();
    void artikelZumNamen_data();
    void artikelZumNamen();
};

void TestSuche::kleinAZ_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("klein");
    QTest::addRow("A to Z") << QStringLiteral("AbcXYZ 09") << QStringLiteral("abcxyz 09");
    QTest::addRow("umlauts and sharp s stay") << QStringLiteral("ÄÖÜäöüß") << QStringLiteral("ÄÖÜäöüß");
    // Just the 26 plain letters are folded: "ÉCLAIR" keeps its É and becomes "Éclair".
    QTest::addRow("accented capitals stay") << QStringLiteral("ÉCLAIR") << QStringLiteral("Éclair");
    // These four are the direct neighbours of A, Z, a and z in the character table. A range check
    // that is off by one would change one of them.
    QTest::addRow("brackets next to the letters") << QStringLiteral("@[`{") << QStringLiteral("@[`{");
}

void TestSuche::kleinAZ()
{
    QFETCH(QString, text);
    QFETCH(QString, klein);
    // The namespace has to be written out, because inside the class the plain name means the test
    // slot, which takes no arguments.
    QCOMPARE(Katalog::kleinAZ(text), klein);
}

// A hit at index i returns i and the next start i + 1. A miss returns -1 and the next start 0,
// except for the empty list.
void TestSuche::suche_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gruppe");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("treffer");
    QTest::addColumn<int>("neuePosition");

    // Entries 0 to 2 do not contain "milch" in their names, so the search stops at 3 and the next
    // one begins at 4.
    QTest::addRow("first match from the top") << Index << QStringLiteral("milch") << false << 0 << 3 << 4;
    QTest::addRow("repeat finds the next match") << Index << QStringLiteral("milch") << false << 4 << 4 << 5;
    // From 5 on there is just "Quark" to look at. Its group contains "Milch", but the article
    // search does not read the group.
    QTest::addRow("after the last match: not found, back to the top")
        << Index << QStringLiteral("milch") << false << 5 << -1 << 0;
    // The returned 6 equals the length of the list. It is a legal position to pass back in, as the
    // next row shows: 6 is then treated like 0.
    QTest::addRow("last entry matches: next starts past the end")
        << Index << QStringLiteral("quark") << false << 0 << 5 << 6;
    QTest::addRow("position past the end starts at the top")
        << Index << QStringLiteral("apfel") << false << 6 << 0 << 1;
    QTest::addRow("negative position starts at the top") << Index << QStringLiteral("apfel") << false << -3 << 0 << 1;
    QTest::addRow("capitals A to Z match") << Index << QStringLiteral("BANANEN") << false << 0 << 2 << 3;
    // Folding leaves both "ä" and "Ä" alone, so they stay different characters and entry 1 is not
    // found.
    QTest::addRow("lower-case umlaut misses upper-case umlaut")
        << Index << QStringLiteral("äpfel") << false << 0 << -1 << 0;
    QTest::addRow("upper-case umlaut finds itself") << Index << QStringLiteral("Äpf") << false << 0 << 1 << 2;
    // An empty text is contained in every string, so without a rule of its own this search would
    // report entry 2.
    QTest::addRow("empty text matches nothing") << Index << QString() << false << 2 << -1 << 0;
    QTest::addRow("article search ignores the group") << Index << QStringLiteral("obst") << false << 0 << -1 << 0;
    QTest::addRow("group search ignores the name") << Index << QStringLiteral("bananen") << true << 0 << -1 << 0;
    // The answer is 1 and not 0 because the list is ordered by article, and "Apfelsaft" at 0
    // belongs to another group.
    QTest::addRow("group search in article-name order") << Index << QStringLiteral("OBST") << true << 0 << 1 << 2;
    QTest::addRow("group search goes on with the next article")
        << Index << QStringLiteral("obst") << true << 2 << 2 << 3;
    // The one entry of this group is at 0, before the start at 1. The run ends without a hit and
    // returns 0, so that the next run can find it.
    QTest::addRow("search does not wrap within one run") << Index << QStringLiteral("getränke") << true << 1 << -1 << 0;
    QTest::addRow("entry without TAB: whole entry is the name")
        << QStringList{QStringLiteral(" Bananen  ")} << QStringLiteral("nan") << false << 0 << 0 << 1;
    QTest::addRow("entry without TAB has no group")
        << QStringList{QStringLiteral(" Bananen  ")} << QStringLiteral("nan") << true << 0 << -1 << 0;
    // With no entries the position comes back as it was given, 3, and is not reset to 0 as after
    // other misses.
    QTest::addRow("empty list keeps the position") << QStringList() << QStringLiteral("x") << false << 3 << -1 << 3;
}

void TestSuche::suche()
{
    QFETCH(QStringList, eintraege);
    QFETCH(QString, text);
    QFETCH(bool, gruppe);
    QFETCH(int, position);
    QFETCH(int, treffer);
    QFETCH(int, neuePosition);

    const Suchergebnis e = Katalog::suche(eintraege, text, position, gruppe ? Suchteil::Gruppe : Suchteil::Artikel);
    QCOMPARE(e.treffer, treffer);
    QCOMPARE(e.position, neuePosition);
}

// Typing searches from the entry found last, the button from the one after it; the
// article search and the group search keep their own places.
void TestSuche::tippenUndWeitersuchen_data()
{
    // The prefix is two characters long; the test cuts it off before searching.
    QTest::addColumn<QStringList>("schritte"); // "t:text" typed, "w:text" searched on
    QTest::addColumn<QList<int>>("treffer");

    // "m" first occurs in the name "Milch" at 3. Each longer text still fits that entry, so the
    // place does not move while the user types.
    QTest::addRow("typing a name keeps the entry that still fits")
        << QStringList{"t:m", "t:mi", "t:mil", "t:milc", "t:milch"} << QList<int>{3, 3, 3, 3, 3};
    // After 3 and 4 the next run finds nothing and reports -1. That miss sets the place back to
    // the top, so one more step gives 3 again.
    QTest::addRow("searching on steps to the next and wraps")
        << QStringList{"t:milch", "w:milch", "w:milch", "w:milch"} << QList<int>{3, 4, -1, 3};
    QTest::addRow("typing after a miss starts at the top") << QStringList{"t:q", "t:qx", "t:q"} << QList<int>{5, -1, 5};
    // "Milch" at 3 does not contain "milchr", so the search goes on from there and reaches
    // "Milchreis" at 4.
    QTest::addRow("a longer text moves on when the found entry no longer fits")
        << QStringList{"t:milch", "t:milchr"} << QList<int>{3, 4};
}

void TestSuche::tippenUndWeitersuchen()
{
    QFETCH(QStringList, schritte);
    QFETCH(QList<int>, treffer);

    // One object for the whole row: it carries the place found from step to step, which is what
    // these cases check.
    Suchlauf lauf;
    QList<int> gefunden;
    for (const QString &schritt : schritte) {
        const QString text = schritt.mid(2);
        // Whatever does not start with "t" counts as searching on.
        const Suchergebnis e = schritt.startsWith(u't') ? lauf.nachAenderung(Index, text, Suchteil::Artikel)
                                                        : lauf.weiter(Index, text, Suchteil::Artikel);
        gefunden << e.treffer;
    }
    QCOMPARE(gefunden, treffer);
}

// The key starts at the closing bracket, without the number. A group row has a TAB before that
// bracket, as in "[01\t]  Obst", so the text from "]" on is the longest part that index entry and
// group row share.
void TestSuche::sprungziel_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("ueberschrift");

    QTest::addRow("plain group") << QStringLiteral("Bananen \t[01]  Obst und Gemüse") << QStringLiteral("Bananen")
                                 << QStringLiteral("]  Obst und Gemüse") << QStringLiteral("[01]  Obst und Gemüse");
    // Key and heading both lose the picture marker and the 20 blanks before it.
    QTest::addRow("key ends before the picture marker")
        << Index[3] << QStringLiteral("Milch") << QStringLiteral("]  Milchprodukte")
        << QStringLiteral("[05]  Milchprodukte");
    QTest::addRow("heading without bracket") << QStringLiteral("Brot\tSonstiges") << QStringLiteral("Brot")
                                             << QStringLiteral("Sonstiges") << QStringLiteral("Sonstiges");
    // Without a TAB there is no name and no heading; the whole entry, blanks included, becomes the
    // key.
    QTest::addRow("entry without TAB") << QStringLiteral(" Brot  ") << QString() << QStringLiteral(" Brot  ")
                                       << QString();
}

void TestSuche::sprungziel()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, name);
    QFETCH(QString, schluessel);
    QFETCH(QString, ueberschrift);

    const Sprungziel z = Katalog::sprungziel(eintrag);
    QCOMPARE(z.name, name);
    QCOMPARE(z.schluessel, schluessel);
    QCOMPARE(z.ueberschrift, ueberschrift);
}

// An equal heading decides first. Failing that, the last group that contains the key is taken, and
// -1 means that none does.
void TestSuche::gruppeZumZiel_data()
{
    QTest::addColumn<QStringList>("gruppenEintraege");
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<int>("gruppe");

    // The key "]  Milch" is contained in both groups, so this pair tells a comparison of headings
    // from a mere search for the key.
    const QStringList milch = gruppen({QStringLiteral("#[05]  Milch"), QStringLiteral("#[06]  Milch frisch")});
    QTest::addRow("own group although a later one contains its name")
        << milch << QStringLiteral("Butter\t[05]  Milch") << 0;
    QTest::addRow("group with the longer name") << milch << QStringLiteral("Sahne\t[06]  Milch frisch") << 1;
    // No group is headed "[09]  Milch", so the key alone decides; it fits rows 0 and 1, and the
    // last one wins.
    QTest::addRow("no equal heading: last group containing the key")
        << milch << QStringLiteral("Butter\t[09]  Milch") << 1;
    QTest::addRow("group with a picture marker")
        << gruppen({QStringLiteral("#[01]  Obst"),
                    QStringLiteral("#[05]  Milchprodukte                    #IMG=milch.jpg")})
        << Index[3] << 1;
    QTest::addRow("group rewritten with blanks after its name")
        << gruppen({QStringLiteral("#[01]  Obst                    "), QStringLiteral("#[02]  Brot")})
        << QStringLiteral("Apfel\t[01]  Obst") << 0;
    QTest::addRow("no group fits") << milch << QStringLiteral("Brot\t[07]  Backwaren") << -1;
    QTest::addRow("entry without TAB fits no group") << milch << QStringLiteral(" Brot  ") << -1;
    QTest::addRow("no groups at all") << QStringList() << QStringLiteral("Butter\t[05]  Milch") << -1;
}

void TestSuche::gruppeZumZiel()
{
    QFETCH(QStringList, gruppenEintraege);
    QFETCH(QString, eintrag);
    QFETCH(int, gruppe);
    // The target comes from sprungziel and not from the table, so a row fails as well when the two
    // functions stop fitting together.
    QCOMPARE(Katalog::gruppeZumZiel(gruppenEintraege, Katalog::sprungziel(eintrag)), gruppe);
}

// The numbers are rows of the list built in the test: 0 Milch, 1 Milchreis, 2 Reis, 3 Quark.
void TestSuche::artikelZumNamen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("zeile");

    QTest::addRow("equal name wins over a longer one after it") << QStringLiteral("Milch") << 0;
    QTest::addRow("the longer name itself") << QStringLiteral("Milchreis") << 1;
    QTest::addRow("last article of the group") << QStringLiteral("Quark") << 3;
    // "ilch" equals no name but is contained in rows 0 and 1; the later one is taken.
    QTest::addRow("no equal name: last entry containing it") << QStringLiteral("ilch") << 1;
    QTest::addRow("equal name wins over a longer one before it") << QStringLiteral("Reis") << 2;
    // With its small r the text occurs just inside "Milchreis", row 1. A comparison that ignored
    // case would give "Reis", row 2.
    QTest::addRow("names compare with their case") << QStringLiteral("reis") << 1;
    QTest::addRow("name of another group") << QStringLiteral("Brot") << -1;
    // The empty text is contained in each name, yet it must not select an article.
    QTest::addRow("empty name") << QString() << -1;
}

void TestSuche::artikelZumNamen()
{
    QFETCH(QString, name);
    QFETCH(int, zeile);
    // "[05 G3]" in the second line shows that the name is looked for behind the bracket, whatever
    // the bracket holds.
    const QStringList eintraege = artikel({
        QStringLiteral("[05]    Milch  #pr EUR         0,99 #Datum:01.01.2020"),
        QStringLiteral("[05 G3]    Milchreis  #pr EUR         1,49 #Datum:01.01.2020"),
        QStringLiteral("[05]    Reis  #pr EUR         1,09 #Datum:01.01.2020"),
        QStringLiteral("[05]    Quark  #pr EUR         0,79 #Datum:01.01.2020"),
    });
    QCOMPARE(Katalog::artikelZumNamen(eintraege, name), zeile);
}

// Runs without a window system. The include after it brings in the generated code for the Q_OBJECT
// class, which is needed here because the class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSuche)
#include "tst_suche.moc"
