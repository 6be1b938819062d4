/*
 * Settles at start-up which folder the program works in and which database it opens.
 * waehleStartort() goes through the candidate folders and returns at the first that fits; only the
 * last resort, a missing shop folder in the home directory, writes to the disk, through
 * ordnerKopieren(). waehleDatenbank() touches no files itself: it asks the vorhanden callback and
 * returns a choice for the caller to act on. Problems come back as German text instead of being
 * shown here.
 */
#include "start/startort.h"

#include "catalogue/sicheresschreiben.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace Start {

namespace {

QString mitSchraegstrich(QString pfad)
{
    if (!pfad.endsWith(u'/'))
        pfad += u'/';
    return pfad;
}

void anhaengen(QString &meldung, const QString &text)
{
    if (!meldung.isEmpty())
        meldung += u'\n';
    meldung += text;
}

// Only the whole names "." and ".." are refused, so "a..b" passes. An empty name passes too;
// waehleDatenbank() tests for that itself.
bool einfacherName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QString datenVerzeichnis(const QString &programmVerzeichnis)
{
    // cleanPath() resolves the ".." in the text alone: "/usr/bin" gives "/usr/share/marktbogen".
    return QDir::cleanPath(programmVerzeichnis + QStringLiteral("/../share/marktbogen"));
}

QString hilfeDokument(const QString &startverzeichnis, const QString &datenVerzeichnis)
{
    const QString name = QStringLiteral("Hilfe_Marktbogen.pdf");
    for (const QString &ordner : {startverzeichnis, datenVerzeichnis}) {
        // QDir takes an empty path as the current directory, which is not meant here.
        if (ordner.isEmpty())
            continue;
        const QFileInfo datei(QDir(ordner).filePath(name));
        if (datei.isFile())
            return datei.absoluteFilePath();
    }
    return {};
}

bool hatDatenbank(const QString &verzeichnis)
{
    // QDir's name filters ignore case unless told otherwise, so "laden.dat" counts as well. A
    // missing folder gives an empty list and so false.
    return !QDir(verzeichnis).entryList({QStringLiteral("*.DAT")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

QString ordnerKopieren(const QString &quelle, const QString &ziel)
{
    const QFileInfo zielInfo(ziel);
    // exists() follows links and is false for a link whose target is gone; isSymLink() catches
    // that case.
    if (zielInfo.exists() || zielInfo.isSymLink())
        return QStringLiteral("Der Ordner ist bereits vorhanden");
    const QDir quellOrdner(quelle);
    if (!quellOrdner.exists())
        return Katalog::fehlerUrsache(ENOENT);

    // A hidden name beside the target: renaming within one folder is a single step, so an
    // interrupted copy never looks like a shop folder.
    QTemporaryDir arbeit(zielInfo.absolutePath() + QStringLiteral("/.") + zielInfo.fileName() +
                         QStringLiteral("-XXXXXX"));
    if (!arbeit.isValid())
        return arbeit.errorString();

    // Symbolic links are left out, so the copy holds only real files and folders.
    QDirIterator it(quelle, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relativ = quellOrdner.relativeFilePath(info.absoluteFilePath());
        const QString nach = arbeit.path() + u'/' + relativ;
        if (info.isDir()) {
            if (!QDir().mkpath(nach))
                return QStringLiteral("Der Ordner ") + nach + QStringLiteral(" kann nicht angelegt werden");
            continue;
        }
        QFile datei(info.absoluteFilePath());
        if (!datei.open(QIODevice::ReadOnly))
            return QStringLiteral("Die Datei ") + info.absoluteFilePath() +
                   QStringLiteral(" kann nicht gelesen werden: ") + datei.errorString();
        const QByteArray inhalt = datei.readAll();
        // readAll() returns what it got before an error, so without this test a cut file would be
        // copied as if whole.
        if (datei.error() != QFileDevice::NoError)
            return QStringLiteral("Die Datei ") + info.absoluteFilePath() +
                   QStringLiteral(" kann nicht gelesen werden: ") + datei.errorString();
        // QDirIterator may hand out a file before its folder.
        QDir().mkpath(QFileInfo(nach).absolutePath());
        const Katalog::SchreibErgebnis e = Katalog::schreibeSicher(nach, inhalt);
        if (!e)
            return e.ursache;
    }

    if (!QDir().rename(arbeit.path(), ziel))
        return QStringLiteral("Der Ordner ") + ziel + QStringLiteral(" kann nicht angelegt werden");
    // Only after the rename: on each earlier return the destructor has to remove the half-made
    // copy. Now its old path is gone and the data belongs to ziel.
    arbeit.setAutoRemove(false);
    return {};
}

Startort waehleStartort(const QString &argument, const QString &aktuell, const QString &home,
                        const QString &beispielladen)
{
    Startort ort;
    if (!argument.isEmpty()) {
        // A relative argument is taken from aktuell, an absolute one stands as it is.
        const QFileInfo gegeben(QDir(aktuell), argument);
        if (gegeben.isDir()) {
            ort.verzeichnis = mitSchraegstrich(gegeben.absoluteFilePath());
            return ort;
        }
        anhaengen(ort.meldung, QStringLiteral("Der Ordner ") + QDir::cleanPath(gegeben.absoluteFilePath()) +
                                   (gegeben.exists() ? QStringLiteral(" ist kein Ordner!")
                                                     : QStringLiteral(" ist nicht vorhanden!")));
    }

    // The answer for each later return that finds nothing better, including a failed copy, whose
    // text may follow that of a wrong argument in meldung.
    ort.verzeichnis = mitSchraegstrich(QDir(aktuell).absolutePath());
    if (hatDatenbank(aktuell))
        return ort;

    const QString laden = QDir::cleanPath(home + QStringLiteral("/Marktbogen"));
    const QFileInfo ladenInfo(laden);
    if (ladenInfo.isDir()) {
        ort.verzeichnis = mitSchraegstrich(laden);
        return ort;
    }
    // Without an installed example shop (a program started from its build tree) there is
    // nothing to make the shop folder from; the current directory stays.
    if (ladenInfo.exists() || !QFileInfo(beispielladen).isDir())
        return ort;

    if (const QString ursache = ordnerKopieren(beispielladen, laden); !ursache.isEmpty()) {
        anhaengen(ort.meldung, QStringLiteral("Der Ordner ") + laden +
                                   QStringLiteral(" konnte nicht aus dem Beispielladen angelegt werden: ") + ursache);
        return ort;
    }
    ort.verzeichnis = mitSchraegstrich(laden);
    ort.angelegt = true;
    return ort;
}

Datenbankwahl waehleDatenbank(const QStringList &namen, const QString &gemerkt, bool ersterStart,
                              const QString &standardName, const std::function<bool(const QString &)> &vorhanden)
{
    Datenbankwahl wahl;
    const bool einfach = einfacherName(gemerkt);
    QString name = einfach ? gemerkt : QString();
    if (!name.isEmpty()) {
        for (int i = 0; i < namen.size(); ++i) {
            if (namen.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                wahl.auswahl = i;
                // The name as the file spells it, so that the database folder is found too.
                name = namen.at(i);
                break;
            }
        }
    }
    // A name that is not among the items is still opened when its file exists; auswahl then stays
    // -1.
    if (!name.isEmpty() && vorhanden(name)) {
        wahl.name = name;
        return wahl;
    }

    if (ersterStart || gemerkt == standardName) {
        // The search above may have selected the remembered item although its file is missing, so
        // the choice starts afresh.
        wahl.auswahl = -1;
        wahl.name.clear();
        for (int i = 0; i < namen.size(); ++i) {
            if (vorhanden(namen.at(i))) {
                wahl.auswahl = i;
                wahl.name = namen.at(i);
                break;
            }
        }
        return wahl;
    }

    wahl.warnen = true;
    // No break, so later items win: with "A" and "B" both there, the result is auswahl 1 and name
    // "B".
    for (int i = 0; i < namen.size(); ++i) {
        name = namen.at(i);
        if (vorhanden(name))
            wahl.auswahl = i;
    }
    wahl.name = name;
    return wahl;
}

} // namespace Start
