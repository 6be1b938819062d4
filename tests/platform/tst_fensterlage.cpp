#include "platform/qtplattform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// The main window away from the screen's centre, so that "on its window" and "in the middle
// of the screen" are told apart; beside it a list window that stays on top, as the program
// has one.
struct Fenster
{
    QWidget haupt;
    QDialog liste{&haupt, Qt::Tool | Qt::WindowStaysOnTopHint};

    Fenster()
    {
        haupt.setWindowTitle(QStringLiteral("Marktbogen - "));
        haupt.setGeometry(QRect(QPoint(0, 0), QSize(420, 300)));
        liste.setGeometry(QRect(QPoint(0, 330), QSize(420, 200)));
    }
};

// What a modal window looked like while it was open; it is then closed.
struct Gesehen
{
    bool offen = false;
    bool obenAuf = false;
    QPoint mitte;
    QWindow *transientParent = nullptr;
    QWidget *fenster = nullptr;
};

// Looks at the modal window as soon as it is on the screen, lets pruefe look closer, and
// closes it.
void ansehen(Gesehen &g, const std::function<void(QWidget *)> &pruefe = {})
{
    QTimer::singleShot(0, [&g, pruefe] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        g.offen = true;
        g.fenster = w;
        g.obenAuf = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        g.mitte = w->geometry().center();
        g.transientParent = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        if (pruefe)
            pruefe(w);
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->escapeButton())
            box->escapeButton()->click();
        else if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
}

int abstand(QPoint a, QPoint b)
{
    return (a - b).manhattanLength();
}

} // namespace

class TstFensterlage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ueberListeUndAufSeinemFenster_data();
    void ueberListeUndAufSeinemFenster();
    void pfadeNichtUmbrochen();
};

void TstFensterlage::ueberListeUndAufSeinemFenster_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("listeOffen");

    for (const bool offen : {true, false}) {
        const char *liste = offen ? "list window open" : "list window closed";
        QTest::addRow("dialog without parent, %s", liste) << "Dialog" << offen;
        QTest::addRow("dialog of the main window, %s", liste) << "Kind" << offen;
        QTest::addRow("warning, %s", liste) << "Warnung" << offen;
        QTest::addRow("question, %s", liste) << "Frage" << offen;
    }
}

void TstFensterlage::ueberListeUndAufSeinemFenster()
{
    QFETCH(QString, art);
    QFETCH(bool, listeOffen);

    Fenster f;
    f.haupt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
    if (listeOffen) {
        f.liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.liste));
    }
    // The list window was the last one clicked: a dialog of the main window's command still
    // belongs to the main window.
    if (listeOffen) {
        f.liste.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.liste));
    }

    QtPlattform desktop;
    // The article dialogs are windows of their own, without a parent widget.
    QDialog ohneEltern;
    ohneEltern.resize(400, 200);
    QDialog kind(&f.haupt);
    kind.resize(300, 150);
    Gesehen g;
    ansehen(g);
    if (art == QLatin1String("Dialog"))
        desktop.ausfuehren(&ohneEltern);
    else if (art == QLatin1String("Kind"))
        desktop.ausfuehren(&kind);
    else if (art == QLatin1String("Warnung"))
        desktop.warnung(&f.haupt, QStringLiteral("Die Datei /tmp/x.DAT konnte nicht geöffnet werden!"));
    else
        desktop.frage(&f.haupt, QStringLiteral("Möchten Sie den Marktbogen speichern?"));

    QVERIFY(g.offen);
    // Above the list window whenever that is on the screen; otherwise an ordinary dialog,
    // which does not stand above other programs.
    QCOMPARE(g.obenAuf, listeOffen);
    // Centred on the main window, not on the screen.
    const QPoint bildschirmMitte = f.haupt.screen()->availableGeometry().center();
    QVERIFY2(abstand(g.mitte, f.haupt.geometry().center()) < abstand(g.mitte, bildschirmMitte),
             qPrintable(QStringLiteral("%1,%2").arg(g.mitte.x()).arg(g.mitte.y())));
    QVERIFY(f.haupt.geometry().contains(g.mitte));
    if (art == QLatin1String("Dialog"))
        QCOMPARE(g.transientParent, f.haupt.windowHandle());
}

void TstFensterlage::pfadeNichtUmbrochen()
{
    // The question that offers to put a cut article back names a long path; it stands on one
    // line of the box, and Ctrl+C copies it as it is.
    const QString pfad = QStringLiteral("/home/benutzer/Dokumente/Einkaufen/Marktbogen/Beispielladen/"
                                        "Wochenmarkt-Sommer.DAT");
    const QString frage = QStringLiteral("Soll er wieder in die Warengruppe „[01]  Obst“ der Datei ") + pfad +
                          QStringLiteral(" eingefügt werden, aus der er ausgeschnitten wurde? Bei „Nein“ geht er "
                                         "verloren.");
    QWidget haupt;
    haupt.resize(761, 321);
    haupt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&haupt));

    QtPlattform desktop;
    Gesehen g;
    QStringList zeilen;
    QString kopiert;
    ansehen(g, [&](QWidget *box) {
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        // The label's text laid out at the label's width, as the label draws it.
        QTextLayout satz(label->text(), label->font());
        QTextOption umbruch;
        umbruch.setWrapMode(QTextOption::WordWrap);
        satz.setTextOption(umbruch);
        satz.beginLayout();
        for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
            z.setLineWidth(label->contentsRect().width());
            zeilen << label->text().mid(z.textStart(), z.textLength());
        }
        satz.endLayout();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        kopiert = QGuiApplication::clipboard()->text();
    });
    desktop.frage(&haupt, frage);

    QVERIFY(g.offen);
    QVERIFY2(zeilen.size() > 1, qPrintable(zeilen.join(u'|'))); // the text does wrap, only not in the path
    const QChar binder(0x2060);
    bool ganz = false;
    for (const QString &z : zeilen)
        ganz = ganz || QString(z).remove(binder).contains(pfad);
    QVERIFY2(ganz, qPrintable(zeilen.join(u'|')));
    QCOMPARE(kopiert, QStringLiteral("Bestätigung\n") + frage);
}

QTEST_MAIN(TstFensterlage)
#include "tst_fensterlage.moc"
