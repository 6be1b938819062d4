#pragma once

#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the two article dialogs share: their look and the rules that run while the user types
// the article text.
namespace Artikelfelder {

// The fixed dialog frame of 402 × 214 with the bevel, the bold labels and the buttons
// (OK is the default button, Escape is Abbrechen).
void rahmenAnlegen(QDialog *dialog, const QString &titel);
QLabel *beschriftung(QWidget *dialog, const char *name, const QString &text, int x, int y, bool fett);
QLineEdit *feld(QWidget *dialog, const char *name, int x, int y, int breite);
QPushButton *knopf(QDialog *dialog, const char *name, const QString &text, int x, bool standard);

// The bracket rule after a change of the text: while the part up to the first "]" holds
// more than ten characters between the brackets, tell the user and remove the character
// before the "]". Returns the text that fits.
QString klammerRegel(QWidget *dialog, const QString &text);
// The length rule before a key takes effect: a text longer than 50 characters is cut to 50
// after telling the user. True when the text was cut.
bool laengenRegel(QWidget *dialog, QLineEdit *edit);

} // namespace Artikelfelder
