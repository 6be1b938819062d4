/*
 * Turns the chosen lines into a checklist for a phone and cuts that text into numbered parts of
 * limited UTF-8 size. GesamtSumme counts and orders the lines; handyText then walks its result
 * once, looks up each line's group through its placement number and starts a heading whenever the
 * group changes. The group table must be built beforehand with gruppenNamen from the shop's
 * database lines. handyTeile works on the finished text alone, and ohneTeilKennung takes off the
 * mark it put in front. Nothing is kept between calls.
 */
#include "shoppinglist/kern_handytext.h"

#include "catalogue/textformen.h"
#include "shoppinglist/kern_dezimal.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <algorithm>

namespace Einkauf {

namespace {

// Counts the UTF-8 bytes without encoding the text, since the size limit is in bytes while QString
// counts UTF-16 units: "€" is one unit but 3 bytes.
qsizetype utf8Laenge(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A surrogate pair is one character of 4 bytes, so its second half is skipped here and
            // not counted again.
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

// Amounts on the phone always show cents: "1,78", "4,00", "-0,25".
QString mitCent(const Dezimal &betrag)
{
    return Katalog::kommaErgaenzt(betrag.text());
}

// Characters that Markdown would read as formatting or links: a name such as "*Angebot*"
// or "Milch [1l]" stays the name the shop calls it.
QString markdownSicher(const QString &text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The backslash belongs to the set, so one in a name cannot escape the character after it.
        // "Milch [1l]" becomes "Milch \[1l\]".
        if (QStringView(u"\\`*_[]#<>|").contains(c))
            ergebnis += u'\\';
        ergebnis += c;
    }
    return ergebnis;
}

// Tabs and line breaks inside a name (from a hand-edited file) would break the text's lines.
QString einzeilig(QString text)
{
    // simplified() only folds whitespace, so the other control characters are made blanks first
    // and then fold with it.
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text.simplified();
}

QString gruppeVon(const Listenzeile &zeile, const QHash<QString, QString> &gruppen)
{
    // This test has to come before first(), which needs a non-empty list.
    if (zeile.quellen.isEmpty() || istFehlend(zeile.anzeige))
        return OhneGruppe;
    const QString nummer = platzierungDerZeile(zeile.quellen.first());
    const auto it = gruppen.constFind(nummer);
    return it == gruppen.cend() || nummer.isEmpty() ? OhneGruppe : *it;
}

QString postenZeile(const Listenzeile &zeile, HandyForm form)
{
    // The chosen line is preferred to the display line because postenAus and einzelBetrag expect
    // the form without a quantity.
    const QString quelle = zeile.quellen.value(0, zeile.anzeige);
    const Posten posten = postenAus(quelle);
    QString name = einzeilig(posten.name);
    if (form == HandyForm::Markdown)
        name = markdownSicher(name);
    QString text = (form == HandyForm::Markdown ? QStringLiteral("- [ ] ") : QStringLiteral("[ ] ")) +
                   QString::number(zeile.menge) + QLatin1StringView(" x ") + name;
    // The reason stands after the last tab. Without a tab lastIndexOf gives -1, so the whole line
    // is taken.
    if (istFehlend(quelle)) {
        const QString grund = einzeilig(quelle.mid(quelle.lastIndexOf(u'\t') + 1));
        return text + QLatin1StringView("  ") + (form == HandyForm::Markdown ? markdownSicher(grund) : grund);
    }
    // The line total is worked out anew from the unit amount: "0,89" with quantity 2 gives "1,78".
    // When no amount can be read, the line ends after the name.
    if (const std::optional<QString> einzeln = einzelBetrag(quelle)) {
        try {
            text += QLatin1StringView("  ") + mitCent(Dezimal::ausText(*einzeln) * std::int64_t(zeile.menge));
        } catch (const DezimalFehler &) {
            // The total has already read this amount; a line it cannot multiply shows none.
        }
    }
    return text;
}

} // namespace

QHash<QString, QString> gruppenNamen(const QStringList &datenbankZeilen)
{
    QHash<QString, QString> namen;
    for (const QString &zeile : datenbankZeilen) {
        if (!zeile.startsWith(QLatin1StringView("#[")))
            continue;
        // In "#[05]  Milchprodukte" the "]" is at index 4, so two characters from index 2 give
        // "05"; the name runs from index 5 up to "#IMG=" or the end.
        const qsizetype zu = zeile.indexOf(u']');
        if (zu < 0)
            continue;
        const QString nummer = Katalog::ohneRaender(QStringView(zeile).mid(2, zu - 2)).toString();
        QStringView name = QStringView(zeile).mid(zu + 1);
        const qsizetype bild = name.indexOf(QLatin1StringView("#IMG="));
        if (bild >= 0)
            name = name.left(bild);
        // insert() would replace an earlier entry, so the contains() test is what lets the first
        // line of a number win.
        if (!nummer.isEmpty() && !namen.contains(nummer))
            namen.insert(nummer, Katalog::ohneRaender(name).toString());
    }
    return namen;
}

QString platzierungDerZeile(const QString &zeile)
{
    const qsizetype auf = zeile.indexOf(u'[');
    const qsizetype zu = zeile.indexOf(u']');
    // A "[" behind the first "]" belongs to the name, as in "]    Milch [1l]", and is no
    // placement.
    if (auf < 0 || (zu >= 0 && zu < auf))
        return {};
    qsizetype ende = auf + 1;
    while (ende < zeile.size() && zeile[ende] >= u'0' && zeile[ende] <= u'9')
        ++ende;
    // The digits stay text with their leading zeros, because they must match the keys of
    // gruppenNamen exactly: "05" and "5" are different groups.
    return zeile.mid(auf + 1, ende - auf - 1);
}

HandyErgebnis handyText(const HandyEingaben &eingaben, HandyForm form)
{
    HandyErgebnis ergebnis;
    const SummenErgebnis summe = GesamtSumme(eingaben.ChosenLines);
    if (!summe.ok()) {
        ergebnis.fehler = summe.fehler->anzeigeText();
        return ergebnis;
    }
    const bool md = form == HandyForm::Markdown;
    const QString laden = einzeilig(eingaben.laden);
    QString text;
    text.reserve(64 + summe.zeilen.size() * 40);
    text += (md ? QStringLiteral("# ") + markdownSicher(laden) : laden) + u'\n';
    text += eingaben.datum.toString(QStringLiteral("dd.MM.yyyy")) + u'\n';

    QString gruppe;
    bool ersteGruppe = true;
    for (const Listenzeile &zeile : summe.zeilen) {
        const QString g = gruppeVon(zeile, eingaben.gruppen);
        // Only the previous group is compared, so lines of a group share one heading as long as
        // GesamtSumme's order keeps them together. ersteGruppe is needed because a group name may
        // be empty and would then equal the initial value.
        if (ersteGruppe || g != gruppe) {
            text += u'\n';
            const QString name = einzeilig(g);
            text += (md ? QStringLiteral("## ") + markdownSicher(name) : name) + u'\n';
            gruppe = g;
            ersteGruppe = false;
        }
        text += postenZeile(zeile, form) + u'\n';
    }
    text += u'\n';
    const QString gesamt =
        QStringLiteral("Gesamt: ") + mitCent(Dezimal::ausText(summe.gesamt)) + QStringLiteral(" \u20AC");
    text += (md ? QStringLiteral("**") + gesamt + QStringLiteral("**") : gesamt) + u'\n';
    ergebnis.text = std::move(text);
    return ergebnis;
}

QStringList handyTeile(const QString &text, qsizetype maxBytes)
{
    if (utf8Laenge(text) <= maxBytes)
        return {text};

    // Whole lines, each with its "\n"; a line longer than a part is cut between characters.
    QStringList zeilen;
    // Each piece keeps its line break, so joining the pieces gives the text back unchanged.
    for (qsizetype anfang = 0; anfang < text.size();) {
        qsizetype ende = text.indexOf(u'\n', anfang);
        ende = ende < 0 ? text.size() : ende + 1;
        zeilen.append(text.mid(anfang, ende - anfang));
        anfang = ende;
    }

    // The marks grow with the number of parts ("10/12" is longer than "1/2"), which can
    // move the cuts: count again until the number of digits holds.
    qsizetype ziffern = 1;
    for (;;) {
        // Two numbers of ziffern digits plus "/" and the line break: with 1000 bytes, 996 remain
        // for one digit and 994 for two. maxBytes must leave at least 4 bytes here, the size of
        // the largest character.
        const qsizetype platz = maxBytes - (2 * ziffern + 2); // "k/n\n" at its widest
        QStringList stuecke;
        QString aktuell;
        qsizetype aktuellBytes = 0;
        const auto abschliessen = [&] {
            // Nothing is stored while the part is empty, so an overlong first line does not
            // produce an empty part.
            if (!aktuell.isEmpty())
                stuecke.append(aktuell);
            aktuell.clear();
            aktuellBytes = 0;
        };
        for (const QString &zeile : zeilen) {
            const qsizetype bytes = utf8Laenge(zeile);
            if (aktuellBytes + bytes <= platz) {
                aktuell += zeile;
                aktuellBytes += bytes;
                continue;
            }
            abschliessen();
            if (bytes <= platz) {
                aktuell = zeile;
                aktuellBytes = bytes;
                continue;
            }
            // The rest of a cut line stays in aktuell, and following lines may still join it. A
            // surrogate pair moves as one step, so no cut splits a character.
            for (qsizetype i = 0; i < zeile.size();) {
                const qsizetype schritt =
                    (zeile[i].isHighSurrogate() && i + 1 < zeile.size() && zeile[i + 1].isLowSurrogate()) ? 2 : 1;
                const qsizetype b = utf8Laenge(QStringView(zeile).mid(i, schritt));
                if (aktuellBytes + b > platz)
                    abschliessen();
                aktuell += QStringView(zeile).mid(i, schritt);
                aktuellBytes += b;
                i += schritt;
            }
        }
        abschliessen();
        const qsizetype n = stuecke.size();
        // Each further round raises ziffern, and the number of parts is bounded by the text's
        // length, so the loop ends.
        if (QString::number(n).size() > ziffern) {
            ziffern = QString::number(n).size();
            continue;
        }
        QStringList teile;
        teile.reserve(n);
        for (qsizetype k = 0; k < n; ++k)
            teile.append(QStringLiteral("%1/%2\n").arg(k + 1).arg(n) + stuecke[k]);
        return teile;
    }
}

QString ohneTeilKennung(const QString &teil)
{
    const qsizetype zeilenende = teil.indexOf(u'\n');
    const QStringView kennung = QStringView(teil).left(std::max<qsizetype>(zeilenende, 0));
    const qsizetype strich = kennung.indexOf(u'/');
    const auto nurZiffern = [](QStringView text) {
        // all_of is true for an empty range, so the isEmpty test is what rejects "/2" or "1/".
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    // Without a line break kennung is empty and has no "/", so the part comes back unchanged.
    // "1/2/3" is no mark either, since its second half holds a "/".
    if (strich < 0 || !nurZiffern(kennung.left(strich)) || !nurZiffern(kennung.mid(strich + 1)))
        return teil;
    return teil.mid(zeilenende + 1);
}

} // namespace Einkauf
