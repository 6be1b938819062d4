#pragma once

#include "pageprinter/seitensatz.h"
#include "pageprinter/tmyprinter.h"
#include "preview/ausdruck.h"

#include <memory>

namespace Vorschau {

// The printer side of the printout: the page printer itself.
class DruckerAusgabe final : public Ausgabe
{
public:
    explicit DruckerAusgabe(TMyPrinter &drucker) : m_drucker(drucker) {}

    // The article text is measured as the name column draws it: its tab goes to a tab
    // stop, which can be wider than the tab character itself.
    int textBreite(const QString &text) override
    {
        return m_drucker.TabTextBreite(text, m_drucker.TextLinks() + m_drucker.ZellenEinzug());
    }
    int zeilenHoehe() override
    {
        if (m_zeilenHoehe < 0)
            m_zeilenHoehe = m_drucker.TextAusdehnung(QStringLiteral(" ")).height();
        return m_zeilenHoehe;
    }
    int seitenNummer() override { return int(m_drucker.PageNumber()); }
    int seitenAnzahl() override { return int(m_drucker.SeitenAnzahl()); }
    int zellenEinzug() override { return m_drucker.ZellenEinzug(); }
    int pixel(double mm) override { return m_drucker.PixelX(mm); }
    double millimeter(int pixel) override { return m_drucker.EinheitX(pixel); }
    void tabellenFormat(const QString &format) override { m_drucker.setTableFormat(format); }
    void zeileSchreiben(const QString &text) override { m_drucker.ZeileSchreiben(text); }
    void tabellenZeileSchreiben(const QString &zeile) override { m_drucker.TabellenZeileSchreiben(zeile); }
    void neueSeite() override { m_drucker.NeueSeite(); }
    Spannenmass mass(const QString &text) override
    {
        if (text.contains(QLatin1Char('\t')))
            return Ausgabe::mass(text);
        // The whole text is measured as every cell is; only a text that must break is
        // shaped for the advances of all its characters.
        std::shared_ptr<Textmass> m;
        const TMyPrinter *drucker = &m_drucker;
        return [m, drucker, text](qsizetype von, qsizetype bis) mutable {
            if (von == 0 && bis == text.size())
                return drucker->Satz().breite(text);
            if (!m)
                m = std::make_shared<Textmass>(text, drucker->Satz().seitenSchrift());
            return m->breite(von, bis);
        };
    }

private:
    TMyPrinter &m_drucker;
    int m_zeilenHoehe = -1;
};

} // namespace Vorschau
