/*
 * Checks that SIGTERM and SIGHUP turn into a Qt signal, that a program hit by one ends through its
 * event loop, and that the earlier handlers return afterwards. The executable plays two parts:
 * normally it runs the tests, and with "--kind" as its only argument it is the child process.
 * Parent and child keep step through lines on the child's standard output: "bereit 1" must arrive
 * before the parent sends the signal, and "beendet" with the signal number shows that the
 * handler's request was served.
 */
#include "platform/beendensignale.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

sighandler_t aktuellerHandler(int signal)
{
    // With a null new action, sigaction changes nothing and only fills in the current one.
    struct sigaction jetzt = {};
    ::sigaction(signal, nullptr, &jetzt);
    return jetzt.sa_handler;
}

// A program that runs its event loop until a signal asks it to end, and says so on the way out.
int kindProzess(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Beendensignale signale;
    QObject::connect(&signale, &Beendensignale::beendenVerlangt, &app, [&](int signal) {
        std::printf("beendet %d\n", signal);
        std::fflush(stdout);
        app.quit();
    });
    std::printf("bereit %d\n", signale.bereit() ? 1 : 0);
    // Standard output into a pipe is buffered in blocks. Without the flush this line would stay in
    // the child and the parent would wait until its timeout.
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestBeendensignale final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalWirdZurAnfrage_data();
    void signalWirdZurAnfrage();
    void programmEndetGeordnet_data();
    void programmEndetGeordnet();
    void alteHandlerKommenZurueck();
};

void TestBeendensignale::signalWirdZurAnfrage_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGTERM") << int(SIGTERM);
    QTest::addRow("SIGHUP") << int(SIGHUP);
}

void TestBeendensignale::signalWirdZurAnfrage()
{
    QFETCH(int, signal);
    Beendensignale signale;
    // Must hold before the kill below: with the default action in place, the signal would end the
    // test program itself.
    QVERIFY(signale.bereit());
    QSignalSpy spy(&signale, &Beendensignale::beendenVerlangt);
    QCOMPARE(::kill(::getpid(), signal), 0);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toInt(), signal);
}

void TestBeendensignale::programmEndetGeordnet_data()
{
    // Fills the rows of the running test, so both tests cover the same signals.
    signalWirdZurAnfrage_data();
}

// A real program receiving the signal ends through its event loop with exit code 0, rather
// than being killed by the signal.
void TestBeendensignale::programmEndetGeordnet()
{
    QFETCH(int, signal);
    QProcess kind;
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kind")});
    QVERIFY(kind.waitForStarted(10000));
    // Waits in steps of 100 ms until a whole line is there; a partial line makes the condition run
    // again.
    QTRY_VERIFY_WITH_TIMEOUT(kind.canReadLine() || kind.waitForReadyRead(100), 10000);
    // Reading this line removes it from the buffer, so the final comparison sees only the
    // "beendet" line.
    QCOMPARE(kind.readLine().trimmed(), QByteArray("bereit 1"));
    QCOMPARE(::kill(pid_t(kind.processId()), signal), 0);
    QVERIFY(kind.waitForFinished(10000));
    // A process killed by a signal reports CrashExit, so this tells an orderly end from a kill.
    QCOMPARE(kind.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kind.exitCode(), 0);
    QCOMPARE(kind.readAllStandardOutput().trimmed(), "beendet " + QByteArray::number(signal));
}

void TestBeendensignale::alteHandlerKommenZurueck()
{
    const sighandler_t vorher = aktuellerHandler(SIGTERM);
    {
        Beendensignale signale;
        QVERIFY(aktuellerHandler(SIGTERM) != vorher);
        QVERIFY(aktuellerHandler(SIGHUP) != SIG_DFL);
        // Only one instance can own the handlers; a second one says it is not ready.
        Beendensignale zweite;
        QVERIFY(!zweite.bereit());
    }
    // Both instances are gone here, so the one that was not ready must not have disturbed the
    // restoring either.
    QVERIFY(aktuellerHandler(SIGTERM) == vorher);
}

int main(int argc, char **argv)
{
    // Checked before the QCoreApplication below exists, since the child creates its own and a
    // process may have only one; QTest never sees the option.
    if (argc == 2 && std::strcmp(argv[1], "--kind") == 0)
        return kindProzess(argc, argv);
    QCoreApplication app(argc, argv);
    TestBeendensignale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_beendensignale.moc"
