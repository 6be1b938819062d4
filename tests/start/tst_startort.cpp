/*
 * Checks the decisions made when the program starts: which folder it works in, which database it
 * opens and where its data and help document lie. The tests on folders build a small layout of
 * files in a temporary directory, call the function with those paths and compare the result and
 * the files on disk. The real home and current directory are not passed in, so the user's own
 * files stay out of it. The choice of database gets its names and an existence check as arguments
 * and needs no files.
 */
#include "catalogue/sicheresschreiben.h"
#include "start/startort.h"
#include "support/testverzeichnis.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <cerrno>

using namespace Start;

namespace {

// A layout of folders and files inside one test directory: "a/b.txt" makes the folder "a"
// and the file; a name ending in "/" makes an empty folder.
void anlegen(const Testverzeichnis &dir, const QStringList &eintraege)
{
    for (const QString &e : eintraege) {
        if (e.endsWith(u'/')) {
            // QVERIFY leaves the function with a plain return when it fails, so this helper has to
            // stay void.
            QVERIFY(QDir().mkpath(dir.datei(e)));
            continue;
        }
        // The parent folders come first: a file cannot be created in a folder that does not exist
        // yet.
        QVERIFY(QDir().mkpath(QFileInfo(dir.datei(e)).absolutePath()));
        // The name is part of the content, so files with different names differ and a copy that
        // mixed them up would be noticed.
        dir.schreibe(e, "Inhalt von " + e.toUtf8() + "\r\n");
    }
}

// Every file below a folder, relative, with its bytes: what a copy must reproduce.
QMap<QString, QByteArray> inhalt(const QString &ordner)
{
    // A map sorted by path, so two folders compare equal whatever order the file system lists them
    // in.
    QMap<QString, QByteArray> dateien;
    // Hidden files are included, so leftovers with a leading dot show up. Empty folders do not
    // appear here and need a check of their own.
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        // A file that cannot be opened is left out and so counts as missing in a comparison.
        if (f.open(QIODevice::ReadOnly))
            dateien.insert(QDir(ordner).relativeFilePath(pfad), f.readAll());
    }
    return dateien;
}

// Takes the injected write error away when the test ends. QVERIFY and QCOMPARE return early on
// failure; without this the hook would stay set for the following tests and refer to a local
// counter that no longer exists.
struct InjektionAufraeumen
{
    ~InjektionAufraeumen() { Katalog::setzeSchreibFehlerInjektion({}); }
};

} // namespace

class TestStartort final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startort_data();
    void startort();
    void ladenAusBeispiel();
    void abgebrochenesKopierenHinterlaesstNichts();
    void datenbank_data();
    void datenbank();
    void datenVerzeichnis();
    void hilfeDokument_data();
    void hilfeDokument();
};

