#pragma once

#include "catalogue/laden.h"
#include "editing/artikel.h"
#include "editing/gruppe.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QThreadPool;
class QTimer;
class QUndoGroup;
class QUndoStack;

namespace Bearbeitung {

class Ausschnittpuffer;
class Dateischritt;

// One change of the file by a command, for undo and redo: only the bytes that differ. At
// `stelle` the file held `alt` before and holds `neu` after; everything around is the same.
struct Schritt
{
    QString name; // "Artikel löschen", for the texts of the undo and redo entries
    qsizetype stelle = 0;
    QByteArray alt;
    QByteArray neu;
    // The file before from the file after, or the other way round.
    QByteArray vorher(const QByteArray &nachher) const;
    QByteArray nachher(const QByteArray &vorher) const;
};

// What a command of the document did.
struct Befehlsergebnis
{
    bool ok = false;
    bool warnung = false;           // the message is a warning (a file problem), not an information
    bool veraltet = false;          // another program had changed the file: nothing written, reloaded
    QString meldung;                // what to tell the user; empty when there is nothing to tell
    std::optional<Schritt> schritt; // set when the file was written (and put on its history)
    QString zeile;                  // the article line the command wrote, to select it again
    QString ersteZeile;             // the line a cut took out of the file
    QString eintrag;                // the group entry to select afterwards
    bool gefunden = true;           // false: the group was no longer in the file
    explicit operator bool() const { return ok; }
};

// The open database: the file's bytes as loaded, the group entries, the search index and the
// chosen group's articles, all derived from those bytes. Every command runs one way: the
// lines in memory are transformed, sorted in memory when asked, written once through the
// safe write (under a lock on the folder, and only when the file on disk still holds exactly
// the bytes loaded), and everything shown is derived again from the same bytes. Articles are
// named by their line, groups by their entry text.
class KatalogDokument final : public QObject
{
    Q_OBJECT
public:
    explicit KatalogDokument(QObject *parent = nullptr);
    ~KatalogDokument() override;

    // Reads the file; false with the cause when it cannot be read (the document is empty then).
    bool oeffnen(const QString &pfad, QString &ursache);
    void schliessen();
    bool istOffen() const { return !m_pfad.isEmpty(); }
    const QString &pfad() const { return m_pfad; }
    // The file's bytes as they are on disk (as loaded or last written).
    const QByteArray &bytes() const { return m_platte; }
    // The decoded lines, for the group dialogs.
    QStringList zeilen() const;
    // Whether the file has a settings section ("[Einstellungen]"): a file without one is no
    // database of this program (or lost its head).
    bool hatEinstellungen() const;

    // ---- Groups ----
    const QStringList &gruppenEintraege() const { return m_gruppen; }
    int gruppe() const { return m_gruppe; }
    QString gruppenEintrag() const;
    // Chooses the group whose articles the document lists (-1: none).
    void gruppeWaehlen(int index);
    // The index of an entry, compared without regard to case as the selector does; -1.
    int gruppeZumEintrag(const QString &eintrag) const;

    // ---- The chosen group's articles ----
    int artikelAnzahl() const { return int(m_artikel.size()); }
    QString artikelEintrag(int i) const;
    QString preisEintrag(int i) const;
    // The article's whole file line: its key.
    QString artikelZeile(int i) const;
    // The article whose line is this one, the last such when there are equal lines; -1.
    int artikelZurZeile(const QString &zeile) const;

    // The search index (ArtikelSuchListe). While a build of it for the bytes now loaded runs
    // on the index thread, this waits for that build; with none running it is built here.
    const QStringList &suchListe() const;
    // Whether the index of the bytes now loaded is at hand, without building it.
    bool suchListeBereit() const { return m_suchListe.has_value(); }
    // From now on the index is built on a thread of its own: shortly after each load, and a
    // moment after the last of a run of changes, so that the search seldom waits for it.
    // The window switches this on once it is shown: the start does not share its time.
    void suchListeImHintergrund();

