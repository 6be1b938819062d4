#include "shoppinglist/kern_dezimal.h"

#include <algorithm>
#include <array>

namespace Einkauf {

namespace {

using u128 = unsigned __int128;

constexpr int Stellen = 18;
constexpr int GroesstePotenz = 64; // values must stay below 10^64
// Values below 10^-64 are no money: they become zero instead of growing texts of
// thousands of zeros when someone types "1E-99999".
constexpr int KleinstePotenz = -64;
// An exponent beyond this cannot give a valid value any more; clamping keeps the
// arithmetic of absurd exponents such as "1E99999999999" from overflowing.
constexpr std::int64_t ExponentGrenze = 1000000;

constexpr std::array<u128, 39> zehnerPotenzen()
{
    std::array<u128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto Zehn = zehnerPotenzen();

int ziffernAnzahl(u128 betrag)
{
    int n = 1;
    while (n < 39 && betrag >= Zehn[n])
        ++n;
    return n;
}

[[noreturn]] void formatFehler()
{
    throw DezimalFehler(Dezimal::FormatFehler);
}

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Dezimal::Dezimal(std::int64_t ganzzahl)
{
    const bool negativ = ganzzahl < 0;
    // The magnitude of INT64_MIN does not fit an int64; go through unsigned.
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(ganzzahl) : static_cast<std::uint64_t>(ganzzahl);
    *this = ausBetrag(negativ, betrag, 0);
}

Dezimal Dezimal::ausBetrag(bool negativ, u128 betrag, int exponent)
{
    Dezimal d;
    if (betrag == 0)
        return d;
    std::int64_t exp = exponent;
    const int n = ziffernAnzahl(betrag);
    if (n > Stellen) {
        const int weg = n - Stellen;
        const u128 teiler = Zehn[weg];
        u128 rest = betrag % teiler;
        betrag /= teiler;
        exp += weg;
        if (rest * 2 >= teiler) // half up, on the magnitude
            ++betrag;
        if (betrag == Zehn[Stellen]) {
            betrag /= 10;
            ++exp;
        }
    }
    while (betrag % 10 == 0) {
        betrag /= 10;
        ++exp;
    }
    const std::int64_t hoechsteStelle = exp + ziffernAnzahl(betrag) - 1;
    if (hoechsteStelle >= GroesstePotenz)
        throw DezimalFehler(GroessenFehler);
    if (hoechsteStelle < KleinstePotenz)
        return d;
    d.m_koeffizient = static_cast<std::uint64_t>(betrag);
    d.m_exponent = static_cast<int>(exp);
    d.m_negativ = negativ;
    return d;
}

Dezimal Dezimal::ausText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negativ = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negativ = text[i] == u'-';
        ++i;
    }

    u128 koeffizient = 0;
    int gueltige = 0;        // significant digits taken
    int rundungsZiffer = -1; // the first digit beyond the eighteenth
    std::int64_t exponent = 0;
    bool ziffer = false;
    bool komma = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (istZiffer(c)) {
            ziffer = true;
            const int z = c.unicode() - u'0';
            if (koeffizient == 0 && z == 0) {
                if (komma)
                    --exponent; // a zero after the comma still shifts the digits that follow
                continue;
            }
            if (gueltige < Stellen) {
                koeffizient = koeffizient * 10 + z;
                ++gueltige;
                if (komma)
                    --exponent;
            } else {
                if (rundungsZiffer < 0)
                    rundungsZiffer = z;
                if (!komma)
                    ++exponent;
            }
        } else if (c == u',' && !komma) {
            komma = true;
        } else {
            break;
        }
    }
    if (!ziffer && !komma)
        formatFehler();

    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool expNegativ = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegativ = text[i] == u'-';
            ++i;
        }
        if (i >= n || !istZiffer(text[i]))
            formatFehler();
        std::int64_t wert = 0;
        for (; i < n && istZiffer(text[i]); ++i)
            wert = std::min<std::int64_t>(wert * 10 + (text[i].unicode() - u'0'), ExponentGrenze);
        exponent += expNegativ ? -wert : wert;
    }
    if (i != n)
        formatFehler();

    if (rundungsZiffer >= 5)
        ++koeffizient; // ausBetrag folds a carry to 10^18 back into 18 digits
    if (koeffizient == 0)
        return Dezimal();
    exponent = std::clamp<std::int64_t>(exponent, -ExponentGrenze, ExponentGrenze);
    if (koeffizient == Zehn[Stellen]) {
        koeffizient /= 10;
        ++exponent;
    }
    // Leave room for the digits before the limit check of ausBetrag.
    if (exponent > GroesstePotenz)
        throw DezimalFehler(GroessenFehler);
    if (exponent < KleinstePotenz - 2 * Stellen)
        return Dezimal();
    return ausBetrag(negativ, koeffizient, static_cast<int>(exponent));
}

