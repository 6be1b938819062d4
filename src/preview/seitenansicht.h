#pragma once

#include <QAbstractScrollArea>
#include <QSizeF>

class TMyPrinter;

// The page on view in the print preview, at a size the user can read: the page of the
// layout (a DIN A6 page, not the whole sheet it is printed on) drawn from the page
// printer's recorded page, fitted to the width or as a whole page, or at a zoom of its
// own. The page printer keeps its own zoom; this is only a way of looking at its pages.
class Seitenansicht final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Modus { Seitenbreite, GanzeSeite, Frei };

    explicit Seitenansicht(TMyPrinter &drucker, QWidget *parent = nullptr);

    // Size of the page on paper, in millimetres.
    void setzeSeitengroesse(QSizeF mm);
    QSizeF seitengroesse() const { return m_seiteMm; }

    Modus modus() const { return m_modus; }
    void setzeModus(Modus modus);
    // Percent of the real size on this screen, in whatever mode.
    int prozent() const;
    void setzeProzent(int prozent); // free zoom
    void vergroessern();
    void verkleinern();

    // The page as drawn, in viewport pixels.
    QRect seitenRechteck() const;

    static constexpr int MinProzent = 10;
    static constexpr int MaxProzent = 800;

Q_SIGNALS:
    void zoomGeaendert(int prozent);

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void resizeEvent(QResizeEvent *ereignis) override;
    void wheelEvent(QWheelEvent *ereignis) override;
    void keyPressEvent(QKeyEvent *ereignis) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Screen pixels per millimetre of paper.
    double massstab() const;
    double echteGroesse() const; // the same at 100 %
    QSize inhalt() const;
    void bereicheSetzen();

    TMyPrinter &m_drucker;
    QSizeF m_seiteMm{105, 148};
    Modus m_modus = Modus::GanzeSeite;
    Modus m_angepasst = Modus::GanzeSeite; // the fitting the user chose last
    double m_frei = 1.0;                   // free zoom, 1 = real size
};
