#pragma once

#include "editing/ausschnittdatei.h"

#include <QObject>

#include <memory>

namespace Bearbeitung {

// The cut article of this program: the line, the database and the group it came from. One
// for the whole run, whichever database is open, and kept in its small file beside the
// settings (where there is one) so that a crash between cut and paste does not lose it.
class Ausschnittpuffer final : public QObject
{
    Q_OBJECT
public:
    explicit Ausschnittpuffer(QObject *parent = nullptr);
    ~Ausschnittpuffer() override;

    // Keeps the article in this program's file beside the settings from now on.
    void platzEinrichten(const QString &einstellungsPfad);
    // The file that keeps the article across a crash; empty when there is none.
    QString datei() const;
    // An article a killed or crashed run left waiting (see AusschnittPlatz::wartender).
    std::optional<Ausschnitt> wartender();

    const Ausschnitt &inhalt() const { return m_inhalt; }
    bool leer() const { return m_inhalt.zeile.isEmpty(); }

    // Holds the article (an empty line empties the buffer); its file follows.
    void setzen(const Ausschnitt &ausschnitt);
    void leeren() { setzen({}); }
    // Writes the article to the buffer's file only, before the cut that depends on it; the
    // buffer itself changes when the cut has succeeded. False with the cause.
    bool vorabSichern(const Ausschnitt &ausschnitt, QString &ursache);

Q_SIGNALS:
    void geaendert();

private:
    Ausschnitt m_inhalt;
    std::unique_ptr<AusschnittPlatz> m_platz;
};

} // namespace Bearbeitung
