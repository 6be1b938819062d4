/*
 * Exercises writing a file so that either the old or the new content is there, clearing away the
 * temporary files of interrupted writes, and the folder lock that lets several writers take turns.
 * Faults come from two sides: an injected callback makes a chosen step fail with a chosen errno,
 * and real small or read-only file systems are mounted in a namespace of their own. For the latter
 * the program starts itself again with --kind, and main then runs kindProzess instead of the
 * tests. Most checks end by comparing the folder's list of files, hidden ones included, so a
 * forgotten temporary file makes them fail.
 */
#include "catalogue/sicheresschreiben.h"
#include "support/testverzeichnis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace Katalog;

namespace {

// This also travels through a shell argument by way of fromLatin1 and printf '%s', and is then
// compared byte for byte. Keep it free of NUL bytes, which would end the argument early, and of
// non-ASCII characters.
const QByteArray altInhalt = "[Einstellungen]\r\n\r\nEingang=1\r\nKasse=25\r\n\r\n#[01]  Obst\r\n";

// Builds the same 98890 bytes on each call, so a test can write one result and compare the file
// with another.
QByteArray neuerInhalt()
{
    QByteArray inhalt;
    for (int i = 0; i < 2000; ++i)
        inhalt += "[01]    Neuer Artikel " + QByteArray::number(i) + "  #pr EUR         1,00\r\n";
    return inhalt;
}

// Clears the injection even when a check fails half-way.
struct InjektionAufraeumen
{
    // QCOMPARE and QVERIFY leave a test by returning, which skips any reset written at its end but
    // still runs this destructor. Otherwise a callback that refers to the locals of a finished
    // test would stay installed.
    ~InjektionAufraeumen() { setzeSchreibFehlerInjektion({}); }
};

// Follows links and keeps the permission, set-id and sticky bits without the file type. A failed
// stat gives 0, which no test here expects as a mode.
mode_t modus(const QString &pfad)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

QByteArray liesDatei(const QString &pfad)
{
    QFile f(pfad);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Runs in a mount namespace of its own, on a tiny or read-only file system, and reports what
// a user would see: the cause, whether the old file is intact, and what lies in the folder.
int kindProzess(const char *ordnerName)
{
    QCoreApplication::setApplicationName(QStringLiteral("kind"));
    const QString ordner = QFile::decodeName(ordnerName);
    const QString ziel = ordner + QStringLiteral("/ziel.dat");
    // 256 KiB is four times the size of the 64k file system in the "full disk" row, so this write
    // cannot succeed there.
    const SchreibErgebnis r = schreibeSicher(ziel, QByteArray(256 * 1024, 'x'));
    // echteDateisysteme compares these four lines as a whole, so their wording and order must
    // match its expected list.
    std::printf("ok=%d\n", r.ok ? 1 : 0);
    std::printf("ursache=%s\n", r.ursache.toUtf8().constData());
    std::printf("unveraendert=%d\n", liesDatei(ziel) == altInhalt ? 1 : 0);
    // QDir::Hidden matters because temporary files begin with a dot and would otherwise go
    // unnoticed.
    std::printf("dateien=%s\n",
                QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u',').toUtf8().constData());
    // The exit code says nothing about the write; the parent judges by the printed lines alone.
    return 0;
}

} // namespace

// Every test works in its own Testverzeichnis, so none relies on files left by another and each
// can be run alone.
class TestSicheresSchreiben final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ersetztDateiUndBehaeltRechte();
    void behaeltErweiterteAttribute();
    void neueDateiBekommtUeblicheRechte();
    void ersetztZielEinesLinks();
    void fehlerLassenAltesStehen_data();
    void fehlerLassenAltesStehen();
    void fehlerOhneAlteDatei();
    void fehlenderOrdner();
    void zeilenAlsWindowsText();
    void unkodierbaresZeichenSchreibtNichts();
    void schreibgeschuetzteDatei();
    void verwaisterLink_data();
    void verwaisterLink();
    void abgebrochenesSchreibenHinterlaesstNichts_data();
    void abgebrochenesSchreibenHinterlaesstNichts();
    void laufendesSchreibenBleibt();
    void verwaisteDateienEinesOrdners();
    void echteDateisysteme_data();
    void echteDateisysteme();
    void sperreLaesstSchreiberAbwechseln();
    void sperreWartetAufHalter_data();
    void sperreWartetAufHalter();
    void sperreImSelbenFadenWirdGeteilt();
    void sperreFehlenderOrdner();
};

