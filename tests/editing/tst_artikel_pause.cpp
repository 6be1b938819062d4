/*
 * Checks that PauseFor holds its caller for the given milliseconds while timers keep firing, and
 * that the value passed stays behind as Interval(). The tests measure real time, so their limits
 * are loose.
 */
#include "editing/tmachpause.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class TestArtikelPause final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wartetUndBehaeltIntervall();
    void behandeltEreignisseWaehrendDesWartens();
    void intervallNullKehrtSofortZurueck();
    void innereWarteBeendetAuchAeussere();
};

void TestArtikelPause::wartetUndBehaeltIntervall()
{
    TMachPause pause;
    QCOMPARE(pause.Interval(), 1000);
    QElapsedTimer uhr;
    uhr.start();
    pause.PauseFor(500);
    // Leaves 10 ms of slack for a timer that fires slightly early.
    QVERIFY2(uhr.elapsed() >= 490, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(pause.Interval(), 500);
}

void TestArtikelPause::behandeltEreignisseWaehrendDesWartens()
{
    TMachPause pause;
    bool gelaufen = false;
    QTimer::singleShot(20, [&] { gelaufen = true; });
    pause.PauseFor(200);
    QVERIFY(gelaufen);
}

void TestArtikelPause::intervallNullKehrtSofortZurueck()
{
    TMachPause pause;
    QElapsedTimer uhr;
    uhr.start();
    pause.PauseFor(0);
    QVERIFY2(uhr.elapsed() < 200, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(pause.Interval(), 0);
}

void TestArtikelPause::innereWarteBeendetAuchAeussere()
{
    // A command paused inside another paused command: one tick ends both waits.
    TMachPause pause;
    bool innereFertig = false;
    QTimer::singleShot(50, [&] {
        pause.PauseFor(100);
        innereFertig = true;
    });
    QElapsedTimer uhr;
    uhr.start();
    // The timer calls PauseFor(100) from inside this wait at about 50 ms, so both waits should be
    // over near 150 ms. The 2000 ms limit tells that apart from an outer wait that runs its full
    // 5000.
    pause.PauseFor(5000);
    QVERIFY(innereFertig);
    QVERIFY2(uhr.elapsed() < 2000, qPrintable(QString::number(uhr.elapsed())));
}

QTEST_GUILESS_MAIN(TestArtikelPause)
#include "tst_artikel_pause.moc"
