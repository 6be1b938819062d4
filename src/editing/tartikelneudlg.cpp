#include "editing/tartikelneudlg.h"

#include "editing/artikel.h"
#include "editing/artikelfelder.h"
#include "platform/plattform.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Artikelfelder;

TArtikelNeuDlg::TArtikelNeuDlg(QComboBox *gruppenAuswahl, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ArtikelNeuDlg"));
    rahmenAnlegen(this, QStringLiteral("Artikel neu"));
    Bevel1 = findChild<QFrame *>(QStringLiteral("Bevel1"));
    Label1 = beschriftung(this, "Label1", QStringLiteral("Warengruppe:"), 20, 24, true);
    ComboBox1 = gruppenAuswahl ? gruppenAuswahl : new QComboBox;
    ComboBox1->setParent(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(110, 22, 273, 24);
    Label2 = beschriftung(this, "Label2", QStringLiteral("Artikel:"), 20, 66, true);
    Edit1 = feld(this, "Edit1", 110, 64, 273);
    Label3 = beschriftung(this, "Label3", QStringLiteral("Preis:"), 20, 108, true);
    Label3->setFixedWidth(88);
    Edit2 = feld(this, "Edit2", 110, 106, 81);
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    OKBtn = knopf(this, "OKBtn", QStringLiteral("OK"), 209, true);
    CancelBtn = knopf(this, "CancelBtn", QStringLiteral("Abbrechen"), 304, false);
    setTabOrder(ComboBox1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TArtikelNeuDlg::ComboBox1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TArtikelNeuDlg::Edit1Change);
    connect(OKBtn, &QPushButton::clicked, this, &TArtikelNeuDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
}

void TArtikelNeuDlg::vorbereiten(const QStringList &gruppenEintraege, int gruppe)
{
    setWindowTitle(QStringLiteral("Neuer Artikel eingeben"));
    Edit1->clear();
    Edit2->setText(QStringLiteral("0,00"));
    Label3->setText(QStringLiteral("Preis in EUR:"));
    {
        const QSignalBlocker still(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(gruppenEintraege);
        ComboBox1->setCurrentIndex(gruppe);
    }
    FormPaint();
    Edit1->setFocus();
}

int TArtikelNeuDlg::gruppenIndex() const
{
    return ComboBox1->currentIndex();
}

QString TArtikelNeuDlg::gruppenEintrag() const
{
    return ComboBox1->currentText();
}

QString TArtikelNeuDlg::artikelText() const
{
    return Edit1->text();
}

QString TArtikelNeuDlg::preisText() const
{
    return Edit2->text();
}

void TArtikelNeuDlg::ComboBox1Change()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    const QString neu = Bearbeitung::mitGruppenKlammer(ComboBox1->currentText(), Edit1->text());
    // Setting an unchanged text would only move the cursor away from where the user types.
    if (neu != Edit1->text())
        Edit1->setText(neu);
}

void TArtikelNeuDlg::FormPaint()
{
    ComboBox1Change();
}

void TArtikelNeuDlg::paintEvent(QPaintEvent *event)
{
    FormPaint();
    QDialog::paintEvent(event);
}

void TArtikelNeuDlg::Edit1Change()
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

bool TArtikelNeuDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        laengenRegel(this, Edit1);
    return QDialog::eventFilter(watched, event);
}

void TArtikelNeuDlg::OKBtnClick()
{
    // Refused input keeps the dialog open, so that nothing typed is lost.
    const QString grund = Bearbeitung::eingabeFehler(Edit1->text(), Edit2->text(), true);
    if (!grund.isEmpty()) {
        plattform().information(this, grund);
        return;
    }
    accept();
}