void TestSicheresSchreiben::ersetztDateiUndBehaeltRechte()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), altInhalt);
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so finding it
    // again afterwards shows that the mode was taken from the old file.
    QVERIFY(::chmod(QFile::encodeName(dir.datei(QStringLiteral("a.dat"))).constData(), 0640) == 0);
    const SchreibErgebnis r = schreibeSicher(dir.datei(QStringLiteral("a.dat")), neuerInhalt());
    QVERIFY2(r.ok, qPrintable(r.ursache));
    QVERIFY(r.ursache.isEmpty());
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), neuerInhalt());
    QCOMPARE(modus(dir.datei(QStringLiteral("a.dat"))), mode_t(0640));
    // The single name also proves that no temporary file stayed beside the target.
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("a.dat")});

    // Run as root on a user's file, the file stays the user's.
    if (::geteuid() == 0) {
        const QByteArray name = QFile::encodeName(dir.datei(QStringLiteral("a.dat")));
        // The rename puts a new inode in place, and one created by root belongs to root. The ids
        // 1234 and 2345 survive only if the writer hands the new file over to the old owner and
        // group.
        QCOMPARE(::chown(name.constData(), 1234, 2345), 0);
        QVERIFY(schreibeSicher(dir.datei(QStringLiteral("a.dat")), altInhalt).ok);
        struct stat st = {};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(1234));
        QCOMPARE(st.st_gid, gid_t(2345));
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
}

namespace {

// Returns the value cut to the length the kernel reports. A missing attribute gives the marker,
// and so does a value longer than 4096 bytes, because getxattr then fails instead of cutting it
// short.
QByteArray attribut(const QString &pfad, const char *name)
{
    QByteArray wert(4096, Qt::Uninitialized);
    const ssize_t n = ::getxattr(QFile::encodeName(pfad).constData(), name, wert.data(), size_t(wert.size()));
    return n < 0 ? QByteArray("<fehlt>") : wert.left(n);
}

// An access control list as the kernel stores it: the owner may read and write, user 1234
// may read, the group may read, others nothing.
QByteArray zugriffsliste()
{
    QByteArray acl;
    const auto u32 = [&](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    // Each entry takes 8 bytes: a 2-byte kind, 2 bytes of rights (4 read, 2 write, so 6 is both)
    // and a 4-byte id. With the 4-byte version in front, the five entries make 44 bytes.
    const auto eintrag = [&](quint16 art, quint16 rechte, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&art), 2);
        acl.append(reinterpret_cast<const char *>(&rechte), 2);
        u32(id);
    };
    u32(2);                       // version
    // The kernel accepts a list only with its kinds in this order. The id 0xffffffff stands for
    // "none", since only a named user or group carries one.
    eintrag(0x01, 6, 0xffffffff); // owner
    eintrag(0x02, 4, 1234);       // named user
    eintrag(0x04, 4, 0xffffffff); // group
    // A list with a named user must have a mask. It limits what the named user and the group get,
    // and here it takes nothing away from their right to read.
    eintrag(0x10, 6, 0xffffffff); // mask
    eintrag(0x20, 0, 0xffffffff); // others
    return acl;
}

} // namespace

// Replacing the file by a rename would drop what is attached to the old inode: the user's
// attributes and the access control list come over to the new file.
void TestSicheresSchreiben::behaeltErweiterteAttribute()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), altInhalt);
    const QString pfad = dir.datei(QStringLiteral("a.dat"));
    const QByteArray name = QFile::encodeName(pfad);
    // 13 is the length of "Wocheneinkauf" without its closing zero byte, so the value read back
    // compares equal to the plain text.
    if (::setxattr(name.constData(), "user.marktbogen.notiz", "Wocheneinkauf", 13, 0) != 0)
        QSKIP(qPrintable(QStringLiteral("the file system of %1 takes no user attributes: %2")
                             .arg(dir.pfad(), QString::fromLocal8Bit(std::strerror(errno)))));
    const QByteArray acl = zugriffsliste();
    // A file system may take user attributes and still refuse access control lists. The result is
    // only remembered here, so that the checks which do not need a list still run.
    const bool mitAcl =
        ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) == 0;
    // Read after the list is set, because setting it changes the mode: the group bits then show
    // the mask, so owner 6, mask 6 and others 0 give 0660.
    const mode_t modusVorher = modus(pfad);

    const SchreibErgebnis r = schreibeSicher(pfad, neuerInhalt());
    QVERIFY2(r.ok, qPrintable(r.ursache));
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), neuerInhalt());
    QCOMPARE(attribut(pfad, "user.marktbogen.notiz"), QByteArray("Wocheneinkauf"));
    QCOMPARE(modus(pfad), modusVorher);
    // Skipping this late costs only the last comparison; a failure in the checks above would
    // already have ended the test.
    if (!mitAcl)
        QSKIP("the file system takes user attributes but no access control lists; those were not tried");
    QCOMPARE(attribut(pfad, "system.posix_acl_access"), acl);
}

