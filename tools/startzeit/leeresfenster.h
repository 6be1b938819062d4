#pragma once

// The bare window both start-up yardsticks build (scripts/startzeit's program and the
// Start/LeeresFenster benchmark): what the main window shows at first (the same size, its
// menus, two lists, a selector) and none of the program's own work. One definition, so the
// two measure the same thing.
#include <QComboBox>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringListModel>
#include <QVBoxLayout>

inline void leeresFensterBauen(QMainWindow &fenster)
{
    for (const char *titel :
         {"&Datenbank", "&Artikel", "&Gruppe", "&Marktbogen", "Produkt-Infotext", "Suche", "Einstellungen", "&Hilfe"})
        fenster.menuBar()->addMenu(QString::fromUtf8(titel))->addAction(QStringLiteral("Eintrag"));
    auto *mitte = new QWidget;
    auto *spalte = new QVBoxLayout(mitte);
    for (const QStringList &zeilen :
         {QStringList{QStringLiteral("[01]  Erdbeeren 500 g"), QStringLiteral("[01]  Kohlrabi")},
          QStringList{QStringLiteral("4,90"), QStringLiteral("1,20")}}) {
        auto *liste = new QListView;
        liste->setModel(new QStringListModel(zeilen, liste));
        spalte->addWidget(liste);
    }
    auto *auswahl = new QComboBox;
    auswahl->addItem(QStringLiteral("[01]  Gemüsestand"));
    spalte->addWidget(auswahl);
    fenster.setCentralWidget(mitte);
    fenster.resize(761, 321);
}
