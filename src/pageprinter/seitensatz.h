#pragma once

#include "pageprinter/geometrie.h"
#include "pageprinter/seitenzuege.h"
#include "pageprinter/typen.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPen>
#include <QString>

#include <functional>
#include <vector>

// The layout of the page printer without any widget or device: rows, lines and texts go
// in, pages of positioned text runs and lines come out, all in the printer's device
// pixels. Fonts are measured at the printer's resolution; nothing is drawn until a
// painter draws the finished pages.
//
// A text is shaped once; where it breaks is found from the advances of that one
// shaping, not by measuring prefix after prefix.
class Seitensatz final
{
public:
    // What a document is laid out with; changed between rows as the caller likes.
    struct Einstellungen
    {
        QString tableFormat; // normal form
        bool tableGrid = false;
        QChar tokenSeparator = QLatin1Char('|');
        quint32 tabSize = 8;
        bool wordWrap = true;
        TAlignment alignment = taLeftJustify;
        TZeilenAbstand zeilenAbstand = lsSingleSpace;
        QString kopf, fuss, kopfFormat, fussFormat; // formats in normal form
        QFont kopfFont, fussFont;
        bool autoKopfFont = true;
        bool autoFussFont = true;
        TPageBorders pageBorders;
        double pageBorderOffset = 0; // in the unit of the geometry
        double defaultColWidth = 0;
        QString titel;            // for "{$TITLE}"
        QColor farbe = Qt::black; // of text and lines
    };

    Seitensatz();

    Einstellungen e;

    // The printer's paper and resolution in the unit of the margins.
    void setzeGeometrie(const Seitenmass::Geometrie &g, const Seitenmass::Raender &r);
    const Seitenmass::Geometrie &geometrie() const { return m_g; }
    int textLinks() const { return m_textLinks; }
    int textOben() const { return m_textOben; }
    int textBreite() const { return m_textBreite; }
    int textHoehe() const { return m_textHoehe; }

    // The body font; also the header and footer font while their auto switch is on.
    void setzeSchrift(const QFont &schrift);
    const QFont &schrift() const { return m_schrift; }
    // The body font at the printer's resolution, as the pages hold it.
    const QFont &seitenSchrift() const { return m_seitenSchrift; }
    void setzeZeilenAbstand(TZeilenAbstand a);

    // Today's date and time for placeholders; the clock of the machine without it.
    std::function<QDateTime()> uhr;
    // Fired after every line end and after every page start, and at the start of every
    // page before header and footer (what that writes moves the position on).
    std::function<void()> beiNeuerZeile;
    std::function<void()> beiNeuerSeite;

    // --- Measuring, at the printer's resolution ------------------------------------
    int breite(QStringView text) const;
    int zellenHoehe() const; // cell height of the body font
    int tabTextBreite(const QString &text, int x) const;
    int zellenEinzug() const { return (m_g.dpiX() / 300) * 6; }

    // --- A document ------------------------------------------------------------------
    // inDatei: the lines go to a plain text (dateiText()) instead of pages.
    void starten(bool inDatei);
    void beenden();
    bool offen() const { return m_offen; }
    bool inDatei() const { return m_dateiAusgabe; }
    void schreiben(const QString &text);
    void zeileSchreiben(const QString &text);
    void tabellenZeileSchreiben(const QString &zeile);
    quint32 neueZeile();
    quint32 neueSeite();
    void seitenanfang();

    int aktX() const { return m_aktX; }
    int aktY() const { return m_aktY; }
    int zeilenHoehe() const { return m_zeilenHoehe; }
    quint32 zeilenNummer() const { return m_zeilenNummer; }
    quint32 seitenNummer() const { return m_seitenNummer; }

    // The pages of the last document (or of the one being laid out), page 1 first.
    const std::vector<Seitenzuege> &seiten() const { return m_seiten; }
    std::vector<Seitenzuege> nimmSeiten();
    // The plain text of a document laid out with inDatei.
    QString nimmDateiText();

private:
    bool automatischerUmbruch() const;
    void leseMetrik();
    void berechneZeilenHoehe();
    void text(int x, int y, const QString &text);
    void tabText(int x, int y, const QString &text);
    QList<double> tabPositionen(const QString &text, double x) const;
    void zellGitter(int x, int cw, bool oben, bool unten);
    void linie(QLine l, int stift);
    void randLinien();
    void kopfOderFuss(bool kopf);

    Seitenmass::Geometrie m_g{Seitenmass::Druckerdaten{}, muInches};
    Seitenmass::Raender m_rand;
    int m_textLinks = 0, m_textOben = 0, m_textBreite = 0, m_textHoehe = 0;

    QFont m_schrift;
    QFont m_seitenSchrift;
    QFontMetricsF m_metrik{QFont()};
    int m_externalLeading = 0;
    // Widths already measured in the current font: a printout repeats its prices,
    // quantities and shelf places on every page.
    mutable QHash<QString, int> m_breiten;
    QPen m_stift;

    int m_aktX = 0;
    int m_aktY = 0;
    int m_zeilenHoehe = 0;
    quint32 m_zeilenNummer = 0;
    quint32 m_seitenNummer = 0;
    bool m_offen = false;
    bool m_kopfFussAktiv = false;
    bool m_dateiAusgabe = false;
    int m_imSeitenanfangHandler = 0;
    QString m_dateiText;
    std::vector<Seitenzuege> m_seiten;
};

// The advances of one text, shaped once: the width of any span of it without shaping
// again. Widths are rounded as the layout rounds every width.
class Textmass final
{
public:
    Textmass(const QString &text, const QFont &schrift);
    // Width of the characters [von, bis).
    int breite(qsizetype von, qsizetype bis) const;

private:
    QList<double> m_kante; // x of each character boundary, m_kante[0] = 0
};
