/*
 * Drives the dialogs for a new article and for changing or deleting one through their widgets, by
 * keys, mouse clicks and set texts, and compares field contents, dialog results and recorded
 * messages. Each test run and each data row builds its own Dialoge, so neither dialog state nor
 * messages pass from one row to the next. Widgets are looked up by object name, so renaming one in
 * a dialog breaks the tests here. Where preparing the fields may itself raise messages, the fake
 * is emptied just before the step under test, so that only the messages of that step are compared.
 */
#include "editing/artikel.h"
#include "editing/tartikeleingdlg.h"
#include "editing/tartikelneudlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The tests rely on this order: index 0 is the group that new articles start with, 1 has a
// one-digit number, 2 has a hint inside the bracket and an image marker far behind the name. A tab
// stands before each closing bracket; the article field is expected without it, so "[05\t]  Obst"
// gives "[05] ".
const QStringList gruppen{QStringLiteral("[05\t]  Obst"), QStringLiteral("[7\t]  Brot"),
                          QStringLiteral("[12 G3\t]  Milch") + QString(143, QLatin1Char(' ')) +
                              QStringLiteral("#IMG=milch.jpg")};

// Both dialogs, shown without blocking, so that keys and paints reach them.
struct Dialoge
{
    // Declared first, so it is constructed before the two dialogs and destroyed after them. Keep
    // it in front of them.
    FakePlattform fake;
    TArtikelNeuDlg neu;
    TArtikelEingDlg eing;

    // Hidden, the new-article dialog gets no paint that would put the group's bracket back.
    QDialog *dialog(const QString &welcher, bool zeigen = true)
    {
        QDialog *d = &eing;
        if (welcher == QLatin1String("neu")) {
            neu.vorbereiten(gruppen, 0);
            d = &neu;
        } else {
            // The price comes with leading blanks. The Enter row of tastatur() leaves this price
            // untouched and still expects OK to go through.
            eing.zumAendern(QStringLiteral("[05]    Äpfel"), QStringLiteral("   1,99"), QStringLiteral("[05]  Obst"));
        }
        if (zeigen)
            d->show();
        return d;
    }
};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without that ending;
// Qt Test pairs them by name, so both must be renamed together.
class TestArtikelDialoge final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neuerArtikelNimmtKlammerDerGruppe();
    void hinweiseTippen_data();
    void hinweiseTippen();
    void klammerUndLaenge_data();
    void klammerUndLaenge();
    void okPruefung_data();
    void okPruefung();
    void tastatur_data();
    void tastatur();
    void tabReihenfolge_data();
    void tabReihenfolge();
    void beschriftungenLassenPlatz_data();
    void beschriftungenLassenPlatz();
};

void TestArtikelDialoge::neuerArtikelNimmtKlammerDerGruppe()
{
    Dialoge d;
    d.neu.vorbereiten(gruppen, 0);
    d.neu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.neu));
    QCOMPARE(d.neu.windowTitle(), QStringLiteral("Neuen Artikel eingeben"));
    QCOMPARE(element<QLabel>(&d.neu, "Label3")->text(), QStringLiteral("Preis in EUR:"));
    QCOMPARE(element<QLineEdit>(&d.neu, "Edit2")->text(), QStringLiteral("0,00"));
    auto *edit = element<QLineEdit>(&d.neu, "Edit1");
    // Only the bracket is taken over from the entry: the tab and the name "Obst" are gone, and one
    // blank is left for the name to follow.
    QCOMPARE(edit->text(), QStringLiteral("[05] "));

    QTest::keyClicks(edit, QStringLiteral("Äpfel"));
    auto *combo = element<QComboBox>(&d.neu, "ComboBox1");
    // Choosing another group swaps the bracket and keeps the name already typed: "[05] Äpfel"
    // becomes "[7] Äpfel", then "[12 G3] Äpfel" with the hint of the third group.
    combo->setCurrentIndex(1);
    QCOMPARE(edit->text(), QStringLiteral("[7] Äpfel"));
    combo->setCurrentIndex(2);
    QCOMPARE(edit->text(), QStringLiteral("[12 G3] Äpfel"));

    // Hints typed into the group's bracket stay when the dialog is drawn again.
    combo->setCurrentIndex(0);
    // The number still matches the selected group 05, so the added G3 counts as a hint and is not
    // replaced.
    edit->setText(QStringLiteral("[05 G3] Äpfel"));
    d.neu.repaint();
    QCOMPARE(edit->text(), QStringLiteral("[05 G3] Äpfel"));
    QCOMPARE(d.neu.gruppenIndex(), 0);
    // The entry comes back exactly as it was handed in, with the tab that the article field leaves
    // out.
    QCOMPARE(d.neu.gruppenEintrag(), gruppen[0]);
    QVERIFY(d.fake.nachrichten.isEmpty());
}

