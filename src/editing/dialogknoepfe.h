#pragma once

class QDialog;
class QDialogButtonBox;

// OK and Abbrechen under a dialog's fields: OK (OKBtn) is the default button and accepts,
// Abbrechen (CancelBtn) rejects, so that Enter and Escape work as the user expects.
QDialogButtonBox *okAbbrechenKnoepfe(QDialog *dialog);
