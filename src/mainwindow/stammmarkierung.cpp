/*
 * Asks in a modal dialog whether the selected article is a staple, with what interval and
 * quantity, and rewrites the staple list that belongs to the database. The list is read first,
 * changed in memory after OK and written back whole. The file's bytes before and after then go
 * onto the document's history as one step; a cancelled dialog or a failed read or write leaves
 * none.
 */
#include "mainwindow/stammmarkierung.h"

#include "editing/katalogdokument.h"
#include "editing/katalogschritt.h"
#include "platform/plattform.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/kern_vergleich.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace Stammmarkierung {

void markieren(QWidget *parent, const QString &datenbankdatei, const QString &artikelEintrag,
               Bearbeitung::KatalogDokument *dokument)
{
    const QString name = Einkauf::postenAus(Einkauf::einkaufsZeile(artikelEintrag)).name;
    if (artikelEintrag.isEmpty() || datenbankdatei.isEmpty() || name.isEmpty()) {
        plattform().information(parent, QStringLiteral("Sie müssen zuerst einen Artikel durch Anklicken markieren!"));
        return;
    }
    const QString pfad = Einkauf::stammPfad(datenbankdatei);
    // A list that could not be read ends the call: going on would replace the old file with one
    // built from an incomplete list.
    Einkauf::StammDatei stamm = Einkauf::leseStamm(pfad);
    if (!stamm.ok) {
        plattform().warnung(parent, stamm.meldung);
        return;
    }
    const QString schluessel = Einkauf::vergleichsSchluessel(name);
    // -1 stands for an article not in the list yet. The loop runs to the end, so among entries
    // with the same key the last one counts.
    qsizetype index = -1;
    for (qsizetype i = 0; i < stamm.artikel.size(); ++i) {
        if (stamm.artikel[i].schluessel == schluessel)
            index = i;
    }

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("StammMarkierenDlg"));
    dialog.setWindowTitle(QStringLiteral("Stammartikel"));
    auto *ja = new QCheckBox(QStringLiteral("„%1“ ist ein &Stammartikel").arg(name), &dialog);
    ja->setObjectName(QStringLiteral("StammCheckBox"));
    ja->setChecked(true);
    auto *abstand = new QSpinBox(&dialog);
    abstand->setObjectName(QStringLiteral("AbstandEdit"));
    // The range comes before the value: a new QSpinBox stops at 99, so a stored interval of 120
    // days would otherwise be cut to 99.
    abstand->setRange(1, 3650);
    abstand->setPrefix(QStringLiteral("alle "));
    abstand->setSuffix(QStringLiteral(" Tage"));
    abstand->setValue(index >= 0 ? stamm.artikel[index].intervallTage : 14);
    auto *menge = new QSpinBox(&dialog);
    menge->setObjectName(QStringLiteral("MengeEdit"));
    menge->setRange(1, 999);
    menge->setSuffix(QStringLiteral(" Stück"));
    menge->setValue(index >= 0 ? stamm.artikel[index].menge : 1);
    QObject::connect(ja, &QCheckBox::toggled, abstand, &QWidget::setEnabled);
    QObject::connect(ja, &QCheckBox::toggled, menge, &QWidget::setEnabled);
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    form->addRow(ja);
    form->addRow(QStringLiteral("&Abstand:"), abstand);
    form->addRow(QStringLiteral("&Menge:"), menge);
    form->addRow(knoepfe);
    if (plattform().ausfuehren(&dialog) != QDialog::Accepted)
        return;

    QString schritt = QStringLiteral("Als Stammartikel: %1").arg(name);
    if (!ja->isChecked()) {
        // Unticked and not in the list: there is nothing to remove, so the file is not written.
        if (index < 0)
            return;
        stamm.artikel.removeAt(index);
        schritt = QStringLiteral("Kein Stammartikel: %1").arg(name);
    } else if (index >= 0) {
        // Entries are matched by key, so the stored name may differ from the selected one and is
        // brought up to date.
        stamm.artikel[index].name = name;
        stamm.artikel[index].intervallTage = abstand->value();
        stamm.artikel[index].menge = menge->value();
    } else {
        stamm.artikel.append({schluessel, name, abstand->value(), menge->value(), QDate()});
    }
    bool lesbar = true;
    // Has to be read before schreibeStamm replaces the content, or undo would have no earlier
    // state to return to.
    const std::optional<QByteArray> vorher = Bearbeitung::Nebendateischritt::inhalt(pfad, lesbar);
    if (const QString meldung = Einkauf::schreibeStamm(pfad, stamm.artikel); !meldung.isEmpty()) {
        plattform().warnung(parent, meldung);
        return;
    }
    // Undone, the file is as it was: without the staple, or gone when there was none. A
    // dialog confirmed as it was changed nothing and is no step.
    const QByteArray nachher = Einkauf::stammBytes(stamm.artikel);
    // An empty optional is unequal to every byte array, so a file that did not exist before counts
    // as changed.
    if (dokument && dokument->stapel() && lesbar && dokument->pfad() == datenbankdatei && vorher != nachher)
        dokument->stapel()->push(new Bearbeitung::Nebendateischritt(*dokument, schritt, pfad, vorher, nachher));
}

} // namespace Stammmarkierung
