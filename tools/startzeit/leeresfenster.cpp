// The yardstick of the start-up time: a bare Qt window with what the main window shows at
// first (the same size, a menu bar, two lists, a selector, the German translator) and none
// of the program's own work.
#include <QApplication>
#include <QComboBox>
#include <QLibraryInfo>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringListModel>
#include <QTranslator>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    for (const char *titel :
         {"&Datenbank", "&Artikel", "&Gruppe", "&Marktbogen", "Produkt-Infotext", "Suche", "Einstellungen", "&Hilfe"})
        fenster.menuBar()->addMenu(QString::fromUtf8(titel))->addAction(QStringLiteral("Eintrag"));
    auto *mitte = new QWidget;
    auto *spalte = new QVBoxLayout(mitte);
    QStringListModel artikel(QStringList{QStringLiteral("[01]  Erdbeeren 500 g"), QStringLiteral("[01]  Kohlrabi")});
    QStringListModel preise(QStringList{QStringLiteral("4,90"), QStringLiteral("1,20")});
    for (QStringListModel *m : {&artikel, &preise}) {
        auto *liste = new QListView;
        liste->setModel(m);
        spalte->addWidget(liste);
    }
    auto *auswahl = new QComboBox;
    auswahl->addItem(QStringLiteral("[01]  Gemüsestand"));
    spalte->addWidget(auswahl);
    fenster.setCentralWidget(mitte);
    fenster.resize(761, 321);
    fenster.show();
    return QApplication::exec();
}
