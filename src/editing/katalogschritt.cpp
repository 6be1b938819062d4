/*
 * Undo and redo of changes to the database file and to a small file beside it, kept as commands on
 * one QUndoStack. Every undo() and redo() ends in a step's anwenden(), which first uses up the
 * skip flag and otherwise changes the file. Dateischritt leaves the writing to the document and
 * calls nebenbei() when that succeeded, where the cut and paste steps update the cut buffer.
 * Nebendateischritt compares and writes its file itself, and if it fails it queues a correction of
 * the stack's index.
 */
#include "editing/katalogschritt.h"

#include "editing/ausschnittpuffer.h"

#include "catalogue/sicheresschreiben.h"

#include <QFile>

namespace Bearbeitung {

Dateischritt::Dateischritt(KatalogDokument &dokument, Schritt schritt)
    : m_dokument(dokument), m_schritt(std::move(schritt))
{
    setText(m_schritt.name);
}

void Dateischritt::undo()
{
    anwenden(true);
}

void Dateischritt::redo()
{
    anwenden(false);
}

void Dateischritt::anwenden(bool rueckwaerts)
{
    // QUndoStack::push() calls redo() at once, and the flag, true from the start, swallows that
    // call. It covers one call and is then cleared. The skipped call also leaves out nebenbei(),
    // so a push does not touch the cut buffer from here.
    if (m_ueberspringen) {
        m_ueberspringen = false;
        return;
    }
    if (m_dokument.schrittAnwenden(m_schritt, rueckwaerts, this))
        nebenbei(rueckwaerts);
}

AusschneidenSchritt::AusschneidenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt)
    : Dateischritt(dokument, std::move(schritt)), m_ausschnitt(std::move(ausschnitt))
{
}

void AusschneidenSchritt::nebenbei(bool rueckwaerts)
{
    // An undo empties the buffer only while it still holds this step's article, told by its file
    // line. If another article has been cut since, that one stays.
    Ausschnittpuffer &puffer = dokument().puffer();
    if (!rueckwaerts)
        puffer.setzen(m_ausschnitt);
    else if (puffer.inhalt().zeile == m_ausschnitt.zeile)
        puffer.leeren();
}

EinfuegenSchritt::EinfuegenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt)
    : Dateischritt(dokument, std::move(schritt)), m_ausschnitt(std::move(ausschnitt))
{
}

void EinfuegenSchritt::nebenbei(bool rueckwaerts)
{
    // The mirror image of the cut: undo fills the buffer, and redo empties it only if it still
    // holds the article that is pasted again.
    Ausschnittpuffer &puffer = dokument().puffer();
    if (rueckwaerts)
        puffer.setzen(m_ausschnitt);
    else if (puffer.inhalt().zeile == m_ausschnitt.zeile)
        puffer.leeren();
}

Nebendateischritt::Nebendateischritt(KatalogDokument &dokument, const QString &name, QString pfad,
                                     std::optional<QByteArray> alt, QByteArray neu)
    : m_dokument(dokument), m_stapel(dokument.stapel()), m_pfad(std::move(pfad)), m_alt(std::move(alt)),
      m_neu(std::move(neu))
{
    setText(name);
}

// Three outcomes: no file gives nullopt with lesbar true, a file that will not open gives nullopt
// with lesbar false, and a read that breaks off gives the bytes so far with lesbar false. Callers
// must therefore test lesbar before they use the result.
std::optional<QByteArray> Nebendateischritt::inhalt(const QString &pfad, bool &lesbar)
{
    lesbar = true;
    QFile datei(pfad);
    if (!datei.exists())
        return std::nullopt;
    if (!datei.open(QIODevice::ReadOnly)) {
        lesbar = false;
        return std::nullopt;
    }
    QByteArray bytes = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        lesbar = false;
    return bytes;
}

void Nebendateischritt::undo()
{
    anwenden(true);
}

void Nebendateischritt::redo()
{
    anwenden(false);
}

void Nebendateischritt::anwenden(bool rueckwaerts)
{
    if (m_ueberspringen) {
        m_ueberspringen = false;
        return;
    }
    const QString name = (rueckwaerts ? QStringLiteral("Rückgängig: ") : QStringLiteral("Wiederholen: ")) + text();
    // jetzt is what the file must hold now, ziel what it shall hold afterwards. For a step that
    // created the file, m_alt is nullopt: undo expects m_neu and removes the file, redo expects no
    // file and writes m_neu.
    const std::optional<QByteArray> jetzt = rueckwaerts ? std::optional<QByteArray>(m_neu) : m_alt;
    const std::optional<QByteArray> ziel = rueckwaerts ? m_alt : std::optional<QByteArray>(m_neu);

    // Held until the function returns, so that the comparison and the write happen under the same
    // lock.
    const Katalog::Verzeichnissperre sperre(m_pfad);
    QString fehler;
    if (!sperre.gesperrt()) {
        fehler = sperre.ursache();
    } else {
        bool lesbar = true;
        const std::optional<QByteArray> aufPlatte = inhalt(m_pfad, lesbar);
        if (!lesbar) {
            fehler = QStringLiteral("Sie lässt sich nicht lesen.");
        } else if (aufPlatte != jetzt) {
            // Written over by something else since: that stays, and this step can no longer be
            // taken back or done again.
            setObsolete(true);
            melden(QStringLiteral("„%1“ ist nicht möglich: Die Datei %2 ist nicht mehr die, die dieser Schritt "
                                  "hinterlassen hat. Sie wurde inzwischen anders geändert und bleibt so.")
                       .arg(name, m_pfad));
            return;
        } else if (!ziel) {
            if (!QFile::remove(m_pfad))
                fehler = QStringLiteral("Sie lässt sich nicht löschen.");
        } else if (const Katalog::SchreibErgebnis r = Katalog::schreibeSicher(m_pfad, *ziel); !r) {
            fehler = r.ursache;
        }
    }
    if (fehler.isEmpty())
        return;

    // Nothing was written: once the stack has moved, it goes back to where the file still is.
    melden(QStringLiteral("„%1“ ist nicht möglich: Die Datei %2 konnte nicht geschrieben werden: %3")
               .arg(name, m_pfad, fehler));
    if (!m_stapel)
        return;
    // The stack moves its index only after undo() or redo() has returned. With index 5, an undo
    // runs command 4 and ends at 4, a redo runs command 5 and ends at 6; the queued call checks
    // for exactly that state.
    const int vorher = m_stapel->index();
    const int danach = rueckwaerts ? vorher - 1 : vorher + 1;
    const int meiner = rueckwaerts ? vorher - 1 : vorher;
    QMetaObject::invokeMethod(
        m_stapel,
        [stapel = m_stapel, vorher, danach, meiner, wer = this] {
            // Only while this step is still on the stack where it was: a history emptied
            // meanwhile took it along.
            if (!stapel || stapel->index() != danach || stapel->command(meiner) != wer)
                return;
            // setIndex() calls the opposite operation on this step, which must not touch the file:
            // it never left that state.
            wer->m_ueberspringen = true;
            stapel->setIndex(vorher);
        },
        Qt::QueuedConnection);
}

// The queued call captures the document and the result but not the step, because the stack deletes
// an obsolete step before the message is delivered.
void Nebendateischritt::melden(const QString &meldung)
{
    Befehlsergebnis r;
    r.warnung = true;
    r.meldung = meldung;
    // Told once the stack has moved, as every step's end is.
    QMetaObject::invokeMethod(
        &m_dokument, [dokument = &m_dokument, r] { Q_EMIT dokument->verlaufGeschrieben(r); }, Qt::QueuedConnection);
}

} // namespace Bearbeitung
