#include "mainwindow/infolader.h"

#include "platform/jpeg.h"

#include <QFile>
#include <QImageReader>
#include <QMutexLocker>

#include <functional>
#include <sys/stat.h>

// Size, modification time to the nanosecond and inode: a picture rewritten in the same
// second, or replaced by a renamed copy, is decoded again.
struct InfoLader::Stand
{
    qint64 groesse = 0;
    qint64 zeitSekunden = 0;
    qint64 zeitNanosekunden = 0;
    quint64 inode = 0;
    bool operator==(const Stand &) const = default;
};

struct InfoLader::Eintrag
{
    Stand stand;
    QImage bild;
};

namespace {

// Panel pictures are small (230 x 230 pixels are about 200 KB); this holds the pictures of a
// few dozen articles.
constexpr int cacheKilobytes = 16 * 1024;

} // namespace

InfoLader::InfoLader(QObject *parent) : QObject(parent), m_cache(cacheKilobytes)
{
    // One decode for the article selected now, one for the article left behind, whose
    // decode cannot be stopped once it runs.
    m_pool.setMaxThreadCount(2);
}

InfoLader::~InfoLader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

quint64 InfoLader::neueAnfrage()
{
    return ++m_anfrage;
}

std::optional<InfoLader::Stand> InfoLader::standVon(const QString &pfad)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stand{qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), quint64(st.st_ino)};
}

QString InfoLader::schluessel(const QString &pfad, int kante)
{
    return QString::number(kante) + u'\n' + pfad;
}

std::optional<QImage> InfoLader::gespeichert(const QString &pfad, int kante)
{
    const std::optional<Stand> stand = standVon(pfad);
    if (!stand)
        return std::nullopt;
    const QMutexLocker sperre(&m_cacheSperre);
    const Eintrag *eintrag = m_cache.object(schluessel(pfad, kante));
    if (!eintrag || eintrag->stand != *stand)
        return std::nullopt;
    return eintrag->bild;
}

template <typename Aufgabe> void InfoLader::starten(Aufgabe aufgabe)
{
    ++m_offen;
    // Started once the selection is handled and the window has returned to its event loop:
    // a worker woken at once competes with the window for the processor while it draws the
    // new selection, and on two cores that was felt.
    QMetaObject::invokeMethod(
        this,
        [this, aufgabe = std::move(aufgabe)]() mutable {
            m_pool.start([this, aufgabe = std::move(aufgabe)] {
                std::function<void()> fertig = aufgabe();
                QMetaObject::invokeMethod(
                    this,
                    [this, fertig = std::move(fertig)] {
                        --m_offen;
                        fertig();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void InfoLader::bildLaden(const QString &pfad, int kante)
{
    const quint64 anfrage = m_anfrage.load();
    starten([this, pfad, kante, anfrage]() -> std::function<void()> {
        // Scrolling through the articles leaves requests behind before they start.
        if (anfrage != m_anfrage.load())
            return [] {};
        // Taken before the file is read: should it change meanwhile, the next look finds
        // another state and decodes again.
        const std::optional<Stand> stand = standVon(pfad);
        Dekodiert neu;
        if (std::optional<QImage> bild = gespeichert(pfad, kante)) {
            neu.bild = std::move(*bild);
        } else {
            neu = dekodieren(pfad, kante);
            if (!neu.bild.isNull()) {
                // A plain stretch to the square; the panel stretches it again to its own size.
                neu.bild = neu.bild.scaled(kante, kante, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (stand) {
                    const QMutexLocker sperre(&m_cacheSperre);
                    m_cache.insert(schluessel(pfad, kante), new Eintrag{*stand, neu.bild},
                                   int(neu.bild.sizeInBytes() / 1024) + 1);
                }
            }
        }
        return [this, anfrage, pfad, neu = std::move(neu)] {
            if (anfrage == m_anfrage.load())
                Q_EMIT bildGeladen(anfrage, pfad, neu.bild, neu.fehler);
        };
    });
}

void InfoLader::textLaden(const QString &pfad)
{
    const quint64 anfrage = m_anfrage.load();
    starten([this, pfad, anfrage]() -> std::function<void()> {
        if (anfrage != m_anfrage.load())
            return [] {};
        Texte::InfoText text = Texte::infoTextAnfangLesen(pfad);
        return [this, anfrage, pfad, text = std::move(text)] {
            if (anfrage == m_anfrage.load())
                Q_EMIT textGeladen(anfrage, pfad, text);
        };
    });
}

InfoLader::Dekodiert InfoLader::dekodieren(const QString &pfad, int kante)
{
    if (pfad.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        QImageReader leser(pfad, "bmp");
        QImage bild = leser.read();
        if (bild.isNull())
            return {QImage(), leser.errorString()};
        return {bild, QString()};
    }
    Jpeg::Bild jpeg = Jpeg::lesen(pfad, QSize(kante, kante));
    return {std::move(jpeg.bild), jpeg.fehler};
}
