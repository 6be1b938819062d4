/*
 * Checks the info box without a real modal loop. FakePlattform hands the dialog to a queued
 * function that reads the controls and presses OK; the comparisons follow once zeige() has
 * returned.
 */
#include "texts/taboutbox.h"

#include "support/fakeplattform.h"
#include "support/fensterelement.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAboutBox final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtNameVersionUndBild();
};

void TestAboutBox::zeigtNameVersionUndBild()
{
    FakePlattform fake;
    TAboutBox box;
    QStringList texte;
    // Neither Accepted (1) nor Rejected (0), so the comparison fails if the callback never ran.
    int ergebnis = -1;
    bool bildDa = false;
    fake.dialogAntworten.enqueue([&](QDialog *d) {
        for (const char *name : {"ProductName", "Version", "Comments", "Copyright"})
            texte << element<QLabel>(d, name)->text();
        bildDa = !element<QLabel>(d, "Image1")->pixmap().isNull();
        QTest::mouseClick(element<QPushButton>(d, "OKButton"), Qt::LeftButton);
        ergebnis = d->result();
        return ergebnis;
    });
    box.zeige();
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY(bildDa);
    QCOMPARE(box.windowTitle(), QStringLiteral("Info"));
    // value() gives an empty string for a missing entry, so a short list fails the comparison
    // instead of asserting.
    QCOMPARE(texte.value(0), QStringLiteral("Marktbogen 4.1"));
    QCOMPARE(texte.value(1), QStringLiteral("Version ") + QStringLiteral(MARKTBOGEN_VERSION));
    QVERIFY(!texte.value(2).isEmpty());
    QVERIFY(texte.value(3).startsWith(QStringLiteral("Lizenz: ")));
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
