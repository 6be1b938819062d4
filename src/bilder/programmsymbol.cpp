#include "bilder/programmsymbol.h"

#include <QDir>
#include <QIconEngine>

namespace Bilder {

namespace {

// The icon's pictures are decoded when something first draws or asks for one, not when the
// icon is made: at start the program only names them, and the window system asks for them
// once the window stands. The sizes come from the file names, so knowing them decodes
// nothing either. What is drawn, in any mode and size, is what Qt's own icon of the same
// files draws.
class Symbolmotor final : public QIconEngine
{
public:
    explicit Symbolmotor(QList<std::pair<QSize, QString>> bilder) : m_bilder(std::move(bilder)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        geladen().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &groesse, QIcon::Mode mode, QIcon::State state) override
    {
        return geladen().pixmap(groesse, mode, state);
    }
    QSize actualSize(const QSize &groesse, QIcon::Mode mode, QIcon::State state) override
    {
        return geladen().actualSize(groesse, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The pictures are the normal, switched-off ones; other modes are drawn from them.
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> groessen;
        for (const auto &[groesse, datei] : m_bilder)
            groessen.append(groesse);
        return groessen;
    }
    bool isNull() override { return m_bilder.isEmpty(); }
    QString key() const override { return QStringLiteral("Programmsymbol"); }
    QIconEngine *clone() const override { return new Symbolmotor(*this); }

private:
    QIcon &geladen()
    {
        if (m_geladen.isNull()) {
            for (const auto &[groesse, datei] : m_bilder)
                m_geladen.addFile(datei, groesse);
        }
        return m_geladen;
    }

    QList<std::pair<QSize, QString>> m_bilder;
    QIcon m_geladen;
};

} // namespace

QIcon programmSymbol()
{
    QList<std::pair<QSize, QString>> bilder;
    const QDir ordner(QStringLiteral(":/bilder"));
    for (const QString &datei : ordner.entryList({QStringLiteral("marktbogen-*.png")}, QDir::Files)) {
        // "marktbogen-48.png" is 48 × 48 pixels.
        bool zahl = false;
        const int seite = QStringView(datei).sliced(11).chopped(4).toInt(&zahl);
        if (zahl && seite > 0)
            bilder.append({QSize(seite, seite), ordner.filePath(datei)});
    }
    return QIcon(new Symbolmotor(std::move(bilder)));
}

} // namespace Bilder
