#include "platform/jpeg.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include <jpeglib.h>

// After jpeglib.h, which it builds on.
#include <jerror.h>

namespace {

struct Fehlerbehandlung
{
    jpeg_error_mgr basis;
    std::jmp_buf sprung;
};

void fehlerAusgang(j_common_ptr info)
{
    // msg_code says what went wrong; the text is made from it in German later.
    std::longjmp(reinterpret_cast<Fehlerbehandlung *>(info->err)->sprung, 1);
}

void keineAusgabe(j_common_ptr) {}

// libjpeg's own texts are English and speak of markers and tables; the user is told in
// German what is wrong with the file.
QString grund(const Fehlerbehandlung &fehler, bool lesen)
{
    switch (fehler.basis.msg_code) {
    case JERR_NO_SOI:
        return QStringLiteral("Die Datei ist kein JPEG-Bild.");
    case JERR_INPUT_EMPTY:
        return QStringLiteral("Die Datei ist leer.");
    case JERR_INPUT_EOF:
        return QStringLiteral("Die Datei endet mitten im Bild.");
    case JERR_OUT_OF_MEMORY:
        return QStringLiteral("Nicht genug Speicher für das Bild.");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return QStringLiteral("Das Bild ist zu groß.");
    case JERR_NOT_COMPILED:
    case JERR_NO_ARITH_TABLE:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL:
        return lesen ? QStringLiteral("Diese Art von JPEG-Bild kann nicht gelesen werden.")
                     : QStringLiteral("Das Bild kann in dieser Form nicht als JPEG gespeichert werden.");
    default:
        return lesen ? QStringLiteral("Die Datei ist beschädigt oder kein lesbares JPEG-Bild.")
                     : QStringLiteral("Das Bild kann nicht als JPEG gespeichert werden.");
    }
}

// Pictures are shown stretched into a small panel; anything above this is a broken or
// hostile header, not a photo, and would only exhaust memory.
constexpr JDIMENSION MaxKante = 20000;
// Working memory of one decode beyond the picture itself.
constexpr long MaxSpeicher = 512L * 1024 * 1024;

struct Eingabeform
{
    int komponenten;
    J_COLOR_SPACE farbraum;
};

// Formats whose rows libjpeg can read as they are, giving the same colours as the RGB888
// conversion: the alpha byte of a non-premultiplied pixel is simply dropped there too.
std::optional<Eingabeform> direktesFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
        return Eingabeform{3, JCS_RGB};
#ifdef JCS_EXTENSIONS
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // A pixel word 0xAARRGGBB lies in memory as B G R A on little-endian machines.
        return Eingabeform{4, QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB};
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return Eingabeform{4, JCS_EXT_RGBX};
#endif
    default:
        return std::nullopt;
    }
}

} // namespace

namespace Jpeg {

Bild lesen(const QString &pfad)
{
    return lesen(pfad, QSize());
}

Bild dekodieren(QByteArrayView daten)
{
    return dekodieren(daten, QSize());
}

Bild lesen(const QString &pfad, QSize mindestens)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {QImage(), datei.errorString()};
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return {QImage(), datei.errorString()};
    return dekodieren(daten, mindestens);
}

