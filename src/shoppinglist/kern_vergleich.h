#pragma once

#include "shoppinglist/kern_dezimal.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Which of the user's shops is cheapest for a list, moving a list to another shop, and how
// old a price is. Every shop is read through its own file once; nothing here writes a file.
namespace Einkauf {

// The key under which an article is looked up in another shop: its name without the
// bracket, in lower case, with runs of blanks made one and none at the ends. Umlauts and
// "ß" stay as they are: "Äpfel" is not "Apfel", and nothing is guessed.
QString vergleichsSchluessel(QStringView name);

// The date of entry of a database line ("#Datum:" and ten characters), or an invalid date.
QDate eingabeDatumVon(QStringView zeile);

// A price is old when its date lies more than `monate` months before heute: exactly that
// many months is not old yet, one day more is. Without a date, or with monate 0, nothing is.
bool preisIstAlt(const QDate &datum, const QDate &heute, int monate);

// The line under a printout that holds old prices: "* Preis älter als 12 Monate".
QString altFussnote(int monate);

// What a shop has under one key.
struct LadenTreffer
{
    bool gefunden = false;
    bool mehrfach = false;              // the shop holds more than one line under the key
    QString listenZeile;                // the line a choice of the article in that shop gives
    std::optional<Dezimal> einzelpreis; // the amount the list's total reads from it; none: "ohne Preis"
    QDate datum;                        // its date of entry; invalid when it has none
};

// One database, read once: its articles by key. A file that cannot be read keeps the cause.
class LadenIndex
{
public:
    static std::shared_ptr<const LadenIndex> lesen(const QString &datei);

    QString name;    // the database name (the file name without ".DAT")
    QString datei;   // full path
    QString ursache; // why the file could not be read; empty when it was
    // The way through the shop, from the same read: the list's printout takes it from here.
    EingangKasse eingangKasse;
    bool lesbar() const { return ursache.isEmpty(); }
    qsizetype artikelAnzahl() const { return qsizetype(m_naechster.size()); }
    // The database line of an article, 0 <= index < artikelAnzahl(), in file order.
    QString artikelZeile(qsizetype index) const { return zeile(index); }

    // The article under the key, the first of several in the shop's walk order (its
    // placement numbers as the list sorts them; the file's order among equal ones) that
    // carries an amount; the first without one only when none does.
    LadenTreffer finde(const QString &schluessel) const;
    // The line of the shop that gave this shopping-list line, when the shop holds it
    // unchanged; else the article's first line under its key.
    LadenTreffer findeZeile(const QString &listenZeile) const;

private:
    LadenTreffer treffer(qsizetype index, bool mehrfach) const;
    LadenTreffer suche(const QString &schluessel) const;
    // The article line as the main window would read it, cut to 255.
    QString zeile(qsizetype index) const;
    // The article lines under the key, in file order.
    std::vector<qsizetype> zeilenZu(const QString &schluessel) const;
    template <typename Zeilen> void einlesen(const Zeilen &zeilen);

