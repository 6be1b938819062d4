#include "app/fenster.h"
#include "bilder/programmsymbol.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/qtplattform.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/tbtnrightdlg.h"

#include <QApplication>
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

    QtPlattform desktop;
    setzePlattform(&desktop);

    Einstellungsspeicher einstellungen(Einstellungsspeicher::standardPfad());
    Sitzung sitzung(einstellungen);

    // The windows in the order in which they are created; only the main window is shown.
    TMainForm hauptfenster(sitzung);
    TBtnRightDlg listenfenster(sitzung, &hauptfenster, &hauptfenster);
    TVorschauDlg vorschau(sitzung, &hauptfenster);

    verbindeHauptfensterMitListe(hauptfenster, listenfenster);
    verbindeListeMitVorschau(listenfenster, vorschau);

    hauptfenster.show();
    return QApplication::exec();
}
