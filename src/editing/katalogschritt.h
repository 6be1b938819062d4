#pragma once

#include "editing/ausschnittdatei.h"
#include "editing/katalogdokument.h"

#include <QUndoCommand>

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

} // namespace Bearbeitung
