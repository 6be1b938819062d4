#include "app/fenster.h"

#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/beendensignale.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/thandydlg.h"
#include "texts/taboutbox.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <memory>

void verbindeHauptfensterMitListe(TMainForm &hauptfenster, TBtnRightDlg &listenfenster)
{
    QObject::connect(&hauptfenster, &TMainForm::artikelGewaehlt, &listenfenster, &TBtnRightDlg::artikelHinzufuegen);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenOeffnen, &listenfenster, &TBtnRightDlg::listeOeffnen);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenNeu, &listenfenster, &TBtnRightDlg::listeNeu);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenVergleichen, &listenfenster, &TBtnRightDlg::preisvergleich);
    QObject::connect(&listenfenster, &TBtnRightDlg::ladenGewechselt, &hauptfenster, &TMainForm::ladenZeigen);
}

void verbindeListeMitVorschau(TBtnRightDlg &listenfenster, TVorschauDlg &vorschau)
{
    vorschau.handyText = [&listenfenster] {
        return THandyDlg::text(listenfenster.sitzung(), listenfenster.einkaufsliste());
    };
    QObject::connect(&listenfenster, &TBtnRightDlg::druckvorschauAnzeigen, &vorschau, [&](bool alsGrafik) {
        vorschau.zeigeDruckvorschau(listenfenster.druckText(), listenfenster.listenSchrift(), listenfenster.listName(),
                                    alsGrafik, listenfenster.listenFarbe());
    });
    QObject::connect(&vorschau, &TVorschauDlg::schriftWaehlen, &listenfenster, [&] {
        listenfenster.schriftWaehlen(&vorschau);
        listenfenster.druckvorschau();
    });
    QObject::connect(&vorschau, &TVorschauDlg::listenSchriftBegrenzt, &listenfenster,
                     &TBtnRightDlg::setzeListenSchrift);
    QObject::connect(&vorschau, &TVorschauDlg::gedruckt, &listenfenster, &TBtnRightDlg::gekauft);
    listenfenster.setDruckvorschauVerfuegbar(true);
}

void verbindeListeMitVorschauBeiBedarf(TBtnRightDlg &listenfenster, Sitzung &sitzung, QWidget *eltern)
{
    // The preview asks the printer for its page at once, and the print system answers only
    // after a round of requests to its server: made when the first preview is asked for,
    // the main window does not wait for it.
    auto erste = std::make_shared<QMetaObject::Connection>();
    *erste = QObject::connect(&listenfenster, &TBtnRightDlg::druckvorschauAnzeigen, &listenfenster,
                              [&listenfenster, &sitzung, eltern, erste](bool alsGrafik) {
                                  QObject::disconnect(*erste);
                                  auto *vorschau = new TVorschauDlg(sitzung, eltern);
                                  verbindeListeMitVorschau(listenfenster, *vorschau);
                                  // This first request reached only this connection.
                                  Q_EMIT listenfenster.druckvorschauAnzeigen(alsGrafik);
                              });
    listenfenster.setDruckvorschauVerfuegbar(true);
}

void verbindeHauptfensterMitTexten(TMainForm &hauptfenster, TBildanzeigeDlg &bildanzeige, TTextBearbeitenForm &editor)
{
    QObject::connect(&hauptfenster, &TMainForm::bildAnzeigen, &bildanzeige, &TBildanzeigeDlg::zeigeBild);
    QObject::connect(&hauptfenster, &TMainForm::infotextBearbeiten, &editor, &TTextBearbeitenForm::ausfuehren);
    QObject::connect(&editor, &TTextBearbeitenForm::infotextGeschrieben, &hauptfenster,
                     &TMainForm::infotextGeschrieben);
}

void verbindeHauptfensterMitSuche(TMainForm &hauptfenster, TSuchForm &suche)
{
    QObject::connect(&hauptfenster, &TMainForm::suchfensterZeigen, &suche, &TSuchForm::zeige);
    QObject::connect(&suche, &TSuchForm::artikelGehen, &hauptfenster, &TMainForm::zumArtikelGehen);
}

void verbindeHauptfensterMitEinstellungen(TMainForm &hauptfenster, TEinstellForm &einstellungen)
{
    QObject::connect(&hauptfenster, &TMainForm::einstellungenZeigen, &einstellungen, &TEinstellForm::zeige);
    QObject::connect(&einstellungen, &TEinstellForm::sortierungEingeschaltet, &hauptfenster,
                     &TMainForm::datenbankAlphabetischSortieren);
}

void verbindeHauptfensterMitInfo(TMainForm &hauptfenster, TAboutBox &info)
{
    QObject::connect(&hauptfenster, &TMainForm::infoZeigen, &info, &TAboutBox::zeige);
}

void verbindeBeendensignaleMitHauptfenster(Beendensignale &signale, TMainForm &hauptfenster)
{
    QObject::connect(&signale, &Beendensignale::beendenVerlangt, &hauptfenster, [&hauptfenster] {
        static bool schliesst = false;
        if (schliesst)
            return;
        schliesst = true;
        hauptfenster.close();
        schliesst = false;
    });
}
