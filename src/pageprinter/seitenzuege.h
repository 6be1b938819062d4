#pragma once

#include <QFont>
#include <QLine>
#include <QPen>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

// The text and lines the page printer drew on one page, kept beside the page's picture.
// Playing a picture lays out every text of it anew, each time; these strokes draw the
// same pixels without that, so the preview and the picture export draw pages from them.
// Anything else drawn on the page (through its canvas) is in the picture only: such a
// page is marked, and is then drawn from its picture.
class Seitenzuege final
{
public:
    // text with its baseline starting at ort, in the canvas's font and pen.
    void text(QPointF ort, const QString &text, const QFont &schrift, const QPen &stift);
    void linie(QLine linie, const QPen &stift);
    void unvollstaendig() { m_vollstaendig = false; }
    bool vollstaendig() const { return m_vollstaendig; }
    void male(QPainter &p) const;

private:
    struct Zug
    {
        QPointF ort;
        QString text; // empty for a line
        QLine linie;
        QFont schrift;
        QPen stift;
    };
    std::vector<Zug> m_zuege;
    bool m_vollstaendig = true;
};
