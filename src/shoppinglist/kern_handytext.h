#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The shopping list as plain UTF-8 text for a phone: read as a QR code by the phone's
// camera, copied to the clipboard or saved as a file. The shopper ticks it off while
// walking through the shop, so the lines come in walk order under their group names.
namespace Einkauf {

// The group names of a database by placement number ("05" -> "Milchprodukte"), from its
// group lines ("#[05]  Milchprodukte  #IMG=milch.jpg"); the first line of a number wins.
QHash<QString, QString> gruppenNamen(const QStringList &datenbankZeilen);

// The placement number of a chosen line: the digits after the "[" of its bracket text
// ("[05 G2 re" -> "05"); empty when it has none.
QString platzierungDerZeile(const QString &zeile);

// The heading of lines whose group the shop does not know (also articles it does not sell).
inline const QString OhneGruppe = QStringLiteral("Weitere Artikel");

enum class HandyForm {
    Text,     // "[ ] 2 x Milch  1,78"
    Markdown, // "- [ ] 2 x Milch  1,78", headings with "#", the total in bold
};

struct HandyEingaben
{
    QString laden; // the shop's name, the first line
    QDate datum;   // the second line, "18.12.2026"
    QStringList ChosenLines;
    QHash<QString, QString> gruppen; // gruppenNamen of the shop's database
};

struct HandyErgebnis
{
    QString text;                  // lines ending in "\n"; empty on an error
    std::optional<QString> fehler; // the total could not be computed: the message, as the window shows it
    bool ok() const { return !fehler.has_value(); }
};

// The list: shop name, date, an empty line, then per group its name and its lines ("[ ] ",
// quantity, " x ", name, two blanks and the line total with two decimals), an empty line
// after each group, and "Gesamt: 3,66 €". Articles the shop does not sell keep their
// "(nicht in ...)" instead of an amount.
HandyErgebnis handyText(const HandyEingaben &eingaben, HandyForm form = HandyForm::Text);

// The most bytes one code holds: older phones read codes up to this size reliably.
inline constexpr qsizetype HandyTeilBytes = 1000;

// The text cut into parts of at most maxBytes bytes of UTF-8, each whole lines where a line
// fits. A text that fits stays one part, as it is; otherwise every part begins with the
// line "k/n" ("1/2", "2/2"), and the parts without that line give the text again.
QStringList handyTeile(const QString &text, qsizetype maxBytes = HandyTeilBytes);

// A part without its "k/n" line, for putting the parts together again.
QString ohneTeilKennung(const QString &teil);

} // namespace Einkauf
