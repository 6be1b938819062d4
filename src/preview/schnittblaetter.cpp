#include "preview/schnittblaetter.h"

#include "pageprinter/tmyprinter.h"
#include "preview/schnittbogen.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Vorschau {

QList<QPicture> schnittBlaetter(const TMyPrinter &drucker, bool doppelseitig)
{
    const QList<Schnittbogen::Blattseite> plan = Schnittbogen::plan(
        int(drucker.SeitenAnzahl()), doppelseitig ? Schnittbogen::Druck::LangeKante : Schnittbogen::Druck::Einseitig);
    // Everything in the printer pixels the pages were recorded in, from the top left
    // corner of the printable area, like the pages themselves.
    const QPoint dpi = drucker.AufnahmeAufloesung();
    auto px = [](double mm, int d) { return int(std::lround(mm * d / 25.4)); };
    const QSizeF papier(drucker.PapierBreite(), drucker.PapierHoehe());
    const QSizeF feldMm(papier.width() / 2, papier.height() / 2);
    const QPoint rand(px(drucker.MinRandLinks(), dpi.x()), px(drucker.MinRandOben(), dpi.y()));
    const QSize blatt(px(papier.width(), dpi.x()), px(papier.height(), dpi.y()));

    QList<QPicture> blaetter;
    for (const Schnittbogen::Blattseite &seite : plan) {
        QPicture &bild = blaetter.emplace_back();
        bild.setBoundingRect(QRect(-rand, blatt));
        QPainter maler(&bild);
        for (const Schnittbogen::Feld &f : seite) {
            const QPoint ecke(px(f.spalte * feldMm.width(), dpi.x()), px(f.zeile * feldMm.height(), dpi.y()));
            const QPoint naechste(px((f.spalte + 1) * feldMm.width(), dpi.x()),
                                  px((f.zeile + 1) * feldMm.height(), dpi.y()));
            maler.save();
            maler.setClipRect(QRect(ecke - rand, naechste - rand - QPoint(1, 1)));
            maler.translate(ecke);
            drucker.MaleSeite(maler, quint32(f.seite));
            maler.restore();
        }
        // Light marks where the sheet is cut: a thin grey line across the middle both ways.
        QPen stift(QColor(190, 190, 190), std::max(1, dpi.x() / 300), Qt::DashLine);
        maler.setPen(stift);
        const QPoint mitte(px(feldMm.width(), dpi.x()) - rand.x(), px(feldMm.height(), dpi.y()) - rand.y());
        maler.drawLine(QPoint(mitte.x(), -rand.y()), QPoint(mitte.x(), blatt.height() - rand.y()));
        maler.drawLine(QPoint(-rand.x(), mitte.y()), QPoint(blatt.width() - rand.x(), mitte.y()));
    }
    return blaetter;
}

bool papierIstA4(const TMyPrinter &drucker)
{
    // A few millimetres either way: drivers round the paper to their own pixels.
    return std::abs(drucker.PapierBreite() - 210) < 3 && std::abs(drucker.PapierHoehe() - 297) < 3;
}

} // namespace Vorschau
