/*
 * Fixes the text order that sorting and the search lists rely on, and holds several ways of
 * computing it against each other. vergleiche orders decoded text, and the hand-written pairs
 * anchor it. Random texts then tie vergleicheCp1252 on raw bytes to vergleiche, the keys of
 * sortierSchluesselCp1252 to vergleicheCp1252, and the fixed-width pieces of
 * sortierSchluesselStueck to the whole key. SortierteTextliste is tested on top of that order,
 * with and without duplicates.
 */
#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"

#include <QRandomGenerator>

#include <QTest>

#include <algorithm>
#include <cstring>

using namespace Katalog;

class TestKollation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paare_data();
    void paare();
    void sortiertEineListe();
    void ordnungIstKonsistent();
    void listeOhneDuplikate();
    void listeMitDuplikaten();
    void vieleAufEinmalWieEinzeln();
    void bytesWieText();
    void schluesselWieVergleich();
    void schluesselStuecke();
};

void TestKollation::paare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Expected result of vergleiche(a, b). It is compared for equality, so the function has to
    // return exactly -1, 0 or 1 and not just a number of the right sign.
    QTest::addColumn<int>("ergebnis");

    QTest::addRow("blank before hash") << QStringLiteral(" ") << QStringLiteral("#") << -1;
    // This puts a group's heading line in front of the article lines that begin with "[".
    QTest::addRow("hash before open bracket") << QStringLiteral("#[01]  Obst") << QStringLiteral("[01]    Apfel") << -1;
    QTest::addRow("open before close bracket") << QStringLiteral("[") << QStringLiteral("]") << -1;
    QTest::addRow("close bracket before other marks") << QStringLiteral("]") << QStringLiteral("!") << -1;
    QTest::addRow("marks before digits") << QStringLiteral("%") << QStringLiteral("0") << -1;
    QTest::addRow("digits before letters") << QStringLiteral("9") << QStringLiteral("a") << -1;
    QTest::addRow("tab before blank") << QStringLiteral("01\t]") << QStringLiteral("01 ]") << -1;
    // Decided at the fourth character, blank against "]", before the names are reached; otherwise
    // "Apfel" would come first.
    QTest::addRow("shelf text before bare number")
        << QStringLiteral("[01 G2 re]  Bananen") << QStringLiteral("[01]  Apfel") << -1;
    // Shelf numbers are compared as text, not by value. "[100]" and "[10]" differ at the fourth
    // character, "0" against "]", and marks come before digits. In the next row the third
    // character decides, "0" against "1", so 100 comes before 11.
    QTest::addRow("[100 after [10") << QStringLiteral("[100]") << QStringLiteral("[10]") << 1;
    QTest::addRow("[100 before [11") << QStringLiteral("[100]") << QStringLiteral("[11]") << -1;
    QTest::addRow("case is ignored") << QStringLiteral("Zucker") << QStringLiteral("zUCKER") << 0;
    QTest::addRow("umlaut case is ignored") << QStringLiteral("ÄPFEL") << QStringLiteral("äpfel") << 0;
    QTest::addRow("umlaut sorts with its base letter") << QStringLiteral("äpfel") << QStringLiteral("Birnen") << -1;
    // Base letters are compared over the whole text first: with the accent set aside, "a" against
    // "z" at the end decides. In the next row nothing else differs, so the accent does.
    QTest::addRow("accent only breaks ties") << QStringLiteral("äpfel a") << QStringLiteral("apfel z") << -1;
    QTest::addRow("plain before accented") << QStringLiteral("apfel") << QStringLiteral("äpfel") << -1;
    QTest::addRow("e before é") << QStringLiteral("Cafe") << QStringLiteral("Café") << -1;
    QTest::addRow("é before f") << QStringLiteral("Café") << QStringLiteral("Caff") << -1;
    // "ß" weighs as two letters "s", which makes both texts equal in their base letters; the tie
    // then goes to the plain spelling. The two rows after this one show the same weight against
    // "t" and "r".
    QTest::addRow("sharp s as ss") << QStringLiteral("Masse") << QStringLiteral("Maße") << -1;
    QTest::addRow("sharp s before st") << QStringLiteral("Maß") << QStringLiteral("Mast") << -1;
    QTest::addRow("sharp s after sr") << QStringLiteral("Maß") << QStringLiteral("Masr") << 1;
    QTest::addRow("prefix first") << QStringLiteral("Milch") << QStringLiteral("Milchreis") << -1;
    QTest::addRow("empty first") << QString() << QStringLiteral(" ") << -1;
    QTest::addRow("empty equals empty") << QString() << QString() << 0;
    QTest::addRow("o umlaut with o") << QStringLiteral("Öl") << QStringLiteral("Orange") << -1;
    QTest::addRow("u umlaut with u") << QStringLiteral("Überraschung") << QStringLiteral("Ungarn") << -1;
    // A string of one NUL character has length 1 and is not the empty string, so this row differs
    // from "empty first".
    QTest::addRow("nul before blank") << QString(QChar(0)) << QStringLiteral(" ") << -1;
    QTest::addRow("latin before greek") << QStringLiteral("z") << QStringLiteral("α") << -1;
}

