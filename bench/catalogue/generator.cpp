/*
 * Builds the text of a price database line by line in memory, encodes it and writes it in one go.
 * All variation comes from one generator with a fixed start value, so adding, removing or moving a
 * draw changes the rest of the file and makes new timings incomparable with old ones. The lookup
 * of a group of 40 articles reads no file: it repeats the arithmetic that spread the articles and
 * formats the group line with the same helper.
 */
#include "generator.h"

#include "catalogue/cp1252.h"
#include "catalogue/textformen.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QStringList>

#include <cstdint>

namespace {

// A fixed pseudo-random sequence, so every run measures the same file.
class Zufall
{
public:
    explicit Zufall(std::uint32_t saat) : m_zustand(saat) {}
    // Returns 0 to grenze - 1; grenze must not be 0. The state wraps modulo 2^32, where the low
    // bits repeat quickly (the lowest just alternates), so the upper 24 bits are used.
    std::uint32_t naechste(std::uint32_t grenze)
    {
        m_zustand = m_zustand * 1664525u + 1013904223u;
        return (m_zustand >> 8) % grenze;
    }

private:
    std::uint32_t m_zustand;
};

const char16_t *const gruppenNamen[] = {
    u"Obst und Gemüse", u"Milchprodukte", u"Brot und Backwaren", u"Käse",           u"Wurst und Schinken", u"Getränke",
    u"Tiefkühlkost",    u"Süßwaren",      u"Drogerie",           u"Kaffee und Tee", u"Konserven",          u"Gewürze",
};

const char16_t *const woerter[] = {
    u"Äpfel",  u"Birnen",  u"Zucker",     u"Bananen", u"Öl",         u"Müsli",     u"Brötchen", u"Weißwein",
    u"Quark",  u"Joghurt", u"Butter",     u"Gouda",   u"Salami",     u"Kaffee",    u"Tee",      u"Mehl",
    u"Nudeln", u"Reis",    u"Tomaten",    u"Gurken",  u"Spülmittel", u"Zahnpasta", u"Seife",    u"Saft",
    u"Wasser", u"Bier",    u"Schokolade", u"Kekse",   u"Eis",        u"Pizza",     u"Erbsen",   u"Pfeffer",
};

const char16_t *const zusaetze[] = {u"", u" bio", u" 1l", u" 500g", u" 1,5% Fett", u" groß", u" extra", u" (Angebot)"};

// An entry is drawn by its index, so the three empty ones leave about half of the articles without
// a shelf text.
const char16_t *const regale[] = {u"", u"", u"", u" G2 re", u" G3 li", u" K1"};

// Number 5 gives "#[05]  Getränke 5", then 20 blanks and "#IMG=gruppe5.jpg". Two digits are only
// the minimum width: 250 gives "#[250]". The number behind the name keeps group names distinct, as
// the twelve names repeat.
QString gruppenZeile(int nummer)
{
    QString zeile = QStringLiteral("#[%1]  %2 %3")
                        .arg(nummer, 2, 10, QLatin1Char('0'))
                        .arg(QString::fromUtf16(gruppenNamen[nummer % std::size(gruppenNamen)]))
                        .arg(nummer);
    // Every fifth group was renamed once and kept its picture marker behind 20 blanks.
    if (nummer % 5 == 0)
        zeile += QString(20, QLatin1Char(' ')) + QStringLiteral("#IMG=gruppe%1.jpg").arg(nummer);
    return zeile;
}

} // namespace

void erzeugeDatenbank(const QString &pfad, int gruppen, int artikel)
{
    Zufall zufall(20260315u);
    QStringList zeilen{QStringLiteral("[Einstellungen]"), QStringLiteral(" "), QStringLiteral("Eingang=1"),
                       QStringLiteral("Kasse=%1").arg(gruppen), QStringLiteral(" ")};
    const QDate start(2006, 3, 12);
    for (int g = 0; g < gruppen; ++g) {
        const int nummer = g + 1;
        zeilen << gruppenZeile(nummer);
        // The end of one group is the start of the next, so no article is lost when the division
        // leaves a remainder: 10 articles in 3 groups give 3, 3 and 4. The product needs 64 bits,
        // since 1000000 * 24999 does not fit an int.
        const int vonArtikel = int(qint64(artikel) * g / gruppen);
        const int bisArtikel = int(qint64(artikel) * (g + 1) / gruppen);
        for (int a = vonArtikel; a < bisArtikel; ++a) {
            const QString klammer = QStringLiteral("[%1%2]")
                                        .arg(nummer, 2, 10, QLatin1Char('0'))
                                        .arg(QString::fromUtf16(regale[zufall.naechste(std::size(regale))]));
            const QString name = QString::fromUtf16(woerter[zufall.naechste(std::size(woerter))]) +
                                 QString::fromUtf16(zusaetze[zufall.naechste(std::size(zusaetze))]) +
                                 QStringLiteral(" Nr. %1").arg(a);
            const int cent = int(zufall.naechste(2500)) + 9; // 0,09 to 25,08
            const QString preis = QStringLiteral("%1,%2").arg(cent / 100).arg(cent % 100, 2, 10, QLatin1Char('0'));
            // The offset of 0 to 6999 days gives dates from 12 March 2006 to 10 May 2025.
            zeilen << klammer + QStringLiteral("    ") + name + QStringLiteral("  #pr EUR ") +
                          Katalog::preisFuerDatei(preis) + QStringLiteral(" #Datum:") +
                          Katalog::datumText(start.addDays(zufall.naechste(7000)));
        }
        // Editing leaves an empty line behind now and then.
        if (g % 7 == 3)
            zeilen << QString();
    }

    QByteArray bytes;
    // Every line gets its CR LF, the last one and the empty ones too.
    for (const QString &z : zeilen) {
        Katalog::haengeCp1252An(bytes, z);
        bytes += "\r\n";
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(bytes) != bytes.size())
        qFatal("cannot write the benchmark database %s", qPrintable(pfad));
}

QString gruppenEintragMit40Artikeln(int gruppen, int artikel)
{
    // The group in the middle; with the default sizes every group holds 40 articles.
    for (int g = gruppen / 2; g < gruppen; ++g) {
        // These bounds must stay the same as in erzeugeDatenbank, or the entry may name a group of
        // another size. With the defaults the first try, g = 125, gives 5040 - 5000 = 40 and so
        // group 126.
        const int anzahl = int(qint64(artikel) * (g + 1) / gruppen) - int(qint64(artikel) * g / gruppen);
        if (anzahl == 40)
            return Katalog::gruppenEintrag(gruppenZeile(g + 1));
    }
    // No group from the middle upwards holds 40: the middle one is returned, and the caller has to
    // check its size.
    return Katalog::gruppenEintrag(gruppenZeile(gruppen / 2 + 1));
}
