#include "pageprinter/seitenzuege.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

void Seitenzuege::text(QPointF ort, const QString &text, const QFont &schrift, const QPen &stift)
{
    if (!text.isEmpty())
        m_zuege.push_back({ort, text, QLine(), schrift, stift});
}

void Seitenzuege::linie(QLine linie, const QPen &stift)
{
    m_zuege.push_back({QPointF(), QString(), linie, QFont(), stift});
}

void Seitenzuege::male(QPainter &p, bool fuerBild) const
{
    p.save();
    // A played picture puts a text's top at its baseline less the whole-pixel ascent and
    // lays the line out from there, so the baseline lands at the exact ascent below that
    // top. The same offset keeps every glyph on the pixels the picture gives it.
    QFont letzteSchrift;
    double versatz = 0;
    bool versatzBekannt = false;
    for (const Zug &z : m_zuege) {
        p.setPen(z.stift);
        if (z.text.isEmpty()) {
            p.drawLine(z.linie);
            continue;
        }
        if (fuerBild) {
            // nothing to correct: the picture makes the same offset when it is played
        } else if (!versatzBekannt || !(z.schrift == letzteSchrift)) {
            letzteSchrift = z.schrift;
            versatz = QFontMetricsF(z.schrift).ascent() - QFontMetrics(z.schrift).ascent();
            versatzBekannt = true;
        }
        p.setFont(z.schrift);
        p.drawText(QPointF(z.ort.x(), z.ort.y() + versatz), z.text);
    }
    p.restore();
}