    // ---- Commands; sortieren: sort the file's groups before writing ----
    Befehlsergebnis neuerArtikel(const QString &gruppenEintrag, const QString &text, const QString &preis,
                                 const QDate &datum, bool sortieren);
    // The article of row `artikel` whose line is `zeile` (as the dialog showed it).
    Befehlsergebnis artikelAendern(int artikel, const QString &zeile, const QString &text, const QString &preis,
                                   const QDate &datum, bool sortieren);
    Befehlsergebnis artikelLoeschen(int artikel, const QString &zeile);
    // A cut goes through the cut buffer: the article is kept in the buffer's file before its
    // line leaves the database, and the buffer holds the very line cut once it is written.
    Befehlsergebnis artikelAusschneiden(int artikel, const QString &zeile);
    // Pastes an article (the cut buffer's, which is emptied then).
    Befehlsergebnis artikelEinfuegen(const QString &gruppenEintrag, const QString &puffer, bool sortieren = false);
    Befehlsergebnis gruppeNeu(const QString &nummer, const QString &name);
    Befehlsergebnis gruppeAendern(const QString &eintrag, const QString &bearbeitet);
    Befehlsergebnis gruppeLoeschen(const QString &eintrag, const QString &bestaetigt);
    // Sorting and removing empty lines work on the file as it is on disk now.
    Befehlsergebnis sortieren();
    Befehlsergebnis leerzeilenEntfernen();
    // Adds the settings section in front of the file (a file that had none).
    Befehlsergebnis einstellungenErgaenzen(int eingang, int kasse);

    // Looks whether another program changed the file; reloads it if so. True when reloaded.
    // A file still being written (another program holds it open for writing, it grew or
    // changed since the last look, or its last line is not ended yet) is looked at again
    // later and not taken half.
    bool aufAenderungPruefen();

    // ---- History: one per database file, kept while another database is open ----
    // The histories of every file opened; the open file's is the active one. For the
    // window's undo and redo actions.
    QUndoGroup *verlauf() const { return m_verlauf; }
    // The open file's history; null when no file is open.
    QUndoStack *stapel() const;
    // The cut article, shared by all databases.
    Ausschnittpuffer &puffer() { return *m_puffer; }
    // Writes the file before or after a step (for the steps' undo and redo). False when the
    // file is no longer the one the step left; then nothing is written, the file is loaded
    // again and the history emptied (verlaufGeschrieben says why).
    bool schrittAnwenden(const Schritt &schritt, bool rueckwaerts, Dateischritt *wer);

    // The message for a command that found the file changed by another program.
    static QString veraltetMeldung(const QString &pfad);

Q_SIGNALS:
    void gruppenWerdenGeaendert();
    void gruppenGeaendert();
    void artikelWerdenGeaendert();
    void artikelGeaendert();
    // Only rows [ab, ab + alt) of the chosen group's articles are replaced, by neu rows.
    void artikelZeilenWerdenErsetzt(int ab, int alt, int neu);
    void artikelZeilenErsetzt(int ab, int alt, int neu);
    // The file was changed by another program and has been loaded again.
    void vonAussenGeladen(const QString &pfad);
    // An undo or redo ended: written, or refused with the reason in its message.
    void verlaufGeschrieben(const Bearbeitung::Befehlsergebnis &ergebnis);
    // Something the user must know that no command of theirs asked for (a reload lost most
    // of the file, lines this program wrote are gone).
    void meldung(const QString &text, bool warnung);
    // The index thread's build for the bytes now loaded has been taken over.
    void suchListeFertig();

private:
    // The part of m_daten that an article command rewrites, [anfang, ende): the lines of one
    // group, or one group line, in a file whose lines all end in CR LF; the whole file
    // otherwise, which the command then writes with CR LF after every line.
    struct Fenster
    {
        qsizetype anfang = 0;
        qsizetype ende = 0;
    };
    // Where a command put its window's new bytes: [anfang, altEnde) of the old file became
    // [anfang, neuEnde) of the new one. Both are whole lines, the old file's lines all end in
    // CR LF, and no line that begins with "#" was added, removed or changed.
    struct Spleiss
    {
        qsizetype anfang = 0;
        qsizetype altEnde = 0;
        qsizetype neuEnde = 0;
    };

