// The exact decimal reads prices typed by users and found in files: what it accepts must
// print to a text that reads back to the same value, and the arithmetic the total relies
// on must keep its laws.
#include "fuzzhilfe.h"

#include "shoppinglist/kern_dezimal.h"

#include <optional>

using Einkauf::Dezimal;
using Einkauf::DezimalFehler;

namespace {

std::optional<Dezimal> lies(QStringView text)
{
    try {
        return Dezimal::ausText(text);
    } catch (const DezimalFehler &f) {
        PRUEFE(f.meldung() == Dezimal::FormatFehler || f.meldung() == Dezimal::GroessenFehler, "bekannte Meldung");
        return std::nullopt;
    }
}

template <typename Rechnung> void rechneOderGroessenfehler(Rechnung rechnung)
{
    try {
        rechnung();
    } catch (const DezimalFehler &f) {
        PRUEFE(f.meldung() == Dezimal::GroessenFehler, "Rechnen scheitert nur an der Größe");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    // Two texts separated by the first line feed: the second one is the other operand.
    const QString ganz = QString::fromLatin1(eingabe(daten, laenge));
    const qsizetype trenner = ganz.indexOf(u'\n');
    const QStringView a = trenner < 0 ? QStringView(ganz) : QStringView(ganz).left(trenner);
    const QStringView b = trenner < 0 ? QStringView() : QStringView(ganz).mid(trenner + 1);

    const std::optional<Dezimal> x = lies(a);
    PRUEFE(x.has_value() == Dezimal::istZahl(a), "istZahl wie ausText");
    if (!x)
        return 0;
    const std::optional<Dezimal> zurueck = lies(x->text());
    PRUEFE(zurueck && *zurueck == *x, "Text liest sich als derselbe Wert");
    PRUEFE(x->text().indexOf(u'e', 0, Qt::CaseInsensitive) < 0, "Text ohne Exponent");
    PRUEFE(-(-*x) == *x, "doppelte Verneinung");
    PRUEFE(*x + Dezimal() == *x && *x * Dezimal(1) == *x, "neutrale Elemente");
    PRUEFE((*x - *x).istNull(), "x - x = 0");

    const std::optional<Dezimal> y = lies(b);
    if (!y)
        return 0;
    rechneOderGroessenfehler([&] { PRUEFE(*x + *y == *y + *x, "Addition vertauschbar"); });
    rechneOderGroessenfehler([&] { PRUEFE(*x * *y == *y * *x, "Multiplikation vertauschbar"); });
    rechneOderGroessenfehler([&] { PRUEFE(*x - *y == -(*y - *x), "Subtraktion umgekehrt ist verneint"); });
    return 0;
}
