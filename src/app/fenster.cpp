/*
 * Connects the program's windows with each other through signals and slots, so that this wiring is
 * kept in one place. The free functions each link two or three windows that already exist. The
 * preview and the windows held by Nebenfenster are made only at the first signal that needs them:
 * a one-time connection creates the window, wires it for later signals and hands the first request
 * on. The last function turns a request to quit into closing the main window.
 */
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

// The main window sends the chosen article and the list commands; the single connection back tells
// it that the list has changed to another shop.
void verbindeHauptfensterMitListe(TMainForm &hauptfenster, TBtnRightDlg &listenfenster)
{
    QObject::connect(&hauptfenster, &TMainForm::artikelGewaehlt, &listenfenster, &TBtnRightDlg::artikelHinzufuegen);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenOeffnen, &listenfenster, &TBtnRightDlg::listeOeffnen);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenNeu, &listenfenster, &TBtnRightDlg::listeNeu);
    QObject::connect(&hauptfenster, &TMainForm::marktbogenVergleichen, &listenfenster, &TBtnRightDlg::preisvergleich);
    QObject::connect(&listenfenster, &TBtnRightDlg::ladenGewechselt, &hauptfenster, &TMainForm::ladenZeigen);
}

// The lambdas hold references to both windows, so both must exist whenever one of them runs. Call
// this once per pair: a second call would double each connection.
void verbindeListeMitVorschau(TBtnRightDlg &listenfenster, TVorschauDlg &vorschau)
{
    // The text is made when the preview asks for it, not now, so it follows later changes of the
    // list.
    vorschau.handyText = [&listenfenster] {
        return THandyDlg::text(listenfenster.sitzung(), listenfenster.einkaufsliste());
    };
    // Text, font, name and colour are fetched anew at each request. With the preview as context
    // object, Qt drops the connection when the preview is destroyed.
    QObject::connect(&listenfenster, &TBtnRightDlg::druckvorschauAnzeigen, &vorschau, [&](bool alsGrafik) {
        vorschau.zeigeDruckvorschau(listenfenster.druckText(), listenfenster.listenSchrift(), listenfenster.listName(),
                                    alsGrafik, listenfenster.listenFarbe());
    });
    // After the font choice the list window is asked for the preview again, so the pages are built
    // anew with the chosen font. The preview is passed as the parent of the choice.
    QObject::connect(&vorschau, &TVorschauDlg::schriftWaehlen, &listenfenster, [&] {
        listenfenster.schriftWaehlen(&vorschau);
        listenfenster.druckvorschau();
    });
    QObject::connect(&vorschau, &TVorschauDlg::listenSchriftBegrenzt, &listenfenster,
                     &TBtnRightDlg::setzeListenSchrift);
    QObject::connect(&vorschau, &TVorschauDlg::gedruckt, &listenfenster, &TBtnRightDlg::gekauft);
    listenfenster.setDruckvorschauVerfuegbar(true);
}

// The session is captured by reference and eltern as a plain pointer, so both must still be valid
// when the first preview is asked for, which may be long after this call.
void verbindeListeMitVorschauBeiBedarf(TBtnRightDlg &listenfenster, Sitzung &sitzung, QWidget *eltern)
{
    // The preview asks the printer for its page at once, and the print system answers only
    // after a round of requests to its server: made when the first preview is asked for,
    // the main window does not wait for it.
    auto erste = std::make_shared<QMetaObject::Connection>();
    *erste = QObject::connect(&listenfenster, &TBtnRightDlg::druckvorschauAnzeigen, &listenfenster,
                              [&listenfenster, &sitzung, eltern, erste](bool alsGrafik) {
                                  // Must come before the signal is emitted again below. Otherwise
                                  // the second emission would land here once more and make another
                                  // preview, without end. The handle is shared because it is known
                                  // only after connect() has returned.
                                  QObject::disconnect(*erste);
                                  // The preview belongs to eltern, which deletes it; no pointer to
                                  // it is kept here.
                                  auto *vorschau = new TVorschauDlg(sitzung, eltern);
                                  verbindeListeMitVorschau(listenfenster, *vorschau);
                                  // This first request reached only this connection.
                                  Q_EMIT listenfenster.druckvorschauAnzeigen(alsGrafik);
                              });
    // Set although no preview exists yet, since the first request is what creates it.
    listenfenster.setDruckvorschauVerfuegbar(true);
}

void verbindeHauptfensterMitBildanzeige(TMainForm &hauptfenster, TBildanzeigeDlg &bildanzeige)
{
    QObject::connect(&hauptfenster, &TMainForm::bildAnzeigen, &bildanzeige, &TBildanzeigeDlg::zeigeBild);
}

// The order to edit goes to the editor, and its report of a written text goes back to the main
// window.
void verbindeHauptfensterMitEditor(TMainForm &hauptfenster, TTextBearbeitenForm &editor)
{
    QObject::connect(&hauptfenster, &TMainForm::infotextBearbeiten, &editor, &TTextBearbeitenForm::ausfuehren);
    QObject::connect(&editor, &TTextBearbeitenForm::infotextGeschrieben, &hauptfenster,
                     &TMainForm::infotextGeschrieben);
}

