/*
 * Looks up single settings in the text of a database and turns two of them into a checked number
 * range. The lookup by path gathers blocks until a group marker appears, cuts the bytes before
 * that line, then decodes and splits them for the same line search that callers with lines in
 * memory use. The range check opens no file: it takes values already read and reports a bad one
 * through the message of its result.
 */
#include "catalogue/profil.h"

#include "catalogue/cp1252.h"
#include "catalogue/textdatei.h"

#include <QFile>

#include <string_view>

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
            // A "[" line without "]" is no header and falls through to be tried as a key line.
            if (zu >= 0) {
                // Set anew at each header, so a section that occurs twice is searched in both
                // places.
                inSektion = zeile.mid(1, zu - 1).trimmed().compare(gesucht, Qt::CaseInsensitive) == 0;
                continue;
            }
        }
        if (!inSektion)
            continue;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich < 0)
            continue;
        // The first match wins and only the first "=" splits: "a=b=c" gives "b=c" for the key "a".
        if (zeile.left(gleich).trimmed().compare(gesuchterSchluessel, Qt::CaseInsensitive) == 0)
            return zeile.mid(gleich + 1).trimmed().toString();
    }
    return {};
}

qsizetype datenbankKopfLaenge(QByteArrayView datei)
{
    const std::string_view text(datei.data(), size_t(datei.size()));
    const size_t gruppe = datei.isEmpty() ? std::string_view::npos : text.find("#[");
    if (gruppe == std::string_view::npos)
        return datei.size();
    // Back to the start of the marker's line: in "A=1\r\nx#[G" the marker is at 6 and the last
    // break at 4, so 5 bytes remain.
    const size_t zeilenEnde = text.find_last_of("\r\n", gruppe);
    return zeilenEnde == std::string_view::npos ? 0 : qsizetype(zeilenEnde + 1);
}

QString profilWertAusDatei(const QString &pfad, QStringView sektion, QStringView schluessel)
{
    // The settings stand at the top of a database; a catalogue of many megabytes is read
    // only as far as its first group line.
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 block = 64 * 1024;
    constexpr qint64 hoechstens = 256 * 1024 * 1024;
    QByteArray gelesen;
    qsizetype kopf = 0;
    for (;;) {
        const QByteArray neu = datei.read(block);
        if (neu.isEmpty()) {
            // An empty read means end of file or failure; a partly read file must not supply a
            // value.
            if (datei.error() != QFileDevice::NoError)
                return {};
            kopf = gelesen.size();
            break;
        }
        // One byte back, so that a "#[" split between two blocks is found.
        const qsizetype ab = qMax<qsizetype>(0, gelesen.size() - 1);
        gelesen += neu;
        const QByteArrayView rest = QByteArrayView(gelesen).sliced(ab);
        if (rest.indexOf("#[") >= 0) {
            // Measured on everything read so far, because the marker's line may begin in an
            // earlier block.
            kopf = datenbankKopfLaenge(gelesen);
            break;
        }
        if (gelesen.size() > hoechstens)
            return {};
    }
    return profilWert(zerlegeZeilen(dekodiereDatei(QByteArrayView(gelesen).first(kopf))), sektion, schluessel);
}

Platzierungsbereich platzierungsbereich(const QString &eingang, const QString &kasse, const QString &datei)
{
    Platzierungsbereich b;
    b.eingang = eingang;
    b.kasse = kasse;
    struct Wert
    {
        QString schluessel;
        QString text;
        QString beispiel;
        int *zahl;
    };
    // Filled first, so that von and bis of the result stay 0 when either text is rejected.
    int von = 0;
    int bis = 0;
    // Eingang comes first: if both are bad, only its message appears.
    for (const Wert &w : {Wert{QStringLiteral("Eingang"), b.eingang, QStringLiteral("1"), &von},
                          Wert{QStringLiteral("Kasse"), b.kasse, QStringLiteral("25"), &bis}}) {
        const QString beispiel = QStringLiteral(" Tragen Sie dort eine ganze Zahl ein, zum Beispiel ") + w.schluessel +
                                 u'=' + w.beispiel + u'.';
        if (w.text.isEmpty()) {
            b.meldung = QStringLiteral("In der Datenbank ") + datei +
                        QStringLiteral(" fehlt im Abschnitt [Einstellungen] der Wert \"") + w.schluessel +
                        QStringLiteral("=\".") + beispiel;
            return b;
        }
        bool ok = false;
        *w.zahl = w.text.toInt(&ok, 10);
        // Also reached by a number too large for an int.
        if (!ok) {
            b.meldung = QStringLiteral("In der Datenbank ") + datei + QStringLiteral(" ist der Wert \"") +
                        w.schluessel + u'=' + w.text +
                        QStringLiteral("\" im Abschnitt [Einstellungen] keine ganze Zahl.") + beispiel;
            return b;
        }
    }
    // A file whose entrance number lies above its checkout number still offers the way
    // between the two.
    b.von = qMin(von, bis);
    b.bis = qMax(von, bis);
    // Eingang 25 and Kasse 1 give 1 to 25, while the two texts stay unswapped.
    return b;
}

} // namespace Katalog