void TestKollation::paare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, ergebnis);
    QCOMPARE(vergleiche(a, b), ergebnis);
    // Each row is also checked in reverse, so the table needs no mirrored rows. A 0 has to stay 0.
    QCOMPARE(vergleiche(b, a), -ergebnis);
}

void TestKollation::sortiertEineListe()
{
    QStringList liste{
        QStringLiteral("[01]    Zucker"),
        QStringLiteral("[01]    Birnen"),
        QStringLiteral("#[01]  Obst"),
        QStringLiteral("[01]    äpfel"),
        QStringLiteral(""),
        QStringLiteral("[01 G2]    Kiwi"),
        QStringLiteral("[01]    Apfelmus"),
        QStringLiteral(" "),
    };
    std::stable_sort(liste.begin(), liste.end(), KollationKleiner{});
    // "[01 G2]" precedes "[01]" because a blank sorts before "]". "äpfel" comes before "Apfelmus"
    // as its prefix once case and accent are set aside.
    const QStringList erwartet{
        QStringLiteral(""),
        QStringLiteral(" "),
        QStringLiteral("#[01]  Obst"),
        QStringLiteral("[01 G2]    Kiwi"),
        QStringLiteral("[01]    äpfel"),
        QStringLiteral("[01]    Apfelmus"),
        QStringLiteral("[01]    Birnen"),
        QStringLiteral("[01]    Zucker"),
    };
    QCOMPARE(liste, erwartet);
}

// Sorting relies on a strict weak order: check antisymmetry and transitivity over a set of
// awkward texts, including every Windows-1252 letter.
void TestKollation::ordnungIstKonsistent()
{
    QStringList texte{QString(),
                      QStringLiteral("ss"),
                      QStringLiteral("ß"),
                      QStringLiteral("SS"),
                      QStringLiteral("sß"),
                      QStringLiteral("st"),
                      QStringLiteral("ae"),
                      QStringLiteral("æ"),
                      QStringLiteral("Æb"),
                      QStringLiteral("a"),
                      QStringLiteral("á"),
                      QStringLiteral("à"),
                      QStringLiteral("\t"),
                      QStringLiteral(" "),
                      QStringLiteral("#"),
                      QStringLiteral("["),
                      QStringLiteral("]"),
                      QStringLiteral("1"),
                      QStringLiteral("€"),
                      QStringLiteral("œ")};
    // The added "x" gives each character a successor, so one that weighs as two letters also
    // shifts what follows it. With the 20 texts above this makes 84 texts and 592,704 triples.
    for (int c = 0xC0; c <= 0xFF; ++c)
        texte << QString(QChar(c)) + QStringLiteral("x");
    for (const QString &a : texte) {
        QCOMPARE(vergleiche(a, a), 0);
        for (const QString &b : texte) {
            QCOMPARE(vergleiche(a, b), -vergleiche(b, a));
            for (const QString &c : texte) {
                // Using <= includes texts that compare equal. As all orders of a triple are
                // visited, this also shows that being equal is transitive, which a strict weak
                // order requires.
                if (vergleiche(a, b) <= 0 && vergleiche(b, c) <= 0)
                    QVERIFY2(vergleiche(a, c) <= 0, qPrintable(a + u'|' + b + u'|' + c));
            }
        }
    }
}

void TestKollation::listeOhneDuplikate()
{
    // With true, a text that compares equal to an entry is refused and -1 returned; otherwise the
    // result is the index at which it was inserted. "apfel" after "äpfel" is no duplicate, since
    // the accent makes them differ, and it goes in front at 0.
    SortierteTextliste liste(true);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("Zucker")), 0);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("Birnen")), 0);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("ZUCKER")), -1);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("äpfel")), 0);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("apfel")), 0);
    QCOMPARE(liste.eintraege(), (QStringList{QStringLiteral("apfel"), QStringLiteral("äpfel"), QStringLiteral("Birnen"),
                                             QStringLiteral("Zucker")}));
    // The lookup follows the collation too, so "zucker" finds "Zucker".
    QCOMPARE(liste.indexVon(u"zucker"), 3);
    QCOMPARE(liste.indexVon(u"Kiwi"), -1);
    liste.leeren();
    QCOMPARE(liste.anzahl(), 0);
}

