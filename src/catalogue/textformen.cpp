/*
 * Turns lines of the database into the texts shown in lists, and turns such texts back into search
 * keys, file name stems and price fields. Input is mostly cut to 255 characters first and cut
 * again after anything is inserted, so padding can push the end of a long line out.
 * gruppenSchluessel has to undo exactly what gruppenEintrag inserts, so the two change together.
 * Only IndexLeser keeps state: it must get the lines in file order, and a fresh object is needed
 * for each file.
 */
#include "catalogue/textformen.h"

#include "catalogue/textdatei.h"

namespace Katalog {

namespace {

// Positions below are 0-based; the comments name the 1-based positions of the rules.

QStringView geschnitten(QStringView text)
{
    // The result is a view into the caller's text and is valid only as long as that text.
    return text.size() > MaxTextLaenge ? text.left(MaxTextLaenge) : text;
}

// Inserts and cuts at 255, as every text of the lists is at most that long.
void einfuegen(QString &text, qsizetype stelle, QStringView was)
{
    text.insert(stelle, was);
    if (text.size() > MaxTextLaenge)
        text.truncate(MaxTextLaenge);
}

// Markers such as "EUR" and "#DATUM:" in any letter case: an ASCII comparison, so that the
// result never depends on the machine's locale.
qsizetype findeOhneGrossKlein(QStringView text, QLatin1StringView marke)
{
    const qsizetype n = marke.size();
    // A text shorter than the marker never enters the loop and gives -1. Only a to z are folded;
    // other letters must match exactly.
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        qsizetype k = 0;
        for (; k < n; ++k) {
            char16_t c = text[i + k].unicode();
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
            char16_t m = char16_t(marke[k].unicode());
            if (m >= u'a' && m <= u'z')
                m = char16_t(m - u'a' + u'A');
            if (c != m)
                break;
        }
        if (k == n)
            return i;
    }
    return -1;
}

QString blanks(qsizetype anzahl)
{
    return QString(anzahl, QLatin1Char(' '));
}

} // namespace

QStringView ohneRaender(QStringView text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    // Everything up to U+0020 goes, tabs included, but a no-break space (U+00A0) stays. A text of
    // nothing but blanks ends with both positions equal and gives an empty view.
    while (anfang < ende && text[anfang].unicode() <= u' ')
        ++anfang;
    while (ende > anfang && text[ende - 1].unicode() <= u' ')
        --ende;
    return text.mid(anfang, ende - anfang);
}

QString kommaErgaenzt(QString preis)
{
    // "5" becomes "5,00", "5," becomes "5,00" and "5,9" becomes "5,90"; two or more decimals stay
    // as they are. An empty price would become ",00", so callers rule that out beforehand.
    const qsizetype komma = preis.indexOf(u',');
    if (komma < 0)
        preis += QLatin1StringView(",00");
    else if (komma == preis.size() - 1)
        preis += QLatin1StringView("00");
    else if (komma == preis.size() - 2)
        preis += QLatin1Char('0');
    return preis;
}

QString gruppenEintrag(QStringView zeile)
{
    QString text = geschnitten(zeile).mid(1).toString();
    const qsizetype bild = text.indexOf(QLatin1StringView("#IMG="));
    if (bild >= 0) {
        // Before the character that precedes the marker (normally its blank); a marker at
        // the very start has no such character and gets the blanks in front.
        einfuegen(text, qMax<qsizetype>(0, bild - 1), blanks(123));
    }
    // Searched after the padding went in, so the position also holds for a bracket behind the
    // marker. "[05]" becomes "[05\t]", the pair gruppenSchluessel looks for.
    const qsizetype klammer = text.indexOf(u']');
    if (klammer >= 0)
        einfuegen(text, klammer, u"\t");
    return text;
}