void TestSicheresSchreiben::neueDateiBekommtUeblicheRechte()
{
    Testverzeichnis dir;
    // A fixed umask makes the expected mode independent of the caller's environment: 0666 without
    // 022 is 0644. The old mask is put back before the first check, since a failing check returns
    // and would leave the changed one to later tests.
    const mode_t alteMaske = ::umask(022);
    const SchreibErgebnis r = schreibeSicher(dir.datei(QStringLiteral("neu.txt")), QByteArray());
    ::umask(alteMaske);
    QVERIFY2(r.ok, qPrintable(r.ursache));
    // Empty content must still create a file, so its existence is checked as well as its bytes.
    QVERIFY(dir.existiert(QStringLiteral("neu.txt")));
    QCOMPARE(dir.lies(QStringLiteral("neu.txt")), QByteArray());
    QCOMPARE(modus(dir.datei(QStringLiteral("neu.txt"))), mode_t(0644));
}

void TestSicheresSchreiben::ersetztZielEinesLinks()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("echt.dat"), altInhalt);
    QVERIFY(QFile::link(dir.datei(QStringLiteral("echt.dat")), dir.datei(QStringLiteral("link.dat"))));
    QVERIFY(schreibeSicher(dir.datei(QStringLiteral("link.dat")), "neu").ok);
    QCOMPARE(dir.lies(QStringLiteral("echt.dat")), QByteArray("neu"));
    // Had the rename hit the link's own name, a plain file would now stand here and echt.dat would
    // still hold the old content.
    QVERIFY(QFileInfo(dir.datei(QStringLiteral("link.dat"))).isSymLink());
}

void TestSicheresSchreiben::fehlerLassenAltesStehen_data()
{
    // Each row names the step that fails, the errno it fails with, and the text the user gets to
    // see for it.
    QTest::addColumn<SchreibSchritt>("schritt");
    QTest::addColumn<int>("fehlernummer");
    QTest::addColumn<QString>("ursache");

    QTest::addRow("open refused") << SchreibSchritt::Oeffnen << EACCES << QStringLiteral("Keine Berechtigung");
    QTest::addRow("disk full while writing")
        << SchreibSchritt::Schreiben << ENOSPC << QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    QTest::addRow("quota while writing") << SchreibSchritt::Schreiben << EDQUOT
                                         << QStringLiteral("Speicherplatz-Kontingent überschritten");
    QTest::addRow("sync fails") << SchreibSchritt::Sync << EIO << QStringLiteral("Ein-/Ausgabefehler");
    QTest::addRow("rename fails") << SchreibSchritt::Umbenennen << EROFS
                                  << QStringLiteral("Schreibgeschütztes Dateisystem");
    // An errno without a text of its own is reported by its number.
    QTest::addRow("unusual errno") << SchreibSchritt::Sync << EXDEV << QStringLiteral("Fehler %1").arg(EXDEV);
}

void TestSicheresSchreiben::fehlerLassenAltesStehen()
{
    QFETCH(SchreibSchritt, schritt);
    QFETCH(int, fehlernummer);
    QFETCH(QString, ursache);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("markt.dat"), altInhalt);
    // A neighbour in the folder shows that cleaning up after a failure touches nothing but the
    // writer's own file.
    dir.schreibe(QStringLiteral("andere.dat"), "bleibt");
    const QStringList vorher = dir.dateien();

    InjektionAufraeumen aufraeumen;
    int aufrufe = 0;
    // The writer asks this callback at its steps: 0 lets the step go ahead, any other value is
    // taken as the errno of a failure there.
    setzeSchreibFehlerInjektion([&](SchreibSchritt s) {
        if (s != schritt)
            return 0;
        ++aufrufe;
        return fehlernummer;
    });
    const SchreibErgebnis r = schreibeSicher(dir.datei(QStringLiteral("markt.dat")), neuerInhalt());
    // One call proves that the step was really reached, so the failure is the injected one, and
    // that it was not tried again.
    QCOMPARE(aufrufe, 1);
    QVERIFY(!r.ok);
    // The result also converts to bool, and that must agree with its ok field.
    QVERIFY(!r);
    QCOMPARE(r.ursache, ursache);
    QCOMPARE(dir.lies(QStringLiteral("markt.dat")), altInhalt);
    QCOMPARE(dir.dateien(), vorher);

    // Without the fault the same write goes through.
    setzeSchreibFehlerInjektion({});
    QVERIFY(schreibeSicher(dir.datei(QStringLiteral("markt.dat")), neuerInhalt()).ok);
    QCOMPARE(dir.lies(QStringLiteral("markt.dat")), neuerInhalt());
    QCOMPARE(dir.dateien(), vorher);
}

