#include "editing/artikelfelder.h"

#include "editing/artikel.h"
#include "platform/plattform.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The right end of the fields inside the frame: 110 + 273, the width of the article field
// when the labels leave it room.
constexpr int FeldEnde = 383;

QLabel *beschriftung(QWidget *dialog, const char *name, const QString &text, int y)
{
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    label->setGeometry(20, y, 365, 20);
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

} // namespace

ArtikelDialog::ArtikelDialog(const char *name, const QString &titel, QWidget *parent) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(titel);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(402, 214);
    setModal(true);
    // Not placed here: the desktop's modal run centres the dialog on the window it is
    // opened from, above the list window.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 386, 158);

    Label1 = beschriftung(this, "Label1", QStringLiteral("Warengruppe:"), 24);
    Label2 = beschriftung(this, "Label2", QStringLiteral("Artikel:"), 66);
    Label3 = beschriftung(this, "Label3", QStringLiteral("Preis:"), 108);
    // The fields begin right of the widest bold label, the price label as the commands set
    // it included, so that no label runs into the field beside it in whatever font the
    // desktop gives; they end where the frame's inner margin does.
    const QFontMetrics fett(Label1->font());
    int breitest = 0;
    for (const QString &text : {Label1->text(), Label2->text(), QStringLiteral("Preis in EUR:")})
        breitest = qMax(breitest, fett.horizontalAdvance(text));
    m_feldX = qMax(110, 20 + breitest + 8);
    for (QLabel *label : {Label1, Label2, Label3})
        label->resize(m_feldX - 24, label->height());
    Edit1 = feld(this, "Edit1", m_feldX, 64, FeldEnde - m_feldX);
    Edit2 = feld(this, "Edit2", m_feldX, 106, 81);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    OKBtn = knopf(this, "OKBtn", QStringLiteral("OK"), 209, true);
    CancelBtn = knopf(this, "CancelBtn", QStringLiteral("Abbrechen"), 304, false);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(Edit1, &QLineEdit::textChanged, this, &ArtikelDialog::Edit1Change);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
}

QString ArtikelDialog::artikelText() const
{
    return Edit1->text();
}

QString ArtikelDialog::preisText() const
{
    return Edit2->text();
}

void ArtikelDialog::Edit1Change()
{
    if (m_imAendern)
        return;
    QString t = Edit1->text();
    while (Bearbeitung::klammerZuLang(t)) {
        plattform().information(this, Bearbeitung::KlammerZuLang);
        t = Bearbeitung::klammerKuerzen(t);
    }
    if (t != Edit1->text())
        setzeArtikelText(t);
}

bool ArtikelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress && Edit1->text().size() > Bearbeitung::MaxArtikelText) {
        plattform().information(this, Bearbeitung::TextZuLang);
        Edit1->setText(Edit1->text().left(Bearbeitung::MaxArtikelText));
    }
    return QDialog::eventFilter(watched, event);
}

QRect ArtikelDialog::gruppenFeld() const
{
    return QRect(m_feldX, 22, FeldEnde - m_feldX, 24);
}

void ArtikelDialog::setzeArtikelText(const QString &text)
{
    m_imAendern = true;
    Edit1->setText(text);
    m_imAendern = false;
}