    // The file is held as Windows-1252 bytes (a UTF-8 file is encoded again) and only the
    // lines looked up are ever decoded; a file with characters Windows-1252 cannot hold
    // keeps its lines as text.
    QByteArray m_bytes;
    std::vector<QString> m_texte;    // the article lines when they are kept as text
    std::vector<qsizetype> m_anfang; // where each article line begins in m_bytes
    std::vector<qsizetype> m_laenge; // and how long it is, cut to 255
    // The articles by a hash of their key: two keys of the same hash share a chain, and
    // every look-up compares the keys of the chain's lines, so a collision costs time only.
    std::vector<qsizetype> m_naechster;  // the line before of the same hash; -1
    QHash<quint64, qsizetype> m_letzter; // hash -> last line of that hash in the file, plus one
    // What was found under a key already: a list compared again against an unchanged shop
    // decodes nothing. The index is shared, so the memo is guarded.
    mutable QMutex m_memoSperre;
    mutable QHash<QString, LadenTreffer> m_memo;
};

// Shops read once and kept while their files stay as they were: a file counts as the same
// while its path, size, modification time and inode are.
class LadenSpeicher
{
public:
    std::shared_ptr<const LadenIndex> laden(const QString &datei);
    // How many files were read so far (a look at the cache, for tests and benchmarks).
    int gelesen() const { return m_gelesen; }

private:
    struct Eintrag
    {
        QByteArray identitaet;
        std::shared_ptr<const LadenIndex> index;
    };
    QHash<QString, Eintrag> m_eintraege;
    int m_gelesen = 0;
};

// The database files of a folder (".DAT" in any letter case), in the collation order of
// their names, the one given first when it is among them.
QStringList datenbankDateien(const QString &ordner, const QString &zuerst = QString());

// ---- Comparison --------------------------------------------------------------------------

struct VergleichsZelle
{
    bool gefunden = false;  // with an amount, counted in the column's total
    bool ohnePreis = false; // the shop holds the article only without an amount
    bool mehrfach = false;
    bool billigste = false; // the lowest line total of its row
    bool alt = false;       // its price is older than the months set
    Dezimal betrag;         // the line total: quantity times unit price
    QString betragText;     // "1,78", two decimals; "ohne Preis"
    QDate datum;            // when the price was entered; invalid when unknown
};

struct VergleichsZeile
{
    QString artikel;               // "2 x Milch"
    QString name;                  // "Milch"
    qsizetype menge = 0;           // units
    QList<VergleichsZelle> zellen; // one per shop
};

struct VergleichsSpalte
{
    QString laden;          // database name
    QString datei;          // its file
    QString ursache;        // why it could not be read; empty when it was
    Dezimal summe;          // over the found articles
    QString summeText;      // two decimals
    qsizetype gefunden = 0; // rows found there
};

struct Preisvergleich
{
    QList<VergleichsSpalte> spalten;
    QList<VergleichsZeile> zeilen;

    // "3 von 4 gefunden"
    QString gefundenText(qsizetype spalte) const;
    // Rows ordered by a shop's line total (missing ones last), or by article with spalte -1.
    void sortiere(int spalte, bool absteigend);
};

// The list's aggregated lines against each shop; monate marks old prices (0: none). The
// column of the shop eigeneDatei (the list's own) shows the list's own lines and amounts, so
// that its total is the list's; the shop gives only the dates of the lines it holds unchanged.
Preisvergleich vergleiche(const QList<Listenzeile> &zeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden,
                          const QDate &heute, int monate, const QString &eigeneDatei = QString());

// "1,5" -> "1,50", "4" -> "4,00": amounts in the comparison all show two decimals.
QString zweiStellen(const Dezimal &betrag);

// ---- Moving a list to another shop -----------------------------------------------------

struct Uebernahme
{
    QStringList zeilen;      // the chosen lines for that shop, one per unit, in the order of choosing
    qsizetype gefunden = 0;  // units found there
    qsizetype fehlend = 0;   // units that shop lacks, kept as "(nicht in ...)" lines
    qsizetype ohnePreis = 0; // units it holds only without an amount, kept as "(ohne Preis in ...)"
};

// Each chosen line becomes the line of the same article in that shop (its bracket,
// placement and price); an article the shop lacks stays on the list without a price.
Uebernahme uebernehmen(const QStringList &gewaehlteZeilen, const LadenIndex &laden);

// Of these shops, the one whose lines this list holds unchanged the most: the shop a saved
// list was built in. Empty when no shop holds any of its lines.
QString herkunftsLaden(const QStringList &gewaehlteZeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden);

// For each aggregated line, whether the price it was chosen at is older than monate months
// in the list's own shop.
QList<bool> alteZeilen(const QList<Listenzeile> &zeilen, const LadenIndex &laden, const QDate &heute, int monate);

} // namespace Einkauf
