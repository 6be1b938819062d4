/*
 * One dialog in two modes, changing an article and confirming its deletion, built on the fields
 * and the OK button of ArtikelDialog. zumAendern() or zumLoeschen() must run before each showing,
 * since they set the caption, the texts and the flag that OKBtnClick() reads.
 */
#include "editing/tartikeleingdlg.h"

#include "editing/artikel.h"
#include "platform/plattform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TArtikelEingDlg::TArtikelEingDlg(QWidget *parent)
    : ArtikelDialog("ArtikelEingDlg", QStringLiteral("Artikel bearbeiten"), parent)
{
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // Plain text, so that a group name with characters such as "<" is shown as it is and not taken
    // for markup.
    Label4->setTextFormat(Qt::PlainText);
    Label4->setGeometry(gruppenFeld());
    connect(OKBtn, &QPushButton::clicked, this, &TArtikelEingDlg::OKBtnClick);
}

void TArtikelEingDlg::zumAendern(const QString &artikelText, const QString &preis, const QString &gruppenText)
{
    setWindowTitle(QStringLiteral("Artikel bearbeiten"));
    Label3->setText(QStringLiteral("Preis in EUR:"));
    m_eingabePruefen = true;
    Edit1->setText(artikelText);
    Edit2->setText(preis);
    Label4->setText(gruppenText);
    Edit1->setFocus();
}

void TArtikelEingDlg::zumLoeschen(const QString &artikelEintrag, const QString &preis, const QString &gruppenText)
{
    setWindowTitle(QStringLiteral("Artikel löschen"));
    // The entry is not held to the rules for new input here, but OKBtnClick() still refuses an
    // empty field in this mode.
    m_eingabePruefen = false;
    Edit1->setText(artikelEintrag);
    // setText() leaves the cursor at the end; moving it to the front shows the beginning of a long
    // entry.
    Edit1->setCursorPosition(0);
    Edit2->setText(preis);
    Label4->setText(gruppenText);
    OKBtn->setFocus();
}

void TArtikelEingDlg::OKBtnClick()
{
    // A failed check keeps the dialog open: the user completes the input or cancels.
    setzeArtikelText(Bearbeitung::getrimmt(Edit1->text()));
    if (Edit1->text().isEmpty()) {
        plattform().information(this, Bearbeitung::KeinArtikel);
        return;
    }
    // Put back into the field before the test, so that the checks below and a later reader of the
    // field see the same text.
    Edit2->setText(Bearbeitung::getrimmt(Edit2->text()));
    if (Edit2->text().isEmpty()) {
        plattform().information(this, Bearbeitung::KeinPreisEingegeben);
        return;
    }
    if (m_eingabePruefen) {
        const QString grund = Bearbeitung::eingabeFehler(Edit1->text(), Edit2->text(), false);
        if (!grund.isEmpty()) {
            plattform().information(this, grund);
            return;
        }
    }
    accept();
}
