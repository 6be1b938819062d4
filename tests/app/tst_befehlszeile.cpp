/*
 * Checks how the program's arguments are read, first by calling the functions in Befehlszeile and
 * then by starting the built program. lies() must sort a call into start, information or error,
 * with its text, folder and screenshot file; hatQtOption() must find options meant for Qt. The
 * last test runs the program in an environment without a display and compares exit code and both
 * output streams.
 */
#include "app/befehlszeile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using Befehlszeile::Art;

// Qt Test runs the private slots in the order of their declaration; a slot ending in _data is not
// a test but fills the table for the slot of the same name without that ending.
class TstBefehlszeile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lies_data();
    void lies();
    void qtOption_data();
    void qtOption();
    void programmOhneBildschirm_data();
    void programmOhneBildschirm();
};

void TstBefehlszeile::lies_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<Art>("art");
    // Only the beginning of the text is given, so the rest of the help can change without touching
    // the rows.
    QTest::addColumn<QString>("textBeginn");
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("foto");

    const QString hilfe = QStringLiteral("Aufruf: marktbogen [Option] [Ordner]\n");
    QTest::addRow("no arguments") << QStringList{"marktbogen"} << Art::Starten << QString() << QString() << QString();
    QTest::addRow("a folder") << QStringList{"marktbogen", "/tmp/Mein Einkauf"} << Art::Starten << QString()
                              << QStringLiteral("/tmp/Mein Einkauf") << QString();
    QTest::addRow("--help") << QStringList{"marktbogen", "--help"} << Art::Auskunft << hilfe << QString() << QString();
    // The first argument is the program itself and is not taken for a folder, whatever its path.
    QTest::addRow("-h, full path of the program")
        << QStringList{"/usr/bin/marktbogen", "-h"} << Art::Auskunft << hilfe << QString() << QString();
    QTest::addRow("-?") << QStringList{"marktbogen", "-?"} << Art::Auskunft << hilfe << QString() << QString();
    QTest::addRow("--version") << QStringList{"marktbogen", "--version"} << Art::Auskunft
                               << QStringLiteral("Marktbogen 9.8.7\n") << QString() << QString();
    // A request for information also counts after a folder, and that folder is not reported:
    // ordner must be empty.
    QTest::addRow("-v after a folder") << QStringList{"marktbogen", "Einkauf", "-v"} << Art::Auskunft
                                       << QStringLiteral("Marktbogen 9.8.7\n") << QString() << QString();
    // The help also wins over an error in the same call.
    QTest::addRow("help beside an unknown option")
        << QStringList{"marktbogen", "--falsch", "--help"} << Art::Auskunft << hilfe << QString() << QString();
    QTest::addRow("unknown long option") << QStringList{"marktbogen", "--falsch"} << Art::Fehler
                                         << QStringLiteral("marktbogen: unbekannte Option „--falsch“\n") << QString()
                                         << QString();
    QTest::addRow("unknown short option")
        << QStringList{"marktbogen", "-x"} << Art::Fehler << QStringLiteral("marktbogen: unbekannte Option „-x“\n")
        << QString() << QString();
    // Short options are not split up: "-hv" is not read as "-h" and "-v" but ends as an error.
    QTest::addRow("a typo is no request for help")
        << QStringList{"marktbogen", "-hv"} << Art::Fehler << QStringLiteral("marktbogen: unbekannte Option")
        << QString() << QString();
    QTest::addRow("two folders") << QStringList{"marktbogen", "a", "b"} << Art::Fehler
                                 << QStringLiteral("marktbogen: nur ein Ordner kann angegeben werden, nicht 2\n")
                                 << QString() << QString();
    // The word after --bildschirmfoto is that option's value, which leaves "Einkauf" as the one
    // folder; counted as a folder, it would give the error for two.
    QTest::addRow("picture and folder") << QStringList{"marktbogen", "--bildschirmfoto", "bild.png", "Einkauf"}
                                        << Art::Starten << QString() << QStringLiteral("Einkauf")
                                        << QStringLiteral("bild.png");
    QTest::addRow("picture without a file")
        << QStringList{"marktbogen", "--bildschirmfoto"} << Art::Fehler
        << QStringLiteral("marktbogen: zur Option „--bildschirmfoto“ fehlt") << QString() << QString();
    // Behind "--" a word with leading dashes is a folder, so this call starts the program instead
    // of printing the help.
    QTest::addRow("a folder named like an option after --") << QStringList{"marktbogen", "--", "--help"} << Art::Starten
                                                            << QString() << QStringLiteral("--help") << QString();
}

