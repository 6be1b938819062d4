#pragma once

#include "editing/ausschnittdatei.h"
#include "editing/katalogdokument.h"

#include <QPointer>
#include <QUndoCommand>
#include <QUndoStack>

#include <optional>

namespace Bearbeitung {

// One change of a database file on its history: only the bytes that differ (where, what
// stood there, what stands there now). undo() and redo() write through the document's
// checked write, which refuses when the file on disk is no longer the one this step left
// (or found); the document then empties the file's history and says why. Pushed after the
// document has written the change, so the push itself writes nothing.
class Dateischritt : public QUndoCommand
{
public:
    Dateischritt(KatalogDokument &dokument, Schritt schritt);

    void undo() override;
    void redo() override;

    const Schritt &schritt() const { return m_schritt; }
    // The next undo() or redo() only moves the stack: the file already is in that state.
    void naechstenUeberspringen() { m_ueberspringen = true; }

protected:
    // What the step does besides the file, after the file has been written.
    virtual void nebenbei(bool rueckwaerts) { Q_UNUSED(rueckwaerts); }
    KatalogDokument &dokument() { return m_dokument; }

private:
    void anwenden(bool rueckwaerts);

    KatalogDokument &m_dokument;
    Schritt m_schritt;
    bool m_ueberspringen = true;
};

// A cut: the article leaves the file and goes into the cut buffer; undone, the buffer lets
// go of it again.
class AusschneidenSchritt final : public Dateischritt
{
public:
    AusschneidenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt);

protected:
    void nebenbei(bool rueckwaerts) override;

private:
    Ausschnitt m_ausschnitt;
};

// A paste: the buffer's article goes into the file and the buffer is emptied; undone, the
// article is back in the buffer, ready to be pasted elsewhere.
class EinfuegenSchritt final : public Dateischritt
{
public:
    EinfuegenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt);

protected:
    void nebenbei(bool rueckwaerts) override;

private:
    Ausschnitt m_ausschnitt;
};

// A change of a small file of the program's own beside the database (the shop's staples)
// on the database's history, so that undo takes it back like a change of the database
// itself. Such a file is small: the step keeps it whole, before and after; a file that was
// not there before is removed again by undo. undo() and redo() write through the safe write
// under the folder's lock, and only when the file still holds what the step left (or
// found): a file changed since (a purchase noted by a saved list) is left alone, and the
// step leaves the history. A write that failed keeps the step where it was. Either way the
// document's verlaufGeschrieben says why. Pushed after the change was written.
class Nebendateischritt final : public QUndoCommand
{
public:
    Nebendateischritt(KatalogDokument &dokument, const QString &name, QString pfad, std::optional<QByteArray> alt,
                      QByteArray neu);

    void undo() override;
    void redo() override;

    // The file's content, nothing when there is no file; lesbar false when it could not be read.
    static std::optional<QByteArray> inhalt(const QString &pfad, bool &lesbar);

private:
    void anwenden(bool rueckwaerts);
    void melden(const QString &meldung);

    KatalogDokument &m_dokument;
    QPointer<QUndoStack> m_stapel;
    QString m_pfad;
    std::optional<QByteArray> m_alt;
    QByteArray m_neu;
    bool m_ueberspringen = true;
};

} // namespace Bearbeitung
