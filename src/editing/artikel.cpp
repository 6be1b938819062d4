#include "editing/artikel.h"

#include "catalogue/textdatei.h"

namespace Bearbeitung {

namespace {

QString schneide(QString text)
{
    if (text.size() > Katalog::MaxTextLaenge)
        text.truncate(Katalog::MaxTextLaenge);
    return text;
}

} // namespace

QString artikelTextNormalisieren(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        ergebnis += text[i];
        if (text[i] == u']') {
            while (i + 1 < text.size() && text[i + 1] == u' ')
                ++i;
        }
    }
    const qsizetype klammer = ergebnis.indexOf(u']');
    ergebnis.insert(klammer + 1, QLatin1StringView("    "));
    return schneide(ergebnis);
}

} // namespace Bearbeitung
