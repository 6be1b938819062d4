#pragma once

#include "texts/infodatei.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <optional>

// Loads what the info panel shows away from the window's thread: an article's picture,
// decoded and stretched to the panel's square, and its info text. A photo of a camera takes
// longer to decode than a key press lasts, and a long text longer still, so the window
// asks, returns to its events, and gets the result by a signal.
//
// Every selection starts a new request; a result that arrives for an older one is dropped
// (a picture still goes into the cache). Pictures are kept, panel-sized, in a small cache
// keyed by path, size and modification time, so that selecting an article again or
// changing the group shows its picture at once.
class InfoLader final : public QObject
{
    Q_OBJECT
public:
    explicit InfoLader(QObject *parent = nullptr);
    // Waits for work already running: a task never outlives the object it reports to.
    ~InfoLader() override;

    // A new selection: results of the requests before it are dropped from now on.
    quint64 neueAnfrage();
    quint64 anfrage() const { return m_anfrage.load(); }

    // The picture of this file stretched to kante x kante, if it was decoded since the file
    // last changed.
    std::optional<QImage> gespeichert(const QString &pfad, int kante);

    // Starts decoding for the current request; bildGeladen follows.
    void bildLaden(const QString &pfad, int kante);
    // Starts reading an info text as the panel shows it; textGeladen follows.
    void textLaden(const QString &pfad);

    // Tasks are still running or their results not yet delivered.
    bool arbeitet() const { return m_offen > 0; }

    struct Dekodiert
    {
        QImage bild;
        QString fehler;
    };
    // A JPEG is decoded at the smallest scale that still covers kante x kante; a bitmap is
    // decoded by Qt, within Qt's limit on image memory.
    static Dekodiert dekodieren(const QString &pfad, int kante);

Q_SIGNALS:
    // A null picture with the reason when the file could not be decoded.
    void bildGeladen(quint64 anfrage, const QString &pfad, const QImage &bild, const QString &fehler);
    void textGeladen(quint64 anfrage, const QString &pfad, const Texte::InfoText &text);

private:
    struct Stand; // what identifies a file's content
    struct Eintrag;
    static std::optional<Stand> standVon(const QString &pfad);
    static QString schluessel(const QString &pfad, int kante);
    // Runs the task on the pool; fertig is then called on this object's thread.
    template <typename Aufgabe> void starten(Aufgabe aufgabe);

    std::atomic<quint64> m_anfrage{0};
    int m_offen = 0;
    QMutex m_cacheSperre;
    QCache<QString, Eintrag> m_cache;
    QThreadPool m_pool;
};
