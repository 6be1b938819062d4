/*
 * The dialog for a new article, which keeps the article text in step with the chosen group. A
 * change of the group and every repaint both lead to ComboBox1Change(), which rewrites the text
 * when its bracket does not fit. vorbereiten() must run before each showing, and OK closes the
 * dialog only when eingabeFehler() finds nothing.
 */
#include "editing/tartikelneudlg.h"

#include "editing/artikel.h"
#include "platform/plattform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TArtikelNeuDlg::TArtikelNeuDlg(QComboBox *gruppenAuswahl, QWidget *parent)
    : ArtikelDialog("ArtikelNeuDlg", QStringLiteral("Artikel neu"), parent)
{
    ComboBox1 = gruppenAuswahl ? gruppenAuswahl : new QComboBox;
    // The dialog becomes the owner of the list, also of one handed in, and deletes it with itself.
    ComboBox1->setParent(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(gruppenFeld());
    Label1->setBuddy(ComboBox1);
    setTabOrder(ComboBox1, Edit1);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TArtikelNeuDlg::ComboBox1Change);
    connect(OKBtn, &QPushButton::clicked, this, &TArtikelNeuDlg::OKBtnClick);
}

void TArtikelNeuDlg::vorbereiten(const QStringList &gruppenEintraege, int gruppe)
{
    setWindowTitle(QStringLiteral("Neuen Artikel eingeben"));
    Edit1->clear();
    Edit2->setText(QStringLiteral("0,00"));
    Label3->setText(QStringLiteral("Preis in EUR:"));
    {
        // Filling the list would report index changes and put the first group's bracket into the
        // text. With the signals blocked, FormPaint() below sets the bracket once, for the group
        // finally chosen.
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

void TArtikelNeuDlg::ComboBox1Change()
{
    // Without a chosen group, as with an empty list, there is no bracket to set.
    if (ComboBox1->currentIndex() < 0)
        return;
    const QString neu = Bearbeitung::mitGruppenKlammer(ComboBox1->currentText(), Edit1->text());
    // Setting an unchanged text would only move the cursor away from where the user types.
    if (neu == Edit1->text())
        return;
    // The bracket changes in front: what stood behind the cursor stays behind it.
    const qsizetype dahinter = Edit1->text().size() - Edit1->cursorPosition();
    // With 9 characters and the cursor at 6, 3 stand behind it; in a new text of 10 the cursor
    // goes to 7.
    Edit1->setText(neu);
    Edit1->setCursorPosition(int(qMax<qsizetype>(0, neu.size() - dahinter)));
}

void TArtikelNeuDlg::FormPaint()
{
    ComboBox1Change();
}

// A bracket the user has damaged is restored at the next repaint. setText() asks for another
// repaint, which ends there because the text is then unchanged and ComboBox1Change() returns
// early.
void TArtikelNeuDlg::paintEvent(QPaintEvent *event)
{
    FormPaint();
    QDialog::paintEvent(event);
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
