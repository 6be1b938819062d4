/*
 * The dialog for a new database: a name and two placement numbers, which the caller reads after
 * the dialog was accepted. vorbereiten() sets the folder against which accept() checks the name,
 * so it has to run before each showing.
 */
#include "editing/tdatenbankneudlg.h"

#include "editing/datenbankneu.h"
#include "editing/dialogknoepfe.h"
#include "platform/plattform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *nummernFeld(QWidget *parent, const char *name, int wert)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range comes before the value because a spin box cuts a value to its current range: with
    // the default end of 99, a start value of 200 would become 99.
    s->setRange(1, 1000);
    s->setValue(wert);
    s->setMinimumWidth(80);
    return s;
}

} // namespace

TDatenbankneuDlg::TDatenbankneuDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatenbankneuDlg"));
    setWindowTitle(QStringLiteral("Neue Datenbank"));

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *label1 = new QLabel(QStringLiteral("Geben Sie hier den Namen der neuen Datenbank ein:"), bevel);
    label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(bevel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(321);
    label1->setBuddy(Edit1);
    auto *label2 =
        new QLabel(QStringLiteral("Diese Angaben sind für die Platzierung der Warengruppen wichtig:"), bevel);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("Eingang:"), bevel);
    label3->setObjectName(QStringLiteral("Label3"));
    SpinEdit1 = nummernFeld(bevel, "SpinEdit1", 1);
    label3->setBuddy(SpinEdit1);
    auto *label4 = new QLabel(QStringLiteral("Kasse:"), bevel);
    label4->setObjectName(QStringLiteral("Label4"));
    SpinEdit2 = nummernFeld(bevel, "SpinEdit2", 25);
    label4->setBuddy(SpinEdit2);

    auto *zahlen = new QGridLayout;
    zahlen->addWidget(label3, 0, 0);
    zahlen->addWidget(SpinEdit1, 0, 1);
    zahlen->addWidget(label4, 1, 0);
    zahlen->addWidget(SpinEdit2, 1, 1);
    // The empty third column takes the spare width, so the number fields stay next to their
    // labels.
    zahlen->setColumnStretch(2, 1);

    auto *innen = new QVBoxLayout(bevel);
    innen->addWidget(label1);
    innen->addWidget(Edit1);
    innen->addSpacing(10);
    innen->addWidget(label2);
    innen->addLayout(zahlen);

    QDialogButtonBox *knoepfe = okAbbrechenKnoepfe(this);

    auto *aussen = new QVBoxLayout(this);
    aussen->addWidget(bevel);
    aussen->addWidget(knoepfe);
    // The size is fixed but never smaller than 351 by 220 in either direction: a hint of 340 by
    // 230 gives 351 by 230.
    setFixedSize(sizeHint().expandedTo(QSize(351, 220)));
}

void TDatenbankneuDlg::vorbereiten(const QString &startverzeichnis)
{
    m_startverzeichnis = startverzeichnis;
    Edit1->clear();
    Edit1->setFocus();
}

void TDatenbankneuDlg::accept()
{
    // The folder is listed at each OK, not when the dialog opens, so an entry added meanwhile
    // counts too. Hidden and system entries are included because they occupy a name as well.
    const QStringList eintraege =
        QDir(m_startverzeichnis).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString grund = Bearbeitung::datenbankNameFehler(name(), eintraege, m_startverzeichnis);
    if (!grund.isEmpty()) {
        plattform().information(this, grund);
        // Returning before QDialog::accept() keeps the dialog open, with the cursor back in the
        // name field.
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

QString TDatenbankneuDlg::name() const
{
    return Edit1->text();
}

int TDatenbankneuDlg::eingang() const
{
    return SpinEdit1->value();
}

int TDatenbankneuDlg::kasse() const
{
    return SpinEdit2->value();
}
