#pragma once

class TBtnRightDlg;
class TMainForm;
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