void TestSicheresSchreiben::fehlerOhneAlteDatei()
{
    Testverzeichnis dir;
    InjektionAufraeumen aufraeumen;
    // Without an old file there is nothing to preserve, so after a failure at any of the four
    // steps the folder must be empty: no half-written target and no temporary file.
    for (SchreibSchritt s :
         {SchreibSchritt::Oeffnen, SchreibSchritt::Schreiben, SchreibSchritt::Sync, SchreibSchritt::Umbenennen}) {
        setzeSchreibFehlerInjektion([s](SchreibSchritt jetzt) { return jetzt == s ? ENOSPC : 0; });
        QVERIFY(!schreibeSicher(dir.datei(QStringLiteral("neu.dat")), neuerInhalt()).ok);
        QCOMPARE(dir.dateien(), QStringList());
    }
}

void TestSicheresSchreiben::fehlenderOrdner()
{
    Testverzeichnis dir;
    const SchreibErgebnis r = schreibeSicher(dir.datei(QStringLiteral("gibtsnicht/a.dat")), "x");
    QVERIFY(!r.ok);
    QCOMPARE(r.ursache, QStringLiteral("Ordner nicht vorhanden"));
    QVERIFY(QDir().mkdir(dir.datei(QStringLiteral("ordner"))));
    // A folder as target must be refused and stay a folder. The cause is left open here; only the
    // failure is checked.
    const SchreibErgebnis aufOrdner = schreibeSicher(dir.datei(QStringLiteral("ordner")), "x");
    QVERIFY(!aufOrdner.ok);
    QVERIFY(QFileInfo(dir.datei(QStringLiteral("ordner"))).isDir());
}

void TestSicheresSchreiben::zeilenAlsWindowsText()
{
    Testverzeichnis dir;
    const SchreibErgebnis r = schreibeZeilenSicher(dir.datei(QStringLiteral("a.dat")),
                                                   {QStringLiteral("Äpfel € 1,99"), QString(), QStringLiteral("Maß")});
    QVERIFY2(r.ok, qPrintable(r.ursache));
    // Windows-1252 stores Ä as C4, € as 80 and ß as DF. Every line gets its CR LF, the last one
    // too, and the empty string becomes a bare line end.
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), QByteArray("\xC4pfel \x80 1,99\r\n\r\nMa\xDF\r\n"));
}

void TestSicheresSchreiben::unkodierbaresZeichenSchreibtNichts()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), altInhalt);
    // The first line could be stored and only the second cannot. Nothing of either may reach the
    // file, so the refusal covers the whole list of lines.
    SchreibErgebnis r = schreibeZeilenSicher(
        dir.datei(QStringLiteral("a.dat")), {QStringLiteral("[01]    Brot"), QStringLiteral("[01]    Kaffee ☕ stark")});
    QVERIFY(!r.ok);
    QCOMPARE(r.ursache, QStringLiteral("Das Zeichen „☕“ (U+2615) kann in dieser Datei nicht gespeichert werden"));
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), altInhalt);
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("a.dat")});

    // This character lies outside the 16-bit range and is held in a QString as the pair D83C DF66.
    // The message must name the whole code point U+1F366, not one of the halves.
    r = schreibeZeilenSicher(dir.datei(QStringLiteral("a.dat")), {QStringLiteral("Eis 🍦")});
    QCOMPARE(r.ursache, QStringLiteral("Das Zeichen „🍦“ (U+1F366) kann in dieser Datei nicht gespeichert werden"));
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), altInhalt);
}

// The folder would allow the rename, but the user protected the file itself.
void TestSicheresSchreiben::schreibgeschuetzteDatei()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), altInhalt);
    const QString pfad = dir.datei(QStringLiteral("a.dat"));
    // There is no exception for root here: the refusal is expected there too, although permission
    // bits alone do not stop root from writing.
    QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0444) == 0);
    const SchreibErgebnis r = schreibeSicher(pfad, neuerInhalt());
    QVERIFY(!r.ok);
    QCOMPARE(r.ursache, QStringLiteral("Die Datei ist schreibgeschützt"));
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), altInhalt);
    QCOMPARE(modus(pfad), mode_t(0444));
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("a.dat")});
}

void TestSicheresSchreiben::verwaisterLink_data()
{
    // Relative to the test folder, which is also where the link lies.
    QTest::addColumn<QString>("linkZiel");
    QTest::addColumn<QString>("geschrieben"); // the file that gets the content, empty: none
    QTest::addColumn<QString>("ursache");

    QTest::addRow("to a file not yet there")
        << QStringLiteral("echt/Neu.TXT") << QStringLiteral("echt/Neu.TXT") << QString();
    QTest::addRow("through a second link") << QStringLiteral("zwischen") << QStringLiteral("echt/Neu.TXT") << QString();
    QTest::addRow("into a missing folder")
        << QStringLiteral("fehlt/Neu.TXT") << QString() << QStringLiteral("Ordner nicht vorhanden");
    // liste.TXT is the name of the link itself, so it points to itself and following it never
    // ends.
    QTest::addRow("in a circle") << QStringLiteral("liste.TXT") << QString()
                                 << QStringLiteral("Zu viele symbolische Verknüpfungen");
}

