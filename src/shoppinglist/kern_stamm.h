#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Staples ("Stammartikel"): articles bought again and again, each with its interval in days
// and its usual quantity. They are kept per shop in a small UTF-8 side file beside the
// database ("<Laden>.stamm"), so the database file itself is never touched by them, and
// keyed by the article's name as the price comparison matches it, so a changed price or
// placement keeps the staple.
namespace Einkauf {

class LadenIndex;

struct Stammartikel
{
    QString schluessel; // vergleichsSchluessel of the name
    QString name;       // the name as last seen, shown when the shop no longer has it
    int intervallTage = 14;
    int menge = 1;
    QDate zuletztGekauft; // invalid: never bought
};

// The first line of every side file: a file without it is not ours and is never replaced.
inline const QString StammKopf = QStringLiteral("Marktbogen-Stammartikel 1");

// "<Startverzeichnis>/<Laden>.stamm" for a database file "<Startverzeichnis>/<Laden>.DAT".
QString stammPfad(const QString &datenbankdatei);

struct StammDatei
{
    bool ok = false;
    QString meldung; // when !ok: the German message naming the file and the line
    QList<Stammartikel> artikel;
};

// Reads a side file. A missing file is an empty, valid one. A file that is not ours (no
// head line, other bytes than UTF-8) or broken (a line that does not read as a staple) is
// reported and must not be written over.
StammDatei leseStamm(const QString &pfad);

// The bytes of a side file: the head line, then one line per staple in key order:
// key, interval, quantity, date of the last purchase (yyyy-MM-dd, empty when never), name,
// separated by tabs, LF after every line.
QByteArray stammBytes(const QList<Stammartikel> &artikel);

// Writes the staples through the safe write. A file on disk that leseStamm does not accept
// is left as it is: the message says so. Returns the message of a failure, else empty.
QString schreibeStamm(const QString &pfad, const QList<Stammartikel> &artikel);

// Due on heute: never bought, or last bought plus the interval is heute or earlier.
bool istFaellig(const Stammartikel &artikel, const QDate &heute);

// A staple that is due, as the offer shows it.
struct FaelligerArtikel
{
    Stammartikel stamm;
    bool imLaden = false; // false: the shop no longer has an article of that name
    QString listenZeile;  // the line a choice of it gives in the shop; empty when !imLaden
};

// The due staples: those the shop has in its walk order, then those it no longer has, by
// name. None is dropped, except those already on the list (gewaehlteZeilen), which need no
// reminder.
QList<FaelligerArtikel> faelligeArtikel(const QList<Stammartikel> &artikel, const LadenIndex &laden, const QDate &heute,
                                        const QStringList &gewaehlteZeilen = {});

// The chosen lines "Hinzufügen" appends: each due staple the shop has, its quantity times.
QStringList hinzuzufuegendeZeilen(const QList<FaelligerArtikel> &faellige);

// After a list was saved or printed on datum: the staples on it were bought then (a later
// purchase stays). Returns whether any changed.
bool alsGekauftMarkieren(QList<Stammartikel> &artikel, const QStringList &gewaehlteZeilen, const QDate &datum);

// alsGekauftMarkieren on the side file of a shop's database: written only when a staple
// changed, so a shop without staples gets no file. Returns the message of a failure (a
// foreign side file, a full disk), else empty.
QString stammGekauft(const QString &datenbankdatei, const QStringList &gewaehlteZeilen, const QDate &datum);

// The staples after the user marked the list's articles: each key of listenSchluessel is a
// staple when it is in markiert (with that interval and quantity, its last purchase kept),
// and none when it is not; staples of articles not on the list stay as they were.
QList<Stammartikel> markiere(const QList<Stammartikel> &vorher, const QStringList &listenSchluessel,
                             const QList<Stammartikel> &markiert);

class LadenSpeicher;

// How many staples of a shop's database file are due on heute and not yet on the list: 0
// when there is no side file, it cannot be read, or the shop cannot be read.
qsizetype faelligAnzahl(LadenSpeicher &laeden, const QString &datenbankdatei, const QDate &heute,
                        const QStringList &gewaehlteZeilen = {});

// "1 Stammartikel fällig", "3 Stammartikel fällig"
QString faelligText(qsizetype anzahl);

} // namespace Einkauf
