#pragma once

#include <QByteArray>
#include <QImage>

// QR codes of the phone text. Error correction M: a code on a creased printout or a
// glossy screen still reads, and 1,000 bytes still fit a code that a phone's camera takes
// in at arm's length.
namespace Einkauf {

// The code of the bytes (the UTF-8 of the text) as a black-and-white picture: each module
// modulPixel pixels square, with the quiet zone of four modules that readers need around
// it. A null image when the bytes do not fit one code or modulPixel is below 1.
QImage qrBild(const QByteArray &daten, int modulPixel = 6);

// The number of modules along one side of the code, without the quiet zone; 0 when the
// bytes do not fit one code.
int qrModule(const QByteArray &daten);

} // namespace Einkauf
