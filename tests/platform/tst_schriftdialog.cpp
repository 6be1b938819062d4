/*
 * Tests QtPlattform::schriftDialog without a user: a callback takes the place of running each
 * dialog, notes the font or colour shown, changes the size if asked, and accepts or cancels. The
 * answer is then compared with the font and colour that went in. Arial may be missing on the
 * machine, so shown fonts are compared by the family that QFontInfo finds installed.
 */
#include "platform/qtplattform.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QTest>

namespace {

QFont arialFett10()
{
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    return f;
}

} // namespace

class TestSchriftDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startetMitDerSchriftDerListe_data();
    void startetMitDerSchriftDerListe();
};

void TestSchriftDialog::startetMitDerSchriftDerListe_data()
{
    QTest::addColumn<int>("neueGroesse"); // 0: the font stays as the dialog shows it
    QTest::addColumn<bool>("abbrechen");

    QTest::addRow("OK ohne Änderung") << 0 << false;
    QTest::addRow("nur die Größe geändert") << 12 << false;
    QTest::addRow("abgebrochen") << 0 << true;
}

void TestSchriftDialog::startetMitDerSchriftDerListe()
{
    QFETCH(int, neueGroesse);
    QFETCH(bool, abbrechen);

    const QFont anfang = arialFett10();
    const QColor farbe(0x12, 0x34, 0x56);
    QFont gezeigt;
    QColor farbeGezeigt;
    const auto ausfuehren = [&](QDialog *dialog) {
        if (auto *fd = qobject_cast<QFontDialog *>(dialog)) {
            gezeigt = fd->currentFont();
            if (neueGroesse > 0) {
                // A copy of the shown font with only the size changed, so bold must survive the
                // way back.
                QFont f = gezeigt;
                f.setPointSize(neueGroesse);
                fd->setCurrentFont(f);
            }
        } else if (auto *cd = qobject_cast<QColorDialog *>(dialog)) {
            farbeGezeigt = cd->currentColor();
        }
        if (abbrechen)
            return int(QDialog::Rejected);
        // accept() makes Qt keep the current font or colour as the selected one; returning the
        // code alone would not.
        dialog->accept();
        return int(QDialog::Accepted);
    };
    const std::optional<Plattform::Schrift> wahl = QtPlattform::schriftDialog(nullptr, {anfang, farbe}, ausfuehren);

    // The dialog shows the list's font: its family as installed, bold, 10 points.
    QCOMPARE(QFontInfo(gezeigt).family(), QFontInfo(anfang).family());
    QVERIFY(gezeigt.bold());
    QCOMPARE(gezeigt.pointSize(), 10);
    if (abbrechen) {
        QVERIFY(!wahl);
        return;
    }
    QVERIFY(wahl);
    // farbeGezeigt starts as an invalid colour, so this also shows that the colour dialog was run.
    QCOMPARE(farbeGezeigt, farbe);
    QCOMPARE(wahl->farbe, farbe);
    QVERIFY(wahl->font.bold());
    if (neueGroesse == 0) {
        // Nothing changed: the name stays "Arial", as the settings store it.
        QCOMPARE(wahl->font.family(), QStringLiteral("Arial"));
        QCOMPARE(wahl->font.pointSize(), 10);
    } else {
        // A changed font comes from the dialog and may carry the name of the installed family
        // instead of "Arial".
        QCOMPARE(QFontInfo(wahl->font).family(), QFontInfo(anfang).family());
        QCOMPARE(wahl->font.pointSize(), neueGroesse);
    }
}

QTEST_MAIN(TestSchriftDialog)
#include "tst_schriftdialog.moc"
