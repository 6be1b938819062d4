#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A property that does not hold is a finding like a crash: libFuzzer keeps the input.
#define PRUEFE(bedingung, was)                                                                                         \
    do {                                                                                                               \
        if (!(bedingung)) {                                                                                            \
            std::fprintf(stderr, "Eigenschaft verletzt: %s (%s:%d)\n", was, __FILE__, __LINE__);                       \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline QByteArrayView eingabe(const std::uint8_t *daten, std::size_t laenge)
{
    return QByteArrayView(reinterpret_cast<const char *>(daten), qsizetype(laenge));
}

// One folder for the whole run, in memory where the machine has it: the safe write syncs
// every file, which on a disk would make each run wait for it.
inline const QString &arbeitsordner()
{
    static const std::unique_ptr<QTemporaryDir> ordner =
        std::make_unique<QTemporaryDir>(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                            ? QStringLiteral("/dev/shm/marktbogen-fuzz-XXXXXX")
                                            : QDir::tempPath() + QStringLiteral("/marktbogen-fuzz-XXXXXX"));
    static const QString pfad = ordner->path() + QLatin1Char('/');
    return pfad;
}

// Writes bytes as they are, without the program's own write, so that the parser sees them
// exactly as a file on disk.
inline QString legeDateiAn(const QString &name, QByteArrayView inhalt)
{
    const QString pfad = arbeitsordner() + name;
    std::FILE *f = std::fopen(QFile::encodeName(pfad).constData(), "wb");
    PRUEFE(f, "Arbeitsdatei anlegen");
    if (!inhalt.isEmpty())
        PRUEFE(std::fwrite(inhalt.data(), 1, size_t(inhalt.size()), f) == size_t(inhalt.size()),
               "Arbeitsdatei schreiben");
    std::fclose(f);
    return pfad;
}
