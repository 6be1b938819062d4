#pragma once

#include <QTableView>

// The article and price lists of the main window: one column of rows of equal height that
// behaves as a list box (Home and End go to the first and last row, Tab leaves the list).
// A table view, because it keeps rows of a fixed height as numbers: a list view lays out
// every row of its model when the model changes, and a group of 100,000 articles would cost
// that on every group change; here only the rows on screen cost anything.
class ZeilenListe final : public QTableView
{
    Q_OBJECT
public:
    ZeilenListe(int zeilenhoehe, QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) override;
};