bool Dezimal::istZahl(QStringView text)
{
    try {
        ausText(text);
        return true;
    } catch (const DezimalFehler &) {
        return false;
    }
}

Dezimal Dezimal::operator+(const Dezimal &andere) const
{
    if (andere.istNull())
        return *this;
    if (istNull())
        return andere;
    const auto hoechste = [](const Dezimal &d) { return d.m_exponent + ziffernAnzahl(d.m_koeffizient) - 1; };
    // A common exponent low enough to hold both exactly wherever that matters: 36 digits
    // below the larger leading digit, far under the 18 that survive rounding. Digits of
    // the smaller number that lie below it only count as "something is there" (a sticky
    // last digit), which is all that half-up rounding needs to come out right.
    const int oben = std::max(hoechste(*this), hoechste(andere));
    const int gemeinsam = std::max(std::min(m_exponent, andere.m_exponent), oben - 36);
    const auto skaliert = [gemeinsam](const Dezimal &d) -> u128 {
        if (d.m_exponent >= gemeinsam)
            return u128(d.m_koeffizient) * Zehn[d.m_exponent - gemeinsam] * 10;
        const int weg = gemeinsam - d.m_exponent;
        if (weg >= 39)
            return 1;
        const u128 q = u128(d.m_koeffizient) / Zehn[weg];
        const bool rest = u128(d.m_koeffizient) % Zehn[weg] != 0;
        return q * 10 + (rest ? 1 : 0);
    };
    const u128 a = skaliert(*this);
    const u128 b = skaliert(andere);
    if (m_negativ == andere.m_negativ)
        return ausBetrag(m_negativ, a + b, gemeinsam - 1);
    if (a == b)
        return Dezimal();
    if (a > b)
        return ausBetrag(m_negativ, a - b, gemeinsam - 1);
    return ausBetrag(andere.m_negativ, b - a, gemeinsam - 1);
}

Dezimal Dezimal::operator-(const Dezimal &andere) const
{
    return *this + (-andere);
}

Dezimal Dezimal::operator-() const
{
    Dezimal d = *this;
    if (!d.istNull())
        d.m_negativ = !d.m_negativ;
    return d;
}

Dezimal Dezimal::operator*(const Dezimal &andere) const
{
    if (istNull() || andere.istNull())
        return Dezimal();
    return ausBetrag(m_negativ != andere.m_negativ, u128(m_koeffizient) * andere.m_koeffizient,
                     m_exponent + andere.m_exponent);
}

Dezimal Dezimal::operator*(std::int64_t faktor) const
{
    if (istNull() || faktor == 0)
        return Dezimal();
    const bool negativ = faktor < 0;
    const std::uint64_t betrag = negativ ? 0 - static_cast<std::uint64_t>(faktor) : static_cast<std::uint64_t>(faktor);
    return ausBetrag(m_negativ != negativ, u128(m_koeffizient) * betrag, m_exponent);
}

QString Dezimal::text() const
{
    if (istNull())
        return QStringLiteral("0");
    const QString ziffern = QString::number(m_koeffizient);
    QString ergebnis;
    if (m_negativ)
        ergebnis += u'-';
    if (m_exponent >= 0) {
        ergebnis += ziffern;
        ergebnis += QString(m_exponent, u'0');
        return ergebnis;
    }
    const qsizetype ganzStellen = ziffern.size() + m_exponent;
    if (ganzStellen > 0) {
        ergebnis += ziffern.left(ganzStellen);
        ergebnis += u',';
        ergebnis += ziffern.mid(ganzStellen);
    } else {
        ergebnis += QLatin1StringView("0,");
        ergebnis += QString(-ganzStellen, u'0');
        ergebnis += ziffern;
    }
    return ergebnis;
}

} // namespace Einkauf
