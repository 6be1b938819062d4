/*
 * Shows one picture in a modal dialog that stretches it to the window. zeigeBild() hands the
 * pixmap to the label and then runs the dialog, while resizeEvent() places frame and picture by
 * hand, since no layout manager is used.
 */
#include "texts/tbildanzeigedlg.h"

#include "platform/plattform.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace {
// The controls are placed for a client area of this size and keep their distance to all
// four edges when it changes.
constexpr int EntwurfBreite = 464;
constexpr int EntwurfHoehe = 441;
} // namespace

TBildanzeigeDlg::TBildanzeigeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BildanzeigeDlg"));
    setWindowTitle(QStringLiteral("Bild"));
    setSizeGripEnabled(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    resize(EntwurfBreite, EntwurfHoehe);
    move(245, 5);
}

void TBildanzeigeDlg::zeigeBild(const QPixmap &bild)
{
    setWindowTitle(QStringLiteral("Bild"));
    Image1->setPixmap(bild);
    plattform().ausfuehren(this);
}

QPixmap TBildanzeigeDlg::bild() const
{
    return Image1->pixmap();
}

void TBildanzeigeDlg::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event->key());
    // Escape has already closed the dialog in FormKeyDown(); the other keys still go to the base
    // class.
    if (!event->isAccepted() || event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void TBildanzeigeDlg::FormKeyDown(int taste)
{
    if (taste == Qt::Key_Escape)
        close();
}

void TBildanzeigeDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int dw = width() - EntwurfBreite;
    const int dh = height() - EntwurfHoehe;
    // At 564 pixels of width dw is 100, the frame gets 547 and its right margin stays 9, as at the
    // design width of 464.
    Bevel1->setGeometry(8, 8, 447 + dw, 426 + dh);
    Image1->setGeometry(12, 13, 437 + dw, 415 + dh);
}
