/*
 * Builds the modal info dialog with product name, version, short description and licence, laid out
 * at fixed pixel positions without a layout. The constructor creates everything once, and zeige
 * hands the finished dialog to the platform layer to be run.
 */
#include "texts/taboutbox.h"

#include "bilder/programmsymbol.h"
#include "platform/plattform.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The label belongs to its parent, which deletes it. Text too long for the rectangle wraps, but
// the rectangle does not grow.
QLabel *zeile(QWidget *parent, const char *name, const QString &text, const QRect &ort, int punkte, bool fett)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    f.setPointSize(punkte);
    f.setBold(fett);
    l->setFont(f);
    l->setGeometry(ort);
    l->setWordWrap(true);
    return l;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
    QFont f = font();
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    f.setPointSize(8);
    setFont(f);
    // The positions below add up to this size: the panel leaves 8 pixels on each side, 8 + 282 + 8
    // = 298.
    setFixedSize(298, 213);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 282, 161);

    auto *innen = new QFrame(panel);
    innen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    innen->setGeometry(2, 2, 278, 157);

    auto *bild = new QLabel(innen);
    bild->setObjectName(QStringLiteral("Image1"));
    // Fits the picture to the 49 by 41 label, whatever its own size.
    bild->setScaledContents(true);
    bild->setPixmap(QPixmap(QLatin1String(Bilder::programmSymbol128)));
    bild->setGeometry(8, 8, 49, 41);

    auto *name = zeile(innen, "ProductName", QStringLiteral("Marktbogen 4.1"), {72, 10, 198, 20}, 10, true);
    QPalette schwarz = name->palette();
    schwarz.setColor(QPalette::WindowText, Qt::black);
    name->setPalette(schwarz);
    // QStringLiteral needs a string literal, so the version and licence macros must expand to
    // quoted text.
    zeile(innen, "Version", QStringLiteral("Version %1").arg(QStringLiteral(MARKTBOGEN_VERSION)), {72, 32, 198, 16}, 8,
          false);
    zeile(innen, "Comments",
          QStringLiteral("Artikelkatalog je Geschäft und Einkaufszettel, geordnet nach dem Weg durch den Laden."),
          {8, 60, 262, 44}, 8, false);
    zeile(innen, "Copyright", QStringLiteral("Lizenz: %1").arg(QStringLiteral(MARKTBOGEN_LIZENZ)), {8, 108, 262, 44}, 8,
          false);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(111, 178, 75, 25);
    // Enter closes the dialog as a click does.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::zeige()
{
    plattform().ausfuehren(this);
}
