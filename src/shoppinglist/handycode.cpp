#include "shoppinglist/handycode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace Einkauf {

namespace {

constexpr int Ruhezone = 4;

struct CodeFreigabe
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using Code = std::unique_ptr<QRcode, CodeFreigabe>;

struct EingabeFreigabe
{
    void operator()(QRinput *eingabe) const { QRinput_free(eingabe); }
};

// Byte mode, so the phone gets the bytes exactly as written, behind the ECI mark for UTF-8:
// without it readers guess the character set, and a guess of Shift JIS turns "Gemüse" into
// Japanese.
Code kodiere(const QByteArray &daten)
{
    constexpr unsigned int EciUtf8 = 26;
    const std::unique_ptr<QRinput, EingabeFreigabe> eingabe(QRinput_new2(0, QR_ECLEVEL_M));
    if (!eingabe || QRinput_appendECIheader(eingabe.get(), EciUtf8) != 0 ||
        QRinput_append(eingabe.get(), QR_MODE_8, int(daten.size()),
                       reinterpret_cast<const unsigned char *>(daten.constData())) != 0)
        return nullptr;
    return Code(QRcode_encodeInput(eingabe.get()));
}

} // namespace

int qrModule(const QByteArray &daten)
{
    const Code code = kodiere(daten);
    return code ? code->width : 0;
}

QImage qrBild(const QByteArray &daten, int modulPixel)
{
    if (modulPixel < 1)
        return {};
    const Code code = kodiere(daten);
    if (!code)
        return {};
    const int breite = code->width;
    const int seite = (breite + 2 * Ruhezone) * modulPixel;
    QImage bild(seite, seite, QImage::Format_Grayscale8);
    bild.fill(255);
    for (int y = 0; y < breite; ++y) {
        for (int x = 0; x < breite; ++x) {
            // The lowest bit of each module says dark; the others are the encoder's notes.
            if ((code->data[y * breite + x] & 1) == 0)
                continue;
            for (int py = 0; py < modulPixel; ++py) {
                uchar *zeile = bild.scanLine((y + Ruhezone) * modulPixel + py);
                std::fill_n(zeile + (x + Ruhezone) * modulPixel, modulPixel, uchar(0));
            }
        }
    }
    return bild;
}

} // namespace Einkauf