void TestKollation::listeMitDuplikaten()
{
    SortierteTextliste liste(false);
    liste.hinzufuegen(QStringLiteral("milch"));
    liste.hinzufuegen(QStringLiteral("Butter"));
    // With duplicates allowed, a new text goes behind those it equals: after "Butter" and "milch"
    // the next two land at 2 and 3, so equal entries keep the order in which they were added.
    QCOMPARE(liste.hinzufuegen(QStringLiteral("MILCH")), 2);
    QCOMPARE(liste.hinzufuegen(QStringLiteral("Milch")), 3);
    QCOMPARE(liste.eintraege(), (QStringList{QStringLiteral("Butter"), QStringLiteral("milch"), QStringLiteral("MILCH"),
                                             QStringLiteral("Milch")}));
}

void TestKollation::vieleAufEinmalWieEinzeln()
{
    const QStringList texte{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("ä"),
                            QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("Ä"), QStringLiteral("a")};
    for (bool ohneDuplikate : {true, false}) {
        SortierteTextliste einzeln(ohneDuplikate);
        SortierteTextliste zusammen(ohneDuplikate);
        // Both lists start with an entry, so the bulk call has to merge into existing content.
        // Without duplicates the earlier "B" must win over the "b" in the texts, leaving A, ä, B,
        // c; with them the list is A, a, a, ä, Ä, B, b, B, c.
        einzeln.hinzufuegen(QStringLiteral("B"));
        zusammen.hinzufuegen(QStringLiteral("B"));
        for (const QString &t : texte)
            einzeln.hinzufuegen(t);
        zusammen.hinzufuegenAlle(texte);
        QCOMPARE(zusammen.eintraege(), einzeln.eintraege());
    }
}

// Files are sorted on their bytes: every pair of byte strings must compare as their text.
void TestKollation::bytesWieText()
{
    // Bytes that matter: letters of both cases and with accents, sharp s, ligatures, the
    // characters of 0x80-0x9F (euro, quotes, unassigned ones), blank, NUL and TAB, markers.
    const QByteArray alphabet("aAbBsSzZ09 #[]\t\0.,-\x80\x81\x8a\x8c\x9a\x9c\x9f\xa0\xc4\xe4\xc6\xe6\xd6\xf6\xdf"
                              "\xe9\xc9\xf8\xff\xb2\xbd",
                              40);
    // The fixed seed draws the same texts in each run, so a failure can be repeated. The alphabet
    // is built with an explicit length because it contains a NUL, which would otherwise end it
    // early.
    QRandomGenerator zufall(4711);
    auto text = [&] {
        QByteArray t;
        const int laenge = int(zufall.bounded(7));
        for (int i = 0; i < laenge; ++i)
            t.append(alphabet[int(zufall.bounded(alphabet.size()))]);
        return t;
    };
    for (int i = 0; i < 200000; ++i) {
        const QByteArray a = text();
        // Two independent random texts mostly differ at once. In a third of the cases b therefore
        // begins with all of a, which tests the prefix rule and late differences.
        QByteArray b = zufall.bounded(3) == 0 ? a + text() : text();
        // In a quarter of the cases the first byte of b is replaced by a random beginning of a.
        // The + 1 lets that beginning be the whole of a.
        if (zufall.bounded(4) == 0 && !b.isEmpty())
            b = a.left(int(zufall.bounded(a.size() + 1))) + b.mid(1);
        const int ausText = vergleiche(decodeCp1252(a), decodeCp1252(b));
        const int ausBytes = vergleicheCp1252(a, b);
        if (ausText != ausBytes)
            QFAIL(qPrintable(QStringLiteral("%1 / %2: %3 != %4")
                                 .arg(QString::fromLatin1(a.toHex()), QString::fromLatin1(b.toHex()))
                                 .arg(ausText)
                                 .arg(ausBytes)));
    }
}