    Befehlsergebnis ausfuehren(const QString &name, QByteArray neu, bool sortieren, bool gruppenNeu,
                               std::optional<Spleiss> spleiss = std::nullopt);
    // A group command's result: its message, or that the group eintrag is gone, or its lines
    // written.
    Befehlsergebnis nachGruppenBefehl(const QString &name, const Ergebnis &e, const QString &eintrag);
    // An article command's result: its message when it failed, else the file with the
    // window's lines in place written.
    Befehlsergebnis nachArtikelBefehl(const QString &name, const QByteArray &daten, Fenster fenster,
                                      const Zeilen &datei, const ArtikelErgebnis &a, bool sortieren);
    Befehlsergebnis artikelBefehl(const QString &name, int artikel, const QString &zeile, bool sortieren,
                                  const std::function<ArtikelErgebnis(Zeilen &, qsizetype)> &befehl);
    // A command that writes a new line directly after the line of the entry's group.
    Befehlsergebnis nachGruppenzeileBefehl(const QString &name, const QString &gruppenEintrag, bool sortieren,
                                           const std::function<ArtikelErgebnis(Zeilen &)> &befehl);
    Befehlsergebnis zeilenBefehl(const QString &name, const QStringList &zeilen);
    std::optional<Befehlsergebnis> nichtSchreibbar() const;
    std::optional<Befehlsergebnis> wieAufPlatte();
    // Sorting and removing empty lines: the file as it is now, reshaped, written when it changed.
    Befehlsergebnis umschreiben(const QString &name, QByteArray (*umformen)(QByteArrayView), bool leerzeilen);
    // The row of the article that a command names by its row and line; -1 when gone.
    int artikelZumBefehl(int artikel, const QString &zeile) const;
    // Whether the commands work on the file's very bytes (m_daten is m_platte byte for byte).
    bool datenSindPlatte() const;
    bool nurCrLf() const;
    // Whether sorting would leave the file as it is: then a sorting command sorts only the
    // groups it touched.
    bool dateiSortiert() const;
    // The window in which a file of lines ending in CR LF and the new bytes differ, given the
    // bytes they share at the beginning and the end; nothing where that is not known.
    std::optional<Spleiss> spleissZwischen(std::pair<qsizetype, qsizetype> raender, QByteArrayView neu) const;
    void uebernehmen(QByteArray platte, bool gruppenNeu, std::optional<Spleiss> spleiss = std::nullopt);
    // Takes a file another program changed. Its history no longer describes it and is
    // emptied; when the new file lost most of the old one, the change itself becomes a
    // step that undo takes back. Returns what the user must know about it, or nothing.
    QString vonAussenUebernehmen(QByteArray platte);
    // Whether another program is writing the file right now (holds it open for writing, or
    // it still changes within a short moment).
    bool wirdGeradeGeschrieben() const;
    // Puts a step the document has written on the open file's history.
    void ablegen(Dateischritt *schritt);
    // The same for a command's result that holds one.
    Befehlsergebnis abgelegt(Befehlsergebnis r);
    // After a step's undo or redo has moved the stack: sets it right if the step failed and
    // tells how it ended.
    void verlaufAufraeumen();
    QList<Katalog::Zeilenspanne> artikelListe() const;
    void gruppenAbleiten();
    void artikelAbleiten();
    // The chosen group's articles are now these rows of m_daten: the views learn only the
    // rows that differ.
    void artikelErsetzen(QList<Katalog::Zeilenspanne> neu);
    // The chosen group's articles after a command changed only the lines of its window.
    void artikelNachSpleiss(const Spleiss &spleiss);
    QString dekodiert(qsizetype anfang, qsizetype laenge) const;
    void beobachten();
    // The bytes changed: the index of the old ones is gone, as is any build of it still
    // running; a new build starts after `verzoegerung` ms when the index thread is in use.
    void suchListeVerwerfen(int verzoegerung);
    void suchListeBauen();
    void suchListeUebernehmen(quint64 stand);

