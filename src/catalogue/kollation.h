#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>

namespace Katalog {

// The program's own deterministic collation (never the machine's locale):
// case-insensitive; blank < "#" < "[" < "]" < digits < letters; letters compare by
// their base letter first ("ä" with "a", "ß" as "ss") and by the accent only when the
// texts are otherwise equal, so "äpfel a" < "apfel z" and "apfel" < "äpfel".
// Texts that differ only in letter case compare equal (0).
int vergleiche(QStringView a, QStringView b);

// The same order on Windows-1252 bytes, without decoding them: vergleicheCp1252(a, b) ==
// vergleiche(decodeCp1252(a), decodeCp1252(b)) for all a and b.
int vergleicheCp1252(QByteArrayView a, QByteArrayView b);

// A byte key of a Windows-1252 text for sorting many texts at once: keys compare with
// memcmp (a key that is the beginning of another first) as the texts compare with
// vergleicheCp1252, and texts that compare equal have equal keys. The key holds the
// primary weights of the characters, a 0 byte, then their accents.
QByteArray sortierSchluesselCp1252(QByteArrayView text);
// The same key written to ziel, which must have room for sortierSchluesselPlatz(text.size())
// bytes; returns the key's length.
constexpr qsizetype sortierSchluesselPlatz(qsizetype laenge)
{
    return 4 * laenge + 1;
}
qsizetype schreibeSortierSchluessel(QByteArrayView text, char *ziel);

// Thirty-two bytes of that key from byte ab on (0 bytes past its end) as four big-endian
// numbers, and whether the key goes on behind them. Most texts of a list already differ in
// the first piece: sorting by pieces computes the rest only for those that do not. A key
// never ends in a 0 byte other than its end mark, so padding with 0 keeps the order.
struct SchluesselStueck
{
    static constexpr qsizetype breite = 32;
    std::array<quint64, breite / 8> teile{};
    bool weiter = false;
};
SchluesselStueck sortierSchluesselStueck(QByteArrayView text, qsizetype ab);

struct KollationKleiner
{
    bool operator()(QStringView a, QStringView b) const { return vergleiche(a, b) < 0; }
};

// A sorted text list in the collation above, like the sorted lists of the main window.
// With duplikateIgnorieren an entry equal to one already present (ignoring case) is not
// added; otherwise equal entries are all kept, a new one after the equal ones.
class SortierteTextliste
{
public:
    explicit SortierteTextliste(bool duplikateIgnorieren) : m_ohneDuplikate(duplikateIgnorieren) {}

    // Returns the index of the new entry, or -1 when it was ignored as a duplicate.
    qsizetype hinzufuegen(const QString &text);
    qsizetype indexVon(QStringView text) const; // an entry equal to text, or -1
    // Adds many texts at once with the same result as adding them one by one in their
    // order, but in O(n log n): a whole file's index is built this way.
    void hinzufuegenAlle(const QStringList &texte);
    void leeren() { m_eintraege.clear(); }

    const QStringList &eintraege() const { return m_eintraege; }
    qsizetype anzahl() const { return m_eintraege.size(); }

private:
    bool m_ohneDuplikate;
    QStringList m_eintraege;
};

} // namespace Katalog
