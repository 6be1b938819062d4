#include "preview/teildruck.h"

#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"
#include "platform/plattform.h"
#include "platform/qtdruckgeraet.h"
#include "preview/druckerausgabe.h"
#include "preview/schnittblaetter.h"

#include <QPrintDialog>

#include <cmath>

namespace Vorschau {

namespace {

// A part's view of the page printer: its page numbers count from the part's first page.
class TeilAusgabe final : public Ausgabe
{
public:
    TeilAusgabe(Ausgabe &innen, int vorher) : m_innen(innen), m_vorher(vorher) {}

    int textBreite(const QString &text) override { return m_innen.textBreite(text); }
    int zeilenHoehe() override { return m_innen.zeilenHoehe(); }
    int seitenNummer() override { return m_innen.seitenNummer() - m_vorher; }
    int seitenAnzahl() override { return m_innen.seitenAnzahl() - m_vorher; }
    int zellenEinzug() override { return m_innen.zellenEinzug(); }
    int pixel(double mm) override { return m_innen.pixel(mm); }
    double millimeter(int pixel) override { return m_innen.millimeter(pixel); }
    void tabellenFormat(const QString &format) override { m_innen.tabellenFormat(format); }
    void zeileSchreiben(const QString &text) override { m_innen.zeileSchreiben(text); }
    void tabellenZeileSchreiben(const QString &zeile) override { m_innen.tabellenZeileSchreiben(zeile); }
    void neueSeite() override { m_innen.neueSeite(); }
    Spannenmass mass(const QString &text) override { return m_innen.mass(text); }

private:
    Ausgabe &m_innen;
    int m_vorher;
};

// The heading is one cell: a "|" in a shop's name would start a second one.
QString kopfZeile(const QString &kopf)
{
    return QString(kopf).replace(u'|', u'/');
}

} // namespace

void teilDruckerEinrichten(TMyPrinter &drucker, const LayoutParameter &layout, const QFont &schrift)
{
    drucker.setMasseinheit(muMillimeters);
    drucker.setRandTop(TeilKopfRand);
    drucker.setRandLeft(5);
    drucker.setRandRight(layout.randRight);
    drucker.setRandBottom(layout.randBottom);
    drucker.setGradHintergrund(false);
    drucker.setShowRands(false);
    drucker.setOrientation(poPortrait);
    drucker.setTableFormat(layout.tabellenFormat);
    drucker.setFont(schrift);
    // The heading in the list's font, bold, across the whole width.
    QFont kopf = schrift;
    kopf.setBold(true);
    drucker.setAutoKopfFont(false);
    drucker.setKopfFont(kopf);
    drucker.setKopfFormat(QStringLiteral("<199,97"));
}

QList<int> teileSetzen(TMyPrinter &drucker, const QList<Teil> &teile, Aufbau aufbau)
{
    QList<int> seiten(teile.size(), 0);
    if (teile.isEmpty())
        return seiten;
    for (int lauf = 0; lauf < 2; ++lauf) {
        drucker.setKopf(kopfZeile(teile.first().kopf));
        drucker.DokumentStarten();
        DruckerAusgabe ausgabe(drucker);
        for (qsizetype i = 0; i < teile.size(); ++i) {
            if (i > 0) {
                // The heading is drawn when the page starts: set before the page turns.
                drucker.setKopf(kopfZeile(teile.at(i).kopf));
                drucker.NeueSeite();
            }
            const int vorher = int(drucker.PageNumber()) - 1;
            TeilAusgabe teil(ausgabe, vorher);
            aufbau.gesamtSeiten = seiten.at(i);
            ausdruckSchreiben(teile.at(i).drucktext, aufbau, teil);
            seiten[i] = int(drucker.SeitenAnzahl()) - vorher;
        }
        drucker.DokumentBeenden();
    }
    return seiten;
}

bool desktopDruckDialog(QWidget *eltern)
{
    auto *desktop = dynamic_cast<QtDruckgeraet *>(&druckgeraet());
    if (!desktop)
        return true; // a printer without a dialog of its own
    QPrintDialog dialog(&desktop->printer(), eltern);
    return plattform().ausfuehren(&dialog) == QDialog::Accepted;
}

void teileDrucken(QWidget *eltern, const TeilDruckAuftrag &auftrag)
{
    if (auftrag.teile.isEmpty()) {
        plattform().information(eltern, QStringLiteral("Es gibt nichts zum Drucken"));
        return;
    }
    const auto dialog = auftrag.druckDialog ? auftrag.druckDialog : desktopDruckDialog;
    if (!dialog(eltern))
        return;

    // A page printer of its own: the preview's keeps the list shown there.
    TMyPrinter drucker(eltern);
    drucker.hide();
    const Druckgeraet &geraet = druckgeraet();
    const int dpiX = geraet.aufloesungX() > 0 ? geraet.aufloesungX() : 300;
    const int dpiY = geraet.aufloesungY() > 0 ? geraet.aufloesungY() : 300;
    Aufbau aufbau;
    aufbau.layout = skaliert(parameter(auftrag.format), dpiX, dpiY);
    QFont schrift = auftrag.schrift;
    // The layouts hold lists up to 12 points, as the preview keeps them.
    if (schrift.pointSizeF() > 12)
        schrift.setPointSize(12);
    aufbau.schriftPunkte = schrift.pointSizeF() > 0 ? int(std::lround(schrift.pointSizeF())) : 10;
    aufbau.positionWeglassen = auftrag.positionWeglassen;
    aufbau.grundpreise = auftrag.grundpreise;
    try {
        teilDruckerEinrichten(drucker, aufbau.layout, schrift);
        teileSetzen(drucker, auftrag.teile, aufbau);
        drucker.setTitle(auftrag.titel);
        bool fertig = false;
        if (auftrag.format == Papierformat::A6 && auftrag.vierJeBlatt.value_or(papierIstA4(drucker))) {
            // Whether the sheet is printed on both sides is known only after the print dialog.
            const QList<QPicture> blaetter = schnittBlaetter(drucker, geraet.duplex());
            QList<const QPicture *> zeiger;
            for (const QPicture &b : blaetter)
                zeiger.append(&b);
            fertig = drucker.Drucken(zeiger);
        } else {
            fertig = drucker.Drucken();
        }
        if (!fertig)
            plattform().information(eltern, QStringLiteral("Drucken abgebrochen"));
    } catch (const EPagePrinter &fehler) {
        plattform().meldung(eltern, fehler.meldung());
    }
}

} // namespace Vorschau