    QString m_pfad;
    QByteArray m_platte;      // as on disk
    QByteArray m_daten;       // Windows-1252 form that the lines and commands work on
    bool m_utf8 = false;      // m_daten is UTF-8 (a file with characters outside Windows-1252)
    QString m_nichtKodierbar; // why such a file cannot be written
    // Whether every line of m_daten ends in CR LF; found out when a command first asks.
    mutable std::optional<bool> m_nurCrLf;
    // Whether m_daten is sorted; looked at when a sorting command first asks, then known
    // from each write.
    mutable std::optional<bool> m_sortiert;
    // The file's state right after this document wrote m_platte, when any later change of
    // its content must change that state: then the check before the next write need not
    // read the whole file again.
    std::optional<struct stat> m_geschriebenerStand;
    QStringList m_gruppen;
    int m_gruppe = -1;
    QList<Katalog::Zeilenspanne> m_artikel;
    // The bytes m_artikel's spans point into: while a new file is taken over, the views still
    // ask for the rows of the old one.
    QByteArray m_artikelDaten;
    mutable std::optional<QStringList> m_suchListe;
    // Counts the states of m_daten: a build's result counts only for the state it was made
    // of, however late it ends.
    quint64 m_indexStand = 0;
    bool m_indexImHintergrund = false;
    QTimer *m_indexTakt = nullptr; // the wait before a build, restarted by every change
    QThreadPool *m_indexArbeiter = nullptr;
    // The build handed to the index thread last: the state it is of, its result, and the flag
    // that makes it give up. The thread holds its own copy of the bytes and of the flag.
    struct IndexBau
    {
        quint64 stand = 0;
        QFuture<QStringList> ergebnis;
        std::shared_ptr<std::atomic<bool>> abbruch;
    };
    mutable std::optional<IndexBau> m_indexBau;
    QFileSystemWatcher *m_waechter = nullptr;
    QTimer *m_pruefTakt = nullptr;
    // What the file looked like at the last look of the watcher, to see whether it still
    // changes: size, modification time, how many looks it stayed so.
    struct Stand
    {
        qint64 groesse = -1;
        qint64 zeit = -1;
        int gleich = 0;
        friend bool operator==(const Stand &a, const Stand &b) { return a.groesse == b.groesse && a.zeit == b.zeit; }
    };
    Stand m_stand;
    static Stand standVon(const QString &pfad);

    QUndoGroup *m_verlauf = nullptr;
    Ausschnittpuffer *m_puffer = nullptr;
    // The state each history left its file in when another database was opened, to see at
    // the return whether the file is still that one.
    struct Abdruck
    {
        qsizetype groesse = -1;
        size_t summe = 0;
        friend bool operator==(const Abdruck &, const Abdruck &) = default;
    };
    QHash<QString, Abdruck> m_abdruecke;
    bool m_imSchritt = false; // a step's undo or redo is running
    bool m_raeumtAuf = false;
    Dateischritt *m_fehlschritt = nullptr; // the step whose undo or redo wrote nothing
    int m_indexVorher = 0;                 // the stack's index before it
    std::optional<Befehlsergebnis> m_verlaufErgebnis;
    bool m_verlaufVerwerfen = false;        // ... and found the file changed: history emptied after it
    std::optional<Schritt> m_aussenSchritt; // the change from outside to put on it then
    // Lines this program wrote to the open file, to name them when a reload lost them.
    QList<QByteArray> m_geschrieben;
};

} // namespace Bearbeitung
