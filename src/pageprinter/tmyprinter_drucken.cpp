// Sending the finished pages to the printer.
#include "pageprinter/druckfortschritt.h"
#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"

#include <QApplication>
#include <QCursor>

#include <memory>

namespace {

// Restores whatever the job changed on the way out, also when an exception passes.
class Aufraeumer
{
public:
    explicit Aufraeumer(std::function<void()> f) : m_f(std::move(f)) {}
    // The function must not throw: destructors are noexcept, so an exception leaving this one
    // would end the program.
    ~Aufraeumer() { m_f(); }
    Aufraeumer(const Aufraeumer &) = delete;
    Aufraeumer &operator=(const Aufraeumer &) = delete;

private:
    std::function<void()> m_f;
};

} // namespace

// Picks the sheets from m_vonSeite to m_bisSeite, where 0 leaves that end open, and hands pointers
// to their pictures to the overload below. The list owns nothing.
bool TMyPrinter::Drucken()
{
    if (m_druckLaeuft)
        throw EPagePrinter(QStringLiteral("Printing is already in progress"));
    if (m_dokumentOffen || m_dateiAusgabe)
        DokumentBeenden();
    const quint32 anzahl = SeitenAnzahl();
    if (anzahl == 0)
        return true;
    // Both ends are cut to the last page: with 5 pages, 0 and 9 give 1 to 5, while 8 and 9 give
    // only page 5. If the start lies behind the end, the list stays empty and the overload returns
    // true.
    const quint32 erste = m_vonSeite != 0 ? std::min(m_vonSeite, anzahl) : 1;
    const quint32 letzte = m_bisSeite != 0 ? std::min(m_bisSeite, anzahl) : anzahl;
    QList<const QPicture *> bilder;
    for (quint32 seite = erste; seite <= letzte; ++seite)
        bilder.append(&SeitenBild(seite));
    return Drucken(bilder);
}

bool TMyPrinter::Drucken(const QList<const QPicture *> &blaetter)
{
    if (m_druckLaeuft)
        throw EPagePrinter(QStringLiteral("Printing is already in progress"));
    bool ergebnis = true;
    if (m_dokumentOffen || m_dateiAusgabe)
        DokumentBeenden();
    if (blaetter.isEmpty())
        return true;
    const quint32 erste = 1;
    const quint32 letzte = quint32(blaetter.size());

    Druckgeraet &d = druckgeraet();
    if (!d.vorhanden())
        throw EPagePrinter(QStringLiteral("There is no default printer currently selected"));
    const int eigeneKopien = d.kopien();
    // Copies come from sending the pages again, so the printer itself makes one.
    d.setzeKopien(1);
    m_abbruchGewuenscht = false;
    m_druckLaeuft = true;

    std::unique_ptr<TPPPrnPrgDlg> fenster;
    if (m_zeigFortschritt && m_showCancel) {
        fenster = std::make_unique<TPPPrnPrgDlg>(this);
        connect(fenster.get(), &TPPPrnPrgDlg::abbrechen, this, [this] { m_abbruchGewuenscht = true; });
        fenster->zeige(m_progressMessage, 0, int(std::min<quint64>(quint64(letzte - erste + 1) * m_copies, 1u << 30)));
        fenster->show();
    }
    if (m_zeigFortschritt)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the dialog, so it runs before the dialog is destroyed. From here on each way
    // out, the failed start included, gives the printer its own copy count back and clears
    // m_druckLaeuft.
    Aufraeumer aufraeumen([&] {
        if (m_zeigFortschritt)
            QApplication::restoreOverrideCursor();
        if (d.druckt())
            d.brichAuftragAb(); // only reached when an error of the printer passes through
        d.setzeKopien(eigeneKopien);
        m_druckLaeuft = false;
    });

    if (!d.beginneAuftrag())
        throw EPagePrinter(QStringLiteral("Unable to start the print job on ") + d.name());

    // Pictures recorded at 300 dpi are drawn at factor 2 on a 600 dpi printer; an unknown
    // resolution on either side gives 1.
    const double skalaX =
        m_aufnahmeDpi.x() > 0 && d.aufloesungX() > 0 ? double(d.aufloesungX()) / m_aufnahmeDpi.x() : 1;
    const double skalaY =
        m_aufnahmeDpi.y() > 0 && d.aufloesungY() > 0 ? double(d.aufloesungY()) / m_aufnahmeDpi.y() : 1;
    const quint64 gesamt = quint64(letzte >= erste ? letzte - erste + 1 : 0) * m_copies;
    quint64 gedruckt = 0;
    auto druckeSeite = [&](quint32 seite, quint64 kopie) {
        // Lets a click in the dialog arrive before the flag is tested. Such an event can also call
        // Drucken again, which m_druckLaeuft then refuses.
        if (m_zeigFortschritt && m_showCancel)
            QCoreApplication::processEvents();
        if (m_abbruchGewuenscht)
            throw ECancelPrinting();
        ++gedruckt;
        if (fenster)
            fenster->zeige(m_progressMessage, int(std::min<quint64>(gedruckt, 1u << 30)),
                           int(std::min<quint64>(gesamt, 1u << 30)));
        d.zeichneSeite(*blaetter.at(int(seite - 1)), skalaX, skalaY);
        // No page is started after the last one, or the job would end with an empty sheet. Both
        // orders below finish on this pair.
        if (!(seite == letzte && kopie == m_copies))
            d.neueSeite();
    };

    try {
        // Two sheets in two copies go out as 1, 2, 1, 2 when collated and as 1, 1, 2, 2 otherwise.
        if (m_collate) {
            for (quint64 kopie = 1; kopie <= m_copies; ++kopie)
                for (quint32 seite = erste; seite <= letzte; ++seite)
                    druckeSeite(seite, kopie);
        } else {
            for (quint32 seite = erste; seite <= letzte; ++seite)
                for (quint64 kopie = 1; kopie <= m_copies; ++kopie)
                    druckeSeite(seite, kopie);
        }
        d.beendeAuftrag();
    } catch (const ECancelPrinting &) {
        ergebnis = false;
    }
    // After a cancel the job is either aborted or ended normally with what was already drawn;
    // other exceptions skip this and leave the abort to the cleanup above.
    if (!ergebnis && d.druckt()) {
        if (m_abortOnCancel)
            d.brichAuftragAb();
        else
            d.beendeAuftrag();
    }
    return ergebnis;
}