QString gruppenSchluessel(QStringView eintrag)
{
    // The "#" that gruppenEintrag dropped comes back in front, which makes a full entry 256 long
    // and costs it its last character.
    QString text = QLatin1Char('#') + geschnitten(eintrag).toString();
    if (text.size() > MaxTextLaenge)
        text.truncate(MaxTextLaenge);
    const qsizetype bild = text.indexOf(QLatin1StringView("#IMG="));
    if (bild >= 0) {
        text = ohneRaender(QStringView(text).left(bild)).toString();
    } else if (text.size() == MaxTextLaenge) {
        // The 255 cut of a long entry can take the marker or part of it and leave the
        // inserted blanks at the end: such a key would never find its line again. Without
        // the blanks and the remains of the marker it still finds it.
        QStringView rest(text);
        for (const QLatin1StringView teil :
             {QLatin1StringView("#IMG"), QLatin1StringView("#IM"), QLatin1StringView("#I"), QLatin1StringView("#")}) {
            // The four endings differ in their last character, so at most one can match. An entry
            // cut to "... #IM" loses these three characters here and its blanks below.
            if (rest.endsWith(teil)) {
                rest.chop(teil.size());
                break;
            }
        }
        text = ohneRaender(rest).toString();
    }
    // Must come after the length test above: taking the tab out first would leave 254 characters,
    // and a cut entry would no longer be recognised.
    const qsizetype tab = text.indexOf(QLatin1StringView("\t]"));
    if (tab >= 0)
        text.remove(tab, 1);
    return text;
}

QString artikelEintrag(QStringView zeile)
{
    QString text = geschnitten(zeile).toString();
    // A line of 120 characters grows to 267 and loses its last 12, so the price has to be read
    // from the line itself, not from this entry.
    const qsizetype preis = text.indexOf(QLatin1StringView("#pr "));
    if (preis >= 0)
        einfuegen(text, preis, blanks(147));
    return text;
}

QString preisEintrag(QStringView zeile)
{
    QStringView rest = geschnitten(zeile);
    const qsizetype preis = rest.indexOf(QLatin1StringView("#pr "));
    if (preis >= 0)
        rest = rest.mid(preis + 4);
    const qsizetype waehrung = findeOhneGrossKlein(rest, QLatin1StringView("EUR"));
    // Skips "EUR" and the character after it; qMin keeps the start within the text when the line
    // ends with "EUR".
    if (waehrung >= 0)
        rest = rest.mid(qMin(rest.size(), waehrung + 4));
    QString text = rest.toString();
    const qsizetype datum = findeOhneGrossKlein(text, QLatin1StringView("#DATUM:"));
    // 17 is the marker's 7 characters plus the 10 of the date; remove stops at the end if fewer
    // are left.
    if (datum >= 0)
        text.remove(datum, 17);
    text = ohneRaender(text).toString();
    // Brings short prices to 7 characters: "1,99" gets three blanks, "12,99" two, longer ones
    // none.
    if (text.size() == 4)
        text.prepend(blanks(3));
    else if (text.size() == 5)
        text.prepend(blanks(2));
    return text;
}