void TstBefehlszeile::lies()
{
    QFETCH(QStringList, argumente);
    QFETCH(Art, art);
    QFETCH(QString, textBeginn);
    QFETCH(QString, ordner);
    QFETCH(QString, foto);

    // The version is passed in, so the expected "9.8.7" does not depend on the build.
    const Befehlszeile::Aufruf aufruf = Befehlszeile::lies(argumente, QStringLiteral("9.8.7"));
    QCOMPARE(aufruf.art, art);
    QVERIFY2(aufruf.text.startsWith(textBeginn), qPrintable(aufruf.text));
    // An empty textBeginn matches the start of any text, so this line makes sure that a normal
    // start has no text and the other kinds have one.
    QCOMPARE(aufruf.text.isEmpty(), art == Art::Starten);
    if (art == Art::Fehler)
        QVERIFY2(aufruf.text.endsWith(QStringLiteral("Mehr mit: marktbogen --help\n")), qPrintable(aufruf.text));
    QCOMPARE(aufruf.ordner, ordner);
    QCOMPARE(aufruf.bildschirmfoto, foto);
}

void TstBefehlszeile::qtOption_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<bool>("erwartet");

    // One Qt option is enough for true, even beside an unknown one.
    QTest::addRow("-platform") << QStringList{"marktbogen", "-platform", "offscreen", "--falsch"} << true;
    QTest::addRow("--style=fusion") << QStringList{"marktbogen", "--style=fusion"} << true;
    QTest::addRow("only our options") << QStringList{"marktbogen", "--text", "Liste.TXT", "--falsch"} << false;
    // "style" is the value of --laden here and must not be mistaken for Qt's option.
    QTest::addRow("a Qt option's name as a value") << QStringList{"marktbogen", "--laden", "style"} << false;
    QTest::addRow("after --") << QStringList{"marktbogen", "--", "-style"} << false;
}

void TstBefehlszeile::qtOption()
{
    QFETCH(QStringList, argumente);
    QFETCH(bool, erwartet);
    QCOMPARE(Befehlszeile::hatQtOption(argumente), erwartet);
}

void TstBefehlszeile::programmOhneBildschirm_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("plattform");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("ausgabeBeginn");
    QTest::addColumn<QString>("fehlerBeginn");

    // With the X11 platform and no display, an application object would end the program
    // at once: these answers come before it.
    QTest::addRow("--version") << QStringList{"--version"} << QStringLiteral("xcb") << 0
                               << QStringLiteral("Marktbogen " MARKTBOGEN_VERSION "\n") << QString();
    QTest::addRow("--help") << QStringList{"--help"} << QStringLiteral("xcb") << 0
                            << QStringLiteral("Aufruf: marktbogen [Option] [Ordner]\n") << QString();
    // Qt's own options are taken before the rest is judged.
    QTest::addRow("unknown option") << QStringList{"-platform", "offscreen", "--falsch"} << QStringLiteral("xcb")
                                    << Befehlszeile::exitFalscherAufruf << QString()
                                    << QStringLiteral("marktbogen: unbekannte Option „--falsch“\n");
}

void TstBefehlszeile::programmOhneBildschirm()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, plattform);
    QFETCH(int, exitCode);
    QFETCH(QString, ausgabeBeginn);
    QFETCH(QString, fehlerBeginn);

    // Qt would note a missing runtime folder on standard error; give it one.
    QTemporaryDir laufzeit;
    QVERIFY(laufzeit.isValid());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
    umgebung.remove(QStringLiteral("DISPLAY"));
    umgebung.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // This is the platform the program gets by default; a -platform argument, as in the last row,
    // takes precedence over the variable.
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), plattform);
    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.start(QStringLiteral(MARKTBOGEN_PROGRAMM), argumente);
    // A program that hangs fails the test after one minute.
    QVERIFY(programm.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(programm.readAllStandardOutput());
    const QString fehler = QString::fromUtf8(programm.readAllStandardError());
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QVERIFY2(programm.exitCode() == exitCode, qPrintable(ausgabe + fehler));
    // If nothing is expected, the stream must be empty: with the empty beginning alone,
    // startsWith() would accept any output.
    QVERIFY2(ausgabe.startsWith(ausgabeBeginn) && ausgabe.isEmpty() == ausgabeBeginn.isEmpty(), qPrintable(ausgabe));
    QVERIFY2(fehler.startsWith(fehlerBeginn) && fehler.isEmpty() == fehlerBeginn.isEmpty(), qPrintable(fehler));
}

// The test runs on a QCoreApplication, so it needs no display itself.
QTEST_GUILESS_MAIN(TstBefehlszeile)
#include "tst_befehlszeile.moc"
