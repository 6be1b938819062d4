/*
 * Keeps print jobs as data instead of printing them, and turns a recorded page picture back into
 * texts and lines. A job opens with beginneAuftrag, takes neueSeite and zeichneSeite calls, and
 * closes with beendeAuftrag or brichAuftragAb; m_druckt guards these steps, which work on the last
 * entry of auftraege. Seiteninhalt::lies replays a QPicture through a QPainter onto
 * AufnahmeGeraet, whose AufnahmeEngine appends what it receives to the Seiteninhalt being built.
 */
#include "support/fakedrucker.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <climits>

FakeDrucker::FakeDrucker()
{
    setzeDruckgeraet(this);
}

FakeDrucker::~FakeDrucker()
{
    // Leaves no device registered, rather than restoring one that was set before this object.
    setzeDruckgeraet(nullptr);
}

QSize FakeDrucker::papierPixel() const
{
    if (!istVorhanden)
        return {};
    // The paper turns with the orientation, as a real printer reports it.
    return ausrichtungWert == poLandscape ? papier.transposed() : papier;
}

bool FakeDrucker::setzeAusrichtung(TPrinterOrientation o)
{
    if (!istVorhanden)
        return false;
    ausrichtungWert = o;
    return true;
}

bool FakeDrucker::setzeTitel(const QString &titel)
{
    if (!istVorhanden)
        return false;
    titelWert = titel;
    return true;
}

bool FakeDrucker::beginneAuftrag()
{
    // A second start during a running job is refused, so the open job stays the last entry that
    // the other methods change.
    if (!istVorhanden || !startGelingt || m_druckt)
        return false;
    Auftrag a;
    a.titel = titelWert;
    a.kopien = kopienWert;
    auftraege.append(a);
    // Must be set before nachStart runs: brichAuftragAb ignores a cancel while m_druckt is false.
    m_druckt = true;
    if (nachStart)
        nachStart();
    return true;
}

bool FakeDrucker::neueSeite()
{
    if (!m_druckt)
        return false;
    ++auftraege.last().blaetter;
    return true;
}

bool FakeDrucker::beendeAuftrag()
{
    if (!m_druckt)
        return false;
    auftraege.last().beendet = true;
    m_druckt = false;
    return true;
}

void FakeDrucker::brichAuftragAb()
{
    if (!m_druckt)
        return;
    auftraege.last().abgebrochen = true;
    m_druckt = false;
}

void FakeDrucker::zeichneSeite(const QPicture &bild, double skalaX, double skalaY)
{
    if (!m_druckt)
        return;
    // Passes the number of pages recorded so far, so 0 before the first. The reference into
    // auftraege is taken after the callback, which may itself change the list.
    if (vorSeite)
        vorSeite(int(auftraege.last().seiten.size()));
    Auftrag &a = auftraege.last();
    // blaetter starts at 1, so pages before the first neueSeite get sheet 0, and those after it
    // get 2 - 1 = 1. Pages drawn without a neueSeite between them share a sheet.
    a.seiten.append({bild, skalaX, skalaY, a.blaetter - 1});
}

namespace {

class AufnahmeEngine final : public QPaintEngine
{
public:
    // With AllFeatures QPainter emulates nothing and leaves the transform to the engine, which is
    // why the draw methods map the points themselves.
    explicit AufnahmeEngine(Seiteninhalt &ziel) : QPaintEngine(QPaintEngine::AllFeatures), m_ziel(ziel) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // A state update carries just what changed, so pen width and transform are kept until
        // their dirty flag comes again.
        if (state.state() & QPaintEngine::DirtyPen)
            m_stift = state.pen().widthF();
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        m_ziel.texte.append({m_transform.map(p), ti.text(), ti.font().pixelSize()});
    }
    void drawLines(const QLineF *lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            m_ziel.linien.append({m_transform.map(lines[i]), m_stift});
    }
    void drawLines(const QLine *lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            m_ziel.linien.append({m_transform.map(QLineF(lines[i])), m_stift});
    }
    // Pictures keep lines as polylines. Filled shapes are not looked at; the defaults
    // would call each other for ever.
    void drawPolygon(const QPointF *punkte, int n, PolygonDrawMode modus) override
    {
        // n points give n - 1 lines, so three points give two, and none closes the shape. Zero or
        // one point gives nothing.
        if (modus != PolylineMode)
            return;
        for (int i = 0; i + 1 < n; ++i)
            m_ziel.linien.append({m_transform.map(QLineF(punkte[i], punkte[i + 1])), m_stift});
    }
    void drawPolygon(const QPoint *punkte, int n, PolygonDrawMode modus) override
    {
        if (modus != PolylineMode)
            return;
        for (int i = 0; i + 1 < n; ++i)
            m_ziel.linien.append({m_transform.map(QLineF(punkte[i], punkte[i + 1])), m_stift});
    }
    void drawPath(const QPainterPath &) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    Seiteninhalt &m_ziel;
    double m_stift = 0;
    QTransform m_transform;
};

class AufnahmeGeraet final : public QPaintDevice
{
public:
    explicit AufnahmeGeraet(Seiteninhalt &ziel) : m_engine(ziel) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            // Millimetres matching the pixel size at 96 dpi: 100000 / 96 * 25.4, in integers
            // 25400000 / 960 = 26458.
            return 100000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because paintEngine() is const but has to hand out a non-const pointer.
    mutable AufnahmeEngine m_engine;
};

} // namespace

Seiteninhalt Seiteninhalt::lies(const QPicture &bild)
{
    Seiteninhalt inhalt;
    AufnahmeGeraet geraet(inhalt);
    QPainter p(&geraet);
    // Undo the picture's own scaling from the screen's resolution to the device's.
    p.scale(double(bild.logicalDpiX()) / geraet.logicalDpiX(), double(bild.logicalDpiY()) / geraet.logicalDpiY());
    // The scale has to be set before the replay, because each point is mapped with the transform
    // in force when it arrives.
    p.drawPicture(0, 0, bild);
    p.end();
    return inhalt;
}

QStringList Seiteninhalt::textListe() const
{
    QStringList l;
    for (const Text &t : texte)
        l << t.text;
    return l;
}

// The pointer leads into texte, so it is valid while this object lives and the list is unchanged.
// An empty s matches the first text.
const Seiteninhalt::Text *Seiteninhalt::finde(const QString &s) const
{
    for (const Text &t : texte)
        if (t.text.contains(s))
            return &t;
    return nullptr;
}