void TestArtikelDialoge::hinweiseTippen_data()
{
    QTest::addColumn<int>("cursor"); // where the user puts the cursor in "[05] "; -1: Ctrl+A
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("erwartet");

    // Position 3 in "[05] " lies between the 5 and the closing bracket, position 5 at the very
    // end. Text typed at 3 therefore lands inside the bracket.
    QTest::addRow("letter after the number") << 3 << QStringLiteral("G") << QStringLiteral("[05G] ");
    QTest::addRow("blank and letter after the number") << 3 << QStringLiteral(" G") << QStringLiteral("[05 G] ");
    QTest::addRow("hint and name") << 3 << QStringLiteral(" G1 re") << QStringLiteral("[05 G1 re] ");
    // While this is typed the bracket is open for several keys, with a paint after each. The
    // expected text shows that an unfinished bracket must be left alone until it closes.
    QTest::addRow("everything typed anew")
        << -1 << QStringLiteral("[05 G1 re] Pfeil Test") << QStringLiteral("[05 G1 re] Pfeil Test");
    QTest::addRow("name after the bracket") << 5 << QStringLiteral("Pfeil") << QStringLiteral("[05] Pfeil");
    // The first key replaces the whole selection, bracket included. The bracket of the group has
    // to come back in front of the letters without disturbing the ones that follow.
    QTest::addRow("name typed over the bracket") << -1 << QStringLiteral("Pfeil") << QStringLiteral("[05] Pfeil");
    // The bracket gives way as soon as it closes; the blank typed after it stays (the file
    // gets four blanks there in any case).
    QTest::addRow("another group's number") << -1 << QStringLiteral("[7 G2] Brot") << QStringLiteral("[05]  Brot");
}

void TestArtikelDialoge::hinweiseTippen()
{
    QFETCH(int, cursor);
    QFETCH(QString, getippt);
    QFETCH(QString, erwartet);

    // Key by key, and the dialog drawn after each key as the desktop does while one types.
    Dialoge d;
    QDialog *dlg = d.dialog(QStringLiteral("neu"));
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    auto *edit = element<QLineEdit>(dlg, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("[05] "));
    if (cursor < 0)
        edit->selectAll();
    else
        edit->setCursorPosition(cursor);
    for (const QChar c : getippt) {
        QTest::keyClicks(edit, QString(c));
        // repaint() draws at once, whereas update() would only queue a paint and several keys
        // could pass before it. A correction made while painting thus takes effect between two
        // keys.
        dlg->repaint();
    }
    QCOMPARE(edit->text(), erwartet);
    QVERIFY(d.fake.nachrichten.isEmpty());
}

void TestArtikelDialoge::klammerUndLaenge_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("getippt"); // typed key by key after the field was emptied
    QTest::addColumn<QString>("gesetzt"); // then put in whole, as a paste does
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<QStringList>("meldungen");

    // The expected texts come from the same constants the program offers, so a new wording needs
    // no change in the rows.
    const QString klammer = Bearbeitung::KlammerZuLang;
    const QString laenge = Bearbeitung::TextZuLang;
    const QString x50(50, QLatin1Char('x'));
    for (const char *dialog : {"neu", "eing"}) {
        // "05 G3 links" has eleven characters and ten are allowed, so the last one goes and one
        // message appears.
        QTest::addRow("%s: eleven inside the brackets", dialog)
            << dialog << QStringLiteral("[05 G3 links]") << QString() << QStringLiteral("[05 G3 link]")
            << QStringList{klammer};
        // "05 G3 rechts1" has thirteen characters. Three are dropped to reach the ten of "05 G3
        // rech", and a message is expected for each of them, hence the same text three times.
        QTest::addRow("%s: thirteen pasted", dialog)
            << dialog << QString() << QStringLiteral("[05 G3 rechts1] Äpfel") << QStringLiteral("[05 G3 rech] Äpfel")
            << QStringList{klammer, klammer, klammer};
        // The 51st character can be typed; the next key press cuts to 50 before it counts.
        QTest::addRow("%s: length", dialog)
            << dialog << QStringLiteral("[05] ") + x50.left(46) + QStringLiteral("b") << QString()
            << QStringLiteral("[05] ") + x50.left(45) + QStringLiteral("b") << QStringList{laenge};
    }
}

