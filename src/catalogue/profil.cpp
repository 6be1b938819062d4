#include "catalogue/profil.h"

#include "catalogue/textdatei.h"

namespace Katalog {

QString profilWert(const QStringList &zeilen, QStringView sektion, QStringView schluessel)
{
    const QStringView gesucht = sektion.trimmed();
    const QStringView gesuchterSchluessel = schluessel.trimmed();
    bool inSektion = false;
    for (const QString &ganz : zeilen) {
        const QStringView zeile = QStringView(ganz).trimmed();
        if (zeile.startsWith(u'[')) {
            const qsizetype zu = zeile.indexOf(u']');
            if (zu >= 0) {
                inSektion = zeile.mid(1, zu - 1).trimmed().compare(gesucht, Qt::CaseInsensitive) == 0;
                continue;
            }
        }
        if (!inSektion)
            continue;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich < 0)
            continue;
        if (zeile.left(gleich).trimmed().compare(gesuchterSchluessel, Qt::CaseInsensitive) == 0)
            return zeile.mid(gleich + 1).trimmed().toString();
    }
    return {};
}

QString profilWertAusDatei(const QString &pfad, QStringView sektion, QStringView schluessel)
{
    const LeseErgebnis gelesen = leseTextdatei(pfad);
    if (!gelesen.ok)
        return {};
    return profilWert(gelesen.zeilen, sektion, schluessel);
}

} // namespace Katalog
