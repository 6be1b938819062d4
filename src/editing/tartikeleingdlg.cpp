#include "editing/tartikeleingdlg.h"

#include "editing/artikel.h"
#include "editing/artikelfelder.h"
#include "platform/plattform.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Artikelfelder;

TArtikelEingDlg::TArtikelEingDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ArtikelEingDlg"));
    rahmenAnlegen(this, QStringLiteral("Artikel bearbeiten"));
    Bevel1 = findChild<QFrame *>(QStringLiteral("Bevel1"));
    Label1 = beschriftung(this, "Label1", QStringLiteral("Warengruppe:"), 20, 24, true);
    Label4 = beschriftung(this, "Label4", QString(), 110, 24, false);
    Label4->setTextFormat(Qt::PlainText);
    Label2 = beschriftung(this, "Label2", QStringLiteral("Artikel:"), 20, 66, true);
    Edit1 = feld(this, "Edit1", 110, 64, 273);
    Label3 = beschriftung(this, "Label3", QStringLiteral("Preis:"), 20, 108, true);
    Label3->setFixedWidth(88);
    Edit2 = feld(this, "Edit2", 110, 106, 81);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    OKBtn = knopf(this, "OKBtn", QStringLiteral("OK"), 209, true);
    CancelBtn = knopf(this, "CancelBtn", QStringLiteral("Abbrechen"), 304, false);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(Edit1, &QLineEdit::textChanged, this, &TArtikelEingDlg::Edit1Change);
    connect(OKBtn, &QPushButton::clicked, this, &TArtikelEingDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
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
    m_eingabePruefen = false;
    Edit1->setText(artikelEintrag);
    Edit1->setCursorPosition(0);
    Edit2->setText(preis);
    Label4->setText(gruppenText);
    OKBtn->setFocus();
}

QString TArtikelEingDlg::artikelText() const
{
    return Edit1->text();
}

QString TArtikelEingDlg::preisText() const
{
    return Edit2->text();
}

void TArtikelEingDlg::Edit1Change()
{
    if (m_imAendern)
        return;
    const QString passend = klammerRegel(this, Edit1->text());
    if (passend != Edit1->text()) {
        m_imAendern = true;
        Edit1->setText(passend);
        m_imAendern = false;
    }
}

bool TArtikelEingDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        laengenRegel(this, Edit1);
    return QDialog::eventFilter(watched, event);
}

void TArtikelEingDlg::OKBtnClick()
{
    // A failed check keeps the dialog open: the user completes the input or cancels.
    m_imAendern = true;
    Edit1->setText(Bearbeitung::getrimmt(Edit1->text()));
    m_imAendern = false;
    if (Edit1->text().isEmpty()) {
        plattform().information(this, Bearbeitung::KeinArtikel);
        return;
    }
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
