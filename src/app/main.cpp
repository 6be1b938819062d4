#include "app/bildschirmfoto.h"
#include "app/fenster.h"
#include "bilder/programmsymbol.h"
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "platform/einstellungen.h"
#include "platform/qtplattform.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "start/startort.h"
#include "texts/taboutbox.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The display name follows the application name. Set on its own, Qt would append it
    // to every window title, and the main window would read "Marktbogen -  — Marktbogen".
    QApplication::setApplicationName(QStringLiteral("Marktbogen"));
    QApplication::setOrganizationName(QStringLiteral("Tannwerk"));
    QApplication::setWindowIcon(Bilder::programmSymbol());

    // The file, font and print dialogs speak German like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    QCommandLineParser argumente;
    argumente.setApplicationDescription(QStringLiteral("Marktbogen: Einkaufslisten in der Reihenfolge des Weges "
                                                       "durch den Laden."));
    argumente.addHelpOption();
    QCommandLineOption foto(QStringLiteral("bildschirmfoto"),
                            QStringLiteral("Speichert ein Bild des Hauptfensters und beendet das Programm."),
                            QStringLiteral("datei"));
    foto.setFlags(QCommandLineOption::HiddenFromHelp);
    argumente.addOption(foto);
    argumente.addPositionalArgument(
        QStringLiteral("ordner"),
        QStringLiteral("Ordner mit den Datenbanken. Ohne Angabe: das aktuelle Verzeichnis, wenn es eine "
                       "Datenbank enthält, sonst ~/Marktbogen (beim ersten Start aus dem Beispielladen angelegt)."),
        QStringLiteral("[ordner]"));
    argumente.process(app);

    QtPlattform desktop;
    setzePlattform(&desktop);

    Einstellungsspeicher einstellungen(Einstellungsspeicher::standardPfad());
    Sitzung sitzung(einstellungen);
    QWidget *gezeigt = nullptr;
    if (argumente.isSet(foto))
        bildschirmfotoVormerken(QFileInfo(argumente.value(foto)).absoluteFilePath(), sitzung, gezeigt);

    // Started from the desktop's menu the current directory is the home folder: the shop
    // folder there is the start-up directory, so the program always finds its databases.
    const Start::Startort ort = Start::waehleStartort(
        argumente.positionalArguments().value(0), QDir::currentPath(), QDir::homePath(),
        Start::datenVerzeichnis(QCoreApplication::applicationDirPath()) + QStringLiteral("/Beispielladen"));
    if (!ort.meldung.isEmpty())
        desktop.warnung(nullptr, ort.meldung);
    QDir::setCurrent(ort.verzeichnis);

    // The windows in the order in which they are created; only the main window is shown.
    TMainForm hauptfenster(sitzung);
    TBtnRightDlg listenfenster(sitzung, &hauptfenster, &hauptfenster);
    TBildanzeigeDlg bildanzeige(&hauptfenster);
    TVorschauDlg vorschau(sitzung, &hauptfenster);
    TEinstellForm einstelldialog(sitzung, &hauptfenster);
    TTextBearbeitenForm infotextEditor(&hauptfenster);
    TSuchForm suche(&hauptfenster);
    TAboutBox info(&hauptfenster);

    verbindeHauptfensterMitListe(hauptfenster, listenfenster);
    verbindeListeMitVorschau(listenfenster, vorschau);
    verbindeHauptfensterMitTexten(hauptfenster, bildanzeige, infotextEditor);
    verbindeHauptfensterMitEinstellungen(hauptfenster, einstelldialog);
    verbindeHauptfensterMitSuche(hauptfenster, suche);
    verbindeHauptfensterMitInfo(hauptfenster, info);

    hauptfenster.show();
    gezeigt = &hauptfenster;
    return QApplication::exec();
}
