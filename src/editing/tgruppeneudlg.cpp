/*
 * The dialog for a new group of goods: a placement number and a name, checked against the lines of
 * the database. vorbereiten() takes a copy of those lines, and both the note on the number and the
 * check in accept() work on that copy, so it must run before each showing. Each change of the
 * number renews the note in Label2.
 */
#include "editing/tgruppeneudlg.h"

#include "editing/dialogknoepfe.h"
#include "editing/gruppe.h"
#include "platform/plattform.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the label it was given, so that a new label can be made bold within the expression that
// creates it.
QLabel *fett(QLabel *l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TGruppeNeuDlg::TGruppeNeuDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GruppeNeuDlg"));
    setWindowTitle(QStringLiteral("Dialog"));

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label1 = new QLabel(bevel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(bevel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = fett(new QLabel(QStringLiteral("Geben Sie hier die Platzierung der Warengruppe an:"), bevel));
    Label2->setObjectName(QStringLiteral("Label2"));
    SpinEdit1 = new QSpinBox(bevel);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Only 1 can be chosen until vorbereiten() sets the real range.
    SpinEdit1->setRange(1, 1);
    SpinEdit1->setValue(1);
    SpinEdit1->setMinimumWidth(80);
    auto *label4 = fett(new QLabel(QStringLiteral("Bezeichnung der Warengruppe:"), bevel));
    label4->setObjectName(QStringLiteral("Label4"));
    Edit1 = new QLineEdit(bevel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(353);
    Label2->setBuddy(SpinEdit1);
    label4->setBuddy(Edit1);

    auto *innen = new QVBoxLayout(bevel);
    innen->addWidget(Label1);
    innen->addWidget(Label3);
    innen->addSpacing(6);
    innen->addWidget(Label2);
    innen->addWidget(SpinEdit1, 0, Qt::AlignLeft);
    innen->addSpacing(6);
    innen->addWidget(label4);
    innen->addWidget(Edit1);

    QDialogButtonBox *knoepfe = okAbbrechenKnoepfe(this);

    auto *aussen = new QVBoxLayout(this);
    aussen->addWidget(bevel);
    aussen->addWidget(knoepfe);
    setFixedSize(sizeHint().expandedTo(QSize(401, 214)));

    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TGruppeNeuDlg::SpinEdit1Change);
}

void TGruppeNeuDlg::vorbereiten(const QString &eingang, const QString &kasse, int von, int bis,
                                const QStringList &zeilen)
{
    setWindowTitle(QStringLiteral("Neue Warengruppe"));
    Edit1->clear();
    // Must be set before setRange() below: a changed range can change the number, and the signal
    // then runs SpinEdit1Change(), which reads these lines.
    m_zeilen = zeilen;
    // eingang and kasse are only shown, as text; the limits of the number field come from von and
    // bis.
    Label1->setText(QStringLiteral("Eingang=") + eingang + QStringLiteral(" - Kasse=") + kasse);
    Label3->setText(QStringLiteral("Platzierung ") + eingang + QStringLiteral(" ist direkt am Eingang und ") + kasse +
                    QStringLiteral(" in Nähe der Kasse"));
    // The labels hold the file's own numbers: the dialog grows with them. Before its first
    // showing the layouts do not learn of new label texts by themselves.
    QWidget *bevel = Label1->parentWidget();
    bevel->layout()->invalidate();
    bevel->updateGeometry();
    layout()->invalidate();
    setFixedSize(sizeHint().expandedTo(QSize(401, 214)));
    // A kept number outside the new range moves to the nearer end: 30 becomes 25 for a range of 1
    // to 25. If bis is below von, von is the only number left. An unchanged number sends no
    // signal, hence the direct call that follows.
    SpinEdit1->setRange(von, bis);
    // The note of the last use may no longer hold: the group made then now takes its number.
    SpinEdit1Change();
    Edit1->setFocus();
}

QString TGruppeNeuDlg::nummer() const
{
    return QString::number(SpinEdit1->value());
}

QString TGruppeNeuDlg::name() const
{
    return Edit1->text();
}

void TGruppeNeuDlg::accept()
{
    // Only the message of the result is used here: an empty one means that the number and name are
    // accepted, and nothing is written by this dialog.
    const QString grund = Bearbeitung::gruppeNeu(m_zeilen, nummer(), name()).meldung;
    if (!grund.isEmpty()) {
        plattform().information(this, grund);
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

void TGruppeNeuDlg::SpinEdit1Change()
{
    // Replaces the text the constructor gave Label2. The dialog's fixed size is not worked out
    // again here, only in vorbereiten().
    Label2->setText(Bearbeitung::nummernHinweis(m_zeilen, nummer()));
}
