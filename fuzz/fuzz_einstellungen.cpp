// The settings file may have been edited by hand: every value read from it must come back
// unchanged after the program has written the file again.
#include "fuzzhilfe.h"

#include "platform/einstellungen.h"

#include <QRegularExpression>
#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView inhalt = eingabe(daten, laenge);
    const QString pfad = legeDateiAn(QStringLiteral("Marktbogen.ini"), inhalt);

    // The names to compare: those of the table and every name the file seems to hold.
    QSet<QString> namen;
    for (const EinstellungsEintrag &e : einstellungsTabelle())
        namen.insert(QString::fromUtf16(e.name));
    const QString text = QString::fromUtf8(inhalt);
    for (const QString &zeile : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich > 0)
            namen.insert(zeile.left(gleich).trimmed());
    }

    Einstellungsspeicher gelesen(pfad);
    // A value the file cannot hold yet, so that the store writes the whole file.
    const QString probe = gelesen.LeseRegKey(QStringLiteral("FuzzProbe")) + QStringLiteral("x");
    PRUEFE(gelesen.SchreibeRegKey(QStringLiteral("FuzzProbe"), probe).isEmpty(), "Einstellungen geschrieben");

    Einstellungsspeicher wieder(pfad);
    PRUEFE(wieder.LeseRegKey(QStringLiteral("FuzzProbe")) == probe, "geschriebener Wert zurück");
    for (const QString &name : namen)
        PRUEFE(wieder.LeseRegKey(name) == gelesen.LeseRegKey(name), "jeder Wert bleibt nach dem Schreiben");
    return 0;
}