Bild dekodieren(QByteArrayView daten, QSize mindestens)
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
        return {QImage(), grund(fehler, true)};
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(daten.data()),
                 static_cast<unsigned long>(daten.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxKante || info.image_height > MaxKante) {
        jpeg_destroy_decompress(&info);
        return {QImage(), QStringLiteral("Das Bild ist zu groß.")};
    }
    // A progressive picture keeps all its coefficients while it is decoded; a huge one must
    // fail with a message, not take the machine's memory.
    info.mem->max_memory_to_use = MaxSpeicher;
    if (mindestens.isValid() && !mindestens.isEmpty()) {
        const auto reicht = [&](unsigned nenner) {
            return (info.image_width + nenner - 1) / nenner >= JDIMENSION(mindestens.width()) &&
                   (info.image_height + nenner - 1) / nenner >= JDIMENSION(mindestens.height());
        };
        unsigned nenner = 1;
        while (nenner < 8 && reicht(nenner * 2))
            nenner *= 2;
        info.scale_num = 1;
        info.scale_denom = nenner;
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

Kodiert kodieren(const QImage &bild, int qualitaet)
{
    return kodieren(bild.size(), qualitaet, [&bild](int) { return bild; });
}

Kodiert kodieren(QSize groesse, int qualitaet, const Streifenquelle &streifen)
{
    const QString keinBild = QStringLiteral("Kein Bild zum Speichern.");
    if (groesse.isEmpty() || !streifen)
        return {QByteArray(), keinBild};

    // Everything that changes while libjpeg runs lives here, in memory that libjpeg knows
    // of, so that its values are sound after a longjmp back out of the library.
    struct Zustand
    {
        jpeg_destination_mgr ziel{};
        QByteArray daten;
        bool ohneSpeicher = false;
        QImage band;
        int bandAnfang = 0;
        QImage::Format format = QImage::Format_RGB888;
    } z;

    z.band = streifen(0);
    if (z.band.isNull() || z.band.width() != groesse.width())
        return {QByteArray(), keinBild};
    // libjpeg-turbo reads 32-bit pixels itself; a converted copy of a ten-page picture cost
    // as much as a third of its encoding.
    const std::optional<Eingabeform> direkt = direktesFormat(z.band.format());
    const Eingabeform form = direkt ? *direkt : Eingabeform{3, JCS_RGB};
    if (direkt)
        z.format = z.band.format();
    else
        z.band = z.band.convertToFormat(z.format);

    jpeg_compress_struct info{};
    Fehlerbehandlung fehler{};
    info.err = jpeg_std_error(&fehler.basis);
    fehler.basis.error_exit = fehlerAusgang;
    fehler.basis.output_message = keineAusgabe;
    info.client_data = &z;

    // The compressed bytes go straight into the result, which grows in place.
    z.ziel.init_destination = [](j_compress_ptr c) {
        auto *zs = static_cast<Zustand *>(c->client_data);
        try {
            zs->daten.resize(1 << 16);
        } catch (const std::bad_alloc &) {
            zs->ohneSpeicher = true;
        }
        if (zs->ohneSpeicher)
            ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
        zs->ziel.next_output_byte = reinterpret_cast<JOCTET *>(zs->daten.data());
        zs->ziel.free_in_buffer = static_cast<size_t>(zs->daten.size());
    };
    z.ziel.empty_output_buffer = [](j_compress_ptr c) -> boolean {
        auto *zs = static_cast<Zustand *>(c->client_data);
        // libjpeg hands over a full buffer whatever free_in_buffer says.
        const qsizetype voll = zs->daten.size();
        try {
            zs->daten.resize(voll * 2);
        } catch (const std::bad_alloc &) {
            zs->ohneSpeicher = true;
        }
        if (zs->ohneSpeicher)
            ERREXIT1(c, JERR_OUT_OF_MEMORY, 1);
        zs->ziel.next_output_byte = reinterpret_cast<JOCTET *>(zs->daten.data()) + voll;
        zs->ziel.free_in_buffer = static_cast<size_t>(zs->daten.size() - voll);
        return TRUE;
    };
    z.ziel.term_destination = [](j_compress_ptr c) {
        auto *zs = static_cast<Zustand *>(c->client_data);
        zs->daten.resize(zs->daten.size() - static_cast<qsizetype>(zs->ziel.free_in_buffer));
    };

    if (setjmp(fehler.sprung)) {
        jpeg_destroy_compress(&info);
        return {QByteArray(), grund(fehler, false)};
    }

    jpeg_create_compress(&info);
    info.dest = &z.ziel;
    info.image_width = static_cast<JDIMENSION>(groesse.width());
    info.image_height = static_cast<JDIMENSION>(groesse.height());
    info.input_components = form.komponenten;
    info.in_color_space = form.farbraum;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualitaet, TRUE);
    jpeg_start_compress(&info, TRUE);
    constexpr int ZeilenJeAufruf = 16;
    JSAMPROW zeilen[ZeilenJeAufruf];
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        if (y - z.bandAnfang >= z.band.height()) {
            z.bandAnfang = y;
            // Let go of the last band first: the source may draw the next one into the same
            // bitmap, which must not have to copy itself away from us.
            z.band = QImage();
            z.band = streifen(y);
            if (!z.band.isNull() && z.band.format() != z.format)
                z.band = z.band.convertToFormat(z.format);
            if (z.band.isNull() || z.band.width() != groesse.width()) {
                jpeg_destroy_compress(&info);
                return {QByteArray(), keinBild};
            }
        }
        const int anzahl = std::min({ZeilenJeAufruf, z.bandAnfang + z.band.height() - y, groesse.height() - y});
        for (int i = 0; i < anzahl; ++i)
            // libjpeg takes non-const rows; it only reads them.
            zeilen[i] = const_cast<unsigned char *>(z.band.constScanLine(y - z.bandAnfang + i));
        jpeg_write_scanlines(&info, zeilen, static_cast<JDIMENSION>(anzahl));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return {std::move(z.daten), QString()};
}

} // namespace Jpeg