// For callers that have both windows at hand from the start; Nebenfenster wires each one singly
// instead.
void verbindeHauptfensterMitTexten(TMainForm &hauptfenster, TBildanzeigeDlg &bildanzeige, TTextBearbeitenForm &editor)
{
    verbindeHauptfensterMitBildanzeige(hauptfenster, bildanzeige);
    verbindeHauptfensterMitEditor(hauptfenster, editor);
}

// The main window hands the articles to the search window, and a choice made there leads back to
// the article.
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

namespace {

// Runs erst at the first emission of the main window's signal, with its arguments, and never
// again: erst makes the window and wires it, so later emissions reach it directly. (A
// connection made during an emission does not receive that emission, so erst hands it on.)
template <typename Signal, typename Erst> void beimErstenMal(TMainForm &hauptfenster, Signal signal, Erst erst)
{
    // The lambda needs the handle of its own connection, which connect() returns only afterwards.
    // Both share it on the heap, and it outlives this function.
    auto verbindung = std::make_shared<QMetaObject::Connection>();
    *verbindung = QObject::connect(&hauptfenster, signal, &hauptfenster, [verbindung, erst](const auto &...werte) {
        // Cut before erst runs, so a second emission that happens while erst is at work cannot
        // enter here again. Unlike the preview's connection, erst calls the slot directly, and
        // other receivers get the signal just once.
        QObject::disconnect(*verbindung);
        erst(werte...);
    });
}

} // namespace

// The connections hold this object's address but end only with the main window or at their first
// use. The object must therefore exist as long as the main window can still send these signals.
// Each lambda fetches its window, which makes and wires it, and then passes the pending request on
// by hand.
Nebenfenster::Nebenfenster(TMainForm &hauptfenster, Sitzung &sitzung) : m_hauptfenster(hauptfenster), m_sitzung(sitzung)
{
    beimErstenMal(hauptfenster, &TMainForm::einstellungenZeigen, [this] { einstellungen().zeige(); });
    beimErstenMal(hauptfenster, &TMainForm::suchfensterZeigen,
                  [this](const QStringList &artikelSuchListe) { suche().zeige(artikelSuchListe); });
    beimErstenMal(hauptfenster, &TMainForm::infoZeigen, [this] { info().zeige(); });
    beimErstenMal(hauptfenster, &TMainForm::bildAnzeigen,
                  [this](const QPixmap &bild) { bildanzeige().zeigeBild(bild); });
    beimErstenMal(hauptfenster, &TMainForm::infotextBearbeiten,
                  [this](const Texte::InfotextAuftrag &auftrag) { infotextEditor().ausfuehren(auftrag); });
}

// Each window is a child of the main window. If that one ends first, it deletes its children, and
// the pointers read as null, for which delete does nothing. If this object ends first, a deleted
// child leaves its parent's list and is not deleted twice.
Nebenfenster::~Nebenfenster()
{
    // Gone already where the main window ended first.
    delete m_einstellungen.data();
    delete m_suche.data();
    delete m_info.data();
    delete m_bildanzeige.data();
    delete m_infotextEditor.data();
}

// Makes the window at the first call and returns the same one afterwards. Wiring sits inside the
// test, so the connections are made once per window. The four methods below follow the same
// pattern.
TEinstellForm &Nebenfenster::einstellungen()
{
    if (!m_einstellungen) {
        m_einstellungen = new TEinstellForm(m_sitzung, &m_hauptfenster);
        verbindeHauptfensterMitEinstellungen(m_hauptfenster, *m_einstellungen);
    }
    return *m_einstellungen;
}

TSuchForm &Nebenfenster::suche()
{
    if (!m_suche) {
        m_suche = new TSuchForm(&m_hauptfenster);
        verbindeHauptfensterMitSuche(m_hauptfenster, *m_suche);
    }
    return *m_suche;
}

TAboutBox &Nebenfenster::info()
{
    if (!m_info) {
        m_info = new TAboutBox(&m_hauptfenster);
        verbindeHauptfensterMitInfo(m_hauptfenster, *m_info);
    }
    return *m_info;
}

TBildanzeigeDlg &Nebenfenster::bildanzeige()
{
    if (!m_bildanzeige) {
        m_bildanzeige = new TBildanzeigeDlg(&m_hauptfenster);
        verbindeHauptfensterMitBildanzeige(m_hauptfenster, *m_bildanzeige);
    }
    return *m_bildanzeige;
}

TTextBearbeitenForm &Nebenfenster::infotextEditor()
{
    if (!m_infotextEditor) {
        m_infotextEditor = new TTextBearbeitenForm(&m_hauptfenster);
        verbindeHauptfensterMitEditor(m_hauptfenster, *m_infotextEditor);
    }
    return *m_infotextEditor;
}

void verbindeBeendensignaleMitHauptfenster(Beendensignale &signale, TMainForm &hauptfenster)
{
    QObject::connect(&signale, &Beendensignale::beendenVerlangt, &hauptfenster, [&hauptfenster] {
        // close() can run a loop of its own, for example for a question, and a further signal may
        // arrive meanwhile. The flag makes that one do nothing instead of closing a second time.
        static bool schliesst = false;
        if (schliesst)
            return;
        schliesst = true;
        hauptfenster.close();
        // Reset because a window can refuse to close; a later signal may then try again.
        schliesst = false;
    });
}