// Sort keys must order texts as the comparison does, and be equal exactly when it says 0.
void TestKollation::schluesselWieVergleich()
{
    // Mostly the characters that matter (cases, accents, expansions, markers, blanks, TAB),
    // now and then any byte at all.
    const QByteArray alphabet("aAbBeEoOsSzZ09 #[]\t\0.,-\x80\x81\x8a\x8c\x9a\x9c\x9f\xa0\xc4\xe4\xc6\xe6\xd6\xf6\xdf"
                              "\xe9\xc9\xf8\xff\xb2\xbd",
                              44);
    QRandomGenerator zufall(815);
    auto text = [&] {
        QByteArray t;
        const int laenge = int(zufall.bounded(9));
        for (int i = 0; i < laenge; ++i)
            t.append(zufall.bounded(8) == 0 ? char(zufall.bounded(256))
                                            : alphabet[int(zufall.bounded(alphabet.size()))]);
        return t;
    };
    // memcmp promises only the sign of its result, so both sides are reduced to -1, 0 or 1 before
    // they are compared.
    const auto vorzeichen = [](int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; };
    for (int i = 0; i < 200000; ++i) {
        const QByteArray a = text();
        QByteArray b = zufall.bounded(3) == 0 ? a + text() : text();
        if (zufall.bounded(3) == 0 && !b.isEmpty())
            b = a.left(int(zufall.bounded(a.size() + 1))) + b.mid(1);
        const QByteArray ka = sortierSchluesselCp1252(a);
        const QByteArray kb = sortierSchluesselCp1252(b);
        const int n = int(std::min(ka.size(), kb.size()));
        int ausSchluessel = std::memcmp(ka.constData(), kb.constData(), size_t(n));
        // If the common part is equal, the shorter key comes first. This is the rule that anything
        // sorting by these keys has to apply.
        if (ausSchluessel == 0)
            ausSchluessel = ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0;
        const int ausVergleich = vergleicheCp1252(a, b);
        if (vorzeichen(ausSchluessel) != vorzeichen(ausVergleich))
            QFAIL(qPrintable(QStringLiteral("%1 / %2: key %3, comparison %4")
                                 .arg(QString::fromLatin1(a.toHex()), QString::fromLatin1(b.toHex()))
                                 .arg(ausSchluessel)
                                 .arg(ausVergleich)));
    }
}

// A piece of the key is the key's bytes from its offset on, padded with 0, also where a
// letter that weighs as two ("ß", "æ") falls across the piece's border.
void TestKollation::schluesselStuecke()
{
    const QByteArray alphabet("aAs \xdf\xe6\xc6\x8c\xe4\xe9#[\t09", 15);
    QRandomGenerator zufall(4711);
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        const int laenge = int(zufall.bounded(100));
        // Half of the texts draw from eight plain characters, the other half from the alphabet
        // with accents and double weights, so both kinds of text are cut into pieces.
        const bool einfach = zufall.bounded(2) == 0; // letters without accents or a second weight
        for (int k = 0; k < laenge; ++k)
            text.append(einfach ? "aAs #[09"[zufall.bounded(8)] : alphabet[int(zufall.bounded(alphabet.size()))]);
        const QByteArray schluessel = sortierSchluesselCp1252(text);
        // Five offsets, each a multiple of the piece width. For short texts the later ones lie
        // beyond the key's end, where the expected piece is nothing but padding.
        for (qsizetype ab = 0; ab <= 4 * SchluesselStueck::breite; ab += SchluesselStueck::breite) {
            const SchluesselStueck stueck = sortierSchluesselStueck(text, ab);
            QByteArray erwartet = schluessel.mid(ab, SchluesselStueck::breite);
            erwartet.append(SchluesselStueck::breite - erwartet.size(), '\0');
            QByteArray bekommen;
            for (const quint64 teil : stueck.teile) {
                // The first key byte sits in the highest byte of each number: the shift runs from
                // 56 down to 0. Comparing the numbers as unsigned values therefore gives the same
                // order as comparing the bytes.
                for (int b = 7; b >= 0; --b)
                    bekommen.append(char(teil >> (8 * b)));
            }
            // weiter has to be true only if key bytes remain after this piece; a key that ends
            // exactly at the border gives false.
            if (bekommen != erwartet || stueck.weiter != (schluessel.size() > ab + SchluesselStueck::breite))
                QFAIL(
                    qPrintable(QStringLiteral("%1 from %2: %3, expected %4")
                                   .arg(QString::fromLatin1(text.toHex()))
                                   .arg(ab)
                                   .arg(QString::fromLatin1(bekommen.toHex()), QString::fromLatin1(erwartet.toHex()))));
        }
    }
}

QTEST_GUILESS_MAIN(TestKollation)
#include "tst_kollation.moc"
