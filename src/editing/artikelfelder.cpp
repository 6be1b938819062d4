#include "editing/artikelfelder.h"

#include "editing/artikel.h"
#include "platform/plattform.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace Artikelfelder {

void rahmenAnlegen(QDialog *dialog, const QString &titel)
{
    dialog->setWindowTitle(titel);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(402, 214);
    dialog->setModal(true);
    if (const QScreen *bildschirm = dialog->screen()) {
        const QRect frei = bildschirm->availableGeometry();
        dialog->move(frei.center() - QPoint(201, 107));
    }
    auto *bevel = new QFrame(dialog);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 386, 158);
}

QLabel *beschriftung(QWidget *dialog, const char *name, const QString &text, int x, int y, bool fett)
{
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setBold(fett);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    label->setGeometry(x, y, 385 - x, 20);
    return label;
}

QLineEdit *feld(QWidget *dialog, const char *name, int x, int y, int breite)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, y, breite, 24);
    return edit;
}

QPushButton *knopf(QDialog *dialog, const char *name, const QString &text, int x, bool standard)
{
    auto *k = new QPushButton(text, dialog);
    k->setObjectName(QLatin1String(name));
    k->setGeometry(x, 176, 87, 28);
    k->setDefault(standard);
    k->setAutoDefault(standard);
    return k;
}

QString klammerRegel(QWidget *dialog, const QString &text)
{
    QString t = text;
    while (Bearbeitung::klammerZuLang(t)) {
        plattform().information(dialog, Bearbeitung::KlammerZuLang);
        t = Bearbeitung::klammerKuerzen(t);
    }
    return t;
}

bool laengenRegel(QWidget *dialog, QLineEdit *edit)
{
    if (edit->text().size() <= Bearbeitung::MaxArtikelText)
        return false;
    plattform().information(dialog, Bearbeitung::TextZuLang);
    edit->setText(edit->text().left(Bearbeitung::MaxArtikelText));
    return true;
}

} // namespace Artikelfelder
