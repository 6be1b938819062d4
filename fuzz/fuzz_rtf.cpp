// The RTF reader on any bytes: what it reads comes back the same after writing and reading
// again, and it never gives more characters than the input has bytes.
#include "fuzzhilfe.h"

#include "texts/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView rtf = eingabe(daten, laenge);
    const Texte::RichText gelesen = Texte::rtfLesen(rtf);
    PRUEFE(gelesen.klartext().size() <= qsizetype(laenge), "nicht mehr Zeichen als Bytes");
    const QByteArray geschrieben = Texte::rtfSchreiben(gelesen);
    for (const char c : geschrieben)
        PRUEFE(static_cast<unsigned char>(c) < 0x80, "geschriebenes RTF ist 7-Bit");
    PRUEFE(Texte::rtfLesen(geschrieben) == gelesen, "lesen, schreiben, lesen gibt dasselbe");
    return 0;
}
