/*
 * Builds the first lines and the file name of a new database and tests a proposed name, returning
 * the text of the first check that fails.
 */
#include "editing/datenbankneu.h"

#include "catalogue/cp1252.h"
#include "catalogue/datenbanken.h"

#include <algorithm>

namespace Bearbeitung {

namespace {

const QString DatEndung = QStringLiteral(".DAT");

} // namespace

QStringList neueDatenbankZeilen(int eingang, int kasse)
{
    return {QStringLiteral("[Einstellungen]"), QStringLiteral(" "),
            QStringLiteral("Eingang=") + QString::number(eingang), QStringLiteral("Kasse=") + QString::number(kasse),
            QStringLiteral(" ")};
}

QString datenbankDateiname(const QString &name)
{
    return name + DatEndung;
}

QString datenbankNameFehler(const QString &name, const QStringList &eintraege, const QString &startverzeichnis)
{
    // all_of is true for an empty range, so an empty name is refused here together with one made
    // only of blanks or control characters.
    const bool leer = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() <= 0x20; });
    if (leer)
        return QStringLiteral("Sie haben nichts eingegeben!");
    // A separator would turn the name into a path and put the file in another directory.
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("Der Name einer Datenbank darf weder „/“ noch „\\“ enthalten!");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("Der Name einer Datenbank darf keine Steuerzeichen enthalten!");
    if (name.startsWith(u'.'))
        return QStringLiteral("Der Name einer Datenbank darf nicht mit einem Punkt beginnen!");
    if (const std::optional<QChar> c = Katalog::firstUnencodable(name))
        return QStringLiteral("Das Zeichen „") + *c +
               QStringLiteral("“ kann im Namen einer Datenbank nicht gespeichert werden (Windows-1252)!");
    // The name the selector would list for each entry: a database of that name in any letter
    // case is the same database on a file system that does not tell cases apart.
    for (const QString &eintrag : eintraege) {
        // Letter case is ignored: if datenbankName gives "Obst" for an entry, the new name "OBST"
        // is refused. The message shows the entry itself, with the directory in front.
        if (Katalog::datenbankName(eintrag).compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Die Datenbank ") + startverzeichnis + eintrag +
                   QStringLiteral(" ist schon vorhanden! Wählen Sie bitte einen anderen Namen.");
    }
    return {};
}

} // namespace Bearbeitung
