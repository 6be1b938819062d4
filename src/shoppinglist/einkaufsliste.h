#pragma once

#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Einkauf {

// What opening a list file did, for the window to tell the user.
struct LadeErgebnis
{
    bool geladen = false;               // the list now holds the file's lines
    QString warnung;                    // the file could not be read: the list stayed
    QString dmWarnung;                  // reading stopped at a line with "DM "
    QString hinweis;                    // lines of the file that were not taken, counted
    std::optional<SummenFehler> fehler; // a line whose price is no number: the list stayed
};

// The shop a list was built in: its name and database file, for the printout's title.
struct Laden
{
    QString name;
    QString datei;
};

// The shopping list: the chosen articles, one record per chosen unit in the order of
// choosing, and what follows from them (the aggregated lines, the total, the list file,
// the print text). Every change recomputes the aggregated list and emits geaendert();
// the windows only show it.
class Einkaufsliste final : public QObject
{
    Q_OBJECT

public:
    explicit Einkaufsliste(QObject *parent = nullptr);

    // A shopping-list line (einkaufsZeile) joins the list. A line whose price is no number
    // would leave a list that can neither be summed up nor opened again: it is refused,
    // the list stays, and the reason comes back.
    std::optional<SummenFehler> hinzufuegen(const QString &zeile);

    // Replaces the list by these chosen lines, unless they cannot be summed up.
    std::optional<SummenFehler> ersetzen(const QStringList &zeilen);

    // Deletes the aggregated line at index (in zeilen()): as many chosen units of exactly
    // that line as it shows, from the last chosen. False when there is no such line.
    bool loeschen(qsizetype index);
    // One unit more of the aggregated line at index: its last chosen line once more.
    std::optional<SummenFehler> mehr(qsizetype index);
    // One unit less of the aggregated line at index, the last chosen one; a line of one
    // unit goes as loeschen takes it. False when there is no such line.
    bool weniger(qsizetype index);

    // Empties the list (the window was closed).
    void leeren();

    // Writes the list to the chosen name (".TXT" added when it has none), all or nothing.
    SpeicherErgebnis speichern(const QString &gewaehlterName) const;

    // Replaces the list by a list file. A file that cannot be read, or a line whose price
    // is no number, leaves the list as it was.
    LadeErgebnis laden(const QString &pfad);

    // A list belongs to the shop it was built in until it is emptied, also when the user
    // switches to another database meanwhile: the window sets it while the list is empty.
    void setzeLaden(const Laden &laden) { m_laden = laden; }
    const Laden &laden() const { return m_laden; }

    bool istLeer() const { return m_posten.isEmpty(); }
    const QList<Posten> &posten() const { return m_posten; }
    // The chosen lines in the order of choosing, one per unit.
    QStringList gewaehlteZeilen() const;

    // The aggregated lines in shop order, with quantities and the chosen lines behind them.
    const QList<Listenzeile> &zeilen() const { return m_zeilen; }
    // The display lines with their currency words, and the lines the window shows.
    QStringList anzeigeZeilen() const;
    QStringList fensterZeilen() const;
    // The total as the window shows it: "5,97", "0"; empty once the last line was deleted.
    const QString &gesamt() const { return m_gesamt; }

    // The lines of the print text: the window lines re-laid out for the given right edge,
    // and the total. Title, Eingang and Kasse come in eingaben.
    QStringList druckText(DruckEingaben eingaben, int rechterRand) const;

Q_SIGNALS:
    void geaendert();

private:
    // Recomputes from the chosen lines; false (nothing changed) when they cannot be summed.
    std::optional<SummenFehler> setze(QList<Posten> posten);

    QList<Posten> m_posten;
    QList<Listenzeile> m_zeilen;
    // The total of a list nothing was chosen for yet, and of one emptied.
    static inline const QString LeereSumme = QStringLiteral("0");
    QString m_gesamt = LeereSumme;
    Laden m_laden;
};

} // namespace Einkauf
