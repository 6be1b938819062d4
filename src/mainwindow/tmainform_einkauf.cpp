#include "mainwindow/tmainform.h"

// Filled in by the shopping-list window.
void TMainForm::ListBox1DblClick() {}

// Filled in by the shopping-list window.
void TMainForm::inMarktbogeneinfgen1Click() {}

// Filled in by the shopping-list window.
void TMainForm::oeffnen1Click() {}
