#include "platform/jpeg.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

struct Fehlerbehandlung
{
    jpeg_error_mgr basis;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
};

void fehlerAusgang(j_common_ptr info)
{
    auto *fehler = reinterpret_cast<Fehlerbehandlung *>(info->err);
    (*info->err->format_message)(info, fehler->text);
    std::longjmp(fehler->sprung, 1);
}

void keineAusgabe(j_common_ptr) {}

// Pictures are shown stretched into a small panel; anything above this is a broken or
// hostile header, not a photo, and would only exhaust memory.
constexpr JDIMENSION MaxKante = 20000;

} // namespace

namespace Jpeg {

Bild lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {QImage(), datei.errorString()};
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return {QImage(), datei.errorString()};
    return dekodieren(daten);
}

Bild dekodieren(QByteArrayView daten)
{
    if (daten.isEmpty())
        return {QImage(), QStringLiteral("Die Datei ist leer.")};

    jpeg_decompress_struct info{};
    Fehlerbehandlung fehler{};
    info.err = jpeg_std_error(&fehler.basis);
    fehler.basis.error_exit = fehlerAusgang;
    fehler.basis.output_message = keineAusgabe;

    // Objects with destructors live before setjmp: a longjmp must not skip one.
    QImage bild;
    std::vector<unsigned char> zeile;
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_decompress(&info);
        return {QImage(), QString::fromLocal8Bit(fehler.text)};
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(daten.data()),
                 static_cast<unsigned long>(daten.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxKante || info.image_height > MaxKante) {
        jpeg_destroy_decompress(&info);
        return {QImage(), QStringLiteral("Das Bild ist zu groß.")};
    }
    info.out_color_space = JCS_RGB; // also turns grey and CMYK/YCCK into RGB where libjpeg can
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);

    const bool cmyk = info.out_color_space == JCS_CMYK;
    bild = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (bild.isNull()) {
        jpeg_destroy_decompress(&info);
        return {QImage(), QStringLiteral("Nicht genug Speicher für das Bild.")};
    }
    zeile.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW ziel = cmyk ? zeile.data() : bild.scanLine(y);
        jpeg_read_scanlines(&info, &ziel, 1);
        if (cmyk) {
            // Adobe writes inverted CMYK; black = 255 - K after the inversion.
            unsigned char *aus = bild.scanLine(y);
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                const unsigned char *p = &zeile[x * 4];
                aus[x * 3 + 0] = static_cast<unsigned char>(p[0] * p[3] / 255);
                aus[x * 3 + 1] = static_cast<unsigned char>(p[1] * p[3] / 255);
                aus[x * 3 + 2] = static_cast<unsigned char>(p[2] * p[3] / 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return {bild, QString()};
}

Kodiert kodieren(const QImage &eingabe, int qualitaet)
{
    if (eingabe.isNull())
        return {QByteArray(), QStringLiteral("Kein Bild zum Speichern.")};
    const QImage bild = eingabe.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct info{};
    Fehlerbehandlung fehler{};
    info.err = jpeg_std_error(&fehler.basis);
    fehler.basis.error_exit = fehlerAusgang;
    fehler.basis.output_message = keineAusgabe;

    unsigned char *volatile puffer = nullptr;
    unsigned long groesse = 0;
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_compress(&info);
        std::free(puffer);
        return {QByteArray(), QString::fromLocal8Bit(fehler.text)};
    }

    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, const_cast<unsigned char **>(&puffer), &groesse);
    info.image_width = static_cast<JDIMENSION>(bild.width());
    info.image_height = static_cast<JDIMENSION>(bild.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualitaet, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes a non-const row; it only reads it.
        JSAMPROW zeile = const_cast<unsigned char *>(bild.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &zeile, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray ergebnis(reinterpret_cast<const char *>(puffer), static_cast<qsizetype>(groesse));
    jpeg_destroy_compress(&info);
    std::free(puffer);
    return {ergebnis, QString()};
}

} // namespace Jpeg