// The test directory holds "home/", "arbeit/" (the current directory), "beispiel/" (the
// installed example shop) and whatever a row adds. Paths in the table are relative to it.
void TestStartort::startort_data()
{
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<bool>("angelegt");
    QTest::addColumn<QString>("meldung"); // a piece of the message, or empty for none

    // The usual layout has an example shop and no database in "arbeit/". The one row that needs no
    // example shop lists its folders itself.
    const QStringList basis{QStringLiteral("home/"), QStringLiteral("arbeit/"), QStringLiteral("beispiel/Laden.DAT")};
    // The relative argument is resolved against "arbeit/", and the expected path has no ".." left
    // in it.
    QTest::addRow("folder on the command line wins over a database here")
        << basis + QStringList{QStringLiteral("arbeit/Hier.DAT"), QStringLiteral("anderswo/")}
        << QStringLiteral("../anderswo") << QStringLiteral("anderswo/") << false << QString();
    // "@/" is replaced by the test directory's path, which is known only once the row runs.
    QTest::addRow("absolute folder on the command line")
        << basis + QStringList{QStringLiteral("anderswo/")} << QStringLiteral("@/anderswo")
        << QStringLiteral("anderswo/") << false << QString();
    // The message names the full path that was tried, not just the word typed.
    QTest::addRow("missing folder on the command line: told, then the current directory")
        << basis + QStringList{QStringLiteral("arbeit/Hier.DAT")} << QStringLiteral("fehlt")
        << QStringLiteral("arbeit/") << false << QStringLiteral("/arbeit/fehlt ist nicht vorhanden!");
    // Hier.DAT exists, so this needs a message of its own instead of the one for a missing folder.
    QTest::addRow("a file on the command line is no folder")
        << basis + QStringList{QStringLiteral("arbeit/Hier.DAT")} << QStringLiteral("Hier.DAT")
        << QStringLiteral("arbeit/") << false << QStringLiteral("arbeit/Hier.DAT ist kein Ordner!");
    QTest::addRow("current directory with a database") << basis + QStringList{QStringLiteral("arbeit/Hier.DAT")}
                                                       << QString() << QStringLiteral("arbeit/") << false << QString();
    QTest::addRow("database written in lower case") << basis + QStringList{QStringLiteral("arbeit/hier.dat")}
                                                    << QString() << QStringLiteral("arbeit/") << false << QString();
    // The name fits but it is a folder. Taking it for a database would start the program in a
    // place without any shop.
    QTest::addRow("only a folder named like a database: the shop folder")
        << basis + QStringList{QStringLiteral("arbeit/Ordner.DAT/")} << QString() << QStringLiteral("home/Marktbogen/")
        << true << QString();
    QTest::addRow("no database here: the shop folder is made")
        << basis << QString() << QStringLiteral("home/Marktbogen/") << true << QString();
    // An existing folder is taken as it is and not filled again: it may be empty because the user
    // emptied it.
    QTest::addRow("shop folder already there, even empty")
        << basis + QStringList{QStringLiteral("home/Marktbogen/")} << QString() << QStringLiteral("home/Marktbogen/")
        << false << QString();
    QTest::addRow("no example shop installed: the current directory")
        << QStringList{QStringLiteral("home/"), QStringLiteral("arbeit/")} << QString() << QStringLiteral("arbeit/")
        << false << QString();
    // The file must not be replaced by a folder. The start falls back to the current directory and
    // says nothing.
    QTest::addRow("a file where the shop folder belongs")
        << basis + QStringList{QStringLiteral("home/Marktbogen")} << QString() << QStringLiteral("arbeit/") << false
        << QString();
}

void TestStartort::startort()
{
    QFETCH(QStringList, vorher);
    QFETCH(QString, argument);
    QFETCH(QString, erwartet);
    QFETCH(bool, angelegt);
    QFETCH(QString, meldung);

    Testverzeichnis dir;
    anlegen(dir, vorher);
    argument.replace(QStringLiteral("@/"), dir.pfad());
    // Taken after the layout is made and before the call, to compare with at the end.
    const QMap<QString, QByteArray> homeVorher = inhalt(dir.datei(QStringLiteral("home")));

    const Startort ort = waehleStartort(argument, dir.datei(QStringLiteral("arbeit")),
                                        dir.datei(QStringLiteral("home")), dir.datei(QStringLiteral("beispiel")));
    // The expected folders end in "/", and so must the returned path.
    QCOMPARE(ort.verzeichnis, dir.datei(erwartet));
    QCOMPARE(ort.angelegt, angelegt);
    // An empty column demands that there is no message at all, otherwise a part of it is enough.
    if (meldung.isEmpty())
        QCOMPARE(ort.meldung, QString());
    else
        QVERIFY2(ort.meldung.contains(meldung), qPrintable(ort.meldung));
    // When nothing is reported as made, the files in the home folder must be the same as before.
    if (!angelegt)
        QCOMPARE(inhalt(dir.datei(QStringLiteral("home"))), homeVorher);
}

