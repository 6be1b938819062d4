#pragma once

#include "editing/katalogdokument.h"

#include <QUndoCommand>

namespace Bearbeitung {

// One editing command on a database's undo stack: the file's bytes before and after it. The
// window writes them through the document (which refuses when the file is no longer the one
// the step left) and moves the stack only when that write succeeded, so the stack never
// claims a state that the file does not have; undo() and redo() themselves write nothing.
class KatalogSchritt final : public QUndoCommand
{
public:
    // What the step did to the cut buffer, which undo and redo give back or take again.
    enum class Puffer { Keiner, Ausgeschnitten, Eingefuegt };

    // ausschnitt: the cut article entry; herkunft and gruppe: the file and group it was cut from.
    explicit KatalogSchritt(Schritt schritt, Puffer puffer = Puffer::Keiner, QString ausschnitt = QString(),
                            QString herkunft = QString(), QString gruppe = QString());

    const Schritt &schritt() const { return m_schritt; }
    Puffer puffer() const { return m_puffer; }
    const QString &ausschnitt() const { return m_ausschnitt; }
    const QString &herkunft() const { return m_herkunft; }
    const QString &gruppe() const { return m_gruppe; }

    void undo() override {}
    void redo() override {}

private:
    Schritt m_schritt;
    Puffer m_puffer;
    QString m_ausschnitt;
    QString m_herkunft;
    QString m_gruppe;
};

} // namespace Bearbeitung