// Saving over a link that points nowhere yet writes the file it names and keeps the link.
void TestSicheresSchreiben::verwaisterLink()
{
    QFETCH(QString, linkZiel);
    QFETCH(QString, geschrieben);
    QFETCH(QString, ursache);
    Testverzeichnis dir;
    QVERIFY(QDir(dir.pfad()).mkdir(QStringLiteral("echt")));
    // Made for every row, but only the row "through a second link" leads through it.
    QVERIFY(QFile::link(QStringLiteral("echt/Neu.TXT"), dir.datei(QStringLiteral("zwischen"))));
    const QString link = dir.datei(QStringLiteral("liste.TXT"));
    QVERIFY(QFile::link(linkZiel, link));

    const SchreibErgebnis r = schreibeSicher(link, altInhalt);
    // Comparing the cause before ok makes a failing row show the reason in the test log.
    QCOMPARE(r.ursache, ursache);
    QCOMPARE(r.ok, ursache.isEmpty());
    // symLinkTarget gives an absolute path, so the expected target is made absolute too. It must
    // be unchanged whether or not the write succeeded.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(dir.datei(linkZiel)).absoluteFilePath());
    if (!geschrieben.isEmpty())
        QCOMPARE(dir.lies(geschrieben), altInhalt);
    // The temporary file, if any, would show up in this listing. Joining the path like this relies
    // on pfad() ending in a slash.
    QCOMPARE(QDir(dir.pfad() + QStringLiteral("echt")).entryList(QDir::Files | QDir::Hidden),
             geschrieben.isEmpty() ? QStringList() : QStringList{QStringLiteral("Neu.TXT")});
}

void TestSicheresSchreiben::abgebrochenesSchreibenHinterlaesstNichts_data()
{
    QTest::addColumn<int>("schritt");
    // The callback for a step runs before the step itself, so at this point the content is written
    // but not yet synced; in the next row only the rename is still to come.
    QTest::addRow("killed after writing") << int(SchreibSchritt::Sync);
    QTest::addRow("killed before the rename") << int(SchreibSchritt::Umbenennen);
}

// A write killed midway leaves the old file, and what it may have left beside it is gone
// once the database is opened again; hidden files that are not ours stay.
void TestSicheresSchreiben::abgebrochenesSchreibenHinterlaesstNichts()
{
    QFETCH(int, schritt);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), altInhalt);
    // Three near misses for the clean-up. The first has a suffix of three characters, the second
    // has six but with a hyphen among them, and the third has a fitting suffix but belongs to
    // another file.
    dir.schreibe(QStringLiteral(".Markt.DAT.bak"), "b");
    dir.schreibe(QStringLiteral(".Markt.DAT.ab-123"), "c");
    dir.schreibe(QStringLiteral(".Andere.DAT.Xy12Z9"), "d");
    const QString pfad = dir.datei(QStringLiteral("Markt.DAT"));

    const pid_t kind = ::fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // Set only in the child after the fork, so the parent's writer is never affected and needs
        // no reset.
        setzeSchreibFehlerInjektion([schritt](SchreibSchritt s) {
            if (int(s) == schritt)
                ::_exit(0); // as sudden as kill -9: no clean-up runs
            return 0;
        });
        schreibeSicher(pfad, neuerInhalt());
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(kind, &status, 0), kind);
    // The child exits with 0 only from inside the callback and with 1 if the write runs past it.
    // Status 0 therefore proves that it stopped at the chosen step.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), altInhalt);

    raeumeVerwaisteSchreibdateienAuf(pfad);
    QCOMPARE(dir.dateien(), (QStringList{QStringLiteral(".Andere.DAT.Xy12Z9"), QStringLiteral(".Markt.DAT.ab-123"),
                                         QStringLiteral(".Markt.DAT.bak"), QStringLiteral("Markt.DAT")}));
}

// A temporary file that a write still holds is not taken away from it.
void TestSicheresSchreiben::laufendesSchreibenBleibt()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), altInhalt);
    dir.schreibe(QStringLiteral(".Markt.DAT.Q7x2Lm"), "halb");
    const QString temp = dir.datei(QStringLiteral(".Markt.DAT.Q7x2Lm"));
    // flock belongs to the open file, not to the process. The clean-up opens the file anew and so
    // meets this lock even though both run in the same process.
    const int fd = ::open(QFile::encodeName(temp).constData(), O_RDWR);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
    raeumeVerwaisteSchreibdateienAuf(dir.datei(QStringLiteral("Markt.DAT")));
    QVERIFY(dir.existiert(QStringLiteral(".Markt.DAT.Q7x2Lm")));
    ::close(fd);
    // The same file goes once its lock is released by close, so it was the lock that kept it
    // before and not its name.
    raeumeVerwaisteSchreibdateienAuf(dir.datei(QStringLiteral("Markt.DAT")));
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

