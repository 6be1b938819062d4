// The yardstick of the start-up time: a bare Qt window with what the main window shows at
// first (the same size, a menu bar, two lists, a selector, the German translator) and none
// of the program's own work.
#include "leeresfenster.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    leeresFensterBauen(fenster);
    fenster.show();
    return QApplication::exec();
}
