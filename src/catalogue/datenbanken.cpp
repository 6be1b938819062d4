#include "catalogue/datenbanken.h"

#include "catalogue/kollation.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Katalog {

namespace {

const QLatin1StringView Endung(".DAT");

} // namespace

QString datenbankName(const QString &dateiname)
{
    // Compared as it stands: upper-casing first would turn "ß" into "SS" and move every position
    // after it.
    if (dateiname.size() <= Endung.size() || !dateiname.endsWith(Endung, Qt::CaseInsensitive) ||
        dateiname.startsWith(u'.'))
        return {};
    return dateiname.chopped(Endung.size());
}

QList<Datenbank> datenbanken(const QString &ordner)
{
    // Entries of every kind, as the selector always listed them: a folder or a pipe of that
    // name is listed too, and opening it says what it is instead of hiding it.
    const QFileInfoList eintraege =
        QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QList<Datenbank> liste;
    for (const QFileInfo &info : eintraege) {
        const QString name = datenbankName(info.fileName());
        if (name.isEmpty())
            continue;
        const bool gross = info.fileName().endsWith(Endung, Qt::CaseSensitive);
        const auto gleich =
            std::find_if(liste.begin(), liste.end(), [&name](const Datenbank &d) { return d.name == name; });
        if (gleich == liste.end())
            liste.append({name, info.absoluteFilePath()});
        else if (gross)
            gleich->pfad = info.absoluteFilePath();
    }
    std::stable_sort(liste.begin(), liste.end(), [](const Datenbank &a, const Datenbank &b) {
        const int v = vergleiche(a.name, b.name);
        return v != 0 ? v < 0 : a.name < b.name;
    });
    return liste;
}

QStringList datenbankNamen(const QString &ordner)
{
    QStringList namen;
    for (const Datenbank &d : datenbanken(ordner))
        namen.append(d.name);
    return namen;
}

} // namespace Katalog
