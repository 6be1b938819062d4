#include "catalogue/cp1252.h"

#include <array>

namespace Katalog {

namespace {

// 0x80-0x9F of Windows-1252. The five bytes Windows leaves unassigned decode to the C1
// control of the same value, so a file with such a byte survives a rewrite unchanged.
constexpr std::array<char16_t, 32> hoheSteuerzeichen = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> baueDekodierTabelle()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = char16_t(b);
    for (int b = 0; b < 32; ++b)
        t[0x80 + b] = hoheSteuerzeichen[b];
    return t;
}

constexpr std::array<char16_t, 256> dekodierTabelle = baueDekodierTabelle();

constexpr std::array<short, 256> baueKodierTabelle()
{
    std::array<short, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = short(c);
    for (int b = 0; b < 32; ++b) {
        // A C1 control can be held only where Windows-1252 leaves its byte unassigned.
        t[0x80 + b] = hoheSteuerzeichen[b] == 0x80 + b ? short(0x80 + b) : short(-1);
    }
    return t;
}

constexpr std::array<short, 256> kodierTabelle = baueKodierTabelle();

// The byte for a character, or -1 when Windows-1252 cannot hold it.
inline int kodiere(char16_t c)
{
    if (c < 0x100)
        return kodierTabelle[c];
    for (int b = 0; b < 32; ++b) {
        if (hoheSteuerzeichen[b] == c)
            return 0x80 + b;
    }
    return -1;
}

} // namespace

QString decodeCp1252(QByteArrayView bytes)
{
    // Windows-1252 is Latin-1 except for 0x80-0x9F: let Qt's vectorised Latin-1 conversion do
    // the bulk and mend the few characters of that range afterwards, if there are any.
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    const auto *quelle = reinterpret_cast<const unsigned char *>(bytes.data());
    unsigned char hoch = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        hoch |= (quelle[i] & 0xE0) == 0x80 ? 1 : 0;
    if (hoch) {
        auto *ziel = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            ziel[i] = dekodierTabelle[quelle[i]];
    }
    return text;
}

std::optional<QByteArray> encodeCp1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *ziel = bytes.data();
    const char16_t *quelle = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = kodiere(quelle[i]);
        if (b < 0)
            return std::nullopt;
        ziel[i] = char(b);
    }
    return bytes;
}

bool haengeCp1252An(QByteArray &ziel, QStringView text)
{
    const qsizetype anfang = ziel.size();
    ziel.resize(anfang + text.size());
    char *z = ziel.data() + anfang;
    const char16_t *quelle = text.utf16();
    // Latin-1 outside the C1 range, by far the most common text, in a loop the compiler can
    // vectorise: there the byte is the character's code.
    char16_t oder = 0;
    char16_t c1 = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = quelle[i];
        z[i] = char(c);
        oder |= c;
        c1 |= (c & 0xFFE0) == 0x80 ? 1 : 0;
    }
    if (oder < 0x100 && !c1)
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = kodiere(quelle[i]);
        if (b < 0)
            return false;
        z[i] = char(b);
    }
    return true;
}

std::optional<QChar> firstUnencodable(QStringView text)
{
    for (QChar c : text) {
        if (kodiere(c.unicode()) < 0)
            return c;
    }
    return std::nullopt;
}

namespace {

// The length of the valid UTF-8 sequence at p (shortest form, no surrogates, at most
// U+10FFFF), or 0.
qsizetype utf8Folge(const unsigned char *p, const unsigned char *ende)
{
    const unsigned char b = p[0];
    qsizetype n;
    unsigned char min = 0x80, max = 0xBF; // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            min = 0xA0;
        else if (b == 0xED)
            max = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            min = 0x90;
        else if (b == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (ende - p < n || p[1] < min || p[1] > max)
        return 0;
    for (qsizetype i = 2; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

bool hatUtf8Bom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

} // namespace

bool istUtf8Text(QByteArrayView bytes)
{
    if (hatUtf8Bom(bytes))
        return true;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *ende = p + bytes.size();
    bool mehrbytig = false;
    while (p < ende) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const qsizetype n = utf8Folge(p, ende);
        if (n == 0)
            return false;
        mehrbytig = true;
        p += n;
    }
    return mehrbytig;
}

QString dekodiereDatei(QByteArrayView bytes)
{
    if (!istUtf8Text(bytes))
        return decodeCp1252(bytes);
    if (hatUtf8Bom(bytes))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

} // namespace Katalog
