#pragma once

#include <QAbstractItemView>
#include <QTest>
#include <QWidget>

// A window's control found by its object name, for tests that look at what the user sees
// or press what the user presses. The windows keep their controls to themselves; the
// object names are the ones a screenshot or an accessibility tool sees too.
template <typename T> T *element(const QWidget *fenster, const char *name)
{
    T *w = fenster->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

// The rows of a list view as the user sees them: their number, a row's text, and a row
// selected as a click selects it.
inline int zeilenAnzahl(const QAbstractItemView *l)
{
    return l->model()->rowCount();
}
inline QString zeilenText(const QAbstractItemView *l, int zeile)
{
    return l->model()->index(zeile, 0).data().toString();
}
inline void setzeZeile(QAbstractItemView *l, int zeile)
{
    l->setCurrentIndex(l->model()->index(zeile, 0));
}