// At the start, stale temporary files of any shopping list in the folder go; everything else,
// and one that a write still holds, stays.
void TestSicheresSchreiben::verwaisteDateienEinesOrdners()
{
    Testverzeichnis dir;
    // These match a dot, a name, the ending in any case, another dot and six letters or digits.
    // Blanks and brackets in the name must not be read as a pattern.
    const QStringList gehen{QStringLiteral(".Liste.TXT.Ab12Cd"), QStringLiteral(".wochenende.txt.000000"),
                            QStringLiteral(".Mit Blank [1].Txt.zZ9yY8")};
    // Each of these misses in one way: still locked, suffix too short, a hyphen in it, seven
    // characters instead of six, another ending, no name before the ending, or no leading dot.
    const QStringList bleiben{QStringLiteral(".Gehalten.TXT.Q7x2Lm"),
                              QStringLiteral(".Liste.TXT.bak"),
                              QStringLiteral(".Liste.TXT.Ab-2Cd"),
                              QStringLiteral(".Liste.TXT.Ab12Cde"),
                              QStringLiteral(".Markt.DAT.Ab12Cd"),
                              QStringLiteral(".TXT.Ab12Cd"),
                              QStringLiteral("Liste.TXT"),
                              QStringLiteral("Liste.TXT.Ab12Cd")};
    for (const QString &name : gehen + bleiben)
        dir.schreibe(name, "x");
    const int fd = ::open(QFile::encodeName(dir.datei(QStringLiteral(".Gehalten.TXT.Q7x2Lm"))).constData(), O_RDWR);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
    raeumeVerwaisteSchreibdateienImOrdnerAuf(dir.pfad(), u".TXT");
    ::close(fd);
    // The names above are ordered by what they show, so they are sorted before being compared with
    // the folder's list.
    QStringList erwartet = bleiben;
    erwartet.sort();
    QCOMPARE(dir.dateien(), erwartet);
}

void TestSicheresSchreiben::echteDateisysteme_data()
{
    // A shell fragment that mounts the file system. In it $2 is the folder and $3 the old content;
    // it may set als to a command that the writer is then started through.
    QTest::addColumn<QString>("vorbereitung");
    QTest::addColumn<QString>("ursache");

    // 64 KiB cannot hold the 256 KiB the child writes.
    QTest::addRow("full disk") << QStringLiteral("mount -t tmpfs -o size=64k none \"$2\"")
                               << QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    // The old file has to be written before the remount, after which nothing can be created there.
    QTest::addRow("read-only file system")
        << QStringLiteral("mount -t tmpfs -o size=1m none \"$2\" && printf '%s' \"$3\" > \"$2/ziel.dat\" && mount -o "
                          "remount,ro,bind \"$2\"")
        << QStringLiteral("Schreibgeschütztes Dateisystem");
    // As root no permission bit stops a write, so the child drops to another user.
    QTest::addRow("folder without write permission")
        << QStringLiteral("mount -t tmpfs -o size=1m,mode=0755 none \"$2\" && printf '%s' \"$3\" > \"$2/ziel.dat\" && "
                          "chmod 0644 \"$2/ziel.dat\" && als=\"setpriv --reuid=65534 --regid=65534 --clear-groups\"")
        << QStringLiteral("Keine Berechtigung");
    // The folder is open to everyone and the file belongs to the writing user, so only the file's
    // own mode 0444 can be the reason for the refusal.
    QTest::addRow("read-only file in a writable folder")
        << QStringLiteral("mount -t tmpfs -o size=1m,mode=0777 none \"$2\" && printf '%s' \"$3\" > \"$2/ziel.dat\" && "
                          "chmod 0444 \"$2/ziel.dat\" && chown 65534:65534 \"$2/ziel.dat\" && "
                          "als=\"setpriv --reuid=65534 --regid=65534 --clear-groups\"")
        << QStringLiteral("Die Datei ist schreibgeschützt");
}

