#include "app/fenster.h"
#include "mainwindow/tmainform.h"
#include "platform/beendensignale.h"
#include "support/fensterumgebung.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Counts the close requests a window receives, as the desktop's close button sends them.
struct SchliessZaehler : QObject
{
    int anzahl = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close)
            ++anzahl;
        return false;
    }
};

} // namespace

class TestBeenden final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalSchliesstHauptfenster_data();
    void signalSchliesstHauptfenster();
};

void TestBeenden::signalSchliesstHauptfenster_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGTERM") << int(SIGTERM);
    QTest::addRow("SIGHUP") << int(SIGHUP);
}

// The signal reaches the main window as a close request: its close handling runs and the
// window goes, as when the user closes it.
void TestBeenden::signalSchliesstHauptfenster()
{
    QFETCH(int, signal);
    FensterUmgebung umgebung;
    TMainForm form(umgebung.sitzung);
    Beendensignale signale;
    QVERIFY(signale.bereit());
    verbindeBeendensignaleMitHauptfenster(signale, form);
    SchliessZaehler zaehler;
    form.installEventFilter(&zaehler);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(::kill(::getpid(), signal), 0);
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(zaehler.anzahl, 1);
}

QTEST_MAIN(TestBeenden)
#include "tst_beenden.moc"
