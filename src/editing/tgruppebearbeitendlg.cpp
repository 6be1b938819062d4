#include "editing/tgruppebearbeitendlg.h"

#include "editing/dialogknoepfe.h"
#include "editing/gruppe.h"
#include "platform/plattform.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TGruppebearbeitenDlg::TGruppebearbeitenDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GruppebearbeitenDlg"));
    setWindowTitle(QStringLiteral("Dialog"));

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1 = new QLabel(bevel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(bevel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(bevel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(265);

    auto *innen = new QVBoxLayout(bevel);
    innen->addWidget(Label1);
    innen->addWidget(Label2);
    innen->addSpacing(10);
    innen->addWidget(Edit1);
    innen->addStretch();

    QDialogButtonBox *knoepfe = okAbbrechenKnoepfe(this);

    auto *aussen = new QVBoxLayout(this);
    aussen->addWidget(bevel);
    aussen->addWidget(knoepfe);
    passeGroesseAn();

    // Only what the user types is checked; the text the command puts in is the file's.
    connect(Edit1, &QLineEdit::textEdited, this, &TGruppebearbeitenDlg::Edit1Change);
}

void TGruppebearbeitenDlg::zumBearbeiten(const QString &gruppenText)
{
    setWindowTitle(QStringLiteral("Warengruppe bearbeiten"));
    Label1->setText(QStringLiteral("Bearbeiten Sie den Namen der Warengruppe und "));
    Label2->setText(QStringLiteral("betätigen Sie dann den Schalter OK."));
    Edit1->setReadOnly(false);
    Edit1->setText(gruppenText);
    Edit1->setFocus();
    passeGroesseAn();
}

void TGruppebearbeitenDlg::zumLoeschen(const QString &gruppenText)
{
    setWindowTitle(QStringLiteral("Warengruppe löschen"));
    Label1->setText(QStringLiteral("    Sie sind sicher, dass Sie diese Warengruppe"));
    Label2->setText(QStringLiteral("              löschen wollen?"));
    // The field only shows which group goes; an edit there would change nothing.
    Edit1->setReadOnly(true);
    Edit1->setText(gruppenText);
    Edit1->setFocus();
    passeGroesseAn();
}

void TGruppebearbeitenDlg::passeGroesseAn()
{
    // The two modes have labels of different lengths; neither may be cut. Before its first
    // showing the layouts do not learn of new label texts by themselves.
    QWidget *bevel = Label1->parentWidget();
    bevel->layout()->invalidate();
    bevel->updateGeometry();
    layout()->invalidate();
    setFixedSize(sizeHint().expandedTo(QSize(313, 214)));
}

QString TGruppebearbeitenDlg::text() const
{
    return Edit1->text();
}

void TGruppebearbeitenDlg::Edit1Change()
{
    const std::optional<QString> kurz = Bearbeitung::klammerGekuerzt(Edit1->text());
    if (!kurz)
        return;
    plattform().information(this, Bearbeitung::KlammerZuLang);
    const int cursor = Edit1->cursorPosition() - int(Edit1->text().size() - kurz->size());
    Edit1->setText(*kurz);
    Edit1->setCursorPosition(qMax(0, cursor));
}
