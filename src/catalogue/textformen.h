#pragma once

#include <QDate>
#include <QString>

namespace Katalog {

// The text forms that the main window's lists hold, each derived from one file line by
// plain string operations on texts of at most 255 characters.

QString gruppenEintrag(QStringView zeile);      // group selector item from a line starting with "#"
QString gruppenSchluessel(QStringView eintrag); // key whose match at the start of a line finds the group line
QString artikelEintrag(QStringView zeile);      // article list item: 147 blanks before "#pr "
QString preisEintrag(QStringView zeile);        // price column item
QString artikelSchluessel(QStringView text);    // file name stem of an article's picture and info files
QString eingabeDatum(QStringView text);         // the 10 characters after "#Datum:", or empty

// Builds the search index entries while a file is read from top to bottom; it keeps the
// running group heading between lines.
class IndexLeser
{
public:
    // The entry this line yields, or an empty text when it yields none.
    QString naechsteZeile(QStringView zeile);

private:
    QString m_gruppenUeberschrift;
};

// Aligns a price for a proportional font by blanks in front (commas above each other).
QString KommaAusrichten(QStringView preis);

// Blanks and the control characters a hand-edited file may carry around a field, removed.
QStringView ohneRaender(QStringView text);

// A typed price completed to two decimals: ",00", "00" or "0" appended as its comma needs.
QString kommaErgaenzt(QString preis);

// Completes a typed price (",00", "00" or "0") and pads it with blanks on the left, the
// form in which an article line stores it.
QString preisFuerDatei(QStringView preis);

// dd.MM.yyyy whatever the system's settings: readers rely on exactly 10 characters.
QString datumText(const QDate &datum);

} // namespace Katalog