void TestArtikelDialoge::klammerUndLaenge()
{
    QFETCH(QString, dialog);
    QFETCH(QString, getippt);
    QFETCH(QString, gesetzt);
    QFETCH(QString, erwartet);
    QFETCH(QStringList, meldungen);

    Dialoge d;
    QDialog *dlg = d.dialog(dialog, false);
    auto *edit = element<QLineEdit>(dlg, "Edit1");
    edit->clear();
    // Has to follow clear(), so that a message raised by emptying the field is not counted.
    d.fake.leeren();
    if (!getippt.isEmpty())
        QTest::keyClicks(edit, getippt);
    if (!gesetzt.isEmpty())
        edit->setText(gesetzt);
    QCOMPARE(edit->text(), erwartet);
    QCOMPARE(d.fake.texte(FakePlattform::Art::Information), meldungen);
}

void TestArtikelDialoge::okPruefung_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("meldung"); // empty: OK closes the dialog

    // Blanks around the article and before the price are accepted, and one decimal place is
    // enough.
    QTest::addRow("change: fine") << QStringLiteral("aendern") << QStringLiteral(" [05] Boskop ")
                                  << QStringLiteral(" 2,5") << QString();
    QTest::addRow("change: only blanks") << QStringLiteral("aendern") << QStringLiteral("   ") << QStringLiteral("1")
                                         << Bearbeitung::KeinArtikel;
    QTest::addRow("change: no price") << QStringLiteral("aendern") << QStringLiteral("[05] Boskop")
                                      << QStringLiteral(" ") << Bearbeitung::KeinPreisEingegeben;
    QTest::addRow("change: price with a point")
        << QStringLiteral("aendern") << QStringLiteral("[05] Boskop") << QStringLiteral("1.99")
        << Bearbeitung::preisFehler(QStringLiteral("1.99"));
    // The message quotes the text as it is put together from its parts, not as typed: an empty
    // bracket, four blanks, then the name. The row with ☺ below follows the same pattern, with
    // four blanks where one was typed.
    QTest::addRow("change: no bracket") << QStringLiteral("aendern") << QStringLiteral("Boskop") << QStringLiteral("1")
                                        << Bearbeitung::artikelTextFehler(u"    Boskop");
    // The confirmation of a deletion holds the whole entry, price marker and all.
    QTest::addRow("delete: whole entry") << QStringLiteral("loeschen")
                                         << QStringLiteral("[05]    Äpfel") + QString(149, QLatin1Char(' ')) +
                                                QStringLiteral("#pr EUR         1,99")
                                         << QStringLiteral("abc") << QString();
    QTest::addRow("delete: emptied") << QStringLiteral("loeschen") << QString() << QStringLiteral("1")
                                     << Bearbeitung::KeinArtikel;
    QTest::addRow("new: fine") << QStringLiteral("neu") << QStringLiteral("[05] Kiwi") << QStringLiteral("0,5")
                               << QString();
    // A bracket with nothing after it counts as no article at all.
    QTest::addRow("new: no name") << QStringLiteral("neu") << QStringLiteral("[05] ") << QStringLiteral("1")
                                  << Bearbeitung::KeinArtikel;
    // The new-article dialog has its own message for a missing price, KeinPreisAngegeben, while
    // the change dialog uses KeinPreisEingegeben.
    QTest::addRow("new: no price") << QStringLiteral("neu") << QStringLiteral("[05] Kiwi") << QString()
                                   << Bearbeitung::KeinPreisAngegeben;
    QTest::addRow("new: price no number")
        << QStringLiteral("neu") << QStringLiteral("[05] Kiwi") << QStringLiteral("1,2,3")
        << Bearbeitung::preisFehler(QStringLiteral("1,2,3"));
    QTest::addRow("new: second bracket") << QStringLiteral("neu") << QStringLiteral("[05] [05 G1 re] Pfeil Test")
                                         << QStringLiteral("1,50") << Bearbeitung::ZweiteKlammer;
    QTest::addRow("new: character outside Windows-1252")
        << QStringLiteral("neu") << QStringLiteral("[05] Kiwi ☺") << QStringLiteral("1")
        << Bearbeitung::artikelTextFehler(u"[05]    Kiwi ☺");
}

void TestArtikelDialoge::okPruefung()
{
    QFETCH(QString, dialog);
    QFETCH(QString, artikel);
    QFETCH(QString, preis);
    QFETCH(QString, meldung);

    Dialoge d;
    QDialog *dlg = nullptr;
    if (dialog == QLatin1String("neu")) {
        dlg = d.dialog(dialog);
    } else {
        dlg = &d.eing;
        if (dialog == QLatin1String("aendern"))
            d.eing.zumAendern(QStringLiteral("[05]    Äpfel"), QStringLiteral("1,99"), QStringLiteral("[05]  Obst"));
        else
            d.eing.zumLoeschen(QStringLiteral("x"), QStringLiteral("1,99"), QStringLiteral("[05]  Obst"));
        dlg->show();
    }
    element<QLineEdit>(dlg, "Edit1")->setText(artikel);
    element<QLineEdit>(dlg, "Edit2")->setText(preis);
    // Setting the texts above may already raise messages; from here on only those of the click on
    // OK count.
    d.fake.leeren();
    QTest::mouseClick(element<QPushButton>(dlg, "OKBtn"), Qt::LeftButton);
    if (meldung.isEmpty()) {
        // A QDialog starts with the result Rejected, so Accepted can only stem from the click.
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(d.fake.nachrichten.isEmpty());
    } else {
        // Refused: the dialog stays open with what the user typed.
        QVERIFY(dlg->isVisible());
        QCOMPARE(d.fake.texte(FakePlattform::Art::Information), QStringList{meldung});
    }
}