void TestSicheresSchreiben::echteDateisysteme()
{
    QFETCH(QString, vorbereitung);
    QFETCH(QString, ursache);

    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare (util-linux) is not installed: cannot mount a small file system for this test");
    // The fragment itself tells whether the row changes user, so a new row of that kind needs no
    // extra column.
    const bool anderNutzer = vorbereitung.contains(QStringLiteral("setpriv"));
    if (anderNutzer && (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()))
        QSKIP("needs root and setpriv to run the writer as another user");
    Testverzeichnis dir;
    const QString ordner = dir.datei(QStringLiteral("mnt"));
    QVERIFY(QDir().mkdir(ordner));
    // The other user must reach the folder; our temporary directory is private by default.
    QVERIFY(QFile::setPermissions(dir.pfad(), QFile::permissions(dir.pfad()) | QFile::ExeOther | QFile::ExeGroup));

    // The old file is put on the fresh file system before it fills up or turns read-only.
    const QString skript = QStringLiteral("als=; ") + vorbereitung +
                           QStringLiteral(" && { [ -e \"$2/ziel.dat\" ] || printf '%s' \"$3\" > \"$2/ziel.dat\"; } && "
                                          "exec $als \"$1\" --kind \"$2\"");
    QProcess p;
    // Root needs no user namespace, and only without one can it become another user.
    const QString namensraum = ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm");
    // The argument after the script becomes $0, so the program's path, the folder and the old
    // content arrive as $1, $2 and $3. The script leaves $als unquoted so that it splits into a
    // command with its options, or vanishes when empty.
    p.start(QStringLiteral("unshare"),
            {namensraum, QStringLiteral("sh"), QStringLiteral("-c"), skript, QStringLiteral("sh"),
             QCoreApplication::applicationFilePath(), ordner, QString::fromLatin1(altInhalt)});
    QVERIFY(p.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    const QString fehler = QString::fromUtf8(p.readAllStandardError());
    // Without this line the child never got as far as writing, for example because mounting is not
    // permitted here. That says nothing about the writer, so the test is skipped instead of
    // failed.
    if (!ausgabe.contains(QStringLiteral("ok=")))
        QSKIP(qPrintable(QStringLiteral("no mount namespace with a small file system here (unshare -rm + mount): ") +
                         fehler.trimmed()));

    const QStringList erwartet{QStringLiteral("ok=0"), QStringLiteral("ursache=") + ursache,
                               QStringLiteral("unveraendert=1"), QStringLiteral("dateien=ziel.dat")};
    QCOMPARE(ausgabe.split(u'\n', Qt::SkipEmptyParts), erwartet);
    // The mount lived only in the child's namespace: nothing is left here.
    QCOMPARE(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

namespace {

using namespace std::chrono_literals;

// Reads the number in the file, adds one and writes it back, as an editing command reads,
// changes and writes a database; the lock makes each round one step.
void zaehleHoch(const QString &pfad, int runden, std::atomic<int> &fehler)
{
    for (int i = 0; i < runden; ++i) {
        // Declared inside the loop, the lock is released after every round and the other writers
        // get their turn. It needs a name: an unnamed object would let go at the end of this very
        // line.
        const Verzeichnissperre sperre(pfad);
        if (!sperre.gesperrt()) {
            ++fehler;
            // A round without the lock is counted as an error and not repeated, so the final
            // number would fall short as well.
            continue;
        }
        const int stand = liesDatei(pfad).toInt();
        // Giving up the processor between reading and writing makes it likelier that a missing
        // lock shows as a lost step.
        std::this_thread::yield();
        if (!schreibeSicher(pfad, QByteArray::number(stand + 1)).ok)
            ++fehler;
    }
}

} // namespace

// Two writers that each read, change and write the same file lose no step of the other.
void TestSicheresSchreiben::sperreLaesstSchreiberAbwechseln()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("zaehler.dat"), "0");
    const QString pfad = dir.datei(QStringLiteral("zaehler.dat"));
    constexpr int runden = 150;
    // The fork below comes before the thread is started, as a child process carries on with only
    // the thread that called fork.
    std::atomic<int> fehler = 0;

    // One writer in another program, one in another thread of this one, one here.
    const pid_t kind = ::fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // After the fork the child has its own copy of the memory, so it keeps a counter of its
        // own and reports through the exit code.
        std::atomic<int> kindFehler = 0;
        zaehleHoch(pfad, runden, kindFehler);
        ::_exit(kindFehler == 0 ? 0 : 1);
    }
    // std::thread copies its arguments; std::ref makes the thread count in the same variable as
    // this one.
    std::thread faden(zaehleHoch, pfad, runden, std::ref(fehler));
    zaehleHoch(pfad, runden, fehler);
    // Joined before any further check, since a failing check returns and destroying a thread that
    // still runs ends the program.
    faden.join();
    int status = 0;
    QCOMPARE(::waitpid(kind, &status, 0), kind);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(fehler.load(), 0);
    // Three writers with 150 rounds each, starting from 0, must arrive at exactly 450; any lost
    // step gives less.
    QCOMPARE(dir.lies(QStringLiteral("zaehler.dat")), QByteArray::number(3 * runden));
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("zaehler.dat")});
}