void TestStartort::ladenAusBeispiel()
{
    Testverzeichnis dir;
    // Covers what a plain copy of the databases would miss: pictures, a subfolder, a name with an
    // umlaut and blanks, and an empty folder.
    anlegen(dir, {QStringLiteral("home/"), QStringLiteral("arbeit/"), QStringLiteral("beispiel/Frischmarkt.DAT"),
                  QStringLiteral("beispiel/wagen.jpg"), QStringLiteral("beispiel/Frischmarkt/Äpfel 1 kg.jpg"),
                  QStringLiteral("beispiel/Frischmarkt/Milch.txt"), QStringLiteral("beispiel/Leer/")});
    const QString home = dir.datei(QStringLiteral("home"));
    const QString beispiel = dir.datei(QStringLiteral("beispiel"));

    // No argument and no database in "arbeit/": this is the case in which the shop folder is made.
    const Startort erster = waehleStartort({}, dir.datei(QStringLiteral("arbeit")), home, beispiel);
    QVERIFY(erster.angelegt);
    QCOMPARE(inhalt(home + QStringLiteral("/Marktbogen")), inhalt(beispiel));
    // Checked separately, because inhalt() lists files and would not notice a missing empty
    // folder.
    QVERIFY(QFileInfo(home + QStringLiteral("/Marktbogen/Leer")).isDir());
    // Only the shop folder: no working copy is left beside it.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Marktbogen")});

    // What the user changed is kept at the next start, even when the example shop changes.
    dir.schreibe(QStringLiteral("home/Marktbogen/Frischmarkt.DAT"), "meine Artikel\r\n");
    // A deleted file and a new one in the example shop: a second start that filled gaps would
    // bring back the first and add the other.
    QVERIFY(QFile::remove(dir.datei(QStringLiteral("home/Marktbogen/wagen.jpg"))));
    dir.schreibe(QStringLiteral("beispiel/Neu.DAT"), "neu\r\n");
    const Startort zweiter = waehleStartort({}, dir.datei(QStringLiteral("arbeit")), home, beispiel);
    // The folder exists now, so the second start copies nothing.
    QVERIFY(!zweiter.angelegt);
    QCOMPARE(zweiter.verzeichnis, home + QStringLiteral("/Marktbogen/"));
    QCOMPARE(dir.lies(QStringLiteral("home/Marktbogen/Frischmarkt.DAT")), QByteArray("meine Artikel\r\n"));
    QVERIFY(!dir.existiert(QStringLiteral("home/Marktbogen/wagen.jpg")));
    QVERIFY(!dir.existiert(QStringLiteral("home/Marktbogen/Neu.DAT")));
}

// A copy that fails halfway must leave the home folder empty, fall back to the current directory
// and tell the user why.
void TestStartort::abgebrochenesKopierenHinterlaesstNichts()
{
    Testverzeichnis dir;
    anlegen(dir, {QStringLiteral("home/"), QStringLiteral("arbeit/"), QStringLiteral("beispiel/A.DAT"),
                  QStringLiteral("beispiel/A/b.txt"), QStringLiteral("beispiel/C.DAT")});
    InjektionAufraeumen aufraeumen;
    int schreibvorgaenge = 0;
    // The disk fills up at the second file.
    Katalog::setzeSchreibFehlerInjektion([&](Katalog::SchreibSchritt schritt) {
        // The counter moves on writing steps alone, as the right side of && is not evaluated for
        // others. Only the second write fails and later ones would succeed, so the copying has to
        // stop by itself.
        if (schritt == Katalog::SchreibSchritt::Schreiben && ++schreibvorgaenge == 2)
            return ENOSPC;
        return 0;
    });

    const QString home = dir.datei(QStringLiteral("home"));
    const Startort ort =
        waehleStartort({}, dir.datei(QStringLiteral("arbeit")), home, dir.datei(QStringLiteral("beispiel")));
    QCOMPARE(ort.verzeichnis, dir.datei(QStringLiteral("arbeit/")));
    QVERIFY(!ort.angelegt);
    // ENOSPC has to arrive as a text for the user, together with the folder that was to be made.
    QVERIFY2(ort.meldung.contains(QStringLiteral("Kein Speicherplatz mehr auf dem Gerät")), qPrintable(ort.meldung));
    QVERIFY2(ort.meldung.contains(home + QStringLiteral("/Marktbogen")), qPrintable(ort.meldung));
    // Even the first file, written without an error, has to go. A half-filled folder would be
    // taken as an existing shop folder at the next start and never be completed.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Once the disk has room again, the next start makes the whole folder.
    Katalog::setzeSchreibFehlerInjektion({});
    // The same call again, now without the error: the failed attempt must not stand in its way.
    const Startort danach =
        waehleStartort({}, dir.datei(QStringLiteral("arbeit")), home, dir.datei(QStringLiteral("beispiel")));
    QVERIFY(danach.angelegt);
    QCOMPARE(inhalt(home + QStringLiteral("/Marktbogen")), inhalt(dir.datei(QStringLiteral("beispiel"))));
}

