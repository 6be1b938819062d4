// A shop read for the comparison: what the index finds under a key must be what the rules
// give on the decoded lines (the articles under a group line, the first of several in walk
// order that has an amount), whether the file is read as bytes or, beyond Windows-1252, as text.
#include "fuzzhilfe.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QHash>

namespace {

QStringView klammer(QStringView zeile)
{
    const qsizetype i = zeile.indexOf(u']');
    return i >= 0 ? zeile.left(i) : QStringView();
}

QStringView name(QStringView zeile)
{
    const qsizetype k = zeile.indexOf(u']');
    QStringView rest = k >= 0 ? zeile.mid(k + 1) : zeile;
    const qsizetype pr = rest.indexOf(QLatin1StringView("#pr"));
    return pr >= 0 ? rest.left(pr) : rest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView datei = eingabe(daten, laenge);
    const auto laden = Einkauf::LadenIndex::lesen(legeDateiAn(QStringLiteral("Laden.DAT"), datei));
    PRUEFE(laden->lesbar(), "Datei gelesen");

    // The reference: the decoded lines, cut to 255, the articles under a group line by key.
    QHash<QString, QList<QString>> erwartet;
    QStringList schluessel;
    bool inGruppe = false;
    for (const QString &ganz : Katalog::zerlegeZeilen(Katalog::dekodiereDatei(datei))) {
        const QString zeile = ganz.left(Katalog::MaxTextLaenge);
        if (zeile.startsWith(u'#')) {
            inGruppe = true;
            continue;
        }
        if (!inGruppe || !zeile.contains(QLatin1StringView("#pr ")))
            continue;
        const QString s = Einkauf::vergleichsSchluessel(name(zeile));
        if (s.isEmpty())
            continue;
        if (!erwartet.contains(s))
            schluessel << s;
        erwartet[s] << zeile;
    }
    PRUEFE(
        laden->artikelAnzahl() ==
            [&] {
                qsizetype n = 0;
                for (const QList<QString> &z : std::as_const(erwartet))
                    n += z.size();
                return n;
            }(),
        "jeder Artikel im Index");

    // A handful of keys reach every path; thousands would make each run slow.
    for (qsizetype k = 0; k < schluessel.size() && k < 32; ++k) {
        const QList<QString> &zeilen = erwartet[schluessel[k]];
        // A line with an amount comes before one without; among equals, the first on the way.
        const auto hatBetrag = [](const QString &z) {
            return Einkauf::einzelBetrag(Einkauf::einkaufsZeile(Katalog::artikelEintrag(z))).has_value();
        };
        QString beste = zeilen.first();
        for (const QString &z : zeilen) {
            const bool mit = hatBetrag(z);
            if (mit != hatBetrag(beste) ? mit : Katalog::vergleiche(klammer(z), klammer(beste)) < 0)
                beste = z;
        }
        const Einkauf::LadenTreffer t = laden->finde(schluessel[k]);
        PRUEFE(t.gefunden, "Artikel gefunden");
        PRUEFE(t.mehrfach == (zeilen.size() > 1), "mehrfach, wenn mehrere Zeilen");
        PRUEFE(t.listenZeile == Einkauf::einkaufsZeile(Katalog::artikelEintrag(beste)), "die erste auf dem Weg");
        // Asked again, the remembered answer is the same.
        PRUEFE(laden->finde(schluessel[k]).listenZeile == t.listenZeile, "gemerkt wie gefunden");
    }
    // A key the shop does not hold is not found, however its hash falls.
    PRUEFE(!laden->finde(QStringLiteral("\u2603 nicht im laden")).gefunden ||
               erwartet.contains(QStringLiteral("\u2603 nicht im laden")),
           "fremder Schlüssel nicht gefunden");
    return 0;
}