QString artikelSchluessel(QStringView text)
{
    QStringView rest = geschnitten(text);
    const qsizetype klammer = rest.indexOf(u']');
    if (klammer >= 0)
        rest = rest.mid(klammer + 1);
    const qsizetype preis = rest.indexOf(QLatin1StringView("#pr"));
    if (preis >= 0)
        rest = rest.left(preis);
    QString schluessel = ohneRaender(rest).toString();
    // Replacing comes after trimming, so "Cola ca." gives "Cola ca " with the blank at its end
    // kept.
    for (QChar &c : schluessel) {
        switch (c.unicode()) {
        case u'#':
        case u'.':
        case u'/':
        case u':':
        case u'?':
        case u'\\':
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return schluessel;
}

QString eingabeDatum(QStringView text)
{
    const QStringView t = geschnitten(text);
    const qsizetype marke = t.indexOf(QLatin1StringView("#Datum:"));
    if (marke < 0)
        return {};
    // Skips the 7 characters of the marker. A line that ends early gives fewer than 10 characters,
    // and nothing checks that they form a date.
    return t.mid(marke + 7, 10).toString();
}

QString IndexLeser::naechsteZeile(QStringView zeile)
{
    const QStringView z = geschnitten(zeile);
    const qsizetype klammer = z.indexOf(u']');
    if (klammer < 0)
        return {};
    // Set before the checks below because a group line normally has no price and leaves there. A
    // "#" line without "]" has already returned, so the previous heading stays in force.
    if (z.startsWith(u'#'))
        m_gruppenUeberschrift = ohneRaender(z.mid(1)).toString();

    QStringView rest = z.mid(klammer + 1);
    const qsizetype raute = rest.indexOf(u'#');
    const qsizetype preis = rest.indexOf(QLatin1StringView("#pr"));
    // The first "#" must stand after position 1: a rest that starts with a marker has no name.
    if (raute < 1 || preis < 0)
        return {};
    rest = rest.left(preis);
    const QStringView name = ohneRaender(rest);
    if (name.isEmpty())
        return {};
    // After "#[05] Obst" the line "[05] Birnen  #pr EUR 1,99" gives "Birnen", a tab and "[05]
    // Obst". Before any heading the name keeps its surrounding blanks.
    QString eintrag;
    if (m_gruppenUeberschrift.isEmpty())
        eintrag = rest.toString();
    else
        eintrag = name.toString() + QLatin1Char('\t') + m_gruppenUeberschrift;
    if (eintrag.size() > MaxTextLaenge)
        eintrag.truncate(MaxTextLaenge);
    return eintrag;
}

QString KommaAusrichten(QStringView preis)
{
    QString text = geschnitten(preis).toString();
    if (!text.contains(u','))
        text += QLatin1StringView(",00");
    const qsizetype komma = text.indexOf(u',') + 1; // position from 1
    // Two blanks stand in for each missing digit before the comma: "1,99" gets six, "12,99" four,
    // "123,99" two.
    if (komma == 2)
        text.prepend(blanks(6));
    else if (komma == 3)
        text.prepend(blanks(4));
    else if (komma == 4)
        text.prepend(blanks(2));
    if (text.contains(u'-'))
        text.prepend(QLatin1Char(' '));
    // Counted from the end, so the blanks put in front do not matter: "1,5" becomes "1,50".
    if (text.size() >= 2 && text.at(text.size() - 2) == u',')
        text += QLatin1Char('0');
    if (text.size() > MaxTextLaenge)
        text.truncate(MaxTextLaenge);
    return text;
}

QString preisFuerDatei(QStringView preis)
{
    QString text = kommaErgaenzt(geschnitten(preis).toString());
    // Chosen by length after completion, so blanks already around the price count too. "1,99" gets
    // eight and "1234,99" two; preisFeld in artikel.cpp uses the same steps, and both must stay
    // alike.
    switch (text.size()) {
    case 4:
        text.prepend(blanks(8));
        break;
    case 5:
        text.prepend(blanks(6));
        break;
    case 6:
        text.prepend(blanks(4));
        break;
    case 7:
        text.prepend(blanks(2));
        break;
    default:
        break;
    }
    if (text.size() > MaxTextLaenge)
        text.truncate(MaxTextLaenge);
    return text;
}

QString datumText(const QDate &datum)
{
    if (!datum.isValid())
        return {};
    // Zeros fill day and month to two digits and the year to four, as in "05.03.2024", because
    // eingabeDatum and preisEintrag count on a date 10 characters long.
    return QStringLiteral("%1.%2.%3")
        .arg(datum.day(), 2, 10, QLatin1Char('0'))
        .arg(datum.month(), 2, 10, QLatin1Char('0'))
        .arg(datum.year(), 4, 10, QLatin1Char('0'));
}

} // namespace Katalog