void TestStartort::datenbank_data()
{
    QTest::addColumn<QStringList>("namen");   // the database selector's items
    QTest::addColumn<QStringList>("fehlend"); // items whose file is gone
    QTest::addColumn<QString>("gemerkt");
    QTest::addColumn<bool>("ersterStart");
    // An index into namen, or -1 when nothing is selected.
    QTest::addColumn<int>("auswahl");
    // The name to open. It can differ from the selected item, as one row below shows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("warnen");

    // In the selector's order, so the expected indexes are 0, 1 and 2.
    const QStringList drei{QStringLiteral("Bauernmarkt"), QStringLiteral("Frischmarkt"), QStringLiteral("Kiosk")};
    // The default name. datenbank() passes the same text, and the two have to stay equal or the
    // first-start rows lose their meaning.
    const QString standard = QStringLiteral("Div ora vuzevid");
    QTest::addRow("remembered database") << drei << QStringList() << QStringLiteral("Frischmarkt") << false << 1
                                         << QStringLiteral("Frischmarkt") << false;
    // Letter case is ignored in the search, but the selector's spelling is returned.
    QTest::addRow("remembered in another case: the file's spelling")
        << drei << QStringList() << QStringLiteral("FRISCHMARKT") << false << 1 << QStringLiteral("Frischmarkt")
        << false;
    QTest::addRow("remembered database gone: warned, the last one opens")
        << drei << QStringList() << QStringLiteral("Alt") << false << 2 << QStringLiteral("Kiosk") << true;
    // The last item gives the name although its file is gone, while the selection moves back to
    // index 1, the last one that exists. The two results are meant to differ here.
    QTest::addRow("gone, last item no file: the last existing is selected")
        << drei << QStringList{QStringLiteral("Kiosk")} << QStringLiteral("Alt") << false << 1
        << QStringLiteral("Kiosk") << true;
    // The name is not resolved as a path: it is no item of the selector and is treated like a
    // database that is gone.
    QTest::addRow("remembered name reaching outside")
        << drei << QStringList() << QStringLiteral("../Frischmarkt") << false << 2 << QStringLiteral("Kiosk") << true;
    // Nothing can be selected, so the remembered name is kept together with the warning.
    QTest::addRow("remembered gone and no database")
        << QStringList() << QStringList() << QStringLiteral("Alt") << false << -1 << QStringLiteral("Alt") << true;
    QTest::addRow("first start: the first database, no warning")
        << drei << QStringList() << standard << true << 0 << QStringLiteral("Bauernmarkt") << false;
    // The first start skips Bauernmarkt, whose file is gone, and takes the first that exists.
    QTest::addRow("first start skips an item without file")
        << drei << QStringList{QStringLiteral("Bauernmarkt")} << standard << true << 1 << QStringLiteral("Frischmarkt")
        << false;
    // An existing default database wins over the first item, even from index 3.
    QTest::addRow("first start, default database exists")
        << drei + QStringList{standard} << QStringList() << standard << true << 3 << standard << false;
    // With nothing to open the name is empty, not the default, and a new user gets no warning.
    QTest::addRow("first start without any database: nothing, no warning")
        << QStringList() << QStringList() << standard << true << -1 << QString() << false;
    // The list window was never closed, so the default name is still stored: nobody chose it.
    QTest::addRow("default name from an earlier start: the first database, no warning")
        << drei << QStringList() << standard << false << 0 << QStringLiteral("Bauernmarkt") << false;
}

