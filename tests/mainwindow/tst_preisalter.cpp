/*
 * Checks that prices older than a set number of months are shown grey and explained in a tooltip.
 * Umgebung opens the main window on a small shop with a fixed date for today, and grau() reads
 * from the list models which articles are marked. One test looks at the default of twelve months,
 * the other changes the limit through the settings dialog and then directly in the store, with the
 * window open throughout.
 */
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// One group: a price of exactly a year ago, one a day older, one without a date.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     "Eingang=1\n"
                                     "Kasse=9\n"
                                     "#[01]  Obst\n"
                                     "[01]    Bananen  #pr EUR         0,89 #Datum:15.12.2025\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:14.12.2025\n"
                                     "[01]    Birnen  #pr EUR         2,49\n"
                                     "[01]    Butter 250 g  #pr EUR         2,49 #Datum:14.12.2025\n");

struct Umgebung : FensterUmgebung
{
    std::unique_ptr<TMainForm> form;

    Umgebung()
    {
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
        // With today fixed at 15.12.2026, twelve months reach back to 15.12.2025. A price of that
        // day is still current, one of 14.12.2025 is too old. The date has to be set before the
        // form is built.
        fake.heuteWert = QDate(2026, 12, 15);
        form = std::make_unique<TMainForm>(sitzung);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(!sitzung.ErsterAufbau);
    }

    // The prices the column shows grey.
    QStringList grau() const
    {
        // Prices and names sit in two lists whose rows correspond, so the index of a grey price
        // leads to its article.
        const QAbstractItemModel *preise = element<QAbstractItemView>(form.get(), "ListBox2")->model();
        const QAbstractItemModel *artikel = element<QAbstractItemView>(form.get(), "ListBox1")->model();
        QStringList namen;
        for (int i = 0; i < preise->rowCount(); ++i)
            if (preise->index(i, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::gray))
                namen << artikel->index(i, 0)
                             .data()
                             .toString()
                             .section(QStringLiteral("#pr"), 0, 0)
                             .section(u']', 1)
                             .trimmed();
        // The names come in list order and without group or price: "[01]    Äpfel  #pr EUR
        // 1,99" becomes "Äpfel".
        return namen;
    }
};

} // namespace

class TestPreisalter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void altePreiseGrau();
    void einstellungImDialog();
};

void TestPreisalter::altePreiseGrau()
{
    Umgebung u;
    const QAbstractItemModel *preise = element<QAbstractItemView>(u.form.get(), "ListBox2")->model();
    QCOMPARE(preise->rowCount(), 4);
    QCOMPARE(u.grau(), (QStringList{"Äpfel", "Butter 250 g"}));
    QCOMPARE(preise->index(1, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Preis vom 14.12.2025, älter als 12 Monate"));
    // The price per kg where the name states a pack size, also beside the age.
    QCOMPARE(preise->index(3, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Preis vom 14.12.2025, älter als 12 Monate\nGrundpreis: 9,96 €/kg"));
    QVERIFY(preise->index(0, 0).data(Qt::ToolTipRole).isNull());
}

void TestPreisalter::einstellungImDialog()
{
    Umgebung u;
    TEinstellForm dialog(u.sitzung);
    int gezeigt = -1;
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        auto *monate = element<QSpinBox>(d, "PreisAlterSpinEdit");
        gezeigt = monate->value();
        // Zero months switches the marking off, so no price is grey after the dialog is accepted.
        monate->setValue(0);
        return int(QDialog::Accepted);
    });
    dialog.zeige();
    QCOMPARE(gezeigt, 12);
    QCOMPARE(u.speicher.LeseRegKey(QStringLiteral("PreiseAelterAlsMonate")), QStringLiteral("0"));
    QCOMPARE(u.grau(), QStringList());

    // Eleven months reach back to 15.01.2026, so the bananas of 15.12.2025 turn grey too. The
    // pears have no date and stay unmarked. The open window follows the store without being
    // rebuilt.
    u.speicher.setze(Einstellung::PreiseAelterAlsMonate, QStringLiteral("11"));
    QCOMPARE(u.grau(), (QStringList{"Bananen", "Äpfel", "Butter 250 g"}));
}

QTEST_MAIN(TestPreisalter)
#include "tst_preisalter.moc"
