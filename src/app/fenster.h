#pragma once

#include <QPointer>

class Beendensignale;
class QWidget;
struct Sitzung;
class TAboutBox;
class TBildanzeigeDlg;
class TBtnRightDlg;
class TEinstellForm;
class TMainForm;
class TTextBearbeitenForm;
class TSuchForm;
class TVorschauDlg;

// How the windows talk to each other: each one states what happened or what it wants
// through its signals, and these functions connect them to the intent of the window that
// acts on it. main() and the window tests share them, so a test sees the program's wiring.

// The main window hands chosen articles and the "Öffnen" command to the list window.
void verbindeHauptfensterMitListe(TMainForm &hauptfenster, TBtnRightDlg &listenfenster);

// The list window's print button shows the preview; the preview's font button runs the
// list's font choice and the print command again, and a font the preview had to cap
// comes back to the list.
void verbindeListeMitVorschau(TBtnRightDlg &listenfenster, TVorschauDlg &vorschau);
// The same, with the preview made (as a child of eltern) when the list first asks for it.
void verbindeListeMitVorschauBeiBedarf(TBtnRightDlg &listenfenster, Sitzung &sitzung, QWidget *eltern);

// A click on the panel's picture shows it in the picture viewer; the info text commands
// run the editor, and a text it wrote shows in the panel at once.
void verbindeHauptfensterMitTexten(TMainForm &hauptfenster, TBildanzeigeDlg &bildanzeige, TTextBearbeitenForm &editor);
void verbindeHauptfensterMitBildanzeige(TMainForm &hauptfenster, TBildanzeigeDlg &bildanzeige);
void verbindeHauptfensterMitEditor(TMainForm &hauptfenster, TTextBearbeitenForm &editor);
// The main window's "Suche" shows the search window with the article index; a found article
// is shown in the main window.
void verbindeHauptfensterMitSuche(TMainForm &hauptfenster, TSuchForm &suche);

// The main window's "Einstellungen" shows the settings dialog; switching sorting on there
// sorts the open database.
void verbindeHauptfensterMitEinstellungen(TMainForm &hauptfenster, TEinstellForm &einstellungen);

// "Info über..." shows the about box.
void verbindeHauptfensterMitInfo(TMainForm &hauptfenster, TAboutBox &info);

// The windows the main window opens on request: the settings dialog, the search window, the
// about box, the picture viewer and the info text editor. Each is made (as a child of the
// main window) and wired by the functions above the first time the main window asks for it,
// so none of them costs the start anything. They end with this object: declared after the
// main window, none outlives the window its signals reach.
class Nebenfenster final
{
public:
    Nebenfenster(TMainForm &hauptfenster, Sitzung &sitzung);
    ~Nebenfenster();
    Nebenfenster(const Nebenfenster &) = delete;
    Nebenfenster &operator=(const Nebenfenster &) = delete;

    // Each window, made now if it is not there yet.
    TEinstellForm &einstellungen();
    TSuchForm &suche();
    TAboutBox &info();
    TBildanzeigeDlg &bildanzeige();
    TTextBearbeitenForm &infotextEditor();

private:
    TMainForm &m_hauptfenster;
    Sitzung &m_sitzung;
    QPointer<TEinstellForm> m_einstellungen;
    QPointer<TSuchForm> m_suche;
    QPointer<TAboutBox> m_info;
    QPointer<TBildanzeigeDlg> m_bildanzeige;
    QPointer<TTextBearbeitenForm> m_infotextEditor;
};

// SIGTERM and SIGHUP close the main window as the desktop's close button does, so that what
// closing asks first (a cut article still waiting) is asked; a second signal while that
// question is open does not ask again.
void verbindeBeendensignaleMitHauptfenster(Beendensignale &signale, TMainForm &hauptfenster);