void TestStartort::datenbank()
{
    QFETCH(QStringList, namen);
    QFETCH(QStringList, fehlend);
    QFETCH(QString, gemerkt);
    QFETCH(bool, ersterStart);
    QFETCH(int, auswahl);
    QFETCH(QString, name);
    QFETCH(bool, warnen);

    // Answers from the row's two lists instead of the disk: an item exists if it is listed and not
    // marked as gone.
    const auto vorhanden = [&](const QString &n) {
        return namen.contains(n, Qt::CaseInsensitive) && !fehlend.contains(n, Qt::CaseInsensitive);
    };
    const Datenbankwahl wahl =
        waehleDatenbank(namen, gemerkt, ersterStart, QStringLiteral("Div ora vuzevid"), vorhanden);
    QCOMPARE(wahl.auswahl, auswahl);
    QCOMPARE(wahl.name, name);
    QCOMPARE(wahl.warnen, warnen);
}

void TestStartort::datenVerzeichnis()
{
    // The last folder of the program's path is exchanged for share/marktbogen beside it. Start::
    // has to be written out, as the plain name means this test slot.
    QCOMPARE(Start::datenVerzeichnis(QStringLiteral("/opt/mb/bin")), QStringLiteral("/opt/mb/share/marktbogen"));
    // A trailing slash must not count as an empty last folder, or the result would lie below bin.
    QCOMPARE(Start::datenVerzeichnis(QStringLiteral("/usr/bin/")), QStringLiteral("/usr/share/marktbogen"));
}

void TestStartort::hilfeDokument_data()
{
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("erwartet"); // relative to the test directory, empty for none

    const QString start = QStringLiteral("laden/Hilfe_Marktbogen.pdf");
    const QString installiert = QStringLiteral("share/Hilfe_Marktbogen.pdf");
    // Both copies exist, so the order of the search decides.
    QTest::addRow("start-up directory first") << QStringList{start, installiert} << start;
    QTest::addRow("else the installed copy") << QStringList{QStringLiteral("laden/"), installiert} << installiert;
    // The trailing slash makes anlegen() create a folder of that name, so a check for mere
    // existence would pick the wrong path.
    QTest::addRow("a folder of that name is no document")
        << QStringList{QStringLiteral("laden/Hilfe_Marktbogen.pdf/"), installiert} << installiert;
    // Without a document the result is empty instead of a path that leads nowhere.
    QTest::addRow("none") << QStringList{QStringLiteral("laden/"), QStringLiteral("share/")} << QString();
}

void TestStartort::hilfeDokument()
{
    QFETCH(QStringList, vorher);
    QFETCH(QString, erwartet);
    Testverzeichnis dir;
    anlegen(dir, vorher);
    // One folder is passed with a trailing slash and one without; both have to give a correctly
    // joined path.
    QCOMPARE(Start::hilfeDokument(dir.datei(QStringLiteral("laden/")), dir.datei(QStringLiteral("share"))),
             erwartet.isEmpty() ? QString() : dir.datei(erwartet));
}

// The start logic needs no window, so a main() with QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestStartort)
#include "tst_startort.moc"