void TestSicheresSchreiben::sperreWartetAufHalter_data()
{
    QTest::addColumn<QString>("halter"); // the path the first lock is taken through
    QTest::addColumn<QString>("warter"); // the path the second one asks for
    QTest::addRow("same file") << QStringLiteral("a.dat") << QStringLiteral("a.dat");
    QTest::addRow("another file in the folder") << QStringLiteral("a.dat") << QStringLiteral("b.dat");
    // The file need not exist, because it is the folder around it that is locked.
    QTest::addRow("a file not yet there") << QStringLiteral("a.dat") << QStringLiteral("neu.dat");
    // The link lies in unter but its target in the main folder, so the lock must go to the folder
    // of the file that is really written.
    QTest::addRow("through a link to the folder's file") << QStringLiteral("unter/link.dat") << QStringLiteral("a.dat");
}

// While one thread holds the lock another waits, gives up with a cause when its time is up,
// and gets the lock as soon as the first lets go.
void TestSicheresSchreiben::sperreWartetAufHalter()
{
    QFETCH(QString, halter);
    QFETCH(QString, warter);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), "a");
    dir.schreibe(QStringLiteral("b.dat"), "b");
    QVERIFY(QDir(dir.pfad()).mkdir(QStringLiteral("unter")));
    QVERIFY(QFile::link(dir.datei(QStringLiteral("a.dat")), dir.datei(QStringLiteral("unter/link.dat"))));

    // Held by a pointer so that reset() can release it in the middle of the test.
    auto erster = std::make_unique<Verzeichnissperre>(dir.datei(halter));
    QVERIFY(erster->gesperrt());
    QVERIFY(erster->ursache().isEmpty());

    // Starts as true, so that the check for false only passes if the thread has really stored its
    // result.
    bool kurzGesperrt = true;
    QString kurzUrsache;
    // The second lock is asked for in another thread because the holding thread would share its
    // own lock instead of waiting.
    std::thread([&] {
        const Verzeichnissperre zweiter(dir.datei(warter), 30ms);
        kurzGesperrt = zweiter.gesperrt();
        kurzUrsache = zweiter.ursache();
    }).join();
    QVERIFY(!kurzGesperrt);
    QCOMPARE(kurzUrsache, QStringLiteral("Ein anderes Programm schreibt gerade in diesen Ordner"));

    std::atomic<bool> bekommen = false;
    std::thread wartender([&] {
        const Verzeichnissperre zweiter(dir.datei(warter));
        bekommen = zweiter.gesperrt();
    });
    // Gives the waiting thread time to ask for the lock; if it got the lock while the first is
    // held, the next check would see it.
    std::this_thread::sleep_for(50ms);
    QVERIFY(!bekommen);
    // The release must come before the join, as the waiting thread can only finish in good time
    // once the lock is free.
    erster.reset();
    wartender.join();
    QVERIFY(bekommen);
    // The folder holds no lock file.
    QCOMPARE(dir.dateien(), (QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}));
}

// A command that locks while its caller already holds the folder neither waits for itself nor
// lets go of the caller's lock when it ends.
void TestSicheresSchreiben::sperreImSelbenFadenWirdGeteilt()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("a.dat"));
    const Verzeichnissperre aussen(pfad);
    QVERIFY(aussen.gesperrt());
    {
        // With 0ms there is no time to wait, so this succeeds only by sharing the outer lock. The
        // other file name shows that sharing goes by folder.
        const Verzeichnissperre innen(dir.datei(QStringLiteral("anders.ini")), 0ms);
        QVERIFY(innen.gesperrt());
    }
    bool andererFaden = true;
    // The inner lock is gone by now. That another thread still gets nothing proves that its end
    // did not release the outer one.
    std::thread([&] { andererFaden = Verzeichnissperre(pfad, 30ms).gesperrt(); }).join();
    QVERIFY(!andererFaden);
}

void TestSicheresSchreiben::sperreFehlenderOrdner()
{
    Testverzeichnis dir;
    const Verzeichnissperre sperre(dir.datei(QStringLiteral("fehlt/a.dat")));
    // The lock fails at once with the same cause that schreibeSicher gives for a missing folder,
    // so callers must check gesperrt() before they write.
    QVERIFY(!sperre.gesperrt());
    QCOMPARE(sperre.ursache(), QStringLiteral("Ordner nicht vorhanden"));
}

int main(int argc, char **argv)
{
    // Has to come before qExec, which would reject --kind as an unknown option.
    if (argc == 3 && std::strcmp(argv[1], "--kind") == 0)
        return kindProzess(argv[2]);
    // The application object must exist while the tests run; echteDateisysteme asks it for the
    // program's own path to start the child.
    QCoreApplication app(argc, argv);
    TestSicheresSchreiben test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sicheresschreiben.moc"
