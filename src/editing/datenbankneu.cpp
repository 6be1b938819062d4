#include "editing/datenbankneu.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"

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
    const bool leer = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() <= 0x20; });
    if (leer)
        return QStringLiteral("Sie haben nichts eingegeben!");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("Der Name einer Datenbank darf weder „/“ noch „\\“ enthalten!");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("Der Name einer Datenbank darf keine Steuerzeichen enthalten!");
    if (name.startsWith(u'.'))
        return QStringLiteral("Der Name einer Datenbank darf nicht mit einem Punkt beginnen!");
    // The selector cuts the first ".DAT" out of a file name: "A.dat.DAT" would be listed as a
    // database that does not exist.
    if (name.toUpper().contains(DatEndung))
        return QStringLiteral("Der Name einer Datenbank darf „.DAT“ nicht enthalten!");
    if (const std::optional<QChar> c = Katalog::firstUnencodable(name))
        return QStringLiteral("Das Zeichen „") + *c +
               QStringLiteral("“ kann im Namen einer Datenbank nicht gespeichert werden (Windows-1252)!");
    const QString datei = datenbankDateiname(name);
    for (const QString &eintrag : eintraege) {
        if (eintrag.compare(datei, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Die Datenbank ") + startverzeichnis + eintrag +
                   QStringLiteral(" ist schon vorhanden! Wählen Sie bitte einen anderen Namen.");
    }
    return {};
}

QStringList datenbankNamen(const QStringList &eintraege)
{
    QStringList namen;
    for (QString n : eintraege) {
        const qsizetype pos = n.toUpper().indexOf(DatEndung);
        if (pos < 0)
            continue;
        n.remove(pos, DatEndung.size());
        namen.append(n);
    }
    std::stable_sort(namen.begin(), namen.end(), Katalog::KollationKleiner());
    return namen;
}

} // namespace Bearbeitung
