#include "app/befehlsausgabe.h"
#include "app/befehlszeile.h"
#include "app/bildschirmfoto.h"
#include "app/druckausgabe.h"
#include "app/fenster.h"
#include "bilder/programmsymbol.h"
#include "catalogue/sicheresschreiben.h"
#include "mainwindow/tmainform.h"
#include "platform/beendensignale.h"
#include "platform/einstellungen.h"
#include "platform/qtplattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "start/startort.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

int fuerSkript(const Befehlszeile::Aufruf &aufruf)
{
    const Befehlszeile::AusgabeUmgebung umgebung{Einstellungsspeicher::standardPfad(), QDir::currentPath(),
                                                 QDir::homePath(), QDate::currentDate()};
    const Befehlszeile::AusgabeErgebnis ergebnis = aufruf.ausgabe == Befehlszeile::Ausgabe::Drucken
                                                       ? Befehlszeile::drucken(aufruf, umgebung)
                                                       : Befehlszeile::ausgeben(aufruf, umgebung);
    std::fwrite(ergebnis.standardAusgabe.constData(), 1, size_t(ergebnis.standardAusgabe.size()), stdout);
    if (!ergebnis.meldung.isEmpty())
        std::fputs((ergebnis.meldung + u'\n').toLocal8Bit().constData(), stderr);
    return ergebnis.exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    // "--help" and "--version" are answered before the application object exists, which
    // needs a display, so they work on any console.
    QStringList worte;
    for (int i = 0; i < argc; ++i)
        worte.append(QString::fromLocal8Bit(argv[i]));
    const QString version = QStringLiteral(MARKTBOGEN_VERSION);
    const Befehlszeile::Aufruf frage = Befehlszeile::lies(worte, version);
    if (frage.art == Befehlszeile::Art::Auskunft) {
        std::fputs(frage.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // The calls for scripts need no display at all: they only read and write files.
    if (frage.art == Befehlszeile::Art::Ausgeben) {
        if (frage.ausgabe == Befehlszeile::Ausgabe::Drucken) {
            // The printout needs fonts and the print system, so an application object with a
            // platform; the offscreen one needs no display, and no window is ever shown.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            return fuerSkript(frage);
        }
        QCoreApplication kern(argc, argv);
        return fuerSkript(frage);
    }
    // A wrong call is judged again once Qt has taken its own options, which needs an
    // application object. Without any of Qt's options the judgement stands, and the
    // message comes at once, also where there is no display. Where there is none and a
    // Qt option needs judging, the application object gets a platform that needs none.
    if (frage.art == Befehlszeile::Art::Fehler && !Befehlszeile::hatQtOption(worte)) {
        std::fputs(frage.text.toLocal8Bit().constData(), stderr);
        return Befehlszeile::exitFalscherAufruf;
    }
    const bool ohneBildschirm =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool nurZumMelden =
        frage.art == Befehlszeile::Art::Fehler && ohneBildschirm && !worte.contains(QLatin1StringView("-platform"));
    if (nurZumMelden)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Read again without the options that Qt has taken for itself ("-platform", "-style").
    const Befehlszeile::Aufruf aufruf = Befehlszeile::lies(QCoreApplication::arguments(), version);
    if (aufruf.art == Befehlszeile::Art::Fehler) {
        std::fputs(aufruf.text.toLocal8Bit().constData(), stderr);
        return Befehlszeile::exitFalscherAufruf;
    }
    if (aufruf.art == Befehlszeile::Art::Ausgeben)
        return fuerSkript(aufruf);
    if (nurZumMelden) {
        // Only Qt's own options were wrong, and there is no screen for the windows.
        std::fputs("Kein Bildschirm: DISPLAY und WAYLAND_DISPLAY sind leer, das Programmfenster kann nicht "
                   "geöffnet werden.\n",
                   stderr);
        return Befehlszeile::exitFehlgeschlagen;
    }

    // The display name follows the application name. Set on its own, Qt would append it
    // to every window title, and the main window would read "Marktbogen -  — Marktbogen".
    QApplication::setApplicationName(QStringLiteral("Marktbogen"));
    QApplication::setOrganizationName(QStringLiteral("Tannwerk"));
    // The window system takes every size of the icon as soon as a window has one: set in the
    // first pass of the event loop, its pictures are not decoded before the main window shows.
    // A message box at start runs that pass and shows the icon as well.
    QTimer::singleShot(0, qApp, [] { QApplication::setWindowIcon(Bilder::programmSymbol()); });
    // Lets the desktop match the windows to the menu entry (its icon and name in the task bar).
    QApplication::setDesktopFileName(QStringLiteral(MARKTBOGEN_ID));

    // The file, font and print dialogs speak German like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    QtPlattform desktop;
    setzePlattform(&desktop);

    Einstellungsspeicher einstellungen(Einstellungsspeicher::standardPfad());
    Sitzung sitzung(einstellungen);
    QWidget *gezeigt = nullptr;
    if (!aufruf.bildschirmfoto.isEmpty())
        bildschirmfotoVormerken(QFileInfo(aufruf.bildschirmfoto).absoluteFilePath(), sitzung, gezeigt);

    // Started from the desktop's menu the current directory is the home folder: the shop
    // folder there is the start-up directory, so the program always finds its databases.
    const Start::Startort ort = Start::waehleStartort(aufruf.ordner, QDir::currentPath(), QDir::homePath(),
                                                      Start::datenVerzeichnis(QCoreApplication::applicationDirPath()) +
                                                          QStringLiteral("/Beispielladen"));
    if (!ort.meldung.isEmpty())
        desktop.warnung(nullptr, ort.meldung);
    QDir::setCurrent(ort.verzeichnis);
    // A shopping list whose save a kill cut short may have left its temporary file here.
    Katalog::raeumeVerwaisteSchreibdateienImOrdnerAuf(QDir::currentPath(), u".TXT");

    // The windows in the order in which they are created; only the main window is shown. The
    // list window, hidden until the first article is chosen, is made in the first pass of the
    // event loop, once the main window stands: before any click can reach it. The picture
    // viewer, settings dialog, info text editor, search window and about box are made when
    // they are first asked for, the preview as well.
    TMainForm hauptfenster(sitzung);
    std::unique_ptr<TBtnRightDlg> listenfenster;
    Nebenfenster nebenfenster(hauptfenster, sitzung);
    Beendensignale beendensignale;
    verbindeBeendensignaleMitHauptfenster(beendensignale, hauptfenster);

    hauptfenster.show();
    gezeigt = &hauptfenster;
    QTimer::singleShot(0, &hauptfenster, [&] {
        listenfenster = std::make_unique<TBtnRightDlg>(sitzung, &hauptfenster, &hauptfenster);
        verbindeHauptfensterMitListe(hauptfenster, *listenfenster);
        verbindeListeMitVorschauBeiBedarf(*listenfenster, sitzung, &hauptfenster);
    });
    return QApplication::exec();
}
