#pragma once

#include <QString>

class QWidget;

// "Als Stammartikel …" of the Artikel menu and the context menu: asks for the interval in
// days and the quantity ("alle 14 Tage, 2 Stück"), or whether the article is a staple no
// more, and writes the shop's side file. The database file is not touched.
namespace Stammmarkierung {

// artikelEintrag: the selected article's entry of the article list; empty when none is.
void markieren(QWidget *parent, const QString &datenbankdatei, const QString &artikelEintrag);

} // namespace Stammmarkierung
