#include "mainwindow/zeilenliste.h"

#include <QHeaderView>

ZeilenListe::ZeilenListe(int zeilenhoehe, QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(zeilenhoehe);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

QModelIndex ZeilenListe::moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten)
{
    switch (aktion) {
    case MoveHome:
    case MoveEnd:
        // In a table these go to the row's first and last cell; in a list, to the first and
        // last row.
        return QTableView::moveCursor(aktion, tasten | Qt::ControlModifier);
    case MoveNext:
        return QTableView::moveCursor(MoveDown, tasten);
    case MovePrevious:
        return QTableView::moveCursor(MoveUp, tasten);
    default:
        return QTableView::moveCursor(aktion, tasten);
    }
}
