/*
 * Reads the text out of a recorded picture by playing it onto a paint device whose engine draws
 * nothing and only notes the text items. seitenText creates the device, replays the picture
 * through a painter and returns the collected pieces in drawing order.
 */
#include "seitentext.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace {

class TextEngine final : public QPaintEngine
{
public:
    QList<Textstueck> stuecke;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Lines (cut marks) carry no text; without these the engine's defaults call each other.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The position arrives in the painter's own coordinates; the transform maps it to device
        // pixels, so pieces drawn under a shift or a scale can be compared.
        stuecke.append({painter()->transform().map(p), item.text(), painter()->pen().color()});
    }
    Type type() const override { return QPaintEngine::User; }
};

// Replayed at the resolution a picture assumes for itself, so that it draws at the
// coordinates it was recorded with.
class TextGeraet final : public QPaintDevice
{
public:
    TextGeraet() : m_dpi(QPicture().logicalDpiY()) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    // Mutable because paintEngine() is const but has to hand out an engine that can be written to.
    mutable TextEngine m_engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 20 * m_dpi;
        case PdmWidthMM:
        case PdmHeightMM:
            // 20 inches in millimetres, 508, to match the 20 * m_dpi pixels above.
            return 20 * 254 / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
};

} // namespace

QList<Textstueck> seitenText(const QPicture &bild)
{
    TextGeraet geraet;
    QPainter maler(&geraet);
    // play() is not const, so a copy is played.
    QPicture kopie(bild);
    kopie.play(&maler);
    maler.end();
    return geraet.m_engine.stuecke;
}
