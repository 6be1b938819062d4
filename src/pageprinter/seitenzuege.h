#pragma once

#include <QFont>
#include <QLine>
#include <QPen>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

// One laid-out page: its texts at their places and its lines, in the printer's device
// pixels. The preview, the picture export and the printer draw pages from these; nothing
// is laid out again when a page is drawn.
class Seitenzuege final
{
public:
    // text with its baseline starting at ort, in the canvas's font and pen.
    void text(QPointF ort, const QString &text, const QFont &schrift, const QPen &stift);
    void linie(QLine linie, const QPen &stift);
    // fuerBild: the strokes go into a picture, which places its texts itself when played.
    void male(QPainter &p, bool fuerBild = false) const;
    bool leer() const { return m_zuege.empty(); }

    struct Zug
    {
        QPointF ort;
        QString text; // empty for a line
        QLine linie;
        QFont schrift;
        QPen stift;
    };
    const std::vector<Zug> &zuege() const { return m_zuege; }

private:
    std::vector<Zug> m_zuege;
};