void TestArtikelDialoge::tastatur_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("ergebnis");

    for (const char *dialog : {"neu", "eing"}) {
        QTest::addRow("%s: Enter is OK", dialog) << dialog << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::addRow("%s: Escape is Abbrechen", dialog) << dialog << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
}

void TestArtikelDialoge::tastatur()
{
    QFETCH(QString, dialog);
    QFETCH(int, taste);
    QFETCH(int, ergebnis);

    Dialoge d;
    QDialog *dlg = d.dialog(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    auto *edit = element<QLineEdit>(dlg, "Edit1");
    // Gives the new-article dialog a name as well, without which Enter would be refused by the
    // check behind OK.
    edit->setText(QStringLiteral("[05] Äpfel"));
    // Rejected is 0, the value a fresh dialog has anyway. Starting from -1 proves that Escape
    // really set the result.
    dlg->setResult(-1);
    // The key goes to the price field, not to a button, so it has to find its way from there to
    // the dialog.
    QTest::keyClick(element<QLineEdit>(dlg, "Edit2"), Qt::Key(taste));
    QCOMPARE(dlg->result(), ergebnis);
    QVERIFY(!dlg->isVisible());
}

void TestArtikelDialoge::tabReihenfolge_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("reihe");

    // The first name is repeated at the end, so the last Tab also checks that the focus wraps
    // around.
    QTest::addRow("new article: group first")
        << QStringLiteral("neu") << QStringList{"ComboBox1", "Edit1", "Edit2", "OKBtn", "CancelBtn", "ComboBox1"};
    QTest::addRow("change") << QStringLiteral("eing") << QStringList{"Edit1", "Edit2", "OKBtn", "CancelBtn", "Edit1"};
}

void TestArtikelDialoge::tabReihenfolge()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, reihe);

    Dialoge d;
    QDialog *dlg = d.dialog(dialog);
    // focusWidget() returns null as long as no window of the application is active, and the lines
    // below use its result directly.
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    element<QWidget>(dlg, qPrintable(reihe.first()))->setFocus();
    QStringList gesehen{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < reihe.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        gesehen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(gesehen, reihe);
}

void TestArtikelDialoge::beschriftungenLassenPlatz_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("beschriftung");
    QTest::addColumn<QString>("feld"); // what stands beside it in the same row

    for (const char *dialog : {"neu", "eing"}) {
        QTest::addRow("%s: group", dialog)
            << dialog << "Label1" << (qstrcmp(dialog, "neu") == 0 ? "ComboBox1" : "Label4");
        QTest::addRow("%s: article", dialog) << dialog << "Label2"
                                             << "Edit1";
        QTest::addRow("%s: price", dialog) << dialog << "Label3"
                                           << "Edit2";
    }
}

void TestArtikelDialoge::beschriftungenLassenPlatz()
{
    QFETCH(QString, dialog);
    QFETCH(QString, beschriftung);
    QFETCH(QString, feld);

    // The bold labels in the font the dialog really has: each shows its whole text and ends
    // before the field or the group text beside it begins, and the field stays in the frame.
    Dialoge d;
    QDialog *dlg = d.dialog(dialog);
    auto *label = element<QLabel>(dlg, qPrintable(beschriftung));
    QWidget *daneben = element<QWidget>(dlg, qPrintable(feld));
    // Measured from the text itself, since the width of the label may be larger than what it
    // shows.
    const int textBreite = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(label->font().bold(), qPrintable(beschriftung));
    QVERIFY2(label->width() >= textBreite, qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(textBreite)));
    // x() and geometry() are relative to the parent widget, so this comparison and the one with
    // the frame below hold only while label, field and Bevel1 share the same parent.
    QVERIFY2(label->x() + textBreite < daneben->x(),
             qPrintable(QStringLiteral("%1 + %2 >= %3").arg(label->x()).arg(textBreite).arg(daneben->x())));
    const QWidget *rahmen = element<QWidget>(dlg, "Bevel1");
    QVERIFY(rahmen->geometry().contains(daneben->geometry()));
}

// Supplies main() with a QApplication, which widgets cannot do without. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestArtikelDialoge)
#include "tst_artikel_dialoge.moc"
