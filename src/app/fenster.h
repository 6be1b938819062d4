#pragma once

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
// The main window's "Suche" shows the search window with the article index; a found article
// is shown in the main window.
void verbindeHauptfensterMitSuche(TMainForm &hauptfenster, TSuchForm &suche);

// The main window's "Einstellungen" shows the settings dialog; switching sorting on there
// sorts the open database.
void verbindeHauptfensterMitEinstellungen(TMainForm &hauptfenster, TEinstellForm &einstellungen);

// "Info über..." shows the about box.
void verbindeHauptfensterMitInfo(TMainForm &hauptfenster, TAboutBox &info);

// SIGTERM and SIGHUP close the main window as the desktop's close button does, so that what
// closing asks first (a cut article still waiting) is asked; a second signal while that
// question is open does not ask again.
void verbindeBeendensignaleMitHauptfenster(Beendensignale &signale, TMainForm &hauptfenster);
